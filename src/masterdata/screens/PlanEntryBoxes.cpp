/*
 * Carries a picked client or site from the list pickers into the edit boxes of a form, which are
 * found by object name. The mode text selects the branch: hyun, in either case, means a site, and
 * other text a client. One function works on a plan form and holds its timer during the pick; the
 * other fills a target panel that may use either of two sets of box names.
 */
#include "masterdata/screens/PlanEntryBoxes.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

namespace masterdata {

namespace {

// The container may itself be the wanted box, so its own name is tested before its children. A
// missing box gives null, and setField then does nothing.
QLineEdit* field(QWidget* container, const QString& name)
{
    if (!container) return nullptr;
    if (container->objectName() == name) return qobject_cast<QLineEdit*>(container);
    return container->findChild<QLineEdit*>(name);
}

void setField(QWidget* container, const QString& name, const QString& value)
{
    if (QLineEdit* e = field(container, name)) e->setText(value);
}

// The quantity box may be a line edit or a spin box, depending on the form. A line edit of that
// name ends the search.
void zeroQuantity(QWidget* container)
{
    if (!container) return;
    if (QLineEdit* e = field(container, QStringLiteral("예정량"))) {
        e->setText(QStringLiteral("0"));
        return;
    }
    if (auto* d = container->findChild<QDoubleSpinBox*>(QStringLiteral("예정량"))) d->setValue(0);
    if (auto* i = container->findChild<QSpinBox*>(QStringLiteral("예정량"))) i->setValue(0);
}

}  // namespace

void 출하예정입력(AppContext& ctx, QWidget* form, QWidget* container, QWidget* box, const QString& mode,
                  const QString& /*edition*/, const QString& clientCode)
{
    // The timer stays stopped while the list is up, so its handler cannot run in the middle of the
    // pick. It is started again at the end, whether or not a row came back.
    QTimer* timer = form ? form->findChild<QTimer*>(QStringLiteral("Timer3")) : nullptr;
    if (timer) timer->stop();
    const bool sites = mode.trimmed().compare(QStringLiteral("hyun"), Qt::CaseInsensitive) == 0;
    QLineEdit* source = field(container, sites ? QStringLiteral("현장명") : QStringLiteral("거래처명"));
    // Without a named box in the container, the search text comes from the box passed in; if that
    // is no line edit, the search is empty.
    if (!source) source = qobject_cast<QLineEdit*>(box);
    const std::optional<PlanEntryPick> pick = 출하예정입력(ctx, mode, source ? source->text() : QString(), clientCode);

    // An empty list leaves the operator's typed values alone.
    if (pick) {
        if (!sites) {
            setField(container, QStringLiteral("거래처코드"), pick->code);
            setField(container, QStringLiteral("거래처명"), pick->name);
            if (QLineEdit* next = field(container, QStringLiteral("현장코드"))) next->setFocus();
        } else {
            setField(container, QStringLiteral("현장코드"), pick->code);
            setField(container, QStringLiteral("현장명"), pick->name);
            setField(container, QStringLiteral("비고"), pick->tel);
            auto* modifying = container ? container->findChild<QCheckBox*>(QStringLiteral("예정수정")) : nullptr;
            // A new site resets the planned quantity, except while 예정수정 is ticked, when an
            // existing plan keeps its figure.
            if (!modifying || !modifying->isChecked()) zeroQuantity(container);
        }
    }
    if (timer) timer->start();
}

bool 출하예정입력1(AppContext& ctx, const QString& search, QWidget* target, const QString& mode)
{
    const std::optional<PlanEntryPick> pick = 출하예정입력1(ctx, search, mode);
    if (!pick) return false;
    const bool sites = mode.trimmed().compare(QStringLiteral("hyun"), Qt::CaseInsensitive) == 0;
    const QString code = sites ? QStringLiteral("현장코드") : QStringLiteral("거래처코드");
    const QString name = sites ? QStringLiteral("현장명") : QStringLiteral("거래처명");
    // Code and name boxes are looked up separately: a target without 현장코드 gets the code in Text20,
    // even if it does have 현장명.
    const QString codeName = field(target, code) ? code : sites ? QStringLiteral("Text20") : QStringLiteral("Text18");
    const QString nameName = field(target, name) ? name : sites ? QStringLiteral("Text21") : QStringLiteral("Text19");
    setField(target, codeName, pick->code);
    setField(target, nameName, pick->name);
    return true;
}

}  // namespace masterdata
