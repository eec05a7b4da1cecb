#pragma once
// The one style object of the ribbon edition: colours, font and flags of the
// current style, the loaded style file, the caption language and the calendar's
// week settings. Screens take their look from it through apply() or attach().
#include "platform/ui/Captions.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The 28 settings a style file holds, with the default style's values.
struct StyleSettings {
    int theme = 1;              // 1-5
    int factorBackColor = 50;   // 0-100, percent by which backgrounds are lightened
    QColor background{149, 194, 255};
    QColor backColor1{234, 242, 253};
    QColor backColor2{191, 219, 255};
    QColor formBackColor{255, 255, 255};
    QColor shadowColor{180, 180, 180};
    QColor fontColor{21, 66, 139};
    QColor fontColorAlternate{0, 0, 0};
    QColor tabFontColor{21, 66, 139};
    QColor selectedTabFontColor{21, 66, 139};
    QColor linesColor{141, 178, 227};
    QString fontName = QStringLiteral("Arial");
    bool seeOutlineGroup = true;
    QColor buttonFontColor{21, 66, 139};
    QColor selectedColor1{255, 253, 222};
    QColor selectedColor2{255, 215, 80};
    QColor selectedButtonFontColor{21, 66, 139};
    bool autoTabClick = false;
    bool showAnimationPage = false;
    int animationFaster = 5;    // 1-9
    QColor inEditBackColor{255, 238, 194};
    QColor inEditBackDisable{240, 240, 240};
    QColor inEditForeColor{0, 0, 0};
    QColor inEditForeDisable{128, 128, 128};
    QColor inEditFrameColor{255, 0, 0};
    QColor rowBackColor{0, 64, 128};
    QColor rowFontColor{255, 255, 255};

    bool operator==(const StyleSettings&) const = default;
};

namespace stylekeys {
enum class Kind { Number, Colour, Font, Flag };
struct Key {
    const char* name;  // entry name in the style file
    Kind kind;
    int lo = 0, hi = 0;  // range of a number
};
// The keys in the order a style file receives them.
const QList<Key>& all();
// The value of a key as a style file writes it: 5, RGB(1,2,3), 'Arial', .T.
QString format(const StyleSettings& s, const char* key);
// Parses a colour written as RGB(r,g,b); false when malformed.
bool parseColour(const QString& text, QColor* out);
QString formatColour(const QColor& c);
// The member a key stands for; null when the key is of another kind.
int* numberField(StyleSettings& s, const char* key);
QColor* colourField(StyleSettings& s, const char* key);
QString* fontField(StyleSettings& s, const char* key);
bool* flagField(StyleSettings& s, const char* key);
}  // namespace stylekeys

// Fills a widget with the style's top-to-bottom gradient, with an edge line where asked.
enum class BandLine { None, Top, Bottom };
void paintBand(QWidget* widget, const StyleSettings& s, BandLine line = BandLine::None);

class RibbonStyle : public QObject {
    Q_OBJECT
public:
    explicit RibbonStyle(QObject* parent = nullptr);

    const StyleSettings& settings() const { return s_; }
    // Emits changed() when the settings differ.
    void setSettings(const StyleSettings& s);
    // The default style and no style file loaded.
    void resetToDefaults();
    // Redraw request without a change of values (the themed bitmaps are drawn anew).
    void refresh() { emit changed(); }

    // Path of the style file last loaded or saved; empty when none.
    const QString& loadedFile() const { return loadedFile_; }
    void setLoadedFile(const QString& path) { loadedFile_ = path; }
    bool hasLoadedFile() const { return !loadedFile_.isEmpty(); }

    const QString& language() const { return language_; }
    void setLanguage(const QString& l) { language_ = l; }
    // Reads lng\<language>.lng of the working folder and redraws the captions.
    bool loadCaptions(const WorkFolder& folder);
    Captions& captions() { return captions_; }
    const Captions& captions() const { return captions_; }
    QString caption(const QString& id, const QString& designed) const { return captions_.text(id, designed); }

    bool progressOnTimedBoxes() const { return progressOnTimedBoxes_; }
    void setProgressOnTimedBoxes(bool on) { progressOnTimedBoxes_ = on; }
    Qt::DayOfWeek firstDayOfWeek() const { return firstDay_; }
    void setFirstDayOfWeek(Qt::DayOfWeek d) { firstDay_ = d; }
    const QList<Qt::DayOfWeek>& nonWorkingDays() const { return nonWorking_; }
    void setNonWorkingDays(const QList<Qt::DayOfWeek>& d) { nonWorking_ = d; }

    // A colour lightened toward white by `.nFactorBackColor` percent.
    QColor lightened(const QColor& c) const;
    // Style sheet for a screen: input boxes, labels, buttons, grids and headers.
    QString styleSheet() const;
    // Styles the widget and its children once.
    void apply(QWidget* w) const;
    // Styles it now and again after every change, for as long as it lives.
    void attach(QWidget* w);

signals:
    void changed();

private:
    void reapply();

    StyleSettings s_;
    QString loadedFile_;
    QString language_ = QStringLiteral("Español");
    Captions captions_;
    bool progressOnTimedBoxes_ = true;
    Qt::DayOfWeek firstDay_ = Qt::Monday;
    QList<Qt::DayOfWeek> nonWorking_{Qt::Saturday, Qt::Sunday};
    QList<QPointer<QWidget>> attached_;
};
