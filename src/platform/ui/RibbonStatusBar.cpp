/*
 * Shows a message at the left of a thin strip and the date and time at its right. A timer drives
 * the date and time through refreshClock(), while the style's changed() signal drives caption,
 * colours and font through restyle(). Both pointers may be null: without a style the default
 * settings apply, and without a clock the date and time stay empty.
 */
#include "platform/ui/RibbonStatusBar.h"

#include "common/Clock.h"
#include "platform/ui/RibbonStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

RibbonStatusBar::RibbonStatusBar(RibbonStyle* style, const Clock* clock, QWidget* parent)
    : QWidget(parent), style_(style), clock_(clock)
{
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(24);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(8, 0, 8, 0);
    message_ = new QLabel(this);
    date_ = new QLabel(this);
    time_ = new QLabel(this);
    lay->addWidget(message_, 1);
    lay->addWidget(date_);
    lay->addSpacing(12);
    lay->addWidget(time_);
    // The timer starts at 100 ms and its first tick raises the interval to 1000 ms; later ticks
    // set the same value again.
    connect(&timer_, &QTimer::timeout, this, [this] {
        refreshClock();
        timer_.setInterval(1000);
    });
    timer_.start(100);  // the first time shortly after opening
    if (style_) connect(style_, &RibbonStyle::changed, this, &RibbonStatusBar::restyle);
    restyle();
}

QString RibbonStatusBar::message() const { return message_->text(); }
QString RibbonStatusBar::dateText() const { return date_->text(); }
QString RibbonStatusBar::timeText() const { return time_->text(); }

void RibbonStatusBar::refreshClock()
{
    if (!clock_) return;
    // One reading serves both labels, so around midnight the date and the time still belong
    // together.
    const QDateTime now = clock_->now();
    date_->setText(QLocale().toString(now.date(), QLocale::LongFormat));  // the program's locale (Korean)
    time_->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

void RibbonStatusBar::restyle()
{
    message_->setText(style_ ? style_->caption(QStringLiteral("OTH006"), QStringLiteral("Ready")) : QStringLiteral("Ready"));
    const StyleSettings s = style_ ? style_->settings() : StyleSettings{};
    for (QLabel* l : {message_, date_, time_}) {
        l->setStyleSheet(QStringLiteral("color: %1;").arg(s.fontColor.name()));
        QFont f = l->font();
        f.setFamily(s.fontName);
        l->setFont(f);
    }
    update();
}

void RibbonStatusBar::paintEvent(QPaintEvent*)
{
    paintBand(this, style_ ? style_->settings() : StyleSettings{}, BandLine::Top);
}
