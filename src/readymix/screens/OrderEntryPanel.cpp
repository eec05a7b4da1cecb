/*
 * Drives the order entry form from focus events. The event filter, set on the input boxes, turns
 * FocusIn into entered() and FocusOut into left(). These take a snapshot of the widgets with
 * boxes(), pass it to the order functions and write it back with show(), so the widgets themselves
 * hold the order between events. busy_ is set while a handler runs from the filter or an order is
 * being registered, so the focus moves and dialogs this causes don't start another handler.
 */
#include "readymix/screens/OrderEntryPanel.h"

#include "masterdata/screens/DialogScreens.h"
#include "masterdata/screens/MixPicker.h"
#include "readymix/Console.h"
#include "readymix/screens/TripScreens.h"
#include "platform/tables/Cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace readymix {
namespace {

// Rounds to the same two places as boxes() does on reading, so a quantity survives repeated show()
// and boxes() rounds unchanged.
QString figure(const Decimal& d) { return d.rounded(2).toString(2); }

// Boxes that turn yellow while they hold the focus.
bool marked(const QString& n)
{
    return n == u"Text60" || n == u"Combo1" || n == u"Text1" || n == u"Text67" || n == u"Text68" || n == u"Text69" ||
           n == u"Text70";
}

}  // namespace

// The object names given here are how every later step finds its widget, and entered() and left()
// branch on the same names. hostForm is only kept, to be handed to the pickers through the program
// state.
OrderEntryPanel::OrderEntryPanel(AppContext& ctx, OrderPanelHost& host, QWidget* hostForm, QWidget* parent)
    : QWidget(parent), ctx_(ctx), host_(host), hostForm_(hostForm)
{
    setObjectName(QStringLiteral("chul_input1"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    QLineEdit* title = addBox(QStringLiteral("Text22"));
    title->setReadOnly(true);
    title->setFocusPolicy(Qt::NoFocus);
    title->setText(QStringLiteral("1호기 생산지시"));
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("지시번호"), this), 0, 2);
    QLineEdit* position = addBox(QStringLiteral("Text24"), 2);
    position->setReadOnly(true);
    position->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(position, 0, 3);

    // Puts the caption in `col` and the widget right of it; `span` counts the widget's columns
    // only. cell("No", plan, 2, 0, 3) has its label in column 0 and the combo in columns 1 to 3.
    auto cell = [&](const char* caption, QWidget* w, int row, int col, int span = 1) {
        if (caption) grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        grid->addWidget(w, row, col + 1, 1, span);
    };
    cell("차No", addBox(QStringLiteral("Text60"), 4), 1, 0);
    cell("이름", addBox(QStringLiteral("Text61"), 10), 1, 2);
    auto* plan = new QComboBox(this);
    plan->setObjectName(QStringLiteral("Combo1"));
    plan->setEditable(true);
    // Both the combo and its inner line edit are watched, as either may receive the keys and focus
    // events.
    plan->installEventFilter(this);
    plan->lineEdit()->installEventFilter(this);
    plan->setMinimumWidth(360);
    cell("No", plan, 2, 0, 3);
    cell("거래처", addBox(QStringLiteral("Text63")), 3, 0);
    cell("현장", addBox(QStringLiteral("Text64")), 3, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("송  장"), this), 4, 0);
    cell("S.No", addBox(QStringLiteral("Text65"), 5), 4, 1);
    cell("규격", addBox(QStringLiteral("Text66")), 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("생  산"), this), 5, 0);
    cell("S.No", addBox(QStringLiteral("Text1"), 5), 5, 1);
    cell("규격", addBox(QStringLiteral("Text2")), 5, 3);
    auto* ratio = new QComboBox(this);
    ratio->setObjectName(QStringLiteral("Combo2"));
    ratio->addItems({"0", "1", "2", "3", "4", "5", "9"});
    ratio->installEventFilter(this);
    cell("몰탈추가", ratio, 6, 0);
    grid->addWidget(addBox(QStringLiteral("Text10"), 5), 6, 2);
    grid->addWidget(addBox(QStringLiteral("Text8"), 10), 6, 3);
    grid->addWidget(addBox(QStringLiteral("Text6"), 5), 6, 4);
    cell("생산", addBox(QStringLiteral("Text67"), 5), 7, 0);
    cell("인쇄", addBox(QStringLiteral("Text68"), 5), 7, 2);
    cell("시간", addBox(QStringLiteral("Text69"), 4), 8, 0);
    cell("확인", addBox(QStringLiteral("Text70"), 1), 8, 2);
    // These boxes are filled through show(), which read-only doesn't stop. Unlike Text22 and
    // Text24 they can still take the focus.
    for (const char* n : {"Text63", "Text64", "Text65", "Text66", "Text2", "Text61"})
        box(QString::fromUtf8(n))->setReadOnly(true);
    for (const char* n : {"Check1", "Check2"}) {
        // n[5] is the digit after "Check": '1' goes to column 0 and '2' to column 2, each two
        // columns wide.
        auto* c = new QCheckBox(QString::fromUtf8(n[5] == '1' ? "물량지원" : "차량지원"), this);
        c->setObjectName(QString::fromUtf8(n));
        c->hide();
        grid->addWidget(c, 9, n[5] == '1' ? 0 : 2, 1, 2);
    }
    auto* reg = new QPushButton(QStringLiteral("등록"), this);
    reg->setObjectName(QStringLiteral("Command2"));
    reg->installEventFilter(this);
    connect(reg, &QPushButton::clicked, this, &OrderEntryPanel::registerClicked);
    auto* cancelButton = new QPushButton(QStringLiteral("취소"), this);
    cancelButton->setObjectName(QStringLiteral("Command1"));
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(false); });
    grid->addWidget(reg, 10, 1);
    grid->addWidget(cancelButton, 10, 3);

    // The end of a pause is judged by the context's clock, polled ten times a second. Clearing
    // pausedUntil_ is what makes paused() false again, so it goes together with enabling the
    // panel.
    pauseTimer_ = new QTimer(this);
    pauseTimer_->setInterval(100);
    connect(pauseTimer_, &QTimer::timeout, this, [this] {
        if (ctx_.clock().now() < pausedUntil_) return;
        pausedUntil_ = {};
        pauseTimer_->stop();
        setEnabled(true);
    });
    // An explicit hide keeps the panel out of sight when its parent is shown; open() brings it up.
    hide();
}

QLineEdit* OrderEntryPanel::addBox(const QString& name, int maxLength)
{
    // Each box made here is watched by eventFilter() under its name. A maxLength of 0 keeps the
    // line edit's own limit.
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    e->installEventFilter(this);
    return e;
}

// The lookups give null for an unknown name, and the callers here use the result unchecked, so a
// renamed widget needs its name changed in each handler too.
QLineEdit* OrderEntryPanel::box(const QString& name) const { return findChild<QLineEdit*>(name); }
QComboBox* OrderEntryPanel::combo(const QString& name) const { return findChild<QComboBox*>(name); }
QCheckBox* OrderEntryPanel::tick(const QString& name) const { return findChild<QCheckBox*>(name); }

// Reads the whole form into one value. The handlers change this copy and nothing reaches the
// screen until show() is called with it.
OrderBoxes OrderEntryPanel::boxes() const
{
    auto t = [this](const char* n) { return box(QString::fromUtf8(n))->text(); };
    auto d = [&](const char* n) { return Decimal::leading(t(n).trimmed()).rounded(2); };
    OrderBoxes b;
    b.title = t("Text22");
    b.position = int(Decimal::leading(t("Text24")).toInt());
    b.cno = t("Text60");
    b.name = t("Text61");
    b.plan = combo(QStringLiteral("Combo1"))->currentText();
    b.client = t("Text63");
    b.site = t("Text64");
    b.specCode = t("Text65");
    b.specText = t("Text66");
    b.prodCode = t("Text1");
    b.prodName = t("Text2");
    b.ratio = combo(QStringLiteral("Combo2"))->currentText();
    b.mortarCode = t("Text10");
    b.mortarName = t("Text8");
    b.mortar = d("Text6");
    b.production = d("Text67");
    b.print = d("Text68");
    b.time = t("Text69");
    b.confirm = t("Text70");
    // isHidden() asks for the tick's own state. isVisible() would also be false whenever the panel
    // itself is hidden, and the flag would be lost.
    b.supportShown = !tick(QStringLiteral("Check1"))->isHidden();
    b.supportQty = tick(QStringLiteral("Check1"))->isChecked();
    b.supportCar = tick(QStringLiteral("Check2"))->isChecked();
    return b;
}

// Writes every field back, so a snapshot taken before something else changed the boxes would undo
// that change. This overload also hides QWidget::show(), which open() must therefore call by its
// full name.
void OrderEntryPanel::show(const OrderBoxes& b)
{
    auto set = [this](const char* n, const QString& v) { box(QString::fromUtf8(n))->setText(v); };
    set("Text22", b.title);
    set("Text24", QString::number(b.position));
    set("Text60", b.cno);
    set("Text61", b.name);
    combo(QStringLiteral("Combo1"))->setEditText(b.plan);
    set("Text63", b.client);
    set("Text64", b.site);
    set("Text65", b.specCode);
    set("Text66", b.specText);
    set("Text1", b.prodCode);
    set("Text2", b.prodName);
    // This combo isn't editable, so only a ratio in its list is selected; another text leaves the
    // selection as it was.
    combo(QStringLiteral("Combo2"))->setCurrentText(b.ratio);
    set("Text10", b.mortarCode);
    set("Text8", b.mortarName);
    set("Text6", figure(b.mortar));
    set("Text67", figure(b.production));
    set("Text68", figure(b.print));
    set("Text69", b.time);
    set("Text70", b.confirm);
    for (const char* n : {"Check1", "Check2"}) tick(QString::fromUtf8(n))->setVisible(b.supportShown);
    tick(QStringLiteral("Check1"))->setChecked(b.supportQty);
    tick(QStringLiteral("Check2"))->setChecked(b.supportCar);
}

// The title goes in first because entered() takes a snapshot that includes it. entered() is called
// outright since setFocus() raises no FocusIn when the box already has the focus.
void OrderEntryPanel::open(const QString& title)
{
    box(QStringLiteral("Text22"))->setText(title);
    QWidget::show();
    raise();
    box(QStringLiteral("Text60"))->setFocus();
    entered(QStringLiteral("Text60"));
}

// Disabling the panel takes the focus from its box. The filter and registerClicked() still hold
// busy_ at that point, so left() doesn't run for it. A further call replaces the end time.
void OrderEntryPanel::pause(int seconds)
{
    pausedUntil_ = ctx_.clock().now().addSecs(seconds);
    setEnabled(false);
    pauseTimer_->start();
}

// Lets the user pick a truck, starting at the matched record. The state tells the dialog who
// called and what was typed; head is 10 only while the dialog runs.
void OrderEntryPanel::pickVehicle(const VehicleMatch& m)
{
    ProgramState& s = ctx_.state;
    s.form_chk = hostForm_;
    s.head = 10;
    s.isediting = false;
    s.car_recno = m.recno;
    s.look_code = box(QStringLiteral("Text60"))->text().trimmed();
    const QString result = masterdata::openVehicleDialogAt(ctx_, m.recno);
    s.head = 0;
    OrderBoxes b = boxes();
    takePickedVehicle(b, result);
    // The support ticks appear only for "Y", and start unticked with each picked truck, so no
    // choice carries over from the one before.
    b.supportShown = s.jiwon_chk.trimmed() == u"Y";
    b.supportQty = b.supportCar = false;
    show(b);
}

// Makes the same hand-over through the state as pickVehicle(), but returns the raw result, because
// left() uses it for the production spec as well as for the mortar.
QString OrderEntryPanel::pickProduct(const QString& search)
{
    ProgramState& s = ctx_.state;
    s.form_chk = hostForm_;
    s.head = 10;
    s.isediting = false;
    const QString result = masterdata::openMixPicker(ctx_, search);
    s.head = 0;
    return result;
}

void OrderEntryPanel::entered(const QString& name)
{
    OrderBoxes b = boxes();
    host_.setOrderMessage(entryPrompt(name, b));
    if (name == u"Text60") {
        resetOrder(b);
        show(b);
    } else if (name == u"Combo1") {
        QComboBox* c = combo(name);
        const QString typed = c->currentText();
        // clear() and addItems() both change the edit text, so what was typed is kept aside and
        // put back after the list is renewed.
        c->clear();
        c->addItems(planItems(ctx_));
        c->setEditText(typed);
    } else if (name == u"Text67") {
        // The boxes are shown even when the plan isn't found; the warning then stays for two
        // seconds with the panel disabled.
        const bool found = enterProduction(ctx_, b);
        show(b);
        if (!found) {
            host_.setOrderMessage(kPlanNotChecked);
            pause(2);
        }
    } else if (name == u"Text68") {
        enterPrint(b);
        show(b);
    } else if (name == u"Text69" && b.time.trimmed().isEmpty()) {
        // The dash and three spaces fill the box's four characters. A box holding them no longer
        // counts as empty, so they aren't set again.
        box(name)->setText(QStringLiteral("-   "));
    }
}

void OrderEntryPanel::left(const QString& name)
{
    OrderBoxes b = boxes();
    if (name == u"Text60") {
        // An unclear truck goes to the dialog, and pickVehicle() shows its own snapshot. That is
        // why `b` is read anew before the loads are looked up.
        const VehicleMatch m = matchVehicle(ctx_, b.cno);
        if (m.kind == VehicleMatch::Pick) {
            pickVehicle(m);
        } else {
            takeVehicle(ctx_.state, b, m);
            show(b);
        }
        // A vehicle with loads today: its loads are shown, then the plan box takes the focus.
        b = boxes();
        tables::Cursor* loaded = host_.c_result();
        if (loaded && takeLoadedVehicle(*loaded, b)) {
            show(b);
            ctx_.state.binsong = 1;
            QComboBox* plan = combo(QStringLiteral("Combo1"));
            openVehicleLoads(ctx_, b.cno, plan);
            ctx_.state.binsong = 0;
            // Called from the filter, this runs with busy_ set, so the FocusIn it raises doesn't
            // reach entered(), which would refill the plan list from planItems().
            plan->setFocus();
        }
    } else if (name == u"Combo1") {
        // The boxes are updated before the message, so the user reads it with the result of the
        // choice on screen.
        const std::optional<QString> stop = planChosen(ctx_, b);
        show(b);
        if (stop) ctx_.prompter().tell(QStringLiteral("확인"), *stop, prompt::Icon::Stop);
    } else if (name == u"Text1") {
        if (!productionSpec(ctx_, b)) takePickedSpec(b.prodCode, b.prodName, pickProduct(b.prodCode.trimmed()));
        show(b);
    } else if (name == u"Combo2" && b.ratio.trimmed() != u"0") {
        // Ratio "0" never gets here and leaves the mortar boxes alone. For "3", say, the lookup
        // either gives code and name directly or a search text for the picker; both ways end in
        // the mortar quantity box.
        const MortarLookup m = mortarLookup(ctx_, b.ratio.trimmed());
        if (m.pick) {
            takePickedSpec(b.mortarCode, b.mortarName, pickProduct(m.search));
        } else {
            b.mortarCode = m.bcode;
            b.mortarName = m.type;
        }
        show(b);
        box(QStringLiteral("Text6"))->setFocus();
    }
}

void OrderEntryPanel::registerClicked()
{
    if (busy_ || paused()) return;
    OrderBoxes b = boxes();
    // Zero sends the user back to the truck box and its entry step, a negative unit cancels, and a
    // positive one registers.
    const int unit = confirmedUnit(b);
    if (unit == 0) {
        box(QStringLiteral("Text60"))->setFocus();
        entered(QStringLiteral("Text60"));
        return;
    }
    if (unit < 0) return cancel(false);
    // registerOrder() may hide the panel through the callback, which moves the focus; busy_ keeps
    // that from running left() on a half-registered order.
    busy_ = true;
    const OrderOutcome out = registerOrder(ctx_, b, host_, [this] { hide(); });
    show(b);
    if (out.result == OrderResult::PrintedBefore) pause(2);
    busy_ = false;
}

// The two ways differ: Del leaves the support fields as resetOrder() left them, sets the confirm
// digit to "1" and goes to plan grid 2, while the button clears the support and goes to grid 3.
void OrderEntryPanel::cancel(bool byDel)
{
    OrderBoxes b = boxes();
    resetOrder(b);
    if (!byDel) b.supportShown = b.supportQty = b.supportCar = false;
    else b.confirm = QStringLiteral("1");
    show(b);
    host_.focusPlanGrid(byDel ? 2 : 3);
    hide();
    host_.setOrderMessage(kCancelled);
    host_.refreshPlanGrid();
}

bool OrderEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // While a handler is busy the widgets still get their events, but the colours, handlers and
    // special keys here are skipped.
    if (!w || busy_) return QWidget::eventFilter(watched, event);
    // The combo box's line edit speaks for its box.
    QString name = w->objectName();
    if (name.isEmpty() && w->parentWidget()) name = w->parentWidget()->objectName();
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool in = type == QEvent::FocusIn;
        if (marked(name) && qobject_cast<QLineEdit*>(w)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, in ? QColor(255, 255, 0) : QColor(255, 255, 255));
            w->setPalette(p);
        }
        // Switching windows or opening a popup isn't leaving the box, so no lookup runs then. The
        // colour above has already followed the focus.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isVisible())
            return QWidget::eventFilter(watched, event);
        busy_ = true;
        if (in) entered(name);
        else left(name);
        busy_ = false;
    } else if (type == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (name == u"Text1" && k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier) &&
            !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // Moving the focus first makes Text1 run left(), which looks up the production spec
            // before registerClicked() reads the boxes. The key is swallowed, so no "+" is typed.
            findChild<QPushButton*>(QStringLiteral("Command2"))->setFocus();
            registerClicked();
            return true;
        }
        if (name == u"Text70" && k->key() == Qt::Key_Delete) {
            cancel(true);
            return true;
        }
        // Enter acts as Tab, so the usual leave and enter steps run. On a push button it passes
        // through to the button.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(w)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace readymix
