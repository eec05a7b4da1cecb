/*
 * Builds a side bar that holds foldable groups of buttons, calendars and other widgets in a
 * scrolling column, and that can shrink to a narrow strip with its title turned sideways. Button
 * clicks travel from a group's signal to the bar's signal of the same name. The title button
 * collapses the bar and the strip opens it again, both through setCollapsed(). Bar, groups and
 * calendars each listen to the style's changed() and restyle themselves; with a null style they
 * use default settings.
 */
#include "platform/ui/SideBar.h"

#include "common/Clock.h"
#include "platform/ui/RibbonStyle.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {
StyleSettings settingsOf(const RibbonStyle* s) { return s ? s->settings() : StyleSettings{}; }
QString css(const QColor& c) { return c.name(QColor::HexRgb); }

// Serves both as the fixed width of the collapsed bar and as the least width of the open one.
constexpr int kStripWidth = 28;

// The folded bar: the title turned on its side; a click opens the bar again.
class FoldedStrip : public QWidget {
public:
    // The text comes from a function called at each painting, so the strip needs no copy of the
    // title and a repaint is enough after a caption change.
    FoldedStrip(RibbonStyle* style, std::function<QString()> text, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent), style_(style), text_(std::move(text)), onClick_(std::move(onClick))
    {
        setObjectName(QStringLiteral("sideBarStrip"));
        setFixedWidth(kStripWidth);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StyleSettings s = settingsOf(style_);
        QPainter p(this);
        p.fillRect(rect(), s.background);
        p.setPen(s.fontColor);
        QFont f = font();
        f.setFamily(s.fontName);
        f.setBold(true);
        p.setFont(f);
        // With the origin at the top right corner and a quarter turn clockwise, x runs down the
        // strip and y runs from its right edge to its left. The text rectangle therefore swaps the
        // sides: in a strip 300 high it is 284 long, from 8 to 292, which leaves 8 pixels free at
        // each end.
        p.translate(width(), 0);
        p.rotate(90);
        p.drawText(QRect(8, 0, height() - 16, width()), Qt::AlignLeft | Qt::AlignVCenter, text_());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) onClick_();
    }

private:
    RibbonStyle* style_;
    std::function<QString()> text_;
    std::function<void()> onClick_;
};
}  // namespace

// ---- SideBarGroup

SideBarGroup::SideBarGroup(RibbonStyle* style, const QString& name, const QString& title, const QIcon& icon,
                           QWidget* parent)
    : QWidget(parent), style_(style)
{
    setObjectName(name);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(0);
    header_ = new QPushButton(icon, title, this);
    header_->setObjectName(QStringLiteral("groupTitle"));
    header_->setFlat(true);
    lay->addWidget(header_);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(6, 4, 6, 4);
    bodyLayout_->setSpacing(2);
    lay->addWidget(body_);
    connect(header_, &QPushButton::clicked, this, [this] { setFolded(!folded_); });
    if (style_) connect(style_, &RibbonStyle::changed, this, &SideBarGroup::restyle);
    restyle();
}

QPushButton* SideBarGroup::addButton(const QString& name, const QString& caption, const QIcon& icon)
{
    auto* b = new QPushButton(icon, caption, body_);
    b->setObjectName(name);
    b->setFlat(true);
    bodyLayout_->addWidget(b);
    buttons_.append(b);
    // The name is captured by value, so the signal carries the name given here even if the
    // button's object name changes later.
    connect(b, &QPushButton::clicked, this, [this, name] { emit buttonClicked(name); });
    // Style sheets are set on each button in buttons_, so the new button must be in the list
    // before this call to get its look.
    restyle();
    return b;
}

QPushButton* SideBarGroup::button(const QString& name) const
{
    // With duplicate names the button added first is returned.
    for (QPushButton* b : buttons_)
        if (b->objectName() == name) return b;
    return nullptr;
}

QString SideBarGroup::title() const { return header_->text(); }

void SideBarGroup::setFolded(bool folded)
{
    // Asking for the present state does nothing, so foldedChanged() marks real changes.
    if (folded == folded_) return;
    folded_ = folded;
    body_->setVisible(!folded);
    emit foldedChanged(folded);
}

void SideBarGroup::restyle()
{
    const StyleSettings s = settingsOf(style_);
    header_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: %2; border: 1px solid %3;"
                                          " font-weight: bold; padding: 4px; text-align: left; }")
                               .arg(css(s.fontColor), css(s.background), css(s.linesColor)));
    // The resting button has a transparent border as wide as the visible one under the mouse, so
    // the caption does not shift when the border appears.
    const QString button = QStringLiteral(
                               "QPushButton { color: %1; border: 1px solid transparent; padding: 4px; text-align: left;"
                               " background: transparent; }"
                               " QPushButton:hover, QPushButton:focus { color: %2; border: 1px solid %3;"
                               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %4, stop:1 %5); }")
                               .arg(css(s.buttonFontColor), css(s.selectedButtonFontColor), css(s.linesColor),
                                    css(s.selectedColor1), css(s.selectedColor2));
    for (QPushButton* b : buttons_) b->setStyleSheet(button);
    QFont f = font();
    f.setFamily(s.fontName);
    setFont(f);
}

// ---- MonthCalendar

MonthCalendar::MonthCalendar(RibbonStyle* style, const Clock* clock, QWidget* parent)
    : QCalendarWidget(parent), style_(style), clock_(clock)
{
    setObjectName(QStringLiteral("calendar"));
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setGridVisible(false);
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::dayClicked);
    if (style_) connect(style_, &RibbonStyle::changed, this, &MonthCalendar::restyle);
    restyle();
    showToday();
}

QDate MonthCalendar::today() const { return clock_ ? clock_->today() : QDate::currentDate(); }

void MonthCalendar::showToday()
{
    const QDate t = today();
    // Takes the mark off the earlier day when the date has moved on. The validity test matters:
    // given a null date, setDateTextFormat() would clear the formats of all dates.
    if (marked_.isValid() && marked_ != t) setDateTextFormat(marked_, QTextCharFormat());
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setBackground(settingsOf(style_).selectedColor2);
    setDateTextFormat(t, f);
    marked_ = t;
    setSelectedDate(t);
    setCurrentPage(t.year(), t.month());
}

void MonthCalendar::setDate(int y, int m, int d)
{
    // Year and month are tested through the first of the month, so month 13 is ignored and the
    // calendar stays as it was.
    const QDate first(y, m, 1);
    if (!first.isValid()) return;
    // The day is held within the month: day 31 asked for February 2023 becomes 28, and day 0
    // becomes 1. This lets setYear() and setMonth() pass the present day on unchecked.
    const QDate date(y, m, qBound(1, d, first.daysInMonth()));
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
}

void MonthCalendar::setYear(int y) { setDate(y, month(), day()); }
void MonthCalendar::setMonth(int m) { setDate(year(), m, day()); }
void MonthCalendar::setDay(int d) { setDate(year(), month(), d); }

void MonthCalendar::restyle()
{
    // The style's setters for the week settings do not emit changed(), so new values show at the
    // next changed(), for instance after refresh().
    setFirstDayOfWeek(style_ ? style_->firstDayOfWeek() : Qt::Monday);
    const QList<Qt::DayOfWeek> off = style_ ? style_->nonWorkingDays() : QList<Qt::DayOfWeek>{Qt::Saturday, Qt::Sunday};
    // Qt numbers the days from Monday = 1 to Sunday = 7. All seven get a fresh format, so a day
    // that has become a working day loses its red.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
        QTextCharFormat f;
        f.setForeground(off.contains(Qt::DayOfWeek(d)) ? QColor(Qt::red) : settingsOf(style_).fontColor);
        setWeekdayTextFormat(Qt::DayOfWeek(d), f);
    }
    QFont f = font();
    f.setFamily(settingsOf(style_).fontName);
    setFont(f);
}

// ---- SideBar

SideBar::SideBar(RibbonStyle* style, QWidget* parent) : QWidget(parent), style_(style)
{
    setObjectName(QStringLiteral("sideBar"));
    setMinimumWidth(kStripWidth);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    strip_ = new FoldedStrip(style_, [this] { return title(); }, [this] { setCollapsed(false); }, this);
    strip_->hide();
    lay->addWidget(strip_);
    // The open part holds the title button and the scroll area. setCollapsed() finds it as the
    // parent of title_, so title_ must stay its direct child.
    auto* open = new QWidget(this);
    open->setObjectName(QStringLiteral("sideBarOpen"));
    auto* col = new QVBoxLayout(open);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    title_ = new QToolButton(open);
    title_->setObjectName(QStringLiteral("sideBarTitle"));
    title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title_->setFixedHeight(26);
    col->addWidget(title_);
    scroll_ = new QScrollArea(open);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sideBarContent"));
    content_ = new QVBoxLayout(content);
    content_->setContentsMargins(2, 2, 2, 2);
    // This stretch stays the last item and pushes the content to the top; addWidget() counts on it
    // being there.
    content_->addStretch();
    scroll_->setWidget(content);
    // Must follow setWidget(), which switches background filling on for the widget it takes over.
    content->setAutoFillBackground(false);  // the bar's gradient shows through
    scroll_->viewport()->setAutoFillBackground(false);
    col->addWidget(scroll_, 1);
    lay->addWidget(open, 1);
    connect(title_, &QToolButton::clicked, this, [this] { setCollapsed(true); });
    if (style_) connect(style_, &RibbonStyle::changed, this, &SideBar::restyle);
    restyle();
}

void SideBar::setTitle(const QString& caption, const QString& captionId)
{
    caption_ = caption;
    captionId_ = captionId;
    restyle();
}

QString SideBar::title() const { return style_ ? style_->caption(captionId_, caption_) : caption_; }

SideBarGroup* SideBar::addGroup(const QString& name, const QString& title, const QIcon& icon)
{
    // Created without a parent; inserting it into the content's layout gives it one, which then
    // owns it.
    auto* g = new SideBarGroup(style_, name, title, icon);
    addWidget(g);
    groups_.append(g);
    connect(g, &SideBarGroup::buttonClicked, this, &SideBar::buttonClicked);
    return g;
}

MonthCalendar* SideBar::addCalendar(const Clock* clock)
{
    auto* c = new MonthCalendar(style_, clock);
    addWidget(c);
    return c;
}

// Inserts just before the closing stretch: with two widgets present the count is 3 and the new one
// goes to index 2.
void SideBar::addWidget(QWidget* w) { content_->insertWidget(content_->count() - 1, w); }

QPushButton* SideBar::button(const QString& name) const
{
    for (SideBarGroup* g : groups_)
        if (QPushButton* b = g->button(name)) return b;
    return nullptr;
}

QWidget* SideBar::titleButton() const { return title_; }
QWidget* SideBar::strip() const { return strip_; }

void SideBar::setCollapsed(bool collapsed)
{
    if (collapsed == collapsed_) return;
    collapsed_ = collapsed;
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (collapsed) {
        // Read before setFixedWidth() below overwrites it, as this is the width to come back to.
        openWidth_ = width();
        title_->parentWidget()->hide();
        strip_->show();
        setFixedWidth(kStripWidth);
    } else {
        strip_->hide();
        title_->parentWidget()->show();
        // setFixedWidth() had set both limits to the strip's width, so both must be released
        // before the bar can grow.
        setMinimumWidth(kStripWidth);
        setMaximumWidth(QWIDGETSIZE_MAX);
        if (splitter) {
            QList<int> sizes = splitter->sizes();
            const int i = splitter->indexOf(this);
            // Needs a neighbour after the bar to take the space from, and a remembered width
            // greater than the strip's.
            if (i >= 0 && i + 1 < sizes.size() && openWidth_ > kStripWidth) {
                // The neighbour gives up what the bar gains, so the total stays the same: sizes 28
                // and 772 with a remembered width of 220 become 220 and 580. This line must run
                // first, since it needs the old sizes[i].
                sizes[i + 1] -= openWidth_ - sizes[i];
                sizes[i] = openWidth_;
                splitter->setSizes(sizes);
            }
        } else if (openWidth_ > kStripWidth) {
            resize(openWidth_, height());
        }
    }
    // Sent last, after the parts have been switched and the width set or requested.
    emit collapsedChanged(collapsed);
}

void SideBar::restyle()
{
    const StyleSettings s = settingsOf(style_);
    // The title is looked up again here because changed() also announces newly loaded captions.
    title_->setText(title());
    title_->setStyleSheet(QStringLiteral("QToolButton { color: %1; background-color: %2; border: 1px solid %3;"
                                         " font-weight: bold; }")
                              .arg(css(s.fontColor), css(s.background), css(s.linesColor)));
    QFont f = font();
    f.setFamily(s.fontName);
    setFont(f);
    strip_->update();
    update();
}

void SideBar::paintEvent(QPaintEvent*)
{
    const StyleSettings s = settingsOf(style_);
    QPainter p(this);
    // This gradient runs from left to right, unlike the top-to-bottom one of paintBand().
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, s.backColor1);
    g.setColorAt(1, s.backColor2);
    p.fillRect(rect(), g);
}
