/*
 * Builds the panel on which a day's plan is typed, and turns the events of its boxes and buttons
 * into steps of the plan logic. A step reads the boxes into a PlanBoxes value, passes it to a
 * function such as leaveNumberBox or registerPlan, and writes the result back. Widgets are found
 * by object name, so the names are the link between layout, value and event filter. Two shared
 * flags steer the flow: covered_ tells that most boxes are locked for a plan with shipments, and
 * busy_ silences the event filter while a step runs.
 */
#include "readymix/screens/PlanEntryPanel.h"

#include "context/RegistryKeys.h"
#include "masterdata/screens/PlanEntryBoxes.h"
#include "platform/tables/DataSession.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace readymix {
namespace {

// Formats with two fixed decimals, so 12.5 becomes "12.50". The quantity box thus reads the same
// after a load and after leaving it.
QString figure(const Decimal& d) { return d.rounded(2).toString(2); }

// The boxes a loaded plan with shipments leaves in reach.
bool inReachUnderCover(const QString& name)
{
    // setCover asks this for line edits and push buttons. A name missing here is disabled while
    // the cover is up, so a new box that must stay usable has to be added.
    return name == u"Text17" || name == u"Text26" || name == u"Text35" || name == u"Text36" || name == u"Command2";
}

}  // namespace

PlanEntryPanel::PlanEntryPanel(AppContext& ctx, PlanPanelHost& host, QWidget* hostForm, QWidget* parent)
    : QWidget(parent), ctx_(ctx), host_(host), hostForm_(hostForm)
{
    setObjectName(QStringLiteral("Yej_input1"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    QLineEdit* title = addBox(QStringLiteral("Text1"));
    title->setReadOnly(true);
    title->setFocusPolicy(Qt::NoFocus);
    title->setText(kNewPlanTitle);
    grid->addWidget(title, 0, 0, 1, 2);

    // The caption goes into col and the box into col + 1 across span columns. For Text19 that is
    // the label in column 4 and the box in columns 5 to 7.
    struct B { const char* caption; const char* name; int length; int row, col, span; };
    const B shown[] = {
        {"No", "Text17", 3, 1, 0, 1},          {"거래No", "Text18", 10, 1, 2, 1}, {"거래처", "Text19", 40, 1, 4, 3},
        {"현장No", "Text20", 10, 2, 2, 1},     {"현장명", "Text21", 40, 2, 4, 3}, {"S.No", "Text24", 5, 3, 0, 1},
        {"규격", "Text25", 85, 3, 2, 5},       {"예정량", "Text26", 7, 4, 0, 1},  {"첫차", "Text27", 20, 4, 2, 1},
        {"간격", "Text28", 3, 4, 4, 1},        {"송", "Text29", 1, 4, 6, 1},      {"종류", "Text16", 1, 5, 0, 1},
        {"비고", "Text32", 50, 5, 2, 5},       {"현장 연락처", "Text35", 20, 6, 0, 1},
        {"송장용 비고", "Text36", 30, 6, 2, 3}, {"지원", "Text45", 1, 6, 6, 1},   {"주문번호", "Text39", 15, 7, 0, 1},
    };
    for (const B& b : shown) {
        grid->addWidget(new QLabel(QString::fromUtf8(b.caption), this), b.row, b.col);
        grid->addWidget(addBox(QString::fromUtf8(b.name), b.length), b.row, b.col + 1, 1, b.span);
    }
    // Short boxes as wide as what they hold.
    for (const auto& [name, width] : {std::pair{"Text17", 40}, {"Text18", 80}, {"Text20", 80}, {"Text24", 70}, {"Text26", 80},
                                      {"Text28", 45}, {"Text29", 30}, {"Text16", 30}, {"Text45", 30}, {"Text39", 120}})
        box(QString::fromUtf8(name))->setFixedWidth(width);
    box(QStringLiteral("Text26"))->setAlignment(Qt::AlignRight);
    box(QStringLiteral("Text17"))->setValidator(new QIntValidator(0, 999, this));
    // Accepts up to four digits and two decimals, so the longest entry is 1234.56, which just
    // fills the box's seven characters. Empty text also passes and is read through
    // Decimal::leading.
    box(QStringLiteral("Text26"))->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}(\\.\\d{0,2})?")), this));
    box(QStringLiteral("Text28"))->setValidator(new QIntValidator(0, 999, this));
    for (const char* n : {"Text29", "Text16"})
        box(QString::fromUtf8(n))->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d?")), this));
    box(QStringLiteral("Text25"))->setReadOnly(true);
    box(QStringLiteral("Text25"))->setFocusPolicy(Qt::NoFocus);
    grid->setColumnStretch(5, 1);
    box(QStringLiteral("Text29"))->setToolTip(QStringLiteral("0:자사 1:타사"));
    box(QStringLiteral("Text16"))->setToolTip(QStringLiteral("0:아스콘(KS) 1:아스콘(재생) 2:폐기물 3:자재"));
    box(QStringLiteral("Text45"))->setToolTip(QStringLiteral("타공장지원시 'Y' 입력"));
    // Replaces the length of 1 given in the table above, so the box takes up to ten characters.
    box(QStringLiteral("Text45"))->setMaxLength(10);
    box(QStringLiteral("Text26"))->setText(QStringLiteral("0.00"));
    box(QStringLiteral("Text17"))->setText(QStringLiteral("0"));

    // Boxes the picks and the order list fill, never shown.
    const std::pair<const char*, int> hidden[] = {{"Text22", 20}, {"Text23", 20}, {"txtHonhwa", 20}, {"Text40", 20},
                                                  {"Text33", 20}, {"Text34", 40}, {"Text43", 300}};
    // These boxes must exist although they stay hidden: boxes() and show() use their names without
    // a null test.
    for (const auto& [name, length] : hidden) addBox(QString::fromUtf8(name), length)->hide();

    auto* buttons = new QHBoxLayout;
    auto* reg = new QPushButton(QStringLiteral("등록"), this);
    reg->setObjectName(QStringLiteral("Command2"));
    connect(reg, &QPushButton::clicked, this, &PlanEntryPanel::registerClicked);
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("Container1"));
    auto* gl = new QHBoxLayout(group);
    gl->setContentsMargins(0, 0, 0, 0);
    auto* del = new QPushButton(QStringLiteral("예정삭제"), group);
    del->setObjectName(QStringLiteral("Command3"));
    connect(del, &QPushButton::clicked, this, &PlanEntryPanel::deleteClicked);
    auto* cancel = new QPushButton(QStringLiteral("취소"), group);
    cancel->setObjectName(QStringLiteral("Command4"));
    connect(cancel, &QPushButton::clicked, this, &PlanEntryPanel::cancelClicked);
    auto* hint = new QPushButton(QStringLiteral("취소: 예정작업을 다시눌러 주세요.(체크없어짐)"), group);
    hint->setObjectName(QStringLiteral("Command1"));
    hint->setEnabled(false);
    gl->addWidget(del);
    gl->addWidget(cancel);
    gl->addWidget(hint);
    buttons->addWidget(reg);
    buttons->addWidget(group, 1);
    grid->addLayout(buttons, 7, 2, 1, 5);

    shape1_ = new QWidget(this);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->hide();
    hide();
}

// The event filter set here is what connects a box to its handlers. A maxLength of 0 leaves Qt's
// own limit in place.
QLineEdit* PlanEntryPanel::addBox(const QString& name, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    e->installEventFilter(this);
    return e;
}

// The search also covers nested children, so buttons inside Container1 are found. An unknown name
// gives null.
QLineEdit* PlanEntryPanel::box(const QString& name) const { return findChild<QLineEdit*>(name); }
QPushButton* PlanEntryPanel::button(const QString& name) const { return findChild<QPushButton*>(name); }

PlanBoxes PlanEntryPanel::boxes() const
{
    auto t = [this](const char* n) { return box(QString::fromUtf8(n))->text(); };
    PlanBoxes b;
    b.title = t("Text1");
    // The number is the leading numeric part of the text, so trailing characters do not matter.
    b.number = int(Decimal::leading(t("Text17").trimmed()).toInt());
    b.clientCode = t("Text18");
    b.clientName = t("Text19");
    b.siteCode = t("Text20");
    b.siteName = t("Text21");
    b.aggregate = t("Text22");
    b.cement = t("Text23");
    b.admixture = t("txtHonhwa");
    b.specCode = t("Text24");
    b.specName = t("Text25");
    b.ye = Decimal::leading(t("Text26").trimmed()).rounded(2);
    b.firstTruck = t("Text27");
    b.interval = t("Text28");
    b.waybillKind = t("Text29");
    b.kind = t("Text16");
    b.remark = t("Text32");
    b.phone = t("Text33");
    b.clientRemark = t("Text34");
    b.siteContact = t("Text35");
    b.waybillText = t("Text36");
    b.orderNo = t("Text39");
    b.storedSGer = t("Text40");
    b.pourText = t("Text43");
    b.support = t("Text45");
    return b;
}

void PlanEntryPanel::show(const PlanBoxes& b)
{
    auto set = [this](const char* n, const QString& v) { box(QString::fromUtf8(n))->setText(v); };
    set("Text1", b.title);
    set("Text17", QString::number(b.number));
    set("Text18", b.clientCode);
    set("Text19", b.clientName);
    set("Text20", b.siteCode);
    set("Text21", b.siteName);
    set("Text22", b.aggregate);
    set("Text23", b.cement);
    set("txtHonhwa", b.admixture);
    set("Text24", b.specCode);
    set("Text25", b.specName);
    set("Text26", figure(b.ye));
    set("Text27", b.firstTruck);
    set("Text28", b.interval);
    set("Text29", b.waybillKind);
    set("Text16", b.kind);
    set("Text32", b.remark);
    set("Text33", b.phone);
    set("Text34", b.clientRemark);
    set("Text35", b.siteContact);
    set("Text36", b.waybillText);
    set("Text39", b.orderNo);
    set("Text40", b.storedSGer);
    set("Text43", b.pourText);
    set("Text45", b.support);
}

// setFocus sends no focus event when the box already has the focus, so the entry step is also
// called directly. The panel is shown first because the filter ignores focus changes while it is
// invisible.
void PlanEntryPanel::open()
{
    QWidget::show();
    raise();
    box(QStringLiteral("Text17"))->setFocus();
    numberEntered();
}

// Locks or frees the named boxes and buttons, hidden boxes included. Text1, Command1 and
// Container1 are left alone, so the title and the disabled hint keep their state. Text24 is
// decided last, because the loop would otherwise enable it for a plan being modified.
void PlanEntryPanel::setCover(bool front)
{
    covered_ = front;
    shape1_->setVisible(front);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == shape1_ || w->objectName().isEmpty() || w->objectName() == u"Command1" ||
            w->objectName() == u"Text1" || w->objectName() == u"Container1")
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w))
            w->setEnabled(!front || inReachUnderCover(w->objectName()));
    }
    // The specification box stays as the load left it.
    box(QStringLiteral("Text24"))->setEnabled(!front && !boxes().modifying());
}

void PlanEntryPanel::numberEntered()
{
    PlanBoxes b = boxes();
    enterNumberBox(ctx_, b);
    show(b);
}

// Loads whatever the typed number stands for and sets the locks to match. A new number leaves the
// locks as they are. Text24 is set after setCover because that call also changes it.
void PlanEntryPanel::numberLeft()
{
    PlanBoxes b = boxes();
    const PlanLoad load = leaveNumberBox(ctx_, b);
    show(b);
    switch (load) {
    case PlanLoad::New: break;
    case PlanLoad::AboveHighest:
        setCover(false);
        box(QStringLiteral("Text24"))->setEnabled(true);
        break;
    case PlanLoad::Loaded:
    case PlanLoad::LoadedShipped:
        setCover(load == PlanLoad::LoadedShipped);
        box(QStringLiteral("Text24"))->setEnabled(false);
        break;
    }
}

// The search text is taken from the name box even when the key was pressed in the code box: Text20
// searches with Text21, Text18 with Text19. The shared state tells the pick which form to serve,
// and head returns to 0 afterwards.
void PlanEntryPanel::pickClientOrSite(QLineEdit* b)
{
    ProgramState& s = ctx_.state;
    s.head = 5;
    s.form_chk = hostForm_;
    s.isediting = false;
    if (hostForm_) hostForm_->update();
    const bool site = b->objectName() == u"Text20" || b->objectName() == u"Text21";
    const QString search = box(site ? QStringLiteral("Text21") : QStringLiteral("Text19"))->text();
    masterdata::출하예정입력1(ctx_, search, this, site ? QStringLiteral("hyun") : QStringLiteral("ger"));
    s.head = 0;
}

void PlanEntryPanel::specLeft()
{
    // A locked specification belongs to a loaded plan and must not be picked anew just because the
    // focus passed by.
    if (!box(QStringLiteral("Text24"))->isEnabled()) return;
    PlanBoxes b = boxes();
    pickSpec(ctx_, b);
    box(QStringLiteral("Text24"))->setText(b.specCode);
    box(QStringLiteral("Text25"))->setText(b.specName);
}

void PlanEntryPanel::quantityLeft()
{
    PlanBoxes b = boxes();
    // The limit is applied to the value, and the box then shows the result with two decimals.
    capQuantity(ctx_, b);
    box(QStringLiteral("Text26"))->setText(figure(b.ye));
}

void PlanEntryPanel::pickMaterial(QLineEdit* b)
{
    ProgramState& s = ctx_.state;
    s.head = 5;
    s.look_code = b->text();
    s.form_chk = hostForm_;
    s.isediting = false;
    const QString name = b->objectName();
    const bool aggregate = name == u"Text22", cement = name == u"Text23";
    ctx_.screens.open(aggregate ? keys::aggregateDialog : cement ? keys::cementDialog : keys::admixtureDialog, ctx_);
    // The chosen name stands in the current row of the pick's area.
    tables::Cursor* from = ctx_.data().area(aggregate ? QStringLiteral("GOL") : cement ? QStringLiteral("SIMENT")
                                                                                      : QStringLiteral("honhwa"));
    const QString field = aggregate ? QStringLiteral("gol") : cement ? QStringLiteral("siment") : QStringLiteral("honhwa");
    // The box keeps its text when the area is missing, stands at its end or lacks the field.
    if (from && !from->eof() && from->fieldIndex(field) >= 0) b->setText(from->trimmed(field));
    s.head = 0;
}

void PlanEntryPanel::registerClicked()
{
    // A message box opened by a step lets further events in, so a second click during a running
    // step is dropped.
    if (busy_) return;
    busy_ = true;
    PlanBoxes b = boxes();
    const PlanSave saved = registerPlan(ctx_, b, host_);
    // For other results the boxes stay as typed, so the operator can correct them and register
    // again.
    if (saved == PlanSave::Stored) {
        show(b);
        setCover(false);
        if (const std::optional<int> next = continuePlanWork(ctx_, host_)) {
            box(QStringLiteral("Text17"))->setText(QString::number(*next));
            box(QStringLiteral("Text17"))->setFocus();
            // busy_ is still set here, so the filter ignores the focus change above and the entry
            // step has to be called by hand. The same holds in deleteClicked.
            numberEntered();
        } else {
            hide();
        }
    }
    busy_ = false;
}

void PlanEntryPanel::deleteClicked()
{
    if (busy_) return;
    busy_ = true;
    if (deleteTypedPlan(ctx_, boxes(), host_) == PlanDelete::Deleted) {
        setCover(false);
        box(QStringLiteral("Text17"))->setFocus();
        numberEntered();
    }
    busy_ = false;
}

// The host ends the work. On the console, that unticks the plan switch and hides this panel.
void PlanEntryPanel::cancelClicked() { host_.endPlanWork(); }

// Handled keys and double-clicks return true and stop here. Focus events go on to the box, which
// needs them for its cursor and selection.
bool PlanEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b || busy_) return QWidget::eventFilter(watched, event);
    const QString name = b->objectName();
    const QEvent::Type type = event->type();
    // Entering or leaving a box runs its step only when the operator moved the focus, not
    // when a window or message box came or went.
    const auto byOperator = [&] {
        const auto* f = static_cast<QFocusEvent*>(event);
        return f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason && isVisible();
    };
    if (type == QEvent::FocusIn && byOperator()) {
        if (name == u"Text17") numberEntered();
        else if ((name == u"Text29" || name == u"Text16") && b->text().trimmed().isEmpty()) b->setText(QStringLiteral("0"));
    } else if (type == QEvent::FocusOut && byOperator()) {
        // Leaving a box can open a pick or a question, which moves the focus again. The flag keeps
        // those nested events from starting another step.
        busy_ = true;
        if (name == u"Text17") numberLeft();
        else if (name == u"Text24") specLeft();
        else if (name == u"Text26") quantityLeft();
        busy_ = false;
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if ((name == u"Text18" || name == u"Text19" || name == u"Text20" || name == u"Text21") &&
            (enter || key == Qt::Key_F2 || key == Qt::Key_F5)) {
            busy_ = true;
            pickClientOrSite(b);
            busy_ = false;
            return true;
        }
        // With text already in the box, Enter falls through to the plain move to the next control.
        if ((name == u"Text22" || name == u"Text23" || name == u"txtHonhwa") && enter && b->text().trimmed().isEmpty()) {
            pickMaterial(b);
            return true;
        }
        if (enter) {
            focusNextChild();
            return true;
        }
    } else if (type == QEvent::MouseButtonDblClick && (name == u"Text22" || name == u"Text23" || name == u"txtHonhwa")) {
        pickMaterial(b);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace readymix
