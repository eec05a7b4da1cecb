#pragma once
// The house text box: whole text selected on entry, a coloured background while it
// has the focus (pure green by default) and white otherwise. Name and free-text
// boxes ask for Korean input.
#include <QColor>
#include <QLineEdit>

namespace masterdata {

// The system's `text` class.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    TextBox(const QString& name, QWidget* parent);

    static QColor defaultFocusColor() { return QColor(0, 255, 0); }
    void setFocusColor(const QColor& c);
    QColor focusColor() const { return focusColor_; }
    // The background shown now.
    QColor background() const { return background_; }

    void setKoreanInput(bool on);
    bool koreanInput() const { return korean_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintBackground(const QColor& c);

    QColor focusColor_ = defaultFocusColor();
    QColor background_ = Qt::white;
    bool korean_ = false;
};

}  // namespace masterdata
