/*
 * Moves one issued waybill to another plan number through a small modal form. openReroute makes
 * sure table area 4 stands on a row, and the form takes that row's key and texts when it is built.
 * Enter leads from the target box to the time box to the confirm box, where one more Enter hands
 * the request to hoycarMove. The status that comes back decides whether the form closes, and
 * closing refreshes the plan loads either way.
 */
#include "waybill/screens/RerouteScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "waybill/Reroute.h"
#include "waybill/WaybillKey.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace waybill {
namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// In the confirm box these keys must not count as "any other key", or a bare Shift or Hangul press
// would close the form.
bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Hangul:
    case Qt::Key_Hangul_Hanja: return true;
    default: return false;
    }
}

// A field the cursor lacks gives an empty text instead of a read of a missing column; lube is
// formatted with two decimals.
QString shown(const tables::Cursor& c, const char* field)
{
    const QString f = QString::fromLatin1(field);
    if (c.fieldIndex(f) < 0) return {};
    if (f == u"lube") return c.number(f).toString(2);
    return c.trimmed(f);
}

}  // namespace

// key_ is taken once here, so confirm() moves the waybill that was shown, wherever the cursor
// stands by then.
RerouteForm::RerouteForm(AppContext& ctx, const tables::Cursor& waybills, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ctx_(ctx), key_(waybillKeyOf(waybills))
{
    setWindowTitle(QStringLiteral("회차발행"));
    auto* grid = new QGridLayout(this);
    auto add = [&](const QString& name, const QString& text, int row, int column, int span = 1) {
        auto* edit = new QLineEdit(text);
        edit->setObjectName(name);
        boxes_.insert(name, edit);
        grid->addWidget(edit, row, column, 1, span);
        return edit;
    };
    auto shows = [&](const char* field, int row, int column, int span = 1) {
        QLineEdit* edit = add(QString::fromLatin1(field), shown(waybills, field), row, column, span);
        // Taken out of the focus chain, so Tab visits only target, newTime and confirm.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    };
    shows("code", 0, 0);
    shows("saho", 0, 1, 2);
    shows("hyun", 0, 3, 2);
    shows("bcode", 1, 0);
    shows("bhap", 1, 1, 4);
    shows("lube", 2, 0);
    shows("cno", 2, 1);
    shows("name", 2, 2);
    shows("time", 2, 3);
    shows("bno", 2, 4);

    target_ = add(QStringLiteral("target"), QString::number(key_.code), 3, 0);
    target_->setMaxLength(3);
    target_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), target_));
    newTime_ = add(QStringLiteral("newTime"), QStringLiteral("-"), 3, 1);
    newTime_->setMaxLength(4);
    // The bno in this box is display only: confirm() never reads it, and the limit of one
    // character cuts a longer value.
    confirm_ = add(QStringLiteral("confirm"), shown(waybills, "bno"), 3, 2);
    confirm_->setMaxLength(1);
    confirm_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d?")), confirm_));
    for (QLineEdit* e : {target_, newTime_, confirm_}) {
        // With input methods off, keystrokes arrive as plain key presses, which eventFilter needs
        // to tell Enter from the rest.
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        e->installEventFilter(this);
    }
    target_->setFocus();
}

bool RerouteForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == confirm_) {
        if (isModifier(key)) return false;
        if (isEnter(key))
            confirm();
        else
            reject();  // any other key, Tab and Esc included
        return true;
    }
    if (isEnter(key) && (watched == target_ || watched == newTime_)) {
        (watched == target_ ? newTime_ : confirm_)->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RerouteForm::confirm()
{
    // An empty target box gives plan number 0, as toInt does on text that is no number; the time
    // is passed on untrimmed.
    const RerouteRequest request{key_, target_->text().trimmed().toInt(), newTime_->text()};
    const RerouteResult r = hoycarMove(ctx_, request);
    switch (r.status) {
    case RerouteStatus::Moved: accept(); break;
    case RerouteStatus::Unchanged:
    case RerouteStatus::NoWaybill:
    case RerouteStatus::Refused: reject(); break;
    // The rejected number is left selected, so the next digit typed replaces it.
    case RerouteStatus::NoTarget:
        target_->setFocus();
        target_->selectAll();
        break;
    case RerouteStatus::Failed: break;  // told; the form stays
    }
}

// accept() and reject() both end here, so the loads are refreshed even when nothing was moved.
void RerouteForm::done(int result)
{
    refreshPlanLoads(ctx_);
    QDialog::done(result);
}

void openReroute(AppContext& ctx)
{
    tables::Cursor* waybills = ctx.data().area(4);
    // The form's constructor reads the current row, so a missing table or a cursor outside its
    // rows has to stop here.
    if (!waybills || waybills->eof() || waybills->bof()) {
        ctx.prompter().tell(QString(), kNoWaybillToMove, prompt::Icon::Stop);
        return;
    }
    RerouteForm form(ctx, *waybills);
    ctx.runModal(form, QStringLiteral("hoycar"));
}

void registerRerouteScreen(ScreenRegistry& registry) { registry.add(keys::reroute, openReroute); }

}  // namespace waybill
