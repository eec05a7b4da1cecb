#pragma once
// The logo panel myapplogo that the registers place at their top: a picture and two
// text lines, a title and a subtitle, in the colours and font of the shared style.
#include <QLabel>
#include <QPointer>

class RibbonStyle;

class AppLogo : public QLabel {
    Q_OBJECT

public:
    // text() is the title. Without a style the default style's colours are used.
    AppLogo(const QString& title, QWidget* parent = nullptr, RibbonStyle* style = nullptr);
    void setSubtitle(const QString& subtitle);
    const QString& subtitle() const { return subtitle_; }
    // The colours it paints with now: band top, band bottom, text.
    QColor bandTop() const;
    QColor bandBottom() const;
    QColor textColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<RibbonStyle> style_;
    QString subtitle_;
};
using myapplogo = AppLogo;
