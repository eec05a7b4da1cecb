// The connection routines: server choice, the failure policy, reconnecting.
#include "OdbcSetup.h"

#include "common/Cp949.h"
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "shell/Connect.h"
#include "shell/Frame.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace shell;

// Only the tests that go through ODBC look at odbcProblem_. The server choice, the defaults, the
// embedded databases and the day log are tested without it, so they still run where the driver is
// not installed.
class ConnectTest : public QObject {
    Q_OBJECT

    QTemporaryDir odbcDir_;
    // Empty once the ODBC set-up has worked; otherwise the text with which the ODBC tests fail.
    QString odbcProblem_;

    // One station with its own folder, so tests share no settings or databases. The order of the
    // members matters: ctx is built from dir, prompter and clock and is declared after them, so it
    // is destroyed before them and before the folder is removed.
    struct Station {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FixedClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
        std::unique_ptr<AppContext> ctx;
        Frame frame;
        Station() { ctx = std::make_unique<AppContext>(dir.path(), prompter, clock); }
    };

    // connection.ini naming SQLite files of the working folder (the current
    // directory) through the SQLite ODBC driver; a database in a folder that is not
    // there cannot be reached.
    static void writeOdbcSettings(Station& s, const QString& routine, const QStringList& missing)
    {
        // The database names below are relative, so they are found through the current directory.
        // This is a setting of the whole process and stays after the call.
        QDir::setCurrent(s.dir.path());
        // With "shipment" missing, shipment becomes "gone/shipment.sqlite" while sales stays
        // "sales.sqlite". SQLite creates a missing file but not a missing folder, so only a path
        // into "gone" fails to open.
        auto file = [&](const char* name) {
            const QString n = QString::fromLatin1(name);
            return (missing.contains(n) ? QStringLiteral("gone/") + n : n) + QStringLiteral(".sqlite");
        };
        // The semicolon in the password is deliberate: in an ODBC connection string it separates
        // the entries, so an unquoted password would be cut there.
        const QString ini = QStringLiteral("[%1]\ndriver=SQLite3\nserver=db1,1433\\PLANT\nalternate_server=db2,1433\n"
                                           "sales=%2\nshipment=%3\nquality=%4\nlogin=station\npassword=s3cr;et\n")
                                .arg(routine, file("sales"), file("shipment"), file("quality"));
        testsupport::writeFile(s.dir.filePath("connection.ini"), ini.toUtf8());
    }

    static void noPasswordShown(const ScriptedPrompter& p)
    {
        // Looks for the part before the semicolon, so that a password cut off at that point is
        // found too.
        for (const auto& box : p.shown()) QVERIFY2(!box.text.contains("s3cr"), qPrintable(box.text));
    }

private slots:
    // A problem is only kept here, not asserted: a failure in initTestCase() would stop the tests
    // that need no ODBC as well.
    void initTestCase() { odbcProblem_ = startuptest::setUpOdbc(odbcDir_.path()); }

    void serverChoice_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<bool>("alternate");
        // The routine travels through the table as an int and is cast back in serverChoice().
        const int r0 = int(Routine::Connect), r1 = int(Routine::Connect1), r2 = int(Routine::Connect2);
        QTest::newRow("연결 none") << r0 << QStringList{} << false;
        // Under Routine::Connect test.txt or emergency.txt leads to the alternate server, and
        // chul.txt has no effect.
        QTest::newRow("연결 test") << r0 << QStringList{"test.txt"} << true;
        QTest::newRow("연결 emergency") << r0 << QStringList{"emergency.txt"} << true;
        QTest::newRow("연결 chul ignored") << r0 << QStringList{"chul.txt"} << false;
        QTest::newRow("연결1 none") << r1 << QStringList{} << false;
        QTest::newRow("연결1 chul") << r1 << QStringList{"chul.txt"} << true;
        // Here test.txt works the other way round than under Routine::Connect: it keeps the main
        // server even though chul.txt alone would choose the alternate one.
        QTest::newRow("연결1 test beats chul") << r1 << QStringList{"test.txt", "chul.txt"} << false;
        QTest::newRow("연결1 emergency ignored") << r1 << QStringList{"emergency.txt"} << false;
        QTest::newRow("연결2 chul") << r2 << QStringList{"chul.txt"} << true;
        QTest::newRow("연결2 test beats chul") << r2 << QStringList{"test.txt", "chul.txt"} << false;
    }
    void serverChoice()
    {
        QFETCH(int, routine);
        QFETCH(QStringList, markers);
        QFETCH(bool, alternate);
        QTemporaryDir dir;
        WorkFolder folder(dir.path());
        // A marker that could not be made must end the test, since the choice would then be the
        // one for a folder without it.
        for (const QString& m : markers) QVERIFY(folder.touch(m));
        QCOMPARE(useAlternateServer(folder, Routine(routine)), alternate);
    }

    void defaultsWithoutSettingsFile()
    {
        QTemporaryDir dir;
        const sql::ServerSettings s = routineSettings(WorkFolder(dir.path()), Routine::Connect);
        // Without connection.ini the settings count as not configured, yet the database names are
        // filled in. The embedded databases are reached under these names, as
        // reconnectClosesOldConnections() shows.
        QVERIFY(!s.configured());
        QCOMPARE(s.sales, QStringLiteral("vext영업a_Tarnel"));
        QCOMPARE(routineSettings(WorkFolder(dir.path()), Routine::Connect1).quality, QStringLiteral("vext품질_Mirvol아스콘"));
    }

    void onlySalesFailureEnds_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QStringList>("boxes");
        // How many connection steps are announced before the routine returns. A missing shipment
        // or quality database still gives 3; a missing sales database ends the routine after the
        // first step, so 1.
        QTest::addColumn<int>("captions");
        QTest::newRow("all there") << QStringList{} << true << QStringList{} << 3;
        QTest::newRow("shipment gone") << QStringList{"shipment"} << true << QStringList{"출하 서버에 연결할 수 없습니다."} << 3;
        QTest::newRow("quality gone") << QStringList{"quality"} << true << QStringList{"품질 서버에 연결할 수 없습니다."} << 3;
        QTest::newRow("shipment and quality gone")
            << QStringList{"shipment", "quality"} << true
            << QStringList{"출하 서버에 연결할 수 없습니다.", "품질 서버에 연결할 수 없습니다."} << 3;
        QTest::newRow("sales gone") << QStringList{"sales"} << false << QStringList{"영업 서버에 연결할 수 없습니다."} << 1;
    }
    void onlySalesFailureEnds()
    {
        QFETCH(QStringList, missing);
        QFETCH(bool, goesOn);
        QFETCH(QStringList, boxes);
        QFETCH(int, captions);
        if (!odbcProblem_.isEmpty()) QFAIL(qPrintable(odbcProblem_));
        Station s;
        writeOdbcSettings(s, "sql_연결", missing);
        QCOMPARE(sql_연결(*s.ctx, s.frame), goesOn);

        // Compares the order as well as the texts: with both missing, shipment is told before
        // quality.
        QCOMPARE(s.prompter.texts(), boxes);
        for (const auto& box : s.prompter.shown()) {
            QCOMPARE(box.title, QStringLiteral("Server Connect Error"));
            QCOMPARE(box.icon, prompt::Icon::Stop);
        }
        const QStringList steps{"영업 D/B Server 연결중...", "출하 D/B Server 연결중...", "품질 D/B Server 연결중..."};
        QCOMPARE(s.frame.captions(), steps.mid(0, captions));
        const ProgramState& st = s.ctx->state;
        // A handle above 0 is an open connection, one below 0 a failed attempt, and 0 means that
        // no attempt was made.
        QCOMPARE(st.nhnd > 0, !missing.contains("sales"));
        if (goesOn) {
            QCOMPARE(st.nhnd1 > 0, !missing.contains("shipment"));
            QCOMPARE(st.nhnd2 > 0, !missing.contains("quality"));
            if (missing.contains("shipment")) QVERIFY(st.nhnd1 < 0);
        } else {
            QCOMPARE(st.nhnd1, 0);  // not attempted
            QCOMPARE(st.nhnd2, 0);
        }
        noPasswordShown(s.prompter);
        // The last error is checked besides the boxes, since a driver's message can carry parts of
        // the connection string.
        QVERIFY(!s.ctx->sql().lastError().contains("s3cr"));

        // The data sources were registered, named like the databases, with the main server.
        const QString odbcIni = QString::fromUtf8(testsupport::readFile(odbcDir_.filePath("odbc.ini")));
        QVERIFY2(odbcIni.contains("[sales.sqlite]"), qPrintable(odbcIni));
        QVERIFY(odbcIni.contains("db1,1433\\PLANT"));
        QVERIFY(!odbcIni.contains("s3cr"));
    }

    void secondServerStopsAtFirstFailure()
    {
        if (!odbcProblem_.isEmpty()) QFAIL(qPrintable(odbcProblem_));
        Station s;
        // Starts at 1 so that the 0 below proves that a failed run resets the mark.
        s.ctx->state.connck = 1;
        // The middle one of the three fails, which shows all three states at once: sales open,
        // shipment failed, quality never tried.
        writeOdbcSettings(s, "sql_연결2", {"shipment"});
        sql_연결2(*s.ctx);
        QVERIFY(s.ctx->state.nhnd4 > 0);
        QVERIFY(s.ctx->state.nhnd5 < 0);
        QCOMPARE(s.ctx->state.nhnd6, 0);
        QCOMPARE(s.ctx->state.connck, 0);
        QCOMPARE(s.prompter.texts(), QStringList{"출하 서버에 연결할 수 없습니다."});
        QVERIFY(s.frame.captions().isEmpty());

        // The same station gets settings with nothing missing. The second run has to read the file
        // again and set connck back to 1.
        writeOdbcSettings(s, "sql_연결2", {});
        sql_연결2(*s.ctx);
        QCOMPARE(s.ctx->state.connck, 1);
        QVERIFY(s.ctx->state.nhnd6 > 0);
        noPasswordShown(s.prompter);
    }

    void reconnectClosesOldConnections()
    {
        Station s;  // no settings file: the embedded databases
        QVERIFY(sql_연결(*s.ctx, s.frame));
        const ProgramState& st = s.ctx->state;
        // Copies of the numbers, because st refers to the live state and the second connect
        // overwrites it.
        const QList<int> first{st.nhnd, st.nhnd1, st.nhnd2};
        for (int h : first) QVERIFY(h > 0);
        QVERIFY(sql_연결(*s.ctx, s.frame));
        // Three and not six: the old connections were closed. Their numbers must lead nowhere, so
        // a handle kept from before cannot reach one of the new connections by accident.
        QCOMPARE(s.ctx->sql().handles().size(), 3);
        for (int h : first) QVERIFY(!s.ctx->sql().connection(h));
        QVERIFY(s.ctx->sql().connection(st.nhnd1));
        QVERIFY(s.prompter.shown().isEmpty());
        // The embedded files reach each other under the settings' database names.
        QCOMPARE(s.ctx->sql().execute(st.nhnd, "select count(*) from \"vext출하a_Tarnel\".songjang"), 1);
    }

    // The clear password of connection.ini: where others may read the file, the day
    // log says so; a file only its owner reads, or one without a password, says nothing.
    void readableSettingsAreNotedInTheDayLog_data()
    {
        // Octal permission bits: 040 is read for the group and 004 read for others. 0640 therefore
        // counts as readable by the group only, and 0600 by neither.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("noted");
        QTest::newRow("readable by all") << 0644 << true << true;
        QTest::newRow("readable by the group") << 0640 << true << true;
        QTest::newRow("owner only") << 0600 << true << false;
        QTest::newRow("no password") << 0644 << false << false;
    }
    void readableSettingsAreNotedInTheDayLog()
    {
#ifdef Q_OS_WIN
        QSKIP("no file permission bits");
#endif
        QFETCH(int, mode);
        QFETCH(bool, password);
        QFETCH(bool, noted);
        Station s;
        // The working date 2026-03-02 comes back in the name of the day log below, as 260302.
        initialize(s.ctx->state, Edition::Ribbon, s.clock.today(), 1);
        const QString ini = s.dir.filePath("connection.ini");
        testsupport::writeFile(ini, password ? "[sql_연결]\nserver=db1\nlogin=station\npassword=s3cr;et\n"
                                             : "[sql_연결]\nserver=db1\nlogin=station\n");
        // Set after the file is written, because a new file starts with whatever permissions the
        // system gives it. The owner keeps read and write in each row.
        QFile::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (mode & 040) p |= QFileDevice::ReadGroup;
        if (mode & 004) p |= QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(ini, p));
        QCOMPARE(noteReadableConnectionSettings(*s.ctx), noted);
        const QString log = s.dir.filePath("SEDBF/SE260302.TXT");
        // The log is in CP949 and has to be decoded before Korean text can be found in it. A log
        // that was never made counts as empty, which is right for the rows that expect no note.
        const QString text = QFileInfo::exists(log) ? cp949::decode(testsupport::readFile(log)) : QString();
        QCOMPARE(text.contains("connection.ini 파일을 다른 사용자도 읽을 수 있습니다."), noted);
        QVERIFY(!text.contains("s3cr"));
        QVERIFY(s.prompter.shown().isEmpty());
    }

    void brokenKeysAreToldAtStart()
    {
        Station s;
        {
            // A vehicle file of the first release, one driver entered twice.
            sql::Connections reg;
            const int h = sql::connectEmbedded(reg, s.ctx->folder, sql::Database::Shipment);
            QVERIFY(h > 0);
            QCOMPARE(reg.execute(h, "DROP TABLE schema_step"), 1);
            // With the unique index in place the second of the two equal inserts would be refused.
            QCOMPARE(reg.execute(h, "DROP INDEX ux_car_cno_name"), 1);
            for (int i = 0; i < 2; ++i) QCOMPARE(reg.execute(h, "INSERT INTO car (cno, name) VALUES ('  12', '홍길동')"), 1);
        }
        QVERIFY(sql_연결(*s.ctx, s.frame));
        QCOMPARE(s.prompter.shown().size(), 1);
        // The number is stored as "  12" but told as "12", without its leading blanks.
        QVERIFY2(s.prompter.shown()[0].text.contains(u"car") && s.prompter.shown()[0].text.contains(u"12/홍길동"),
                 qPrintable(s.prompter.shown()[0].text));
        // The double entry is only reported; the shipment connection is open all the same.
        QVERIFY(s.ctx->state.nhnd1 > 0);
    }
};

QTEST_GUILESS_MAIN(ConnectTest)
#include "tst_connect.moc"
