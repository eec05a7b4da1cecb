/*
 * Takes one queued load through weighing and issues its waybill. The constructor fills the boxes
 * from the queue's current row and remembers its record number. Focus on the gross box reads the
 * scale from the console, works out the net weight and draws a temperature; values go into the row
 * as they are entered, not at printing. The three kinds share this class and differ in a few
 * boxes, the buttons and the field that takes the net weight. The console is disabled while the
 * dialog is open, and done, reached through issue or cancel, enables it again.
 */
#include "waybill/screens/WeighingPrint.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "waybill/QueuePop.h"
#include "waybill/UnitOneIssue.h"
#include "waybill/Weighing.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace waybill {
namespace {

// While a dialog is open the console's refresh timer runs at its own interval.
constexpr int kConsoleRefreshMs = 120000;
// How often the automatic temperature box is refreshed; used for kind 1 alone.
constexpr int kThermometerMs = 1000;

QString weight(const Decimal& d) { return d.toString(2); }

}  // namespace

// Kind 3 keeps its net weight in lube, the other kinds in S_lube. The box for it is registered
// under the lower-case name, because box lowers the name it looks up.
WeighingPrintDialog::WeighingPrintDialog(AppContext& ctx, int kind, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind), netField_(kind == 3 ? QStringLiteral("lube") : QStringLiteral("S_lube"))
{
    setWindowTitle(kind == 2 ? QStringLiteral("폐기물 인쇄") : QStringLiteral("인쇄"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    outer->addLayout(grid_);

    addBox(QStringLiteral("거래처명"), QStringLiteral("saho"), false);
    addBox(QStringLiteral("현 장 명"), QStringLiteral("hyun"), false);
    // Four characters hold a time as HHmm, the form a double-click on the box writes.
    addBox(QStringLiteral("출하시간"), QStringLiteral("time"), true)->setMaxLength(4);
    addBox(QStringLiteral("차 번 호"), QStringLiteral("cno"), false);
    addBox(QStringLiteral("기사명"), QStringLiteral("name"), false);
    QLineEdit* gross = addBox(QStringLiteral("총중량"), QStringLiteral("gross"), true, QStringLiteral("Ton"));
    addBox(QStringLiteral("공 차"), QStringLiteral("bincar"), false, QStringLiteral("Ton"));
    addBox(QStringLiteral("출하량"), netField_.toLower(), false, QStringLiteral("Ton"));
    QLineEdit* temp = addBox(QStringLiteral("온 도"), QStringLiteral("temp"), true, QStringLiteral("℃"));
    temp->setMaxLength(3);
    addBox(QStringLiteral("규격코드"), QStringLiteral("bcode"), false);
    addBox(QStringLiteral("종류및규격"), QStringLiteral("type"), false);
    if (kind == 1) addBox(QStringLiteral("자동온도읽기"), QStringLiteral("auto"), false, QStringLiteral("℃"));
    if (kind != 2) {
        for (const char* c : {"입도", "역청재료", "채움재의 종류"})
            grid_->addWidget(new QLabel(QString::fromUtf8(c)), grid_->rowCount(), 0);
    } else {
        // The waste dialog has no temperature box; the drawn temperature still goes into the row.
        temp->setVisible(false);
        if (auto* label = findChild<QLabel*>(QStringLiteral("temp_caption"))) label->setVisible(false);
    }

    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(QStringLiteral("송장 인쇄"));
    reread_ = new QPushButton(QStringLiteral("다시읽기"));
    buttons->addWidget(print_);
    buttons->addWidget(reread_);
    if (kind == 1) {
        keep_ = new QPushButton(QStringLiteral("인쇄값 저장"));
        buttons->addWidget(keep_);
        // Takes over the thermometer reading as the waybill's temperature. setText does not emit
        // editingFinished, so the row has to be written here as well; it gets the reading rounded
        // to a whole number.
        connect(keep_, &QPushButton::clicked, this, [this] {
            const QString reading = box(QStringLiteral("auto"))->text().trimmed();
            box(QStringLiteral("temp"))->setText(reading);
            writeRow(QStringLiteral("temp"), QVariant::fromValue(Decimal::leading(reading).rounded(0)));
        });
        cancel_ = new QPushButton;
        cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    } else {
        cancel_ = new QPushButton(QStringLiteral("작업 취소"));
    }
    buttons->addWidget(cancel_);
    outer->addLayout(buttons);
    connect(print_, &QPushButton::clicked, this, &WeighingPrintDialog::issue);
    connect(reread_, &QPushButton::clicked, this, &WeighingPrintDialog::readScale);
    connect(cancel_, &QPushButton::clicked, this, &WeighingPrintDialog::cancel);
    // editingFinished comes on Enter or when the focus leaves, so the row is written once per
    // entry and not on each keystroke.
    connect(box(QStringLiteral("time")), &QLineEdit::editingFinished, this,
            [this] { writeRow(QStringLiteral("time"), box(QStringLiteral("time"))->text().trimmed()); });
    // toInt yields 0 for text that is not a whole number, so an emptied box stores 0.
    connect(temp, &QLineEdit::editingFinished, this,
            [this] { writeRow(QStringLiteral("temp"), box(QStringLiteral("temp"))->text().trimmed().toInt()); });
    gross->installEventFilter(this);
    box(QStringLiteral("time"))->installEventFilter(this);

    // The queue's current row.
    if (tables::Cursor* q = ctx_.data().area(1); q && !q->eof()) {
        recno_ = q->recno();
        for (const char* f : {"saho", "hyun", "time", "cno", "name", "bcode", "type"})
            box(QString::fromLatin1(f))->setText(q->trimmed(QString::fromLatin1(f)));
        box(QStringLiteral("bincar"))->setText(weight(q->number(u"bincar")));
        box(QStringLiteral("temp"))->setText(QString::number(q->integer(u"temp")));
    }
    // Undone in done, so each way out of the dialog has to pass through there.
    if (ctx_.rodod) ctx_.rodod->setEnabled(false);
    // The net weight starts at iniweight, in the row as well as in the box, until the gross weight
    // is first read. This must follow the block above, since writeRow needs recno_.
    writeRow(netField_, QVariant::fromValue(ctx_.state.iniweight));
    box(netField_.toLower())->setText(weight(ctx_.state.iniweight));

    if (kind == 1) {
        // Created for kind 1 alone, because the box it fills exists just there; done tests the
        // pointer before stopping it.
        thermometer_ = new QTimer(this);
        thermometer_->setInterval(kThermometerMs);
        connect(thermometer_, &QTimer::timeout, this, &WeighingPrintDialog::readThermometer);
        thermometer_->start();
    }
}

WeighingPrintDialog::~WeighingPrintDialog() = default;

// Adds a row below those already in the grid and registers the box under its field name. The name
// must be given in lower case, since box looks it up that way. The caption label is named after
// the field, for example temp_caption, so that it can be found and hidden. A box that is not typed
// is read-only but can still be set by the code.
QLineEdit* WeighingPrintDialog::addBox(const QString& caption, const QString& field, bool typed, const QString& unit)
{
    const int row = grid_->rowCount();
    auto* label = new QLabel(caption);
    label->setObjectName(field + QStringLiteral("_caption"));
    grid_->addWidget(label, row, 0);
    auto* edit = new QLineEdit;
    edit->setReadOnly(!typed);
    edit->setObjectName(field);
    grid_->addWidget(edit, row, 1);
    if (!unit.isEmpty()) grid_->addWidget(new QLabel(unit), row, 2);
    boxes_.insert(field, edit);
    return edit;
}

// Gives null for a field without a box, such as auto outside kind 1.
QLineEdit* WeighingPrintDialog::box(const QString& field) const { return boxes_.value(field.toLower()); }

// Moves to the remembered record before replacing, so a cursor moved elsewhere in the meantime
// does not send the value to another load. Without a queue, or with a record number below 1,
// nothing is written. A table error is shown to the user and goes no further, so callers carry on
// as after a successful write.
void WeighingPrintDialog::writeRow(const QString& field, const QVariant& value)
{
    tables::Cursor* q = ctx_.data().area(1);
    if (!q || recno_ < 1) return;
    try {
        q->go(recno_);
        q->replace(field, value);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(windowTitle(), e.message(), prompt::Icon::Stop);
    }
}

void WeighingPrintDialog::writeNet()
{
    const Decimal gross = Decimal::parse(box(QStringLiteral("gross"))->text()).rounded(2);
    const Decimal tare = Decimal::parse(box(QStringLiteral("bincar"))->text());
    const Decimal net = netWeight(gross, tare);
    box(netField_.toLower())->setText(weight(net));
    writeRow(netField_, QVariant::fromValue(net));
}

// Without a console the reading is zero. The gross box is filled first, because writeNet takes the
// weight from that box and not from an argument.
void WeighingPrintDialog::readScale()
{
    const Decimal reading = ctx_.rodod ? Decimal::parse(ctx_.rodod->Text88()).rounded(2) : Decimal();
    box(QStringLiteral("gross"))->setText(weight(reading));
    writeNet();
}

void WeighingPrintDialog::enterGross()
{
    const Decimal reading = ctx_.rodod ? Decimal::parse(ctx_.rodod->Text88()).rounded(2) : Decimal();
    // Padded on the left to nine characters, so that 25.40 is shown after four blanks.
    if (ctx_.rodod) ctx_.rodod->setText27(reading.toString(2).rightJustified(9, u' '));
    readScale();
    // A new temperature is drawn from the two limits each time the gross box gains the focus, and
    // it replaces whatever the box and the row held before.
    const int t = drawnTemperature(ctx_.random, ctx_.state.minondo, ctx_.state.maxondo);
    box(QStringLiteral("temp"))->setText(QString::number(t));
    writeRow(QStringLiteral("temp"), t);
    // The interval stays at 0 while the gross box has the focus; leaveGross sets it to 120000 ms,
    // two minutes.
    if (ctx_.rodod) ctx_.rodod->setTimer1Interval(0);
}

// Works the net weight out again, because the gross weight may have been typed over since the
// scale was read.
void WeighingPrintDialog::leaveGross()
{
    writeNet();
    if (ctx_.rodod) ctx_.rodod->setTimer1Interval(kConsoleRefreshMs);
}

// Refreshes the display alone; the row's temperature changes when the reading is taken over with
// the 인쇄값 저장 button.
void WeighingPrintDialog::readThermometer()
{
    if (ctx_.rodod) box(QStringLiteral("auto"))->setText(ctx_.rodod->Text99().trimmed());
}

bool WeighingPrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box(QStringLiteral("gross"))) {
        // Focus events are handled but not consumed, so the box still gets them and shows its
        // cursor. F12 is consumed after reading the scale again.
        if (event->type() == QEvent::FocusIn) enterGross();
        if (event->type() == QEvent::FocusOut) leaveGross();
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
            readScale();
            return true;
        }
    }
    if (watched == box(QStringLiteral("time")) && event->type() == QEvent::MouseButtonDblClick) {
        const QString now = ctx_.clock().now().toString(QStringLiteral("HHmm"));
        box(QStringLiteral("time"))->setText(now);
        // Written directly, because setting the text from code does not emit editingFinished.
        writeRow(QStringLiteral("time"), now);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Answering no prints nothing but still closes the dialog, unlike a no in cancel, which leaves it
// open.
void WeighingPrintDialog::issue()
{
    if (ctx_.prompter().confirm(kQuestionTitle, kPrintQuestion)) {
        // SONG_PRT receives just the context, so the record number has to be in the state before
        // the call.
        ctx_.state.ip_pos = recno_;
        const IssueResult r = SONG_PRT(ctx_);
        // A failed issue stored nothing: the load stays queued, to be issued again.
        if (r.status != IssueStatus::Failed) {
            if (ctx_.rodod) ctx_.rodod->setText27(QStringLiteral("1 호기 송장인쇄"));
            // up_data runs when bp1_on is 0 and the issue did not fail.
            if (ctx_.state.bp1_on == 0) up_data(ctx_);
        }
        // Done after a failed issue as well, so the flag is cleared and the console's tot_yejung
        // runs whatever the result.
        ctx_.state.binsong1 = false;
        if (ctx_.rodod) ctx_.rodod->tot_yejung();
    }
    closing_ = true;
    accept();
}

// Rejects without touching the row, so values already written during weighing stay in it.
void WeighingPrintDialog::cancel()
{
    if (!ctx_.prompter().confirm(kQuestionTitle, kCancelQuestion)) return;
    closing_ = true;
    reject();
}

// Refuses close requests from the window system until issue or cancel has set closing_.
void WeighingPrintDialog::closeEvent(QCloseEvent* event)
{
    if (!closing_) event->ignore();
}

void WeighingPrintDialog::keyPressEvent(QKeyEvent* event)
{
    // Only the buttons close the dialog.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

// The common end of accept and reject. While closing_ is unset it returns first, so the
// thermometer keeps running and the console stays disabled for as long as the dialog is open.
void WeighingPrintDialog::done(int result)
{
    if (!closing_) return;
    if (thermometer_) thermometer_->stop();
    if (ctx_.rodod) ctx_.rodod->setEnabled(true);
    QDialog::done(result);
}

// The kind also picks the name the dialog runs under, from print1 to print3.
void openWeighingPrint(AppContext& ctx, int kind)
{
    WeighingPrintDialog dialog(ctx, kind);
    ctx.runModal(dialog, QStringLiteral("print%1").arg(kind));
}

void registerWeighingPrintScreens(ScreenRegistry& registry)
{
    // The registered functions take just the context, so each key gets a small wrapper that fixes
    // the kind.
    registry.add(keys::weighingPrint1, [](AppContext& c) { openWeighingPrint(c, 1); });
    registry.add(keys::weighingPrint2, [](AppContext& c) { openWeighingPrint(c, 2); });
    registry.add(keys::weighingPrint3, [](AppContext& c) { openWeighingPrint(c, 3); });
}

}  // namespace waybill
