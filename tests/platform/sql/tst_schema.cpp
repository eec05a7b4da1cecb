// Schema steps, register keys, failures told apart, and numbering under contention.
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/Schema.h"
#include "platform/sql/WriteTransaction.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

using namespace sql;

namespace {

// Gives the first column of the first row, trimmed. When the select fails or finds no row, the
// connection's error comes back in angle brackets instead, so the caller's QCOMPARE fails and
// shows the reason. The cursor is touched only after the select has succeeded, because until then
// it may be null.
QString value(Connections& reg, int h, const QString& statement)
{
    std::unique_ptr<tables::MemoryCursor> c;
    if (reg.select(h, statement, QVariantMap{}, c) != Done || c->eof()) return QStringLiteral("<%1>").arg(reg.lastError(h));
    return c->trimmed(c->structure().at(0).name);
}

// What the first release left in a folder: its tables and keys, no step table,
// no register keys; with `view`, the client-and-site view that its picker made.
void makeLandedFiles(const WorkFolder& wf, bool view)
{
    // Works backwards: connectEmbedded makes a file at the last step, then what later steps added
    // is taken out again. A new step that adds a key named ux_ is covered by the query below; one
    // that adds anything else needs its own undoing here, or the files no longer look like the
    // first release.
    for (Database db : {Database::Sales, Database::Shipment}) {
        Connections reg;
        const int h = connectEmbedded(reg, wf, db);
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        // In LIKE an underscore stands for any one character, so it is escaped to match the prefix
        // ux_ literally. The indexes of yejung and songjang stay, as keys that the first release
        // already had.
        std::unique_ptr<tables::MemoryCursor> ix;
        QCOMPARE(reg.select(h, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'ux!_%' ESCAPE '!' "
                               "AND tbl_name NOT IN ('yejung', 'songjang')",
                            QVariantMap{}, ix),
                 1);
        QStringList names;
        ix->scan([&](tables::Cursor& r) { names.append(r.trimmed(u"name")); });
        for (const QString& n : names) QCOMPARE(reg.execute(h, QStringLiteral("DROP INDEX \"%1\"").arg(n)), 1);
        QCOMPARE(reg.execute(h, "DROP TABLE schema_step"), 1);
        // The view belongs to the sales file alone, so the shipment file has nothing to drop.
        if (db == Database::Sales && !view) QCOMPARE(reg.execute(h, "DROP VIEW \"거래처정보\""), 1);
    }
}

}  // namespace

class SchemaTest : public QObject {
    Q_OBJECT

private slots:
    // Each register refuses a second row of its key and takes one that differs in part.
    void freshFilesReachTheLastStep_data()
    {
        // The database goes through the table as an int and is cast back in the test. In each row
        // ?a is a key column, because the test adds blanks to a to make the duplicate.
        QTest::addColumn<int>("database");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QVariantMap>("first");
        QTest::addColumn<QVariantMap>("other");  // a row that differs in part of the key, or in another column
        QTest::newRow("client") << int(Database::Sales) << "INSERT INTO tovr110 (d11_code, d11_cname) VALUES (?a, ?b)"
                                << QVariantMap{{"a", "A001"}, {"b", "가나"}} << QVariantMap{{"a", "A002"}, {"b", "가나"}};
        // The key is the pair: site 001 is taken again under client A002, which a key on d16_code
        // alone would refuse.
        QTest::newRow("site") << int(Database::Sales) << "INSERT INTO tovr165 (d11_code, d16_code) VALUES (?a, ?b)"
                              << QVariantMap{{"a", "A001"}, {"b", "001"}} << QVariantMap{{"a", "A002"}, {"b", "001"}};
        QTest::newRow("product") << int(Database::Sales) << "INSERT INTO tovr140 (d14_code, d14_name) VALUES (?a, ?b)"
                                 << QVariantMap{{"a", "0012"}, {"b", "밀입도13"}} << QVariantMap{{"a", "0013"}, {"b", "밀입도13"}};
        QTest::newRow("staff") << int(Database::Sales) << "INSERT INTO tovr150 (d15_code, d15_name) VALUES (?a, ?b)"
                               << QVariantMap{{"a", "001"}, {"b", "김"}} << QVariantMap{{"a", "002"}, {"b", "김"}};
        QTest::newRow("aggregate") << int(Database::Sales) << "INSERT INTO GOLJAE (GNO, GOL) VALUES (?a, ?b)"
                                   << QVariantMap{{"a", "01"}, {"b", "쇄석"}} << QVariantMap{{"a", "02"}, {"b", "쇄석"}};
        QTest::newRow("cement") << int(Database::Sales) << "INSERT INTO SIMENT (SNO, SIMENT) VALUES (?a, ?b)"
                                << QVariantMap{{"a", "01"}, {"b", "보통"}} << QVariantMap{{"a", "02"}, {"b", "보통"}};
        QTest::newRow("admixture") << int(Database::Sales) << "INSERT INTO HONHWA (hNO, HONHWA) VALUES (?a, ?b)"
                                   << QVariantMap{{"a", "01"}, {"b", "AE"}} << QVariantMap{{"a", "02"}, {"b", "AE"}};
        // A second driver under one vehicle code is a record of its own.
        QTest::newRow("vehicle and driver") << int(Database::Shipment) << "INSERT INTO car (cno, name) VALUES (?a, ?b)"
                                            << QVariantMap{{"a", "  12"}, {"b", "홍길동"}}
                                            << QVariantMap{{"a", "  12"}, {"b", "김철수"}};
    }
    void freshFilesReachTheLastStep()
    {
        QFETCH(int, database);
        QFETCH(QString, insert);
        QFETCH(QVariantMap, first);
        QFETCH(QVariantMap, other);
        QTemporaryDir dir;
        Connections reg;
        const int h = connectEmbedded(reg, WorkFolder(dir.path()), Database(database));
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        // A new file has to stand at the last step after one connect, and with no rows in it there
        // can be no duplicates to report.
        QCOMPARE(schemaStep(*reg.connection(h)), lastSchemaStep());
        QVERIFY(reg.takeNotices().isEmpty());
        QCOMPARE(reg.execute(h, insert, first), 1);
        QVariantMap again = first;
        // For the client this inserts "A001  " after "A001". Only trailing blanks are added; the
        // leading ones of the vehicle code "  12" stay part of the code.
        again["a"] = first["a"].toString() + "  ";  // trailing blanks do not make another code
        QVERIFY(reg.execute(h, insert, again) < 0);
        // The kind is checked as well as the refusal, since an insert that fails for another cause
        // would also return a negative result.
        QCOMPARE(int(reg.connection(h)->lastFailure()), int(Connection::Failure::UniqueKey));
        QCOMPARE(reg.execute(h, insert, other), 1);
    }

    void inventoryFileCountsItsOwnSteps()
    {
        // The inventory file holds its three tables at its own step 1, none of the plant
        // databases' tables; opening it again keeps its rows.
        QTemporaryDir dir;
        const WorkFolder wf(dir.path());
        // Round 0 creates the file and stores a row; round 1 opens it through new Connections and
        // has to read the same row back. Were the tables made anew, value() would give an error
        // text in place of 10/5.5.
        for (int round = 0; round < 2; ++round) {
            Connections reg;
            const int h = connectEmbedded(reg, wf, Database::Inventory);
            QVERIFY2(h > 0, qPrintable(reg.lastError()));
            // The inventory file has its own last step, so a step added for the plant databases
            // must not move this number.
            QCOMPARE(schemaStep(*reg.connection(h)), lastSchemaStep(Database::Inventory));
            QCOMPARE(lastSchemaStep(Database::Inventory), 1);
            QVERIFY(reg.connection(h)->holdsTable("jego210") && reg.connection(h)->holdsTable("g1_data"));
            QVERIFY(!reg.connection(h)->holdsTable("songjang"));
            if (round == 0)
                QCOMPARE(reg.execute(h, "INSERT INTO jego110 (법인코드, k1_code1, K1_QTY00) VALUES ('001', '10', 5.5)"), 1);
            QCOMPARE(value(reg, h, "SELECT k1_code1 || '/' || K1_QTY00 FROM jego110"), QStringLiteral("10/5.5"));
        }
        QVERIFY(QFileInfo::exists(dir.filePath("inventory.db")));
    }

    // The day and period reads of waybills and plans come in index order, unsorted.
    void periodReadsNeedNoSort_data()
    {
        QTest::addColumn<QString>("statement");
        // Each statement orders by the columns that follow or include its date condition, so an
        // index that begins with date and goes on in that order can deliver the rows sorted.
        // Changing the ORDER BY or the key's column order breaks this.
        QTest::newRow("waybills of a period") << "select * from songjang where date between ?a and ?b order by date, hon, cono";
        QTest::newRow("waybills of a day") << "select * from songjang where date = ?a order by hon, cono";
        QTest::newRow("plans of a period") << "select * from yejung where date between ?a and ?b order by date, hon, code";
        QTest::newRow("plans of a day") << "select * from yejung where date = ?a order by hon, code";
    }
    void periodReadsNeedNoSort()
    {
        QFETCH(QString, statement);
        QTemporaryDir dir;
        Connections reg;
        const int h = connectEmbedded(reg, WorkFolder(dir.path()), Database::Shipment);
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        std::unique_ptr<tables::MemoryCursor> plan;
        // SQLite describes its plan here without running the statement. Both dates are bound for
        // all four statements, though those for a single day use only ?a.
        QCOMPARE(reg.select(h, "EXPLAIN QUERY PLAN " + statement,
                            QVariantMap{{"a", QDate(2026, 12, 1)}, {"b", QDate(2026, 12, 31)}}, plan),
                 1);
        QStringList steps;
        plan->scan([&](tables::Cursor& r) { steps.append(r.trimmed(u"detail")); });
        QVERIFY2(steps.join(u' ').contains(u"USING INDEX"), qPrintable(steps.join(u'\n')));
        // SQLite reports a separate sort as a temporary B-tree, so the word must not turn up in
        // any step of the plan.
        QVERIFY2(!steps.join(u' ').contains(u"B-TREE"), qPrintable(steps.join(u'\n')));
    }

    void earlierFilesAreBroughtUp_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("first release") << "landed";
        QTest::newRow("first release, picker's view made") << "landed with view";
        QTest::newRow("recorded at step 1") << "step 1";
    }
    void earlierFilesAreBroughtUp()
    {
        QFETCH(QString, start);
        QTemporaryDir dir;
        WorkFolder wf(dir.path());
        // Only the second case keeps the view; the step 1 case starts from the same files as the
        // first and gets its step table below.
        makeLandedFiles(wf, start == u"landed with view");
        // A failed check inside the helper returns from the helper alone, so the test has to stop
        // itself here before it works on half-made files.
        if (QTest::currentTestFailed()) return;
        {
            Connections reg;
            // A plain connect opens the file as it is. connectEmbedded would bring it up to the
            // last step before the old rows are in.
            const int h = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(wf, Database::Sales)));
            QCOMPARE(reg.execute(h, "INSERT INTO tovr110 (d11_code, d11_cname, d11_addr) VALUES ('A001', '가나건설', '서울')"), 1);
            QCOMPARE(reg.execute(h, "INSERT INTO tovr165 (d11_code, d16_code, d16_cname) VALUES ('A001', '001', '본사')"), 1);
            // A file recorded at step 1 with nothing pending, but without the view and the
            // register keys, so both have to come from later steps.
            if (start == u"step 1") {
                QCOMPARE(reg.execute(h, "CREATE TABLE schema_step (step INTEGER NOT NULL, pending TEXT)"), 1);
                QCOMPARE(reg.execute(h, "INSERT INTO schema_step VALUES (1, '')"), 1);
                QCOMPARE(reg.execute(h, "DROP VIEW IF EXISTS \"거래처정보\""), 1);
            }
        }
        Connections reg;
        const int h = connectEmbedded(reg, wf, Database::Sales);
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        QCOMPARE(schemaStep(*reg.connection(h)), lastSchemaStep());
        QVERIFY(reg.takeNotices().isEmpty());
        // The view has to join the two tables: 본사 comes from the site row in tovr165, 서울 from the
        // client row in tovr110.
        QCOMPARE(value(reg, h, "SELECT \"현장명\" || '/' || \"주소\" FROM \"거래처정보\" WHERE \"업체코드\" = 'A001'"),
                 QStringLiteral("본사/서울"));
        // Shows that the key was made over the rows already there, and the count shows that the
        // refused insert left nothing behind.
        QVERIFY(reg.execute(h, "INSERT INTO tovr110 (d11_code) VALUES ('A001')") < 0);
        QCOMPARE(value(reg, h, "SELECT count(*) FROM tovr110"), QStringLiteral("1"));
        // A later start finds nothing to do.
        Connections again;
        QVERIFY(connectEmbedded(again, wf, Database::Sales) > 0);
        // The step is kept in a single row that is updated, so a second row would mean that a
        // later start had recorded it again.
        QCOMPARE(value(again, again.handles().at(0), "SELECT count(*) FROM schema_step"), QStringLiteral("1"));
    }

    // Rows that already break a key: the message names the table and the codes,
    // the file opens with its rows, and the key comes once the rows are mended.
    void duplicatesAreNamedAndKept()
    {
        QTemporaryDir dir;
        WorkFolder wf(dir.path());
        makeLandedFiles(wf, false);
        if (QTest::currentTestFailed()) return;
        {
            Connections reg;
            const int s = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(wf, Database::Sales), QStringLiteral("영업")));
            // Six rows: A001 twice, once with a trailing blank, B002 three times and C003 once.
            // The key ignores trailing blanks, so the two forms of A001 count as one code.
            for (const char* code : {"A001", "A001 ", "B002", "B002", "B002", "C003"})
                QCOMPARE(reg.execute(s, "INSERT INTO tovr110 (d11_code) VALUES (?c)", QVariantMap{{"c", code}}), 1);
            // One row that breaks no key, so that tovr150 can get its key while tovr110 cannot.
            QCOMPARE(reg.execute(s, "INSERT INTO tovr150 (d15_code) VALUES ('001')"), 1);
            const int p = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(wf, Database::Shipment), QStringLiteral("출하")));
            for (const char* name : {"홍길동", "홍길동", "김철수"})
                QCOMPARE(reg.execute(p, "INSERT INTO car (cno, name) VALUES ('  12', ?n)", QVariantMap{{"n", name}}), 1);
        }
        // Two starts over the same unmended files; the second has to give the same two messages
        // and keep the same rows.
        for (int start = 0; start < 2; ++start) {
            Connections reg;
            const int s = connectEmbedded(reg, wf, Database::Sales);
            const int p = connectEmbedded(reg, wf, Database::Shipment);
            QVERIFY2(s > 0 && p > 0, qPrintable(reg.lastError()));
            const QStringList notices = reg.takeNotices();
            QCOMPARE(notices.size(), 2);  // told again at every start until mended
            // The sales file is opened first, so its message is the first. It names only the codes
            // that repeat, each with its number of rows, and leaves out C003.
            QVERIFY2(notices[0].contains(u"tovr110") && notices[0].contains(u"A001 (2행)") && notices[0].contains(u"B002 (3행)")
                         && !notices[0].contains(u"C003"),
                     qPrintable(notices[0]));
            QVERIFY2(notices[1].contains(u"car") && notices[1].contains(u"12/홍길동 (2행)") && !notices[1].contains(u"김철수"),
                     qPrintable(notices[1]));
            QCOMPARE(value(reg, s, "SELECT count(*) FROM tovr110"), QStringLiteral("6"));
            QCOMPARE(value(reg, p, "SELECT count(*) FROM car"), QStringLiteral("3"));
            // The missing key does not hold the step back: the file counts as being at the last
            // step and the key is remembered apart from it.
            QCOMPARE(schemaStep(*reg.connection(s)), lastSchemaStep());
            // The other keys are there.
            QVERIFY(reg.execute(s, "INSERT INTO tovr150 (d15_code) VALUES ('001')") < 0);
        }
        Connections reg;
        {
            const int s = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(wf, Database::Sales)));
            // Keeps the oldest row of each code, which leaves 3 of the 6. The 1 means that the
            // statement ran; it is not the number of rows deleted.
            QCOMPARE(reg.execute(s, "DELETE FROM tovr110 WHERE rowid NOT IN (SELECT min(rowid) FROM tovr110 GROUP BY d11_code)"), 1);
            reg.disconnect(s);
        }
        // The step is already the last one, so this start makes the key only because it was still
        // noted as pending.
        const int s = connectEmbedded(reg, wf, Database::Sales);
        QVERIFY2(s > 0, qPrintable(reg.lastError()));
        QVERIFY(reg.takeNotices().isEmpty());
        QCOMPARE(value(reg, s, "SELECT count(*) FROM tovr110"), QStringLiteral("3"));
        QVERIFY(reg.execute(s, "INSERT INTO tovr110 (d11_code) VALUES ('C003')") < 0);
        QCOMPARE(int(reg.connection(s)->lastFailure()), int(Connection::Failure::UniqueKey));
        // Nothing is left to retry once the key is there, so a later start has no more to do for
        // it.
        QCOMPARE(value(reg, s, "SELECT pending FROM schema_step"), QString());
    }

    void failuresToldApart()
    {
        QTemporaryDir dir;
        Connections reg;
        const int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("t.db")));
        Connection& c = *reg.connection(h);
        QCOMPARE(c.execute("CREATE TABLE t (k TEXT UNIQUE, n INTEGER NOT NULL)"), 1);
        QCOMPARE(c.execute("INSERT INTO t VALUES ('a', 1)"), 1);
        QCOMPARE(int(c.lastFailure()), int(Connection::Failure::None));
        struct Case {
            const char* statement;
            Connection::Failure failure;
        };
        // The NULL breaks a constraint as well, but not a unique one, so it has to come out as
        // Other. None of the three inserts leaves a row, which the count of 2 further down depends
        // on.
        for (Case k : {Case{"INSERT INTO t VALUES ('a', 2)", Connection::Failure::UniqueKey},
                       Case{"INSERT INTO t VALUES ('b', NULL)", Connection::Failure::Other},
                       Case{"INSERT INTO nosuch VALUES (1)", Connection::Failure::Other}}) {
            QVERIFY(c.execute(k.statement) < 0);
            QVERIFY2(c.lastFailure() == k.failure, k.statement);
        }

        // Another station holding the write lock: busy, and after the bounded wait a clear report.
        Connections other;
        const int o = other.connect(ConnectionSpec::sqliteFile(dir.filePath("t.db")));
        // begin() has to take the write lock at once, not at the first write; otherwise c.begin()
        // below would succeed and the clash would come only later.
        QVERIFY(other.connection(o)->begin());
        // SQLite's own wait is cut to 20 ms, so that an attempt fails quickly and the waiting
        // measured below is that of the retry policy.
        QCOMPARE(c.execute("PRAGMA busy_timeout = 20"), 1);
        QVERIFY(!c.begin());
        QCOMPARE(int(c.lastFailure()), int(Connection::Failure::Busy));
        QElapsedTimer clock;
        clock.start();
        bool ran = false;
        // The lambda sets ran and returns Done, so a call would show. It must not be called,
        // because the transaction cannot begin while the other station holds the lock. The
        // policy's 300 is the wait in ms that the clock checks; 5000 is a loose upper bound for
        // slow machines.
        QCOMPARE(withWriteTransaction(c, [&] { return ran = true, int(Done); }, RetryPolicy{300, 2, 20}), int(Failed));
        QVERIFY(!ran);
        QVERIFY(clock.elapsed() >= 300 && clock.elapsed() < 5000);
        // The report has to hold both the sentence for the user and the driver's own text.
        QVERIFY2(c.lastError().contains(QStringLiteral("다른 작업이 쓰고 있어")) && c.lastError().contains(u"locked"),
                 qPrintable(c.lastError()));
        QVERIFY(other.connection(o)->rollback());
        // With the lock released the same call goes through, and the body's own result comes back.
        QCOMPARE(withWriteTransaction(c, [&] { return c.execute("INSERT INTO t VALUES ('c', 3)"); }), 1);
        // A failure other than busy is not tried again; nothing of it stays.
        int runs = 0;
        // The insert of 'd' succeeds before 'a' fails on the key. Both belong to one transaction,
        // so 'd' is rolled back too and the table keeps only 'a' and 'c'.
        QVERIFY(withWriteTransaction(c, [&] {
            ++runs;
            c.execute("INSERT INTO t VALUES ('d', 4)");
            return c.execute("INSERT INTO t VALUES ('a', 5)");
        }) < 0);
        QCOMPARE(runs, 1);
        QCOMPARE(int(c.lastFailure()), int(Connection::Failure::UniqueKey));
        QCOMPARE(value(reg, h, "SELECT count(*) FROM t"), QStringLiteral("2"));

        // The server's codes.
        const Dialect server(Dialect::Engine::SqlServer);
        auto error = [](const char* code, const char* text) {
            return QSqlError(QString(), QString::fromLatin1(text), QSqlError::StatementError, QString::fromLatin1(code));
        };
        QVERIFY(server.isUniqueViolation(error("2627", "Violation of UNIQUE KEY constraint")));
        QVERIFY(server.isUniqueViolation(error("2601", "Cannot insert duplicate key row")));
        QVERIFY(!server.isUniqueViolation(error("547", "The INSERT statement conflicted with the FOREIGN KEY constraint")));
        // A deadlock victim has been rolled back by the server and can be run again, so it counts
        // as busy.
        QVERIFY(server.isBusy(error("1205", "chosen as the deadlock victim")));
        QVERIFY(!server.isBusy(error("2627", "")));
        // The two hints keep the lock on the rows read until the transaction ends, so a second
        // station cannot read the same highest number before the first has stored its own.
        QVERIFY(server.nextNumberStatement("songjang", "cono", {"date"}).contains(u"WITH (UPDLOCK, HOLDLOCK) WHERE \"date\" = ?s1"));
    }

    // Eight stations numbering waybills of one day on one file at once.
    void eightStationsTakeNumbers()
    {
        // 8 x 500 = 4000 numbers. Writers take turns, and each holds its transaction for at least
        // 2 ms, so the run lasts at least 8 seconds; raising these values has to leave room under
        // the 90 second wait below.
        constexpr int kStations = 8;
        constexpr int kEach = 500;
        constexpr int kHoldMs = 2;
        // In memory where the system offers it, so that the stations meet more often
        // than a disk's flushes let them (and the test stays short).
        QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/numbers-XXXXXX")
                                                                               : QDir::tempPath() + QStringLiteral("/numbers-XXXXXX"));
        QVERIFY(dir.isValid());
        {
            // Makes the file and its tables before the stations start, so that they compete for
            // numbers and not over creating the schema. The connection closes at the end of the
            // block.
            Connections reg;
            QVERIFY2(connectEmbedded(reg, WorkFolder(dir.path()), Database::Shipment) > 0, qPrintable(reg.lastError()));
        }
        // A QProcess cannot be copied or moved, hence the pointers. If a check fails and the test
        // returns early, destroying them ends the stations still running.
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < kStations; ++i) {
            auto p = std::make_unique<QProcess>();
            // The arguments go in the order folder, count, station, hold time. All the stations
            // are started before any is waited for, or they would run one after the other and
            // never meet.
            p->start(QStringLiteral(NUMBER_TAKER), {dir.path(), QString::number(kEach), QString::number(i), QString::number(kHoldMs)});
            stations.push_back(std::move(p));
        }
        for (auto& p : stations) {
            QVERIFY(p->waitForFinished(90000));
            // A station exits with 0 only when all its numbers were stored; otherwise its error
            // output becomes the message.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
        }
        Connections reg;
        const int h = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(WorkFolder(dir.path()), Database::Shipment)));
        const QString all = QString::number(kStations * kEach);
        // Expects 4000/4000/4000. Equal count and distinct count mean that no number was given
        // twice, and a highest number of 4000 means that none was skipped.
        QCOMPARE(value(reg, h, "SELECT count(*) || '/' || count(DISTINCT cono) || '/' || max(cono) FROM songjang"),
                 all + u'/' + all + u'/' + all);
        // Each station wrote its own index into cno, so this shows that none of them lost a number
        // or was kept out by the others.
        for (int i = 0; i < kStations; ++i)
            QCOMPARE(value(reg, h, QStringLiteral("SELECT count(*) FROM songjang WHERE cno = '%1'").arg(i)), QString::number(kEach));
    }
};

// Makes a QCoreApplication, which the SQL drivers and QProcess can work with, so the test needs no
// display.
QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
