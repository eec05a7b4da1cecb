/*
 * Reads the working day's plans into the list cursor and supplies what the screens need to show
 * them: columns, row colours and the issue panel's layout. readPlanList replaces the cursor and
 * starts on its first plan. selectPlan then turns the current row into values for the issue panel
 * and records the selection in the program state, where plan registration later finds the order
 * number. planList gives the cursor itself, which is null until a list has been placed.
 */
#include "shipment/PlanList.h"

#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"

namespace shipment {

// The three parts are caption, plan field and number mask; text columns have no mask. The list is
// built at the first call and shared by reference after that.
const QList<PlanListColumn>& planListColumns()
{
    static const QList<PlanListColumn> list{
        {QStringLiteral("No"), QStringLiteral("code"), QStringLiteral("99")},
        {QStringLiteral("거 래 처"), QStringLiteral("saho"), {}},
        {QStringLiteral("현 장 명"), QStringLiteral("hyun"), {}},
        {QStringLiteral("CODE"), QStringLiteral("bcode"), QStringLiteral("9999")},
        {QStringLiteral("규격명"), QStringLiteral("bhap"), {}},
        {QStringLiteral("예정량"), QStringLiteral("ye"), QStringLiteral("9999.99")},
        {QStringLiteral("출하량"), QStringLiteral("ch"), QStringLiteral("9999.99")},
        {QStringLiteral("잔량"), QStringLiteral("jan"), QStringLiteral("9999.99")},
        {QStringLiteral("차수"), QStringLiteral("nuge"), QStringLiteral("999")},
        {QStringLiteral("온도"), QStringLiteral("sc"), QStringLiteral("999")},
        {QStringLiteral("비고"), QStringLiteral("h_tel"), {}},
    };
    return list;
}

// The selection colour wins over the state colour, and states count only when jepum_jong is 1.
// There " 2 " gives the darker grey, or cyan if selected last; with another jepum_jong the same
// unselected row is white.
Rgb planRowColour(int jepum_jong, const QString& sta_time, bool lastSelected)
{
    if (lastSelected) return {0, 255, 255};
    if (jepum_jong == 1) {
        const QString s = sta_time.trimmed();
        if (s == u"1") return {212, 208, 200};
        if (s == u"2") return {180, 180, 180};
    }
    return {255, 255, 255};
}

// The same boxes serve both layouts with different meanings: text9 is the tare when jepum_jong is
// 1 and a sum of money otherwise. The first branch leaves the switches set below at their
// defaults.
IssuePanelSettings issuePanelSettings(int jepum_jong)
{
    IssuePanelSettings s;
    if (jepum_jong == 1) {
        s.label30 = QStringLiteral("공차");
        s.text9Mask = QStringLiteral("99.99");
        s.label31 = QStringLiteral("중량");
        s.text7Mask = QStringLiteral("99.99");
        s.label32 = QStringLiteral("총량");
        s.text6Mask = QStringLiteral("99.99");
        s.text6Value = 0;
        s.label20 = QStringLiteral("온도");
        s.text12Mask = QStringLiteral("999");
        return s;
    }
    s.label30 = QStringLiteral("수금액");
    s.text9Mask = QStringLiteral("999,999");
    s.label31 = QStringLiteral("운반비");
    s.text7Mask = QStringLiteral("99,999");
    s.label32 = QStringLiteral("상/도");
    s.text6Mask = QStringLiteral("99,999");
    s.text6Value = 2;
    s.label20 = QStringLiteral("루베");
    s.text12Mask = QStringLiteral("99.9");
    s.productLabelsShown = false;
    s.readingsShown = false;
    s.productCodeEnabled = true;
    s.driverNameEnabled = true;
    s.driverNameBound = false;
    s.clientNameEditable = true;
    return s;
}

int readPlanList(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    // Text not in this form gives an invalid date, which goes into the query as it is.
    const QDate day = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    const QVariantMap values{{QStringLiteral("v_date"), day}, {QStringLiteral("kind"), kindOf(s.jepum_jong)}};
    // Entity and plant follow the number in the order, so plans sharing a number keep a fixed
    // sequence.
    const int r = sql::selectInto(ctx.sql(), s.nhnd1,
                                  QStringLiteral("select * from yejung where date = ?v_date and hon = ?kind "
                                                 "order by code, 법인코드, 공장코드"),
                                  sql::lookupFrom(values), ctx.data(), kPlanListCursor);
    // A failed read leaves the work flag and the current plan number as they were.
    if (r != sql::Done) return r;
    s.work = 0;
    tables::Cursor* plans = planList(ctx);
    plans->goTop();
    s.yyecode = plans->eof() ? 0 : plans->integer(u"code");
    return sql::Done;
}

tables::Cursor* planList(AppContext& ctx) { return ctx.data().area(kPlanListCursor); }

IssueSelection selectPlan(AppContext& ctx, tables::Cursor& plans)
{
    ProgramState& s = ctx.state;
    IssueSelection sel;
    // Reset before the eof test, so it happens even when no plan is selected. The other state
    // values then keep the previous selection.
    s.입력수정 = 0;
    if (plans.eof()) return sel;
    sel.key = planKeyOf(plans);
    s.현장_CODE = plans.text(u"hcode");
    s.yyecode = s.c_code = sel.key.code;
    s.recpos = s.now_recno = plans.recno();
    // Order number and client are stored as a pair: newPlanOrderNo hands the number on only to a
    // plan of the same client.
    s.v_order_no = plans.text(u"order_no");
    s.v_order_scode = plans.trimmed(u"scode");
    const ProductParts parts = splitProductText(plans.text(u"bhap"));
    sel.Text14 = plans.trimmed(u"bcode");
    sel.Text15 = parts.name;
    sel.입도 = parts.size;
    sel.역청재료 = parts.material;
    sel.채움재 = parts.filler;
    sel.Text8 = sel.key.code;
    sel.Text16 = plans.trimmed(u"scode");
    sel.Text19 = plans.trimmed(u"saho");
    sel.Text24 = plans.trimmed(u"hyun");
    sel.mg = plans.text(u"mg");
    return sel;
}

}  // namespace shipment
