// The local data set-up: views and local tables in their numbered areas.
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/Connect.h"
#include "shell/Frame.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "shell/RowUpload.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace shell;

namespace {

// Both the clock and the program state get this date, so rows dated with it fall on the working
// day and other rows are placed by counting days from it.
const QDate kToday(2026, 3, 2);

// A station with its own folder and state, and helpers to put rows in before db_open() reads them.
// As ctx is built from dir, prompter and clock, it is declared after them and so destroyed first.
struct Station {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(kToday, QTime(9, 0))};
    std::unique_ptr<AppContext> ctx;
    Frame frame;
    QStringList failures;  // sources of the steps that threw, with their messages
    // Stands for the operator's answer to a failed step: false goes on with the next step, true
    // ends the program.
    bool quitOnFailure = false;

    // `install`: the installation tables are there, as on a set-up station.
    explicit Station(bool install = true)
    {
        ctx = std::make_unique<AppContext>(dir.path(), prompter, clock);
        initialize(ctx->state, Edition::Ribbon, kToday, 1);
        if (install) ensureLocalTables(ctx->folder);
    }
    // Runs one step of the set-up and tells whether to go on. Only tables::Error is caught and
    // noted as "source: message"; another exception would end the test. The function keeps a
    // pointer to this station, which must outlive it.
    StepRunner runner()
    {
        return [this](const QString& source, const std::function<void()>& fn) {
            try {
                fn();
            } catch (const tables::Error& e) {
                failures << source + QStringLiteral(": ") + e.message();
                return !quitOnFailure;
            }
            return true;
        };
    }
    // A failed QVERIFY returns from this helper only. The calling test is marked as failed but
    // carries on with its next line.
    void connect() { QVERIFY(sql_연결(*ctx, frame)); }
    // Expects the result 1 for success and shows the connection's own error text otherwise. The
    // names after "?" in a statement are looked up in v.
    void exec(int handle, const QString& stmt, const QVariantMap& v = {})
    {
        QVERIFY2(ctx->sql().execute(handle, stmt, v) == 1, qPrintable(ctx->sql().lastError(handle)));
    }
    // Goes through the shipment handle, so connect() has to come first.
    void plan(const QDate& d, int code)
    {
        exec(ctx->state.nhnd1, "insert into yejung (법인코드, 공장코드, code, hon, date, saho) values ('179', '001', ?c, 0, ?d, 'x')",
             {{"c", code}, {"d", d}});
    }
    void waybill(const QDate& d, int cono)
    {
        exec(ctx->state.nhnd1, "insert into songjang (법인코드, 공장코드, cono, hon, date) values ('179', '001', ?c, 0, ?d)",
             {{"c", cono}, {"d", d}});
    }
    // Fills existing records before it adds new ones. HOCHING.DBF is made with one record, so the
    // first row overwrites that record; after the last record skip() reaches the end and the next
    // row gets a blank one.
    void fillTable(const QString& name, const QList<QVariantMap>& rows)
    {
        // The name must be one of the local tables, since the result is dereferenced unchecked.
        ensureLocalTable(ctx->folder, *localTable(name));
        // The exclusive opening lasts only until the function returns, so db_open() can open the
        // table afterwards.
        auto t = tables::Table::open(ctx->folder.resolve(name), tables::OpenMode::Exclusive);
        t->goTop();
        for (const QVariantMap& r : rows) {
            if (t->eof()) t->appendBlank();
            for (auto it = r.begin(); it != r.end(); ++it) t->replace(it.key(), it.value());
            t->skip();
        }
    }
};

}  // namespace

class LocalDataTest : public QObject {
    Q_OBJECT

private slots:
    void opensEveryArea()
    {
        Station s;
        s.connect();
        // Put in as 3 before 1, so that "1" in ccode below can only come from sorting by code.
        // Yesterday's plan 2 must not be among the day's plans.
        s.plan(kToday, 3);
        s.plan(kToday, 1);
        s.plan(kToday.addDays(-1), 2);
        s.waybill(kToday, 1);
        // The same waybill number on another day: the day view must go by the date, not by the
        // number.
        s.waybill(kToday.addDays(-5), 1);
        s.exec(s.ctx->state.nhnd1, "insert into car (cno, name) values ('1234', '최운전')");
        // The blanks around the texts are there to be removed: the state must hold "구재 30%" and
        // "25%" without them.
        s.fillTable("MADBF\\HOCHING.DBF", {{{"배치수1", "2.50"}, {"배치수2", "3"}, {"MixOld", "  구재 30% "},
                                            {"MixNew", "신재"}, {"MixRecycle", " 재활용 "}, {"RecycleQty", "25%  "}}});
        // Two readings are put in so that the record count of 0 below proves that the set-up
        // empties the table.
        s.fillTable("MADBF\\ondo.dbf", {{{"temp", 150}}, {{"temp", 152}}});

        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        QCOMPARE(s.failures, QStringList{});
        tables::DataSession& d = s.ctx->data();
        const QList<QPair<int, QString>> areas{
            {10, "chul_yejung"}, {4, "chul_song"}, {6, "im_baehap"}, {5, "im_car"}, {60, "A_송장누계"},
            {66, "B_송장누계"}, {116, "y_nuge"}, {117, "y_nuge1"}, {7, "im_ger"}, {8, "im_hyun"}, {155, "sales"},
            {20, "k18a"}, {24, "k31"}, {1, "ch_ip1"}, {2, "ch_ip2"}, {9, "hoching"}, {14, "song_prt"},
            {18, "song3_prt"}, {25, "ondo"}, {90, "chul_seo"}};
        for (const auto& [n, alias] : areas) {
            QVERIFY2(d.area(n), qPrintable(alias));
            QCOMPARE(d.aliasOf(n), alias);
        }
        // The area that stays selected after the set-up is that of chul_seo.
        QCOMPARE(d.currentArea(), 90);

        // The day views hold the working date only, the plans in code order.
        QCOMPARE(d.area(10)->visibleCount(), 2);
        QCOMPARE(s.ctx->state.ccode, QStringLiteral("1"));
        QCOMPARE(s.ctx->state.grid3_rec, 1);
        QCOMPARE(s.ctx->state.recpos, 1);
        QCOMPARE(d.area(4)->visibleCount(), 1);
        QCOMPARE(s.ctx->state.car_recno, 1);
        // Counts all three plans, yesterday's too, while area 10 shows only the two of today.
        QCOMPARE(d.area(117)->visibleCount(), 3);
        QCOMPARE(d.area(1)->recordCount(), 12);  // the queue's slots

        // Values of the plant settings record; ondo starts empty.
        QCOMPARE(s.ctx->state.bp_cnt, Decimal(250, 2));
        QCOMPARE(s.ctx->state.bp_cnt2, Decimal(300, 2));
        QCOMPARE(s.ctx->state.smixold, QStringLiteral("구재 30%"));
        QCOMPARE(s.ctx->state.smixrecycle, QStringLiteral("재활용"));
        QCOMPARE(s.ctx->state.srecycleqty, QStringLiteral("25%"));
        QCOMPARE(d.area(25)->recordCount(), 0);

        const QStringList captions{
            "예정 자료 초기화 작업중", "송장 자료 초기화 작업중", "차량 자료 초기화 작업중",
            "거래처 자료 초기화 작업중", "현장 자료 초기화 작업중", "담당자 데이터 확인중...",
            "기초 자료 초기화 작업중", "1호기 송장인쇄 자료 초기화 작업중", "임의 송장인쇄 자료 초기화 작업중",
            "온도 자료 초기화 작업중", "  (주)Tarnel환경산업  :: 아스콘 출하관리 시스템"};
        QCOMPARE(s.frame.captions().mid(3), captions);  // after the three connection steps
    }

    void periodViewsFollowParameters()
    {
        Station s;
        s.connect();
        s.waybill(kToday, 1);
        s.waybill(kToday.addDays(-3), 1);
        s.plan(kToday.addDays(-3), 1);
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        tables::DataSession& d = s.ctx->data();
        // Right after the set-up the period is the working day alone: one waybill, and no plan, as
        // the only plan is three days old.
        QCOMPARE(d.area("A_송장누계")->visibleCount(), 1);
        QCOMPARE(d.area("y_nuge")->visibleCount(), 0);

        // Text in the ribbon edition, dates in the others: both read as the period.
        s.ctx->state.s_date = DateOrText::ofText("2026.02.27");
        // The alias may be written in other letter cases, and 1 means success. The view is read
        // anew in its own area 60, which the next checks confirm.
        QCOMPARE(requery(*s.ctx, "a_송장누계"), 1);
        QCOMPARE(requery(*s.ctx, "y_nuge"), 1);
        QCOMPARE(d.areaOf("A_송장누계"), 60);
        QCOMPARE(d.area(60)->visibleCount(), 2);
        QCOMPARE(d.area(116)->visibleCount(), 1);
        // Now a date instead of a text, and first and last day the same: only today's waybill is
        // left.
        s.ctx->state.s_date = DateOrText::ofDate(kToday);
        s.ctx->state.e_date = DateOrText::ofDate(kToday);
        QCOMPARE(requery(*s.ctx, "A_송장누계"), 1);
        QCOMPARE(d.area(60)->visibleCount(), 1);
        QCOMPARE(d.currentArea(), 90);  // a requery leaves the selected area alone

        QVERIFY(requery(*s.ctx, "ch_ip1") < 0);  // a local table is no view
    }

    void secondRunReplacesAreas()
    {
        Station s;
        s.connect();
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        // No plans: no code, and the positions stand past the end.
        QCOMPARE(s.ctx->state.ccode, QString());
        QCOMPARE(s.ctx->state.grid3_rec, 1);
        // A reading left over from the first run; the second set-up has to empty the table again.
        s.ctx->data().area(25)->appendRecord({{"temp", 149}});
        s.plan(kToday, 4);

        // The console's reconnect: the connections again, then the set-up again.
        s.connect();
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        QCOMPARE(s.ctx->data().area(25)->recordCount(), 0);
        QCOMPARE(s.ctx->data().area(10)->visibleCount(), 1);
        QCOMPARE(s.ctx->state.ccode, QStringLiteral("4"));
        // Each view is found under its alias in the area of its definition, so the second run left
        // no alias behind in another area.
        for (const ViewDef& v : localViews()) QCOMPARE(s.ctx->data().areaOf(v.alias), v.area);
        QCOMPARE(s.failures, QStringList{});
    }

    void failedAreasStayEmpty()
    {
        Station s;
        s.connect();
        // The first run fills the areas, so that the second has something to clear: an area whose
        // step fails must not go on showing the old rows.
        QVERIFY(db_open(*s.ctx, s.frame, s.runner()) == SetUp::Opened);
        // The shipment connection is gone: its views fail, each reported, and stay empty.
        s.ctx->sql().disconnect(s.ctx->state.nhnd1);
        // A handle below 0 is what a failed connection leaves in the state.
        s.ctx->state.nhnd1 = -1;
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        // Seven views read from the shipment connection, one failure for each, and the run still
        // ends as Opened. The other thirteen areas are filled as usual.
        QVERIFY2(s.failures.size() == 7, qPrintable(s.failures.join("\n")));
        for (int n : {10, 4, 5, 60, 66, 116, 117}) QVERIFY2(!s.ctx->data().area(n), qPrintable(QString::number(n)));
        for (int n : {6, 7, 8, 155, 20, 24, 1, 2, 9, 14, 18, 25, 90}) QVERIFY(s.ctx->data().area(n));
        QVERIFY(s.failures.first().startsWith("예정 (chul_yejung): "));
        QCOMPARE(s.frame.caption(), QStringLiteral("  (주)Tarnel환경산업  :: 아스콘 출하관리 시스템"));

        // The operator ends the program at the first failure.
        s.failures.clear();
        s.quitOnFailure = true;
        // The runner now answers false at the first failure, so the set-up stops there with one
        // failure noted instead of seven.
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Abandoned);
        QCOMPARE(s.failures.size(), 1);
    }

    // A damaged table (here under other letter cases than the system writes) is
    // reported and kept as it is: never replaced by a new empty one.
    void damagedLocalTableIsKept()
    {
        // Without the installation tables, so that the damaged files are there first and
        // ensureLocalTables() has to notice them.
        Station s(false);
        s.connect();
        // The hex escape ends at the "g", which is no hex digit, so the text starts with the
        // single byte 3.
        const QByteArray garbage("\x03garbage, not a table");
        testsupport::writeFile(s.dir.filePath(QStringLiteral("madbf/hoching.dbf")), garbage);
        testsupport::writeFile(s.dir.filePath(QStringLiteral("Sodbf/Song_Prt.dbf")), garbage);
        // Must take the damaged files for the tables HOCHING and SONG_PRT in spite of their letter
        // cases, and add only the others.
        ensureLocalTables(s.ctx->folder);
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        QCOMPARE(s.failures.size(), 2);
        QVERIFY(s.failures.at(0).startsWith("MADBF\\HOCHING"));
        QVERIFY(s.failures.at(1).startsWith("SODBF\\SONG_PRT"));
        QVERIFY(!s.ctx->data().area(9) && !s.ctx->data().area(14));
        QVERIFY(s.ctx->data().area(18) && s.ctx->data().area(25) && s.ctx->data().area(90));
        QCOMPARE(testsupport::readFile(s.dir.filePath(QStringLiteral("madbf/hoching.dbf"))), garbage);
        QCOMPARE(testsupport::readFile(s.dir.filePath(QStringLiteral("Sodbf/Song_Prt.dbf"))), garbage);
        // Where letter cases make different files, a new HOCHING.DBF could stand beside the
        // damaged one. Exactly one file of that name rules this out.
        QCOMPARE(QDir(s.dir.filePath(QStringLiteral("madbf"))).entryList(QDir::Files).filter("hoching", Qt::CaseInsensitive).size(), 1);
    }

    // A missing installation table is an error naming the file; nothing is made in its place.
    void missingTableIsReported_data()
    {
        QTest::addColumn<QString>("name");
        // Some names differ in letter case from the files on disk, such as ch_ip1.DBF for
        // ch_ip1.dbf. resolve() has to find the file all the same, or the removal below fails.
        for (const char* n : {"madbf\\ch_ip1.DBF", "madbf\\ch_ip2.DBF", "MADBF\\HOCHING.DBF", "SODBF\\SONG_PRT.DBF",
                              "SODBF\\SONG3_PRT.DBF", "MADBF\\ondo.DBF", "TDBF\\SEO.DBF"})
            QTest::newRow(n) << QString::fromUtf8(n);
    }
    void missingTableIsReported()
    {
        QFETCH(QString, name);
        Station s;
        s.connect();
        QVERIFY(QFile::remove(s.ctx->folder.resolve(name)));
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        QCOMPARE(s.failures.size(), 1);
        // The message repeats the name as db_open() spells it, so the spelling in the rows above
        // is part of the check.
        QVERIFY2(s.failures.first().contains(name + QStringLiteral(" 파일이 없습니다")), qPrintable(s.failures.first()));
        QVERIFY(!s.ctx->folder.exists(name));
    }

    // An edit of a plan in area 10 is stored by u_yejung; a plan another connection changed
    // meanwhile is reported and kept as that connection left it.
    void planEditIsStored()
    {
        Station s;
        s.connect();
        s.plan(kToday, 1);
        s.plan(kToday, 2);
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        QList<QVariantList> calls;
        auto record = [&calls](sql::Connection&, const QVariantList& args) {
            calls.append(args);
            return 1;
        };
        // The procedure has to be called on the sales handle, where it notes its arguments. The
        // one of the same name on the shipment handle fails, so a call through the wrong
        // connection would show as an error.
        s.ctx->sql().connection(s.ctx->state.nhnd)->dialect().addProcedure("update_yejung", record);
        s.ctx->sql().connection(s.ctx->state.nhnd1)->dialect().addProcedure("update_yejung", [](sql::Connection& c, const QVariantList&) {
            return c.fail("the shipment handle");
        });

        tables::DataSession& d = s.ctx->data();
        d.select(10);
        d.current()->goTop();
        d.current()->replace(u"remk", "완료");
        // Area 10 is in code order, so this moves from plan 1 to plan 2. Both edits wait in the
        // area until u_yejung() stores them.
        d.current()->skip();
        d.current()->replace(u"remk", "여기");
        // Another connection to the shipment database changes plan 2 meanwhile.
        sql::Connections other;
        const int h = other.connect(sql::ConnectionSpec::sqliteFile(s.ctx->folder.resolve(u"shipment.db")));
        QVERIFY(h > 0);
        // Comes after area 10 has read plan 2, so the stored row no longer matches what the area
        // read. That is how the clash is noticed.
        QCOMPARE(other.execute(h, "update yejung set remk = '저쪽' where code = 2"), 1);

        s.ctx->state.ccode = "1";
        u_yejung(*s.ctx);
        std::unique_ptr<tables::MemoryCursor> rows;
        // Read through the other connection, which shows what the database holds and not what area
        // 10 still has in memory.
        QCOMPARE(other.select(h, "select code, remk from yejung order by code", QVariantMap{}, rows), 1);
        rows->goTop();
        QCOMPARE(rows->trimmed(u"remk"), QStringLiteral("완료"));
        rows->skip();
        QCOMPARE(rows->trimmed(u"remk"), QStringLiteral("저쪽"));
        QCOMPARE(s.prompter.shown().size(), 1);
        QVERIFY(s.prompter.last().text.contains("code=2"));
        // One call for the whole store, with the working date and the plan code of ccode, although
        // one of the two edits was refused.
        QCOMPARE(calls, (QList<QVariantList>{{s.ctx->state.yydate, QStringLiteral("1")}}));
    }

    // buf_mode stores the waybill view's edits and reads the view again.
    void bufferedViewIsStoredAndReadAgain()
    {
        Station s;
        s.connect();
        s.waybill(kToday, 1);
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        tables::Cursor& w = *s.ctx->data().area(4);
        w.goTop();
        w.replace(u"chkman", "홍길동");
        // Added after area 4 was read, so it is seen only if buf_mode() reads the view again.
        s.waybill(kToday, 2);  // stored meanwhile by another station
        buf_mode(*s.ctx, "CHUL_SONG");
        // The area is asked for again because reading the view anew may put another cursor in its
        // place; w is not used after buf_mode().
        tables::Cursor& again = *s.ctx->data().area(4);
        QCOMPARE(again.visibleCount(), 2);
        again.goTop();
        QCOMPARE(again.trimmed(u"chkman"), QStringLiteral("홍길동"));
        QCOMPARE(s.prompter.shown().size(), 0);

        bool refused = false;
        try {
            // A local table has no view to read again, so the call must throw and not pass in
            // silence.
            buf_mode(*s.ctx, "ch_ip1");
        } catch (const tables::Error&) {
            refused = true;
        }
        QVERIFY(refused);
    }

    void profileTwo()
    {
        Station s;
        // Replaces the profile 1 that the constructor has set.
        initialize(s.ctx->state, Edition::Ribbon, kToday, 2);
        // Emptied so that the title checked below can only come from db_open1().
        s.ctx->state.tform7.clear();
        QVERIFY(sql_연결1(*s.ctx, s.frame));
        QVERIFY(s.ctx->folder.touch(u"modi.txt"));  // no effect under profile 2
        QCOMPARE(db_open1(*s.ctx, s.frame, s.runner()), SetUp::Opened);
        // The blanks around the titles are part of the values; the frame's caption begins without
        // them.
        QCOMPARE(s.ctx->state.tform7, QStringLiteral("  (주) Mirvol 아스콘 "));
        QCOMPARE(s.ctx->state.tform9, QStringLiteral("   (주) Mirvol 아스콘  "));
        QCOMPARE(s.ctx->state.tform10, s.ctx->state.tform7);
        QCOMPARE(s.frame.caption(), QStringLiteral("(주) Mirvol 아스콘 출하관리 시스템"));
        QVERIFY(s.ctx->data().area(25));
        // Under profile 1 this marker starts the alteration and is removed at its end. Here it
        // must still be there and the set-up must run as usual.
        QVERIFY(s.ctx->folder.exists(u"modi.txt"));
    }

    void alterationEndsTheRun_data()
    {
        QTest::addColumn<bool>("operatorEnds");
        QTest::newRow("Yes goes on with the next column") << false;
        QTest::newRow("No ends the program at once") << true;
    }
    void alterationEndsTheRun()
    {
        QFETCH(bool, operatorEnds);
        Station s;
        s.quitOnFailure = operatorEnds;
        const tables::Structure base{{"CODE", tables::FieldType::Character, 5, 0}, {"M40", tables::FieldType::Numeric, 6, 1}};
        for (int n = 1; n <= 9; ++n) {
            const QString path = s.ctx->folder.resolve(QStringLiteral("mdbf\\ascon%1.dbf").arg(n));
            QDir().mkpath(QFileInfo(path).absolutePath());
            tables::Structure st = base;
            // ascon4 already has one of the five columns to be added, so adding it again fails.
            // This is the single failure that both rows count.
            if (n == 4) st.append({"ERA", tables::FieldType::Numeric, 5, 2});  // altered before
            tables::Table::create(path, st);
            auto t = tables::Table::open(path, tables::OpenMode::Exclusive);
            // One record in each table, to show that the data survives the change of structure.
            t->appendRecord({{"CODE", "A01"}, {"M40", "12.5"}});
        }
        QVERIFY(s.ctx->folder.touch(u"modi.txt"));
        s.connect();
        // With the marker in place db_open() alters the tables and then ends with Altered, without
        // opening the areas.
        QCOMPARE(db_open(*s.ctx, s.frame, s.runner()), operatorEnds ? SetUp::Abandoned : SetUp::Altered);

        QCOMPARE(s.failures.size(), 1);
        QVERIFY(s.failures.first().contains("ascon4"));
        QVERIFY(!s.ctx->data().area(10));  // nothing else of the set-up ran
        if (operatorEnds) {
            // The alteration did not finish: the marker stays for the next start, and no success is shown.
            QVERIFY(s.ctx->folder.exists(u"modi.txt"));
            QCOMPARE(s.prompter.shown().size(), 0);
            return;
        }
        QVERIFY(!s.ctx->folder.exists(u"modi.txt"));
        QCOMPARE(s.prompter.shown().size(), 1);
        QCOMPARE(s.prompter.last().title, QStringLiteral("정리"));
        QCOMPARE(s.prompter.last().text, QStringLiteral("알터 완료"));
        for (int n = 1; n <= 9; ++n) {
            auto t = tables::Table::open(s.ctx->folder.resolve(QStringLiteral("mdbf\\ascon%1.dbf").arg(n)));
            for (const char* f : {"filler2", "era", "water1", "water2", "sand1"}) QVERIFY(t->fieldIndex(QString::fromLatin1(f)) >= 0);
            // Two columns at the start and five added make seven. ascon4 gets there too: it began
            // with three, and the four it lacked were added although "era" failed.
            QCOMPARE(t->fieldCount(), 7);
            t->goTop();
            QCOMPARE(t->trimmed(u"CODE"), QStringLiteral("A01"));
            // filler2 is made with one decimal place.
            QCOMPARE(t->structure()[t->field(u"filler2")].decimals, 1);
        }
    }

    void localTablesOpenElsewhere()
    {
        // The structures open in Debian's python3-dbf.
        QTemporaryDir dir;
        WorkFolder folder(dir.path());
        const QStringList made = ensureLocalTables(folder);
        // The folder is new, so each table of the list has to be made and named in the result.
        QCOMPARE(made.size(), localTables().size());
        QVERIFY(ensureLocalTables(folder).isEmpty());  // made once
        // Prints file name, number of records and number of fields for each table. An exception in
        // Python gives an exit code other than 0, which fails the test below.
        const QString script = QStringLiteral(
            "import dbf, sys\n"
            "for p in sys.argv[1:]:\n"
            "    t = dbf.Table(p, codepage='cp949'); t.open(); print(p.split('/')[-1], len(t), len(t.field_names)); t.close()\n");
        // With "-c" Python puts the option itself in sys.argv[0], so the paths that follow start
        // at index 1, where the script begins to read.
        QStringList args{"-c", script};
        for (const LocalTableDef& d : localTables()) args << folder.resolve(d.name);
        QByteArray out, err;
        QCOMPARE(testsupport::run(testsupport::systemPython(), args, &out, &err), 0);
        // One record with 18 fields for the plant settings, and 12 records with 27 fields for
        // ch_ip1, the same twelve slots that opensEveryArea() counts.
        QVERIFY2(out.contains("HOCHING.DBF 1 18"), out.constData());
        QVERIFY2(out.contains("ch_ip1.dbf 12 27"), out.constData());
    }
};

QTEST_GUILESS_MAIN(LocalDataTest)
#include "tst_localdata.moc"
