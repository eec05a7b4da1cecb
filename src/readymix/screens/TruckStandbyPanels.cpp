/*
 * Shows the waiting trucks of the ready-mix console and the forms that change one truck. The list
 * keeps no rows of its own: it displays the shared area kStandbyArea, so a rebuild takes the
 * cursor from the model, refills and filters the area, then attaches it again through showView.
 * The current row is published as ctx.state.no1_recno, which the row colour reads. The edit forms
 * take their truck from the host window's text100 and write through saveTruckStatus or
 * saveTruckEdit. The standbyupdate program wraps a dispatch in the same detach and show steps when
 * the console's list exists.
 */
#include "readymix/screens/TruckStandbyPanels.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/ui/BrowseWindow.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "readymix/TruckStandby.h"
#include "shell/Frame.h"
#include "platform/tables/DataSession.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace readymix {
namespace {

// Also serves as a marker: buildList puts the main caption back only while the caption still
// equals this text.
const QString kBuilding = QStringLiteral("차량대기 정리중...");
const QString kMainCaption = QStringLiteral("레미콘 출하 관리");
// The pause between two reads of the start truck; the whole attempt is limited by
// kStartTruckRetryMs.
constexpr int kRetryMs = 100;

// The grid's 월계 column: the month to date, MonthTotal + DayTotal.
class StandbyModel : public ui::CursorTableModel {
public:
    using ui::CursorTableModel::CursorTableModel;
    // Only the text of column 1 is computed here; its other roles, such as colours, still come
    // from the base class. A MonthTotal of 40 and a DayTotal of 3 show as 43, although the column
    // is bound to MonthTotal alone.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::EditRole) && cursor()) {
            QVariant v;
            // Read by record number, because the row being painted need not be the cursor's
            // current one. If the callback does not run, the cell gets an invalid variant and
            // stays blank.
            cursor()->readRecord(recnoOfRow(index.row()), [&](const tables::Cursor& r) {
                v = QString::number(r.integer(u"MonthTotal") + r.integer(u"DayTotal"));
            });
            return v;
        }
        return ui::CursorTableModel::data(index, role);
    }
};

// The main window's caption: the application frame's, else the host window's title.
QString caption(AppContext& ctx, QWidget* panel)
{
    return ctx.frame ? ctx.frame->caption() : panel->window()->windowTitle();
}
// Must choose its target the same way as caption(), since buildList writes with one and compares
// with the other.
void setCaption(AppContext& ctx, QWidget* panel, const QString& text)
{
    if (ctx.frame) ctx.frame->setCaption(text);
    else panel->window()->setWindowTitle(text);
}

QLineEdit* digitBox(const QString& name, int digits, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(digits);
    // The width grows with the digits: 4 digits give 12 * 4 + 16 = 64 pixels.
    b->setFixedWidth(12 * digits + 16);
    return b;
}

}  // namespace

// ---- car_standby

CarStandbyPanel::CarStandbyPanel(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("car_standby"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    title_ = new QLabel(QStringLiteral("대기 차량"), this);
    title_->setObjectName(QStringLiteral("Label10"));
    // A label has no double-click signal, so eventFilter catches the event here and on the count
    // box.
    title_->installEventFilter(this);
    count_ = new QLineEdit(this);
    count_->setObjectName(QStringLiteral("txt대기차량수"));
    count_->setReadOnly(true);
    count_->setFixedWidth(70);
    count_->installEventFilter(this);
    top->addWidget(title_);
    top->addStretch();
    top->addWidget(count_);
    outer->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid2"));
    model_ = new StandbyModel(this);
    model_->setColumns({ui::GridColumn(QStringLiteral("차번"), QStringLiteral("CarNo"), 50),
                        ui::GridColumn(QStringLiteral("월계"), QStringLiteral("MonthTotal"), 40, ui::Mask::number(0, false)),
                        ui::GridColumn(QStringLiteral("순번"), QStringLiteral("StandbyOrder"), 40, ui::Mask::number(0, false), true),
                        ui::GridColumn(QStringLiteral("시간"), QStringLiteral("TagTime"), 70, {}, true)});
    // The colour depends on no1_recno in the shared state, not on the cursor, so whoever changes
    // that number has to repaint the model.
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        return ui::CellColours{recno == ctx_.state.no1_recno ? QColor(240, 208, 48) : QColor(Qt::white), {}};
    });
    // An empty result accepts the entry. In the 순번 column "007" passes as 7, while "1000", "-1",
    // letters and a blank are refused; the other columns are not checked here.
    model_->setCheck([](const tables::Field&, const QString& typed, int column) {
        if (column != 2) return QString();
        bool ok = false;
        const int n = typed.trimmed().toInt(&ok);
        return ok && n >= 0 && n <= 999 ? QString() : QStringLiteral("순번은 세 자리 숫자입니다.");
    });
    // An edit of 순번 or 시간 is stored at once.
    model_->setStore([this](tables::Cursor&, int, const QVariant&) { return storeStandby(ctx_, true); });
    styleGrid(grid_, ctx_.ribbonStyle);
    ui::bindGrid(grid_, model_);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &CarStandbyPanel::maintenance);
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, &CarStandbyPanel::rowChanged);
    outer->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    start_ = digitBox(QStringLiteral("txt시작차량"), 4, this);
    sort_ = new QPushButton(QStringLiteral("시작차량정렬"), this);
    sort_->setObjectName(QStringLiteral("cmd시작차량정렬"));
    connect(sort_, &QPushButton::clicked, this, &CarStandbyPanel::resequence);
    size_ = new QPushButton(QStringLiteral("확대"), this);
    size_->setObjectName(QStringLiteral("Command9"));
    size_->setToolTip(QStringLiteral("자료를 많이 보이게함"));
    connect(size_, &QPushButton::clicked, this, &CarStandbyPanel::toggleSize);
    bottom->addWidget(start_);
    bottom->addWidget(sort_);
    bottom->addWidget(size_);
    outer->addLayout(bottom);
    resize(240, 360);
}

// model_ is a child object and is destroyed only later by the base class, so it can still be told
// here to let go of the shared cursor.
CarStandbyPanel::~CarStandbyPanel() { model_->setCursor(nullptr); }

// The deadline and the flag must be set before the first try, which reads both. The list is built
// straight after that try, without waiting for a start truck that is still being retried.
void CarStandbyPanel::open()
{
    readUntil_ = ctx_.clock().now().addMSecs(kStartTruckRetryMs);
    reading_ = true;
    tryStartTruck();
    buildList();
}

// One try per call. It ends on success, on a missing connection (without a message) or once the
// deadline has passed; otherwise it schedules itself again. The timer is bound to this panel, so
// destroying the panel also ends the tries.
void CarStandbyPanel::tryStartTruck()
{
    sql::Connection* c = truckConnection(ctx_);
    if (!c) {
        reading_ = false;
        return;
    }
    QString car;
    if (readStartTruck(*c, &car)) {
        reading_ = false;
        start_->setText(car);
        return;
    }
    // Tested only after a failed read, so at least one read is made however short the limit is.
    if (ctx_.clock().now() >= readUntil_) {
        reading_ = false;
        ctx_.prompter().tell(QStringLiteral("확인"), kStartTruckError, prompt::Icon::Question);
        return;
    }
    // Tried again from the event loop: the console goes on meanwhile.
    QTimer::singleShot(kRetryMs, this, &CarStandbyPanel::tryStartTruck);
}

// Neither reads nor filters: the caller must have brought the area to the wanted state first.
void CarStandbyPanel::showView()
{
    model_->setCursor(ctx_.data().area(kStandbyArea));
    model_->reset();
    showCount();
}

// Order matters: requery, then the filter for waiting trucks, then showView, which attaches the
// cursor and counts only what the filter left visible.
void CarStandbyPanel::buildList()
{
    setCaption(ctx_, this, kBuilding);
    model_->setCursor(nullptr);  // refilled underneath; a failure box may paint meanwhile
    requeryStandby(ctx_);
    filterWaiting(ctx_);
    showView();
    // A caption that something else has set in the meantime is left alone.
    if (caption(ctx_, this) == kBuilding) setCaption(ctx_, this, kMainCaption);
}

void CarStandbyPanel::showCount()
{
    // A missing area counts as 0. The number is padded to four places, so 7 trucks give three
    // blanks, "7" and " 대".
    tables::Cursor* v = ctx_.data().area(kStandbyArea);
    const int n = v ? v->visibleCount() : 0;
    count_->setText(QString::number(n).rightJustified(4, u' ') + QStringLiteral(" 대"));
}

void CarStandbyPanel::rowChanged()
{
    tables::Cursor* v = model_->cursor();
    // Past the last row, as in an empty list, the previous record number and start truck stay as
    // they are.
    if (!v || v->eof()) return;
    ctx_.state.no1_recno = v->recno();
    start_->setText(v->trimmed(u"CarNo"));
    // Both the row left and the row entered change colour, and the colour rule is evaluated only
    // when painting.
    model_->repaint();
}

// Rereads the list as well as resizing, so the taller panel shows fresh rows. Unlike buildList it
// leaves the window caption alone.
void CarStandbyPanel::toggleSize()
{
    model_->setCursor(nullptr);
    requeryStandby(ctx_);
    filterWaiting(ctx_);
    showView();
    raise();
    // The step is taken from the old state, before the flag flips: a height of 360 becomes 710,
    // and the next call brings it back to 360.
    const int d = enlarged_ ? -350 : 350;
    enlarged_ = !enlarged_;
    resize(width(), height() + d);  // the grid and the buttons below it follow the layout
    size_->setText(enlarged_ ? QStringLiteral("축소") : QStringLiteral("확대"));
    showCount();
}

// Runs the host's periodic work at once and then restarts its interval, so the next regular run
// comes a full interval later. A host without tmrStandby is simply skipped.
void CarStandbyPanel::runHostTimer()
{
    auto* timer = window()->findChild<QTimer*>(QStringLiteral("tmrStandby"));
    if (!timer) return;
    // QTimer::timeout is a private signal, so it is invoked by name. The direct connection makes
    // the connected slots finish before the timer is restarted.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    timer->start();
}

void CarStandbyPanel::markChanged()
{
    if (markStandbyChanged(ctx_)) runHostTimer();
}

void CarStandbyPanel::resequence()
{
    // The namespace is spelled out because the member of the same name would hide the free
    // function. Any result but Done leaves the host's timer alone.
    if (readymix::resequence(ctx_, start_->text()) != Resequence::Done) return;
    runHostTimer();
}

// Uses showAllStandby in place of the waiting filter, so trucks in other states can be edited too.
// Changes are stored after the browse window closes, and the final buildList brings the waiting
// filter back even when the area was missing.
void CarStandbyPanel::maintenance()
{
    model_->setCursor(nullptr);
    requeryStandby(ctx_);
    showAllStandby(ctx_);
    showView();
    if (tables::Cursor* v = ctx_.data().area(kStandbyArea)) {
        ui::BrowseWindow browse(v, QStringLiteral("대기차량"), {true, false}, ctx_.ribbonStyle, this);
        ctx_.runModal(browse, QStringLiteral("c_TCarWork"));
        storeStandby(ctx_, false);
    }
    buildList();
}

bool CarStandbyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the double-click, so the count box does not also select its text.
    if ((watched == title_ || watched == count_) && event->type() == QEvent::MouseButtonDblClick) {
        markChanged();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- car_status, car_edit

TruckEditPanel::TruckEditPanel(AppContext& ctx, Mode mode, QWidget* parent) : QWidget(parent), ctx_(ctx), mode_(mode)
{
    setObjectName(mode == Mode::Edit ? QStringLiteral("car_edit") : QStringLiteral("car_status"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("Optiongroup1"));
    auto* gl = new QHBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    const char* captions[5] = {"배차불가", "대 기 중", "운 행 중", "야간운행", "취    소"};
    for (int i = 0; i < 5; ++i) {
        options_[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        options_[size_t(i)]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // Button ids count from 1, matching the numbers used by chosenOption and
        // TruckEntry::option.
        buttons->addButton(options_[size_t(i)], i + 1);
        gl->addWidget(options_[size_t(i)]);
    }
    options_[0]->setChecked(true);
    outer->addWidget(group);

    auto* form = new QGridLayout;
    const char* labels[6] = {"차번호", "이  름", "순  번", "일  계", "실 재", "가 탕"};
    const int digits[6] = {4, 20, 3, 4, 3, 3};
    for (int i = 0; i < 6; ++i) {
        form->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        QLineEdit* b = i == 1 ? new QLineEdit(this) : digitBox(QString(), digits[i], this);
        b->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        // The car number and the name take free text. The day total allows up to 9999, the order
        // and the two trip counts up to 999.
        if (i != 0 && i != 1) b->setValidator(new QIntValidator(0, i == 3 ? 9999 : 999, b));
        boxes_[size_t(i)] = b;
        connect(b, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });  // Enter moves on
        form->addWidget(b, i, 1);
    }
    // car_status changes only the queue number and the status; the trip boxes stay empty.
    const bool edit = mode == Mode::Edit;
    boxes_[0]->setReadOnly(!edit);
    boxes_[1]->setReadOnly(!edit);
    // Read-only in both modes: the day total is shown but never passed to a save, as the note on
    // the form tells the user.
    boxes_[3]->setReadOnly(true);
    boxes_[4]->setReadOnly(!edit);
    boxes_[5]->setReadOnly(!edit);
    outer->addLayout(form);
    auto* note = new QLabel(QStringLiteral("※ 실재 탕수 및 가탕수를 조정하시면\n일계및 월계가 자동 조절 됨니다."), this);
    note->setVisible(edit);
    outer->addWidget(note);
    auto* row = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("수정저장"), this);
    save->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QStringLiteral("취 소"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(save, &QPushButton::clicked, this, &TruckEditPanel::save);
    connect(cancel, &QPushButton::clicked, this, &TruckEditPanel::cancel);
    row->addWidget(save);
    row->addWidget(cancel);
    outer->addLayout(row);
}

QString TruckEditPanel::hostCar() const
{
    // Looked up on each call, so the panel follows whatever truck the host shows at that moment.
    // Without the box the result is empty, and load then does nothing.
    auto* b = window()->findChild<QLineEdit*>(QStringLiteral("text100"));
    return b ? b->text().trimmed() : QString();
}

int TruckEditPanel::chosenOption() const
{
    for (int i = 0; i < 5; ++i)
        if (options_[size_t(i)]->isChecked()) return i + 1;
    return 1;
}

void TruckEditPanel::load()
{
    const QString car = hostCar();
    if (car.isEmpty()) return;
    // Queries only when no standby rows are there yet; otherwise the rows already read are
    // searched.
    if (!standbyRows(ctx_)) requeryStandby(ctx_);
    const TruckEntry e = findTodaysTruck(ctx_, car);
    if (!e.found) {
        boxes_[0]->setText(car);
        ctx_.prompter().tell(QStringLiteral("확인"), kNotTodaysTruck + u'.', prompt::Icon::Question);
        return;
    }
    boxes_[0]->setText(mode_ == Mode::Edit ? car : e.car);
    boxes_[1]->setText(e.driver);
    boxes_[2]->setText(QString::number(e.order));
    // The option counts from 1, so 3 checks options_[2], 운 행 중. findTodaysTruck has to give 1 to 5
    // for a truck it found.
    options_[size_t(e.option - 1)]->setChecked(true);
    if (mode_ == Mode::Edit) {
        boxes_[3]->setText(QString::number(e.dayTotal));
        boxes_[4]->setText(QString::number(e.real));
        boxes_[5]->setText(QString::number(e.added));
    }
}

void TruckEditPanel::save()
{
    EditResult r;
    if (mode_ == Mode::Status) {
        r = saveTruckStatus(ctx_, boxes_[0]->text(), boxes_[2]->text().toInt(), chosenOption());
    } else {
        // Both checks add to one text, so a form lacking number and name is refused with a single
        // box.
        QString refusal;
        if (boxes_[0]->text().trimmed().isEmpty()) refusal += QStringLiteral("차량번호를 입력 하세요.\r");
        if (boxes_[1]->text().trimmed().isEmpty()) refusal += QStringLiteral("이름을 입력 하세요.");
        if (!refusal.isEmpty()) {
            ctx_.prompter().tell(QStringLiteral("확인"), refusal, prompt::Icon::Stop);
            return;
        }
        TruckEdit e;
        e.car = boxes_[0]->text();
        e.driver = boxes_[1]->text();
        e.order = boxes_[2]->text().toInt();
        e.option = chosenOption();
        e.real = boxes_[4]->text().toInt();
        e.added = boxes_[5]->text().toInt();
        // The host's car identifies the truck and e.car carries the number typed, so the two
        // differ when the number itself is being changed.
        r = saveTruckEdit(ctx_, hostCar(), e);
    }
    if (r == EditResult::Failed) return;  // the box told why; the panel stays for another try
    // Whatever is neither Failed nor Saved is reported as not being one of today's trucks; the
    // panel closes in both cases.
    if (r == EditResult::Saved) ctx_.prompter().tell(QStringLiteral("확인"), kSavedEdit);
    else if (mode_ == Mode::Status) ctx_.prompter().tell(QString(), kNotTodaysTruck + u'.');
    else ctx_.prompter().tell(QStringLiteral("확인"), kNotTodaysTruck + u'.', prompt::Icon::Question);
    hide();
}

void TruckEditPanel::cancel() { hide(); }

// ---- standbyupdate

void registerStandbyUpdate(ProgramRegistry& programs)
{
    // Arguments are positional, and value() yields an empty string for any that the caller left
    // out.
    programs.add(keys::standbyUpdate, [](AppContext& ctx, const QStringList& args) -> QVariant {
        Dispatch d;
        d.date = args.value(0);
        d.car = args.value(1);
        d.plan = args.value(2);
        d.invoice = args.value(3);
        d.time = args.value(4);
        d.status = args.value(5);
        // The water-truck list gives the date and the car only: the last waybill stays.
        d.keepInvoice = args.size() <= 2;
        CarStandbyPanel* list = nullptr;
        // A cross-cast from the main screen interface to its widget. With no main screen or no
        // such panel, list stays null and the dispatch runs without touching a grid.
        if (auto* main = dynamic_cast<QWidget*>(ctx.rodod))
            list = main->findChild<CarStandbyPanel*>(QStringLiteral("car_standby1"));
        std::function<void()> rowChanged;
        if (list) list->model()->setCursor(nullptr);  // the view is refilled underneath
        // showView must come first: rowChanged reads the model's cursor, which is detached until
        // then.
        if (list) rowChanged = [list] {
            list->showView();
            list->rowChanged();
        };
        const bool found = standbyupdate(ctx, d, rowChanged);
        // Attaches the cursor again whether or not the callback ran.
        if (list) list->showView();
        return found;
    });
}

}  // namespace readymix
