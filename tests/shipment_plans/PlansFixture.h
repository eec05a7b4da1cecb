/*
 * Sets up the context that the plan tests run in and gives them helpers that insert one plan or
 * one waybill row each. The constructor puts the working date and entity into the program state,
 * and the helpers write rows with the same date and entity by default, so the code under test
 * finds them without further setup. Both inserts check that exactly one row was written.
 */
#pragma once
// A console context on the embedded databases with plans and waybills of the
// working date 2026.12.26, asphalt build, entity 179.
#include "common/Cp949.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "shipment/PlanList.h"
#include "shipment/PlanRecord.h"

#include "support/ContextFixture.h"

#include <QtTest>

namespace plans {

// Must name the same day as the yydate text set in Console, or inserted rows fall outside the
// working date.
inline const QDate kDay(2026, 12, 26);
inline Decimal dec(const QString& text) { return Decimal::leading(text); }

struct Console : testsupport::ContextFixture {
    Console()
    {
        ProgramState& s = ctx->state;
        s.jepum_jong = 1;
        s.yydate = QStringLiteral("2026.12.26");
        s._법인코드 = QStringLiteral("179");
        s.nhnd2 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Quality);
    }
    // The remainder jan is worked out from ch: ch "20" with the fixed ye of 100 stores jan 80.
    void plan(int code, const QString& scode = "C1", int hon = 0, const QString& entity = "179", const QString& ch = "0",
              int nuge = 0, const QString& mg = "1", const QString& order = {})
    {
        QVERIFY(shipment("insert into yejung (법인코드, 공장코드, code, hon, date, scode, saho, hcode, hyun, bcode, bhap, "
                         "ye, ch, jan, nuge, mg, order_no, sc, h_tel) values (?e, '001', ?c, ?h, ?d, ?s, ?sn, 'H1', '현장', "
                         "'0100', '밀입도', 100, ?ch, 100 - ?ch, ?n, ?mg, ?o, 160, '')",
                         {{"e", entity}, {"c", code}, {"h", hon}, {"d", kDay}, {"s", scode}, {"sn", scode + "상사"},
                          {"ch", ch}, {"n", nuge}, {"mg", mg}, {"o", order}}) == 1);
    }
    // The car number is given as stored, right-aligned to four characters. nuge1 is a fixed 99,
    // unlike the running totals 10.00 and 22.50 that the plan-loads test expects.
    void waybill(int cono, int code, const QString& lube, int chek = 0, const QString& time = "0900",
                 const QString& cno = "  12", const QString& name = "김기사", int hon = 0, const QString& saho = "C1상사",
                 const QString& entity = "179")
    {
        QVERIFY(shipment("insert into songjang (법인코드, 공장코드, cono, code, hon, date, lube, chek, time, cno, name, saho, "
                         "hyun, bhap, scode, bno, nuge1) values (?e, '001', ?n, ?c, ?h, ?d, ?l, ?k, ?t, ?cno, ?name, ?saho, "
                         "'현장', '밀입도', 'C1', 1, 99)",
                         {{"e", entity}, {"n", cono}, {"c", code}, {"h", hon}, {"d", kDay}, {"l", lube}, {"k", chek},
                          {"t", time}, {"cno", cno}, {"name", name}, {"saho", saho}}) == 1);
    }
    QStringList texts() const { return prompter.texts(); }
};

}  // namespace plans
