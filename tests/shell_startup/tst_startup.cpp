// The three start-ups, step by step on a test context, and the real executables
// in a working folder of their own.
#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalTables.h"
#include "shell/Startup.h"

#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace shell;

namespace {

// The ribbon edition's 126-byte config.chu: slots unused, printer 1, own entity.
QByteArray ribbonConfig()
{
    // Fields are found by byte position, so widths must not change. This literal is 65 bytes and
    // the padded parts add 15 + 15 + 5 + 26, giving 126. The '1' after the 'D' sits at index 56
    // and is the entity byte that ribbonRefusesABadEntityView overwrites.
    QByteArray b = "00001C0   119200N81   219200N81    39600N81    49600N81D1CHUL Z00";
    b += QByteArray("DATA").leftJustified(15, ' ');
    b += QByteArray("127.0.0.1").leftJustified(15, ' ');
    b += QByteArray("0").rightJustified(5, ' ');
    b += QByteArray(26, ' ');
    return b;
}

// The surroundings of one start-up plus a record of what it did. The Startup is given ctx and
// frame, and its callbacks capture this object, so a Station must stay in place and outlive the
// Startup it hands out. The tests ensure this by declaring the Startup after the Station.
struct Station {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock;
    std::unique_ptr<AppContext> ctx;
    Frame frame;
    // One "source: message" entry for each step that threw, in the order they happened.
    QStringList failures;
    int updateChecks = 0;
    // Tells whether the settings file had been read when the update check ran, an order that
    // differs between the editions.
    bool settingsReadAtUpdate = false;
    // The update check's answer: true makes the start-up end there.
    bool updateEnds = false;

    // `install`: the installation tables are there, as on a set-up station.
    explicit Station(const QDate& today = QDate(2026, 3, 2), bool install = true) : clock(QDateTime(today, QTime(8, 30)))
    {
        ctx = std::make_unique<AppContext>(dir.path(), prompter, clock);
        // Has to happen before a test damages or removes a table, and before the start-up looks
        // for them.
        if (install) ensureLocalTables(ctx->folder);
    }
    // Names are resolved by the context's folder, so tests can use the backslash form of the
    // program, as in madbf\etc.dbf, or forward slashes.
    QString path(const QString& name) const { return ctx->folder.resolve(name); }
    void write(const QString& name, const QByteArray& bytes) { testsupport::writeFile(path(name), bytes); }
    std::unique_ptr<Startup> startup()
    {
        // The Startup passes its steps through this function together with a source name. An
        // exception becomes an entry in failures, for example "com_ini: ...", instead of leaving
        // the start-up.
        auto s = std::make_unique<Startup>(*ctx, frame, [this](const QString& source, const std::function<void()>& fn) {
            try {
                fn();
            } catch (const std::exception& e) {
                failures << source + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
            // Returned after a failed step too, so the start-up carries on with the next one.
            return true;
        });
        s->hooks.updateCheck = [this](AppContext& c) {
            ++updateChecks;
            // Either value being filled is taken as proof that the settings have been read, as
            // both are expected to be empty until then.
            settingsReadAtUpdate = !c.state.drv.isEmpty() || !c.state.com1_speed.isEmpty();
            return updateEnds;
        };
        return s;
    }
};

}  // namespace

// Checks the three start-ups on two levels. Most tests seed a Station's folder with files, call
// rodod (ribbon), anolo (status) or rchul (ready-mix) in this process, and then compare the
// returned Started value, the program state, the captions, the prompts and the files left behind.
// editionsRunForReal instead launches the built executables and judges them by exit code, output
// and files. An empty test.txt in the folder suppresses the update check, so tests that want the
// check leave it out.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void ribbonStartsUp()
    {
        Station s;
        s.write("config.chu", ribbonConfig());
        // Its presence is what counts, not its content.
        s.write("test.txt", {});
        s.write("rodod.$$$", {});
        // Given content so that the size check below can tell an emptied file from an untouched
        // one.
        s.write("song.dat", "left from yesterday");
        auto up = s.startup();
        // The argument picks the company profile: 1 gives entity code 179 here, and
        // ribbonProfileTwo shows 010 for 2.
        QCOMPARE(up->rodod(1), Started::MainScreen);
        QCOMPARE(s.failures, QStringList{});
        QVERIFY(s.prompter.shown().isEmpty());

        QVERIFY(!QFileInfo::exists(s.path("rodod.$$$")));
        QVERIFY(QFileInfo::exists(s.path("CHUL.$$$")));
        QCOMPARE(QFileInfo(s.path("song.dat")).size(), 0);
        // The emptied song.dat is not the end of it: the state must also hold an open output file
        // for later writing.
        QVERIFY(s.ctx->state.noutfile && s.ctx->state.noutfile->isOpen());
        for (const char* db : {"sales.db", "shipment.db", "quality.db"}) QVERIFY(QFileInfo::exists(s.path(db)));
        QCOMPARE(s.updateChecks, 0);  // test.txt skips the update check

        const ProgramState& st = s.ctx->state;
        QCOMPARE(st.company2, 1);
        QCOMPARE(st.V_법인코드, QStringLiteral("179"));
        QCOMPARE(st._법인코드, QStringLiteral("179"));
        QCOMPARE(st.V_공장코드, QStringLiteral("001"));
        QCOMPARE(st.yydate, QStringLiteral("2026.03.02"));
        QCOMPARE(st.v_date, QDate(2026, 3, 2));
        // The same two fields hold text in this edition and real dates in the ready-mix one, so
        // the kind is checked before the value is taken.
        QVERIFY(st.s_date.isText() && st.e_date.isText());
        QCOMPARE(st.s_date.text(), QStringLiteral("2026.03.02"));
        QCOMPARE(st.start_date1, QDate(2026, 3, 2));
        QCOMPARE(st.work, 1);
        QCOMPARE(st.lpt, 1);  // from the settings file
        QVERIFY(st.nhnd > 0 && st.nhnd1 > 0 && st.nhnd2 > 0);
        // These work areas are opened late: ribbonEndsEarly finds area 10 still closed when the
        // start-up stops before the main screen.
        QVERIFY(s.ctx->data().area(10) && s.ctx->data().area(90));

        QCOMPARE(s.frame.size(), QSize(1480, 950));
        // The frame keeps its caption history. The first entry is the opening title, the next the
        // connection notice, and caption() is the one finally shown.
        QCOMPARE(s.frame.captions().first(), QStringLiteral("(주)Tarnel환경산업 출하관리 시스템"));
        QCOMPARE(s.frame.captions().at(1), QStringLiteral("영업 D/B Server 연결중..."));
        QCOMPARE(s.frame.caption(), QStringLiteral("  (주)Tarnel환경산업  :: 아스콘 출하관리 시스템"));

        // At exit CHUL.$$$ and song.dat stay.
        up->endRibbon();
        // Destroyed before the files are checked, so anything its destruction does is covered as
        // well.
        up.reset();
        QVERIFY(QFileInfo::exists(s.path("CHUL.$$$")));
        QVERIFY(QFileInfo::exists(s.path("song.dat")));
    }

    // An entity view that is not 1, 2 or 3 is reported as the settings step's failure,
    // naming the byte and the file; the start-up's own entity stays in force.
    void ribbonRefusesABadEntityView()
    {
        Station s;
        QByteArray config = ribbonConfig();
        // Index 56 counts from zero, which the message reports as the 57th byte.
        config[56] = 'X';
        s.write("config.chu", config);
        s.write("test.txt", {});
        auto up = s.startup();
        up->rodod(1);
        QCOMPARE(s.failures.size(), 1);
        QVERIFY2(s.failures[0].startsWith("com_ini: ") && s.failures[0].contains("config.chu 의 57번째 바이트(법인 구분)가 'X'"),
                 qPrintable(s.failures[0]));
        QCOMPARE(s.ctx->state.company_jong, 1);
        QCOMPARE(s.ctx->state.lpt, 1);
    }

    void ribbonEndsEarly_data()
    {
        QTest::addColumn<QString>("cause");
        // Says how far the start-up got: CHUL.$$$ is made after the update check, but before the
        // sales connection and the alteration step.
        QTest::addColumn<bool>("chulMade");
        QTest::newRow("update found") << "update" << false;
        QTest::newRow("sales unreachable") << "sales" << true;
        QTest::newRow("alteration") << "modi" << true;
    }
    void ribbonEndsEarly()
    {
        QFETCH(QString, cause);
        QFETCH(bool, chulMade);
        Station s;
        s.write("config.chu", ribbonConfig());
        if (cause != u"update") s.write("test.txt", {});
        // Set for all rows, yet it takes effect in the "update" row alone, since the others have
        // test.txt and skip the check.
        s.updateEnds = true;
        if (cause == u"sales") QVERIFY(QDir().mkpath(s.path("sales.db")));  // a folder, not a database
        if (cause == u"modi") s.write("modi.txt", {});
        auto up = s.startup();
        QCOMPARE(up->rodod(1), Started::End);
        QCOMPARE(QFileInfo::exists(s.path("CHUL.$$$")), chulMade);
        // No work area may be open after an early end.
        QVERIFY(!s.ctx->data().area(10));
        if (cause == u"update") {
            QCOMPARE(s.updateChecks, 1);
            QVERIFY(s.settingsReadAtUpdate);  // the ribbon edition reads its settings first
        }
        if (cause == u"sales") QCOMPARE(s.prompter.texts(), QStringList{"영업 서버에 연결할 수 없습니다."});
        if (cause == u"modi") QCOMPARE(s.prompter.texts(), QStringList{"알터 완료"});
    }

    void ribbonProfileTwo()
    {
        Station s;
        // Neither settings file is written, so this run also covers the missing-file path.
        s.write("test.txt", {});
        auto up = s.startup();
        QCOMPARE(up->rodod(2), Started::MainScreen);
        QCOMPARE(s.ctx->state.V_법인코드, QStringLiteral("010"));
        QCOMPARE(s.ctx->state._법인코드, QStringLiteral("010"));
        QCOMPARE(s.ctx->state.V_공장코드, QStringLiteral("001"));
        // config1.chu is missing: the notice, then the defaults.
        QCOMPARE(s.prompter.texts(), QStringList{" 환경 화일 열기 실패 "});
        QCOMPARE(s.frame.captions().first(), QStringLiteral("(주) Mirvol 아스콘 출하관리 시스템"));
        QCOMPARE(s.frame.caption(), QStringLiteral("(주) Mirvol 아스콘 출하관리 시스템"));
    }

    void statusStartsUp()
    {
        Station s;
        // The status edition takes drv from the second byte, here 'C'; blanks fill the remainder
        // of the 100 bytes.
        s.write("config.lis", QByteArray("1C").leftJustified(100, ' '));
        // Distinct contents show which copy won. REV.DBF already exists at the target and must be
        // overwritten, while SUPPAN.DBF is absent there and must be created.
        s.write("backup/REV.DBF", "fresh rev");
        s.write("backup/SUPPAN.DBF", "fresh suppan");
        s.write("dat1/SDBF/REV.DBF", "old rev");
        auto up = s.startup();
        QCOMPARE(up->anolo(), Started::MainScreen);
        QCOMPARE(s.failures, QStringList{});
        // There is no test.txt, so the check runs once; it answers false and the start-up goes on.
        QCOMPARE(s.updateChecks, 1);
        QVERIFY(!s.settingsReadAtUpdate);  // the status edition reads its settings after the check
        QCOMPARE(s.ctx->state.drv, QStringLiteral("C"));
        QCOMPARE(testsupport::readFile(s.path("dat1/SDBF/REV.DBF")), QByteArray("fresh rev"));
        QCOMPARE(testsupport::readFile(s.path("dat1/SDBF/SUPPAN.DBF")), QByteArray("fresh suppan"));
        QVERIFY(!QFileInfo::exists(s.path("CHUL.$$$")));
        QCOMPARE(s.ctx->state.V_법인코드, QStringLiteral("105"));
        QCOMPARE(s.ctx->state.ccom_name, QStringLiteral("출하"));  // the default of an empty etc.dbf
        QVERIFY(s.frame.captions().contains("기초 자료 정리중"));
        QCOMPARE(s.frame.caption(), QStringLiteral("(주) Pellan 아스콘 출하현황 시스템"));
        QCOMPARE(s.frame.size(), QSize(1120, 800));
        // The close box stays disabled while the edition runs, and endStatus() enables it again
        // after closing the connections.
        QVERIFY(!s.frame.closeBoxEnabled());

        up->endStatus();
        QVERIFY(s.ctx->sql().handles().isEmpty());
        QVERIFY(s.frame.closeBoxEnabled());
    }

    void statusMissingBackupKeepsTarget()
    {
        Station s;
        s.write("config.lis", QByteArray(100, ' '));
        // REV.DBF is deliberately missing from the backup while an old copy waits at the target.
        s.write("backup/SUPPAN.DBF", "fresh suppan");
        s.write("dat1/SDBF/REV.DBF", "old rev");
        s.write("test.txt", {});
        auto up = s.startup();
        QCOMPARE(up->anolo(), Started::MainScreen);  // the start-up goes on
        // The two copies fail independently: the missing REV.DBF gives the one failure and
        // SUPPAN.DBF is still copied.
        QCOMPARE(s.failures.size(), 1);
        QVERIFY(s.failures.first().startsWith("backup\\REV.DBF"));
        QCOMPARE(testsupport::readFile(s.path("dat1/SDBF/REV.DBF")), QByteArray("old rev"));
        QCOMPARE(testsupport::readFile(s.path("dat1/SDBF/SUPPAN.DBF")), QByteArray("fresh suppan"));
        QCOMPARE(s.updateChecks, 0);
    }

    // A broken or missing madbf\etc.dbf is reported and left as it is (a missing one is not
    // made); the settings file is read all the same.
    void settingsReadWhenEtcTableFails_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("breakage");
        // Two editions times three kinds of damage make six rows.
        for (const char* e : {"anolo", "rchul"}) {
            QTest::addRow("%s damaged etc.dbf", e) << e << "damaged";
            QTest::addRow("%s madbf not a folder", e) << e << "no folder";
            QTest::addRow("%s missing etc.dbf", e) << e << "missing";
        }
    }
    void settingsReadWhenEtcTableFails()
    {
        QFETCH(QString, edition);
        QFETCH(QString, breakage);
        // Tables are installed just for the "missing" case, which then deletes etc.dbf from an
        // otherwise complete set. The other cases need an empty folder, because "no folder" puts a
        // plain file where madbf would be.
        Station s(QDate(2026, 3, 2), breakage == u"missing");
        if (breakage == u"missing") QVERIFY(QFile::remove(s.path("madbf\\etc.dbf")));
        s.write("test.txt", {});
        // The two files keep the drive letter at different places: second byte in config.lis,
        // fourth in config.chu. Both give drv "C".
        if (edition == u"anolo") s.write("config.lis", QByteArray("1C").leftJustified(100, ' '));
        else s.write("config.chu", QByteArray("001C").leftJustified(60, ' '));
        const QByteArray garbage("not a table at all");
        if (breakage == u"damaged") s.write("madbf/etc.dbf", garbage);
        else if (breakage == u"no folder") s.write("madbf", "a file where the folder belongs");
        auto up = s.startup();
        if (edition == u"anolo") up->anolo();
        else up->rchul();
        QCOMPARE(s.ctx->state.drv, QStringLiteral("C"));
        // Other steps may fail as well on such a folder, so just the entries that mention etc.dbf
        // are looked for.
        QVERIFY2(!s.failures.filter(QStringLiteral("etc.dbf")).isEmpty(), qPrintable(s.failures.join(u'\n')));
        // An intact but empty table would have given the default 출하, as statusStartsUp shows, so
        // an empty name means the default was not applied either.
        QCOMPARE(s.ctx->state.ccom_name, QString());  // nothing taken from the broken table
        if (breakage == u"damaged") QCOMPARE(testsupport::readFile(s.path("madbf/etc.dbf")), garbage);
        if (breakage == u"missing") {
            QVERIFY(!s.ctx->folder.exists(u"madbf\\etc.dbf"));
            QVERIFY2(!s.failures.filter(QStringLiteral("madbf\\etc.dbf 파일이 없습니다")).isEmpty(), qPrintable(s.failures.join(u'\n')));
        }
    }

    void readyMixStartsUp_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Month ends are the risk here: 29 and 28 days for February, and a December whose
        // following month lies in the next year.
        QTest::newRow("leap February") << QDate(2024, 2, 15) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February") << QDate(2026, 2, 15) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("December") << QDate(2026, 12, 31) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    }
    void readyMixStartsUp()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        Station s(today);
        s.write("config.chu", QByteArray(60, '0'));
        auto up = s.startup();
        QCOMPARE(up->rchul(), Started::MainScreen);
        QCOMPARE(s.failures, QStringList{});
        QCOMPARE(s.updateChecks, 1);
        QVERIFY(s.settingsReadAtUpdate);  // the ready-mix edition reads its settings first
        const ProgramState& st = s.ctx->state;
        // The kind is checked first, because the ribbon edition keeps text in these same fields.
        QVERIFY(st.s_date.isDate());
        QCOMPARE(st.s_date.date(), first);
        QCOMPARE(st.e_date.date(), last);
        QCOMPARE(st.jepum_jong, 1);
        QCOMPARE(st.company_jong, 1);
        QCOMPARE(st._법인코드, QStringLiteral("001"));
        QCOMPARE(s.frame.size(), QSize(1550, 950));
        QCOMPARE(s.frame.captions().first(), QStringLiteral("레미콘 출하관리"));
        QVERIFY(QFileInfo::exists(s.path("CHUL.$$$")));

        // Saved before the exit so that the connection can be looked up afterwards whatever
        // happens to the state.
        const int quality = st.nhnd2;
        up->endReadyMix();
        QVERIFY(!QFileInfo::exists(s.path("CHUL.$$$")));
        // st refers to the live state, so these read the values after endReadyMix(), which resets
        // both handles to 0.
        QCOMPARE(st.nhnd, 0);
        QCOMPARE(st.nhnd1, 0);
        QVERIFY(s.ctx->sql().connection(quality));  // only sales and shipment are disconnected
    }

    void editionsRunForReal_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("screen");  // the offscreen screen's settings
        // The window column is searched for in the program's output as it stands, so size, spacing
        // and caption all have to match exactly.
        const QString wide = QStringLiteral(TEST_FIXTURES "/wide-screen.json");
        QTest::newRow("rodod") << "rodod" << "window: 1480x950 " << wide;  // the ribbon main window
        // On a smaller screen the main window is moved and sized to fit it.
        QTest::newRow("rodod, small screen") << "rodod" << "window: 1024x768 "
                                             << QStringLiteral(TEST_FIXTURES "/small-screen.json");
        QTest::newRow("anolo") << "anolo" << "window: 1120x800 (주) Pellan 아스콘 출하현황 시스템" << wide;
        QTest::newRow("rchul") << "rchul" << "window: 1550x950    (주) Teskar :: 아스콘 출하관리 시스템" << wide;
        // On a 1366 x 768 screen both frames are fitted as the ribbon's main window is.
        const QString laptop = QStringLiteral(TEST_FIXTURES "/laptop-screen.json");
        // Width and height are limited separately: 1120 fits into 1366 and stays, while 800 is cut
        // to 768.
        QTest::newRow("anolo, laptop screen") << "anolo" << "window: 1120x768 (주) Pellan 아스콘 출하현황 시스템" << laptop;
        // Both sides are too large here, so 1550x950 becomes the full 1366x768.
        QTest::newRow("rchul, laptop screen") << "rchul" << "window: 1366x768    (주) Teskar :: 아스콘 출하관리 시스템" << laptop;
    }
    void editionsRunForReal()
    {
        QFETCH(QString, program);
        QFETCH(QString, window);
        QFETCH(QString, screen);
        QTemporaryDir dir;
        auto file = [&](const QString& n) { return dir.filePath(n); };
        if (program == u"rodod") testsupport::writeFile(file("config.chu"), ribbonConfig());
        if (program == u"rchul") testsupport::writeFile(file("config.chu"), QByteArray(60, '0'));
        if (program == u"anolo") {
            // The status edition needs its backup tables as well as its settings, since it copies
            // them into dat1/SDBF while starting.
            testsupport::writeFile(file("config.lis"), QByteArray(100, ' '));
            testsupport::writeFile(file("backup/REV.DBF"), "rev");
            testsupport::writeFile(file("backup/SUPPAN.DBF"), "suppan");
        }
        // Keeps the real executables from running their update check.
        testsupport::writeFile(file("test.txt"), {});
        testsupport::writeFile(file("rodod.$$$"), {});
        testsupport::writeFile(file("song.dat"), "old");
        // The installation tables, as the demo maker lays them out.
        QProcess demo;
        // The demo maker works in its current folder, so it must be pointed at the test folder and
        // finish before the edition starts.
        demo.setWorkingDirectory(dir.path());
        demo.start(QStringLiteral(TEST_BUILD_DIR "/app/make_demo"), {});
        QVERIFY(demo.waitForFinished(60000));
        QCOMPARE(demo.exitCode(), 0);

        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform needs no display, and its config file sets the size of the
        // simulated screen that the window is fitted to.
        env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + screen);
        // Makes the program end by itself after starting; waitForFinished() below depends on that.
        env.insert("SHIPPING_QUIT_AFTER_START", "1");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TEST_BUILD_DIR "/app/") + program, {});
        QVERIFY(p.waitForFinished(60000));
        // Checked before the exit code, which has no meaning after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // On a mismatch the program's error output is appended to the message, as it is otherwise
        // lost with the process.
        QVERIFY2(out.contains(window), qPrintable(out + QString::fromUtf8(p.readAllStandardError())));

        for (const char* db : {"sales.db", "shipment.db", "quality.db"}) QVERIFY(QFileInfo::exists(file(db)));
        QVERIFY(QFileInfo::exists(file("madbf/ch_ip1.dbf")));
        // The leftover marker is gone and song.dat is emptied, but CHUL.$$$ outlives this edition,
        // unlike the ready-mix one.
        if (program == u"rodod") {
            QVERIFY(!QFileInfo::exists(file("rodod.$$$")));
            QCOMPARE(QFileInfo(file("song.dat")).size(), 0);
            QVERIFY(QFileInfo::exists(file("CHUL.$$$")));
        }
        if (program == u"anolo") {
            QVERIFY(!QFileInfo::exists(file("CHUL.$$$")));
            QCOMPARE(testsupport::readFile(file("dat1/SDBF/REV.DBF")), QByteArray("rev"));
            QCOMPARE(testsupport::readFile(file("dat1/SDBF/SUPPAN.DBF")), QByteArray("suppan"));
        }
        if (program == u"rchul") QVERIFY(!QFileInfo::exists(file("CHUL.$$$")));  // erased at exit
    }
};

// Runs without a GUI application: the in-process tests use a Frame that needs none, and real
// windows exist only in the launched programs.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
