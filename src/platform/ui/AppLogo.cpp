/*
 * Draws a banner label: a gradient band, a small truck picture, the label's text in enlarged bold
 * and an optional smaller subtitle below it. Colours are read from the style at each paint, so its
 * change signal needs only a repaint. The size hint and the painting repeat the same font scaling
 * and margins and must be changed together.
 */
#include "platform/ui/AppLogo.h"

#include "platform/ui/RibbonStyle.h"

#include <QLinearGradient>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>

namespace {
const StyleSettings& settingsOf(const RibbonStyle* style)
{
    // Static because a reference to it is returned; it serves labels built without a style.
    static const StyleSettings defaults;
    return style ? style->settings() : defaults;
}
constexpr int kPicture = 40;
constexpr int kMargin = 6;
}  // namespace

AppLogo::AppLogo(const QString& title, QWidget* parent, RibbonStyle* style) : QLabel(title, parent), style_(style)
{
    setObjectName(QStringLiteral("myapplogo"));
    // QWidget::update is overloaded; the empty qOverload picks the one without arguments.
    if (style) connect(style, &RibbonStyle::changed, this, qOverload<>(&QWidget::update));
}

void AppLogo::setSubtitle(const QString& subtitle)
{
    subtitle_ = subtitle;
    // The size hint depends on the subtitle's width, so layouts must ask for it again.
    updateGeometry();
    update();
}

QColor AppLogo::bandTop() const { return settingsOf(style_).backColor1; }
QColor AppLogo::bandBottom() const { return settingsOf(style_).backColor2; }
QColor AppLogo::textColour() const { return settingsOf(style_).fontColor; }

QSize AppLogo::sizeHint() const
{
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    const int width = QFontMetrics(big).horizontalAdvance(text());
    const int sub = subtitle_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(subtitle_);
    // Three margins: left of the picture, between picture and text, and right. A 100-pixel title
    // with no subtitle gives 18 + 40 + 100 = 158 by 52.
    return {kMargin * 3 + kPicture + std::max(width, sub), kPicture + kMargin * 2};
}

void AppLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, bandTop());
    band.setColorAt(1, bandBottom());
    p.fillRect(rect(), band);

    // The picture: a loaded truck on a road, in the style's colours.
    const QRectF pic(kMargin, (height() - kPicture) / 2.0, kPicture, kPicture);
    // Shapes get no outline; the text below needs a pen set again.
    p.setPen(Qt::NoPen);
    p.setBrush(settingsOf(style_).background);
    p.drawRoundedRect(pic, 6, 6);
    p.setBrush(textColour());
    p.drawRect(QRectF(pic.left() + 5, pic.top() + 14, 20, 12));    // body
    p.drawRect(QRectF(pic.left() + 26, pic.top() + 18, 9, 8));     // cab
    p.setBrush(bandTop());
    p.drawEllipse(QPointF(pic.left() + 11, pic.top() + 29), 3.5, 3.5);
    p.drawEllipse(QPointF(pic.left() + 30, pic.top() + 29), 3.5, 3.5);
    p.fillRect(QRectF(pic.left() + 3, pic.bottom() - 5, kPicture - 6, 2), bandTop());

    const int x = kMargin * 2 + kPicture;
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    p.setPen(textColour());
    p.setFont(big);
    // With a subtitle the two share a boundary 6 pixels below the middle: at height 52 the title
    // sits on y = 32 and the subtitle has the 20 pixels beneath.
    const QRect textArea(x, 0, width() - x - kMargin, subtitle_.isEmpty() ? height() : height() / 2 + 6);
    p.drawText(textArea, Qt::AlignLeft | (subtitle_.isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom), text());
    if (!subtitle_.isEmpty()) {
        p.setFont(font());
        p.setPen(settingsOf(style_).fontColorAlternate);
        p.drawText(QRect(x, height() / 2 + 6, width() - x - kMargin, height() / 2 - 6), Qt::AlignLeft | Qt::AlignTop, subtitle_);
    }
}
