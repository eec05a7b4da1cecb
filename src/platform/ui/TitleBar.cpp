/*
 * Draws a caption strip and gives a frameless window the handling a system frame would offer.
 * Actions go to window(), the top-level widget around the bar, so the bar needs no pointer to its
 * owner. Font and colours come from the style, or from default StyleSettings when it is null, and
 * are taken again on its changed signal. For dragging, a left press stores the grip point, moves
 * apply it and a release ends it.
 */
#include "platform/ui/TitleBar.h"

#include "platform/ui/RibbonStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

TitleBar::TitleBar(RibbonStyle* style, QWidget* parent, Controls controls) : QWidget(parent), style_(style)
{
    setFixedHeight(30);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(6, 0, 2, 0);
    lay->setSpacing(4);
    icon_ = new QLabel(this);
    icon_->hide();
    lay->addWidget(icon_);
    quick_ = new QHBoxLayout;
    quick_->setSpacing(1);
    lay->addLayout(quick_);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("titleCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    // The caption covers most of the strip. Letting the mouse through hands presses on it to the
    // bar, so dragging and double-clicks work there too.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stretch gives the caption all spare width and pushes the controls to the right edge.
    lay->addWidget(caption_, 1);

    auto control = [&](QStyle::StandardPixmap pix, const QString& name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setIcon(this->style()->standardIcon(pix));
        b->setFixedSize(26, 24);
        lay->addWidget(b);
        return b;
    };
    // A control that was not asked for leaves its pointer null; controlButton() passes that on,
    // and the double-click handler tests max_ for it.
    if (controls & Minimize) {
        min_ = control(QStyle::SP_TitleBarMinButton, QStringLiteral("minimize"));
        connect(min_, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    }
    if (controls & Maximize) {
        max_ = control(QStyle::SP_TitleBarMaxButton, QStringLiteral("maximize"));
        connect(max_, &QToolButton::clicked, this, &TitleBar::maximize);
    }
    if (controls & Close) {
        close_ = control(QStyle::SP_TitleBarCloseButton, QStringLiteral("close"));
        // The same close request as the window manager's close.
        connect(close_, &QToolButton::clicked, this, [this] {
            // The signal goes first, so directly connected listeners run while the window is still
            // open.
            emit closeRequested();
            window()->close();
        });
    }
    blink_.setInterval(700);
    connect(&blink_, &QTimer::timeout, this, [this] { caption_->setVisible(!caption_->isVisible()); });
    if (style_) connect(style_, &RibbonStyle::changed, this, &TitleBar::restyle);
    restyle();
}

void TitleBar::setCaption(const QString& text) { caption_->setText(text); }
QString TitleBar::caption() const { return caption_->text(); }
// Asks the label's own state. isVisible() would also be false while the window itself is not yet
// shown.
bool TitleBar::isCaptionShown() const { return !caption_->isHidden(); }

void TitleBar::setIcon(const QIcon& icon)
{
    icon_->setPixmap(icon.pixmap(16, 16));
    icon_->setVisible(!icon.isNull());
}

void TitleBar::setBlinking(bool on)
{
    if (on) {
        // Switching on again while blinking leaves the rhythm alone.
        if (!blink_.isActive()) {
            caption_->hide();  // the first blink at once
            blink_.start();
        }
        return;
    }
    blink_.stop();
    // The timer may have stopped in a hidden phase.
    caption_->show();
}

QToolButton* TitleBar::addQuickButton(const QString& name, const QIcon& icon, const QString& toolTip)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(icon);
    b->setToolTip(toolTip);
    // Without an icon the first letter of the tool tip stands in, "S" for "Save".
    if (icon.isNull()) b->setText(toolTip.left(1));
    b->setFixedSize(24, 24);
    quick_->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, name] { emit quickButtonClicked(name); });
    return b;
}

QToolButton* TitleBar::quickButton(const QString& name) const
{
    // Searches only the quick buttons, so the names "minimize", "maximize" and "close" do not find
    // the window controls.
    for (int i = 0; i < quick_->count(); ++i)
        if (auto* b = qobject_cast<QToolButton*>(quick_->itemAt(i)->widget()); b && b->objectName() == name) return b;
    return nullptr;
}

QToolButton* TitleBar::controlButton(Control c) const
{
    switch (c) {
    case Minimize: return min_;
    case Maximize: return max_;
    case Close: return close_;
    }
    return nullptr;
}

// Shared by the button and the double-click. The signal comes in both modes, before any change of
// the window's state.
void TitleBar::maximize()
{
    emit maximizeRequested();
    if (!maximizeToggles_) return;
    QWidget* w = window();
    if (w->isMaximized()) w->showNormal();
    else w->showMaximized();
}

void TitleBar::restyle()
{
    const StyleSettings s = style_ ? style_->settings() : StyleSettings{};
    caption_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(s.fontColor.name()));
    QFont f = caption_->font();
    f.setFamily(s.fontName);
    caption_->setFont(f);
    update();
}

void TitleBar::paintEvent(QPaintEvent*)
{
    paintBand(this, style_ ? style_->settings() : StyleSettings{}, BandLine::Bottom);
}

void TitleBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    dragging_ = true;
    // The distance from the window's corner to the mouse stays fixed during a drag. A press at
    // (300, 210) on a window at (200, 200) stores (100, 10); moving to (350, 260) puts the window
    // at (250, 250).
    dragOffset_ = e->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent* e)
{
    // Testing the held button as well keeps a missed release from dragging on. A maximised window
    // stays where it is.
    if (dragging_ && (e->buttons() & Qt::LeftButton) && !window()->isMaximized())
        window()->move(e->globalPosition().toPoint() - dragOffset_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void TitleBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && max_) maximize();
}
