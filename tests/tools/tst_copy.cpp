// 자료읽기: the station's embedded files replaced from the other plant's files, the
// refusals, the failures that change nothing, the screen, the SQL Server texts and
// the same copy through QODBC and the SQLite ODBC driver.
#include "tools/CopyFromPlant.h"
#include "tools/screens/CopyScreen.h"

#include "context/RegistryKeys.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/PlantDatabases.h"
#include "shell/Connect.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"
#include "../shell_startup/OdbcSetup.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using prompt::Answer;
using testsupport::ContextFixture;
using tools::CopyKind;
using tools::CopyResult;

namespace {

const QDate kFeb1(2024, 2, 1);
const QDate kFeb29(2024, 2, 29);
// The rows come back as "date|code|법인코드|scode", the form of kStationPlans and kCopiedPlans. The
// order by makes the lists comparable whatever order the rows were inserted in.
const QString kPlans = QStringLiteral("select date, code, 법인코드, scode from yejung order by date, code, 법인코드");

// A station on its own embedded files, and the other plant's files in a folder of
// their own that connection.ini names.
struct CopyStation : ContextFixture {
    // Declared before the context that opens files in it, so it is destroyed after that context
    // and the folder is removed last.
    QTemporaryDir otherDir;
    std::unique_ptr<AppContext> other;  // the other plant, on its own files
    ScriptedPrompter otherPrompter;

    CopyStation() : ContextFixture(Edition::Status)
    {
        // The other plant shares the station's clock but has its own folder and prompter, so a box
        // raised for the copy is counted on the station's prompter alone.
        other = std::make_unique<AppContext>(otherDir.path(), otherPrompter, clock);
        // The three connections leave sales, shipment and quality files in otherDir.
        // secondConnectionFollowsTheFolder relies on that when it removes quality.db and expects
        // the removal to succeed.
        other->state.nhnd = sql::connectEmbedded(other->sql(), other->folder, sql::Database::Sales);
        other->state.nhnd1 = sql::connectEmbedded(other->sql(), other->folder, sql::Database::Shipment);
        other->state.nhnd2 = sql::connectEmbedded(other->sql(), other->folder, sql::Database::Quality);
        // The ini goes into the station's folder, not the other plant's. Tests that need other
        // settings call settings() again before they copy or connect.
        settings(QStringLiteral("[sql_연결2]\nembedded_folder=%1\n").arg(otherDir.path()));
    }
    void settings(const QString& ini) { testsupport::writeFile(dir.filePath("connection.ini"), ini.toUtf8()); }

    // A result of 1 means the statement succeeded; it is not a row count. The delete in
    // emptySourceRangeEmptiesTheStationsRange removes two plans and still returns 1, and so do
    // create table and drop table.
    int otherShipment(const QString& stmt, const QVariantMap& v = {}) { return other->sql().execute(other->state.nhnd1, stmt, v); }
    int otherSales(const QString& stmt, const QVariantMap& v = {}) { return other->sql().execute(other->state.nhnd, stmt, v); }

    static QString plan(const QString& date, int code, const QString& entity, const QString& client)
    {
        // Each single arg() fills the lowest placeholder left, so date takes %1 and code takes %2.
        // The last call fills %3 and %4 in one pass, so a percent sign inside the entity could not
        // be taken for a placeholder.
        return QStringLiteral("insert into yejung (date, code, hon, 법인코드, 공장코드, scode) values ('%1', %2, 1, '%3', '01', '%4')")
            .arg(date)
            .arg(code)
            .arg(entity, client);
    }
    // Station: two February plans and one in March; the other plant: two in February
    // (entity 200), one in January and one in March.
    void plans()
    {
        // For the default range of 1 to 29 February, two station rows lie exactly on its ends and
        // must go, which shows that both ends are included. The row of 1 March is one day past the
        // end and must stay.
        QCOMPARE(shipment(plan("2024-02-01", 1, "105", "S01")), 1);
        QCOMPARE(shipment(plan("2024-02-29", 2, "105", "S02")), 1);
        QCOMPARE(shipment(plan("2024-03-01", 1, "105", "S03")), 1);
        // The rows of 31 January and 1 March lie one day outside the range on either side and must
        // not arrive. Each client code starts with O and each station code with S, so a result row
        // shows which plant it came from.
        QCOMPARE(otherShipment(plan("2024-01-31", 7, "200", "O07")), 1);
        QCOMPARE(otherShipment(plan("2024-02-10", 8, "200", "O08")), 1);
        QCOMPARE(otherShipment(plan("2024-02-29", 9, "200", "O09")), 1);
        QCOMPARE(otherShipment(plan("2024-03-01", 5, "200", "O05")), 1);
    }
    QStringList stationPlans() { return shipmentRows(kPlans); }
    // The default range is the whole of February 2024, a leap year, so its last day is the 29th.
    // The master tables take the same call, though the dates do not limit what they copy.
    CopyResult copy(CopyKind kind, const QDate& from = kFeb1, const QDate& to = kFeb29)
    {
        return tools::copyFromPlant(*ctx, kind, from, to);
    }
};

// The SQLite ODBC driver in an ODBC configuration of the program's own, set up once:
// the driver manager keeps the folder it first read. Empty when ready.
QString odbcReady()
{
    // Both statics are set on the first call and shared by the tests that follow. The folder is
    // constructed first because the set-up writes into it, and it lasts until the program ends.
    static QTemporaryDir config;
    static const QString problem = startuptest::setUpOdbc(config.path());
    return problem;
}

const QStringList kStationPlans{"2024-02-01|1|105|S01", "2024-02-29|2|105|S02", "2024-03-01|1|105|S03"};
// What a good copy over February leaves: the other plant's two February plans, with their own
// codes and entity 200, and the station's untouched March plan. O07 and O05 are absent because
// their dates fall outside the range.
const QStringList kCopiedPlans{"2024-02-10|8|200|O08", "2024-02-29|9|200|O09", "2024-03-01|1|105|S03"};

}  // namespace

class CopyTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs the private slots in the order declared here and calls a slot ending in _data to
    // fill the rows of the test with the same name. Each test builds its own CopyStation, so none
    // depends on rows left by another.
    void datesAndAnswers_data();
    void datesAndAnswers();
    void plansReplaceTheRange();
    void emptySourceRangeEmptiesTheStationsRange();
    void columnsAreMatchedByName();
    void waybillsReplaceTheRange();
    void masterTablesAreReplaced_data();
    void masterTablesAreReplaced();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
    void deletionFailureHasItsTitle();
    void vehiclesAdmixturesAndAggregatesTogether();
    void failureInTheThirdTableKeepsAllThree();
    void refusals_data();
    void refusals();
    void secondConnectionFollowsTheFolder();
    void screenOpensByItsKey();
    void linkedServerNames_data();
    void linkedServerNames();
    void serverStatements_data();
    void serverStatements();
    void serverStationRefusesAMalformedServer();
    void throughOdbc();
};

void CopyTest::datesAndAnswers_data()
{
    // The enums travel as int so that the rows need no metatype for them; the test casts them
    // back. The column "shown" is the text of the single box expected, either the message or the
    // question.
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("answer");  // -1: no question
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("plans");
    QTest::addColumn<QString>("shown");
    QTest::newRow("start after end: the message before any question") << kFeb29 << kFeb1 << -1 << int(CopyResult::BadRange)
                                                                      << kStationPlans << QString::fromUtf8(tools::kStartAfterEnd);
    QTest::newRow("No deletes nothing") << kFeb1 << kFeb29 << int(Answer::No) << int(CopyResult::Declined) << kStationPlans
                                        << QStringLiteral("2024.02.01 ~ 2024.02.29 기간 예정 데이터를 서버에서 불러옵니다.");
    // With both dates on 29 February only S02 is replaced, by O09. S01 of 1 February stays, and
    // O08 of 10 February does not come, although both lie in the same month.
    QTest::newRow("start = end copies that one day")
        << kFeb29 << kFeb29 << int(Answer::Yes) << int(CopyResult::Copied)
        << QStringList{"2024-02-01|1|105|S01", "2024-02-29|9|200|O09", "2024-03-01|1|105|S03"}
        << QStringLiteral("2024.02.29 ~ 2024.02.29 기간 예정 데이터를 서버에서 불러옵니다.");
}

void CopyTest::datesAndAnswers()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QStringList, plans);
    QFETCH(QString, shown);
    CopyStation s;
    s.plans();
    // Nothing is scripted for -1, so a question raised for a reversed range would fail the test as
    // unscripted. Otherwise the number is cast back to the answer the prompter gives.
    if (answer >= 0) s.prompter.answer(Answer(answer));
    QCOMPARE(int(s.copy(CopyKind::Plans, from, to)), result);
    QCOMPARE(s.stationPlans(), plans);
    // One box in each case: the range message, or the question. A declined copy says nothing more,
    // and neither does a completed one.
    QCOMPARE(s.prompter.shown().size(), 1);
    QCOMPARE(s.prompter.last().text, shown);
    if (answer >= 0) {
        QCOMPARE(s.prompter.last().title, QStringLiteral("작업 확인"));
        QCOMPARE(int(s.prompter.last().icon), int(prompt::Icon::Question));
        QCOMPARE(int(s.prompter.last().buttons), int(prompt::Buttons::YesNo));
    } else {
        QCOMPARE(s.prompter.last().title, QString());
        QCOMPARE(int(s.prompter.last().icon), int(prompt::Icon::None));
    }
    // The dates stay in s_date and e_date.
    QCOMPARE(s.ctx->state.s_date.date(), from);
    // This holds for the refused and the declined range too, so the dates are stored before the
    // range is checked and before the question is answered.
    QCOMPARE(s.ctx->state.e_date.date(), to);
}

void CopyTest::plansReplaceTheRange()
{
    CopyStation s;
    s.plans();
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Copied));
    QCOMPARE(s.stationPlans(), kCopiedPlans);
    QCOMPARE(s.prompter.shown().size(), 1);  // the question only: a success is silent
    // Twice over the same range leaves the same rows.
    s.prompter.yes();
    // The second run deletes O08 and O09, which the first one brought, and inserts them again. If
    // the deletion were skipped, the list would hold them twice or the insert would fail.
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Copied));
    QCOMPARE(s.stationPlans(), kCopiedPlans);
    // Nothing stays attached or staged on the station's handle.
    QCOMPARE(s.shipmentRows("select count(*) from pragma_database_list where name <> 'main' and name <> 'temp'"),
             QStringList{"0"});
    // SQLite lists a connection's temporary tables in temp.sqlite_master, so a zero shows that the
    // staging table was dropped after the second copy as well.
    QCOMPARE(s.shipmentRows("select count(*) from temp.sqlite_master"), QStringList{"0"});
}

void CopyTest::emptySourceRangeEmptiesTheStationsRange()
{
    CopyStation s;
    s.plans();
    // Takes O08 and O09 away and leaves the other plant with plans outside the range only, so its
    // table exists but has nothing to give.
    QCOMPARE(s.otherShipment("delete from yejung where date between '2024-02-01' and '2024-02-29'"), 1);
    s.prompter.yes();
    // An empty source range counts as a successful copy, not as a failure. The station's two
    // February plans are deleted, nothing replaces them, and no extra message warns of it.
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Copied));
    QCOMPARE(s.stationPlans(), QStringList{"2024-03-01|1|105|S03"});
    QCOMPARE(s.prompter.shown().size(), 1);
}

// The source orders its columns differently: each value still lands in its own column.
void CopyTest::columnsAreMatchedByName()
{
    CopyStation s;
    QCOMPARE(s.sales("insert into tovr110 (d11_code, d11_cname) values ('S01', '우리거래처')"), 1);
    // The table is dropped so that it can be built again below with the same column names in a
    // different order.
    QCOMPARE(s.otherSales("drop table tovr110"), 1);
    // Every station column, in another order, plus one the station does not have.
    std::unique_ptr<tables::MemoryCursor> cols;
    // The condition 1 = 0 yields no rows but still gives the cursor the table's structure, so the
    // column names come from the real table and need no list here.
    QCOMPARE(s.ctx->sql().select(s.ctx->state.nhnd, "select * from tovr110 where 1 = 0", QVariantMap{}, cols), 1);
    QStringList names;
    // prepend() reverses the order: the station's first column becomes the last one in the source.
    // A copy by position would put values under the wrong names.
    for (const tables::Field& f : cols->structure()) names.prepend(sql::Dialect::quoteIdentifier(f.name) + " TEXT");
    names.append("extra TEXT");
    QCOMPARE(s.otherSales("create table tovr110 (" + names.join(", ") + ")"), 1);
    // The value 'x' sits in a column the station lacks. The copy must leave it out and not fail
    // over it.
    QCOMPARE(s.otherSales("insert into tovr110 (d11_code, d11_cname, d11_tel, extra) values ('O01', '저쪽거래처', '02-1', 'x')"), 1);
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Clients)), int(CopyResult::Copied));
    // S01 is gone, since a client copy replaces the whole table, and the three values stand under
    // their own names despite the reversed source.
    QCOMPARE(s.salesRows("select d11_code, d11_cname, d11_tel from tovr110"), QStringList{"O01|저쪽거래처|02-1"});
}

void CopyTest::waybillsReplaceTheRange()
{
    CopyStation s;
    // %1 is the date, %2 cono, %3 the entity and %4 chek. The chained arg() calls below must keep
    // that order, because each fills the lowest placeholder still open.
    const QString waybill = QStringLiteral(
        "insert into songjang (date, code, cono, hon, 법인코드, 공장코드, chek, lube) values ('%1', 1, %2, 1, '%3', '01', %4, 12.5)");
    QCOMPARE(s.shipment(waybill.arg("2024-02-03").arg(1).arg("105").arg(0)), 1);
    QCOMPARE(s.shipment(waybill.arg("2024-02-03").arg(2).arg("002").arg(1)), 1);  // another entity, deleted too
    QCOMPARE(s.shipment(waybill.arg("2024-03-01").arg(1).arg("105").arg(0)), 1);
    // The only source row inside the range. Its chek of 5 differs from the station's 0 and 1, so
    // the result shows that the value was copied as it stood.
    QCOMPARE(s.otherShipment(waybill.arg("2024-02-05").arg(7).arg("200").arg(5)), 1);
    QCOMPARE(s.otherShipment(waybill.arg("2024-01-31").arg(8).arg("200").arg(0)), 1);
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Waybills)), int(CopyResult::Copied));
    QCOMPARE(s.prompter.last().text, QStringLiteral("2024.02.01 ~ 2024.02.29 기간 송장 데이터를 서버에서 불러옵니다."));
    // Both of the station's February waybills are gone, whatever their entity or chek, and the one
    // of 31 January was not taken. The 12.5 written to lube reads back as 12.50, in the copied row
    // and in the station's own.
    QCOMPARE(s.shipmentRows("select date, cono, 법인코드, chek, lube from songjang order by date"),
             (QStringList{"2024-02-05|7|200|5|12.50", "2024-03-01|1|105|0|12.50"}));
}

void CopyTest::masterTablesAreReplaced_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("question");
    // These three tables live in the sales file, and their questions name no dates because the
    // whole table is replaced.
    QTest::newRow("거래처") << int(CopyKind::Clients) << "tovr110" << "d11_code" << "거래처 데이터를 출하 서버에서 불러옵니다.";
    QTest::newRow("현장") << int(CopyKind::Sites) << "tovr165" << "d16_code" << "현장 데이터를 출하 서버에서 불러옵니다.";
    QTest::newRow("규격") << int(CopyKind::Specs) << "tovr140" << "d14_code" << "규격 데이터를 출하 서버에서 불러옵니다.";
}

void CopyTest::masterTablesAreReplaced()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(QString, question);
    CopyStation s;
    // The two-argument arg() fills the table and the key column and leaves %3 open, so the same
    // template serves for each row inserted below.
    const QString insert = QStringLiteral("insert into %1 (%2) values ('%3')").arg(table, code);
    QCOMPARE(s.sales(insert.arg("S1")), 1);
    QCOMPARE(s.sales(insert.arg("S2")), 1);
    QCOMPARE(s.otherSales(insert.arg("O1")), 1);
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind(kind))), int(CopyResult::Copied));
    QCOMPARE(s.prompter.last().text, question);
    // Two station rows give way to one source row. A copy that only added or updated rows would
    // leave S1 and S2 in the list.
    QCOMPARE(s.salesRows(QStringLiteral("select %1 from %2").arg(code, table)), QStringList{"O1"});
}

void CopyTest::failuresChangeNothing_data()
{
    // breakSource holds statements for the other plant's shipment file, parted by semicolons.
    // driverWords is the name the driver's error must mention, which shows that the cause reaches
    // the user.
    QTest::addColumn<QString>("breakSource");
    QTest::addColumn<QString>("driverWords");
    // The table is rebuilt without scode and renamed back, so the source can be opened and has
    // rows, but one station column has no counterpart.
    QTest::newRow("a column missing in the source")
        << "create table y2 as select date, code, hon, 법인코드, 공장코드 from yejung; drop table yejung; "
           "alter table y2 rename to yejung"
        << "scode";
    QTest::newRow("the source table missing") << "drop table yejung" << "yejung";
}

void CopyTest::failuresChangeNothing()
{
    QFETCH(QString, breakSource);
    QFETCH(QString, driverWords);
    CopyStation s;
    s.plans();
    // The split is plain, so a statement in the data rows must not contain a semicolon of its own.
    for (const QString& stmt : breakSource.split(u';')) QCOMPARE(s.otherShipment(stmt.trimmed()), 1);
    s.prompter.yes();
    // The break shows up only after the user has said yes, hence Failed and not Refused. The
    // station's plans are still whole.
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Failed));
    QCOMPARE(s.stationPlans(), kStationPlans);
    const auto& box = s.prompter.last();
    // The title begins with a blank, and the comparison is exact.
    QCOMPARE(box.title, QStringLiteral(" 예정등록 실패"));
    QCOMPARE(int(box.icon), int(prompt::Icon::None));
    QCOMPARE(int(box.buttons), int(prompt::Buttons::Ok));
    QVERIFY2(box.text.contains(driverWords), qPrintable(box.text));
    // The driver's text ends in a carriage return and holds no line feed.
    QVERIFY(box.text.endsWith(u'\r'));
    QVERIFY(!box.text.contains(u'\n'));
    QVERIFY(!box.text.startsWith(u'['));  // the handle's label is not a driver line
}

void CopyTest::deletionFailureHasItsTitle()
{
    CopyStation s;
    s.plans();
    // The trigger belongs to the station's own table and fires for each row to be deleted. It
    // therefore needs the plans filled in above: with no row in the range, nothing would be
    // refused.
    QCOMPARE(s.shipment("create trigger keep before delete on yejung begin select raise(abort, 'kept by trigger'); end"), 1);
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Failed));
    // The source could be read here and only the removal failed, so the title differs from the "
    // 예정등록 실패" that failuresChangeNothing expects. It has a blank at both ends.
    QCOMPARE(s.prompter.last().title, QStringLiteral(" 삭제 실패 "));
    QVERIFY(s.prompter.last().text.contains("kept by trigger"));
    QCOMPARE(s.stationPlans(), kStationPlans);
}

namespace {
// One copy kind covers three tables in two files: car is in shipment, honhwa and goljae are in
// sales. The station gets one row in each and the other plant two, one and two, so each list
// changes when it is replaced.
void fillVehicles(CopyStation& s)
{
    QCOMPARE(s.shipment("insert into car (cno, name, carno) values ('11가1111', '우리', 1)"), 1);
    QCOMPARE(s.sales("insert into honhwa (hNO, HONHWA) values ('H1', '우리혼화제')"), 1);
    QCOMPARE(s.sales("insert into goljae (GNO, GOL) values ('G1', '우리골재')"), 1);
    QCOMPARE(s.otherShipment("insert into car (cno, name, carno) values ('22나2222', '저쪽', 2), ('33다3333', '저쪽2', 3)"), 1);
    QCOMPARE(s.otherSales("insert into honhwa (hNO, HONHWA) values ('H9', '저쪽혼화제')"), 1);
    QCOMPARE(s.otherSales("insert into goljae (GNO, GOL) values ('G8', '저쪽골재'), ('G9', '저쪽골재2')"), 1);
}
// Joins the keys of the three tables in a fixed order, so one comparison covers them all and a mix
// of old and new rows is seen at once.
QStringList vehicles(CopyStation& s)
{
    return s.shipmentRows("select cno from car order by cno") + s.salesRows("select hNO from honhwa order by hNO") +
           s.salesRows("select GNO from goljae order by GNO");
}
}  // namespace

void CopyTest::vehiclesAdmixturesAndAggregatesTogether()
{
    // The copy writes to the station's shipment and sales files together. It must work when the
    // two are separate connections and when the shipment connection already reaches the sales
    // file, where attaching it again could clash.
    for (bool attachedAtStart : {false, true}) {
        CopyStation s;
        if (attachedAtStart) {
            // As the start-up connects it: the sales file already reachable from 출하.
            s.ctx->sql().disconnect(s.ctx->state.nhnd1);
            // The shipment handle is opened again from the settings of the Connect routine, after
            // the fixture's own connection to it has been closed.
            const sql::ServerSettings st = shell::routineSettings(s.ctx->folder, shell::Routine::Connect);
            s.ctx->state.nhnd1 = sql::connectPlantDatabase(s.ctx->sql(), s.ctx->folder, &st, sql::Database::Shipment, false);
            QVERIFY(s.ctx->state.nhnd1 > 0);
        }
        // Filled after the reconnection, so the rows go in through the handles the copy will use.
        fillVehicles(s);
        s.prompter.yes();
        QCOMPARE(int(s.copy(CopyKind::Vehicles)), int(CopyResult::Copied));
        QCOMPARE(vehicles(s), (QStringList{"22나2222", "33다3333", "H9", "G8", "G9"}));
        QCOMPARE(s.prompter.last().text, QStringLiteral("차량,혼화제 데이터를 출하 서버에서 불러옵니다."));
    }
}

void CopyTest::failureInTheThirdTableKeepsAllThree()
{
    CopyStation s;
    fillVehicles(s);
    // Only the insert into goljae is refused, so cars and admixtures can be replaced without
    // trouble before the error comes.
    QCOMPARE(s.sales("create trigger refuse before insert on goljae begin select raise(abort, 'goljae refused'); end"), 1);
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Vehicles)), int(CopyResult::Failed));
    QCOMPARE(s.prompter.last().title, QStringLiteral(" 차량,혼화제 등록 실패"));
    QVERIFY(s.prompter.last().text.contains("goljae refused"));
    // The station's single row is back in each table. The cars are in a different file from
    // goljae, so the undo has to reach across both files.
    QCOMPARE(vehicles(s), (QStringList{"11가1111", "H1", "G1"}));
}

void CopyTest::refusals_data()
{
    QTest::addColumn<QString>("ini");  // %1: the other plant's folder, %2: the station's
    QTest::addColumn<QString>("words");
    QTest::newRow("no embedded_folder") << "[sql_연결2]\nserver=\n" << "embedded_folder";
    // An empty ini stands for no file: refusals() deletes connection.ini in that case. The message
    // must still name the missing key.
    QTest::newRow("no settings file at all") << "" << "embedded_folder";
    QTest::newRow("the station's own folder") << "[sql_연결2]\nembedded_folder=%2\n" << "이 작업장";
    // The dot names the station's own folder in another spelling, so comparing the paths as text
    // would not catch it. Copying a file onto itself would delete rows and have no source left for
    // them.
    QTest::newRow("the station's folder by another path") << "[sql_연결2]\nembedded_folder=.\n" << "이 작업장";
    QTest::newRow("a folder without the files") << "[sql_연결2]\nembedded_folder=%1/nothing\n" << "파일이 없습니다";
    // The folder is valid here, so the unknown key alone is enough to refuse the copy.
    QTest::newRow("an unknown key") << "[sql_연결2]\nembedded_folder=%1\nlinked=x\n" << "모르는 항목";
}

void CopyTest::refusals()
{
    QFETCH(QString, ini);
    QFETCH(QString, words);
    CopyStation s;
    s.plans();
    // Plans and vehicles are both filled, so the comparison at the end has rows to lose in either
    // file.
    fillVehicles(s);
    if (ini.isEmpty()) QFile::remove(s.dir.filePath("connection.ini"));
    else s.settings(QString(ini).replace("%1", s.otherDir.path()).replace("%2", s.dir.path()));
    const QStringList before = s.stationPlans() + vehicles(s);
    // Each kind must refuse on the same settings. The prompter is cleared on every pass so that
    // the count of one box applies to that kind alone.
    for (CopyKind kind : tools::copyKinds()) {
        s.prompter.clear();
        QCOMPARE(int(s.copy(kind)), int(CopyResult::Refused));
        QCOMPARE(s.prompter.shown().size(), 1);  // no question
        QVERIFY2(s.prompter.last().text.contains(words), qPrintable(s.prompter.last().text));
        QCOMPARE(int(s.prompter.last().icon), int(prompt::Icon::Stop));
    }
    QCOMPARE(s.stationPlans() + vehicles(s), before);
}

// sql_연결2 opens the other plant's files when the key is set; without it, the station's.
void CopyTest::secondConnectionFollowsTheFolder()
{
    CopyStation s;
    shell::sql_연결2(*s.ctx);
    QCOMPARE(s.ctx->state.connck, 1);
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, and then the same file would have two different names.
    QCOMPARE(QFileInfo(sql::databaseFile(*s.ctx->sql().connection(s.ctx->state.nhnd5))).canonicalFilePath(),
             QFileInfo(s.otherDir.filePath("shipment.db")).canonicalFilePath());
    // Closing goes by connck, which is 1 here: the handles are disconnected and nhnd4 is set back
    // to 0. The next connection below starts from that state.
    tools::closeCopyScreen(*s.ctx);
    QCOMPARE(s.ctx->state.nhnd4, 0);
    QVERIFY(!s.ctx->sql().connection(s.ctx->state.nhnd6));

    // A file missing there fails its database, and none is made.
    QVERIFY(QFile::remove(s.otherDir.filePath("quality.db")));
    shell::sql_연결2(*s.ctx);
    QCOMPARE(s.ctx->state.connck, 0);
    QCOMPARE(s.prompter.last().text, QStringLiteral("품질 서버에 연결할 수 없습니다."));
    QVERIFY(!QFile::exists(s.otherDir.filePath("quality.db")));
    // connck 0: closing the screen leaves the handles alone.
    const int sales = s.ctx->state.nhnd4;
    tools::closeCopyScreen(*s.ctx);
    QCOMPARE(s.ctx->state.nhnd4, sales);

    // An empty value counts as no folder, so the second connection opens the station's own files.
    // The copy itself refuses in that state, as refusals() shows.
    s.settings("[sql_연결2]\nembedded_folder=\n");
    shell::sql_연결2(*s.ctx);
    QCOMPARE(s.ctx->state.connck, 1);
    QCOMPARE(QFileInfo(sql::databaseFile(*s.ctx->sql().connection(s.ctx->state.nhnd5))).canonicalFilePath(),
             QFileInfo(s.dir.filePath("shipment.db")).canonicalFilePath());
}

void CopyTest::screenOpensByItsKey()
{
    CopyStation s;
    s.plans();
    tools::registerToolScreens(s.ctx->screens);
    // The second connection is made before the screen opens. It sets connck to 1, which closing
    // the screen needs in order to close those handles.
    shell::sql_연결2(*s.ctx);
    QCOMPARE(s.ctx->state.connck, 1);
    // The handler runs while the screen is open, and the number it returns is the screen's result.
    s.modals.on(keys::copyFromPlant, [&](QObject& w) {
        auto& screen = dynamic_cast<tools::CopyScreen&>(w);
        // QCOMPARE and QVERIFY leave their function with a plain return, which a handler returning
        // int does not allow. The inner lambda returns nothing, so a failed check ends only the
        // steps and the handler still returns.
        [&] {
            QCOMPARE(screen.windowTitle(), QStringLiteral("자료읽기"));
            QStringList labels;
            for (QLabel* l : screen.findChildren<QLabel*>()) labels << l->text();
            QVERIFY(labels.contains("불러올 데이터를 선택하세요"));
            QVERIFY(labels.contains("시작일자") && labels.contains("종료일자") && labels.contains("~"));
            QStringList captions;
            for (CopyKind k : tools::copyKinds()) captions << screen.button(k)->text();
            QCOMPARE(captions, (QStringList{"예정", "출하", "차량/혼화제", "거래처", "현장", "규격"}));
            // Opens on today and the month's last day.
            QCOMPARE(screen.startBox()->text(), QStringLiteral("2026.12.26"));
            QCOMPARE(screen.endBox()->text(), QStringLiteral("2026.12.31"));
            // Leaving the start box sets the end, whatever it held.
            screen.startBox()->setText("2024.02.10");
            screen.endBox()->setText("2024.02.15");
            // Called directly in place of moving the focus. The 15th typed into the end box is
            // overwritten by the last day of the start's month, the 29th in 2024.
            screen.startLeft();
            QCOMPARE(screen.endBox()->text(), QStringLiteral("2024.02.29"));
            // Setting the text alone does not touch the end box, so the range is now 1 to 29
            // February, the one kCopiedPlans is written for.
            screen.startBox()->setText("2024.02.01");
            s.prompter.yes();
            screen.button(CopyKind::Plans)->click();
            QCOMPARE(s.stationPlans(), kCopiedPlans);
        }();
        return 0;
    });
    QVERIFY(s.ctx->screens.open(keys::copyFromPlant, *s.ctx));
    // No handler is left waiting, which proves that the screen opened and the checks inside it
    // ran.
    QCOMPARE(s.modals.pending(), 0);
    // Closing the screen closed the other plant's handles.
    QCOMPARE(s.ctx->state.nhnd4, 0);
    QCOMPARE(s.ctx->state.nhnd5, 0);
}

void CopyTest::linkedServerNames_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("name");  // empty: refused
    // A setting without a port gets 11432. The comma form, host then port, is the one SQL Server
    // uses in a server name.
    QTest::newRow("host only: the default port") << "10.0.0.5" << "10.0.0.5,11432";
    QTest::newRow("host and port") << "ostrel-db.plant.local,1500" << "ostrel-db.plant.local,1500";
    QTest::newRow("instance dropped") << "10.0.0.5,1433\\SQLEXPRESS" << "10.0.0.5,1433";
    // Blanks are refused and not trimmed away, so the setting must be written exactly.
    QTest::newRow("blanks around") << "  db1 , 1500 " << "";
    QTest::newRow("empty") << "" << "";
    // The result is put between quotes in the SQL text, where a quote or bracket could end the
    // name early.
    QTest::newRow("a quote") << "db\"].x" << "";
    QTest::newRow("a semicolon") << "db;drop" << "";
    QTest::newRow("port not a number") << "db,port" << "";
    // 70000 is above 65535, the highest TCP port.
    QTest::newRow("port out of range") << "db,70000" << "";
}

void CopyTest::linkedServerNames()
{
    QFETCH(QString, setting);
    QFETCH(QString, name);
    QString error;
    QCOMPARE(tools::linkedServerName(setting, &error), name);
    // Exactly one of the two is filled: a usable name leaves the error empty, and a refusal gives
    // an empty name with an error that tells which ini key to correct.
    QCOMPARE(error.isEmpty(), !name.isEmpty());
    if (!name.isEmpty()) return;
    QVERIFY(error.contains("[sql_연결2] server"));
}

void CopyTest::serverStatements_data()
{
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");  // stage, drop, fill, remove, insert
    // The dates limit both the fill and the removal with the same bounds, so exactly the range
    // that is fetched is also cleared. They stay as ?s_date and ?e_date, to be bound later, and
    // are not written into the text.
    QTest::newRow("plans, dated, four-part source")
        << true << "vext출하_Ostrel아스콘" << "yejung"
        << QStringList{"\"#stage_yejung\"",
                       "IF OBJECT_ID(N'tempdb..#stage_yejung') IS NOT NULL DROP TABLE \"#stage_yejung\"",
                       "SELECT src.\"date\", src.\"법인코드\" INTO \"#stage_yejung\" FROM \"10.0.0.5,11432\".\"vext출하_Ostrel아스콘\".dbo.\"yejung\""
                       " src WHERE src.\"date\" >= ?s_date AND src.\"date\" <= ?e_date",
                       "DELETE FROM \"yejung\" WHERE \"date\" >= ?s_date AND \"date\" <= ?e_date",
                       "INSERT INTO \"yejung\" (\"date\", \"법인코드\") SELECT \"date\", \"법인코드\" FROM \"#stage_yejung\""};
    // Without dates neither the fill nor the removal has a where clause. The column list still
    // stands in both halves of the insert, so the order of columns in the real table does not
    // matter.
    QTest::newRow("clients, every row")
        << false << "vext영업_Ostrel아스콘" << "tovr110"
        << QStringList{"\"#stage_tovr110\"",
                       "IF OBJECT_ID(N'tempdb..#stage_tovr110') IS NOT NULL DROP TABLE \"#stage_tovr110\"",
                       "SELECT src.\"date\", src.\"법인코드\" INTO \"#stage_tovr110\" FROM \"10.0.0.5,11432\".\"vext영업_Ostrel아스콘\".dbo.\"tovr110\" src",
                       "DELETE FROM \"tovr110\"",
                       "INSERT INTO \"tovr110\" (\"date\", \"법인코드\") SELECT \"date\", \"법인코드\" FROM \"#stage_tovr110\""};
}

void CopyTest::serverStatements()
{
    QFETCH(bool, dated);
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    // Only the texts are built here, so no server or connection is needed.
    const sql::Dialect d(sql::Dialect::Engine::SqlServer);
    QString error;
    tools::TableCopy t;
    t.table = table;
    t.target = sql::Dialect::quoteIdentifier(table);
    t.source = d.linkedName(tools::linkedServerName("10.0.0.5", &error), database, table);
    t.columns = QStringList{"date", "법인코드"};
    t.dated = dated;
    const tools::CopyStatements s = tools::copyStatements(d, t);
    QCOMPARE((QStringList{s.stage, s.drop, s.fill, s.remove, s.insert}), expected);
}

// A station whose engine is SQL Server checks the linked server's setting before the
// question. (The SQLite ODBC driver stands in for the server's connection.)
void CopyTest::serverStationRefusesAMalformedServer()
{
    if (!odbcReady().isEmpty()) QFAIL(qPrintable(odbcReady()));
    CopyStation s;
    s.plans();
    sql::ConnectionSpec spec = sql::ConnectionSpec::odbc("Driver=SQLite3;Database=" + s.dir.filePath("shipment.db") + ";", "출하");
    // Setting the engine makes the copy take its SQL Server path although SQLite answers
    // underneath. The file is the station's own, so its plans can still be read back.
    spec.engine = sql::Dialect::Engine::SqlServer;
    s.ctx->sql().disconnect(s.ctx->state.nhnd1);
    s.ctx->state.nhnd1 = s.ctx->sql().connect(spec);
    QVERIFY2(s.ctx->state.nhnd1 > 0, qPrintable(s.ctx->sql().lastError()));
    s.settings("[sql_연결2]\nserver=db;drop\n");
    // No answer was scripted, so the bad name must be found before the question is asked.
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Refused));
    QVERIFY(s.prompter.last().text.contains("[sql_연결2] server"));
    QCOMPARE(s.prompter.shown().size(), 1);  // no question
    QCOMPARE(s.stationPlans(), kStationPlans);

    // A usable name: the staging statement goes to the linked server (which this engine
    // cannot read), fails under the copy title, and the station keeps its rows.
    s.settings("[sql_연결2]\nserver=10.0.0.5\n");
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Failed));
    // The title is that of the copy and not " 삭제 실패 ", which shows that the source is read before
    // the station's rows are deleted.
    QCOMPARE(s.prompter.last().title, QStringLiteral(" 예정등록 실패"));
    QCOMPARE(s.stationPlans(), kStationPlans);
}

// The copy through QODBC and the SQLite ODBC driver: the station's two files opened
// through the driver, the other plant's attached through it.
void CopyTest::throughOdbc()
{
    if (!odbcReady().isEmpty()) QFAIL(qPrintable(odbcReady()));
    CopyStation s;
    s.plans();
    fillVehicles(s);
    // Each pair holds a pointer to a handle in the state, so the new connection replaces the old
    // one in place and the copy finds it there. The file is disconnected before the driver opens
    // it again.
    for (auto [handle, file] : {std::pair{&s.ctx->state.nhnd, "sales.db"}, std::pair{&s.ctx->state.nhnd1, "shipment.db"}}) {
        s.ctx->sql().disconnect(*handle);
        *handle = s.ctx->sql().connect(sql::ConnectionSpec::odbc("Driver=SQLite3;Database=" + s.dir.filePath(file) + ";"));
        QVERIFY2(*handle > 0, qPrintable(s.ctx->sql().lastError()));
    }
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Vehicles)), int(CopyResult::Copied));
    QCOMPARE(vehicles(s), (QStringList{"22나2222", "33다3333", "H9", "G8", "G9"}));
    // A failure in the third table rolls the three back through the driver too.
    QCOMPARE(s.otherSales("insert into goljae (GNO, GOL) values ('G7', '새골재')"), 1);
    // After the first copy both plants hold the same keys. These new source rows make the second
    // copy visible: without a rollback, 44라4444 would appear among the cars.
    QCOMPARE(s.otherShipment("insert into car (cno, name, carno) values ('44라4444', '새차', 4)"), 1);
    QCOMPARE(s.sales("create trigger refuse before insert on goljae begin select raise(abort, 'goljae refused'); end"), 1);
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Vehicles)), int(CopyResult::Failed));
    QVERIFY(s.prompter.last().text.contains("goljae refused"));
    // The list is the one left by the first copy, so the failed second copy neither added the new
    // car nor emptied a table.
    QCOMPARE(vehicles(s), (QStringList{"22나2222", "33다3333", "H9", "G8", "G9"}));

    // Hangul column names come back whole through QODBC only with the driver's
    // column-name mend; until then the plans' copy cannot name 법인코드.
    std::unique_ptr<tables::MemoryCursor> cols;
    QCOMPARE(s.ctx->sql().select(s.ctx->state.nhnd1, "select * from yejung where 1 = 0", QVariantMap{}, cols), 1);
    // The skip ends the function here, so the checks above have already counted and only the
    // plans' copy is left out.
    if (cols->fieldIndex(u"법인코드") < 0) QSKIP("Hangul column names are not read back whole through QODBC yet");
    s.prompter.yes();
    QCOMPARE(int(s.copy(CopyKind::Plans)), int(CopyResult::Copied));
    QCOMPARE(s.stationPlans(), kCopiedPlans);
}

// QTEST_MAIN creates a QApplication when widgets are in use, which the copy screen in
// screenOpensByItsKey needs.
QTEST_MAIN(CopyTest)
#include "tst_copy.moc"
