#pragma once
// The ribbon: a bar of tabs, each showing a page of groups of buttons. Every
// caption may carry a caption id, looked up in the style's caption file each time
// the captions are redrawn.
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;
class RibbonStyle;

class RibbonButton : public QToolButton {
    Q_OBJECT
public:
    RibbonButton(RibbonStyle* style, const QString& name, const QString& caption, const QString& captionId = {},
                 QWidget* parent = nullptr);

    // Help balloon shown while the mouse rests on the button.
    void setHelp(const QString& title, const QString& text, const QString& titleId = {}, const QString& textId = {});
    QString helpTitle() const;
    QString helpText() const;
    QString designedCaption() const { return caption_; }
    void retranslate();

private:
    void restyle();

    RibbonStyle* style_;
    QString caption_, captionId_;
    QString helpTitle_, helpTitleId_, helpText_, helpTextId_;
};

class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    RibbonGroup(RibbonStyle* style, const QString& name, const QString& title, const QString& titleId = {},
                QWidget* parent = nullptr);

    RibbonButton* addButton(const QString& name, const QString& caption, const QString& captionId = {},
                            const QIcon& icon = {});
    void addWidget(QWidget* w);
    RibbonButton* button(const QString& name) const;
    QList<RibbonButton*> buttons() const { return buttons_; }
    QString title() const;
    // The small button in the group's corner; clicks come as cornerClicked().
    QToolButton* cornerButton() const { return corner_; }
    void retranslate();

signals:
    void buttonClicked(const QString& name);
    void cornerClicked();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void restyle();

    RibbonStyle* style_;
    QString title_, titleId_;
    QHBoxLayout* row_;
    QLabel* titleLabel_;
    QToolButton* corner_;
    QList<RibbonButton*> buttons_;
};

class RibbonPage : public QWidget {
    Q_OBJECT
public:
    RibbonPage(RibbonStyle* style, const QString& name, QWidget* parent = nullptr);

    RibbonGroup* addGroup(const QString& name, const QString& title, const QString& titleId = {});
    RibbonGroup* group(const QString& name) const;
    QList<RibbonGroup*> groups() const { return groups_; }
    // A button of any group of the page.
    RibbonButton* button(const QString& name) const;
    void retranslate();

signals:
    void buttonClicked(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    RibbonStyle* style_;
    QHBoxLayout* row_;
    QList<RibbonGroup*> groups_;
};

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(RibbonStyle* style, QWidget* parent = nullptr);

    // A tab with its page; the access key (Alt+key) presses the tab like a click.
    void addTab(const QString& name, const QString& caption, const QString& captionId, RibbonPage* page,
                QChar accessKey = {});
    // A tab without a page: pressing it signals tabActivated() and it never becomes
    // the selected tab.
    void addActionTab(const QString& name, const QString& caption, const QString& captionId, QChar accessKey = {});

    // A hidden tab keeps its page but cannot be selected, by mouse or access key.
    void setTabShown(const QString& name, bool shown);
    bool isTabShown(const QString& name) const;
    // False for a hidden tab, an action tab or an unknown name.
    bool selectTab(const QString& name);
    QString currentTab() const;
    // Presses the tab whose access key this is, as Alt+key does; false when none is shown.
    bool pressAccessKey(QChar key);
    // Presses the tab as a click does.
    bool pressTab(const QString& name);

    RibbonPage* page(const QString& name) const;
    RibbonButton* button(const QString& name) const;
    QTabBar* tabBar() const { return tabs_; }
    QString tabCaption(const QString& name) const;
    void retranslate();

signals:
    // A shown tab was pressed (by mouse or access key), an action tab included.
    void tabActivated(const QString& name);
    void currentTabChanged(const QString& name);
    void buttonClicked(const QString& name);

private:
    struct Tab {
        QString name, caption, captionId;
        RibbonPage* page = nullptr;
        QChar key;
        bool shown = true;
    };
    void addEntry(const Tab& t);
    int indexOf(const QString& name) const;
    void onCurrentChanged(int index);
    void onPressed(int index);
    void slideIn(QWidget* page);
    void restyle();
    bool eventFilter(QObject* o, QEvent* e) override;

    RibbonStyle* style_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QList<Tab> entries_;
    int current_ = -1;
    bool reverting_ = false;
};
