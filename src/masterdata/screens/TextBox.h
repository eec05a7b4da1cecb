#pragma once
// The house text box: whole text selected on entry, a coloured background while it
// has the focus (pure green by default) and white otherwise. Name and free-text
// boxes ask for Korean input. A box may hold the width and kind of its column: a
// byte width in code page 949, and text, a number with places or a date. What the
// operator types that does not fit is refused with a message, never cut.
#include "masterdata/FieldMask.h"

#include <QColor>
#include <QLineEdit>

#include <functional>
#include <optional>

class Prompter;

namespace masterdata {

// The system's `text` class.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Text, Number, Date };

    explicit TextBox(QWidget* parent = nullptr);
    TextBox(const QString& name, QWidget* parent);

    static QColor defaultFocusColor() { return QColor(0, 255, 0); }
    void setFocusColor(const QColor& c);
    QColor focusColor() const { return focusColor_; }
    // The background shown now.
    QColor background() const { return background_; }

    void setKoreanInput(bool on);
    bool koreanInput() const { return korean_; }

    // Byte width of the column in code page 949; 0: no limit.
    void setByteWidth(int bytes);
    int byteWidth() const { return bytes_; }
    // A number of up to `digits` digits before the point and `places` after it;
    // a minus sign only when `negative`.
    void setNumber(int digits, int places, bool negative = false);
    // A date typed as yyyy.mm.dd.
    void setDate();
    // Digits in the groups of `form`: hyphens put in or passed over as the operator
    // types, the digits laid out when the box is left. A value set by the program is
    // shown and kept as it is.
    void setDigitForm(DigitForm form);
    Kind kind() const { return kind_; }
    // Why `text` does not fit the box; empty when it does.
    QString refusal(const QString& text) const;

    // What the box holds for storing: with a digit form, the text as set by the program
    // until the operator types, then the typed digits in the form; otherwise the text.
    QString value() const;

signals:
    // The operator typed what the box cannot hold; the text stays as it was.
    void refused(const QString& message);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    friend class BoxValidator;
    void paintBackground(const QColor& c);
    void installCheck();
    // Runs an edit of the operator's and reports what the check refused in it.
    void whileTyping(const std::function<void()>& edit);

    QColor focusColor_ = defaultFocusColor();
    QColor background_ = Qt::white;
    bool korean_ = false;
    Kind kind_ = Kind::Text;
    int bytes_ = 0;
    int digits_ = 0, places_ = 0;
    bool negative_ = false;
    std::optional<DigitForm> form_;
    bool edited_ = false;       // the operator changed the text since the program set it
    bool editSignalled_ = false;  // textEdited came before the textChanged of one edit
    bool typing_ = false;   // inside an operator's key or input event
    QString refusal_;       // what the validator refused during it
};

// Shows every refusal of the screen's text boxes as a box of the prompter.
void tellRefusals(QWidget* screen, Prompter& prompter);

}  // namespace masterdata
