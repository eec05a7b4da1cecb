/*
 * Builds a tabbed toolbar in nested levels: a bar has a tab strip and a stack of pages, a page has
 * groups, a group has buttons. Clicks go up as signals that carry the button's name, and lookups
 * go down by the same names. A tab's position in entries_ must equal its index in tabs_, so
 * addEntry appends to both together. When the style reports a change, buttons, groups and the bar
 * redo their colours and captions, and pages repaint. reverting_ mutes the tab-change handler
 * while the strip moves by itself or is put back to current_.
 */
#include "platform/ui/Ribbon.h"

#include "platform/ui/RibbonStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// A null style means default settings here and the designed captions in captionOf, so the widgets
// below work without a RibbonStyle.
StyleSettings settingsOf(const RibbonStyle* s) { return s ? s->settings() : StyleSettings{}; }
QString captionOf(const RibbonStyle* s, const QString& id, const QString& designed)
{
    return s ? s->caption(id, designed) : designed;
}
QString css(const QColor& c) { return c.name(QColor::HexRgb); }
}  // namespace

// ---- RibbonButton

RibbonButton::RibbonButton(RibbonStyle* style, const QString& name, const QString& caption, const QString& captionId,
                           QWidget* parent)
    : QToolButton(parent), style_(style), caption_(caption), captionId_(captionId)
{
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setIconSize(QSize(32, 32));
    setMinimumWidth(56);
    // With the button as context object the connection ends when the button does, so the style may
    // outlive it.
    if (style_) connect(style_, &RibbonStyle::changed, this, [this] {
            restyle();
            retranslate();
        });
    restyle();
    retranslate();
}

void RibbonButton::setHelp(const QString& title, const QString& text, const QString& titleId, const QString& textId)
{
    helpTitle_ = title;
    helpText_ = text;
    helpTitleId_ = titleId;
    helpTextId_ = textId;
    // The tool tip is built only in retranslate, so new help texts show only after this call.
    retranslate();
}

QString RibbonButton::helpTitle() const { return captionOf(style_, helpTitleId_, helpTitle_); }
QString RibbonButton::helpText() const { return captionOf(style_, helpTextId_, helpText_); }

void RibbonButton::retranslate()
{
    QString text = captionOf(style_, captionId_, caption_);
    // A single "&" would be taken as a mnemonic mark and vanish: "R&D" is set as "R&&D" and shows
    // as "R&D".
    setText(text.replace(u'&', QLatin1String("&&")));
    const QString t = helpTitle(), h = helpText();
    // With both texts empty the tip is cleared, since the markup alone would count as a tip.
    // Escaping keeps a less-than sign in a text from being read as markup.
    if (t.isEmpty() && h.isEmpty()) setToolTip({});
    else setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(t.toHtmlEscaped(), h.toHtmlEscaped()));
}

void RibbonButton::restyle()
{
    const StyleSettings s = settingsOf(style_);
    // The transparent border takes the same one pixel as the hover border, so a button does not
    // shift under the mouse. The colours fill %1 to %6 in the order given.
    setStyleSheet(QStringLiteral("QToolButton { color: %1; border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
                                 " QToolButton:hover { color: %2; border: 1px solid %3;"
                                 " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %4, stop:1 %5); }"
                                 " QToolButton:disabled { color: %6; }")
                      .arg(css(s.buttonFontColor), css(s.selectedButtonFontColor), css(s.linesColor),
                           css(s.selectedColor1), css(s.selectedColor2), css(s.inEditForeDisable)));
    QFont f = font();
    f.setFamily(s.fontName);
    setFont(f);
}

// ---- RibbonGroup

RibbonGroup::RibbonGroup(RibbonStyle* style, const QString& name, const QString& title, const QString& titleId,
                         QWidget* parent)
    : QFrame(parent), style_(style), title_(title), titleId_(titleId)
{
    setObjectName(name);
    // Maximum keeps a group no wider than its contents need, leaving spare width to the stretch at
    // the end of the page.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 2);
    lay->setSpacing(2);
    row_ = new QHBoxLayout;
    row_->setSpacing(2);
    // The stretch factor gives extra height to the button row, which keeps the title line at the
    // bottom.
    lay->addLayout(row_, 1);
    auto* bottom = new QHBoxLayout;
    titleLabel_ = new QLabel(this);
    titleLabel_->setAlignment(Qt::AlignCenter);
    bottom->addWidget(titleLabel_, 1);
    corner_ = new QToolButton(this);
    corner_->setObjectName(QStringLiteral("corner"));
    corner_->setAutoRaise(true);
    corner_->setText(QStringLiteral("↘"));
    corner_->setFixedSize(14, 14);
    bottom->addWidget(corner_);
    lay->addLayout(bottom);
    connect(corner_, &QToolButton::clicked, this, &RibbonGroup::cornerClicked);
    if (style_) connect(style_, &RibbonStyle::changed, this, [this] {
            restyle();
            retranslate();
        });
    restyle();
    retranslate();
}

RibbonButton* RibbonGroup::addButton(const QString& name, const QString& caption, const QString& captionId,
                                     const QIcon& icon)
{
    auto* b = new RibbonButton(style_, name, caption, captionId, this);
    if (!icon.isNull()) b->setIcon(icon);
    row_->addWidget(b);
    buttons_.append(b);
    // The name is captured by value, so the signal carries the name given here even if the object
    // name changes later.
    connect(b, &QToolButton::clicked, this, [this, name] { emit buttonClicked(name); });
    return b;
}

// A widget added this way is not in buttons_, so button() does not find it and its clicks are not
// passed on.
void RibbonGroup::addWidget(QWidget* w) { row_->addWidget(w); }

RibbonButton* RibbonGroup::button(const QString& name) const
{
    for (RibbonButton* b : buttons_)
        if (b->objectName() == name) return b;
    return nullptr;
}

QString RibbonGroup::title() const { return captionOf(style_, titleId_, title_); }

void RibbonGroup::retranslate()
{
    titleLabel_->setText(title());
    titleLabel_->setVisible(!title().isEmpty());
}

void RibbonGroup::restyle()
{
    const StyleSettings s = settingsOf(style_);
    titleLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(css(s.fontColor)));
    QFont f = titleLabel_->font();
    f.setFamily(s.fontName);
    titleLabel_->setFont(f);
    // The outline is drawn in paintEvent from the settings, so a change of style needs a repaint
    // as well.
    update();
}

void RibbonGroup::paintEvent(QPaintEvent*)
{
    const StyleSettings s = settingsOf(style_);
    if (!s.seeOutlineGroup) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(s.linesColor);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen is centred on its path. Inset by half a pixel, the outline of a group 100
    // wide runs from 0.5 to 99.5 and fills whole pixels inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// ---- RibbonPage

RibbonPage::RibbonPage(RibbonStyle* style, const QString& name, QWidget* parent) : QWidget(parent), style_(style)
{
    setObjectName(name);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 3, 4, 3);
    row_->setSpacing(4);
    // This stretch must stay the last item: it pushes the groups to the left, and addGroup inserts
    // before it.
    row_->addStretch();
    if (style_) connect(style_, &RibbonStyle::changed, this, qOverload<>(&QWidget::update));
}

RibbonGroup* RibbonPage::addGroup(const QString& name, const QString& title, const QString& titleId)
{
    auto* g = new RibbonGroup(style_, name, title, titleId, this);
    // Inserts just before the stretch: with two groups present the count is 3 and the new group
    // goes in at 2.
    row_->insertWidget(row_->count() - 1, g);
    groups_.append(g);
    connect(g, &RibbonGroup::buttonClicked, this, &RibbonPage::buttonClicked);
    return g;
}

RibbonGroup* RibbonPage::group(const QString& name) const
{
    for (RibbonGroup* g : groups_)
        if (g->objectName() == name) return g;
    return nullptr;
}

// Searches the groups in order and takes the first match, so a name used twice on a page reaches
// only the earlier button.
RibbonButton* RibbonPage::button(const QString& name) const
{
    for (RibbonGroup* g : groups_)
        if (RibbonButton* b = g->button(name)) return b;
    return nullptr;
}

void RibbonPage::retranslate()
{
    for (RibbonGroup* g : groups_) {
        g->retranslate();
        for (RibbonButton* b : g->buttons()) b->retranslate();
    }
}

void RibbonPage::paintEvent(QPaintEvent*)
{
    paintBand(this, settingsOf(style_));
}

// ---- RibbonBar

RibbonBar::RibbonBar(RibbonStyle* style, QWidget* parent) : QWidget(parent), style_(style)
{
    setObjectName(QStringLiteral("ribbonBar"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("ribbonTabs"));
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // Without tracking, moves arrive only while a mouse button is down, and the hover switching in
    // eventFilter would not work.
    tabs_->setMouseTracking(true);
    tabs_->installEventFilter(this);
    lay->addWidget(tabs_);
    stack_ = new QStackedWidget(this);
    stack_->setFixedHeight(96);
    lay->addWidget(stack_);
    connect(tabs_, &QTabBar::currentChanged, this, &RibbonBar::onCurrentChanged);
    if (style_) connect(style_, &RibbonStyle::changed, this, [this] {
            restyle();
            retranslate();
        });
    restyle();
}

void RibbonBar::addTab(const QString& name, const QString& caption, const QString& captionId, RibbonPage* page,
                       QChar accessKey)
{
    // The page must be in the stack before addEntry, which may make it the current widget at once.
    // A null page gives the same entry as addActionTab.
    if (page) {
        stack_->addWidget(page);
        connect(page, &RibbonPage::buttonClicked, this, &RibbonBar::buttonClicked);
    }
    addEntry({name, caption, captionId, page, accessKey, true});
}

void RibbonBar::addActionTab(const QString& name, const QString& caption, const QString& captionId, QChar accessKey)
{
    addEntry({name, caption, captionId, nullptr, accessKey, true});
}

void RibbonBar::addEntry(const Tab& t)
{
    entries_.append(t);
    reverting_ = true;  // the first tab added becomes current by itself
    tabs_->addTab(captionOf(style_, t.captionId, t.caption).replace(u'&', QLatin1String("&&")));
    reverting_ = false;
    // The first tab with a page becomes current. current_ is set before the strip moves, so
    // onCurrentChanged finds nothing new and returns: the first page opens without a slide or
    // currentTabChanged, and the stack is set here. After one action tab, a first page gets index
    // 1.
    if (current_ < 0 && t.page) {
        current_ = int(entries_.size()) - 1;
        tabs_->setCurrentIndex(current_);
        stack_->setCurrentWidget(t.page);
    } else if (current_ >= 0) {
        reverting_ = true;
        tabs_->setCurrentIndex(current_);
        reverting_ = false;
    }
    if (!t.key.isNull()) {
        // The shortcut stays in place while its tab is hidden; pressAccessKey does the check for
        // that.
        auto* sc = new QShortcut(QKeySequence(Qt::ALT | t.key.toUpper().unicode()), this);
        const QChar key = t.key;
        connect(sc, &QShortcut::activated, this, [this, key] { pressAccessKey(key); });
    }
}

int RibbonBar::indexOf(const QString& name) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return i;
    return -1;
}

void RibbonBar::setTabShown(const QString& name, bool shown)
{
    const int i = indexOf(name);
    if (i < 0) return;
    entries_[i].shown = shown;
    // Hiding the current tab makes QTabBar move to another one. With the handler muted, current_
    // and the page in the stack stay as they are.
    reverting_ = true;
    tabs_->setTabVisible(i, shown);
    if (current_ >= 0) tabs_->setCurrentIndex(current_);
    reverting_ = false;
}

bool RibbonBar::isTabShown(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 && entries_[i].shown;
}

// Opens a page without emitting tabActivated; the rest happens in onCurrentChanged. Returns true
// also when the tab is already current, and false for an unknown, hidden or action tab.
bool RibbonBar::selectTab(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0 || !entries_[i].shown || !entries_[i].page) return false;
    tabs_->setCurrentIndex(i);
    return true;
}

QString RibbonBar::currentTab() const { return current_ >= 0 ? entries_[current_].name : QString(); }

bool RibbonBar::pressAccessKey(QChar key)
{
    // Case is ignored and hidden tabs are passed over, so a hidden tab does not block a later
    // shown one with the same key.
    for (const Tab& t : entries_)
        if (!t.key.isNull() && t.key.toUpper() == key.toUpper() && t.shown) return pressTab(t.name);
    return false;
}

bool RibbonBar::pressTab(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0 || !entries_[i].shown) return false;
    // As with a mouse press, tabActivated comes before the page changes. selectTab looks the tab
    // up again, so a handler that hides it keeps its page from opening.
    onPressed(i);
    if (entries_[i].page) selectTab(name);
    return true;
}

// Emitted on a press of the current tab too, whereas currentTabChanged needs a real change.
void RibbonBar::onPressed(int index) { emit tabActivated(entries_[index].name); }

void RibbonBar::onCurrentChanged(int index)
{
    if (reverting_ || index < 0 || index >= entries_.size()) return;
    const Tab& t = entries_[index];
    // The strip has already moved when this runs, so a tab that cannot be opened is undone by
    // moving back, muted to keep this handler from acting on its own correction.
    if (!t.page || !t.shown) {
        reverting_ = true;
        tabs_->setCurrentIndex(current_);
        reverting_ = false;
        return;
    }
    if (index == current_) return;
    // Updated before the signal, so a handler that calls currentTab gets the new tab.
    current_ = index;
    stack_->setCurrentWidget(t.page);
    if (settingsOf(style_).showAnimationPage) slideIn(t.page);
    emit currentTabChanged(t.name);
}

void RibbonBar::slideIn(QWidget* page)
{
    // Held to 1 to 9 so that the duration stays positive: 1 takes 360 ms, 5 takes 200 ms and 9
    // takes 40 ms. A setting of 0 counts as 1.
    const int faster = qBound(1, settingsOf(style_).animationFaster, 9);
    auto* anim = new QPropertyAnimation(page, "pos", page);
    anim->setDuration(40 * (10 - faster));
    // Positions are relative to the stack, so the page starts just beyond its right edge and ends
    // filling it.
    anim->setStartValue(QPoint(stack_->width(), 0));
    anim->setEndValue(QPoint(0, 0));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

bool RibbonBar::eventFilter(QObject* o, QEvent* e)
{
    if (o != tabs_) return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        const int i = tabs_->tabAt(me->position().toPoint());
        // Swallows presses beside the tabs and those of other mouse buttons.
        if (i < 0 || me->button() != Qt::LeftButton) return true;
        // A double click arrives as a press followed by this second event, so only the press
        // counts and tabActivated is emitted once.
        if (e->type() == QEvent::MouseButtonPress) onPressed(i);
        if (!entries_[i].page) return true;  // an action tab is never selected
        // Passed on, so that QTabBar selects the tab itself and onCurrentChanged follows.
        return false;
    }
    case QEvent::MouseMove: {
        if (!settingsOf(style_).autoTabClick) return false;
        const int i = tabs_->tabAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        // Hovering switches the page without tabActivated, as nothing was pressed.
        if (i >= 0 && entries_[i].page && entries_[i].shown && i != current_) tabs_->setCurrentIndex(i);
        return false;
    }
    // QTabBar would change the tab on a turn of the wheel.
    case QEvent::Wheel: return true;
    default: return false;
    }
}

RibbonPage* RibbonBar::page(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 ? entries_[i].page : nullptr;
}

RibbonButton* RibbonBar::button(const QString& name) const
{
    for (const Tab& t : entries_)
        if (t.page)
            if (RibbonButton* b = t.page->button(name)) return b;
    return nullptr;
}

// Gives the caption with "&" as it is; the doubling is done only where the text goes to the tab
// strip.
QString RibbonBar::tabCaption(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 ? captionOf(style_, entries_[i].captionId, entries_[i].caption) : QString();
}

void RibbonBar::retranslate()
{
    for (int i = 0; i < entries_.size(); ++i) {
        tabs_->setTabText(i, tabCaption(entries_[i].name).replace(u'&', QLatin1String("&&")));
        if (entries_[i].page) entries_[i].page->retranslate();
    }
}

void RibbonBar::restyle()
{
    const StyleSettings s = settingsOf(style_);
    // The selector limits the background to the bar itself, so the child widgets do not take it
    // over. The tab rules reach tabs_ because it is a child of the bar.
    setStyleSheet(QStringLiteral("#ribbonBar { background-color: %1; }"
                                 " QTabBar::tab { color: %2; background: transparent; padding: 4px 14px;"
                                 " border: 1px solid transparent; border-bottom: none; margin-top: 2px; }"
                                 " QTabBar::tab:selected { color: %3; border: 1px solid %4; border-bottom: none;"
                                 " background: %5; }")
                      .arg(css(s.background), css(s.tabFontColor), css(s.selectedTabFontColor), css(s.linesColor),
                           css(style_ ? style_->lightened(s.backColor1) : s.backColor1)));
    QFont f = tabs_->font();
    f.setFamily(s.fontName);
    tabs_->setFont(f);
}
