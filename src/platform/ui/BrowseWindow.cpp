/*
 * Shows a cursor's fields in a grid inside a dialog, editable or not. The constructor styles the
 * grid, turns off the hiding of deleted records if the mark column is wanted, and only then builds
 * the model, which reads the visible records at once. The destructor gives the cursor its old
 * hiding setting back, so the cursor must outlive a window that shows marks.
 */
#include "platform/ui/BrowseWindow.h"

#include "platform/tables/Cursor.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

QList<GridColumn> columnsOf(const tables::Cursor& cursor, BrowseWindow::Options options, const QFontMetrics& fm)
{
    QList<GridColumn> out;
    if (options.deleteMark) out.append(GridColumn::deleteMarkColumn());
    for (const tables::Field& f : cursor.structure()) {
        // Wide enough for the field's bytes (a syllable is two of them and about two digits
        // wide) and for its bold header, within reason.
        const int bytes = std::clamp(f.type == tables::FieldType::Memo ? 20 : f.width, 2, 40);
        // With digits 8 pixels wide, a field of 10 bytes gives 80 * 5 / 4 = 100; a 30-pixel name
        // gives 36, so the column is 100 + 16 = 116 wide.
        const int cells = fm.horizontalAdvance(QString(bytes, u'0')) * 5 / 4;
        const int header = fm.horizontalAdvance(f.name) * 6 / 5;
        GridColumn c(f.name, f.name, std::max(cells, header) + 16);
        c.editable = options.editable;
        out.append(c);
    }
    return out;
}

}  // namespace

BrowseWindow::BrowseWindow(tables::Cursor* cursor, const QString& title, Options options, const RibbonStyle* style,
                           QWidget* parent)
    : QDialog(parent), cursor_(cursor)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    grid_ = new QTableView(this);
    styleGrid(grid_, style);
    if (cursor_ && options.deleteMark) {
        // The mark shows on records the cursor keeps visible.
        markShown_ = true;
        hidDeleted_ = cursor_->hideDeleted();
        cursor_->setHideDeleted(false);
    }
    // Without a cursor the model gets no columns and the grid stays empty.
    model_ = new CursorTableModel(cursor_, cursor_ ? columnsOf(*cursor_, options, grid_->fontMetrics()) : QList<GridColumn>{},
                                  this);
    bindGrid(grid_, model_);
    grid_->setEditTriggers(options.editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_);
    resize(900, 560);
}

BrowseWindow::~BrowseWindow()
{
    // markShown_ is set only when there was a cursor, so no null check is needed.
    if (markShown_) cursor_->setHideDeleted(hidDeleted_);
}

void BrowseWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_W && event->modifiers().testFlag(Qt::ControlModifier)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Esc closes
}

}  // namespace ui
