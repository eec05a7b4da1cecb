/*
 * Sets up a station for report tests and wraps the steps they share. Clients and sites are
 * inserted through the handle nhnd, vehicles, waybills and plans through nhnd1, all by way of one
 * insert helper. A test first inserts its rows and sets the period in the context state, then runs
 * a report kind, and last reads the shown table back as text. run() must come before table(),
 * which reads whatever report is shown at that moment.
 */
#pragma once
// A station for the daily report screen: embedded sales and shipment files with
// clients, sites, vehicles, plans and waybills inserted row by row.
#include "reports/DailyReport.h"
#include "shell/LocalTables.h"
#include "support/ContextFixture.h"

#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"

#include <QVariantMap>

struct ReportStation : testsupport::ContextFixture {
    // The default date of waybills and plans. The constructor writes the same day into yydate,
    // from which openScreen takes its start date.
    QDate day{2024, 1, 10};

    explicit ReportStation(int jepum_jong = 1)
    {
        ctx->state.jepum_jong = jepum_jong;
        ctx->state.yydate = day.toString(QStringLiteral("yyyy.MM.dd"));
        ctx->state.tform7 = QStringLiteral("한국아스콘(주)");
        // The approval-box table, as the installation lays it out.
        shell::ensureLocalTable(ctx->folder, *shell::localTable(QStringLiteral("TDBF\\SEO")));
    }

    // Builds the statement from the map, in key order: cno and name give "(cno,name) values
    // (?p0,?p1)". Only the values are bound; table and column names go in as text. A failed check
    // leaves this helper alone, so the test is marked failed but runs on.
    void insert(int handle, const QString& table, const QVariantMap& v)
    {
        QStringList cols, params;
        QVariantMap binds;
        int i = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            cols << it.key();
            params << QStringLiteral("?p%1").arg(i);
            binds.insert(QStringLiteral("p%1").arg(i), it.value());
        }
        const int rc = exec(handle, QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(u','), params.join(u',')), binds);
        QVERIFY2(rc == 1, qPrintable(ctx->sql().lastError(handle)));
    }
    void client(const QString& code, const QString& name, const QString& mg)
    {
        insert(ctx->state.nhnd, QStringLiteral("tovr110"),
               {{"d11_code", code}, {"d11_cname", name}, {"d11_mgcode", mg}, {"d15_name", QStringLiteral("담당")}});
    }
    void site(const QString& client, const QString& code, const QString& name)
    {
        insert(ctx->state.nhnd, QStringLiteral("tovr165"), {{"d11_code", client}, {"d16_code", code}, {"d16_cname", name}});
    }
    void car(const QString& cno, const QString& name, const QString& belong)
    {
        insert(ctx->state.nhnd1, QStringLiteral("car"), {{"cno", cno}, {"name", name}, {"belong", belong}});
    }
    // A waybill of `day`; `v` overrides the defaults.
    void waybill(QVariantMap v)
    {
        // Counts on through all tests of the process, so a test that checks cono has to give its
        // own.
        static int next = 0;
        QVariantMap base{{"법인코드", "179"}, {"공장코드", "001"}, {"hon", 0},   {"date", day},
                         {"chek", 0},         {"code", 1},           {"cono", ++next}, {"scode", "A001"},
                         {"saho", "한국건설"}, {"hcode", "001"},      {"hyun", "시청현장"}, {"bcode", "0101"},
                         {"bhap", "밀입도 13mm"}, {"lube", "10.00"}, {"time", "0900"}, {"cno", "1111"},
                         {"name", "김기사"}, {"temp", 160}, {"gol", ""}, {"mg", "1"}, {"nuge1", 1}};
        // Values of the caller replace the defaults, and keys the defaults lack are added as
        // further columns.
        for (auto it = v.begin(); it != v.end(); ++it) base[it.key()] = it.value();
        insert(ctx->state.nhnd1, QStringLiteral("songjang"), base);
    }
    void plan(QVariantMap v)
    {
        QVariantMap base{{"법인코드", "179"}, {"공장코드", "001"}, {"hon", 0}, {"date", day}, {"code", 1},
                         {"scode", "A001"}, {"saho", "한국건설"}, {"hcode", "001"}, {"hyun", "시청현장"},
                         {"bcode", "0101"}, {"bhap", "밀입도 13mm"}, {"ye", "100"}, {"mg", "1"}};
        for (auto it = v.begin(); it != v.end(); ++it) base[it.key()] = it.value();
        insert(ctx->state.nhnd1, QStringLiteral("yejung"), base);
    }
    void period(const QDate& from, const QDate& to)
    {
        ctx->state.start_date.assign(from);
        ctx->state.end_date.assign(to);
    }
    reports::RunResult run(int kind, const reports::Selection& s = {})
    {
        return reports::dis_grid(*ctx, kind, s);
    }
    // The rows of the report table shown, as "a|b|c" of the named fields (text trimmed,
    // numbers as written, dates yyyy.mm.dd).
    QStringList table(const QStringList& fields)
    {
        QStringList out;
        tables::Cursor* t = reports::shownTable(*ctx);
        // A marker row, so that a missing table cannot pass for an empty one.
        if (!t) return {QStringLiteral("<no table>")};
        // Reading moves through the records, so the position is kept here and put back at the end.
        const int at = t->recno();
        for (int r : t->visibleRecords())
            t->readRecord(r, [&](const tables::Cursor& c) {
                QStringList cells;
                for (const QString& f : fields) {
                    const QVariant v = c.value(c.field(f));
                    // Decimals keep their places, as in 3.00. An empty date gives an empty cell,
                    // which is why total rows without a date begin with a bar.
                    if (v.metaType() == QMetaType::fromType<Decimal>()) cells << v.value<Decimal>().toString();
                    else if (v.typeId() == QMetaType::QDate) cells << v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
                    else cells << v.toString().trimmed();
                }
                out << cells.join(u'|');
            });
        t->go(at);
        return out;
    }
};
