/*
 * Shows the rows of a work area as a frameless modal list whose outcome is the cursor's position:
 * choosing a row moves the cursor to its record. openPickList() finds the spec and the cursor,
 * builds the dialog and runs it. Enter, a double click, the title bar's close button and a close
 * of the window all end in choose(), so there is no cancelled outcome. The list is placed relative
 * to the host's window.
 */
#include "masterdata/screens/PickListDialog.h"

#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/StyledGrid.h"
#include "platform/ui/TitleBar.h"

#include <QCloseEvent>
#include <QScreen>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

ControlPlace controlPlace(const QWidget* control)
{
    ControlPlace at;
    if (!control) return at;
    const QWidget* screen = control->window();
    at.control = control->mapTo(screen, QPoint(0, 0));
    at.screen = screen->size();
    // Climbs from window to parent window until one has no parent, so for a dialog opened from
    // another dialog this is the outermost window.
    const QWidget* main = screen;
    while (main->parentWidget()) main = main->parentWidget()->window();
    at.mainWindow = main->geometry().topLeft();
    if (const QScreen* desktop = control->screen()) at.desktop = desktop->geometry().topLeft();
    return at;
}

QPoint pickListPlace(const QWidget* host)
{
    const QWidget* w = host ? host->window() : nullptr;
    // A host window at (100, 50) puts the list at (950, 330); without a host the offset counts
    // from (0, 0).
    return (w ? w->geometry().topLeft() : QPoint()) + QPoint(850, 280);
}

QPoint pickListFocusPlace(const QWidget* host)
{
    const QWidget* w = host ? host->window() : nullptr;
    return (w ? w->geometry().topLeft() : QPoint()) + QPoint(170, 220);
}

PickListDialog::PickListDialog(tables::Cursor& cursor, const PickListSpec& spec, RibbonStyle* style, QWidget* host)
    : QDialog(host ? host->window() : nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      cursor_(cursor), spec_(spec), style_(style), host_(host)
{
    setObjectName(spec.name);
    setModal(true);
    setWindowTitle(spec.caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    title_ = new TitleBar(style, this, TitleBar::Controls(TitleBar::Maximize | TitleBar::Close));
    title_->setCaption(spec.caption);
    title_->setIcon(QIcon(QStringLiteral(":/images/cubes16.png")));
    title_->setMaximizeToggles(false);
    layout->addWidget(title_);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    styleGrid(grid_, style, 20);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionsClickable(false);
    layout->addWidget(grid_);
    if (style) style->apply(this);

    QList<ui::GridColumn> columns;
    for (const PickColumn& c : spec_.columns) {
        ui::GridColumn col(c.header, c.field, c.width, ui::Mask::text(c.trimmed ? ui::Mask::Trim::Both : ui::Mask::Trim::None));
        col.alignment = Qt::AlignLeft;
        columns.append(col);
    }
    model_ = new ui::CursorTableModel(&cursor_, columns, this);
    ui::bindGrid(grid_, model_);
    int width = 4;
    for (const PickColumn& c : spec_.columns) width += c.width;
    // Columns of 60 and 150 give 4 + 210 + 24 = 238 pixels; a single column of 100 would give 128
    // and is raised to 200.
    resize(qMax(width + 24, 200), 420);
    // Moved left or up just enough to stay on the screen.
    move(pickListPlace(host));
    ui::fitToScreen(this);

    connect(title_, &TitleBar::closeRequested, this, &PickListDialog::choose);
    connect(title_, &TitleBar::maximizeRequested, this, &PickListDialog::toggleMaximized);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        followRow(index.row());
        choose();
    });
    grid_->installEventFilter(this);
    grid_->setFocus();
}

int PickListDialog::recnoOfRow(int row) const { return model_->recnoOfRow(row); }

void PickListDialog::followRow(int row)
{
    if (const int r = recnoOfRow(row)) cursor_.go(r);
}

void PickListDialog::choose()
{
    if (grid_->currentIndex().isValid()) followRow(grid_->currentIndex().row());
    // Set before done(), so that a close event arriving afterwards does not choose a second time.
    chosen_ = true;
    done(QDialog::Accepted);
}

// QDialog calls this for Esc. Doing nothing keeps the list open; closing goes through closeEvent()
// instead.
void PickListDialog::reject() {}

void PickListDialog::toggleMaximized()
{
    if (!maximized_) {
        normalGeometry_ = geometry();
        const QWidget* w = host_ ? host_->window() : nullptr;
        // Maximizing covers the host's window, not the whole desktop; without a host the geometry
        // stays as it is.
        if (w) setGeometry(w->geometry());
        maximized_ = true;
    } else {
        setGeometry(normalGeometry_);
        maximized_ = false;
    }
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter acts on a cell; an empty list has none.
            if (grid_->currentIndex().isValid()) choose();
            // Consumed even when the list is empty, so the key does not travel on to the dialog.
            return true;
        }
        // The list has no cancel; only an empty one, which offers nothing to choose, closes with Esc.
        if (key->key() == Qt::Key_Escape) {
            if (grid_->model() && grid_->model()->rowCount() == 0) close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::focusInEvent(QFocusEvent* event)
{
    if (style_) style_->apply(this);
    // Focus landing on the dialog itself, rather than on its grid, moves the list from its opening
    // place to this second one.
    move(pickListFocusPlace(host_));
    ui::fitToScreen(this);
    QDialog::focusInEvent(event);
}

void PickListDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window any way is a choice of the highlighted row.
    event->accept();
    // With no current row choose() leaves the cursor alone, yet the dialog still ends as accepted.
    if (!chosen_) choose();
}

bool openPickList(AppContext& ctx, const QString& name, QWidget* host, RibbonStyle* style)
{
    const PickListSpec* spec = pickListSpec(name);
    if (!spec) return false;
    try {
        // The rows of browse4 depend on msx1 and are filled before the area is looked up. A table
        // error here ends the call with a message and no list.
        if (spec->name == u"browse4") fillMixDesigns(ctx, ctx.state.msx1);
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return false;
    }
    tables::Cursor* cursor = ctx.data().area(spec->alias);
    if (!cursor) {
        ctx.prompter().tell(QString(), QStringLiteral("%1 자료가 열려 있지 않습니다.").arg(spec->alias), prompt::Icon::Stop);
        return false;
    }
    PickListDialog dialog(*cursor, *spec, style, host);
    ctx.runModal(dialog, keys::pickList(spec->name));
    // True says that the list was shown, not that a row was picked; the caller reads the choice
    // from the cursor's position.
    return true;
}

}  // namespace masterdata
