#pragma once
// The client and site search boxes 거래처명 and 현장명 (over the list serch) and the
// date containers 시작일자 and 끝일자.
#include "context/AppContext.h"
#include "masterdata/Serch.h"
#include "masterdata/screens/TextBox.h"

#include <QDate>
#include <QFrame>
#include <QString>

#include <functional>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace masterdata {

// Enter searches with the box's text; the code chosen becomes the current row of
// IM_GER (client box) or IM_hyun (site box), the host's Grid1 takes the focus and
// `found` runs (the host refreshes and marks the row).
class NameSearchBox : public TextBox {
    Q_OBJECT
public:
    enum class Kind { Client, Site };
    NameSearchBox(AppContext& ctx, Kind kind, const QString& name, QWidget* host);
    std::function<void()> found;
    // What Enter does; false when the box is blank.
    bool search();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppContext& ctx_;
    Kind kind_;
    QWidget* host_;
};

class ClientSearchBox : public NameSearchBox {
    Q_OBJECT
public:
    ClientSearchBox(AppContext& ctx, const QString& name, QWidget* host) : NameSearchBox(ctx, Kind::Client, name, host) {}
};
class SiteSearchBox : public NameSearchBox {
    Q_OBJECT
public:
    SiteSearchBox(AppContext& ctx, const QString& name, QWidget* host) : NameSearchBox(ctx, Kind::Site, name, host) {}
};
using 거래처명 = ClientSearchBox;
using 현장명 = SiteSearchBox;

// A date field with a calendar button and a month calendar. The start container
// makes the picked date the working date and runs the host's tot_yejung.
class DateContainer : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Start, End };
    DateContainer(AppContext& ctx, Kind kind, QWidget* host);

    QLineEdit* dateField() const { return field_; }
    QToolButton* calendarButton() const { return button_; }
    QCalendarWidget* calendar() const { return calendar_; }
    bool calendarOpen() const { return open_; }
    std::function<void()> tot_yejung;  // the host's recomputation

    void clickButton();
    void clickDay(const QDate& day);
    // Enter on the date field (end container).
    void enterField();

    static QString fieldText(const QDate& d);

private:
    void applyStart();

    AppContext& ctx_;
    Kind kind_;
    QWidget* host_;
    QLineEdit* field_;
    QToolButton* button_;
    QCalendarWidget* calendar_;
    bool open_ = false;
};

class StartDateContainer : public DateContainer {
    Q_OBJECT
public:
    StartDateContainer(AppContext& ctx, QWidget* host) : DateContainer(ctx, Kind::Start, host) {}
};
class EndDateContainer : public DateContainer {
    Q_OBJECT
public:
    EndDateContainer(AppContext& ctx, QWidget* host) : DateContainer(ctx, Kind::End, host) {}
};
using 시작일자 = StartDateContainer;
using 끝일자 = EndDateContainer;

}  // namespace masterdata
