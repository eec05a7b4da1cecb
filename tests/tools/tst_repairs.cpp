// achk over tables written by python3-dbf, sql_conn against a unixODBC data source
// (the SQLite ODBC driver), the browse window, and inp_chogi.
#include "tools/Repairs.h"
#include "platform/ui/BrowseWindow.h"
#include "tools/screens/CopyScreen.h"

#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "platform/sql/DataSource.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"
#include "DbfTool.h"
#include "../shell_startup/OdbcSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTableView>
#include <QtTest>

using testsupport::ContextFixture;

namespace {

// The vehicle tables: car0 by car number, car1 by vehicle code.
struct CarTables : ContextFixture {
    QString car0, car1;
    CarTables()
    {
        car0 = dir.filePath("mdb/car0.dbf");
        car1 = dir.filePath("mdb/car1.dbf");
        auto car = [](const char* no, const char* phone, const char* rem) {
            return QJsonObject{{"cno", no}, {"cellphone", phone}, {"rem", rem}};
        };
        auto code = [](const char* no, const char* phone, const char* rem) {
            return QJsonObject{{"carno", no}, {"cellphone", phone}, {"rem", rem}};
        };
        // The car number is text here but numeric in car1, so a match depends on the number at the
        // start of the text. The rows cover a leading blank, a letter in front, a number without a
        // counterpart and a second spelling of 12.
        dbfWrite(car0, "cno C(10); cellphone C(15); rem C(20)",
                 QJsonArray{car(" 12", "", ""), car("A12", "", ""), car("99", "old", "keep"), car("12", "", "마지막")});
        // Code 12 occurs twice with different values, to show which one is taken, and code 0
        // exists so that a car number without leading digits finds a match.
        dbfWrite(car1, "carno N(4,0); cellphone C(15); rem C(20)",
                 QJsonArray{code("7", "010-7", "seven"), code("12", "010-1", "첫째"), code("12", "010-2", "둘째"),
                            code("0", "010-0", "zero")});
    }
};

// The contents of car1 as written above. achk reads this table and must leave it as it was,
// whether it succeeds or finds a table in use.
const QStringList kCar1{"CARNO=7|CELLPHONE=010-7|REM=seven", "CARNO=12|CELLPHONE=010-1|REM=첫째",
                        "CARNO=12|CELLPHONE=010-2|REM=둘째", "CARNO=0|CELLPHONE=010-0|REM=zero"};

// The other plant's server: twelve tables in an SQLite file, reached as the data
// source pelmor of a unixODBC configuration of the test's own.
struct ImportStation : ContextFixture {
    QString server;
    // A constructor cannot fail a test by itself, so a problem in the ODBC setup is kept as text
    // and each import test checks it before doing anything else.
    QString setupError;
    ImportStation()
    {
        // One ODBC configuration for the whole program: the driver manager keeps the
        // folder it first read.
        // One ODBC configuration and one server file for the whole program: the driver
        // manager keeps what it first read.
        static QTemporaryDir odbc;
        // A static initialised by a lambda runs once, with the first station. It is declared after
        // the folder it writes to, and later stations reuse its result.
        static const QString odbcProblem = [] {
            const QString problem = startuptest::setUpOdbc(odbc.path());
            testsupport::writeFile(odbc.filePath("odbc.ini"),
                                   QStringLiteral("[pelmor]\nDriver=SQLite3\nDatabase=%1\n").arg(odbc.filePath("server.sqlite")).toUtf8());
            return problem;
        }();
        setupError = odbcProblem;
        server = odbc.filePath("server.sqlite");
        // The path stays the same for the whole program but the contents do not: the file is
        // rebuilt for each station, so a table dropped by one test is there again for the next.
        QFile::remove(server);
        sql::Connections reg;
        const int h = reg.connect(sql::ConnectionSpec::sqliteFile(server));
        // Goes through the tool's own list, so the server has the tables the import will ask for,
        // in whatever number and order that list gives.
        for (const tools::ImportTable& t : tools::importTables()) {
            QString create = QStringLiteral("create table %1 (id INTEGER, name TEXT)").arg(t.server);
            // Long names that clash once cut to ten bytes, one of them in Hangul.
            if (t.server == u"hst001")
                create = QStringLiteral("create table hst001 (id INTEGER, description_first TEXT, description_second TEXT, "
                                        "거래처명칭입니다 TEXT, qty NUMERIC(8,2))");
            reg.execute(h, create);
        }
        fill("v1");
    }
    // Replaces the rows in each server table and puts the version into the text, for example
    // hss001-v1. A local file then shows which import wrote it. A table dropped beforehand would
    // not be recreated here, so fill is called before dropServerTable.
    void fill(const QString& version)
    {
        sql::Connections reg;
        const int h = reg.connect(sql::ConnectionSpec::sqliteFile(server));
        for (const tools::ImportTable& t : tools::importTables()) {
            reg.execute(h, "delete from " + t.server);
            if (t.server == u"hst001")
                reg.execute(h, QStringLiteral("insert into hst001 values (1, 'a-%1', 'b-%1', '가나-%1', 12.5), (2, 'c', 'd', '다', 0)")
                                   .arg(version));
            else
                reg.execute(h, QStringLiteral("insert into %1 values (1, '%1-%2')").arg(t.server, version));
        }
    }
    void dropServerTable(const QString& name)
    {
        sql::Connections reg;
        QCOMPARE(reg.execute(reg.connect(sql::ConnectionSpec::sqliteFile(server)), "drop table " + name), 1);
    }
    QString local(const QString& name) { return dir.filePath("temp/" + name + ".DBF"); }
    // Every browse window shows its cursor and closes.
    QStringList browsed;
    // Has to be called before the import, which waits on a modal window. For each window it notes
    // title, edit state and row count, as in hst001s:read:2.
    void browseCloses()
    {
        modals.every<ui::BrowseWindow>([this](ui::BrowseWindow& w) {
            browsed << w.windowTitle() + (w.model()->flags(w.model()->index(0, 0)).testFlag(Qt::ItemIsEditable) ? ":edit" : ":read") +
                           QStringLiteral(":%1").arg(w.model()->rowCount());
        });
    }
};

}  // namespace

class RepairsTest : public QObject {
    Q_OBJECT

private slots:
    void achkCopiesPhoneAndRemark();
    void achkWithATableInUse();
    void importReplacesTheTwelveTables();
    void importStopsAtTheFirstMissingTable();
    void importWithoutTheDataSource();
    void fieldNamesFitTheTableFile_data();
    void fieldNamesFitTheTableFile();
    void leadingNumbers_data();
    void leadingNumbers();
    void browseWindowWithDeleteMarks();
    void programsAreRegistered();
};

// achk looks up each car0 number in car1, copies phone and remark from the first match and shows
// the record number in a box. " 12" and "12" both give 12 and take 010-1, "A12" gives 0 and takes
// 010-0, and 99 finds nothing, so three of the four records change.
void RepairsTest::achkCopiesPhoneAndRemark()
{
    CarTables s;
    tools::registerToolPrograms(s.ctx->programs);
    QStringList browsed;
    s.modals.on(tools::kBrowseWindowName, [&](QObject& w) {
        auto& b = dynamic_cast<ui::BrowseWindow&>(w);
        browsed << b.windowTitle() << QString::number(b.model()->rowCount());
        // car0 is editable there: an edit is written to the table.
        ui::CursorTableModel& m = *b.model();
        const int rem = 2;
        // QVERIFY leaves the enclosing function with a plain return, which does not compile in a
        // handler that returns a number, so it sits in a lambda of its own. Row 2 is the third
        // record, the one without a match, so the edit is not mixed up with copied values.
        [&] { QVERIFY(m.setData(m.index(2, rem), QStringLiteral("손봄"))); }();
        return 0;
    });
    QCOMPARE(s.ctx->programs.run(keys::achk, *s.ctx), QVariant(3));
    QCOMPARE(browsed, (QStringList{"car0", "4"}));
    // One box per match, the car0 record number right-aligned in ten places.
    QCOMPARE(s.prompter.texts(), (QStringList{"         1", "         2", "         4"}));
    QCOMPARE(int(s.prompter.last().buttons), int(prompt::Buttons::Ok));
        // Record 4 had a remark of its own and loses it to the copied one. Record 3 keeps its old
        // phone and shows the remark typed in the window.
        QCOMPARE(dbfRows(s.car0), (QStringList{"CNO= 12|CELLPHONE=010-1|REM=첫째", "CNO=A12|CELLPHONE=010-0|REM=zero",
                                           "CNO=99|CELLPHONE=old|REM=손봄", "CNO=12|CELLPHONE=010-1|REM=첫째"}));
    QCOMPARE(dbfRows(s.car1), kCar1);
    // Both tables closed.
    QVERIFY(!s.ctx->data().area(1) && !s.ctx->data().area(2));
}

void RepairsTest::achkWithATableInUse()
{
    for (const char* held : {"car0", "car1"}) {
        CarTables s;
        // Read before the helper takes hold of a table, since the file may not be readable while
        // another process has it exclusively.
        const QStringList before = dbfRows(s.car0);
        // Another station holds the table for exclusive use.
        QProcess holder;
        holder.start(QStringLiteral(TABLE_HELPER), {"hold", QString::fromLatin1(held) == u"car0" ? s.car0 : s.car1});
        // Waiting for the helper's word makes sure the lock is in place; without it achk could
        // open the table first and the test would pass or fail by chance.
        QVERIFY(holder.waitForReadyRead(10000));
        QVERIFY(holder.readAll().contains("ready"));
        // The callback fails the test if it is reached: with either table held, achk has to stop
        // with one message before it shows a window.
        QCOMPARE(tools::achk(*s.ctx, [](AppContext&, const tools::BrowseRequest&) { QFAIL("no browse window"); }), 0);
        QCOMPARE(s.prompter.shown().size(), 1);
        QVERIFY2(s.prompter.last().text.contains(QStringLiteral("사용 중")), qPrintable(s.prompter.last().text));
        // Closing the helper's input tells it to finish. The wait that follows ensures the table
        // is released before both files are read again.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(dbfRows(s.car0), before);
        QCOMPARE(dbfRows(s.car1), kCar1);
        QVERIFY(!s.ctx->data().area(1) && !s.ctx->data().area(2));
    }
}

void RepairsTest::importReplacesTheTwelveTables()
{
    ImportStation s;
    if (!s.setupError.isEmpty()) QFAIL(qPrintable(s.setupError));
    s.browseCloses();
    // The result is the number of tables written. If it is not 12, the messages shown on the way
    // are printed, as they say where the import stopped.
    const int written = tools::sql_conn(*s.ctx, tools::browseCursor);
    QVERIFY2(written == 12, qPrintable(s.prompter.texts().join(" / ")));
    QCOMPARE(s.browsed, QStringList{"hst001s:read:2"});  // the first table only
    QCOMPARE(s.prompter.last().text, QStringLiteral("endofquery"));
    // The local names are cut to ten bytes: description_first becomes DESCRIPTIO, and
    // description_second, equal up to there, gives up its last letter for a digit. The Hangul name
    // keeps five syllables of two bytes each.
    QCOMPARE(dbfRows(s.local("hst001")),
             (QStringList{"ID=1|DESCRIPTIO=a-v1|DESCRIPTI1=b-v1|거래처명칭=가나-v1|QTY=12.5",
                          "ID=2|DESCRIPTIO=c|DESCRIPTI1=d|거래처명칭=다|QTY=0.0"}));
    // The first table is left out because its columns differ and it has been compared above; the
    // others share the two columns id and name.
    for (const tools::ImportTable& t : tools::importTables().mid(1))
        QCOMPARE(dbfRows(s.local(t.server)), QStringList{QStringLiteral("ID=1|NAME=%1-v1").arg(t.server)});
    // The cursors stay open under their aliases.
    QVERIFY(s.ctx->data().area(QStringLiteral("hsm006s")));
    QVERIFY(s.ctx->sql().connection(s.ctx->state.nhnd55));
    // No part file is left beside the tables.
    QCOMPARE(QDir(s.dir.filePath("temp")).entryList({"~*"}, QDir::Files), QStringList{});
}

void RepairsTest::importStopsAtTheFirstMissingTable()
{
    ImportStation s;
    if (!s.setupError.isEmpty()) QFAIL(qPrintable(s.setupError));
    s.browseCloses();
    // A complete first import leaves v1 files behind, so that the second one has something to
    // replace or to leave alone.
    QCOMPARE(tools::sql_conn(*s.ctx, tools::browseCursor), 12);
    s.fill("v2");
    s.dropServerTable("hss001");
    s.prompter.clear();
    // hss001 stands at index 4 in the list, so the tables at 0 to 3 are written before the import
    // stops, and the count returned is 4.
    QCOMPARE(tools::sql_conn(*s.ctx, tools::browseCursor), 4);
    QCOMPARE(s.prompter.last().title, QStringLiteral("hss001s"));
    QVERIFY2(s.prompter.last().text.contains("hss001") && s.prompter.last().text.endsWith(u'\r'),
             qPrintable(s.prompter.last().text));
    QVERIFY(!s.prompter.texts().contains("endofquery"));
    const QList<tools::ImportTable> all = tools::importTables();
    for (int i = 1; i < all.size(); ++i) {
        if (i == 4) continue;
        // Tables before the gap carry the new version. Those after it keep v1, because the import
        // does not go on past the failure.
        const QString v = i < 4 ? "v2" : "v1";
        QCOMPARE(dbfRows(s.local(all[i].server)), QStringList{QStringLiteral("ID=1|NAME=%1-%2").arg(all[i].server, v)});
    }
    // The local file of the missing table survives, so the old one is not removed before its
    // replacement has been fetched.
    QCOMPARE(dbfRows(s.local("hss001")), QStringList{"ID=1|NAME=hss001-v1"});
}

void RepairsTest::importWithoutTheDataSource()
{
    ImportStation s;
    if (!s.setupError.isEmpty()) QFAIL(qPrintable(s.setupError));
    // The settings file names a data source that the ODBC configuration does not define, so the
    // connection attempt itself fails.
    testsupport::writeFile(s.dir.filePath("connection.ini"), "[sql_conn]\ndsn=nosuch\nlogin=qtrsys\npassword=s3cret-pw\n");
    QCOMPARE(tools::sql_conn(*s.ctx, [](AppContext&, const tools::BrowseRequest&) { QFAIL("no browse window"); }), 0);
    QCOMPARE(s.prompter.shown().size(), 2);
    const auto& first = s.prompter.shown()[0];
    QCOMPARE(first.title, QStringLiteral("Server Connect Error"));
    QCOMPARE(first.text, QStringLiteral("Ostrel 서버에 연결할 수 없습니다."));
    QCOMPARE(int(first.icon), int(prompt::Icon::Stop));
    QCOMPARE(s.prompter.last().title, QStringLiteral("Error def."));
    QVERIFY(s.prompter.last().text.endsWith(u'\r'));
    // The driver's own message is passed on to the user, so each box is searched to make sure the
    // password from the settings is not repeated in it.
    for (const QString& t : s.prompter.texts()) QVERIFY(!t.contains("s3cret-pw"));
    // The folder for the local tables must not appear when there is no connection to fill it from.
    QVERIFY(!QDir(s.dir.filePath("temp")).exists());

    // An unknown key in the settings: a clear message, nothing run.
    s.prompter.clear();
    // This file differs from the one before in that it fails on reading: the key is not known, so
    // one box is expected in place of the two for a failed connection.
    testsupport::writeFile(s.dir.filePath("connection.ini"), "[sql_conn]\ndatasource=pelmor\n");
    QCOMPARE(tools::sql_conn(*s.ctx, tools::browseCursor), 0);
    QCOMPARE(s.prompter.shown().size(), 1);
    QVERIFY(s.prompter.last().text.contains("모르는 항목"));
}

void RepairsTest::fieldNamesFitTheTableFile_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("fitted");
    QTest::newRow("short names stay") << QStringList{"id", "name"} << QStringList{"id", "name"};
    // The first name is plainly cut to ten letters. The later ones would be the same after the
    // cut, so a digit takes the tenth place: descripti1, then descripti2.
    QTest::newRow("cut and made unique") << QStringList{"description_first", "description_second", "description_third"}
                                         << QStringList{"descriptio", "descripti1", "descripti2"};
    // There is room for the digit here, so CODE becomes CODE1 without losing a letter.
    QTest::newRow("case does not make a name unique") << QStringList{"Code", "CODE"} << QStringList{"Code", "CODE1"};
    // The second name already fills ten bytes. A digit needs one more, and as half a syllable
    // cannot be kept the last one goes entirely: four syllables and a digit make nine bytes.
    QTest::newRow("Hangul cut on a whole syllable") << QStringList{"거래처명칭입니다", "거래처명칭"}
                                                    << QStringList{"거래처명칭", "거래처명1"};
}

void RepairsTest::fieldNamesFitTheTableFile()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, fitted);
    QCOMPARE(tools::tableFieldNames(names), fitted);
}

// Blanks in front are skipped, and reading stops at the first character that cannot continue the
// number. With no number at the start the result is 0, which is how the car number A12 ends up at
// vehicle code 0 in achk.
void RepairsTest::leadingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("leading blanks") << " 12" << 12.0;
    QTest::newRow("a letter first") << "A12" << 0.0;
    QTest::newRow("digits then text") << "12가3456" << 12.0;
    QTest::newRow("a fraction") << "3.5t" << 3.5;
    QTest::newRow("a sign") << "-4" << -4.0;
    QTest::newRow("empty") << "" << 0.0;
}

void RepairsTest::leadingNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(tools::leadingNumber(text), value);
}

void RepairsTest::browseWindowWithDeleteMarks()
{
    ContextFixture f;
    tables::MemoryCursor rows({{"code", tables::FieldType::Character, 4, 0}});
    rows.appendRow({"A"});
    rows.appendRow({"B"});
    rows.goTop();
    // With delete marks switched on, the mark takes column 0 and the cursor's first field moves to
    // column 1. The window works on the cursor by pointer, so the cursor is declared first and
    // outlives it.
    ui::BrowseWindow w(&rows, "rows", {false, true});
    QVERIFY(w.model()->columns().at(0).deleteMark);
    QCOMPARE(w.model()->columns().at(1).header, QStringLiteral("code"));
    QVERIFY(!w.model()->flags(w.model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
    // The fields are read-only in this window, yet the mark can still be set: the two settings do
    // not depend on each other.
    QVERIFY(w.model()->toggleDeleteMark(1));
    QVERIFY(w.model()->isMarkedDeleted(1));
    QCOMPARE(w.model()->rowCount(), 2);  // a marked record stays in the window
}

void RepairsTest::programsAreRegistered()
{
    CarTables s;
    tools::registerToolPrograms(s.ctx->programs);
    for (const QString& name : {keys::achk, keys::sqlConn, keys::inpChogi}) QVERIFY(s.ctx->programs.has(name));
    const QStringList before = dbfRows(s.car0);
    // Called with an argument, this program returns an empty value, shows no box and leaves car0
    // as it was.
    QCOMPARE(s.ctx->programs.run(keys::inpChogi, *s.ctx, {"x"}), QVariant());
    QCOMPARE(dbfRows(s.car0), before);
    QCOMPARE(s.prompter.shown().size(), 0);
}

QTEST_MAIN(RepairsTest)
#include "tst_repairs.moc"
