#include "masterdata/screens/TextBox.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QTimer>

namespace masterdata {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) { paintBackground(Qt::white); }

TextBox::TextBox(const QString& name, QWidget* parent) : TextBox(parent) { setObjectName(name); }

void TextBox::setFocusColor(const QColor& c)
{
    focusColor_ = c;
    if (hasFocus()) paintBackground(c);
}

void TextBox::setKoreanInput(bool on)
{
    korean_ = on;
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setInputMethodHints(on ? Qt::ImhNone : Qt::ImhPreferLatin);
}

void TextBox::paintBackground(const QColor& c)
{
    background_ = c;
    // Keeps what the house styling added (a border) and replaces only the colour.
    QString sheet = styleSheet();
    sheet.remove(QRegularExpression(QStringLiteral("background-color:[^;]*;")));
    setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()) + sheet);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    paintBackground(focusColor_);
    // After a mouse click the click itself places the caret; select once it is done.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
    selectAll();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    paintBackground(Qt::white);
}

}  // namespace masterdata
