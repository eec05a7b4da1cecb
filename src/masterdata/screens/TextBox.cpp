/*
 * Checks what the operator types against the width and kind set for a box, and colours the box by
 * focus. Key and input method events run through one wrapper, which lets the validator note a
 * reason for refusing and reports it once the edit is over. Texts set by the program raise no such
 * report. The box also remembers whether its text came from the operator, because a digit form is
 * applied only to typed text.
 */
#include "masterdata/screens/TextBox.h"

#include "common/Cp949.h"
#include "common/Prompter.h"

#include <QDate>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace masterdata {

// Refuses what the box cannot hold and notes why while the operator is typing.
class BoxValidator : public QValidator {
public:
    // The box is the parent and so deletes its validator, which therefore cannot outlive the
    // pointer it keeps.
    explicit BoxValidator(TextBox* box) : QValidator(box), box_(box) {}
    State validate(QString& input, int& pos) const override
    {
        if (box_->form_) {
            // Only the operator's edits are formed; what the program sets stays as set.
            if (!box_->typing_) return Acceptable;
            const DigitTyping t = typeDigits(*box_->form_, input, pos);
            if (!t.refusal.isEmpty()) {
                // Only the first reason is kept, so one edit that is checked several times still
                // gives one message.
                if (box_->refusal_.isEmpty()) box_->refusal_ = t.refusal;
                return Invalid;
            }
            input = t.text;
            pos = t.cursor;
            return Acceptable;
        }
        const QString why = box_->refusal(input);
        if (why.isEmpty()) return Acceptable;
        // Outside an operator's event nothing is noted; otherwise a text set by the program could
        // be reported at the next key.
        if (box_->typing_ && box_->refusal_.isEmpty()) box_->refusal_ = why;
        return Invalid;
    }

private:
    TextBox* box_;
};

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    paintBackground(Qt::white);
    // An edit of the operator's (keys, input method, paste, drop) marks the box typed
    // into; a text the program sets clears the mark.
    connect(this, &QLineEdit::textEdited, this, [this] {
        edited_ = true;
        editSignalled_ = true;
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        // editSignalled_ covers edits outside key and input method events, such as a drop:
        // textEdited comes first and sets it, and the textChanged that follows uses it up.
        if (!typing_ && !editSignalled_) edited_ = false;
        editSignalled_ = false;
    });
}

TextBox::TextBox(const QString& name, QWidget* parent) : TextBox(parent) { setObjectName(name); }

void TextBox::setFocusColor(const QColor& c)
{
    focusColor_ = c;
    if (hasFocus()) paintBackground(c);
}

void TextBox::setKoreanInput(bool on)
{
    korean_ = on;
    // Input methods stay enabled either way; switching Korean off only hints that Latin letters
    // are preferred.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setInputMethodHints(on ? Qt::ImhNone : Qt::ImhPreferLatin);
}

void TextBox::setByteWidth(int bytes)
{
    // A negative width counts as 0, which means no limit.
    bytes_ = qMax(0, bytes);
    installCheck();
}

void TextBox::setNumber(int digits, int places, bool negative)
{
    kind_ = Kind::Number;
    digits_ = digits;
    places_ = places;
    negative_ = negative;
    setAlignment(Qt::AlignRight);
    installCheck();
}

void TextBox::setDate()
{
    kind_ = Kind::Date;
    // Ten is the length of yyyy.mm.dd; a width set earlier is kept.
    if (bytes_ == 0) bytes_ = 10;
    installCheck();
}

void TextBox::setDigitForm(DigitForm form)
{
    form_ = form;
    // No length limit: a stored value longer than the form still shows whole.
    installCheck();
}

void TextBox::installCheck()
{
    // One validator is enough for the life of the box: it reads the box's settings at each check,
    // so later changes of width or kind take effect without replacing it.
    if (!dynamic_cast<const BoxValidator*>(validator())) setValidator(new BoxValidator(this));
}

QString TextBox::refusal(const QString& text) const
{
    // Applies to every kind and comes before trimming, so spaces and thousands commas count:
    // 1,234,567 takes 9 bytes though it has 7 digits.
    if (bytes_ > 0 && cp949::width(text) > bytes_) {
        if (kind_ == Kind::Text)
            return QStringLiteral("%1바이트(한글 %2자)까지만 입력할 수 있습니다.").arg(bytes_).arg(bytes_ / 2);
        return QStringLiteral("%1자리까지만 입력할 수 있습니다.").arg(bytes_);
    }
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (kind_ == Kind::Number) {
        t.remove(u',');  // thousands commas
        // Each part may be empty, so that unfinished input such as "-" or "12." can pass through
        // on the way to a number.
        static const QRegularExpression number(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
        const QRegularExpressionMatch m = number.match(t);
        if (!m.hasMatch()) {
            if (!negative_ && t.contains(u'-')) return QStringLiteral("음수는 입력할 수 없습니다.");
            return QStringLiteral("숫자만 입력할 수 있습니다.");
        }
        // A leading minus fits the pattern, so a box without negatives has to turn it away
        // separately.
        if (!negative_ && !m.captured(1).isEmpty()) return QStringLiteral("음수는 입력할 수 없습니다.");
        // Leading zeros do not use up digits: 007 counts as one digit, and 000 shrinks to a single
        // 0.
        QString whole = m.captured(2);
        while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
        if (whole.size() > digits_) return QStringLiteral("정수는 %1자리까지만 입력할 수 있습니다.").arg(digits_);
        // With two places 1.234 is refused for its third decimal. With none, the point itself is
        // refused, since "5." has no decimals to count.
        if (m.capturedLength(3) > places_ || (places_ == 0 && t.contains(u'.'))) {
            if (places_ == 0) return QStringLiteral("소수는 입력할 수 없습니다.");
            return QStringLiteral("소수는 %1자리까지만 입력할 수 있습니다.").arg(places_);
        }
        return {};
    }
    if (kind_ == Kind::Date) {
        // Accepts every beginning of a date, such as 2024 or 2024.0, but not a fifth digit without
        // a point.
        static const QRegularExpression date(QStringLiteral("^[0-9]{0,4}(\\.[0-9]{0,2}(\\.[0-9]{0,2})?)?$"));
        if (!date.match(t).hasMatch()) return QStringLiteral("날짜는 yyyy.mm.dd 로 입력하세요.");
        // Only a full ten characters can be tested against the calendar: 2024.02.30 has the right
        // shape but is refused here.
        if (t.size() == 10 && !QDate::fromString(t, QStringLiteral("yyyy.MM.dd")).isValid())
            return QStringLiteral("없는 날짜입니다.");
    }
    return {};
}

QString TextBox::value() const
{
    // A stored value the operator has not touched is returned exactly as set, even if it does not
    // follow the form.
    if (form_) return edited_ ? finishDigits(*form_, text()) : text();
    return text();
}

void TextBox::paintBackground(const QColor& c)
{
    background_ = c;
    // Keeps what the house styling added (a border) and replaces only the colour.
    QString sheet = styleSheet();
    // The previous colour is taken out first; otherwise each focus change would lengthen the sheet
    // by one more entry.
    sheet.remove(QRegularExpression(QStringLiteral("background-color:[^;]*;")));
    setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()) + sheet);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    paintBackground(focusColor_);
    // After a mouse click the click itself places the caret; select once it is done.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires, and selecting then would mark text
        // in a box already left.
        if (hasFocus()) selectAll();
    });
    selectAll();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (form_ && edited_) {
        const QString done = finishDigits(*form_, text());
        if (done != text()) {
            setText(done);
            // setText goes through the textChanged handler, which clears the mark; it is set again
            // because the digits are still the operator's.
            edited_ = true;
        }
    }
    paintBackground(Qt::white);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    whileTyping([&] { QLineEdit::keyPressEvent(event); });
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    whileTyping([&] { QLineEdit::inputMethodEvent(event); });
}

void TextBox::whileTyping(const std::function<void()>& edit)
{
    typing_ = true;
    // Drops any leftover reason, so that what is reported belongs to this edit.
    refusal_.clear();
    const QString before = text();
    edit();
    if (text() != before) edited_ = true;
    typing_ = false;
    if (refusal_.isEmpty()) return;
    const QString why = refusal_;
    // Typing mode and the reason are both reset before the signal, because a receiver may open a
    // message box and set off further events on this box.
    refusal_.clear();
    emit refused(why);
}

// Call it once, after the screen's boxes exist: later boxes are not connected, and a second call
// would show each message twice. The prompter is kept by address and must outlive the screen.
void tellRefusals(QWidget* screen, Prompter& prompter)
{
    for (TextBox* box : screen->findChildren<TextBox*>())
        QObject::connect(box, &TextBox::refused, screen,
                         [p = &prompter](const QString& why) { p->tell(QString(), why, prompt::Icon::Exclamation); });
}

}  // namespace masterdata
