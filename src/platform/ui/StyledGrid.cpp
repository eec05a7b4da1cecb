/*
 * Gives table views and a title panel the look of a RibbonStyle and renews it when the style
 * changes. styleGrid() sets a view up once and ties it to the changed signal. LogoPanel copies
 * fonts and text colours into its labels in restyle(), but reads its background colours at each
 * paint. Both accept a null style: the grid then adjusts only its own palette, and the panel uses
 * default StyleSettings.
 */
#include "platform/ui/StyledGrid.h"

#include "platform/ui/RibbonStyle.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

void styleGrid(QTableView* view, const RibbonStyle* style, int rowHeight)
{
    if (!view) return;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    // With the minimum equal to the default, a row cannot become lower than rowHeight.
    view->verticalHeader()->setMinimumSectionSize(rowHeight);
    if (style) {
        style->apply(view);
        // The view is the context object, so the connection ends with it. Each call adds another
        // connection, so one call per view is enough.
        QObject::connect(style, &RibbonStyle::changed, view, [view, style] { style->apply(view); });
    } else {
        QPalette p = view->palette();
        // Copying the active colours keeps the selected row equally marked while the view is
        // inactive.
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        view->setPalette(p);
    }
}

LogoPanel::LogoPanel(RibbonStyle* style, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), style_(style)
{
    setObjectName(QStringLiteral("logoPanel"));
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(6, 4, 6, 4);
    picture_ = new QLabel(this);
    picture_->hide();
    title_ = new QLabel(title, this);
    subtitle_ = new QLabel(subtitle, this);
    lay->addWidget(picture_, 0, 0, 2, 1);
    lay->addWidget(title_, 0, 1);
    lay->addWidget(subtitle_, 1, 1);
    lay->setColumnStretch(1, 1);
    if (style_) connect(style_, &RibbonStyle::changed, this, &LogoPanel::restyle);
    restyle();
}

void LogoPanel::setPicture(const QPixmap& picture)
{
    picture_->setPixmap(picture);
    // A null picture hides the label, so the titles move to the left edge.
    picture_->setVisible(!picture.isNull());
}
void LogoPanel::setTitle(const QString& t) { title_->setText(t); }
void LogoPanel::setSubtitle(const QString& t) { subtitle_->setText(t); }
QString LogoPanel::title() const { return title_->text(); }
QString LogoPanel::subtitle() const { return subtitle_->text(); }

void LogoPanel::restyle()
{
    const StyleSettings s = style_ ? style_->settings() : StyleSettings{};
    QFont f = font();
    f.setFamily(s.fontName);
    QFont big = f;
    big.setBold(true);
    // A 10 point font gives a 14 point title.
    big.setPointSizeF(f.pointSizeF() * 1.4);
    title_->setFont(big);
    subtitle_->setFont(f);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(s.fontColor.name()));
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(s.fontColorAlternate.name()));
    // The labels repaint themselves, but the gradient is drawn in paintEvent() and has to be
    // requested.
    update();
}

void LogoPanel::paintEvent(QPaintEvent*)
{
    const StyleSettings s = style_ ? style_->settings() : StyleSettings{};
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, s.backColor2);
    g.setColorAt(1, s.backColor1);
    p.fillRect(rect(), g);
    p.setPen(s.shadowColor);
    p.drawLine(0, height() - 1, width(), height() - 1);
}
