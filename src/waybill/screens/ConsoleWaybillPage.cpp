/*
 * Shows the waybill list in a grid with edit boxes for the current row, and starts reprint,
 * delete, restore and correction from buttons or keys. fillWaybillList builds the list from the
 * filter flags in ctx.state; showList attaches its cursor to the model, and showRow copies the
 * current record into the boxes. A correction goes the other way: the typed boxes are read first
 * and handed to correctWaybill. Whatever may rebuild the list must first detach the cursor from
 * the model, and showList attaches it again afterwards.
 */
#include "waybill/screens/ConsoleWaybillPage.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "masterdata/screens/PlanEntryBoxes.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace waybill {

// The list's model: the one grid model with the marked header drawn red.
class WaybillListModel : public ui::CursorTableModel {
public:
    using ui::CursorTableModel::CursorTableModel;
    // Moves the red mark to a column counted from 0, or to none with -1. Both the old and the new
    // header are announced as changed, since otherwise the old one could stay red on screen.
    void mark(int column)
    {
        const int old = marked_;
        marked_ = column;
        if (old >= 0) emit headerDataChanged(Qt::Horizontal, old, old);
        if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);
    }
    int marked() const { return marked_; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole)
            return section == marked_ ? QColor(255, 0, 0) : QColor(0, 0, 0);
        return ui::CursorTableModel::headerData(section, orientation, role);
    }

private:
    int marked_ = 0;
};

namespace {

// The name doubles as the edit's object name, by which box() finds it, so it must be unique on the
// page. boxes() and setBoxes() list the same names in the same order; a new box has to be added in
// all three places.
struct BoxSpec {
    const char* name;
    const char* label;
};
// The edit boxes in the order they stand on the page.
const BoxSpec kBoxes[] = {{"송장번호", "송장No."}, {"예정번호", "예정No."}, {"거래처코드", ""}, {"거래처명", ""},
                          {"현장코드", ""},          {"현장명", ""},           {"규격코드", ""},   {"규격명", ""},
                          {"출하량", "출하량"},      {"출하누계", "누계"},     {"시간", "시간"},   {"차번", "차번"},
                          {"기사명", "기사명"},      {"대수", "대수"},         {"온도", "온도"},   {"구분", "구분"},
                          {"비고", "비고"}};

// Boxes whose whole text is selected when they get the focus.
const QStringList kSelectAll{QStringLiteral("거래처명"), QStringLiteral("현장명"), QStringLiteral("규격명"),
                             QStringLiteral("출하량"),   QStringLiteral("출하누계"), QStringLiteral("대수"),
                             QStringLiteral("시간"),     QStringLiteral("차번"),   QStringLiteral("기사명"),
                             QStringLiteral("온도")};

// The columns depend on the product kind, so showList asks for them again each time it attaches a
// list. A field without a rule of its own is plain text, 70 wide.
QList<ui::GridColumn> gridColumns(int jepum_jong)
{
    QList<ui::GridColumn> out;
    const QList<ListColumn> cols = listColumns(jepum_jong);
    for (int i = 0; i < cols.size(); ++i) {
        const ListColumn& c = cols[i];
        ui::Mask mask = ui::Mask::text();
        int width = 70;
        if (c.field == u"lube" || c.field == u"nuge2") mask = ui::Mask::number(2, false);
        if (c.field == u"gol") mask = ui::Mask::number(0, true);
        if (c.field == u"scode" || c.field == u"hcode") width = 1;
        if (c.field == u"saho" || c.field == u"hyun") width = 130;
        if (c.field == u"bhap") width = 200;
        if (c.field == u"nuge1" || c.field == u"code") width = 40;
        out << ui::GridColumn(c.header, c.field, width, mask);
    }
    return out;
}

}  // namespace

// Builds the page with no cursor and cleared boxes; the first grid1_ini call fills the list. Both
// the box widgets and the buttons are connected by object name, so the names must be set before
// box() or button() looks for them.
ConsoleWaybillPage::ConsoleWaybillPage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("송장관리"));
    auto* root = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    check3_ = new QCheckBox(QStringLiteral("삭제미표시"), this);
    check3_->setObjectName(QStringLiteral("Check3"));
    check4_ = new QCheckBox(QStringLiteral("예정별송장조회"), this);
    check4_->setObjectName(QStringLiteral("Check4"));
    check4_->setChecked(true);
    filters->addWidget(check3_);
    filters->addWidget(check4_);
    filters->addStretch(1);
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"Command3", "재발행"}, {"Command5", "삭제"}, {"Command6", "복구"}, {"Command2", "수정"}, {"Command1", "영업"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Return in an edit box starts that box's search. Inside a QDialog, an auto-default button
        // could react to the same key.
        button->setAutoDefault(false);
        filters->addWidget(button);
    }
    root->addLayout(filters);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    model_ = new WaybillListModel(nullptr, gridColumns(ctx_.state.jepum_jong), grid_);
    // The rule reads no_recno while painting, so the coloured row follows the state only after a
    // repaint, which showRow asks for.
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        return ui::CellColours{recno == ctx_.state.no_recno ? QColor(0, 255, 255) : QColor(255, 255, 255), {}};
    });
    styleGrid(grid_, ctx_.ribbonStyle);
    grid_->horizontalHeader()->setMinimumSectionSize(1);  // the client and site codes are one pixel wide
    ui::bindGrid(grid_, model_);
    QFont bold = grid_->font();
    bold.setBold(true);
    grid_->setFont(bold);
    grid_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->installEventFilter(this);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ConsoleWaybillPage::headerClicked);
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int) { showRow(); });
    root->addWidget(grid_, 1);

    auto* boxes = new QGridLayout;
    int i = 0;
    for (const BoxSpec& b : kBoxes) {
        const QString name = QString::fromUtf8(b.name);
        auto* label = new QLabel(QString::fromUtf8(b.label), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        label->setBuddy(edit);
        // The two hidden boxes still carry their values: setBoxes fills them and boxes() hands
        // them on to the correction.
        const bool hidden = name == u"구분" || name == u"비고";
        label->setVisible(!hidden);
        edit->setVisible(!hidden);
        // Six label and edit pairs stand in a row, each pair taking two grid columns. Box 7,
        // counted from 0, gets row 1, with its label in column 2 and its edit in column 3.
        boxes->addWidget(label, i / 6, (i % 6) * 2);
        boxes->addWidget(edit, i / 6, (i % 6) * 2 + 1);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [this, name] { boxEntered(name); });
        ++i;
    }
    root->addLayout(boxes);
    // Leaving the quantity box recalculates the running total from the list's current record, the
    // new quantity and the total shown. Without an attached list there is no record to count from,
    // so the total stays as it is.
    connect(box(QStringLiteral("출하량")), &QLineEdit::editingFinished, this, [this] {
        tables::Cursor* list = waybillList(ctx_);
        if (!list || model_->cursor() != list) return;
        QLineEdit* total = box(QStringLiteral("출하누계"));
        total->setText(runningTotal(*list, box(QStringLiteral("출하량"))->text(), total->text()));
    });

    // clicked is sent for the operator's clicks and not for setChecked, so setting a box from code
    // does not rebuild the list. The flag runs opposite to the tick: ticked stores 0, which lists
    // the deleted waybills too.
    connect(check3_, &QCheckBox::clicked, this, [this](bool ticked) {
        check3_->setText(ticked ? QStringLiteral("삭제표시") : QStringLiteral("삭제미표시"));
        ctx_.state.del_chk = ticked ? 0 : 1;
        grid1_ini();
    });
    connect(check4_, &QCheckBox::clicked, this, [this](bool ticked) {
        check4_->setText(ticked ? QStringLiteral("거래처별송장조회") : QStringLiteral("전체송장조회"));
        ctx_.state.code_chk = ticked ? 1 : 0;
        grid1_ini();
    });
    // The numbers are the key codes that del_input understands; eventFilter sends the same ones
    // for F3 (-2), Delete (7) and Insert (22).
    connect(button(QStringLiteral("Command3")), &QPushButton::clicked, this, [this] { del_input(-2); });
    connect(button(QStringLiteral("Command5")), &QPushButton::clicked, this, [this] { del_input(7); });
    connect(button(QStringLiteral("Command6")), &QPushButton::clicked, this, [this] { del_input(22); });
    connect(button(QStringLiteral("Command2")), &QPushButton::clicked, this, [this] { correct(); });
    // The button is created hidden, and a click does nothing unless a day transfer program is
    // registered.
    QPushButton* transfer = button(QStringLiteral("Command1"));
    transfer->hide();
    connect(transfer, &QPushButton::clicked, this, [this] {
        if (ctx_.programs.has(keys::dayTransfer)) ctx_.programs.run(keys::dayTransfer, ctx_);
    });
    setBoxes(clearedBoxes());
}

ui::CursorTableModel* ConsoleWaybillPage::model() const { return model_; }

// Gives nullptr for an unknown name. The callers here use the result unchecked, so a name they
// pass must stand in kBoxes.
QLineEdit* ConsoleWaybillPage::box(const QString& name) const { return findChild<QLineEdit*>(name); }

QPushButton* ConsoleWaybillPage::button(const QString& name) const { return findChild<QPushButton*>(name); }

int ConsoleWaybillPage::markedColumn() const { return model_->marked(); }

// The values fill WaybillBoxes by position, so their order must be that of its members.
WaybillBoxes ConsoleWaybillPage::boxes() const
{
    auto t = [this](const char* name) { return box(QString::fromUtf8(name))->text(); };
    return {t("송장번호"), t("예정번호"), t("거래처코드"), t("거래처명"), t("현장코드"), t("현장명"),
            t("규격코드"), t("규격명"),   t("출하량"),     t("출하누계"), t("시간"),     t("차번"),
            t("기사명"),   t("대수"),     t("온도"),       t("구분"),     t("비고")};
}

// setText does not send editingFinished, so filling the boxes from a record leaves the stored
// running total as it is.
void ConsoleWaybillPage::setBoxes(const WaybillBoxes& b)
{
    const QString values[] = {b.송장번호, b.예정번호, b.거래처코드, b.거래처명, b.현장코드, b.현장명,
                              b.규격코드, b.규격명,   b.출하량,     b.출하누계, b.시간,     b.차번,
                              b.기사명,   b.대수,     b.온도,       b.구분,     b.비고};
    int i = 0;
    for (const BoxSpec& s : kBoxes) box(QString::fromUtf8(s.name))->setText(values[i++]);
}

void ConsoleWaybillPage::grid1_ini()
{
    // The grid lets go of the old cursor before the fill replaces it.
    model_->setCursor(nullptr);
    setBoxes(clearedBoxes());
    fillWaybillList(ctx_);
    showList();
    grid_->setFocus();
}

// Puts the filled list on screen at its current record. The mark comes from the digits after
// "Column": "Column12" gives 12 and marks section 11, while an empty name gives 0 and so marks
// none. The record number is taken before the cursor is attached and set again afterwards, so
// attaching cannot change the current waybill. An empty list is detached and the boxes are
// cleared.
void ConsoleWaybillPage::showList()
{
    tables::Cursor* list = waybillList(ctx_);
    // old_colm names the marked column as Column1 ... Column17.
    model_->mark(ctx_.state.old_colm.mid(6).toInt() - 1);
    if (!list || list->visibleCount() == 0) {
        model_->setCursor(nullptr);
        setBoxes(clearedBoxes());
        return;
    }
    const int recno = list->recno();
    model_->setColumns(gridColumns(ctx_.state.jepum_jong));
    model_->setCursor(list);
    list->go(recno);
    model_->followCursor();
    const int row = model_->cursorRow();
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
    // Called outright, because selecting a row that is already current sends no change signal and
    // the boxes would keep their old text.
    showRow();
}

// no_recno must be set before the repaint, since the colour rule compares each row with it. At EOF
// it becomes 0.
void ConsoleWaybillPage::showRow()
{
    tables::Cursor* list = model_->cursor();
    if (!list) return;
    setBoxes(boxesOf(*list));
    ctx_.state.no_recno = list->eof() ? 0 : list->recno();
    model_->repaint();
}

// Sections count from 0 but sortByHeader takes columns from 1, so section 2 is passed as 3. A
// click may move the mark, reorder the list, or both; with neither, nothing is touched. The same
// record is made current again after a reorder, so the selection follows the waybill to its new
// row.
void ConsoleWaybillPage::headerClicked(int section)
{
    if (!model_->cursor()) return;
    const HeaderClick click = sortByHeader(ctx_, section + 1);
    if (click.marked) model_->mark(ctx_.state.old_colm.mid(6).toInt() - 1);
    if (!click.marked && !click.ordered) return;
    tables::Cursor* list = model_->cursor();
    const int recno = list->recno();
    if (click.ordered) model_->reset();
    list->go(recno);
    model_->followCursor();
    const int row = model_->cursorRow();
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
    showRow();
}

// The callback lets the shared program detach the grid from the cursor before it replaces the
// list. showList then attaches the list again, whatever the outcome. The namespace is needed
// because this member hides the function of the same name.
void ConsoleWaybillPage::del_input(int nKey)
{
    waybill::del_input(ctx_, nKey, [this] { model_->setCursor(nullptr); });
    showList();
    grid_->setFocus();
}

// The boxes are read before anything else, because showList overwrites them from the record. For
// the same reason a correction that was not made puts the typed text back after showList, not
// before it.
void ConsoleWaybillPage::correct()
{
    const WaybillBoxes typed = boxes();
    const CorrectionOutcome r = correctWaybill(ctx_, typed, [this] { model_->setCursor(nullptr); });
    if (r == CorrectionOutcome::Updated) {
        showList();
        grid_->setFocus();
        return;
    }
    // Nothing was written: the list and the typed boxes stay as they were.
    showList();
    setBoxes(typed);
}

// Runs the search that belongs to the box in which Return was pressed; boxes not named here have
// none. The site search is narrowed by the client code. A product search without a pick leaves
// code and name alone, whereas the vehicle search's result is written to both of its boxes
// unconditionally.
void ConsoleWaybillPage::boxEntered(const QString& name)
{
    QLineEdit* edit = box(name);
    if (name == u"거래처명") {
        masterdata::출하예정입력(ctx_, window(), this, edit, QStringLiteral("ger"), QStringLiteral("rchul"));
    } else if (name == u"현장명") {
        masterdata::출하예정입력(ctx_, window(), this, edit, QStringLiteral("hyun"), QStringLiteral("rchul"),
                                 box(QStringLiteral("거래처코드"))->text().trimmed());
    } else if (name == u"규격명") {
        if (const std::optional<ProductPick> p = productSearch(ctx_, edit->text())) {
            box(QStringLiteral("규격코드"))->setText(p->code);
            edit->setText(p->text);
        }
        edit->setFocus();
    } else if (name == u"차번") {
        const VehiclePick v = vehicleSearch(ctx_, edit->text());
        edit->setText(v.cno);
        box(QStringLiteral("기사명"))->setText(v.name);
        edit->setFocus();
    }
}

// Watches the grid and every edit box. The handled keys act only in the first column, or when no
// cell is current (column -1), but are swallowed in the other columns too.
bool ConsoleWaybillPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool firstColumn = grid_->currentIndex().column() <= 0;
        switch (k->key()) {
        case Qt::Key_Delete:
            if (firstColumn) del_input(7);
            return true;
        case Qt::Key_Insert:
            if (firstColumn) del_input(22);
            return true;
        case Qt::Key_F3:
            if (firstColumn) del_input(-2);
            return true;
        case Qt::Key_F2:
        case Qt::Key_F4:
        case Qt::Key_F5:
        case Qt::Key_F6: return true;  // nothing on this page
        default: break;
        }
    }
    // The selection waits for the next turn of the event loop, because a mouse press that brings
    // the focus sets the text cursor afterwards and would undo it. With the edit as context, the
    // call is dropped if the edit is destroyed first.
    if (event->type() == QEvent::FocusIn) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && kSelectAll.contains(edit->objectName()))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

// Registers the page's builder, which does nothing when the console or its container is not there.
// The filter flags are set before the first grid1_ini, which reads them through the fill.
void registerConsoleWaybillPage(AppContext& ctx)
{
    ctx.screens.add(keys::consolePage(3), [](AppContext& c) {
        auto* console = dynamic_cast<QWidget*>(c.rodod);
        QWidget* host = console ? console->findChild<QWidget*>(keys::consolePageContainer(3)) : nullptr;
        if (!host) return;
        if (!host->layout()) new QVBoxLayout(host);
        // A new console starts with deleted waybills hidden and the plan's own listed.
        c.state.del_chk = 1;
        c.state.code_chk = 1;
        auto* page = new ConsoleWaybillPage(c, host);
        host->layout()->addWidget(page);
        host->setFocusProxy(page->grid());  // the page's activation focuses the list
        QPointer<ConsoleWaybillPage> live(page);
        // The rebuild program can outlive the page, hence the guarded pointer: once the page is
        // gone only the list is filled, and no widget is touched.
        c.programs.add(keys::waybillListRebuild, [live](AppContext& cc, const QStringList&) {
            if (!live) return QVariant(fillWaybillList(cc));
            live->grid1_ini();
            return QVariant(true);
        });
        page->grid1_ini();
    });
}

}  // namespace waybill
