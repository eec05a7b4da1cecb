/*
 * Provides two lists for water trucks: a day list in its own window, where rows are added,
 * deleted, searched and registered, and a modal record list, where times and car numbers are
 * corrected. Neither keeps data: the helpers behind waterDay and waterView change a shared cursor,
 * and showRows then hands it to the model again. Both publish the current row as
 * ctx.state.wa_recno and paint it cyan. Closing the record list also rebuilds the main screen's
 * vehicle panel. The registry functions at the end open both, bringing an existing day list to the
 * front instead of making a second one.
 */
#include "readymix/screens/WaterTruckScreens.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "readymix/WaterTrucks.h"
#include "readymix/screens/HeaderMark.h"
#include "readymix/screens/TripScreens.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace readymix {
namespace {

const QString kSortTip = QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다.");
const QColor kCyan(0, 255, 255);
const QColor kAmber(240, 208, 48);

// Object names are plain Latin-1, while the captions are Korean and must be decoded as UTF-8.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Rows cyan where current, white elsewhere; the car number's selection amber.
ui::CursorTableModel::ColourRule currentRowCyan(ui::CursorTableModel* model)
{
    // The comparison is made at paint time, so the lists repaint the model whenever the current
    // record changes. The rule is handed to the same model it points to, which keeps the captured
    // pointer valid while it is used.
    return [model](const tables::Cursor&, int recno, int) {
        const bool current = model->cursor() && recno == model->cursor()->recno();
        return ui::CellColours{current ? kCyan : QColor(Qt::white), {}};
    };
}

// The current row cyan also where the view paints its selection; the text selected in
// a cell being edited amber.
void amberSelection(QTableView* grid)
{
    QPalette p = grid->palette();
    p.setColor(QPalette::Highlight, kCyan);
    p.setColor(QPalette::HighlightedText, Qt::black);
    grid->setPalette(p);
    // Appended rather than assigned, so a style sheet already set on the grid stays in force. For
    // that reason this runs after styleGrid.
    grid->setStyleSheet(grid->styleSheet() + QStringLiteral(" QTableView QLineEdit { selection-background-color: rgb(%1, %2, %3); }")
                                                 .arg(kAmber.red()).arg(kAmber.green()).arg(kAmber.blue()));
}

}  // namespace

// ---- o_chul

WaterDayList::WaterDayList(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    // Qt::Window makes this a top-level window although it has a parent; the parent still owns it
    // and lets the registry find it by this name.
    setObjectName(QStringLiteral("o_chul"));
    setWindowTitle(QStringLiteral("물차 확인 및 입력"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("오늘은"), this));
    auto* today = new QLineEdit(ctx_.clock().today().toString(QStringLiteral("yyyy.MM.dd")), this);
    today->setObjectName(QStringLiteral("Text1"));
    today->setReadOnly(true);
    // Keeps the date box out of the tab order and away from clicks.
    today->setFocusPolicy(Qt::NoFocus);
    today->setFixedWidth(90);
    top->addWidget(today);
    top->addStretch();
    auto* caption = new QLabel(QStringLiteral("차량별 물차"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    top->addWidget(caption);
    outer->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setToolTip(kSortTip);
    model_ = new HeaderMarkModel(this);
    model_->setMarkable(1, 2);  // 코드 and 운전자, behind the deletion marks
    ui::GridColumn code(QStringLiteral("코드"), QStringLiteral("CNO"), 50, {}, true);
    code.toolTip = QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요");
    model_->setColumns({ui::GridColumn::deleteMarkColumn(), code,
                        ui::GridColumn(QStringLiteral("운전자"), QStringLiteral("NAME"), 68, {}, true),
                        ui::GridColumn(QStringLiteral("회전수"), QStringLiteral("WA_NUGE1"), 50, ui::Mask::number(0, false), true),
                        ui::GridColumn(QStringLiteral("구분"), QStringLiteral("CHECK"), 80, {}, true)});
    model_->setColourRule(currentRowCyan(model_));
    // Only 회전수 is checked, and an empty result accepts the entry. A blank counts as 0 and passes,
    // as does "12"; "12345", "-1" and letters are refused.
    model_->setCheck([](const tables::Field&, const QString& typed, int column) {
        if (column != 3) return QString();
        bool ok = false;
        const int n = typed.trimmed().isEmpty() ? 0 : typed.trimmed().toInt(&ok);
        return (typed.trimmed().isEmpty() || ok) && n >= 0 && n <= 9999 ? QString() : QStringLiteral("회전수는 네 자리 숫자입니다.");
    });
    styleGrid(grid_, ctx_.ribbonStyle);
    amberSelection(grid_);
    ui::bindGrid(grid_, model_);
    // The repaint is needed because the cyan row is worked out from the cursor's position while
    // painting.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.wa_recno = recno;
        model_->repaint();
    });
    // Section 0 holds the deletion marks, so the sortable sections 1 and 2 are passed on as 0 and
    // 1. Clicks on the other headers do nothing here.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c == 1 || c == 2) headerClicked(c - 1);
    });
    grid_->installEventFilter(this);
    // Both filters are needed: key presses arrive at the grid itself, mouse presses at its
    // viewport.
    grid_->viewport()->installEventFilter(this);
    outer->addWidget(grid_, 1);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("찾는번호"), this));
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("Text2"));
    number_->setMaxLength(4);
    // Blanks are allowed beside digits, so a number padded with spaces can be typed.
    number_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ 0-9]{0,4}")), number_));
    number_->setToolTip(QStringLiteral("찾는번호의 일부 또는 전부를 입력 하고 엔터를 치십시오!!!"));
    number_->setFixedWidth(60);
    number_->installEventFilter(this);
    // Enter only moves the focus. The FocusOut this causes is what runs searchNumber in
    // eventFilter, so leaving the box by Tab or a click searches as well.
    connect(number_, &QLineEdit::returnPressed, this, [this] { grid_->setFocus(); });
    search->addWidget(number_);
    search->addWidget(new QLabel(QStringLiteral("찾는이름"), this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Text3"));
    name_->setFixedWidth(90);
    connect(name_, &QLineEdit::returnPressed, this, &WaterDayList::searchName);
    search->addWidget(name_);
    search->addStretch();
    outer->addLayout(search);

    auto* buttons = new QHBoxLayout;
    auto* add = button(this, "Command1", "추가");
    auto* del = button(this, "Command2", "삭제");
    auto* reg = button(this, "Command3", "차 등록");
    auto* hide = button(this, "Command4", "감추기");
    connect(add, &QPushButton::clicked, this, &WaterDayList::addRow);
    connect(del, &QPushButton::clicked, this, [this] { deleteRow(true); });
    connect(reg, &QPushButton::clicked, this, &WaterDayList::registerVehicle);
    connect(hide, &QPushButton::clicked, this, &WaterDayList::hideList);
    for (QPushButton* b : {add, del, reg, hide}) buttons->addWidget(b);
    outer->addLayout(buttons);

    // Starts on the first row; this must come before showRows, which attaches the cursor as it
    // stands.
    if (tables::Cursor* w = waterDay(ctx_)) w->goTop();
    showRows();
    resize(380, 520);
}

// The model, a child, outlives this body, so the shared cursor is detached while both still exist.
WaterDayList::~WaterDayList() { model_->setCursor(nullptr); }

// Called after each change to the rows, since the helpers work on the cursor and not through the
// model.
void WaterDayList::showRows()
{
    model_->setCursor(waterDay(ctx_));
    model_->reset();
}

// The quick insert from the Insert key or a right-click: unlike addRow, it neither selects the new
// row nor moves the focus.
void WaterDayList::insertBlank()
{
    appendWaterRow(ctx_, false);
    showRows();
}

void WaterDayList::addRow()
{
    appendWaterRow(ctx_, true);
    showRows();
    const int row = model_->cursorRow();
    // Column 1 is the code cell, the one where the keys handled in eventFilter work. A row below 0
    // means there is nothing to select.
    if (row >= 0) grid_->setCurrentIndex(model_->index(row, 1));
    grid_->setFocus();
}

// The button names the truck in its question, while the Delete key asks a shorter one. Without a
// current row nothing is asked, and any answer but yes leaves the row alone.
void WaterDayList::deleteRow(bool asButton)
{
    tables::Cursor* w = waterDay(ctx_);
    if (!w || w->eof()) return;
    const QString text = asButton ? QStringLiteral("차번호:") + w->trimmed(u"CNO") + QStringLiteral(" 운전자:") + w->trimmed(u"NAME") +
                                        QStringLiteral("\r\r자료를 정말로 지움니까?")
                                  : QStringLiteral("자료를 지움니까?");
    if (!ctx_.prompter().confirm(QStringLiteral("삭제"), text, prompt::Icon::Stop)) return;
    w->deleteRecord();
    showRows();
}

void WaterDayList::registerVehicle()
{
    tables::Cursor* w = waterDay(ctx_);
    ProgramState& s = ctx_.state;
    // The pick form opens on the vehicle of the current row (its number and driver).
    if (tables::Cursor* cars = ctx_.data().area(5)) {
        const QString cno = w && !w->eof() ? w->trimmed(u"CNO") : QString();
        const QString name = w && !w->eof() ? w->trimmed(u"NAME") : QString();
        // The starting value, kept when the day list has no current car number or no visible
        // vehicle matches it.
        s.car_recno = 1;
        if (!cno.isEmpty()) {
            for (int r : cars->visibleRecords()) {
                bool hit = false;
                cars->readRecord(r, [&](const tables::Cursor& c) {
                    // The number must match exactly, the name only from its start, so a name cut
                    // short in the day list still finds the full one. With no name the number
                    // alone decides, and the first match wins.
                    hit = c.trimmed(u"cno") == cno && (name.isEmpty() || c.trimmed(u"name").startsWith(name));
                });
                if (hit) {
                    s.car_recno = r;
                    break;
                }
            }
        }
    }
    s.head = 10;
    s.form_chk = this;
    s.isediting = false;
    // Cleared before the form opens, so that a form closed without a choice reads as an empty
    // reply and not as an earlier one.
    ctx_.dialogs.retval.clear();
    ctx_.screens.open(keys::vehicleDialog, ctx_);
    const QString reply = ctx_.dialogs.retval;
    if (reply.trimmed().isEmpty()) return;
    // The first four characters are the car number, the fifth is skipped and the rest is the
    // driver: "0012 ABC" gives "0012" and "ABC".
    const QString car = reply.left(4).trimmed();
    const QString driver = reply.mid(5).trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("차량등록"),
                                 QStringLiteral("차번호:") + car + QStringLiteral(" 운전자:") + driver +
                                     QStringLiteral("\r\r등록 하시겠슴니까?")))
        return;
    if (!registerWaterTruck(ctx_, car, driver)) {
        ctx_.prompter().ask({QString(), kWaterExists, prompt::Buttons::Ok, prompt::Icon::None, 1000});
        return;
    }
    showRows();
    grid_->setFocus();
}

void WaterDayList::hideList()
{
    // The rows are stamped while the window is still open. closing_ has to be set before close(),
    // because closeEvent refuses any close without it.
    stampWaterRows(ctx_);
    closing_ = true;
    close();
}

void WaterDayList::closeEvent(QCloseEvent* event)
{
    if (!closing_) {  // 감추기 is the only way out
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Reached through the number box losing focus, not through Enter directly. The model is reset
// whatever the outcome, a miss also clears the selection, and the focus ends on the grid.
void WaterDayList::searchNumber()
{
    const bool found = findWaterByNumber(ctx_, number_->text());
    model_->reset();
    if (!found) grid_->clearSelection();
    grid_->setFocus();
}

// The counterpart for names, started by Enter alone; leaving the name box another way does not
// search.
void WaterDayList::searchName()
{
    const bool found = findWaterByName(ctx_, name_->text());
    model_->reset();
    if (!found) grid_->clearSelection();
    grid_->setFocus();
}

// Takes the sort column, 0 for the code and 1 for the driver, while the mark needs the grid's own
// column. A click on section 2 thus arrives as 1 and marks column 2.
void WaterDayList::headerClicked(int column)
{
    orderWaterDay(ctx_, column);
    model_->setMarked(column + 1);
    model_->reset();
}

bool WaterDayList::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the line edit still handles its own loss of focus afterwards.
    if (watched == number_ && event->type() == QEvent::FocusOut) searchNumber();
    // With no current cell the column is -1, so the shortcuts below stay off and the keys go on to
    // the grid.
    const bool onCarCell = grid_->currentIndex().column() == 1;
    if (watched == grid_ && event->type() == QEvent::KeyPress && onCarCell) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert: insertBlank(); return true;
        case Qt::Key_F3: number_->setFocus(); return true;
        case Qt::Key_F4: name_->setFocus(); return true;
        case Qt::Key_Delete: deleteRow(false); return true;
        default: break;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The press was received by the viewport, so its position is already in the coordinates
        // indexAt expects. Right-clicks outside the code column are passed on.
        const QModelIndex at = grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid() && at.column() == 1) {
            insertBlank();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- wator

WaterRecordList::WaterRecordList(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("wator"));
    setWindowTitle(QStringLiteral("물차 현황"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("물차 현황"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setAlignment(Qt::AlignCenter);
    outer->addWidget(caption);
    auto* middle = new QHBoxLayout;
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setToolTip(kSortTip);
    model_ = new ui::CursorTableModel(this);
    model_->setColumns({ui::GridColumn(QStringLiteral("코드"), QStringLiteral("cono"), 44, ui::Mask::number(0, false)),
                        ui::GridColumn(QStringLiteral("시간"), QStringLiteral("wtime"), 50, {}, true),
                        ui::GridColumn(QStringLiteral("차번"), QStringLiteral("cno"), 50, {}, true),
                        ui::GridColumn(QStringLiteral("기사명"), QStringLiteral("name"), 70),
                        ui::GridColumn(QStringLiteral("거래처명"), QStringLiteral("saho"), 150),
                        ui::GridColumn(QStringLiteral("현장명"), QStringLiteral("hyun"), 150)});
    model_->setColourRule(currentRowCyan(model_));
    // A corrected time or car number is stored with its row.
    model_->setStore([this](tables::Cursor&, int, const QVariant&) { return storeWaterView(ctx_); });
    styleGrid(grid_, ctx_.ribbonStyle);
    amberSelection(grid_);
    ui::bindGrid(grid_, model_);
    // This is the same wa_recno the day list writes, so it holds the record number of whichever
    // list moved last.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.wa_recno = recno;
        model_->repaint();
    });
    // Every column sorts here, so the section number is passed on unchanged.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &WaterRecordList::headerClicked);
    middle->addWidget(grid_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("※ 물차시간 및 차번은\n   수정 가능합니다."), this));
    side->addStretch();
    auto* del = button(this, "Command1", "삭제");
    auto* quit = button(this, "Command2", "닫기");
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    connect(del, &QPushButton::clicked, this, &WaterRecordList::deleteRecord);
    connect(quit, &QPushButton::clicked, this, &WaterRecordList::closeList);
    side->addWidget(del);
    side->addWidget(quit);
    middle->addLayout(side);
    outer->addLayout(middle);
    // The view has to be read before showRows attaches it. No order field is given, as no header
    // has been clicked yet.
    readWaterView(ctx_);
    showRows();
    resize(720, 480);
}

WaterRecordList::~WaterRecordList()
{
    model_->setCursor(nullptr);
    // Done in the destructor, so the main screen is enabled again however the dialog was ended.
    if (ctx_.rodod) ctx_.rodod->setEnabled(true);
}

void WaterRecordList::showRows()
{
    model_->setCursor(waterView(ctx_));
    model_->reset();
}

// The column definition supplies the field to sort by: section 2 gives "cno". It is kept in
// orderField_ so that deleteRecord and closeList reread the view in the order the user chose.
void WaterRecordList::headerClicked(int column)
{
    const QList<ui::GridColumn>& cols = model_->columns();
    if (column < 0 || column >= cols.size()) return;
    orderField_ = cols[column].field;
    orderWaterView(ctx_, orderField_);
    model_->reset();
}

void WaterRecordList::deleteRecord()
{
    tables::Cursor* v = waterView(ctx_);
    // Without a current record there is nothing to name in the question, so the button does
    // nothing.
    if (!v || v->eof()) return;
    const QString text = v->trimmed(u"cno") + QStringLiteral(" 호 (") + v->trimmed(u"name") +
                         QStringLiteral(")\r\r물차정보를 지우시겠습니까?");
    if (!ctx_.prompter().confirm(QStringLiteral("삭제"), text, prompt::Icon::Stop)) return;
    // The date of the current waybill of area 4, else the working date.
    QString date = ctx_.state.yydate;
    // The field is looked up before it is read, because the area may hold a cursor without a date
    // column. A missing, empty or invalid date leaves the working date in place.
    if (tables::Cursor* w = ctx_.data().area(4); w && !w->eof() && w->fieldIndex(u"date") >= 0 && w->date(u"date").isValid())
        date = w->date(u"date").toString(QStringLiteral("yyyy.MM.dd"));
    model_->setCursor(nullptr);  // the view is read again underneath
    deleteWaterRecord(ctx_, date, orderField_);
    // Attaches the cursor that was removed before the deletion; without this the grid would stay
    // empty.
    showRows();
    grid_->setFocus();
}

// Rereads the view in the chosen order, then rebuilds the vehicle panel before accept() ends the
// dialog, so the main screen is up to date when it is usable again. If the main screen or the
// panel is absent, that step is skipped.
void WaterRecordList::closeList()
{
    model_->setCursor(nullptr);
    readWaterView(ctx_, orderField_);
    if (auto* main = dynamic_cast<QWidget*>(ctx_.rodod))
        if (auto* list = main->findChild<CarReviewPanel*>(QStringLiteral("CAR_REVIEW1"), Qt::FindChildrenRecursively)) list->init();
    accept();
}

// ---- registration

void registerWaterTruckScreens(ScreenRegistry& registry)
{
    // The search works only through a main screen, the parent of an open list; without one a new
    // window is made each time.
    registry.add(keys::waterDayList, [](AppContext& ctx) {
        auto* main = dynamic_cast<QWidget*>(ctx.rodod);
        if (main)
            if (auto* open = main->findChild<WaterDayList*>(QStringLiteral("o_chul"))) {
                open->show();
                open->raise();
                return;
            }
        auto* list = new WaterDayList(ctx, main);
        // The list is not modal and outlives this function, so it must delete itself on closing.
        // The next call then finds no old window and builds a new one from the current rows.
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->show();
    });
    registry.add(keys::waterRecords, [](AppContext& ctx) {
        // Lives on the stack, since runModal holds this function until the dialog is done; its
        // destructor then detaches the cursor and enables the main screen.
        WaterRecordList list(ctx, dynamic_cast<QWidget*>(ctx.rodod));
        ctx.runModal(list, keys::waterRecords);
    });
}

}  // namespace readymix
