#include "masterdata/screens/PickListDialog.h"

#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyledGrid.h"
#include "platform/ui/TitleBar.h"

#include <QCloseEvent>
#include <QScreen>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QString cellText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    return v.toString();
}

}  // namespace

ControlPlace controlPlace(const QWidget* control)
{
    ControlPlace at;
    if (!control) return at;
    const QWidget* screen = control->window();
    at.control = control->mapTo(screen, QPoint(0, 0));
    at.screen = screen->size();
    const QWidget* main = screen;
    while (main->parentWidget()) main = main->parentWidget()->window();
    at.mainWindow = main->geometry().topLeft();
    if (const QScreen* desktop = control->screen()) at.desktop = desktop->geometry().topLeft();
    return at;
}

QPoint pickListPlace(const QWidget* host)
{
    const QWidget* w = host ? host->window() : nullptr;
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
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("grid"));
    styleGrid(grid_, style, 20);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionsClickable(false);
    layout->addWidget(grid_);
    if (style) style->apply(this);

    fill();
    int width = 4;
    for (const PickColumn& c : spec_.columns) width += c.width;
    resize(qMax(width + 24, 200), 420);
    move(pickListPlace(host));

    connect(title_, &TitleBar::closeRequested, this, &PickListDialog::choose);
    connect(title_, &TitleBar::maximizeRequested, this, &PickListDialog::toggleMaximized);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        followRow(row);
        choose();
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { followRow(row); });
    grid_->installEventFilter(this);
    grid_->setFocus();
}

void PickListDialog::fill()
{
    const int saved = cursor_.recno();
    const bool wasEof = cursor_.eof();
    QList<int> fields;
    for (const PickColumn& c : spec_.columns) fields.append(cursor_.fieldIndex(c.field));
    grid_->setColumnCount(int(spec_.columns.size()));
    QStringList headers;
    for (const PickColumn& c : spec_.columns) headers << c.header;
    grid_->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < spec_.columns.size(); ++i) grid_->setColumnWidth(i, spec_.columns[i].width);

    recnos_.clear();
    QList<QStringList> rows;
    cursor_.scan([&](tables::Cursor& c) {
        recnos_.push_back(c.recno());
        QStringList cells;
        for (int i = 0; i < fields.size(); ++i) {
            QString t = fields[i] >= 0 ? cellText(c.value(fields[i])) : QString();
            if (spec_.columns[i].trimmed) t = t.trimmed();
            cells << t;
        }
        rows.append(cells);
    });
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid_->setItem(r, c, new QTableWidgetItem(rows[r][c]));

    if (wasEof) {
        cursor_.go(cursor_.recordCount() + 1);
        return;
    }
    cursor_.go(saved);
    for (int r = 0; r < int(recnos_.size()); ++r)
        if (recnos_[r] == saved) {
            grid_->setCurrentCell(r, 0);
            break;
        }
}

int PickListDialog::recnoOfRow(int row) const
{
    return row >= 0 && row < int(recnos_.size()) ? recnos_[row] : 0;
}

void PickListDialog::followRow(int row)
{
    if (const int r = recnoOfRow(row)) cursor_.go(r);
}

void PickListDialog::choose()
{
    if (grid_->currentRow() >= 0) followRow(grid_->currentRow());
    chosen_ = true;
    done(QDialog::Accepted);
}

void PickListDialog::reject() {}

void PickListDialog::toggleMaximized()
{
    if (!maximized_) {
        normalGeometry_ = geometry();
        const QWidget* w = host_ ? host_->window() : nullptr;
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
            if (grid_->currentRow() >= 0) choose();
            return true;
        }
        if (key->key() == Qt::Key_Escape) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::focusInEvent(QFocusEvent* event)
{
    if (style_) style_->apply(this);
    move(pickListFocusPlace(host_));
    QDialog::focusInEvent(event);
}

void PickListDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window any way is a choice of the highlighted row.
    event->accept();
    if (!chosen_) choose();
}

bool openPickList(AppContext& ctx, const QString& name, QWidget* host, RibbonStyle* style)
{
    const PickListSpec* spec = pickListSpec(name);
    if (!spec) return false;
    try {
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
    return true;
}

}  // namespace masterdata
