/*
 * Lets the operator find a client or site by name and pick the dates a host screen works with. A
 * search box runs the list search on Enter, moves the matching table cursor to the chosen row and
 * then calls the host back. A date container shows a date with a fold-out calendar, writes the
 * picked day into the shared program state and then runs the host's recomputation. Host grids are
 * looked up by name, and the focus simply stays where it is when one is not found.
 */
#include "masterdata/screens/SearchBoxes.h"

#include "masterdata/PickProtocol.h"
#include "masterdata/screens/PickListDialog.h"
#include "platform/tables/DataSession.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

// ---- search boxes

NameSearchBox::NameSearchBox(AppContext& ctx, Kind kind, const QString& name, QWidget* host)
    : TextBox(name, host), ctx_(ctx), kind_(kind), host_(host)
{
    setKoreanInput(true);
}

bool NameSearchBox::search()
{
    // A blank box ends here with false: no list is opened, no cursor moves and the host is not
    // called.
    const QString typed = text().trimmed();
    if (typed.isEmpty()) return false;
    const bool client = kind_ == Kind::Client;
    const QString alias = client ? QStringLiteral("IM_GER") : QStringLiteral("IM_hyun");
    const QString codeField = client ? QStringLiteral("d11_code") : QStringLiteral("d16_code");
    const QString code =
        serch(ctx_, typed, client ? QStringLiteral("d11_cname") : QStringLiteral("d16_cname"), alias, controlPlace(this))
            .trimmed();
    if (tables::Cursor* rows = ctx_.data().area(alias)) {
        tables::Cursor* set = ctx_.data().area(QStringLiteral("검색"));
        if (code.isEmpty()) {
            // Nothing was chosen: stepping past the last row leaves the cursor at the end, so no
            // row counts as current and ger_recno becomes 0 for a client.
            rows->goBottom();
            rows->skip();
        } else if (set && !set->eof() && set->trimmed(u"코드") == code && set->integer(u"recno") > 0) {
            // The row chosen, not merely the first with its code (site codes repeat per client).
            rows->go(set->integer(u"recno"));
        } else {
            // Without a usable record number the first row whose code begins with the chosen one
            // is taken.
            rows->locate([&](const tables::Cursor& c) { return c.trimmed(codeField).startsWith(code); });
        }
        if (client) ctx_.dialogs.ger_recno = rows->eof() ? 0 : rows->recno();
    }
    if (host_)
        if (auto* grid = qobject_cast<QWidget*>(findControl(host_, QStringLiteral("Grid1")))) grid->setFocus();
    // Runs after the cursor and the focus are settled, and also when nothing was chosen, so the
    // host must cope with a cursor at its end.
    if (found) found();
    return true;
}

void NameSearchBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The result is ignored and the key goes no further, so Enter on a blank box does nothing.
        search();
        return;
    }
    TextBox::keyPressEvent(event);
}

// ---- date containers

QString DateContainer::fieldText(const QDate& d) { return dateText(d) + QStringLiteral(" 자료 보기"); }

DateContainer::DateContainer(AppContext& ctx, Kind kind, QWidget* host)
    : QFrame(host), ctx_(ctx), kind_(kind), host_(host)
{
    setObjectName(kind == Kind::Start ? QStringLiteral("시작일자1") : QStringLiteral("끝일자1"));
    setFrameShape(QFrame::NoFrame);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    field_ = new QLineEdit(this);
    field_->setReadOnly(true);
    field_->setText(fieldText(ctx.clock().today()));
    if (kind == Kind::Start) field_->setEnabled(false);
    button_ = new QToolButton(this);
    button_->setToolTip(QStringLiteral("여기를 클릭하면 달력이 나옵니다"));
    row->addWidget(field_);
    row->addWidget(button_);
    lay->addLayout(row);
    calendar_ = new QCalendarWidget(this);
    calendar_->hide();
    lay->addWidget(calendar_);
    connect(button_, &QToolButton::clicked, this, &DateContainer::clickButton);
    connect(calendar_, &QCalendarWidget::clicked, this, &DateContainer::clickDay);
    // The start container stays hidden until something shows it. The end container is visible at
    // once, folded to the height of its field and placed beneath its siblings.
    if (kind == Kind::Start) hide();
    else {
        lower();
        setFixedHeight(30);
        connect(field_, &QLineEdit::returnPressed, this, &DateContainer::enterField);
    }
}

void DateContainer::clickButton()
{
    const QDate today = ctx_.clock().today();
    if (kind_ == Kind::Start) {
        // work is 1 while the start calendar is open. It returns to 0 either here, when the
        // calendar is closed without a day, or at the end of applyStart.
        ctx_.state.work = 1;
        if (!open_) {
            calendar_->setSelectedDate(today);
            calendar_->show();
            open_ = true;
        } else {
            calendar_->hide();
            open_ = false;
            ctx_.state.work = 0;  // closed without a day: no longer busy
        }
        // A working date chosen earlier takes precedence over today as the selected day.
        if (ctx_.state.o_date.isValid()) calendar_->setSelectedDate(ctx_.state.o_date);
        return;
    }
    if (!open_) {
        // The frame has a fixed height, so it must grow before the calendar has room and shrink
        // again to 30 on closing.
        setFixedHeight(500);
        calendar_->setFixedHeight(200);
        calendar_->setSelectedDate(today);
        calendar_->show();
        open_ = true;
    } else {
        setFixedHeight(30);
        calendar_->hide();
        open_ = false;
        field_->setFocus();
    }
}

void DateContainer::clickDay(const QDate& day)
{
    calendar_->hide();
    open_ = false;
    // The field is written first because both applyStart and enterField read the date from it, not
    // from a parameter.
    field_->setText(fieldText(day));
    if (kind_ == Kind::Start) {
        applyStart();
        return;
    }
    setFixedHeight(30);
    field_->setFocus();
    enterField();
}

void DateContainer::applyStart()
{
    ProgramState& s = ctx_.state;
    const QDate d = QDate::fromString(field_->text().left(10), QStringLiteral("yyyy.MM.dd"));
    s.o_date = d;
    field_->setText(fieldText(d));
    // The state is complete before tot_yejung runs, since the host's recomputation may read it;
    // work is released only after that has returned.
    s.now_recno = 1;
    s.yydate = dateText(d);
    s.v_date = d;
    if (tot_yejung) tot_yejung();
    s.work = 0;
}

void DateContainer::enterField()
{
    const QString head = field_->text().left(10);
    const QDate d = QDate::fromString(head, QStringLiteral("yyyy.MM.dd"));
    if (d.isValid()) field_->setText(fieldText(d));
    // The end container passes on its date as text in yydate only; o_date and v_date are left as
    // the start container set them.
    ctx_.state.yydate = head;
    if (tot_yejung) tot_yejung();
    if (host_)
        if (auto* grid = qobject_cast<QWidget*>(findControl(host_, QStringLiteral("pf1.page1.GRID3")))) grid->setFocus();
}

}  // namespace masterdata
