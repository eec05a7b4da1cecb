#pragma once
// Grids and panels in the style's colours and font. Any QTableView takes the look
// through styleGrid() and keeps it after a change of style.
#include <QTableView>
#include <QWidget>

class QLabel;
class RibbonStyle;

// Whole-row selection marked also without the focus, rows `rowHeight` high, no row header.
void styleGrid(QTableView* view, const RibbonStyle* style, int rowHeight = 20);

// A picture with a title and a subtitle, for the top of a screen.
class LogoPanel : public QWidget {
    Q_OBJECT
public:
    LogoPanel(RibbonStyle* style, const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QString title() const;
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void restyle();

    RibbonStyle* style_;
    QLabel* picture_;
    QLabel* title_;
    QLabel* subtitle_;
};
