// Trips and loads per vehicle over the shipment database and the day files.
#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include "readymix/PackedGrid.h"
#include "readymix/VehicleStats.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"
#include "platform/tables/Table.h"

#include <QtTest>

using testsupport::ContextFixture;

namespace {

// Couples a context and its shipment database with helpers that insert one vehicle or one waybill
// at a time. A QCOMPARE inside a helper returns from that helper only, so after a failed insert
// the calling test still runs on.
struct Fleet : ContextFixture {
    explicit Fleet(Edition e = Edition::Status) : ContextFixture(e) {}

    void car(const QString& cno, const QString& name, const QString& belong = "10", const QString& phone = "010-1")
    {
        QCOMPARE(shipment("insert into car (cno, name, belong, cellphone, bincar, rem) values (?c, ?n, ?b, ?p, 12.5, '덤프')",
                          {{"c", cno}, {"n", name}, {"b", belong}, {"p", phone}}),
                 1);
    }
    // The defaults make a live waybill (chek 0) with code 1 on unit 1. chek 1 marks a deleted load
    // and chek 5 a 회차 load; code 0 makes a water row, which also leaves the client blank.
    void load(const QDate& d, const QString& cno, const QString& lube, int chek = 0, int bno = 1, int code = 1,
              const QString& name = "김기사", int hon = 0)
    {
        // Static, so the number keeps rising across all Fleet objects of the process and no two
        // waybills share one. A test therefore can't expect a particular cono.
        static int cono = 0;
        // Entity and plant are taken from the running state, so the row belongs to the
        // installation the code under test runs as.
        QCOMPARE(shipment("insert into songjang (date, code, cono, cno, name, lube, chek, bno, saho, hon, 법인코드, 공장코드)"
                          " values (?d, ?code, ?cono, ?c, ?n, ?l, ?k, ?b, ?s, ?h, ?e, ?f)",
                          {{"d", d}, {"code", code}, {"cono", ++cono}, {"c", cno}, {"n", name}, {"l", lube}, {"k", chek},
                           {"b", bno}, {"s", code ? QStringLiteral("한국건설") : QString()}, {"h", hon},
                           {"e", ctx->state.V_법인코드.trimmed()}, {"f", ctx->state.V_공장코드.trimmed()}}),
                 1);
    }
    void openViews()
    {
        // Each name has to be a defined view, since the lookup result is dereferenced at once. A
        // test that adds rows later calls this again.
        for (const char* a : {"im_car", "chul_song", "A_송장누계"}) shell::openView(*ctx, *shell::viewByAlias(QString::fromUtf8(a)));
    }
    // Rows of an open cursor as "f1|f2|..." over the named fields.
    static QStringList rows(tables::Cursor& c, const QStringList& fields)
    {
        QStringList out;
        for (int recno : c.visibleRecords()) {
            c.readRecord(recno, [&](const tables::Cursor& r) {
                QStringList cells;
                for (const QString& f : fields) {
                    const QVariant v = r.value(f);
                    // A Decimal keeps its scale as text, so two decimals compare as 11.50; other
                    // values lose the padding of fixed-width character fields.
                    cells << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString().trimmed());
                }
                out << cells.join(u'|');
            });
        }
        return out;
    }
};

const QDate kDay(2026, 12, 26);
const QStringList kStatFields{"cno", "일회전수", "월회전수", "출하량"};

}  // namespace

class VehicleStatsTest : public QObject {
    Q_OBJECT

private slots:
    // With kind 1 the month counts: 0001 has loads on the 6th and the 23rd, so no trip today, two
    // this month and 6.00 + 5.50 = 11.50. With kind 2 today's loads alone count.
    void monthStatisticsByProductKind()
    {
        Fleet f;
        f.ctx->state.jepum_jong = 1;
        f.car("0001", "가기사");
        f.car("0002", "나기사", "0");
        f.car("0003", "다기사");
        f.load(kDay.addDays(-20), "0001", "6.00");
        f.load(kDay.addDays(-3), "0001", "5.50");
        f.load(kDay.addMonths(-1), "0001", "9.00");  // last month: not read
        f.load(kDay, "0002", "6.00");
        f.load(kDay, "0002", "3.00", 1);
        f.load(kDay, "0002", "3.00", 5);
        // Both loads of 0003 are out of the count, one deleted and one 회차, so the vehicle gets no
        // row at all, while 0002 keeps a row for its one live load of 6.00.
        f.load(kDay, "0003", "4.00", 1);
        f.load(kDay, "0003", "4.00", 5);
        f.openViews();
        readymix::차량운행현황(*f.ctx);
        QCOMPARE(f.ctx->state.s_date.date(), QDate(2026, 12, 1));
        QCOMPARE(f.ctx->state.e_date.date(), QDate(2026, 12, 31));
        tables::Cursor* t = f.ctx->data().area(readymix::kTripStatsAlias);
        QVERIFY(t);
        QCOMPARE(f.ctx->data().current(), t);
        QCOMPARE(Fleet::rows(*t, kStatFields), (QStringList{"0001|0|2|11.50", "0002|1|1|6.00"}));
        QCOMPARE(f.ctx->state.no_recno, 1);

        // Another kind: the day's waybills of vehicles with a load capacity only.
        f.ctx->state.jepum_jong = 2;
        // 0001 now has three live loads this month, yet the expected row shows 1 for day and month
        // and 7.00: with this kind both columns cover today. 0002 has a live load today too, but
        // its belong is 0, so it drops out.
        f.load(kDay, "0001", "7.00");
        f.openViews();
        readymix::차량운행현황(*f.ctx);
        t = f.ctx->data().area(readymix::kTripStatsAlias);
        QCOMPARE(Fleet::rows(*t, kStatFields), (QStringList{"0001|1|1|7.00"}));
    }

    void emptyTableAndShortMonth()
    {
        Fleet f;
        f.ctx->state.jepum_jong = 1;
        f.ctx->state.yydate = QStringLiteral("2027.02.10");
        f.openViews();
        // A value other than 1 shows that the run sets no_recno back even when the table ends up
        // empty.
        f.ctx->state.no_recno = 7;
        readymix::차량운행현황(*f.ctx);
        QCOMPARE(f.ctx->state.e_date.date(), QDate(2027, 2, 28));
        QCOMPARE(f.ctx->data().area(readymix::kTripStatsAlias)->visibleCount(), 0);
        QCOMPARE(f.ctx->state.no_recno, 1);
        QCOMPARE(readymix::statsVehicleCount(*f.ctx), 0);
    }

    void dayListCountsLiveWaybills()
    {
        Fleet f;
        f.ctx->state.jepum_jong = 1;
        f.car("0001", "가기사");
        f.car("0002", "나기사");
        f.car("0003", "다기사");
        f.load(kDay, "0001", "6.00");
        f.load(kDay, "0001", "6.00", 5);
        f.load(kDay, "0002", "6.00", 1);
        f.load(kDay, "0003", "2.00");
        f.openViews();
        // The result is the number of vehicles listed. 0002 has a deleted load only and is left
        // out; 0001 appears once with 6.00 because its second load has chek 5.
        QCOMPARE(readymix::buildDayList(*f.ctx), 2);
        tables::Cursor* d = f.ctx->data().area(readymix::kDayListAlias);
        QCOMPARE(Fleet::rows(*d, {"cno", "일회전수", "출하량", "공차중량"}), (QStringList{"0001|1|6.00|12.50", "0003|1|2.00|12.50"}));
        QCOMPARE(readymix::statsVehicleCount(*f.ctx), 2);
    }

    // Here the day's loads come from two places: unit 1 from the local day file and unit 2 from
    // the shipment database. The test mixes both for one vehicle and adds a unit 1 row to the
    // database that must not be counted.
    void dayTripsAndOneVehicleInTheReadyMixEdition()
    {
        Fleet f(Edition::ReadyMix);
        shell::makeReadymixDayFiles(f.ctx->folder, kDay);
        shell::ensureLocalTable(f.ctx->folder, *shell::localTable(QString::fromLatin1(shell::kReadymixCars)));
        auto& cars = f.ctx->data().openTable(5, "im_car", f.ctx->folder.resolve(QString::fromLatin1(shell::kReadymixCars)));
        cars.appendRecord({{"cno", "0057"}, {"name", "박기사"}});
        cars.appendRecord({{"cno", "0058"}, {"name", "최기사"}, {"cellphone", " 010-2 "}});
        auto& day = f.ctx->data().openTable(4, "chul_song", f.ctx->folder.resolve(shell::waybillDayFile(kDay)));
        const auto add = [&](const char* cno, const char* lube, int chek, const char* time, const char* word = "") {
            day.appendRecord({{"cno", cno}, {"name", "박기사"}, {"lube", lube}, {"chek", chek}, {"time", time},
                              {"date", kDay}, {"bno", "1"}, {"chek_cont", word}, {"saho", "한국건설"}});
        };
        add("0057", "6.00", 0, "0900");
        // Entered after 0900 though it is earlier, so the list has to sort by time; its quantity
        // of zero also tells listed rows from counted trips.
        add("0057", "0.00", 0, "0800");
        add("0057", "2.00", 5, "1000", "회차");
        add("0057", "3.00", 1, "1100", "삭제");
        add("0058", "4.00", 0, "0930");
        f.load(kDay, "0057", "5.00", 0, 2);   // unit 2 in the shipment database
        f.load(kDay, "0099", "5.00", 0, 1);   // unit 1 stands in the day file only

        const auto trips = readymix::dayTrips(*f.ctx);
        // dayTrips leaves out the deleted 3.00 but takes the chek 5 load and the empty one: 6.00 +
        // 0.00 + 2.00 from the file and 5.00 from the database make 4 trips and 13.00.
        QCOMPARE(Fleet::rows(*trips, {"CNO", "회전수", "출하량"}), (QStringList{"0057|4|13.00", "0058|1|4.00"}));

        const readymix::VehicleLoads v = readymix::vehicleLoads(*f.ctx, "0057");
        QCOMPARE(v.titleText(), QStringLiteral("0057호()"));
        QCOMPARE(Fleet::rows(*v.list, {"TIME", "LUBE", "BNO"}), (QStringList{"|5.00|2", "0800|0.00|1", "0900|6.00|1"}));
        // chek 5 is no live load: left out of the list of counted waybills.
        QCOMPARE(v.tripText(), QStringLiteral("총 2 회"));
        // Three rows are listed but two trips counted, in step with the two loads above zero;
        // their sum is 5.00 + 6.00.
        QCOMPARE(v.total.toString(), QStringLiteral("11.00"));
        QCOMPARE(readymix::vehicleLoads(*f.ctx, "0058").titleText(), QStringLiteral("0058호(010-2)"));
        QCOMPARE(readymix::vehicleLoads(*f.ctx, "9999").tripText(), QStringLiteral("총 0 회"));
    }

    void dayRunTableFromTheShipmentDatabase()
    {
        Fleet f;
        f.car("0001", "가기사", "15");
        f.car("0002", "나기사", "10");
        f.load(kDay, "0001", "6.00");
        f.load(kDay.addDays(-5), "0001", "6.00");
        f.load(kDay, "0001", "6.00", 1);
        f.load(kDay, "0001", "6.00", 5);
        f.load(kDay, "0777", "6.00", 0, 1, 1, "외부기사");  // no vehicle row
        f.load(kDay, "ABCD", "6.00");                        // not a number: ignored
        // The statement inserts three rows and is still expected to return 1, so the result isn't
        // a row count here. Water trips on the 26th and the 25th give 0002 one for the day and two
        // for the month; the row with chek 5 is not counted.
        QCOMPARE(f.shipment("insert into water (cono, cno, name, wdate, chek) values (1, '0002', '나기사', ?d, 0),"
                            " (2, '0002', '나기사', ?e, 0), (3, '0002', '나기사', ?d, 5)",
                            {{"d", kDay}, {"e", kDay.addDays(-1)}}),
                 1);
        readymix::총차량운행현황(*f.ctx);
        tables::Cursor* t = f.ctx->data().area(readymix::kTripStatsAlias);
        // A vehicle with a car row stays in the table without a single load, as 0002 does. One
        // known from waybills alone, 0777, is added with a 구분 of 0.00, since that figure comes
        // from belong in the car row.
        QCOMPARE(Fleet::rows(*t, {"cno", "일회전수", "월회전수", "구분", "일물차수", "월물차수"}),
                 (QStringList{"0001|1|2|15.00|0|0", "0002|0|0|10.00|1|2", "0777|1|1|0.00|0|0"}));
        // A second run keeps the day's mix-design file and its rows.
        tables::Table* md = f.ctx->data().table("mj_data");
        QVERIFY(md);
        md->appendRecord({{"code", "A1"}});
        f.ctx->data().close("mj_data");
        readymix::총차량운행현황(*f.ctx);
        QCOMPARE(f.ctx->data().table("mj_data")->visibleCount(), 1);
        QVERIFY(f.ctx->folder.exists(u"MDBF\\MD261226.DBF"));

        // Another program reads the tables as written.
        f.ctx->data().closeAll();
        // closeAll above releases the tables, so Python reads finished files. The script prints,
        // per table, a line with the row count and field names and then one line per record.
        const QString script = QStringLiteral(
            "import dbf,sys\n"
            "for p in sys.argv[1:]:\n"
            "  t=dbf.Table(p, codepage='cp949'); t.open(dbf.READ_ONLY)\n"
            "  print(len(t), ','.join(t.field_names))\n"
            "  for r in t: print('|'.join(str(v).strip() for v in r))\n");
        QByteArray out, err;
        const int rc = testsupport::run(testsupport::systemPython(),
                                        {"-c", script, f.ctx->folder.resolve(readymix::kTripStatsTable),
                                         f.ctx->folder.resolve(u"MDBF\\MD261226.DBF")},
                                        &out, &err);
        if (rc != 0 && err.contains("No module named")) QSKIP("python3-dbf is not installed");
        QVERIFY2(rc == 0, err.constData());
        const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("3 cno,name,일회전수,월회전수,구분,일물차수,월물차수"));
        QVERIFY2(lines.value(1).startsWith(u"0001|가기사|1|2|15"), qPrintable(lines.value(1)));
        // Entry 4 is the head of the second table: entry 0 heads the first, and its three records
        // take 1 to 3.
        QVERIFY2(lines.value(4).startsWith(u"1 code,"), qPrintable(lines.value(4)));
    }

    // Rows are grouped by vehicle and driver together. For 0001 with 김기사 the day splits into 6.00
    // live, 2.00 회차 and 3.00 deleted. The month quantity 12.00 is 6.00 + 2.00 + 4.00, while the
    // month trips stay at 2, the loads with chek 0.
    void perVehicleTotals()
    {
        Fleet f;
        f.load(kDay, "0001", "6.00", 0, 1, 1, "김기사", 1);
        f.load(kDay, "0001", "2.00", 5);
        f.load(kDay, "0001", "3.00", 1);
        f.load(kDay.addDays(-2), "0001", "4.00");
        f.load(kDay, "0001", "1.00", 0, 1, 1, "이기사");   // second driver: a row of its own
        f.load(kDay, "0002", "9.00", 0, 1, 0);             // water row: counts nowhere
        // The period holds the month's loads up to the given day, and vehicleTotals gets the same
        // day to tell the day's loads from the month's. With another day there, the day columns
        // would show that date's loads.
        const auto period = readymix::periodWaybills(*f.ctx, kDay);
        const auto t = readymix::vehicleTotals(*period, kDay);
        QCOMPARE(t->fieldCount(), readymix::kVehicleTotalColumns);
        const QStringList all{"CNO", "NAME", "출하량", "회전수", "회차량", "회차수", "총출하량", "총회전수", "삭제량",
                              "삭제수", "월출하량", "월회전수", "Km이상", "월Km이상", "일물차", "월물차"};
        QCOMPARE(Fleet::rows(*t, all),
                 (QStringList{"0001|김기사|6.00|1|2.00|1|8.00|2|3.00|1|12.00|2|1|1|0|0",
                              "0001|이기사|1.00|1|0.00|0|1.00|1|0.00|0|1.00|1|0|0|0|0",
                              "0002|김기사|0.00|0|0.00|0|0.00|0|0.00|0|0.00|0|0|0|0|0"}));
        // The first of a month: day and month agree.
        const QDate first(2026, 12, 1);
        f.load(first, "0003", "5.00");
        const auto one = readymix::vehicleTotals(*readymix::periodWaybills(*f.ctx, first), first);
        QCOMPARE(Fleet::rows(*one, {"CNO", "출하량", "월출하량", "회전수", "월회전수"}), (QStringList{"0003|5.00|5.00|1|1"}));
    }

    // An odd number belongs to unit 1; even, zero, blank and non-numeric text fall to unit 2.
    void unitTotalsByBno_data()
    {
        QTest::addColumn<QString>("bno");
        QTest::addColumn<int>("unit");
        QTest::newRow("odd") << "3" << 1;
        QTest::newRow("even") << "2" << 2;
        QTest::newRow("zero") << "0" << 2;
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("letter") << "x" << 2;
    }
    void unitTotalsByBno()
    {
        QFETCH(QString, bno);
        QFETCH(int, unit);
        QCOMPARE(readymix::unitOf(bno), unit);
        tables::MemoryCursor w({{"bno", tables::FieldType::Character, 1}, {"lube", tables::FieldType::Numeric, 6, 2},
                                {"chek", tables::FieldType::Numeric, 1}});
        // The three rows differ in chek. The live one gives 6.00 and a trip, the chek 5 one a trip
        // without quantity, the deleted one neither: 6.00 and 2 trips.
        w.appendRow({bno, QStringLiteral("6"), 0});
        w.appendRow({bno, QStringLiteral("2"), 5});
        w.appendRow({bno, QStringLiteral("3"), 1});
        const readymix::UnitTotals t = readymix::unitTotals(w);
        QCOMPARE(t.m3[unit - 1].toString(), QStringLiteral("6.00"));
        QCOMPARE(t.trips[unit - 1], 2);
        // unit counts from 1 and the arrays from 0, so 2 - unit is the other unit's index: 1 for
        // unit 1 and 0 for unit 2.
        QCOMPARE(t.trips[2 - unit], 0);
        QCOMPARE(t.tripSum(), 2);
    }

    // A field string packs one two-digit field number per column, so 40 digits describe 20
    // columns. In the waybill structure 13, 01 and 03 are cono, code and saho.
    void packedLayouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("fieldString");
        QTest::addColumn<QString>("firstFields");
        QTest::addColumn<int>("xPoint");
        QTest::newRow("full") << 0 << 20 << "1301030506071416091112182325262128292230" << "cono,code,saho" << 2;
        QTest::newRow("short") << 1 << 6 << "131112140930" << "cono,cno,name" << 0;
        QTest::newRow("plan") << 2 << 15 << "010305182006070910111223283026" << "code,saho,hyun" << 2;
        QTest::newRow("vehicle") << 3 << 9 << "010305060714092330" << "code,saho,hyun" << 2;
    }
    void packedLayouts()
    {
        QFETCH(int, layout);
        QFETCH(int, count);
        QFETCH(QString, fieldString);
        QFETCH(QString, firstFields);
        QFETCH(int, xPoint);
        const readymix::PackedLayout l = layout == 0   ? readymix::fullWaybillLayout()
                                         : layout == 1 ? readymix::shortWaybillLayout()
                                         : layout == 2 ? readymix::planLayout(0)
                                                       : readymix::vehicleDayLayout();
        QCOMPARE(l.fields, fieldString);
        const auto* def = shell::localTable(layout == 2 ? "YEDBF\\YEJUNG.DBF" : "SODBF\\SONGJANG.DBF");
        const readymix::ResolvedGrid g = readymix::resolveGrid(def->structure, count, l, {true, false, true}, xPoint);
        QCOMPARE(g.columns.size(), count);
        QStringList names;
        for (int i = 0; i < 3; ++i) names << g.columns[i].field.toLower();
        QCOMPARE(names.join(u','), firstFields);
        int sum = 0;
        for (const auto& c : g.columns) sum += c.width + 1;
        QCOMPARE(g.gridWidth, sum + 10 + 17 + 2);
        QCOMPARE(g.frameWidth, g.gridWidth + 6);
        // An xPoint of 0 asks for centring on a width of 1014, with 0 as the leftmost place;
        // another value is used as it stands.
        QCOMPARE(g.frameLeft, xPoint ? xPoint : std::max(0, (1014 - g.frameWidth) / 2));
        QCOMPARE(g.gridLeft, g.frameLeft + 3);
        QCOMPARE(g.columns[0].headerColour, QColor(0, 0, 255));
    }

    void packedLayoutDetails()
    {
        const auto* plan = shell::localTable("YEDBF\\YEJUNG.DBF");
        const readymix::ResolvedGrid g0 = readymix::resolveGrid(plan->structure, 15, readymix::planLayout(0), {}, 2);
        const readymix::ResolvedGrid g1 = readymix::resolveGrid(plan->structure, 15, readymix::planLayout(1), {}, 2);
        QCOMPARE(g0.columns[13].caption, QStringLiteral("차량현황"));
        QCOMPARE(g0.columns[13].width, 128);
        QCOMPARE(g1.columns[13].width, 110);
        QCOMPARE(g0.columns[14].field.toLower(), QStringLiteral("prt"));
        // Zero slots are skipped; a wide grid never puts the frame left of 0.
        readymix::PackedLayout l = readymix::shortWaybillLayout();
        l.fields = "00" + l.fields;
        // Slot n of each string describes the same column, so the extra field slot needs a filler
        // in the rest too: 6 characters for these four, 12 for masks and colours, 9 for captions.
        // Without them the later columns would take their neighbour's settings.
        for (QString* s : {&l.alignments, &l.widths, &l.headerFonts, &l.cellFonts}) s->prepend("      ");
        l.masks.prepend(QString(12, u' '));
        l.headerColours.prepend("000,000,000 ");
        l.backColours.prepend("000,000,000 ");
        l.captions.prepend(QString(9, u' '));
        const auto* so = shell::localTable("SODBF\\SONGJANG.DBF");
        // Seven slots are present and 6 columns asked for; the 00 slot takes no column, so cono
        // from the second slot comes first.
        QCOMPARE(readymix::resolveGrid(so->structure, 6, l, {}, 0).columns[0].field.toLower(), QStringLiteral("cono"));
        QCOMPARE(readymix::resolveGrid(so->structure, 20, readymix::fullWaybillLayout(), {true, true, true}, 0).frameLeft,
                 std::max(0, (1014 - readymix::resolveGrid(so->structure, 20, readymix::fullWaybillLayout(), {true, true, true}, 0).frameWidth) / 2));
    }

    void refusedLayouts_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("named");
        QTest::newRow("not a number") << "13x1" << "40    40    " << 2 << "CHG_NO";
        QTest::newRow("beyond the record") << "1399" << "40    40    " << 2 << "CHG_NO";
        QTest::newRow("too few slots") << "1300" << "40    40    " << 2 << "CHG_NO";
        QTest::newRow("bad width") << "1311" << "40    4x    " << 2 << "C_WIDTH";
    }
    void refusedLayouts()
    {
        QFETCH(QString, fields);
        QFETCH(QString, widths);
        QFETCH(int, count);
        QFETCH(QString, named);
        readymix::PackedLayout l = readymix::shortWaybillLayout();
        l.fields = fields;
        l.widths = widths;
        const auto* so = shell::localTable("SODBF\\SONGJANG.DBF");
        try {
            readymix::resolveGrid(so->structure, count, l, {}, 0);
            QFAIL("layout accepted");
        } catch (const tables::Error& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
    }
};

// No widget is created here, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(VehicleStatsTest)
#include "tst_vehicle_stats.moc"
