/*
 * Lets a test fill a station's databases and queue directly, run an issue and read the outcome
 * back as text. The constructor opens the local tables, then the views, then replaces printing
 * with a recorder that appends to prints. Plans, waybills, products and cars go to the databases,
 * with must() checking each write, while load() writes the queue in area 1. Views are opened
 * during construction, and reread() opens them again after a test has added rows. Results are read
 * through prints, dump() and value().
 */
#pragma once
// A ribbon station ready to issue: the embedded databases, the day views of
// areas 4, 5 and 10, the queue, the plant settings record and the print buffer
// in their areas, and a printer that records what it was given.
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"

#include "support/ContextFixture.h"

#include <QtTest>

struct PrintCall {
    QString layout;
    bool preview = false;
    QVariantMap buffer;  // record 1, text right-trimmed, numbers as text
};

struct IssueStation : testsupport::ContextFixture {
    QList<PrintCall> prints;
    // Default date of plan() and waybill(); changing it affects rows inserted afterwards, not
    // those already stored.
    QDate day{2026, 12, 26};

    IssueStation()
    {
        ctx->state.송장인쇄 = 1;
        ctx->state.ip_pos = 1;
        openLocal(1, "ch_ip1", "madbf\\ch_ip1");
        openLocal(9, "hoching", "MADBF\\HOCHING");
        openLocal(14, "song_prt", "SODBF\\SONG_PRT");
        reread();
        // The lambda holds this, so the fixture has to stay alive and in place for as long as ctx
        // may print.
        ctx->printReport = [this](AppContext&, const QString& layout, tables::Cursor& b, bool preview) {
            PrintCall call{layout, preview, {}};
            b.goTop();
            for (int i = 0; i < b.fieldCount(); ++i) {
                QVariant v = b.value(i);
                // Decimal values become text here; other values that are not strings keep their
                // type in the buffer.
                if (v.metaType() == QMetaType::fromType<Decimal>()) v = v.value<Decimal>().toString();
                if (v.typeId() == QMetaType::QString) v = v.toString().remove(QRegularExpression(QStringLiteral("\\s+$")));
                call.buffer.insert(b.structure()[i].name.toLower(), v);
            }
            prints.append(call);
            return true;
        };
    }

    void openLocal(int area, const char* alias, const char* name)
    {
        const QString n = QString::fromUtf8(name);
        // The table file has to exist before openTable. The result of localTable is dereferenced
        // at once, so the name must be one it knows.
        shell::ensureLocalTable(ctx->folder, *shell::localTable(n));
        ctx->data().openTable(area, QString::fromUtf8(alias), ctx->folder.resolve(n + QStringLiteral(".DBF")),
                              tables::OpenMode::Shared);
    }
    // The views the issue reads, as the start-up opens them.
    void reread()
    {
        for (const char* alias : {"chul_yejung", "chul_song", "im_car"})
            shell::openView(*ctx, *shell::viewByAlias(QString::fromUtf8(alias)));
    }

    void must(int r, int handle)
    {
        // QVERIFY2 records the failure and returns from must() alone; the calling helper or test
        // carries on.
        QVERIFY2(r == 1, qPrintable(ctx->sql().lastError(handle)));
    }
    // A plan of the working date; `extra` overrides columns.
    void plan(int code, QVariantMap extra = {})
    {
        // ye, ch and jan are separate columns, so overriding one does not adjust the others.
        QVariantMap v{{"법인코드", "179"}, {"공장코드", "001"}, {"code", code}, {"hon", 0}, {"date", day},
                      {"scode", "A001"}, {"saho", "한국건설"}, {"hcode", "001"}, {"hyun", "시청현장"},
                      {"bcode", "0101"}, {"ye", "100"}, {"ch", "0"}, {"jan", "100"}, {"nuge", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        insert("yejung", v);
    }
    void waybill(QVariantMap v)
    {
        // There is no default for code, cono, quantity or time; the caller supplies what the test
        // needs.
        QVariantMap base{{"법인코드", "179"}, {"공장코드", "001"}, {"hon", 0}, {"date", day}, {"chek", 0}};
        for (auto it = v.begin(); it != v.end(); ++it) base[it.key()] = it.value();
        insert("songjang", base);
    }
    void insert(const QString& table, const QVariantMap& v)
    {
        QStringList cols, params;
        QVariantMap binds;
        int i = 0;
        // Names and parameters are collected in one pass, so their positions agree. A map of code
        // 1 and hon 0 gives (code,hon) values (?p0,?p1), with the values bound and not written
        // into the statement.
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            cols << it.key();
            params << QStringLiteral("?p%1").arg(i);
            binds.insert(QStringLiteral("p%1").arg(i), it.value());
        }
        must(shipment(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), params.join(',')), binds),
             ctx->state.nhnd1);
    }
    void product(const QString& code, const QString& name, const QString& size, const QString& material,
                 const QString& filler, const QString& mixture = {})
    {
        must(sales("insert into tovr140 (d14_code, d14_name, misize, mimate, honhwa, 혼합물종류, 비고1, g1) "
                   "values (?c, ?n, ?s, ?m, ?f, ?k, '순환골재 40%', 12.5)",
                   {{"c", code}, {"n", name}, {"s", size}, {"m", material}, {"f", filler}, {"k", mixture}}),
             ctx->state.nhnd);
    }
    void car(const QString& cno, const QString& name, const QString& bincar, const QString& rem)
    {
        must(shipment("insert into car (cno, name, bincar, rem) values (?c, ?n, ?b, ?r)",
                      {{"c", cno}, {"n", name}, {"b", bincar}, {"r", rem}}),
             ctx->state.nhnd1);
    }
    // Writes row `row` of the queue (the issue buffer by default).
    void load(QVariantMap v, int row = 1)
    {
        QVariantMap base{{"code", 1}, {"scode", "A001"}, {"saho", "한국건설"}, {"hyun", "시청현장"}, {"bcode", "0101"},
                         {"cno", "1234"}, {"name", "김기사"}, {"s_lube", "12.50"}, {"time", "1000"}, {"temp", 165},
                         {"bno", 1}};
        for (auto it = v.begin(); it != v.end(); ++it) base[it.key()] = it.value();
        tables::Cursor* q = ctx->data().area(1);
        q->go(row);
        // Fields absent from both maps keep what the row held, such as cono and s_prt from an
        // earlier issue.
        for (auto it = base.begin(); it != base.end(); ++it) q->replace(it.key(), it.value());
    }
    QStringList dump(const QString& table)
    {
        // The fixed order makes dumps taken before and after a run comparable; waybills also need
        // cono, since one plan can have several.
        return shipmentRows(QStringLiteral("select * from %1 order by date, hon, code, 법인코드%2").arg(
            table, table == u"songjang" ? QStringLiteral(", cono") : QString()));
    }
    // Plans and waybills as they were, nothing printed, the queue row not issued.
    void verifyUntouched(const QStringList& plans, const QStringList& waybills)
    {
        // The arguments are dumps the test took before the run. On the queue side row 1 alone is
        // checked, where zero in cono and s_prt means not issued.
        QCOMPARE(dump("yejung"), plans);
        QCOMPARE(dump("songjang"), waybills);
        QVERIFY(prints.isEmpty());
        tables::Cursor* q = ctx->data().area(1);
        q->go(1);
        QCOMPARE(q->integer(u"cono"), 0);
        QCOMPARE(q->integer(u"s_prt"), 0);
        QVERIFY(!ctx->state.sj1_prt[0]);
    }
    // Gives the first row, or an empty string when the query returns none.
    QString value(const QString& stmt, const QVariantMap& v = {}) { return shipmentRows(stmt, v).value(0); }
};
