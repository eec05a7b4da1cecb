/*
 * Shows a caller's cursor in a modal grid window. columnsOf derives the grid columns from the
 * cursor's structure, the dialog binds them to a model over that same cursor, and browseCursor
 * runs the dialog until it closes. The dialog keeps only a pointer, so the cursor has to outlive
 * it.
 */
#include "tools/screens/BrowseWindow.h"

#include "context/AppContext.h"
#include "platform/tables/Cursor.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tools {

namespace {

QList<ui::GridColumn> columnsOf(const tables::Cursor& cursor, const BrowseRequest& request, const QFontMetrics& fm)
{
    QList<ui::GridColumn> out;
    if (request.deleteMark) out.append(ui::GridColumn::deleteMarkColumn());
    for (const tables::Field& f : cursor.structure()) {
        // Wide enough for the field's bytes (a syllable is two of them and about two digits
        // wide) and for its bold header, within reason.
        const int bytes = std::clamp(f.type == tables::FieldType::Memo ? 20 : f.width, 2, 40);
        // If a zero is 8 pixels wide, a 10-byte field needs 80 * 5 / 4 = 100; a 60-pixel name
        // needs 72, so the column becomes 100 + 16 = 116.
        const int cells = fm.horizontalAdvance(QString(bytes, u'0')) * 5 / 4;
        const int header = fm.horizontalAdvance(f.name) * 6 / 5;
        ui::GridColumn c(f.name, f.name, std::max(cells, header) + 16);
        c.editable = request.editable;
        out.append(c);
    }
    return out;
}

}  // namespace

BrowseDialog::BrowseDialog(AppContext& ctx, const BrowseRequest& request, QWidget* parent)
    : QDialog(parent), cursor_(request.cursor)
{
    setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    grid_ = new QTableView(this);
    styleGrid(grid_, ctx.ribbonStyle);
    // The cursor belongs to the caller, so its own setting is saved before hiding is turned off,
    // and the destructor restores it.
    if (cursor_ && request.deleteMark) {
        // The mark shows on records the cursor keeps visible.
        hidDeleted_ = cursor_->hideDeleted();
        cursor_->setHideDeleted(false);
    }
    model_ = new ui::CursorTableModel(cursor_, cursor_ ? columnsOf(*cursor_, request, grid_->fontMetrics()) : QList<ui::GridColumn>{},
                                      this);
    ui::bindGrid(grid_, model_);
    grid_->setEditTriggers(request.editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_);
    resize(900, 560);
}

BrowseDialog::~BrowseDialog()
{
    // The mark column is placed first when requested, so column 0 tells whether the constructor
    // changed the setting. value(0) yields a default column for an empty list, and the model, a
    // child of the dialog, still exists at this point.
    if (cursor_ && model_->columns().value(0).deleteMark) cursor_->setHideDeleted(hidDeleted_);
}

void BrowseDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_W && event->modifiers().testFlag(Qt::ControlModifier)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Esc closes
}

void browseCursor(AppContext& ctx, const BrowseRequest& request)
{
    BrowseDialog window(ctx, request);
    ctx.runModal(window, kBrowseWindowName);
}

}  // namespace tools
