#pragma once
// Collapsible side bar: a title that folds the bar into a narrow strip with the
// title on its side, and scrolling content of folding button groups and a month
// calendar. Place it in a QSplitter for a draggable right edge.
#include <QCalendarWidget>
#include <QIcon>
#include <QList>
#include <QWidget>

class Clock;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RibbonStyle;

class SideBarGroup : public QWidget {
    Q_OBJECT
public:
    SideBarGroup(RibbonStyle* style, const QString& name, const QString& title, const QIcon& icon = {},
                 QWidget* parent = nullptr);

    QPushButton* addButton(const QString& name, const QString& caption, const QIcon& icon = {});
    QPushButton* button(const QString& name) const;
    QList<QPushButton*> buttons() const { return buttons_; }
    QString title() const;
    QPushButton* header() const { return header_; }
    // Folded, only the title shows; clicking the title switches.
    void setFolded(bool folded);
    bool isFolded() const { return folded_; }

signals:
    void buttonClicked(const QString& name);
    void foldedChanged(bool folded);

private:
    void restyle();

    RibbonStyle* style_;
    QPushButton* header_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    QList<QPushButton*> buttons_;
    bool folded_ = false;
};

// Month calendar with week numbers; the first day of the week, the non-working days
// (drawn in red) and the font come from the style, and today from the clock.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    MonthCalendar(RibbonStyle* style, const Clock* clock, QWidget* parent = nullptr);

    // Shows and selects today.
    void showToday();
    QDate today() const;
    int year() const { return selectedDate().year(); }
    int month() const { return selectedDate().month(); }
    int day() const { return selectedDate().day(); }
    void setYear(int y);
    void setMonth(int m);
    void setDay(int d);

signals:
    void dayClicked(const QDate& date);

private:
    void setDate(int y, int m, int d);
    void restyle();

    RibbonStyle* style_;
    const Clock* clock_;
    QDate marked_;
};

class SideBar : public QWidget {
    Q_OBJECT
public:
    explicit SideBar(RibbonStyle* style, QWidget* parent = nullptr);

    void setTitle(const QString& caption, const QString& captionId = {});
    QString title() const;

    SideBarGroup* addGroup(const QString& name, const QString& title, const QIcon& icon = {});
    MonthCalendar* addCalendar(const Clock* clock);
    void addWidget(QWidget* w);
    QList<SideBarGroup*> groups() const { return groups_; }
    // A button of any group.
    QPushButton* button(const QString& name) const;

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return collapsed_; }
    QWidget* titleButton() const;
    QWidget* strip() const;

signals:
    void collapsedChanged(bool collapsed);
    void buttonClicked(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void restyle();

    RibbonStyle* style_;
    QString caption_, captionId_;
    QToolButton* title_;
    QWidget* strip_;
    QScrollArea* scroll_;
    QVBoxLayout* content_;
    QList<SideBarGroup*> groups_;
    bool collapsed_ = false;
    int openWidth_ = 0;
};
