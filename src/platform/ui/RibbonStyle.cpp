/*
 * Holds the current style and turns it into three forms: text entries for a style file, a style
 * sheet with palette and font for widgets, and a painted gradient band. One table ties each entry
 * name to a member of StyleSettings, and listing, formatting and field access all go through it. A
 * change of settings or captions emits changed(), which leads to reapply() and from there to
 * apply() for each attached widget that is still alive.
 */
#include "platform/ui/RibbonStyle.h"

#include <QLinearGradient>
#include <QPainter>

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QWidget>

#include <cstring>

namespace stylekeys {
namespace {
// Ties a key to its member. Exactly one of the four member pointers is set, the one that matches
// key.kind: format() dereferences it by kind without a check, and the field functions return null
// when theirs is unset.
struct Binding {
    Key key;
    int StyleSettings::*number = nullptr;
    QColor StyleSettings::*colour = nullptr;
    QString StyleSettings::*font = nullptr;
    bool StyleSettings::*flag = nullptr;
};

// These helpers fill Binding by position, with nullptr for the members they skip, so they depend
// on the order number, colour, font, flag. The range is carried along in the key; numberField()
// and format() do not enforce it.
Binding num(const char* n, int StyleSettings::*m, int lo, int hi) { return {{n, Kind::Number, lo, hi}, m}; }
Binding col(const char* n, QColor StyleSettings::*m) { return {{n, Kind::Colour}, nullptr, m}; }
Binding flag(const char* n, bool StyleSettings::*m) { return {{n, Kind::Flag}, nullptr, nullptr, nullptr, m}; }

const QList<Binding>& bindings()
{
    using S = StyleSettings;
    // The order here is the order all() hands out. The list is built on first use and stays
    // unchanged, so the pointers binding() returns remain valid.
    static const QList<Binding> b{
        num(".nTheme", &S::theme, 1, 5),
        num(".nFactorBackColor", &S::factorBackColor, 0, 100),
        col(".BackGround", &S::background),
        col(".Backcolor1", &S::backColor1),
        col(".Backcolor2", &S::backColor2),
        col(".FormBackColor", &S::formBackColor),
        col(".ShadowColor", &S::shadowColor),
        col(".FontColor", &S::fontColor),
        col(".FontColorAlternate", &S::fontColorAlternate),
        col(".TabFontColor", &S::tabFontColor),
        col(".SelectedTabFontColor", &S::selectedTabFontColor),
        col(".LinesColor", &S::linesColor),
        Binding{{".cFontName", Kind::Font}, nullptr, nullptr, &S::fontName},
        flag(".SeeOutlineGroup", &S::seeOutlineGroup),
        col(".ButtonFontColor", &S::buttonFontColor),
        col(".SelectedColor1", &S::selectedColor1),
        col(".SelectedColor2", &S::selectedColor2),
        col(".SelectedButtonFontColor", &S::selectedButtonFontColor),
        flag(".AutoTabClick", &S::autoTabClick),
        flag(".ShowAnimationPage", &S::showAnimationPage),
        num(".AnimationFaster", &S::animationFaster, 1, 9),
        col(".InEditBackColor", &S::inEditBackColor),
        col(".InEditBackDisable", &S::inEditBackDisable),
        col(".InEditForeColor", &S::inEditForeColor),
        col(".InEditForeDisable", &S::inEditForeDisable),
        col(".InEditFrameColor", &S::inEditFrameColor),
        col(".RowBackColor", &S::rowBackColor),
        col(".RowFontColor", &S::rowFontColor),
    };
    return b;
}

const Binding* binding(const char* key)
{
    // Names compare without regard to case, so ".ntheme" finds ".nTheme".
    for (const Binding& b : bindings())
        if (qstricmp(b.key.name, key) == 0) return &b;
    return nullptr;
}
}  // namespace

const QList<Key>& all()
{
    static const QList<Key> keys = [] {
        QList<Key> k;
        for (const Binding& b : bindings()) k << b.key;
        return k;
    }();
    return keys;
}

QString formatColour(const QColor& c)
{
    return QStringLiteral("RGB(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

bool parseColour(const QString& text, QColor* out)
{
    // The pattern is anchored at both ends and allows blanks around each part, so "rgb( 1, 2,3 )"
    // passes while a missing number or trailing text fails.
    static const QRegularExpression re(QStringLiteral("^\\s*RGB\\s*\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return false;
    const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
    // Three digits can still spell up to 999, so RGB(256,0,0) is refused here. On failure *out
    // keeps its old value.
    if (r > 255 || g > 255 || b > 255) return false;
    *out = QColor(r, g, b);
    return true;
}

QString format(const StyleSettings& s, const char* key)
{
    // An unknown key gives a null binding and so an empty string.
    const Binding* b = binding(key);
    if (!b) return {};
    switch (b->key.kind) {
    case Kind::Number: return QString::number(s.*(b->number));
    case Kind::Colour: return formatColour(s.*(b->colour));
    case Kind::Font: return QLatin1Char('\'') + s.*(b->font) + QLatin1Char('\'');
    case Kind::Flag: return s.*(b->flag) ? QStringLiteral(".T.") : QStringLiteral(".F.");
    }
    return {};
}

// The result points into the caller's own s, so writing through it changes that object, and it
// must not be used after s is gone. Asking for ".FontColor" here gives null, because that binding
// has no number member. The three functions below work the same way for their kinds.
int* numberField(StyleSettings& s, const char* key)
{
    const Binding* b = binding(key);
    return b && b->number ? &(s.*(b->number)) : nullptr;
}
QColor* colourField(StyleSettings& s, const char* key)
{
    const Binding* b = binding(key);
    return b && b->colour ? &(s.*(b->colour)) : nullptr;
}
QString* fontField(StyleSettings& s, const char* key)
{
    const Binding* b = binding(key);
    return b && b->font ? &(s.*(b->font)) : nullptr;
}
bool* flagField(StyleSettings& s, const char* key)
{
    const Binding* b = binding(key);
    return b && b->flag ? &(s.*(b->flag)) : nullptr;
}
}  // namespace stylekeys

RibbonStyle::RibbonStyle(QObject* parent) : QObject(parent)
{
    // Connected before any outside slot can be, so attached widgets already have the new look when
    // later listeners of changed() run.
    connect(this, &RibbonStyle::changed, this, &RibbonStyle::reapply);
}

void RibbonStyle::setSettings(const StyleSettings& s)
{
    // Equal settings stop here without a signal, which spares the widgets a needless restyling.
    if (s == s_) return;
    s_ = s;
    emit changed();
}

void RibbonStyle::resetToDefaults()
{
    // Cleared first, so that listeners of changed() already find no loaded file. If the settings
    // are the defaults already, the path is cleared without a signal.
    loadedFile_.clear();
    setSettings(StyleSettings{});
}

bool RibbonStyle::loadCaptions(const WorkFolder& folder)
{
    const bool ok = captions_.loadLanguage(folder, language_);
    // Sent whether or not the file could be loaded. Since changed() also runs reapply(), attached
    // widgets are restyled along with the captions.
    emit changed();
    return ok;
}

QColor RibbonStyle::lightened(const QColor& c) const
{
    const int f = qBound(0, s_.factorBackColor, 100);
    // Moves a channel f percent of its way to 255, in whole numbers. With f = 50, 191 becomes 191
    // + 64 * 50 / 100 = 223; f = 0 leaves it alone and f = 100 gives 255.
    auto up = [f](int v) { return v + (255 - v) * f / 100; };
    return QColor(up(c.red()), up(c.green()), up(c.blue()));
}

namespace {
QString css(const QColor& c) { return c.name(QColor::HexRgb); }
}  // namespace

QString RibbonStyle::styleSheet() const
{
    const StyleSettings& s = s_;
    QString out;
    out += QStringLiteral("QLabel { color: %1; }\n").arg(css(s.fontColor));
    out += QStringLiteral(
               "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QComboBox {"
               " color: %1; background-color: #ffffff; border: 1px solid %2; }\n"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,"
               " QDateEdit:focus, QComboBox:focus { background-color: %3; border: 1px solid %4; }\n"
               "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled,"
               " QDoubleSpinBox:disabled, QDateEdit:disabled, QComboBox:disabled { background-color: %5; color: %6; }\n")
               .arg(css(s.inEditForeColor), css(s.linesColor), css(s.inEditBackColor), css(s.inEditFrameColor),
                    css(s.inEditBackDisable), css(s.inEditForeDisable));
    // Has the same weight as the input box rule above and comes later, so it replaces just the
    // text colour of combo boxes. The :disabled rule is more specific and still wins for disabled
    // ones.
    out += QStringLiteral("QComboBox { color: %1; }\n").arg(css(s.fontColor));
    out += QStringLiteral(
               "QPushButton { color: %1; border: 1px solid %2; border-radius: 3px; padding: 3px 10px;"
               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4); }\n"
               "QPushButton:hover, QPushButton:focus { color: %5;"
               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %6, stop:1 %7); }\n"
               "QPushButton:disabled { color: %8; }\n")
               .arg(css(s.buttonFontColor), css(s.linesColor), css(s.backColor1), css(s.backColor2),
                    css(s.selectedButtonFontColor), css(s.selectedColor1), css(s.selectedColor2),
                    css(s.inEditForeDisable));
    out += QStringLiteral(
               "QTableView, QTreeView, QListView { color: %1; background-color: %2; gridline-color: %3;"
               " selection-background-color: %4; selection-color: %5; border: 1px solid %3; }\n"
               "QHeaderView::section { color: %1; background-color: %6; border: 1px solid %3; padding: 2px; }\n"
               "QTableCornerButton::section { background-color: %6; border: 1px solid %3; }\n")
               .arg(css(s.fontColor), css(lightened(s.backColor1)), css(s.linesColor), css(s.rowBackColor),
                    css(s.rowFontColor), css(s.backColor2));
    return out;
}

void RibbonStyle::apply(QWidget* w) const
{
    if (!w) return;
    // The screen's own rules stay after ours.
    static const QString begin = QStringLiteral("/* ribbon style */\n"), end = QStringLiteral("/* end of ribbon style */\n");
    QString sheet = w->styleSheet();
    // Cuts out the block of an earlier apply(), both markers included, so repeated calls replace
    // the rules instead of piling them up. What remains is the widget's own sheet, which goes last
    // because a later rule of equal weight wins.
    const qsizetype from = sheet.indexOf(begin), to = sheet.indexOf(end);
    if (from >= 0 && to > from) sheet.remove(from, to + end.size() - from);
    w->setStyleSheet(begin + styleSheet() + end + sheet);
    // The palette after the sheet: a new sheet gives the widget its old palette back.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, s_.formBackColor);
    p.setColor(QPalette::WindowText, s_.fontColor);
    p.setColor(QPalette::Text, s_.inEditForeColor);
    p.setColor(QPalette::ButtonText, s_.buttonFontColor);
    p.setColor(QPalette::Shadow, s_.shadowColor);
    // The current row stays marked while the grid does not have the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, s_.rowBackColor);
        p.setColor(g, QPalette::HighlightedText, s_.rowFontColor);
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
    // Starts from the widget's own font and changes the family alone, so its size and weight
    // survive.
    QFont f = w->font();
    f.setFamily(s_.fontName);
    w->setFont(f);
}

void RibbonStyle::attach(QWidget* w)
{
    if (!w) return;
    apply(w);
    // A widget attached twice is styled again but stored once, so a later change does not style it
    // twice.
    for (const QPointer<QWidget>& p : attached_)
        if (p == w) return;
    attached_.append(w);
}

void RibbonStyle::reapply()
{
    // The guarded pointers turn null when their widgets are destroyed; such entries stay in the
    // list until the next change and must go before the loop.
    attached_.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    for (const QPointer<QWidget>& p : attached_) apply(p);
}

void paintBand(QWidget* widget, const StyleSettings& s, BandLine line)
{
    // Painting on the widget works during its paint event, so this is to be called from
    // paintEvent().
    QPainter p(widget);
    QLinearGradient g(0, 0, 0, widget->height());
    g.setColorAt(0, s.backColor1);
    g.setColorAt(1, s.backColor2);
    p.fillRect(widget->rect(), g);
    if (line == BandLine::None) return;
    p.setPen(s.linesColor);
    // Pixel rows run from 0 to height - 1: in a widget 24 high the bottom line lies at y = 23.
    const int y = line == BandLine::Top ? 0 : widget->height() - 1;
    p.drawLine(0, y, widget->width(), y);
}
