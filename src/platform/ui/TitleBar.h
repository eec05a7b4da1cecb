#pragma once
// Themed caption strip for frameless windows: icon, caption, quick buttons and the
// minimise, maximise and close controls. Dragging it moves the window.
#include <QIcon>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class QLabel;
class QHBoxLayout;
class QToolButton;
class RibbonStyle;

class TitleBar : public QWidget {
    Q_OBJECT
public:
    enum Control { Minimize = 1, Maximize = 2, Close = 4 };
    Q_DECLARE_FLAGS(Controls, Control)

    explicit TitleBar(RibbonStyle* style, QWidget* parent = nullptr, Controls controls = Controls(Minimize | Maximize | Close));

    void setCaption(const QString& text);
    QString caption() const;
    bool isCaptionShown() const;
    void setIcon(const QIcon& icon);

    // Blinks the caption every 0.7 s while on; the caption stays shown when off.
    void setBlinking(bool on);
    bool isBlinking() const { return blink_.isActive(); }

    // A small button left of the caption; clicks also come as quickButtonClicked(name).
    QToolButton* addQuickButton(const QString& name, const QIcon& icon, const QString& toolTip);
    QToolButton* quickButton(const QString& name) const;
    QToolButton* controlButton(Control c) const;

    // Off: the maximise button and a double-click only signal maximizeRequested(),
    // for windows that size themselves.
    void setMaximizeToggles(bool on) { maximizeToggles_ = on; }

signals:
    void quickButtonClicked(const QString& name);
    void maximizeRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void restyle();
    void maximize();

    RibbonStyle* style_;
    QLabel* icon_;
    QLabel* caption_;
    QHBoxLayout* quick_;
    QToolButton* min_ = nullptr;
    QToolButton* max_ = nullptr;
    QToolButton* close_ = nullptr;
    QTimer blink_;
    bool dragging_ = false;
    QPoint dragOffset_;
    bool maximizeToggles_ = true;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TitleBar::Controls)
