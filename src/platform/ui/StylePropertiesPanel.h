#pragma once
// "Style properties": the style's colours, font, flags and numbers in five groups.
// Every edit goes into the style at once; an edit that counts as a change of the
// style signals styleChanged(). The font and the three flags count only when they
// differ from the remembered values, which then take the new value.
#include <QFrame>
#include <QMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RibbonStyle;

class StylePropertiesPanel : public QFrame {
    Q_OBJECT
public:
    // The style's font and flags as last loaded, saved or reset.
    struct Remembered {
        QString old_cfontname;
        bool old_seeoutlinegroup = true;
        bool old_autotabclick = false;
        bool old_showanimationpage = false;
    };
    // Asks for a colour starting at the current one; an invalid colour is a cancel.
    using ColourChooser = std::function<QColor(const QColor& current, QWidget* parent)>;

    // `remembered` may be shared with the owner; without it the panel keeps its own.
    StylePropertiesPanel(RibbonStyle* style, QWidget* parent = nullptr, Remembered* remembered = nullptr);

    Remembered& remembered() { return *remembered_; }
    void setRemembered(const Remembered& r) { *remembered_ = r; }
    // Copies the style's font and flags into the remembered values.
    void rememberStyle();
    void setColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    // Shows the panel 170 right of the button's left edge and 35 below its bottom,
    // kept inside the parent's right edge; hides it when it is shown.
    void toggleBelow(QWidget* button);
    // The same at a fixed place of the parent.
    void toggleAt(const QPoint& topLeft);

    // Controls, by the style key they edit (".FontColor", ".cFontName", ...).
    QPushButton* colourButton(const QString& key) const { return colours_.value(key); }
    QComboBox* fontList() const { return font_; }
    QCheckBox* flag(const QString& key) const { return flags_.value(key); }
    QSpinBox* themeSpin() const { return theme_; }
    QSpinBox* speedSpin() const { return speed_; }
    QComboBox* factorList() const { return factor_; }
    QPushButton* closeButton() const { return close_; }
    // Loads the style's values into the controls without counting a change.
    void reload();

signals:
    void styleChanged();

private:
    void showInside(QPoint at);
    void pickColour(const QString& key);
    void showColour(const QString& key);
    void fontChosen(const QString& name);
    void flagToggled(const QString& key, bool on);
    void numberChanged();

    RibbonStyle* style_;
    Remembered own_;
    Remembered* remembered_;
    ColourChooser chooser_;
    QMap<QString, QPushButton*> colours_;
    QMap<QString, QCheckBox*> flags_;
    QComboBox* font_;
    QSpinBox* theme_;
    QSpinBox* speed_;
    QComboBox* factor_;
    QCheckBox* sampleOn_;
    QLineEdit* sample_;
    QPushButton* close_;
    bool loading_ = false;
};
