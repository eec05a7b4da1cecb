/*
 * Sets up one status station per test and writes its rows straight into the shipment tables, past
 * the registration code under test. A test constructs Station, inserts rows with plan() and
 * waybill(), calls openViews(), and then lets the status code read the day into the open areas.
 * Rows inserted after a read show up in an area only once the test reads again. Expected results
 * come back as text through shipmentRows() or one(), which look at the stored rows and not at the
 * views.
 */
#pragma once
// A status station (entity 105) on the embedded databases, working date 2026.12.26,
// with the day's views open in their areas.
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "shell/RowUpload.h"

#include "support/ContextFixture.h"

#include <QtTest>

namespace statustest {

inline const QDate kDay(2026, 12, 26);

struct Station : testsupport::ContextFixture {
    Station() : ContextFixture(Edition::Status)
    {
        ProgramState& s = ctx->state;
        s.yydate = QStringLiteral("2026.12.26");
        s.ch_nolo = QStringLiteral("NOLO");
        s.nhnd2 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Quality);
        // Registers on s.nhnd, which this constructor does not set, so that connection has to be
        // in place before the body runs.
        shell::registerServerProcedures(*ctx->sql().connection(s.nhnd));
    }
    void openViews()
    {
        // Each alias must be one that viewByAlias finds, because its result is dereferenced
        // directly.
        for (const char* a : {"chul_yejung", "chul_song", "im_car", "A_송장누계", "im_baehap", "k18a", "y_nuge"})
            shell::openView(*ctx, *shell::viewByAlias(QString::fromUtf8(a)));
    }
    // A plan of the working date: number, client, kind, entity, planned, shipped, status.
    void plan(int code, const QString& scode = "1001", int hon = 0, const QString& entity = "105", const QString& ye = "100",
              const QString& ch = "0", const QString& sta = "", const QString& order = {}, const QDate& day = kDay,
              const QString& mg = "1")
    {
        // The remainder jan is derived as ye - ch, so a plan of 100 with 10 shipped starts at 90.
        // A failed QVERIFY returns from this helper only; the calling test is marked failed but
        // runs on.
        QVERIFY(shipment("insert into yejung (법인코드, 공장코드, code, hon, date, scode, saho, hcode, hyun, bcode, bhap, "
                         "ye, ch, jan, nuge, mg, order_no, sc, h_tel, remk, sta_time, jagup) values (?e, '001', ?c, ?h, ?d, "
                         "?s, ?sn, 'H1', '현장', '0100', '밀입도', ?ye, ?ch, ?ye - ?ch, 0, ?mg, ?o, 160, '', '', ?sta, '')",
                         {{"e", entity}, {"c", code}, {"h", hon}, {"d", day}, {"s", scode}, {"sn", scode + "상사"},
                          {"ye", ye}, {"ch", ch}, {"mg", mg}, {"o", order}, {"sta", sta}}) == 1);
    }
    // A waybill of the working date on plan `code`.
    void waybill(int cono, int code, const QString& lube, int chek = 0, int bno = 1, const QString& entity = "105",
                 int hon = 0, const QString& time = "0900", const QString& cno = "1234")
    {
        // Unlike plan(), the date is fixed to kDay. The quantity lube is stored a second time in
        // nuge2.
        QVERIFY(shipment("insert into songjang (법인코드, 공장코드, cono, code, hon, date, lube, chek, chek_cont, time, cno, "
                         "name, saho, hyun, bhap, scode, bno, nuge1, nuge2) values (?e, '001', ?n, ?c, ?h, ?d, ?l, ?k, '', ?t, "
                         "?cno, '김기사', '상사', '현장', '밀입도', '1001', ?b, 1, ?l)",
                         {{"e", entity}, {"n", cono}, {"c", code}, {"h", hon}, {"d", kDay}, {"l", lube}, {"k", chek},
                          {"t", time}, {"cno", cno}, {"b", bno}}) == 1);
    }
    // First row of the result as text, its columns joined by '|'; an empty string when no row
    // matches.
    QString one(const QString& stmt, const QVariantMap& v = {}) { return shipmentRows(stmt, v).value(0); }
};

inline Decimal dec(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }

}  // namespace statustest
