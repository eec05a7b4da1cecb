/*
 * Runs the ready-mix shipping console: a grid of the day's plans, one input row and one order list
 * for each of two units, plant settings and command buttons. Choosing a plan fills both input
 * rows; Enter in a row's time box hands the order to PanelLink, which also gets the bytes arriving
 * from the serial ports. Most actions end in tot_yejung, which recomputes the day totals and
 * redraws grid and lists. Screens and picks communicate through ctx_.state, so flags there are set
 * before a screen opens and put back after it. selecting_ keeps the grid's own cursor moves from
 * counting as the operator's, and closed_ stops redraws once the console is done.
 */
#include "readymix/screens/ReadymixConsole.h"
#include "readymix/screens/ConsolePanels.h"

#include "context/RegistryKeys.h"
#include "masterdata/PickProtocol.h"
#include "masterdata/screens/DialogScreens.h"
#include "masterdata/screens/MixPicker.h"
#include "platform/devices/SerialLink.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "readymix/Queue.h"
#include "readymix/screens/OrderEntryPanel.h"
#include "readymix/screens/PlanEntryPanel.h"
#include "shell/ErrorHandler.h"
#include "shell/screens/GuardedApplication.h"
#include "shipment/DayTotals.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace readymix {
namespace {

// The work area that holds the day's plans. The grid model, the input rows and the delete and
// renumber steps all work on this one area, so its record pointer is shared between them.
constexpr int kPlanArea = 10;

// Any unit other than 2 counts as unit 1.
QString digit(int unit) { return unit == 2 ? QStringLiteral("2") : QStringLiteral("1"); }

// A unit's hex-mode port opened by the console.
class ConsolePort : public PanelPort {
public:
    // The mode is fixed before the port is opened, because the console passes received data on as
    // hex text.
    ConsolePort() { link.setMode(devices::SerialLink::Mode::Hex); }
    bool isOpen() const override { return link.isOpen(); }
    bool send(const QByteArray& bytes) override { return link.sendBytes(bytes); }
    QString failure() const override { return failure_; }
    devices::SerialLink link;
    // Filled by openPorts when opening fails, so that the link can ask the port itself for the
    // reason.
    QString failure_;
};

// Colour for a plan's chk value: 0 white, 1 green, 2 pale yellow, and any other value cyan.
QColor statusColour(int chk)
{
    switch (chk) {
    case 0: return QColor(255, 255, 255);
    case 1: return QColor(0, 255, 0);
    case 2: return QColor(255, 255, 128);
    default: return QColor(0, 255, 255);
    }
}

// Sets the Base role, which a line edit uses as its background. eventFilter reads the same role
// back to recognise a time box marked pink, so both places must keep to it.
void colour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// Buttons draw their caption with ButtonText and labels with WindowText, so setting both makes
// this work for either.
void textColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

ReadymixConsole::ReadymixConsole(AppContext& ctx, std::array<PanelPort*, 2> ports, bool runTimers, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("rchul"));
    setWindowTitle(QStringLiteral("레미콘 출하관리"));
    setWindowFlag(Qt::FramelessWindowHint);
    ProgramState& s = ctx_.state;
    s.form_name = QStringLiteral("rchul");
    ctx_.rodod = this;
    // All issue modes start switched off. issueMode() tests these same six flags, and one left set
    // would block the picks in the plan grid.
    s.회차발행 = s.재발행 = s.삭제복구 = s.임의발행 = s.수정발행 = s.송장입력수정 = 0;
    s.head = 0;
    s.isediting = false;
    s.prt_chk = 1;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(3);
    // The build order matters. The grid must exist before a box gets the event filter, since
    // eventFilter uses grid_ without a null test. The link controls are set after buildRows
    // because they also touch a heading made there.
    buildTop(root);
    auto* middle = new QHBoxLayout;
    buildGrid(middle);
    buildSide(middle);
    root->addLayout(middle, 1);
    buildRows(root);

    // The plan-entry panel, hidden until 예정작업 is ticked.
    planPanel_ = new PlanEntryPanel(ctx_, *this, this, this);
    planPanel_->setAutoFillBackground(true);
    // The order-entry panel, which nothing on the console shows.
    orderPanel_ = new OrderEntryPanel(ctx_, *this, this, this);
    orderPanel_->setAutoFillBackground(true);

    // The link is created before the ports, which are handed to it, and started after them.
    link_ = std::make_unique<PanelLink>(ctx_, *this, this);
    showLinkControls();
    openPorts(ports);
    link_->start(runTimers);
    buildHiddenPanels();

    clockTimer_ = new QTimer(this);
    auto tick = [this] { clock_->setText(ctx_.clock().now().toString(QStringLiteral("yyyy.MM.dd  HH:mm:ss"))); };
    connect(clockTimer_, &QTimer::timeout, this, tick);
    clockTimer_->start(1000);
    // Fills the clock at once; the timer's first tick comes a second later.
    tick();

    // The first plan, chosen as a row change would.
    if (tables::Cursor* p = ctx_.data().area(kPlanArea)) p->goTop();
    // This first call binds the plan table to the grid. Only then is there a row for focusClient
    // to stand on and for selectCurrent to choose.
    tot_yejung();
    focusClient();
    selectCurrent();

    // As large as the plant's screen allows, up to the designed size.
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1550, 950);
    // On a screen with 1280 by 1024 usable pixels this gives 1272 by 940: the width is held by the
    // screen, the height by the design.
    resize(qMin(1540, avail.width() - 8), qMin(940, avail.height() - 8));
}

ReadymixConsole::~ReadymixConsole()
{
    closed_ = true;
    // The views and their models are child objects and outlive the members of this class. Their
    // cursors are taken away here, since the list cursors are destroyed with the members.
    if (model_) model_->setCursor(nullptr);
    for (auto* m : listModels_)
        if (m) m->setCursor(nullptr);
    // The link holds plain pointers to the ports, so it goes before the ports this console owns.
    link_.reset();
    // Another console may have registered itself since, and its entry must stay.
    if (ctx_.rodod == this) ctx_.rodod = nullptr;
}

// The event filter installed here gives a box its focus colours, its Enter handling and its
// leaving step. A width of 0 leaves the box free to stretch.
QLineEdit* ReadymixConsole::box(const QString& name, QWidget* parent, int width)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (width > 0) b->setFixedWidth(width);
    b->installEventFilter(this);
    return b;
}

// ---------------------------------------------------------------- building

void ReadymixConsole::buildTop(QVBoxLayout* root)
{
    auto* top = new QHBoxLayout;
    const char* labels[5] = {"예정", "1호", "잔량", "차", "2호"};
    // The position in totalBoxes_ is what showTotals relies on: 0 planned, 1 unit 1, 2 rest, 3
    // trips, 4 unit 2. These boxes get no event filter, as they are just for display.
    for (int i = 0; i < 5; ++i) {
        top->addWidget(new QLabel(QString::fromUtf8(labels[i]), this));
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAlignment(Qt::AlignRight);
        b->setFixedWidth(i == 4 ? 170 : 80);
        totalBoxes_[size_t(i)] = b;
        top->addWidget(b);
        if (i == 3) top->addWidget(new QLabel(QStringLiteral("회"), this));
    }
    top->addWidget(new QLabel(QStringLiteral("m3"), this));
    text27_ = new QLineEdit(this);
    text27_->setObjectName(QStringLiteral("Text27"));
    text27_->setReadOnly(true);
    text27_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(text27_, 1);
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("clock"));
    top->addWidget(clock_);
    root->addLayout(top);
}

void ReadymixConsole::buildGrid(QHBoxLayout* middle)
{
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid3"));
    struct C { const char* header; const char* field; int width; ui::Mask mask; bool editable; };
    // The Col constants are positions in this table, so the two must be changed together. The
    // header "CODE" occurs three times, so columns are told apart by field name.
    const C cols[ColumnCount] = {
        {"No", "code", 30, ui::Mask::number(0, false), false},
        {"CODE", "scode", 60, ui::Mask::text(), true},
        {"거 래 처", "saho", 114, ui::Mask::text(), false},
        {"CODE", "hcode", 45, ui::Mask::text(), true},
        {"현 장 명", "hyun", 136, ui::Mask::text(), false},
        {"CODE", "bcode", 50, ui::Mask::text(), true},
        {"규격명", "bhap", 110, ui::Mask::text(), false},
        {"예정량", "ye", 62, ui::Mask::number(2, false), true},
        {"출하량", "ch", 62, ui::Mask::number(2, false), true},
        {"잔량", "jan", 62, ui::Mask::number(2, false), true},
        {"차수", "nuge", 38, ui::Mask::number(0, false), true},
        {"막차", "f_time", 44, ui::Mask::text(), true},
        {"간격", "spc_time", 38, ui::Mask::text(ui::Mask::Trim::None), true},
        {"Km", "hon", 18, ui::Mask::number(0, false), true},
        {"시", "simen", 60, ui::Mask::text(), false},
        {"골", "gol", 60, ui::Mask::text(), false},
        {"차량현황", "remk", 55, ui::Mask::text(), true},
    };
    QList<ui::GridColumn> columns;
    for (const C& c : cols)
        columns << ui::GridColumn(QString::fromUtf8(c.header), QString::fromUtf8(c.field), c.width, c.mask, c.editable);
    model_ = new ui::CursorTableModel(nullptr, columns, grid_);
    // The rule compares with yyecode each time it is asked, so a newly chosen plan shows after a
    // repaint without any change to the data.
    model_->setColourRule([this](const tables::Cursor& r, int, int) {
        const bool chosen = r.integer(u"code") == ctx_.state.yyecode;
        return ui::CellColours{chosen ? QColor(128, 64, 0) : QColor(0, 0, 255), statusColour(r.integer(u"chk"))};
    });
    // Called with the record and the value the field had before the edit. The field is matched to
    // its column by name, ignoring case, and storeCell does the lookups or puts the old value
    // back.
    model_->setStore([this](tables::Cursor& record, int field, const QVariant& old) {
        const QString name = record.structure()[field].name;
        const QList<ui::GridColumn>& cs = model_->columns();
        for (int c = 0; c < cs.size(); ++c)
            if (cs[c].field.compare(name, Qt::CaseInsensitive) == 0) storeCell(c, old);
        return true;
    });
    styleGrid(grid_, ctx_.ribbonStyle);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Double-click is left out of the triggers because it opens a pick through cellDoubleClicked.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { cellDoubleClicked(i.column()); });
    // A click on the specification goes to the mix code.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Queued, so the view finishes its own handling of the click before the current cell
        // moves. It applies in plan-entry mode, where the mix code can be edited.
        if (i.column() == ColSpec && ctx_.state.work == 0)
            QMetaObject::invokeMethod(this, [this, i] { grid_->setCurrentIndex(model_->index(i.row(), ColMixCode)); },
                                      Qt::QueuedConnection);
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ReadymixConsole::headerClicked);
    middle->addWidget(grid_, 1);
}

void ReadymixConsole::buildSide(QHBoxLayout* middle)
{
    auto* side = new QGridLayout;
    side->setSpacing(2);
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        // Reached with Tab but not by clicking, so a click on a button does not pull the focus out
        // of the box or grid in use.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    int r = 0;
    auto* c7 = button("Command7", "송장관리");
    c7->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c7, &QPushButton::clicked, this, [this] { waybillList(false); });
    connect(c7, &QPushButton::customContextMenuRequested, this, [this] { showRenumber(); });
    auto* c3 = button("Command3", "거래처송장관리");
    connect(c3, &QPushButton::clicked, this, [this] { waybillList(true); });
    auto* c8 = button("Command8", "임의발행");
    connect(c8, &QPushButton::clicked, this, &ReadymixConsole::adHocIssue);
    auto* c2 = button("Command2", "차량현황");
    connect(c2, &QPushButton::clicked, this, [this] { openByName(keys::vehicleTrips); });
    auto* c10 = button("Command10", "일보인쇄");
    c10->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c10, &QPushButton::clicked, this, [this] {
        ctx_.state.prt_chk = 1;
        openByName(keys::reports);
    });
    connect(c10, &QPushButton::customContextMenuRequested, this, [this] { openByName(keys::programEditor); });
    auto* c13 = button("Command13", "지정사항");
    connect(c13, &QPushButton::clicked, this, [this] { openByName(keys::designations); });
    auto* c14 = button("Command14", "예정삭제");
    connect(c14, &QPushButton::clicked, this, &ReadymixConsole::deleteSelectedPlan);
    // Two buttons to a line: number 0 goes to row 0, column 0, number 3 to row 1, column 1.
    for (QPushButton* b : {c7, c3, c8, c2, c10, c13, c14}) {
        side->addWidget(b, r / 2, r % 2);
        ++r;
    }
    // Seven buttons were placed, so (7 + 1) / 2 = 4 is the first free grid row; the odd button's
    // half-empty row is counted as used.
    r = (r + 1) / 2;
    const char* status[4] = {"생산중", "예  정", "대기중", "완  결"};
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("Commandgroup2"));
    auto* gl = new QHBoxLayout(group);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(1);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(status[i]), group);
        // These names repeat those of other buttons on the console, so a search by name has to
        // start from Commandgroup2. The index i is the status passed to setStatus.
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { setStatus(i); });
        gl->addWidget(b);
    }
    side->addWidget(group, r++, 0, 1, 2);
    printSwitch_ = button("Optiongroup3", "인쇄  함");
    connect(printSwitch_, &QPushButton::clicked, this, &ReadymixConsole::togglePrinting);
    textColour(printSwitch_, Qt::red);
    side->addWidget(printSwitch_, r, 0);
    check4_ = new QCheckBox(QStringLiteral("예정작업"), this);
    check4_->setObjectName(QStringLiteral("Check4"));
    check4_->installEventFilter(this);
    connect(check4_, &QCheckBox::clicked, this, &ReadymixConsole::planEntrySwitch);
    side->addWidget(check4_, r++, 1);
    // Both units share one grid row, unit 1 in the left column and unit 2 in the right. The
    // captions start as connected; toggleLink changes them later.
    for (int u : {1, 2}) {
        linkLabels_[size_t(u - 1)] = new QLabel(QStringLiteral("%1 호기").arg(u), this);
        linkSwitches_[size_t(u - 1)] = button(u == 1 ? "Optiongroup1" : "Optiongroup2", "판넬연결");
        textColour(linkSwitches_[size_t(u - 1)], Qt::red);
        connect(linkSwitches_[size_t(u - 1)], &QPushButton::clicked, this, [this, u] { toggleLink(u); });
        auto* line = new QHBoxLayout;
        line->addWidget(linkLabels_[size_t(u - 1)]);
        line->addWidget(linkSwitches_[size_t(u - 1)], 1);
        side->addLayout(line, r, u - 1);
    }
    ++r;
    // The plant settings boxes over the one record of area 9.
    struct S { const char* label; const char* name; const char* field; };
    const S boxes[] = {{"1호기M3", "Text7", "배치수1"},  {"2호기M3", "Text6", "배치수2"}, {"공기량(%)", "Text9", "air1"},
                       {"±", "Text10", "air2"},          {"염화물", "Text11", "yum"},     {"출하자 확인", "Text12", "출하자"},
                       {"표특구분", "Text13", "표특"},    {"모  래", "Text14", "모래"},    {"비    고 1", "Text15", "비고1"}};
    tables::Cursor* h = ctx_.data().area(9);
    if (h) h->goTop();
    for (const S& b : boxes) {
        auto* label = new QLabel(QString::fromUtf8(b.label), this);
        QLineEdit* e = box(QString::fromUtf8(b.name), this);
        // writeSetting reads this property to know which field of the settings record the box
        // belongs to.
        e->setProperty("field", QString::fromUtf8(b.field));
        // The box stays empty when the area, its record or the field is missing. Decimal values
        // appear with two decimals, other values as trimmed text.
        if (h && !h->eof() && h->fieldIndex(QString::fromUtf8(b.field)) >= 0) {
            const QVariant v = h->value(QString::fromUtf8(b.field));
            e->setText(v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString(2)
                                                                                                  : v.toString().trimmed());
        }
        if (QByteArray(b.name) == "Text7" || QByteArray(b.name) == "Text6") e->setToolTip(QStringLiteral("배치당 루베량을 입력 하세요!!"));
        // Kept because showLinkControls hides this box and its label unless the plant has two
        // units.
        if (QByteArray(b.name) == "Text6") {
            batch2_ = e;
            batch2Label_ = label;
        }
        if (QByteArray(b.name) == "Text7") e->setContextMenuPolicy(Qt::NoContextMenu);
        settings_ << e;
        side->addWidget(label, r, 0);
        side->addWidget(e, r++, 1);
    }
    auto* c1 = button("Command1", "일 마치기");
    connect(c1, &QPushButton::clicked, this, [this] { quit(true); });
    side->addWidget(c1, r++, 0, 1, 2);
    text18_ = box(QStringLiteral("Text18"), this, 40);
    // The mask admits up to two digits. The box stays hidden until showRenumber opens it with a
    // right-click on the waybill button.
    text18_->setInputMask(QStringLiteral("99"));
    text18_->hide();
    side->addWidget(text18_, r++, 0);
    side->setRowStretch(r, 1);
    auto* holder = new QWidget(this);
    holder->setLayout(side);
    holder->setFixedWidth(250);
    middle->addWidget(holder);
}

void ReadymixConsole::buildRows(QVBoxLayout* root)
{
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(2);
    rows->setVerticalSpacing(1);
    const char* heads[] = {"예", "SNO", "규격", "인쇄", "생산", "차번", "", "시간", "현장명", "몰탈", "", "", "", "", "메세지"};
    for (int i = 0; i < 15; ++i) {
        auto* l = new QLabel(QString::fromUtf8(heads[i]), this);
        if (i == 3) {
            l->setObjectName(QStringLiteral("Label30"));
            label30_ = l;
        }
        if (i == 1) l->setObjectName(QStringLiteral("Label27"));
        rows->addWidget(l, 0, i);
    }
    // Unit 1's and unit 2's box names, in the row's order.
    const char* names[2][14] = {
        {"Text8", "Text16", "Text19", "Text20", "Text21", "Text22", "Text35", "Text23", "Text24", "Text43", "Text37",
         "Text38", "Text39", "Text33"},
        {"Text17", "Text25", "Text26", "Text28", "Text29", "Text30", "Text36", "Text31", "Text32", "Text44", "Text40",
         "Text41", "Text42", "Text34"}};
    const int widths[14] = {30, 50, 110, 48, 48, 44, 60, 46, 160, 20, 48, 90, 42, 0};
    for (int u : {1, 2}) {
        Row& r = row(u);
        r.unit = u;
        QLineEdit** members[14] = {&r.plan, &r.sno, &r.spec, &r.print, &r.prod, &r.car, &r.driver,
                                   &r.time, &r.site, &r.mark, &r.mnum, &r.mname, &r.mm3, &r.msg};
        for (int i = 0; i < 14; ++i) {
            // Column 10 is kept for the ratio list, so boxes from index 10 on move one to the
            // right: index 9 stays in column 9, index 10 goes to 11 and the message box, index 13,
            // to the stretching column 14.
            const int column = i < 10 ? i : i + 1;
            *members[i] = box(QString::fromUtf8(names[u - 1][i]), this, widths[i]);
            rows->addWidget(*members[i], u, column);
        }
        r.time->setMaxLength(5);
        r.mark->setReadOnly(true);
        r.mark->setFocusPolicy(Qt::NoFocus);
        r.msg->setReadOnly(true);
        r.msg->setFocusPolicy(Qt::NoFocus);
        r.ratio = new QComboBox(this);
        r.ratio->setObjectName(u == 1 ? QStringLiteral("Combo2") : QStringLiteral("Combo1"));
        r.ratio->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("9")});
        r.ratio->setCurrentText(QStringLiteral("3"));
        r.ratio->setFixedWidth(40);
        r.ratio->installEventFilter(this);
        // activated comes from a choice by the operator and not from setCurrentText. It also comes
        // when the same entry is chosen again, so the lookup can be repeated.
        connect(r.ratio, &QComboBox::activated, this,
                [this, u](int i) { ratioChosen(u, row(u).ratio->itemText(i)); });
        rows->addWidget(r.ratio, u, 10);
        clearRow(u);
        // clearRow leaves the driver box alone, so it is emptied separately here.
        r.driver->clear();
    }
    rows->setColumnStretch(14, 1);
    root->addLayout(rows);

    auto* lists = new QHBoxLayout;
    for (int u : {1, 2}) {
        auto* view = new QTableView(this);
        view->setObjectName(u == 1 ? QStringLiteral("List1") : QStringLiteral("List2"));
        view->setToolTip(kListHint);
        const QList<ui::GridColumn> cols{{QStringLiteral("예"), QStringLiteral("code"), 30, ui::Mask::number(0, false)},
                                         {QStringLiteral("SNO"), QStringLiteral("bcode"), 48},
                                         {QStringLiteral("규격"), QStringLiteral("type"), 90},
                                         {QStringLiteral("인쇄"), QStringLiteral("s_lube"), 44, ui::Mask::number(2, false)},
                                         {QStringLiteral("생산"), QStringLiteral("lube"), 44, ui::Mask::number(2, false)},
                                         {QStringLiteral("차번"), QStringLiteral("cno"), 44},
                                         {QStringLiteral("시간"), QStringLiteral("time"), 44},
                                         {QStringLiteral("현장명"), QStringLiteral("saho"), 200}};
        // The model starts without a cursor; showList supplies one for each refresh.
        auto* m = new ui::CursorTableModel(nullptr, cols, view);
        styleGrid(view, ctx_.ribbonStyle, 17);
        ui::bindGrid(view, m);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QTableView::doubleClicked, this, [this, u] { listDoubleClicked(u); });
        lists_[size_t(u - 1)] = view;
        listModels_[size_t(u - 1)] = m;
        lists->addWidget(view);
    }
    root->addLayout(lists);
    auto* hint = new QLabel(kListHint, this);
    hint->setObjectName(QStringLiteral("hint"));
    root->addWidget(hint);
}

// ---------------------------------------------------------------- opening

void ReadymixConsole::showLinkControls()
{
    const ProgramState& s = ctx_.state;
    const QString bpan = s.bpan.trimmed();
    // Unit 1's switch depends on its port setting alone, while unit 2's also needs the plant to be
    // set to two units.
    const bool one = s.com1_use.trimmed() == u"1";
    const bool two = bpan == u"2" && s.com2_use.trimmed() == u"1";
    linkLabels_[0]->setVisible(one);
    linkSwitches_[0]->setVisible(one);
    linkLabels_[1]->setVisible(two);
    linkSwitches_[1]->setVisible(two);
    batch2_->setVisible(bpan == u"2");
    batch2Label_->setVisible(bpan == u"2");
    label30_->setVisible(bpan == u"2");
}

void ReadymixConsole::openPorts(std::array<PanelPort*, 2> given)
{
    const ProgramState& s = ctx_.state;
    const QString bpan = s.bpan.trimmed();
    // The application's guard is used where there is one. Otherwise a local guard is made for this
    // call, and its shutdown action rejects the console.
    shell::ErrorGuard* guard = nullptr;
    if (auto* app = qobject_cast<shell::GuardedApplication*>(qApp)) guard = app->guard();
    std::unique_ptr<shell::ErrorGuard> own;
    if (!guard) {
        own = std::make_unique<shell::ErrorGuard>(ctx_.prompter(), [this] { reject(); });
        guard = own.get();
    }
    for (int unit : {1, 2}) {
        const size_t i = size_t(unit - 1);
        // A port passed in takes the unit's place and none is opened for it. The console does not
        // take ownership of such a port.
        if (given[i]) {
            link_->setPort(unit, given[i]);
            continue;
        }
        const bool wanted = unit == 1 ? (bpan == u"1" || bpan == u"2") && s.com1_use.trimmed() == u"1"
                                      : bpan == u"2" && s.com2_use.trimmed() == u"1";
        // Once an earlier failure has led to shutdown, no further port is tried.
        if (!wanted || guard->shuttingDown()) continue;
        auto port = std::make_unique<ConsolePort>();
        // Connected before opening, so data that arrives straight after the port opens is not
        // missed.
        connect(&port->link, &devices::SerialLink::received, this,
                [this, unit](const QString& hex) { link_->hexReceived(unit, hex); });
        if (!port->link.openSlot(s, unit, ctx_.folder)) {
            port->failure_ = digit(unit) + QStringLiteral("호기 통신 포트 열기 실패");
            guard->report(shell::kExceptionErrorNumber, port->link.error().text(), QStringLiteral("rchul"),
                          QStringLiteral("oComm%1.PortOpen").arg(unit));
        }
        // The port is handed over even when opening failed: the link then sees a closed port with
        // its failure text instead of none at all. The link gets a plain pointer, and ownPorts_
        // keeps the object alive.
        link_->setPort(unit, port.get());
        ownPorts_[i] = std::move(port);
    }
}

// ---------------------------------------------------------------- plan grid

void ReadymixConsole::그리드_ini()
{
    if (closed_) return;
    // Binding and resetting move the current cell. The flag makes the handler below ignore those
    // moves, which would otherwise run selectCurrent in the middle of the reset.
    selecting_ = true;
    auto* plans = ctx_.data().table(kPlanArea);
    if (model_->cursor() != plans) {
        model_->setCursor(plans);
        ui::bindGrid(grid_, model_);
        // Connected after bindGrid because a view gets its selection model along with its model.
        // Later calls take the reset branch, so the handler is not connected twice for the same
        // table.
        connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current, const QModelIndex& previous) {
                    if (selecting_ || !current.isValid()) return;
                    // Leaving the client-code cell of a plan without a client opens the pick form.
                    if (previous.isValid() && previous.column() == ColClientCode && current.column() != ColClientCode &&
                        previous.row() == current.row()) {
                        tables::Cursor* p = model_->cursor();
                        if (p && !p->eof() && p->trimmed(u"scode").isEmpty() && !hasShipments(*p) && !issueMode())
                            QMetaObject::invokeMethod(this, [this] {
                                openPick(keys::clientDialog, 0, QString());
                                model_->repaint();
                            }, Qt::QueuedConnection);
                    }
                    selectCurrent();
                    skipCodeCell(current, previous);
                });
        // A reset lays the columns out from their definitions: the layout of `work` again.
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyLayout(); });
        applyLayout();
    } else {
        model_->reset();
    }
    selecting_ = false;
}

void ReadymixConsole::applyLayout()
{
    const ProgramState& s = ctx_.state;
    // work is 1 for viewing and 0 for plan entry. Viewing hides the client, site, cement and
    // aggregate columns and gives part of the room to the client and site names, for example 193
    // instead of 114 pixels for the client.
    const bool view = s.work == 1;
    grid_->setColumnHidden(ColClientCode, view);
    grid_->setColumnHidden(ColSiteCode, view);
    grid_->setColumnHidden(ColCement, view);
    grid_->setColumnHidden(ColAggregate, view);
    grid_->setColumnWidth(ColClient, view ? 193 : 114);
    grid_->setColumnWidth(ColSite, view ? 190 : 136);
    if (s.company == 0) {
        grid_->setColumnHidden(ColKm, view);
        grid_->setColumnWidth(ColKm, 18);
        grid_->setColumnWidth(ColRemarks, view ? 73 : 55);
    }
    model_->setColumnEditable(ColMixCode, !view);
}

// Makes the grid's current row the chosen plan and loads it into both input rows. It runs on each
// cell change by the operator, and once at start.
void ReadymixConsole::selectCurrent()
{
    tables::Cursor* plans = model_->cursor();
    if (!plans) return;
    // The view tells its current row before the model moves the record pointer.
    const int shown = grid_->currentIndex().row();
    const int column = qMax(0, grid_->currentIndex().column());
    if (shown >= 0 && model_->recnoOfRow(shown) > 0) plans->go(model_->recnoOfRow(shown));
    if (plans->eof()) return;
    // The record number is kept because selectPlan, keepPlanRow and the reset may leave the record
    // pointer elsewhere. It is put back before the view follows the cursor.
    const int recno = plans->recno();
    selecting_ = true;
    const PlanRow plan = selectPlan(ctx_);
    masterdata::keepPlanRow(ctx_);
    model_->reset();
    plans->go(recno);
    model_->followCursor();
    // The reset forgot the current cell: the same column on the plan's row.
    if (model_->cursorRow() >= 0) grid_->setCurrentIndex(model_->index(model_->cursorRow(), column));
    selecting_ = false;
    for (int u : {1, 2}) {
        // Choosing a plan drops a started edit of a queued order: with slot 0, handOver no longer
        // names a queue line.
        row(u).editSlot = 0;
        fillRow(row(u), plan, true);
    }
    model_->repaint();
}

// The code cells of a plan with shipments cannot be entered: a move to the left goes on
// to the left, any other arrival to the right.
void ReadymixConsole::skipCodeCell(const QModelIndex& current, const QModelIndex& previous)
{
    tables::Cursor* p = model_->cursor();
    if (!p || p->eof() || !hasShipments(*p)) return;
    int left = -1, right = -1;
    switch (current.column()) {
    case ColClientCode: left = ColNo; right = ColClient; break;
    case ColSiteCode: left = ColClient; right = ColSite; break;
    case ColMixCode: left = ColCement; right = ColSpec; break;
    case ColKm: left = ColInterval; right = ColRemarks; break;
    default: return;
    }
    const bool leftward = previous.isValid() && previous.row() == current.row() && previous.column() > current.column();
    const QModelIndex to = model_->index(current.row(), leftward ? left : right);
    // Queued, since this runs inside the view's own change of the current cell.
    QMetaObject::invokeMethod(this, [this, to] { grid_->setCurrentIndex(to); }, Qt::QueuedConnection);
}

bool ReadymixConsole::issueMode() const
{
    const ProgramState& s = ctx_.state;
    return s.회차발행 || s.재발행 || s.삭제복구 || s.임의발행 || s.수정발행 || s.송장입력수정;
}

// Opens a pick that writes its choice back to this form. The fields of ctx_.state tell the pick
// who asked, what to search for and whether it was opened for editing. Headers pass head 10 with
// editing on; plan cells pass head 0.
void ReadymixConsole::openPick(const QString& screen, int head, const QString& search, bool editing)
{
    ProgramState& s = ctx_.state;
    s.form_chk = this;
    s.head = head;
    s.look_code = search;
    s.isediting = editing;
    // Both flags are up while the dialog is open and come down before the two prt_chk calls, which
    // then carry out the panel steps held back meanwhile.
    s.binsong1 = s.binsong2 = true;
    ctx_.screens.open(screen, ctx_);
    s.binsong1 = s.binsong2 = false;
    // The panel steps that waited for the dialog.
    link_->prt_chk(1);
    link_->prt_chk(2);
    s.head = 0;
    s.isediting = false;
    // The pick may have moved the record pointer, so the chosen plan is made current again if its
    // position still lies within the table.
    if (tables::Cursor* p = ctx_.data().area(kPlanArea); p && s.recpos > 0 && s.recpos <= p->recordCount()) p->go(s.recpos);
    model_->repaint();
}

void ReadymixConsole::headerClicked(int column)
{
    switch (column) {
    case ColClient: openPick(keys::clientDialog, 10, QString(), true); break;
    case ColSite: openPick(keys::siteDialog, 10, QString(), true); break;
    case ColMixCode:
    case ColSpec: openPick(keys::mixPicker, 10, QString(), true); break;
    case ColAggregate: {
        tables::Cursor* p = model_->cursor();
        openPick(keys::aggregateDialog, 10, p && !p->eof() ? p->trimmed(u"gol") : QString(), true);
        break;
    }
    case ColCement: openPick(keys::cementDialog, 10, QString(), true); break;
    default: break;
    }
}

void ReadymixConsole::cellDoubleClicked(int column)
{
    tables::Cursor* p = model_->cursor();
    // While one of the issue modes is on, a double-click changes nothing in the plan.
    if (!p || p->eof() || issueMode()) return;
    const bool view = ctx_.state.work == 1;
    const bool shipped = hasShipments(*p);
    auto refuse = [this] { ctx_.prompter().tell(QString(), kHasShipments); };
    switch (column) {
    case ColClient:
        if (view) return;
        if (shipped) return refuse();
        openPick(keys::clientDialog, 0, p->trimmed(u"scode"));
        break;
    case ColSite:
        if (view) return;
        if (shipped) return refuse();
        openPick(keys::siteDialog, 0, p->trimmed(u"hcode"));
        break;
    case ColMixCode:
        if (view) return;
        if (shipped) return refuse();
        openPick(keys::mixPicker, 0, p->trimmed(u"bcode"));
        break;
    // Unlike the mix code cell, the specification name opens the picker in view mode too.
    // Shipments still rule it out.
    case ColSpec:
        if (shipped) return refuse();
        openPick(keys::mixPicker, 0, p->trimmed(u"bcode"));
        break;
    case ColAggregate:
        if (view) return;
        openPick(keys::aggregateDialog, 0, p->trimmed(u"gno"));
        break;
    case ColCement:
        if (view) return;
        openPick(keys::cementDialog, 0, p->trimmed(u"sno"));
        break;
    default: break;
    }
    model_->repaint();
}

void ReadymixConsole::cellKey(int column, int key)
{
    tables::Cursor* p = model_->cursor();
    if (!p || p->eof() || column == ColNo) return;
    // F5 and F6 work from each column except the number. F11 and F12, which send to a panel, need
    // the client or site column; elsewhere they are swallowed without effect.
    if (key == Qt::Key_F5 || key == Qt::Key_F6) return key_chk(key);
    if ((key == Qt::Key_F11 || key == Qt::Key_F12) && (column == ColClient || column == ColSite)) return key_chk(key);
    if (!isEnter(key) || issueMode()) return;
    const bool shipped = hasShipments(*p);
    switch (column) {
    case ColClient:
        // Enter on an empty client opens the pick, while a client already set shows its summary in
        // the message line. The site has no summary, so Enter on a filled site does nothing.
        if (p->trimmed(u"scode").isEmpty()) openPick(keys::clientDialog, 0, QString());
        else setText27(clientSummary(*p));
        break;
    case ColSite:
        if (p->trimmed(u"hcode").isEmpty()) openPick(keys::siteDialog, 0, QString());
        break;
    case ColSpec:
        if (shipped) return ctx_.prompter().tell(QString(), kHasShipments);
        openPick(keys::mixPicker, 0, p->trimmed(u"bcode"));
        break;
    case ColAggregate:
        if (shipped) return ctx_.prompter().tell(QString(), kHasShipments);
        if (p->trimmed(u"gno").isEmpty()) openPick(keys::aggregateDialog, 0, p->trimmed(u"gol"));
        break;
    case ColCement:
        if (shipped) return ctx_.prompter().tell(QString(), kHasShipments);
        if (p->trimmed(u"sno").isEmpty()) openPick(keys::cementDialog, 0, p->trimmed(u"simen"));
        break;
    default: break;
    }
    model_->repaint();
}

void ReadymixConsole::cellRightClicked(int column)
{
    // Just the clicked column is passed in, so the plan is the one the model's cursor stands on.
    tables::Cursor* p = model_->cursor();
    if (!p || p->eof()) return;
    if ((column == ColLast || column == ColRemarks) && hasShipments(*p)) {
        openByName(keys::planLoads);  // the list reads yyecode
        tot_yejung();
    }
}

// An edited cell: the lookups and formats of its column.
void ReadymixConsole::storeCell(int column, const QVariant& old)
{
    tables::Cursor* p = model_->cursor();
    if (!p || p->eof()) return;
    const bool shipped = hasShipments(*p);
    switch (column) {
    case ColClientCode: {
        if (shipped) {
            p->replace(u"scode", old);
            break;
        }
        const MasterHit hit = findClient(ctx_, p->trimmed(u"scode"));
        if (hit.found) {
            p->replace(u"scode", hit.code);
            p->replace(u"saho", hit.name);
        } else {
            const QString typed = p->trimmed(u"scode");
            p->replace(u"scode", old);  // the pick writes a choice; none leaves the plan as it was
            // The typed text goes along as the search text. Opening is queued because the cell
            // edit is still being stored at this point.
            QMetaObject::invokeMethod(this, [this, typed] { openPick(keys::clientDialog, 0, typed); }, Qt::QueuedConnection);
        }
        break;
    }
    case ColSiteCode: {
        if (shipped) {
            p->replace(u"hcode", old);
            break;
        }
        const MasterHit hit = findSite(ctx_, p->trimmed(u"hcode"));
        if (hit.found) {
            p->replace(u"hcode", hit.code);
            p->replace(u"hyun", hit.name);
        } else {
            const QString typed = p->trimmed(u"hcode");
            p->replace(u"hcode", old);
            QMetaObject::invokeMethod(this, [this, typed] { openPick(keys::siteDialog, 0, typed); }, Qt::QueuedConnection);
        }
        break;
    }
    case ColMixCode: {
        if (shipped) {
            p->replace(u"bcode", old);
            ctx_.prompter().tell(QString(), kHasShipments);
            break;
        }
        const MasterHit hit = findMix(ctx_, p->trimmed(u"bcode"));
        if (hit.found) {
            p->replace(u"bcode", hit.code);
            p->replace(u"bhap", hit.name);
        } else {
            const QString typed = p->trimmed(u"bcode");
            p->replace(u"bcode", old);
            QMetaObject::invokeMethod(this, [this, typed] { openPick(keys::mixPicker, 0, typed); }, Qt::QueuedConnection);
        }
        break;
    }
    case ColInterval: p->replace(u"spc_time", intervalText(p->text(u"spc_time"))); break;
    case ColYe:
    case ColCh:
    // tot_yejung resets the grid model, which must not happen while that model is storing a cell,
    // so the new totals wait for the event loop.
    case ColNuge: QMetaObject::invokeMethod(this, [this] { tot_yejung(); }, Qt::QueuedConnection); break;
    default: break;
    }
}

void ReadymixConsole::key_chk(int key)
{
    switch (key) {
    case Qt::Key_F5: openByName(keys::vehicleTrips); break;
    case Qt::Key_F6: waybillList(true); break;
    case Qt::Key_F11: link_->selectAndSend(1); break;
    case Qt::Key_F12: link_->selectAndSend(2); break;
    default: break;
    }
}

// ---------------------------------------------------------------- input rows

void ReadymixConsole::fillRow(Row& r, const PlanRow& plan, bool withNumber)
{
    if (withNumber) r.plan->setText(QString::number(plan.code));
    r.sno->setText(plan.bcode);
    r.spec->setText(plan.bhap);
    r.print->setText(plan.load.toString(2));
    r.prod->setText(plan.load.toString(2));
    r.base = plan.load;
    r.time->setText(QStringLiteral("-"));
    r.site->setText(plan.site);
    r.mm3->setText(QStringLiteral("0.00"));
    r.mark->setText(QStringLiteral("1"));
    r.mnum->clear();
    r.mname->clear();
}

// Puts the row back to its empty state, with no base amount and no queue line under edit. The
// driver box is left untouched. The time box becomes "-" for unit 2 and empty for unit 1.
void ReadymixConsole::clearRow(int unit)
{
    Row& r = row(unit);
    r.plan->setText(QStringLiteral("0"));
    for (QLineEdit* b : {r.sno, r.spec, r.car, r.site, r.mnum, r.mname}) b->clear();
    r.time->setText(unit == 2 ? QStringLiteral("-") : QString());
    for (QLineEdit* b : {r.print, r.prod, r.mm3}) b->setText(QStringLiteral("0.00"));
    r.mark->setText(QStringLiteral("1"));
    r.base = Decimal();
    r.editSlot = 0;
}

void ReadymixConsole::planLeft(int unit)
{
    Row& r = row(unit);
    const int code = int(Decimal::leading(r.plan->text().trimmed()).toInt());
    // A successful findPlan leaves the plan area on the record found, which planRowOf reads below.
    // With no such plan, the row is emptied, the message goes into its last box and the focus
    // returns to the grid.
    if (!findPlan(ctx_, code)) {
        clearRow(unit);
        (unit == 2 ? r.msg : row(1).msg)->setText(kNoPlan);
        grid_->setFocus();
        return;
    }
    const QString typed = r.plan->text();
    fillRow(r, planRowOf(*ctx_.data().area(kPlanArea)), false);
    r.plan->setText(typed);
}

void ReadymixConsole::carEntered(int unit)
{
    // Entering the truck box starts a new entry: the old number is replaced by a blank and the
    // other unit's row is cleared, so the plan stays loaded in one row.
    row(unit).car->setText(QStringLiteral(" "));
    clearRow(unit == 1 ? 2 : 1);
}

void ReadymixConsole::carLeft(int unit)
{
    Row& r = row(unit);
    const CarLookup found = carLookup(ctx_, r.car->text());
    if (found.kind == CarLookup::Pick) {
        ProgramState& s = ctx_.state;
        s.form_chk = this;
        s.head = 10;
        s.isediting = false;
        const QString result = masterdata::openVehicleDialog(ctx_, found.cno);
        s.head = 0;
        // The result is a four-character number, one separator and the driver: "1234 Name" gives
        // "1234" and "Name". An empty result leaves both boxes as they were.
        if (!result.trimmed().isEmpty()) {
            r.car->setText(result.left(4));
            r.driver->setText(result.mid(5));
        }
        return;
    }
    r.car->setText(found.cno);
    // A lookup that does not supply a driver empties the box, so the previous truck's driver
    // cannot stay beside a new number.
    r.driver->setText(found.kind == CarLookup::Fill ? found.name : QString());
}

void ReadymixConsole::timeEntered(int unit) { clearRow(unit == 1 ? 2 : 1); }

// Collects the row and registers it with the link as an order. With an edit under way, the queue
// line kept in editSlot goes along; otherwise the slot is 0. Both edit marks are cleared
// afterwards, so the next Enter is a new order.
void ReadymixConsole::handOver(int unit)
{
    Row& r = row(unit);
    ProgramState& s = ctx_.state;
    link_->requestSend(unit);
    // Client and site come from the plan whose number stands in the row.
    const int code = int(Decimal::leading(r.plan->text().trimmed()).toInt());
    QString client, site;
    if (tables::Cursor* p = ctx_.data().area(kPlanArea))
        for (int rec = 1; rec <= p->recordCount() && client.isNull(); ++rec)
            p->readRecord(rec, [&](const tables::Cursor& c) {
                if (c.isDeleted() || c.integer(u"code") != code) return;
                client = c.text(u"saho");
                site = c.text(u"hyun");
            });
    OrderInput in;
    in.cno = r.car->text().trimmed();
    in.name = r.driver->text().trimmed();
    in.code = r.plan->text().trimmed();
    in.bcode = r.sno->text().trimmed();
    in.type = r.spec->text().trimmed();
    in.lube = r.prod->text().trimmed();
    in.s_lube = r.print->text().trimmed();
    in.time = r.time->text().trimmed();
    in.moltal = r.mark->text().trimmed();
    in.m_bcode = r.mnum->text().trimmed();
    in.m_bhap = r.mname->text().trimmed();
    in.mollube = r.mm3->text().trimmed();
    in.site = r.site->text();
    const int slot = s.입력수정 == 1 ? r.editSlot : 0;
    link_->송장등록(unit, client, site, in, slot);
    s.입력수정 = 0;
    r.editSlot = 0;
    // Pink marks the row as handed over. eventFilter leaves this colour in place when the focus
    // goes; entering the box again replaces it.
    colour(r.time, QColor(255, 192, 203));
    tot_yejung();
}

void ReadymixConsole::ratioChosen(int unit, const QString& d)
{
    Row& r = row(unit);
    // Ratio 0 asks for no lookup, so the mortar boxes keep what they hold.
    if (d == u"0") return;
    const MortarLookup m = mortarLookup(ctx_, d);
    if (!m.pick) {
        r.mnum->setText(m.bcode);
        r.mname->setText(m.type);
    } else {
        ProgramState& s = ctx_.state;
        s.form_chk = this;
        s.isediting = false;
        const QString result = masterdata::openMixPicker(ctx_, m.search, this);
        if (!result.trimmed().isEmpty()) {
            // The picker's text holds the code in its first five characters and the name from the
            // seventh on. An empty result leaves both boxes unchanged.
            r.mnum->setText(result.left(5).trimmed());
            r.mname->setText(result.mid(6).trimmed());
        }
    }
    r.mm3->setFocus();
}

void ReadymixConsole::mortarLeft(int unit)
{
    Row& r = row(unit);
    const Decimal mortar = Decimal::leading(r.mm3->text().trimmed()).rounded(2);
    // Always counted from base and not from the box's own value, so leaving the mortar box twice
    // does not subtract twice. With base 6.00 and mortar 0.50, production is 5.50 both times.
    r.prod->setText((r.base - mortar).rounded(2).toString(2));
}

// ---------------------------------------------------------------- lists

void ReadymixConsole::showList(int unit)
{
    if (closed_) return;
    const size_t i = size_t(unit == 2 ? 1 : 0);
    QTableView* view = lists_[i];
    const int current = view->currentIndex().row();
    auto fresh = queueList(ctx_, unit);
    // The model gets the new rows before the old ones are released by the next line, so it does
    // not point to a destroyed cursor in between.
    listModels_[i]->setCursor(fresh.get());
    listRows_[i] = std::move(fresh);
    // Keeps the operator's line across a refresh, as long as the list still has that many rows.
    if (current >= 0 && current < listModels_[i]->rowCount())
        view->setCurrentIndex(listModels_[i]->index(current, 0));
}

int ReadymixConsole::chosenLine(int unit) const
{
    const QModelIndex i = lists_[size_t(unit == 2 ? 1 : 0)]->currentIndex();
    // Lines count from 1, matching the queue's record numbers; 0 means that no line is chosen.
    return i.isValid() ? i.row() + 1 : 0;
}

void ReadymixConsole::deleteKey(int unit)
{
    const int line = chosenLine(unit);
    if (line > 0) link_->askDelete(unit, line);
}

void ReadymixConsole::listDoubleClicked(int unit)
{
    const int line = chosenLine(unit);
    if (line > 0) link_->requestManualIssue(unit, line);
}

// Loads line n of the unit's queue into the input row for editing. The edit is finished by
// handOver, which reads the flag and slot set here. The flag is cleared first, so a declined
// question or a refusal leaves no edit open.
void ReadymixConsole::modify(int unit, int n)
{
    ProgramState& s = ctx_.state;
    s.입력수정 = 0;
    if (n <= 0) return;
    const QString question = QString::number(n).rightJustified(2, u' ') + QStringLiteral("번 생산지시를 수정 합니까?");
    if (!ctx_.prompter().confirm(QStringLiteral("아니오 예"), question)) return;
    Row& r = row(unit);
    // Asked after the question and not before, because the queue can move on while the question is
    // open.
    const QString refusal = link_->editRefusal(unit, n);
    if (!refusal.isEmpty()) {
        r.msg->setText(refusal);
        return;
    }
    tables::Cursor* q = queueOf(ctx_, unit);
    if (!q || n > q->recordCount()) return;
    s.입력수정 = 1;
    r.editSlot = n;
    q->readRecord(n, [&](const tables::Cursor& c) {
        r.plan->setText(QString::number(c.integer(u"code")));
        r.sno->setText(c.trimmed(u"bcode"));
        r.spec->setText(c.trimmed(u"type"));
        r.print->setText(c.number(u"s_lube").toString(2));
        r.prod->setText(c.number(u"lube").toString(2));
        r.car->setText(c.trimmed(u"cno"));
        r.time->setText(c.trimmed(u"time"));
        r.site->setText(c.trimmed(u"saho") + c.trimmed(u"hyun"));
        r.mark->setText(c.trimmed(u"moltal"));
        r.mnum->setText(c.trimmed(u"m_bcode"));
        r.mname->setText(c.trimmed(u"m_bhap"));
        r.mm3->setText(c.number(u"mollube").toString(2));
        // The stored production amount is already without the mortar, so the two are added to get
        // base back: 5.50 and 0.50 give 6.00, and mortarLeft then arrives at 5.50 again.
        r.base = (c.number(u"lube") + c.number(u"mollube")).rounded(2);
    });
}

// ---------------------------------------------------------------- buttons

void ReadymixConsole::waybillList(bool older)
{
    // The flag tells the list it was opened for modification and holds just for this call. Left
    // set, it would make issueMode() true and block the plan grid.
    ctx_.state.수정발행 = 1;
    openByName(older ? keys::olderWaybillList : keys::waybillList);
    ctx_.state.수정발행 = 0;
    tot_yejung();
}

void ReadymixConsole::adHocIssue()
{
    adHocCopy(ctx_, ctx_.state.yyecode);
    openByName(keys::singleWaybill);
    // Cleared here after the screen, so the ad hoc mode does not carry over to the plan grid.
    ctx_.state.임의발행 = 0;
    tot_yejung();
}

void ReadymixConsole::deleteSelectedPlan()
{
    ProgramState& s = ctx_.state;
    tables::Cursor* p = ctx_.data().area(kPlanArea);
    // recpos is the record number of the chosen plan and must lie within the table.
    if (!p || s.recpos < 1 || s.recpos > p->recordCount()) return;
    p->go(s.recpos);
    model_->followCursor();
    model_->repaint();
    const int code = p->integer(u"code");
    if (!ctx_.prompter().confirm(kDeleteTitle, deleteQuestion(code), prompt::Icon::Stop)) return;
    // The record pointer is set again because other work on the plan area can move it while the
    // question is open. The test for shipments has to look at the plan that was asked about.
    p->go(s.recpos);
    if (hasShipments(*p) && !ctx_.prompter().confirm(QStringLiteral("확인"), kDeleteShipped, prompt::Icon::Stop)) return;
    deletePlan(ctx_, s.recpos);
    tot_yejung();
    p->goTop();
    model_->followCursor();
    setText27(QStringLiteral("예정(") + QString::number(code) + QStringLiteral(")을 삭제 했습니다."));
}

void ReadymixConsole::setStatus(int status)
{
    setPlanStatus(ctx_, ctx_.state.yyecode, status);
    setStatusOrder(ctx_);
    // The status takes part in the order of the plans, so rows can change places and the model is
    // rebuilt rather than just repainted.
    model_->reset();
    model_->repaint();
}

void ReadymixConsole::togglePrinting()
{
    ProgramState& s = ctx_.state;
    // A value of 1 prints and any other does not. Caption and colour are then taken from the new
    // value: red for on, blue for off.
    s.송장인쇄 = s.송장인쇄 == 1 ? 0 : 1;
    printSwitch_->setText(s.송장인쇄 == 1 ? QStringLiteral("인쇄  함") : QStringLiteral("인쇄안함"));
    textColour(printSwitch_, s.송장인쇄 == 1 ? Qt::red : Qt::blue);
    focusClient();
}

void ReadymixConsole::toggleLink(int unit)
{
    ProgramState& s = ctx_.state;
    if (unit == 1 && s.bpan.trimmed() == u"0") return focusClient();
    // A reference, so the caption below shows the state after setLinkOn and not the one asked for.
    const int& on = unit == 2 ? s.bp2_on : s.bp1_on;
    link_->setLinkOn(unit, on != 1);
    QPushButton* b = linkSwitches_[size_t(unit - 1)];
    b->setText(on == 1 ? QStringLiteral("판넬연결") : QStringLiteral("연결안함"));
    textColour(b, on == 1 ? Qt::red : Qt::blue);
    focusClient();
}

void ReadymixConsole::planEntrySwitch()
{
    ProgramState& s = ctx_.state;
    // Plan entry is allowed where this setting is "Y". Otherwise the tick is taken back;
    // setChecked does not emit clicked, so this handler is not started again.
    if (s.yyejung.trimmed() != u"Y") {
        ctx_.prompter().tell(QStringLiteral("예정 입력 확인"), QStringLiteral("예정 입력은 영업부에서......"),
                             prompt::Icon::Question);
        check4_->setChecked(false);
        return;
    }
    s.work = check4_->isChecked() ? 0 : 1;
    applyLayout();
    setStatusOrder(ctx_);
    model_->reset();
    if (s.work == 0) {
        // The panel over the lower part of the console, the focus in its number box.
        const QSize want = planPanel_->sizeHint();
        // At least 900 wide where the console allows it: a hint of 800 gives 900 on a console 1272
        // wide, while one 800 wide limits it to 792.
        const int w = qMin(qMax(want.width(), 900), width() - 8);
        planPanel_->setGeometry(4, qMax(4, height() - want.height() - 4), w, want.height());
        planPanel_->open();
        return;
    }
    planPanel_->hide();
    focusClient();
}

void ReadymixConsole::refreshPlanGrid() { model_->reset(); }

void ReadymixConsole::refreshQueues()
{
    showList(1);
    showList(2);
}

void ReadymixConsole::focusPlanGrid(int column)
{
    grid_->setFocus();
    const QModelIndex at = grid_->currentIndex();
    // The column is counted from 1 by the caller, so 3 means index 2. Values below 1 fall back to
    // the first column.
    grid_->setCurrentIndex(model_->index(qMax(0, at.row()), qMax(0, column - 1)));
}

void ReadymixConsole::setStatusCaption(int unit, const QString& text)
{
    if (unit == 2) setText34(text);
    else setText33(text);
}

void ReadymixConsole::sendOrders(int unit) { link_->send(unit); }

tables::Cursor* ReadymixConsole::c_result()
{
    // The member owns the rows, so the returned pointer holds until the next call replaces them.
    dayVehicles_ = dayVehicles(ctx_);
    return dayVehicles_.get();
}

void ReadymixConsole::endPlanWork()
{
    check4_->setChecked(false);
    // Called directly because unticking by code does not emit clicked. It switches the grid to
    // view mode and hides the entry panel.
    planEntrySwitch();
}

void ReadymixConsole::showRenumber()
{
    tables::Cursor* p = ctx_.data().area(kPlanArea);
    if (!p || p->eof()) return;
    text18_->setText(QString::number(p->integer(u"code")).rightJustified(2, u' '));
    text18_->show();
    text18_->setFocus();
}

void ReadymixConsole::renumberLeft()
{
    // Hiding the box takes the focus away and can bring a second leaving event. With the box
    // already hidden, that one ends here and the plan is not renumbered twice.
    if (!text18_->isVisible()) return;
    text18_->hide();
    const int code = int(Decimal::leading(text18_->text().trimmed()).toInt());
    const QString refusal = renumberPlan(ctx_, ctx_.state.recpos, code);
    if (!refusal.isEmpty()) ctx_.prompter().tell(QString(), refusal);
    model_->repaint();
    focusClient();
}

void ReadymixConsole::openByName(const QString& name)
{
    ctx_.screens.open(name, ctx_);
    // A screen may have filtered or ordered the day files for its list.
    if (tables::Table* w = ctx_.data().table(4)) {
        w->clearFilter();
        w->setOrder(QString());
    }
    if (tables::Table* p = ctx_.data().table(kPlanArea)) p->clearFilter();
    setStatusOrder(ctx_);
    if (tables::Cursor* p = ctx_.data().area(kPlanArea); p && model_->cursor() == p) {
        if (ctx_.state.recpos > 0 && ctx_.state.recpos <= p->recordCount()) p->go(ctx_.state.recpos);
        model_->reset();
    }
}

// Asks before closing. The day-end button passes true, which also clears the search text; Esc
// passes false and leaves it.
void ReadymixConsole::quit(bool withIcon)
{
    if (!ctx_.prompter().confirm(kQuitTitle, kQuitQuestion, withIcon ? prompt::Icon::Question : prompt::Icon::None)) return;
    if (withIcon) ctx_.state.look_code.clear();
    accept();
}

void ReadymixConsole::writeSetting(QLineEdit* b)
{
    tables::Cursor* h = ctx_.data().area(9);
    const QString field = b->property("field").toString();
    if (!h || field.isEmpty() || h->fieldIndex(field) < 0) return;
    h->goTop();
    if (h->eof()) return;
    h->replace(field, b->text());
    // The batch size is read back from the record instead of the box, so the running state holds
    // the number as stored.
    if (field == u"배치수1") ctx_.state.bp_cnt = h->number(u"배치수1");
    if (field == u"배치수2") ctx_.state.bp_cnt2 = h->number(u"배치수2");
}

// ---------------------------------------------------------------- totals

void ReadymixConsole::tot_yejung()
{
    if (closed_) return;
    if (!readymix::tot_yejung(ctx_, totals_)) setText27(shipment::kDayReadFailed);
    else showTotals();
    그리드_ini();
    showList(1);
    showList(2);
}

void ReadymixConsole::showTotals()
{
    totalBoxes_[0]->setText(totals_.ye.toString(2));
    totalBoxes_[1]->setText(totals_.unit1.toString(2));
    totalBoxes_[2]->setText(totals_.rest.toString(2));
    totalBoxes_[3]->setText(QString::number(totals_.nuge));
    totalBoxes_[4]->setText(totals_.unit2.toString(2));
}

void ReadymixConsole::setText27(const QString& text) { text27_->setText(text); }
QString ReadymixConsole::Text27() const { return text27_->text(); }
void ReadymixConsole::setText33(const QString& text) { row(1).msg->setText(text); }
void ReadymixConsole::setText34(const QString& text) { row(2).msg->setText(text); }

void ReadymixConsole::focusSiteBox(int unit) { row(unit).site->setFocus(); }

void ReadymixConsole::focusClient()
{
    grid_->setFocus();
    const int r = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    if (model_->rowCount() > 0) {
        // The guard keeps this move from counting as a new choice of plan, which would refill both
        // input rows.
        selecting_ = true;
        grid_->setCurrentIndex(model_->index(r, ColClient));
        selecting_ = false;
    }
}

// ---------------------------------------------------------------- events

ReadymixConsole::Row* ReadymixConsole::rowOf(QObject* watched, QLineEdit* Row::*member)
{
    for (Row& r : rows_)
        if (r.*member == watched) return &r;
    return nullptr;
}

void ReadymixConsole::boxFocus(QLineEdit* b, bool in) { colour(b, in ? QColor(0, 255, 255) : QColor(255, 255, 255)); }

bool ReadymixConsole::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The plan grid.
    if (watched == grid_->viewport() && type == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            const QModelIndex at = grid_->indexAt(e->position().toPoint());
            if (at.isValid()) {
                cellRightClicked(at.column());
            } else {
                // Outside the cells: the grid's background until the console closes.
                QColorDialog chooser(grid_->palette().color(QPalette::Base), this);
                if (ctx_.runModal(chooser, QStringLiteral("GetColor")) == QDialog::Accepted) {
                    QPalette p = grid_->palette();
                    p.setColor(QPalette::Base, chooser.selectedColor());
                    grid_->setPalette(p);
                }
            }
            // The press stops here, so a right-click does not move the current cell.
            return true;
        }
    }
    if (watched == grid_ && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int column = grid_->currentIndex().column();
        // Caught before the view sees them. Enter is taken over just for the name columns; in the
        // others it stays with the view and its editor.
        if (key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_F11 || key == Qt::Key_F12 ||
            (isEnter(key) && (column == ColClient || column == ColSite || column == ColSpec || column == ColAggregate ||
                              column == ColCement))) {
            cellKey(column, key);
            return true;
        }
    }
    // The lists.
    for (int u : {1, 2}) {
        QTableView* view = lists_[size_t(u - 1)];
        if (!view) continue;
        if (watched == view && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            deleteKey(u);
            return true;
        }
        if (watched == view->viewport() && type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            const QModelIndex at = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The clicked line is made current first, because chosenLine reads the current index.
            // A click below the lines keeps the line chosen before.
            if (at.isValid()) view->setCurrentIndex(at);
            modify(u, chosenLine(u));
            return true;
        }
    }
    if (watched == check4_ && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // From the plan switch, Right and Down lead to unit 2's ratio list, while Up and Left are
        // swallowed so the focus stays.
        if (key == Qt::Key_Right || key == Qt::Key_Down) {
            row(2).ratio->setFocus();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Left) return true;
    }
    for (int u : {1, 2})
        if (watched == row(u).ratio && type == QEvent::FocusIn) row(u).msg->setText(kMortarHint);
    // The boxes.
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b) return QDialog::eventFilter(watched, event);
    // A dialog or another window taking the focus and giving it back is no entering or
    // leaving of the box.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return QDialog::eventFilter(watched, event);
    }
    if (type == QEvent::FocusIn) {
        boxFocus(b, true);
        if (Row* r = rowOf(b, &Row::car)) carEntered(r->unit);
        else if (Row* r2 = rowOf(b, &Row::time)) timeEntered(r2->unit);
    } else if (type == QEvent::FocusOut) {
        // A time box turned pink by handOver keeps that colour, while other boxes turn white
        // again.
        if (!(rowOf(b, &Row::time) && b->palette().color(QPalette::Base) == QColor(255, 192, 203))) boxFocus(b, false);
        // The leaving steps. A production amount typed by hand becomes the new base, so with 7.00
        // typed, a later mortar of 0.50 gives 6.50. Leaving the site box returns to the plan
        // number, queued so that the running focus change ends first.
        if (Row* r = rowOf(b, &Row::plan)) planLeft(r->unit);
        else if (Row* r2 = rowOf(b, &Row::car)) carLeft(r2->unit);
        else if (Row* r3 = rowOf(b, &Row::mm3)) mortarLeft(r3->unit);
        else if (Row* r4 = rowOf(b, &Row::prod)) r4->base = Decimal::leading(b->text().trimmed()).rounded(2);
        else if (Row* r5 = rowOf(b, &Row::site)) QMetaObject::invokeMethod(r5->plan, [r5] { r5->plan->setFocus(); }, Qt::QueuedConnection);
        else if (b == text18_) renumberLeft();
        else if (settings_.contains(b)) {
            writeSetting(b);
            if (b->objectName() == u"Text7" || b->objectName() == u"Text6") QMetaObject::invokeMethod(this, [this] { focusClient(); }, Qt::QueuedConnection);
        }
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (isEnter(key)) {
            if (Row* r = rowOf(b, &Row::time)) {
                // The time box is the last step of an entry, so Enter there registers the order.
                // In other boxes Enter moves on.
                handOver(r->unit);
            } else {
                focusNextChild();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReadymixConsole::keyPressEvent(QKeyEvent* event)
{
    // Handled here because QDialog would close on Esc without asking.
    if (event->key() == Qt::Key_Escape) {
        // Only the screen itself takes Esc; a control with the focus keeps it.
        QWidget* f = QApplication::focusWidget();
        if (!f || f == this) quit(false);
        return;
    }
    // QDialog would press a default button on Enter, which could start a command by accident.
    if (isEnter(event->key())) return;  // no default button
    QDialog::keyPressEvent(event);
}

void ReadymixConsole::done(int r)
{
    // Set before the dialog closes, so a late call to tot_yejung, 그리드_ini or showList returns at
    // once instead of touching the views.
    closed_ = true;
    clockTimer_->stop();
    QDialog::done(r);
}

// ---------------------------------------------------------------- registration

void openReadymixConsole(AppContext& ctx)
{
    shell::ErrorGuard* guard = nullptr;
    if (auto* app = qobject_cast<shell::GuardedApplication*>(qApp)) guard = app->guard();
    // A failed load step is reported and the next one still runs, unless the guard is shutting the
    // program down. Without a guard, table errors are caught and told here, while other exceptions
    // pass to the caller. The console is built after the steps because its constructor already
    // reads the plan and settings areas.
    for (const LoadStep& step : consoleLoadSteps(ctx, ctx.clock().today())) {
        if (guard) {
            if (!guard->run(QStringLiteral("rchul"), step.caption, step.run)) {
                if (guard->shuttingDown()) return;
            }
        } else {
            try {
                step.run();
            } catch (const tables::Error& e) {
                ctx.prompter().tell(QStringLiteral("에러 발생"), e.message(), prompt::Icon::Stop);
            }
        }
    }
    ReadymixConsole console(ctx);
    ctx.runModal(console, keys::readymixConsole);
}

void registerReadymixScreens(ScreenRegistry& screens)
{
    screens.add(keys::readymixConsole, [](AppContext& ctx) { openReadymixConsole(ctx); });
}

}  // namespace readymix

namespace readymix {

// ---- the hidden queue-move panel and 물차 현황

void ReadymixConsole::buildHiddenPanels()
{
    // The panel reports the name of the pressed button, which _exe turns into a queue move. Both
    // the panel and the button below start hidden.
    bChange1_ = new QueueMovePanel([this](const QString& b) { _exe(b); }, this);
    bChange1_->setObjectName(QStringLiteral("b_change1"));
    bChange1_->hide();
    auto* c6 = new QPushButton(QStringLiteral("물차 현황"), this);
    c6->setObjectName(QStringLiteral("Command6"));
    c6->hide();
    connect(c6, &QPushButton::clicked, this, [this] { openByName(keys::waterDayList); });
}

void ReadymixConsole::_exe(const QString& button)
{
    // Command1 moves, Command2 deletes, and any other name cancels. The link is told about a
    // cancel as well, with the positions as they stand in the panel.
    const QueueMove what = button == u"Command1" ? QueueMove::Move : button == u"Command2" ? QueueMove::Delete : QueueMove::Cancel;
    link_->_exe(what, bChange1_->oldPosition(), bChange1_->newPosition());
    bChange1_->hide();
    grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace readymix
