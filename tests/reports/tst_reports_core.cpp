// The daily report work without a window: the preamble's totals and labels, the nine
// report tables over small fixtures, the refusal, a failed fetch and the searches.
#include "ReportFixture.h"

#include "masterdata/Lookups.h"

#include <QtTest>

using namespace reports;

// Each test fills a fresh ReportStation and runs report kinds by number: 1 is the day report, 11
// the client ledger, 4 and 41 the products, 5 the cars, 6 the shipments, 7 the plans, 8 the
// vehicle loads and 81 the inspection.
class ReportsCoreTest : public QObject {
    Q_OBJECT

private slots:
    void preambleCountsClassesAndLeavesOutDeadAndUnknown();
    void rangeOverTwoMonths();
    void openingTakesTwoProductKindsOnly();
    void failedFetchKeepsWhatWasShown();
    void dayReportJoinsPlansOfOneDay();
    void ledgerNeedsAClientAndEndsInTotals();
    void ledgerFilterComparesTheShorterCode();
    void productReports();
    void carReportSumsCollectedAmounts();
    void shipmentAndPlanLists();
    void vehicleLoadsKeepEveryLoad();
    void inspectionAgainstCapacity_data();
    void inspectionAgainstCapacity();
    void inspectionListsACarWithTwoDriversOnce();
    void searchIsLiteral();
    void timeText_data();
    void timeText();
};

// The total of 17.00 is 10.00 + 5.00 + 2.00. Left out are the waybills with chek 1 and 5, the
// client X999 that is not registered, and the one with hon 1.
void ReportsCoreTest::preambleCountsClassesAndLeavesOutDeadAndUnknown()
{
    ReportStation s;
    s.client("G001", "관급처", "2");
    s.client("P001", "사급처", "1");
    // A client without a class counts with class 1, so its 2.00 and the 5.00 of P001 make the 7.00
    // of TMg1 and PO_TOTAL.
    s.client("E001", "무등급", "");
    s.waybill({{"scode", "G001"}, {"lube", "10.00"}, {"gol", "1000"}});
    s.waybill({{"scode", "P001"}, {"lube", "5.00"}, {"gol", "abc"}});
    s.waybill({{"scode", "E001"}, {"lube", "2.00"}, {"gol", "250"}});
    s.waybill({{"scode", "P001"}, {"lube", "7.00"}, {"chek", 1}, {"gol", "9999"}});
    s.waybill({{"scode", "P001"}, {"lube", "4.00"}, {"chek", 5}});
    s.waybill({{"scode", "X999"}, {"lube", "3.00"}, {"saho", "미등록"}, {"gol", "7"}});
    s.waybill({{"scode", "P001"}, {"lube", "8.00"}, {"hon", 1}});  // other product kind
    s.period(s.day, s.day);
    const RunResult r = s.run(1);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.totals.LUBE_TOTAL.toString(2), QStringLiteral("17.00"));
    QCOMPARE(r.totals.GA_TOTAL.toString(2), QStringLiteral("10.00"));
    QCOMPARE(r.totals.PO_TOTAL.toString(2), QStringLiteral("7.00"));
    QCOMPARE((r.totals.LUBE_TOTAL - r.totals.GA_TOTAL).toString(2), QStringLiteral("7.00"));
    QCOMPARE(r.totals.TMg2.toString(2), QStringLiteral("10.00"));
    QCOMPARE(r.totals.TMg1.toString(2), QStringLiteral("7.00"));
    // 1000 + 250; the text abc counts as 0, and the amounts 9999 and 7 belong to waybills that are
    // left out.
    QCOMPARE(r.totals.총수금액.toString(0), QStringLiteral("1250"));
    // The totals are returned and also stored in the context state, and both must agree.
    QCOMPARE(s.ctx->state.lube_total.toString(2), QStringLiteral("17.00"));
    QCOMPARE(s.ctx->state.TMg2.toString(2), QStringLiteral("10.00"));
    // The unknown client is in the table all the same.
    QVERIFY2(s.table({"SCODE", "출하량"}).contains(QStringLiteral("X999|3.00")), qPrintable(s.table({"SCODE", "출하량"}).join(u';')));
    // One row each for G001, P001, E001 and X999: an unregistered client is missing from the
    // totals but not from the table.
    QCOMPARE(s.table({"SCODE"}).size(), 4);
}

// Two spans are counted at once. The period runs from start to end, 6.00 + 1.50 = 7.50; the month
// runs from the first day of the start date's month to the end date, 4.00 + 6.00 + 1.50 = 11.50.
// The 9.00 of 6 February lies outside both.
void ReportsCoreTest::rangeOverTwoMonths()
{
    ReportStation s;
    s.client("G001", "관급처", "2");
    s.waybill({{"scode", "G001"}, {"date", QDate(2024, 1, 3)}, {"lube", "4.00"}});
    s.waybill({{"scode", "G001"}, {"date", QDate(2024, 1, 26)}, {"lube", "6.00"}});
    s.waybill({{"scode", "G001"}, {"date", QDate(2024, 2, 5)}, {"lube", "1.50"}});
    s.waybill({{"scode", "G001"}, {"date", QDate(2024, 2, 6)}, {"lube", "9.00"}});
    s.period(QDate(2024, 1, 25), QDate(2024, 2, 5));
    const RunResult r = s.run(1);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.totals.Label14, QStringLiteral("월계: 2024.01.01 부터 2024.02.05까지"));
    QCOMPARE(r.totals.TMg2.toString(2), QStringLiteral("11.50"));       // from the first of January
    QCOMPARE(r.totals.LUBE_TOTAL.toString(2), QStringLiteral("7.50"));  // the 25th to the 5th
    // The weekday of the start date, a Thursday; the next line has that of the end date, a Monday.
    QCOMPARE(s.ctx->state.D_요일, QStringLiteral("목"));
    QCOMPARE(s.ctx->state.D_요일1, QStringLiteral("월"));

    // An end before the start: empty tables, period totals 0, the month still counted.
    s.period(QDate(2024, 1, 27), QDate(2024, 1, 26));
    const RunResult back = s.run(1);
    QVERIFY(back.ok);
    QVERIFY(back.totals.LUBE_TOTAL.isZero());
    QCOMPARE(back.totals.TMg2.toString(2), QStringLiteral("10.00"));
    QVERIFY(s.table({"SCODE"}).isEmpty());
}

// Kind 1 stays; the other two values tried, 5 and 0, become 2. hhon is the resulting kind less 1,
// as text, and picks the waybills by their hon.
void ReportsCoreTest::openingTakesTwoProductKindsOnly()
{
    for (const auto& [before, after, hon] : {std::tuple{5, 2, "1"}, {1, 1, "0"}, {0, 2, "1"}}) {
        ReportStation s(before);
        openScreen(*s.ctx);
        QCOMPARE(s.ctx->state.jepum_jong, after);
        QCOMPARE(s.ctx->state.hhon, QString::fromLatin1(hon));
        QCOMPARE(s.ctx->state.start_date.date(), s.day);
        QCOMPARE(s.ctx->state.form_name, QStringLiteral("rview"));
    }
    // Aggregate reports waybills of kind 1.
    ReportStation s(5);
    openScreen(*s.ctx);
    s.waybill({{"hon", 1}, {"lube", "3.00"}});
    s.waybill({{"hon", 0}, {"lube", "4.00"}});
    // No period is set here: openScreen has already left one that takes in the station's day.
    QVERIFY(s.run(1).ok);
    QCOMPARE(s.table({"출하량"}), QStringList{"3.00"});
}

// A report may change the shown table and the state only once its fetches have succeeded.
// Otherwise a failure would leave the new kind number beside the old table.
void ReportsCoreTest::failedFetchKeepsWhatWasShown()
{
    ReportStation s;
    s.client("A001", "한국건설", "1");
    s.plan({{"code", 7}});
    s.waybill({{"lube", "5.00"}});
    s.period(s.day, s.day);
    // Kind 7 runs first, so there is a shown report and a total of 5.00 that the failure could
    // spoil.
    QVERIFY(s.run(7).ok);
    QCOMPARE(s.table({"code"}), QStringList{"7"});
    // Kind 1 reads the vehicle table, so dropping it makes the next run fail, with the table's
    // name in the error.
    s.shipment("drop table car");
    const RunResult r = s.run(1);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("car")), qPrintable(r.error));
    QCOMPARE(s.ctx->state.prt_chk, 7);
    QCOMPARE(s.ctx->state.finame, QStringLiteral("yejung"));
    QCOMPARE(s.table({"code"}), QStringList{"7"});
    QCOMPARE(s.ctx->state.lube_total.toString(2), QStringLiteral("5.00"));
}

// Waybills of one day, client, site and product become one row even when their plan numbers
// differ: 10.00 + 12.50 + 6.00 = 28.50 from three loads, shown under plan 4. chek 1 is left out
// but chek 2 counts.
void ReportsCoreTest::dayReportJoinsPlansOfOneDay()
{
    ReportStation s;
    s.client("A001", "한국건설", "1");
    s.waybill({{"code", 4}, {"lube", "10.00"}, {"mg", "1"}});
    s.waybill({{"code", 3}, {"lube", "12.50"}, {"mg", "1"}});
    s.waybill({{"code", 3}, {"lube", "1.00"}, {"chek", 1}});
    s.waybill({{"code", 3}, {"lube", "6.00"}, {"chek", 2}});
    s.waybill({{"code", 3}, {"lube", "2.00"}, {"hcode", "002"}, {"hyun", "다른현장"}});
    s.period(s.day, s.day);
    QVERIFY(s.run(1).ok);
    QCOMPARE(s.ctx->state.finame, QStringLiteral("ger_SONG"));
    // Site 002 comes before 001 because its name sorts first.
    QCOMPARE(s.table({"date", "SCODE", "HCODE", "BCODE", "출하량", "차대수", "code"}),
             (QStringList{"2024.01.10|A001|002|0101|2.00|1|3", "2024.01.10|A001|001|0101|28.50|3|4"}));  // by site name
    // The table file is written where the layouts and the export read it.
    QVERIFY(QFileInfo::exists(s.ctx->folder.resolve(u"temp\\myResult51.DBF")));
}

void ReportsCoreTest::ledgerNeedsAClientAndEndsInTotals()
{
    ReportStation s;
    s.client("A001", "한국건설", "1");
    s.client("B001", "다른건설", "1");
    s.waybill({{"lube", "10.00"}, {"bcode", "0102"}, {"bhap", "세립도"}, {"date", QDate(2024, 1, 11)}});
    s.waybill({{"lube", "5.00"}, {"bcode", "0101"}});
    s.waybill({{"lube", "2.00"}, {"bcode", "0101"}, {"date", QDate(2024, 1, 11)}});
    s.waybill({{"lube", "9.00"}, {"scode", "B001"}});
    s.period(s.day, QDate(2024, 1, 11));
    // A report is shown before the refusal, so that the check of prt_chk can tell that it was left
    // alone.
    QVERIFY(s.run(1).ok);

    const RunResult refused = s.run(11);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.error, QStringLiteral("거래처선택후 작업하세요!!"));
    QCOMPARE(s.ctx->state.prt_chk, 1);  // nothing built

    // The rows run by date and then product, and the totals follow without a date under the code
    // 999999. Product 0101 has 5.00 + 2.00 = 7.00 in two loads; the 9.00 of client B001 stays out.
    QVERIFY(s.run(11, {QStringLiteral("A001"), QString(), false}).ok);
    QCOMPARE(s.ctx->state.finame, QStringLiteral("ger_SONG1"));
    QCOMPARE(s.table({"date", "SCODE", "SAHO", "BCODE", "출하량", "차대수"}),
             (QStringList{"2024.01.10|A001|한국건설|0101|5.00|1", "2024.01.11|A001|한국건설|0101|2.00|1",
                          "2024.01.11|A001|한국건설|0102|10.00|1", "|999999|규격별집계|0101|7.00|2",
                          "|999999|규격별집계|0102|10.00|1"}));
    // The product totals also go to a table file of their own, with one record for each of the two
    // products. It is opened shared in case the session still holds it.
    auto totals = tables::Table::open(s.ctx->folder.resolve(u"myResult41.DBF"), tables::OpenMode::Shared);
    QCOMPARE(totals->recordCount(), 2);
}

void ReportsCoreTest::ledgerFilterComparesTheShorterCode()
{
    ReportStation s;
    s.waybill({{"scode", "A001"}, {"hcode", "001"}, {"lube", "1.00"}});
    s.waybill({{"scode", "A001"}, {"hcode", "002"}, {"lube", "2.00"}});
    s.waybill({{"scode", "B001"}, {"hcode", "001"}, {"lube", "4.00"}});
    s.period(s.day, s.day);
    // Only a site code: every client's site of that number.
    QVERIFY(s.run(11, {QString(), QStringLiteral("001"), false}).ok);
    QCOMPARE(s.table({"SCODE", "출하량"}), (QStringList{"A001|1.00", "B001|4.00", "999999|5.00"}));
    // A typed code shorter than the stored one matches as far as it reaches.
    QVERIFY(s.run(11, {QStringLiteral(" A "), QString(), false}).ok);
    QCOMPARE(s.table({"SCODE", "출하량"}), (QStringList{"A001|1.00", "A001|2.00", "999999|3.00"}));
}

// The two waybills of plan 2 lie on different days, which shows how the kinds differ: kind 4
// ignores the date and joins them, while kind 41 keeps a row for each day.
void ReportsCoreTest::productReports()
{
    ReportStation s;
    s.waybill({{"date", QDate(2024, 1, 10)}, {"code", 2}, {"lube", "3.00"}, {"gol", "100"}});
    s.waybill({{"date", QDate(2024, 1, 11)}, {"code", 2}, {"lube", "4.00"}, {"gol", "x"}});
    s.waybill({{"date", QDate(2024, 1, 11)}, {"code", 1}, {"lube", "5.00"}, {"bcode", "0102"}, {"bhap", "세립도"},
               {"scode", "B001"}, {"saho", "나중건설"}});
    s.period(QDate(2024, 1, 10), QDate(2024, 1, 11));
    // Kind 4 joins equal plan numbers of different days.
    QVERIFY(s.run(4).ok);
    // Plan 2 has 3.00 + 4.00 = 7.00 in two trips. Its amount is 100.00 because the text x counts
    // as 0.
    QCOMPARE(s.table({"code", "SCODE", "BCODE", "출하량", "회전수", "금액"}),
             (QStringList{"1|B001|0102|5.00|1|0.00", "2|A001|0101|7.00|2|100.00"}));
    // Kind 41: day rows by date and product, then the product totals.
    QVERIFY(s.run(41).ok);
    QCOMPARE(s.table({"date", "SCODE", "SAHO", "BCODE", "출하량", "회전수"}),
             (QStringList{"2024.01.10|A001|한국건설|0101|3.00|1", "2024.01.11|A001|한국건설|0101|4.00|1",
                          "2024.01.11|B001|나중건설|0102|5.00|1", "|999999|규격별집계|0101|7.00|2",
                          "|999999|규격별집계|0102|5.00|1"}));
    QCOMPARE(s.ctx->state.finame, QStringLiteral("DATE_TYPE"));
}

// A row stands for one car at one site. At the first site the loads make 1.00 + 2.00 + 3.00 =
// 6.00, and the amount is 12000.00, since abc and an empty text both count as 0.
void ReportsCoreTest::carReportSumsCollectedAmounts()
{
    ReportStation s;
    s.waybill({{"cno", "1111"}, {"gol", "12000"}, {"lube", "1.00"}, {"time", "0900"}});
    s.waybill({{"cno", "1111"}, {"gol", "abc"}, {"lube", "2.00"}, {"time", "1000"}});
    s.waybill({{"cno", "1111"}, {"gol", ""}, {"lube", "3.00"}, {"time", "1100"}});
    // The earliest time but the last record inserted, so no = 4 shows that the record number is
    // meant and not the order of time.
    s.waybill({{"cno", "1111"}, {"hcode", "002"}, {"hyun", "가현장"}, {"lube", "4.00"}, {"time", "0800"}});
    s.period(s.day, s.day);
    QVERIFY(s.run(5).ok);
    QCOMPARE(s.ctx->state.finame, QStringLiteral("CAR_SONG"));
    // One car at two sites: two rows, by site name; no is the last waybill's record number.
    QCOMPARE(s.table({"no", "일자", "CNO", "hyun", "lube", "금액"}),
             (QStringList{"4|2024.01.10|1111|가현장|4.00|0.00", "3|2024.01.10|1111|시청현장|6.00|12000.00"}));
}

// Shipments are listed by plan number and then time, so 902 at 0800 comes before 901 at 0900
// although it was inserted later. chek 3 stays in the list and chek 5 is left out.
void ReportsCoreTest::shipmentAndPlanLists()
{
    ReportStation s;
    s.waybill({{"code", 2}, {"cono", 900}, {"time", "1000"}, {"lube", "1.00"}, {"scode", "B001"}});
    s.waybill({{"code", 1}, {"cono", 901}, {"time", "0900"}, {"lube", "2.00"}});
    s.waybill({{"code", 1}, {"cono", 902}, {"time", "0800"}, {"lube", "3.00"}, {"chek", 3}});
    s.waybill({{"code", 1}, {"cono", 903}, {"time", "0700"}, {"lube", "4.00"}, {"chek", 5}});
    s.plan({{"code", 2}, {"ye", "50"}});
    s.plan({{"code", 1}, {"ye", "40"}, {"scode", "2001"}});
    s.plan({{"code", 1}, {"hon", 1}, {"ye", "30"}});
    s.period(s.day, s.day);
    QVERIFY(s.run(6).ok);
    QCOMPARE(s.table({"code", "SCODE", "CONO", "TIME", "Lube", "출하량"}),
             (QStringList{"1|A001|902|0800|3.00|3.00", "1|A001|901|0900|2.00|2.00", "2|B001|900|1000|1.00|1.00"}));
    // Ticked with a client: only that client.
    QVERIFY(s.run(6, {QStringLiteral("B001"), QString(), true}).ok);
    QCOMPARE(s.table({"CONO"}), QStringList{"900"});
    // Kind 7 keeps the fetched order of the plans and reads no waybill.
    QVERIFY(s.run(7).ok);
    // mgGubun is the first character of the client code, 2 for 2001 and A for A001. The plan with
    // hon 1 belongs to the other product kind and is missing.
    QCOMPARE(s.table({"mgGubun", "code", "scode", "ye"}), (QStringList{"2|1|2001|40.00", "A|2|A001|50.00"}));
}

void ReportsCoreTest::vehicleLoadsKeepEveryLoad()
{
    ReportStation s;
    // The two loads agree in car, time, plan and cono and differ only in date and quantity.
    // Joining on those fields would lose one of them.
    for (const QDate& d : {QDate(2024, 1, 10), QDate(2024, 1, 11)})
        s.waybill({{"date", d}, {"cno", "1111"}, {"time", "0900"}, {"code", 1}, {"cono", d.day() == 10 ? 1001 : 1001},
                   {"lube", d.day() == 10 ? "5.00" : "6.00"}});
    s.waybill({{"cno", "0222"}, {"time", "930"}, {"code", 2}, {"lube", "7.00"}});
    s.waybill({{"cno", "0222"}, {"time", "1000"}, {"code", 2}, {"lube", "8.00"}, {"scode", "B001"}});
    s.period(QDate(2024, 1, 10), QDate(2024, 1, 11));
    QVERIFY(s.run(8).ok);
    QCOMPARE(s.ctx->state.finame, QStringLiteral("CAR_SON1"));
    // As plain text 930 would sort after 1000, yet the 09:30 load has to come first.
    QCOMPARE(s.table({"cno", "time", "code", "lube"}),
             (QStringList{"0222|09:30|2|7.00", "0222|10:00|2|8.00", "1111|09:00|1|5.00", "1111|09:00|1|6.00"}));
    QVERIFY(s.run(8, {QStringLiteral("B001"), QString(), true}).ok);
    QCOMPARE(s.table({"cno", "lube"}), QStringList{"0222|8.00"});
    QVERIFY(s.run(8, {QString(), QString(), true}).ok);  // an empty client box: every client
    QCOMPARE(s.table({"cno"}).size(), 4);
}

// ocha is the load less the capacity juk, and ocha1 is that difference in percent of the capacity:
// 26.30 - 25.00 = 1.30, and 1.30 / 25.00 = 5.2 percent.
void ReportsCoreTest::inspectionAgainstCapacity_data()
{
    QTest::addColumn<QString>("cno");
    QTest::addColumn<QString>("lube");
    QTest::addColumn<QString>("expected");  // juk|lube|ocha|ocha1
    QTest::newRow("under") << "1111" << "24.50" << "25.00|24.50|-0.50|-2.0";
    QTest::newRow("over") << "1111" << "26.30" << "25.00|26.30|1.30|5.2";
    // The blanks before the number must not keep the waybill from finding its vehicle.
    QTest::newRow("same number, other form") << "  1111" << "25.00" << "25.00|25.00|0.00|0.0";
    // A capacity of 0 still gives a difference, but a percentage would divide by 0, so that cell
    // stays empty.
    QTest::newRow("capacity 0") << "2222" << "10.00" << "0.00|10.00|10.00|";
    // Without a vehicle row there is no capacity to compare with: the load is listed and the other
    // three cells are empty, not 0.
    QTest::newRow("no vehicle") << "9999" << "10.00" << "|10.00||";
}

void ReportsCoreTest::inspectionAgainstCapacity()
{
    QFETCH(QString, cno);
    QFETCH(QString, lube);
    QFETCH(QString, expected);
    ReportStation s;
    s.car(QStringLiteral("1111"), QStringLiteral("김기사"), QStringLiteral("25"));
    s.car(QStringLiteral("2222"), QStringLiteral("이기사"), QStringLiteral("0"));
    s.waybill({{"cno", cno}, {"lube", lube}, {"time", "930"}});
    s.period(s.day, s.day);
    QVERIFY(s.run(81).ok);
    QCOMPARE(s.ctx->state.finame, QStringLiteral("CAR_SON3"));
    QCOMPARE(s.table({"juk", "lube", "ocha", "ocha1"}), QStringList{expected});
    QCOMPARE(s.table({"time"}), QStringList{"09:30"});
}

// Joining the waybill to both vehicle rows would list it twice. Only one row may be used, and the
// smaller name decides, although that row was inserted second: 24.50 - 25.00 = -0.50.
void ReportsCoreTest::inspectionListsACarWithTwoDriversOnce()
{
    ReportStation s;
    s.car(QStringLiteral("1111"), QStringLiteral("박기사"), QStringLiteral("20"));
    s.car(QStringLiteral("1111"), QStringLiteral("김기사"), QStringLiteral("25"));
    s.waybill({{"cno", "1111"}, {"lube", "24.50"}, {"time", "1000"}, {"code", 1}});
    s.waybill({{"cno", "3333"}, {"lube", "5.00"}, {"time", "0900"}, {"code", 2}, {"scode", "B001"}});
    s.period(s.day, s.day);
    // Client B001 is ticked, yet the load of the other client is listed too, in order of time.
    QVERIFY(s.run(81, {QStringLiteral("B001"), QString(), true}).ok);  // the filter does not apply
    // The first vehicle row by (cno, name) is 김기사's.
    QCOMPARE(s.table({"time", "cno", "juk", "ocha"}), (QStringList{"09:00|3333||", "10:00|1111|25.00|-0.50"}));
}

// In an SQL LIKE pattern the percent sign and the underscore are wildcards. Typed by a user they
// must match only themselves, and a quote must not end the SQL text.
void ReportsCoreTest::searchIsLiteral()
{
    ReportStation s;
    s.client("A001", "할인50%상사", "1");
    s.client("A002", "할인50개상사", "1");
    s.client("A003", "O'Neil 50%", "1");
    std::unique_ptr<tables::MemoryCursor> rows;
    QString error;
    // The blanks are trimmed but the percent sign stays. As a wildcard it would also bring A002,
    // whose name has 50 without the sign.
    QVERIFY(searchClients(*s.ctx, QStringLiteral(" 50% "), rows, &error));
    QStringList codes;
    rows->scan([&](tables::Cursor& c) { codes << c.trimmed(u"d11_code"); });
    QCOMPARE(codes, (QStringList{"A001", "A003"}));
    QVERIFY(searchClients(*s.ctx, QStringLiteral("O'N"), rows, &error));
    QCOMPARE(rows->recordCount(), 1);

    s.site(QStringLiteral("A001"), QStringLiteral("002"), QStringLiteral("B_동"));
    s.site(QStringLiteral("A001"), QStringLiteral("001"), QStringLiteral("BX동"));
    s.site(QStringLiteral("A002"), QStringLiteral("003"), QStringLiteral("B_동"));
    // As a wildcard the underscore would also match site 001. Site 003 has the same name as 002
    // but belongs to another client, so one row is left.
    QVERIFY(searchSites(*s.ctx, QStringLiteral("A001"), QStringLiteral("B_"), rows, &error));
    QCOMPARE(rows->recordCount(), 1);
    // Read without moving first, so the search has to leave the cursor on its first row.
    QCOMPARE(rows->trimmed(u"d16_code"), QStringLiteral("002"));
}

// Three digits get a leading zero before the colon is put in, blanks around the time are dropped,
// and an empty time stays empty instead of becoming 00:00.
void ReportsCoreTest::timeText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three") << "930" << "09:30";
    QTest::newRow("four") << "0830" << "08:30";
    QTest::newRow("blanks") << " 1405 " << "14:05";
    QTest::newRow("empty") << "" << "";
}

void ReportsCoreTest::timeText()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // The namespace is needed here, because inside the class the plain name means this test
    // method.
    QCOMPARE(reports::timeText(stored), shown);
}

QTEST_MAIN(ReportsCoreTest)
#include "tst_reports_core.moc"
