/*
 * Runs the waybill issue form by moving values between its boxes, the model in control_ and the
 * device links. Typed text reaches the model through readBoxes, the control's steps work on the
 * model, and refresh draws the result. The property "shown" holds the text last drawn or taken in,
 * so only real edits change the model, while typed_ and entered_ keep redraws away from boxes in
 * use. The event filter turns focus changes, clicks and Enter into control steps, with readBoxes
 * called before a step that is to see typed values.
 */
#include "shipment/screens/IssuePanel.h"

#include "masterdata/screens/TextBox.h"
#include "shell/ErrorHandler.h"
#include "shell/screens/GuardedApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace shipment {
namespace {

// A validator for an input form such as "99.99", "999" or "99,999".
QValidator* maskValidator(const QString& mask, QObject* parent)
{
    // "999.99" has its dot at 3, so three digits are allowed before it and 6 - 3 - 1 = 2 after it:
    // ^[0-9]{0,3}(\.[0-9]{0,2})?$. The lower bound of 0 lets a box be emptied.
    const qsizetype dot = mask.indexOf(u'.');
    const QString whole = dot < 0 ? mask : mask.left(dot);
    const int digits = int(whole.count(u'9'));
    // Commas add to the permitted length but their places are not checked: "99,999" gives 5 + 1 =
    // 6 characters from [0-9,], so "1,2,34" passes too.
    const bool commas = whole.contains(u',');
    QString re = QStringLiteral("^%1{0,%2}").arg(commas ? QStringLiteral("[0-9,]") : QStringLiteral("[0-9]"))
                     .arg(digits + (commas ? int(whole.count(u',')) : 0));
    if (dot >= 0) re += QStringLiteral("(\\.[0-9]{0,%1})?").arg(mask.size() - dot - 1);
    re += u'$';
    return new QRegularExpressionValidator(QRegularExpression(re), parent);
}

// The type is tested before the cast, which is valid for key events only. Both the main Return key
// and the keypad's Enter count.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

IssuePanel::IssuePanel(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), control_(ctx), links_(new DeviceLinks(ctx, this))
{
    setObjectName(QStringLiteral("issuePanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    int row = 0;
    auto label = [&](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        labels_.insert(name, l);
        return l;
    };
    // Adds one grid row. A unit label is kept under the caption's name plus "_unit", such as
    // Label88_unit, so applySettings can find and hide it along with the caption.
    auto line = [&](const QString& labelName, const QString& caption, const QString& boxName, bool readOnly,
                    const QString& unit = QString()) {
        grid->addWidget(label(labelName, caption), row, 0);
        grid->addWidget(addBox(boxName, readOnly), row, 1);
        if (!unit.isEmpty()) grid->addWidget(label(labelName + QStringLiteral("_unit"), unit), row, 2);
        ++row;
    };

    grid->addWidget(label(QStringLiteral("heading"), QStringLiteral("생산현황")), row++, 0, 1, 3);
    line(QStringLiteral("Label88"), QStringLiteral("적재중량"), kPanelScaleBox, true, QStringLiteral("Ton"));
    line(QStringLiteral("Label99"), QStringLiteral("온도"), kPanelThermometerBox, true, QStringLiteral("℃"));
    line(QStringLiteral("Label8"), QString(), QStringLiteral("Text8"), true);
    line(QStringLiteral("Label16"), QString(), QStringLiteral("Text16"), true);
    line(QStringLiteral("Label19"), QString(), QStringLiteral("Text19"), true);
    line(QStringLiteral("Label24"), QString(), QStringLiteral("Text24"), true);
    line(QStringLiteral("Label22"), QStringLiteral("차번호"), QStringLiteral("Text22"), false);
    line(QStringLiteral("Label10"), QStringLiteral("기사명"), QStringLiteral("Text10"), true);
    line(QStringLiteral("Label32"), QStringLiteral("총량"), QStringLiteral("Text6"), false);
    line(QStringLiteral("Label31"), QStringLiteral("중량"), QStringLiteral("Text7"), false);
    line(QStringLiteral("Label30"), QStringLiteral("공차"), QStringLiteral("Text9"), false);
    line(QStringLiteral("Label14"), QStringLiteral("규격코드"), QStringLiteral("Text14"), true);
    line(QStringLiteral("Label15"), QStringLiteral("종류및규격"), QStringLiteral("Text15"), true);
    line(QStringLiteral("Label26"), QStringLiteral("입    도"), QStringLiteral("입도"), true);
    line(QStringLiteral("Label12"), QStringLiteral("역청재료"), QStringLiteral("역청재료"), true);
    // The name differs from the Label19 above because a second insert under one key would replace
    // the first label in labels_.
    line(QStringLiteral("Label19b"), QStringLiteral("채 움 재"), QStringLiteral("채움재"), true);
    line(QStringLiteral("Label20"), QStringLiteral("온도"), QStringLiteral("Text12"), false, QStringLiteral("℃"));
    line(QStringLiteral("Label23"), QStringLiteral("시  간"), QStringLiteral("Text23"), false);
    grid->addWidget(addBox(QStringLiteral("Text27"), true), row++, 0, 1, 3);
    grid->addWidget(addBox(QStringLiteral("Text5"), true), row++, 0, 1, 3);

    box(QStringLiteral("Text23"))->setMaxLength(5);
    box(kPanelScaleBox)->setValidator(maskValidator(QStringLiteral("999.99"), this));
    box(kPanelThermometerBox)->setValidator(maskValidator(QStringLiteral("999"), this));
    box(QStringLiteral("Text16"))->setValidator(maskValidator(QStringLiteral("999999"), this));
    box(QStringLiteral("Text19"))->setMaxLength(80);
    box(QStringLiteral("Text14"))->setValidator(maskValidator(QStringLiteral("9999"), this));
    for (QLineEdit* b : boxes_) {
        // The filter sees events before the box does. textEdited, unlike textChanged, is not sent
        // by setText, so redraws do not mark a box as typed.
        b->installEventFilter(this);
        // What the operator types stays until the panel has taken it in.
        connect(b, &QLineEdit::textEdited, this, [this, b] { typed_.insert(b); });
    }

    check1_ = new QCheckBox(QStringLiteral("중량연동"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check2_ = new QCheckBox(QStringLiteral("온도연동"), this);
    check2_->setObjectName(QStringLiteral("Check2"));
    // The switches are read when their boxes are entered; ticking does nothing else.
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) { control_.model().Check1 = on; });
    connect(check2_, &QCheckBox::toggled, this, [this](bool on) { control_.model().Check2 = on; });
    print_ = new QRadioButton(QStringLiteral("송장인쇄"), this);
    print_->setObjectName(QStringLiteral("Optiongroup3"));
    // Without auto-exclusion a click unchecks the button, and showPrintSwitch checks it again. The
    // print choice therefore shows in its caption and colour, not in the check mark.
    print_->setAutoExclusive(false);
    connect(print_, &QRadioButton::clicked, this, [this] {
        control_.togglePrint();
        showPrintSwitch(false);
    });
    command17_ = new QPushButton(QStringLiteral("알림"), this);
    command17_->setObjectName(QStringLiteral("Command17"));
    command17_->setEnabled(false);
    command12_ = new QPushButton(this);
    command12_->setObjectName(QStringLiteral("Command12"));
    command12_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    command12_->setToolTip(QStringLiteral("나가기"));
    // A click here does not move the focus, so it does not set off the leave step of the box the
    // operator is in.
    command12_->setFocusPolicy(Qt::NoFocus);
    connect(command12_, &QPushButton::clicked, this, &IssuePanel::exitRequested);
    grid->addWidget(check1_, row, 0);
    grid->addWidget(check2_, row++, 1);
    grid->addWidget(print_, row, 0);
    grid->addWidget(command17_, row, 1);
    grid->addWidget(command12_, row++, 2);

    // A frame changes the readings and the message line, nothing the operator types in.
    connect(links_, &DeviceLinks::changed, this, [this] {
        control_.model().Text27 = links_->Text27();
        showReadings();
    });
    // Must follow the building of the grid, since this and refresh look up labels and boxes by
    // name and use the pointers unchecked. Kind 2 has its own settings; any other value takes
    // those of kind 1.
    applySettings(issuePanelSettings(ctx_.state.jepum_jong == 2 ? 2 : 1));
    refresh();
}

IssuePanel::~IssuePanel() = default;

QLineEdit* IssuePanel::addBox(const QString& name, bool readOnly)
{
    auto* b = new masterdata::TextBox(name, this);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    // Tab, and Enter where it moves the focus on, skip these boxes, but a click can still enter
    // them.
    if (readOnly) b->setFocusPolicy(Qt::ClickFocus);
    boxes_.insert(name, b);
    return b;
}

QLineEdit* IssuePanel::box(const QString& name) const { return boxes_.value(name); }

// Starts a clean session: the control is reset, both switches go off and printing goes on before
// the links open. The guard is the caller's, else the application's, else one owned by the panel
// that quits the application. The owned guard is a member so that it outlives this call, and a
// later opening uses it again.
void IssuePanel::openConsole(shell::ErrorGuard* guard)
{
    control_.reset();
    ctx_.state.송장인쇄 = 1;
    check1_->setChecked(false);
    check2_->setChecked(false);
    showPrintSwitch(true);
    if (!guard)
        if (auto* app = qobject_cast<shell::GuardedApplication*>(qApp)) guard = app->guard();
    if (!guard) {
        if (!ownGuard_) ownGuard_ = std::make_unique<shell::ErrorGuard>(ctx_.prompter(), [] { QCoreApplication::quit(); });
        guard = ownGuard_.get();
    }
    links_->open(*guard);
    // Unfinished typing is dropped, and the redraw below covers all boxes, even the one with the
    // focus.
    typed_.clear();
    refresh(nullptr, true);
}

void IssuePanel::closeConsole() { links_->close(); }

void IssuePanel::selectPlan(tables::Cursor& plans)
{
    // Typed texts enter the model before the plan does, so edits in fields that the control leaves
    // alone survive the redraw. takeVehicle keeps the same order.
    readBoxes();
    control_.selectPlan(plans);
    refresh();
}

void IssuePanel::applySettings(const IssuePanelSettings& s)
{
    labels_.value(QStringLiteral("Label30"))->setText(s.label30);
    labels_.value(QStringLiteral("Label31"))->setText(s.label31);
    labels_.value(QStringLiteral("Label32"))->setText(s.label32);
    labels_.value(QStringLiteral("Label20"))->setText(s.label20);
    box(QStringLiteral("Text9"))->setValidator(maskValidator(s.text9Mask, this));
    box(QStringLiteral("Text7"))->setValidator(maskValidator(s.text7Mask, this));
    box(QStringLiteral("Text6"))->setValidator(maskValidator(s.text6Mask, this));
    box(QStringLiteral("Text12"))->setValidator(maskValidator(s.text12Mask, this));
    // Must come before Text6 is set, or an edit still waiting in that box would later overwrite
    // the value from the settings.
    readBoxes();
    control_.model().Text6 = Decimal::fromInt(s.text6Value);
    for (const char* n : {"Label26", "Label12", "Label19b", "Label20_unit"})
        labels_.value(QString::fromUtf8(n))->setVisible(s.productLabelsShown);
    for (const char* n : {"Label88", "Label88_unit", "Label99", "Label99_unit"})
        labels_.value(QString::fromUtf8(n))->setVisible(s.readingsShown);
    box(kPanelScaleBox)->setVisible(s.readingsShown);
    box(kPanelThermometerBox)->setVisible(s.readingsShown);
    box(QStringLiteral("Text14"))->setReadOnly(!s.productCodeEnabled);
    box(QStringLiteral("Text10"))->setReadOnly(!s.driverNameEnabled);
    box(QStringLiteral("Text19"))->setReadOnly(!s.clientNameEditable);
    refresh();
}

void IssuePanel::takeVehicle(const tables::Cursor& car)
{
    readBoxes();
    control_.takeVehicle(car);
    refresh();
}

// Draws the four read-only boxes without asking typed_ or entered_, so a device frame can update
// them at any time. An equal text is not set again, which leaves the cursor and selection in the
// box alone.
void IssuePanel::showReadings()
{
    auto set = [](QLineEdit* b, const QString& text) {
        if (b->text() != text) b->setText(text);
        b->setProperty("shown", text);
    };
    set(box(kPanelScaleBox), links_->Text88().toString(2));
    set(box(kPanelThermometerBox), links_->Text99().toString(0));
    set(box(QStringLiteral("Text27")), control_.model().Text27);
    set(box(QStringLiteral("Text5")), links_->Text5());
}

// Draws the model into the boxes. `own` is the box whose step has just run and which may be
// redrawn although it has the focus; `all` overrides the protection of every box.
void IssuePanel::refresh(QLineEdit* own, bool all)
{
    const IssuePanelModel& m = control_.model();
    // Kind 2 shows Text6, Text7 and Text9 without decimals and Text12 with one; other kinds use
    // two and none, so 12.5 in Text7 reads 12.50.
    const bool agg = ctx_.state.jepum_jong == 2;
    // A skipped box keeps its old "shown" as well, so the pending edit still differs from it and
    // readBoxes can take it in later.
    auto set = [this, own, all](const char* name, const QString& text) {
        QLineEdit* b = box(QString::fromUtf8(name));
        // The box the operator is in, or has typed in, keeps its text; only its own step redraws it.
        if (!all && b != own && (b == entered_ || typed_.contains(b))) return;
        typed_.remove(b);
        if (b->text() != text) b->setText(text);
        // Marks the drawn text as unedited. A model value of 12.345 drawn with two decimals thus
        // stays exact until the operator changes the box.
        b->setProperty("shown", text);
    };
    set("Text8", QString::number(m.Text8));
    set("Text16", m.Text16);
    set("Text19", m.Text19);
    set("Text24", m.Text24);
    set("Text22", m.Text22);
    set("Text10", m.Text10);
    set("Text6", m.Text6.toString(agg ? 0 : 2));
    set("Text7", m.Text7.toString(agg ? 0 : 2));
    set("Text9", m.Text9.toString(agg ? 0 : 2));
    set("Text14", m.Text14);
    set("Text15", m.Text15);
    set("입도", m.입도);
    set("역청재료", m.역청재료);
    set("채움재", m.채움재);
    set("Text12", m.Text12.toString(agg ? 1 : 0));
    set("Text23", m.Text23);
    showReadings();
}

// Takes what the operator typed: a box whose text differs from what was shown.
void IssuePanel::readBoxes()
{
    IssuePanelModel& m = control_.model();
    // After a box is taken in, its text becomes the new "shown", so a second call without typing
    // changes nothing. Leaving typed_ also frees the box for the next redraw. Boxes not listed
    // below, such as Text8 and Text16, only display.
    auto typed = [this](const char* name, auto apply) {
        QLineEdit* b = box(QString::fromUtf8(name));
        if (b->text() != b->property("shown").toString()) apply(b->text());
        b->setProperty("shown", b->text());
        typed_.remove(b);
    };
    typed("Text22", [&](const QString& t) { m.Text22 = t; });
    typed("Text10", [&](const QString& t) { m.Text10 = t; });
    typed("Text19", [&](const QString& t) { m.Text19 = t; });
    typed("Text14", [&](const QString& t) { m.Text14 = t; });
    typed("Text6", [&](const QString& t) { m.Text6 = typedNumber(t); });
    typed("Text7", [&](const QString& t) { m.Text7 = typedNumber(t); });
    typed("Text9", [&](const QString& t) { m.Text9 = typedNumber(t); });
    typed("Text12", [&](const QString& t) { m.Text12 = typedNumber(t); });
    typed("Text23", [&](const QString& t) { m.Text23 = t; });
}

void IssuePanel::runIssue()
{
    readBoxes();
    // Text8 and the message are noted before issue(), which may change the model; the signal must
    // carry the number the issue was started with.
    const int noted = control_.model().Text8;
    const QString message = control_.model().Text27;
    const IssueOutcome outcome = control_.issue();
    // Only a changed message goes to the links. They must have it, because their next change
    // signal copies their own Text27 back over the model's.
    if (control_.model().Text27 != message) links_->setText27(control_.model().Text27);
    refresh(box(QStringLiteral("Text23")));
    // Sent last, when the panel is already redrawn, because receivers may react at once by
    // rebuilding lists and selecting a plan.
    emit issueDone(noted, outcome);
}

// At opening the button has the plain caption without colour; after a click the caption and colour
// come from the control's print state.
void IssuePanel::showPrintSwitch(bool opening)
{
    print_->setChecked(true);
    if (opening) {
        print_->setText(QStringLiteral("송장인쇄"));
        print_->setStyleSheet(QString());
        return;
    }
    print_->setText(control_.printCaption());
    print_->setStyleSheet(control_.printCaptionRed() ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
}

bool IssuePanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b) return QWidget::eventFilter(watched, event);
    const QString name = b->objectName();
    const QEvent::Type type = event->type();
    const bool in = type == QEvent::FocusIn, out = type == QEvent::FocusOut;
    // Recorded before any step runs, so a redraw within the step knows which box is in use. On
    // leaving, the mark is removed first, and only if it still belongs to this box, so the leave
    // step can redraw the box.
    if (in) entered_ = b;
    if (out && entered_ == b) entered_ = nullptr;

    if (name == u"Text22") {
        if (in) control_.carBoxEntered();
        if (out) {
            readBoxes();
            control_.carBoxLeft();
        }
        // A click empties the car for a new entry. The box is passed to refresh because it has the
        // focus and would otherwise keep its old text; the event goes on, so the box still places
        // its cursor.
        if (type == QEvent::MouseButtonPress) {
            control_.clearCar();
            refresh(b);
        }
        if (isEnter(event)) {
            readBoxes();
            control_.carSearch();
            refresh(b);
            return true;
        }
    } else if (name == u"Text19" && !b->isReadOnly()) {
        if (in) {
            control_.clientBoxEntered();
            refresh(b);
        }
        if (out) {
            readBoxes();
            control_.clientBoxLeft();
        }
        if (isEnter(event)) {
            readBoxes();
            const bool chosen = control_.clientSearch();
            refresh(b);
            // In an active window setFocus runs this box's leave step and Text23's enter step
            // through this same filter before it returns, so the search result must already be
            // drawn.
            if (chosen) box(QStringLiteral("Text23"))->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } else if (name == u"Text14" && !b->isReadOnly()) {
        // A right click clears the code and is used up here; other buttons reach the box as usual.
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            control_.model().Text14.clear();
            refresh(b);
            return true;
        }
        if (out) readBoxes();
        if (isEnter(event)) {
            readBoxes();
            control_.productSearch();
            refresh(b);
            return true;
        }
    } else if (name == u"Text6") {
        // Pending edits are taken in on both entering and leaving, because each step works from
        // the model and the redraw that follows would replace them.
        if (in || out) readBoxes();
        if (in) {
            const QString before = control_.model().Text27;
            // The control gets the scale reading together with whether it is fresh. Text12 does
            // the same with the thermometer.
            control_.grossEntered(links_->Text88(), links_->scaleFresh());
            if (control_.model().Text27 != before) links_->setText27(control_.model().Text27);
        }
        if (out) control_.grossLeft();
        if (in || out) refresh(b);
    } else if (name == u"Text7") {
        // Entering this box starts no step; only leaving it hands the typed value to the control
        // and redraws what depends on it.
        if (out) {
            readBoxes();
            control_.netLeft();
            refresh(b);
        }
    } else if (name == u"Text12") {
        if (in) {
            readBoxes();
            const QString before = control_.model().Text27;
            control_.temperatureEntered(links_->Text99(), links_->thermometerFresh());
            if (control_.model().Text27 != before) links_->setText27(control_.model().Text27);
            refresh(b);
        }
    } else if (name == u"Text23") {
        if (in) {
            readBoxes();
            control_.timeEntered();
            refresh(b);
        }
        if (out) {
            readBoxes();
            control_.timeLeft();
        }
        // Enter or a double click issues the waybill. Returning true keeps Enter from also moving
        // the focus at the end of this method.
        if (isEnter(event) || type == QEvent::MouseButtonDblClick) {
            runIssue();
            return true;
        }
    } else if (out) {
        // Boxes without a step of their own are just read when left, and so are Text19 and Text14
        // while they are locked.
        readBoxes();
    }
    // Reached by boxes that did not use Enter themselves, where it acts like Tab. In Text6, for
    // example, the focus moves on and the leave step then runs grossLeft.
    if (isEnter(event)) {
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace shipment
