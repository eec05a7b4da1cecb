#include "platform/ui/FormKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace ui {
namespace {

bool isEntryBox(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property(kKeepsEnter).toBool()) return false;
        if (p->isWindow()) break;
    }
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           (w && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())));
}

// Sees the Enter that an entry box left unhandled on its way up to the form (where a
// dialog would press its default button) and moves to the next field instead.
class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* form) : QObject(form), form_(form) { setObjectName(QStringLiteral("enterMovesNext")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != form_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == form_ || focus->window() != form_->window() || !isEntryBox(focus)) return false;
        if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->view() && combo->view()->isVisible()) return false;
        // The same as Tab, which every widget already handles.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &tab);
        return true;
    }

private:
    QWidget* form_;
};

}  // namespace

void enterMovesNext(QWidget* form)
{
    if (!form || form->findChild<QObject*>(QStringLiteral("enterMovesNext"), Qt::FindDirectChildrenOnly)) return;
    form->installEventFilter(new EnterFilter(form));
}

}  // namespace ui
