// The material-quantity comparison: the day totals of DAYHAB in inventory units against the
// inventory database's issues of the day, and the inventory day report it builds on the way.
// The inventory database is its own embedded file with lines of two entities and two years;
// the unit's tables are written and read back with python3-dbf.
#include "UnitFixture.h"

#include "process/MaterialComparison.h"
#include "process/screens/ProcessScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Embedded.h"
#include "shell/EntityFilter.h"
#include "support/GridCells.h"

#include "../shell_startup/OdbcSetup.h"

#include <QPushButton>

using namespace process;
using namespace unittest;

namespace {

const char* kSand = "10000001";
const char* kAp = "20000001";
const char* kFiller = "20000002";
const char* kDust = "20000003";
const char* kStone = "30000001";  // opening stock, no movement
const char* kIdle = "30000002";   // nothing at all

struct Comparison : UnitFixture {
    explicit Comparison(int view = 1)
    {
        ctx->state.V_법인코드 = QStringLiteral("001");
        ctx->state.company_jong = view;
        ctx->state.start_date = DateOrText::ofText(QStringLiteral("2024.05.03"));
        ctx->state.ddate = QDate(2024, 1, 1);  // the process date wins
        folder();
        write(unitTable("DAYHAB"), {{{"tm3", "120.5"}, {"hg1", "1000"}, {"hg2", "2500"}, {"hg3", "1000"}, {"hg4", "500"},
                                      {"hg5", "7"}, {"hs1", "12345.6"}, {"ha1", "300.5"}, {"hf1", "250.2"}, {"hd1", "80.1"}}});
        Row b1{{"date", "2024.05.03"}, {"time", "08:01:13"}, {"bno", "1"}, {"m3", "3"}, {"sno", 12}, {"type", "WC-1"},
               {"cno", "1234"}, {"g1", "121"}, {"g2", "298"}, {"sand", "451"}, {"gaa", "55.4"}};
        Row b2 = b1;
        b2.insert(QStringLiteral("bno"), "2");
        b2.insert(QStringLiteral("g1"), "119");
        write(batchTableName(hogi, kDay), {b1, b2}, batchTableTemplate(hogi));
        flush();
    }

    sql::Connection& inventory()
    {
        if (ctx->state.nhnd3 <= 0) ctx->state.nhnd3 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Inventory);
        return *ctx->sql().connection(ctx->state.nhnd3);
    }
    void exec(const QString& stmt, const QVariantMap& v = {}) { QCOMPARE(inventory().execute(stmt, v), 1); }

    // g1_data's one row: every factor 1000 but g3's (3), the nine codes as given.
    void settings(const QStringList& codes = {kSand, "10000002", "", "", "", "", kAp, kFiller, kDust})
    {
        QVariantMap v{{"g1", "1000"}, {"g2", "1000"}, {"g3", "3"}, {"g4", "0"}, {"g5", "1000"}, {"s1", "1000"}};
        QStringList names{"S1_code", "S2_code", "S3_code", "c1_code", "c2_code", "c3_code", "a1_code", "a2_code", "a3_code"};
        for (int i = 0; i < 9; ++i) v.insert(QStringLiteral("c%1").arg(i), codes.value(i));
        exec("delete from g1_data");
        exec(QStringLiteral("insert into g1_data (g1_gunit, g2_gunit, g3_gunit, g4_gunit, g5_gunit, s1_gunit, %1) "
                            "values (?g1, ?g2, ?g3, ?g4, ?g5, ?s1, ?c0, ?c1, ?c2, ?c3, ?c4, ?c5, ?c6, ?c7, ?c8)")
                 .arg(names.join(u',')),
             v);
    }
    void item(const char* entity, const char* code, const QString& name, const char* qty, const char* price = "0")
    {
        const QString c = QString::fromLatin1(code);
        exec("insert into jego110 (법인코드, k1_code1, k1_code2, k1_code3, k1_inven, k1_size, k1_unit, k1_pri, K1_QTY00) "
             "values (?e, ?a, ?b, ?c, ?n, '25mm', 'TON', ?p, ?q)",
             {{"e", entity}, {"a", c.left(2)}, {"b", c.mid(2, 3)}, {"c", c.mid(5)}, {"n", name}, {"p", price}, {"q", qty}});
    }
    // A voucher line: direction 1 receipt, 2 issue.
    void line(const char* entity, const QDate& d, const char* code, int dir, const char* qty, const char* amount = "0",
              const char* vat = "0", const QString& name = QStringLiteral("자재"))
    {
        exec("insert into jego210 (법인코드, K21_DATE, K21_11CODE, K21_11INVE, K21_11SIZE, K21_UNIT, K21_PRI, K21_IO_TAG, "
             "K21_QTY, K21_AMT, K21_VAT, comname1, comname2) values (?e, ?d, ?c, ?n, '25mm', 'TON', 15000, ?t, ?q, ?a, ?v, "
             "'Ostrel', '협력사')",
             {{"e", entity}, {"d", d}, {"c", code}, {"n", name}, {"t", QString::number(dir)}, {"q", qty}, {"a", amount}, {"v", vat}});
    }

    // Two entities, two years, the boundaries of every period.
    void standardLines()
    {
        settings();
        item("001", kSand, QStringLiteral("모래"), "100", "15000");
        item("002", kSand, QStringLiteral("모래"), "10", "15000");
        item("001", kStone, QStringLiteral("석분"), "5.5", "2000");
        item("001", kIdle, QStringLiteral("예비"), "0", "1000");
        line("001", QDate(2014, 12, 31), kSand, 1, "999");                   // before the first date
        line("001", QDate(2023, 3, 1), kSand, 1, "50", "750000", "75000");   // the year before
        line("001", QDate(2023, 12, 31), kSand, 2, "30", "450000", "45000");
        line("002", QDate(2023, 6, 1), kSand, 1, "44");                      // the other entity, year before
        line("001", QDate(2024, 1, 1), kSand, 1, "40", "600000", "60000");
        line("001", QDate(2024, 4, 30), kSand, 2, "1.5");                    // month before
        line("001", QDate(2024, 5, 2), kSand, 2, "10.5");
        line("001", kDay, kSand, 1, "20", "300000", "30000");
        line("001", kDay, kSand, 2, "12.345", "185175", "18517.5");
        line("001", kDay, kSand, 2, "0.005");
        line("002", kDay, kSand, 2, "7");                                    // the other entity's issue
        line("001", QDate(2024, 5, 4), kSand, 2, "99");                      // after the day
        line("001", kDay, kAp, 2, "0.3");
        line("001", kDay, kDust, 2, "0.1");
        line("001", kDay, "99999999", 2, "1", "0", "0", QStringLiteral("매출 부가세"));  // a tax line
        line("001", kDay, "A0000001", 2, "5");                               // a code out of range
    }

    QByteArray batchBytes() const { return testsupport::readFile(ctx->folder.resolve(batchTableName(hogi, kDay))); }
    QList<Record> table(const char* name)
    {
        return read(QString::fromUtf8(name) == u"tot_je" ? comparisonTable(hogi)
                                                          : comparisonReportTable(hogi, QString::fromUtf8(name)));
    }
};

QString fields(const Record& r, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names) out << r.value(n.toUpper());
    return out.join(u'|');
}

const QStringList kTotals{"tm3", "hg1", "hg2", "hg3", "hg4", "hg5", "HS1", "HA1", "HA2", "HA3", "HA4", "HS2", "HC1", "HC2", "HC3"};

}  // namespace

class ComparisonTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { odbcProblem_ = startuptest::setUpOdbc(odbcDir_.path()); }

    void dayTotalsAgainstIssues()
    {
        Comparison f;
        f.standardLines();
        const QByteArray before = f.batchBytes();
        ComparisonResult r;
        QVERIFY2(재료량합계(*f.ctx, &r), qPrintable(f.prompter.texts().join(u'\n')));
        QCOMPARE(f.prompter.shown().size(), 0);
        QCOMPARE(f.ctx->state.ddate, kDay);
        QCOMPARE(f.ctx->state.lcymd, QStringLiteral("240503"));

        // Row 1: the aggregates and sand divided by their factors (g4's 0 gives 0), AP, F, D
        // as they are; row 2: sand 12.35 - 12.346, AP 0.3 - 300.5, F nothing issued, D 0.1 - 80.1.
        const QList<Record> totals = f.table("tot_je");
        QCOMPARE(totals.size(), 2);
        QCOMPARE(fields(totals[0], kTotals), QStringLiteral("120.5|1|2.5|333.333|0|0.007|12.346|300.5|250.2|80.1|0|0|0|0|0"));
        QCOMPARE(fields(totals[1], kTotals), QStringLiteral("0|0|0|0|0|0|0.004|-300.2|-250.2|-80|0|0|0|0|0"));
        QCOMPARE(r.issued[0], dec("12.350"));
        QCOMPARE(r.issued[7], Decimal());
        QCOMPARE(r.differences[6], dec("-300.200"));

        // The day report of the own entity: sand with its opening stock counted as received and
        // the year before from p1_tt21 (not the line before the first date, not the day after);
        // the stone with its opening stock only; the idle item, the tax line and the code out
        // of range left out; the amounts are amount plus tax.
        const QStringList cols{"코드1", "자재명1", "당일입고량", "당일출고량", "누계입고량", "누계출고량", "당월입고량",
                               "당월출고량", "당일입고액", "당일출고액", "누계입고액", "누계출고액", "회사구분", "일자1"};
        const QList<Record> report = f.table("G_품목별소모");
        QStringList got;
        for (const Record& rec : report) got << fields(rec, cols);
        QCOMPARE(got, (QStringList{
                          "10000001|모래|20|12.35|190|42|20|22.85|330000|203692.5|2985000|495000|Ostrel|2024-05-03",
                          "20000001|자재|0|0.3|0|0|0|0.3|0|0|0|0|Ostrel|2024-05-03",
                          "20000003|자재|0|0.1|0|0|0|0.1|0|0|0|0|Ostrel|2024-05-03",
                          "30000001|석분|0|0|5.5|0|0|0|0|0|11000|0|Ostrel|2024-05-03"}));
        QCOMPARE(f.table("품목별소모").size(), 4);
        QCOMPARE(f.table("PP21").size(), 3);
        QCOMPARE(f.table("PP24").size(), 2);  // the idle item's 0 is dropped

        // The grid's rows carry the stock at the end of the day.
        tables::Cursor* shown = f.ctx->data().area(area::ComparisonReport);
        QVERIFY(shown);
        shown->goTop();
        QCOMPARE(shown->number(u"당일재고량"), dec("155.650"));
        shown->goBottom();
        QCOMPARE(shown->number(u"당일재고량"), dec("5.500"));

        // Every entity's lines of the years before, from the first date; the entity's own of them.
        QCOMPARE(column(f.table("p1_tt21"), "K21_DATE"), (QStringList{"2023-03-01", "2023-06-01", "2023-12-31"}));
        QStringList entities;
        for (const Record& rec : f.table("p2_tT22")) entities << fields(rec, {"법인코드", "K21_DATE"});
        QCOMPARE(entities, (QStringList{"001|2023-03-01", "001|2023-12-31"}));

        // The batch table is only read; disp_sup1 holds its rows.
        QCOMPARE(f.batchBytes(), before);
        QCOMPARE(column(f.table("disp_sup1"), "G1"), (QStringList{"121", "119"}));
        QVERIFY(!f.ctx->data().area(area::Records));
    }

    void materialsAndEntities_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("differences");  // HS1|HA1|HA2|HA3 of row 2
        QTest::addColumn<QString>("sand");         // the sand row of the day report
        const QStringList standard{kSand, "10000002", "", "", "", "", kAp, kFiller, kDust};
        QStringList shared = standard;
        shared[1] = QString::fromLatin1(kAp);
        QTest::newRow("S2 and A1 share the AP code: AP gets nothing")
            << 1 << shared << "0.004|-300.5|-250.2|-80" << "10000001|12.35|190|Ostrel";
        QTest::newRow("all entities: the later label's issue is taken, openings summed")
            << 3 << standard << "-5.346|-300.2|-250.2|-80" << "10000001|19.35|244|협력사";
        QTest::newRow("the partner entity") << 2 << standard << "-5.346|-300.5|-250.2|-80.1" << "10000001|7|54|협력사";
        QTest::newRow("no codes: nothing issued")
            << 1 << QStringList(9, QString()) << "-12.346|-300.5|-250.2|-80.1" << "10000001|12.35|190|Ostrel";
    }
    void materialsAndEntities()
    {
        QFETCH(int, view);
        QFETCH(QStringList, codes);
        Comparison f(view);
        f.standardLines();
        f.settings(codes);
        QVERIFY2(재료량합계(*f.ctx), qPrintable(f.prompter.texts().join(u'\n')));
        const QList<Record> totals = f.table("tot_je");
        QCOMPARE(totals.size(), 2);
        QTEST(fields(totals[1], {"HS1", "HA1", "HA2", "HA3"}), "differences");
        QTEST(fields(f.table("G_품목별소모").value(0), {"코드1", "당일출고량", "누계입고량", "회사구분"}), "sand");
    }

    void freshStation()
    {
        // No connection settings, no inventory file, no batch table, no DAYHAB record.
        Comparison f;
        f.write(f.unitTable("DAYHAB"), {});
        f.flush();
        QFile::remove(f.ctx->folder.resolve(batchTableName(f.hogi, kDay)));
        const QString file = sql::embeddedPath(f.ctx->folder, sql::Database::Inventory);
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY2(재료량합계(*f.ctx), qPrintable(f.prompter.texts().join(u'\n')));
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(f.ctx->state.nhnd3 > 0);
        QVERIFY(f.ctx->folder.exists(batchTableName(f.hogi, kDay)));
        const QList<Record> totals = f.table("tot_je");
        QCOMPARE(totals.size(), 2);
        QCOMPARE(fields(totals[0], kTotals), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"));
        QCOMPARE(f.table("disp_sup1").size(), 0);
        QCOMPARE(f.table("G_품목별소모").size(), 0);
        // A second run reuses the connection and writes the tables anew.
        const int handle = f.ctx->state.nhnd3;
        f.standardLines();
        QVERIFY(재료량합계(*f.ctx));
        QCOMPARE(f.ctx->state.nhnd3, handle);
        QCOMPARE(f.table("G_품목별소모").size(), 4);
    }

    void entityCodeIsBound()
    {
        // The entity code of the installation goes to the inventory database as a value.
        Comparison f;
        f.ctx->state.V_법인코드 = QStringLiteral("0'1");
        f.settings();
        f.line("0'1", kDay, kSand, 2, "3", "0", "0", QStringLiteral("모래 'W'"));
        f.line("001", kDay, kSand, 2, "5");
        QVERIFY2(재료량합계(*f.ctx), qPrintable(f.prompter.texts().join(u'\n')));
        QCOMPARE(fields(f.table("tot_je").value(1), {"HS1"}), QStringLiteral("-9.346"));
        const QList<Record> report = f.table("G_품목별소모");
        QCOMPARE(report.size(), 1);
        QCOMPARE(fields(report[0], {"자재명1", "당일출고량", "회사구분"}), QStringLiteral("모래 'W'|3|Ostrel"));
    }

    void serverOfTheSettings()
    {
        // [nhnd3] names a server: the database named under `inventory` is reached through
        // ODBC (here the SQLite ODBC driver on a file of its own) and nothing is made.
        if (!odbcProblem_.isEmpty()) QFAIL(qPrintable(odbcProblem_));
        Comparison f;
        f.standardLines();
        f.ctx->sql().disconnect(f.ctx->state.nhnd3);
        f.ctx->state.nhnd3 = 0;
        const QString server = f.dir.filePath(QStringLiteral("server/stock.db"));
        QDir().mkpath(QFileInfo(server).absolutePath());
        QVERIFY(QFile::rename(sql::embeddedPath(f.ctx->folder, sql::Database::Inventory), server));
        testsupport::writeFile(f.ctx->folder.resolve(QStringLiteral("connection.ini")),
                               QStringLiteral("[nhnd3]\ndriver=SQLite3\nserver=local\ninventory=%1\n").arg(server).toUtf8());
        QVERIFY2(재료량합계(*f.ctx), qPrintable(f.prompter.texts().join(u'\n')));
        QVERIFY(!QFileInfo::exists(sql::embeddedPath(f.ctx->folder, sql::Database::Inventory)));
        QCOMPARE(f.ctx->sql().connection(f.ctx->state.nhnd3)->database().driverName(), QStringLiteral("QODBC"));
        QCOMPARE(fields(f.table("tot_je").value(1), kTotals), QStringLiteral("0|0|0|0|0|0|0.004|-300.2|-250.2|-80|0|0|0|0|0"));
        QCOMPARE(f.table("G_품목별소모").size(), 4);
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QString>("settingsFile");
        QTest::addColumn<QString>("broken");  // a statement that breaks the inventory file
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("server unreachable")
            << "[nhnd3]\ndriver=No Such Driver\nserver=nowhere,1433\ninventory=재고\nlogin=sa\npassword=x\n" << ""
            << "Server Connect Error" << "재고 서버에 연결할 수 없습니다.";
        QTest::newRow("voucher lines unreadable") << "" << "drop table jego210" << "재료량계산" << "no such table";
        QTest::newRow("settings row unreadable") << "" << "drop table g1_data" << "재료량계산" << "no such table";
    }
    void failuresWriteNothing()
    {
        QFETCH(QString, settingsFile);
        QFETCH(QString, broken);
        Comparison f;
        if (!broken.isEmpty()) {
            f.standardLines();
            f.exec(broken);
            f.ctx->sql().disconnect(f.ctx->state.nhnd3);
            f.ctx->state.nhnd3 = 0;
        }
        if (!settingsFile.isEmpty())
            testsupport::writeFile(f.ctx->folder.resolve(QStringLiteral("connection.ini")), settingsFile.toUtf8());
        QVERIFY(!재료량합계(*f.ctx));
        QCOMPARE(f.prompter.shown().size(), 1);
        QTEST(f.prompter.last().title, "title");
        QFETCH(QString, text);
        QVERIFY2(f.prompter.last().text.contains(text), qPrintable(f.prompter.last().text));
        for (const QString& name : {comparisonTable(f.hogi), comparisonReportTable(f.hogi, "disp_sup1"),
                                    comparisonReportTable(f.hogi, "PP21"), comparisonReportTable(f.hogi, "p1_tt21")})
            QVERIFY2(!f.ctx->folder.exists(name), qPrintable(name));
        if (broken.isEmpty()) QCOMPARE(f.ctx->state.nhnd3, 0);
    }

    void totalsAgainFromBatchRows()
    {
        // 재료량합계1: disp_sup1's sums into DAYHAB, shown converted without a difference row.
        Comparison f;
        f.standardLines();
        QVERIFY(재료량합계(*f.ctx));
        QVERIFY(재료량합계1(*f.ctx));
        const Record day = f.read(f.unitTable("DAYHAB")).value(0);
        QCOMPARE(fields(day, {"tm3", "hg1", "hg2", "hs1", "ha1"}), QStringLiteral("120.5|240|596|902|110.8"));
        tables::Cursor* shown = f.ctx->data().area(area::ComparisonTotals);
        QVERIFY(shown);
        QCOMPARE(shown->recordCount(), 1);
        shown->goTop();
        QCOMPARE(shown->number(u"hg1"), dec("0.240"));
        QCOMPARE(shown->number(u"HS1"), dec("0.902"));
        QCOMPARE(shown->number(u"ha1"), dec("110.800"));
    }

    void hiddenButtonAndGrids()
    {
        Comparison f;
        f.standardLines();
        f.day({Comparison::load(1, "0800", "10", "0012"), Comparison::load(2, "0810", "12", "0012")});
        f.flush();
        QVERIFY(openSetUp(*f.ctx, f.hogi, f.guard));
        setWorkDate(*f.ctx, kDay);
        registerProcessScreens(f.ctx->screens);
        f.modals.on(kProcessInstance, [&](QObject& w) {
            [&] {
                auto& s = static_cast<ProcessScreen&>(w);
                QPushButton* command2 = s.findChild<QPushButton*>(QStringLiteral("Command2"));
                QVERIFY(command2);
                QCOMPARE(command2->text(), QStringLiteral("재료량계산"));
                QVERIFY(command2->isHidden());
                QVERIFY(s.reportGrid()->isHidden() && s.comparisonGrid()->isHidden());
                f.ctx->data().area(area::DayTable)->go(2);
                command2->click();
                QCOMPARE(f.ctx->state.recpos, 2);
                QCOMPARE(f.ctx->data().currentArea(), area::DayTable);
                QStringList headers;
                for (int c = 0; c < gridcells::columns(s.reportGrid()); ++c) headers << gridcells::header(s.reportGrid(), c);
                QCOMPARE(headers, (QStringList{"일자1", "자재명1", "규격", "단위1", "당일입고량", "당일출고량", "당일재고량",
                                               "회사구분"}));
                QCOMPARE(gridcells::rows(s.reportGrid()), 4);
                QCOMPARE(gridcells::cell(s.reportGrid(), 0, 1), QStringLiteral("모래"));
                QCOMPARE(gridcells::cell(s.reportGrid(), 0, 6), QStringLiteral("155.650"));
                QCOMPARE(gridcells::rows(s.comparisonGrid()), 2);
                QCOMPARE(gridcells::header(s.comparisonGrid(), 6), QStringLiteral("HS1"));
                QCOMPARE(gridcells::cell(s.comparisonGrid(), 1, 6), QStringLiteral("0.004"));
                // Again: the grids let go of the tables the run writes anew.
                command2->click();
                QCOMPARE(gridcells::rows(s.reportGrid()), 4);
                s.reject();
            }();
            return 0;
        });
        QVERIFY(f.ctx->screens.open(keys::processScreen1, *f.ctx));
        QVERIFY(!f.ctx->data().area(area::ComparisonTotals));
    }

private:
    QTemporaryDir odbcDir_;
    QString odbcProblem_;
};

QTEST_MAIN(ComparisonTest)
#include "tst_comparison.moc"
