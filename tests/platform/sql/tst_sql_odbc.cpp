// The ODBC path for real: QODBC, unixODBC and the SQLite ODBC driver.
#include "platform/sql/Connections.h"
#include "platform/sql/DataSource.h"
#include "platform/sql/PlantDatabases.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace sql;

class SqlOdbcTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString driverPath_;

    QString connectionString(const QString& file) const
    {
        return QStringLiteral("Driver=SQLite3;Database=%1;").arg(file);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")),
                 "Qt's ODBC driver is missing: install libqt6sql6-odbc (scripts/install-deps)");
        driverPath_ = testsupport::sqliteOdbcDriver();
        QVERIFY2(!driverPath_.isEmpty(), "The SQLite ODBC driver is missing: install libsqliteodbc (scripts/install-deps)");
        // A configuration of our own, so that the test registers the driver itself and
        // its data sources never touch the machine's files.
        testsupport::useOwnOdbcConfiguration(dir_.path(), driverPath_);
    }

    void bindsKoreanTextAndNumbers()
    {
        Connections reg;
        // unixODBC passes a connection string to a driver without wide entry points
        // byte by byte, so file names stay ASCII here; statements and values do not.
        const QString file = dir_.filePath("shipment.sqlite");
        int h = reg.connect(ConnectionSpec::odbc(connectionString(file), QStringLiteral("출하")));
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        QCOMPARE(int(ConnectionSpec::odbc(connectionString(file)).effectiveEngine()), int(Dialect::Engine::Sqlite));
        QCOMPARE(reg.execute(h, "CREATE TABLE songjang (saho TEXT, lube NUMERIC(6,2), cono INTEGER, 법인코드 TEXT)"), 1);

        struct Row {
            QString saho;
            Decimal lube;
            int cono;
        };
        const Row rows[] = {
            {QStringLiteral("똠방건설(주) 'A'"), Decimal(2350, 2), 1},
            {QStringLiteral("가나다라마바사아자차카타파하"), Decimal(1, 2), 2},
            {QStringLiteral("B"), Decimal(999999, 2), 3},
        };
        for (const Row& r : rows) {
            QVariantMap v{{"v_saho", r.saho}, {"v_lube", QVariant::fromValue(r.lube)}, {"ccono", r.cono},
                          {"V_법인코드", QStringLiteral("179")}};
            QCOMPARE(reg.execute(h, "INSERT INTO songjang VALUES (?v_saho, ?v_lube, ?ccono, ?v_법인코드)", v), 1);
        }

        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT saho, lube, cono FROM songjang WHERE 법인코드 = ?v_법인코드 ORDER BY cono",
                            QVariantMap{{"v_법인코드", "179"}}, c),
                 1);
        QCOMPARE(c->recordCount(), 3);
        const tables::Field& saho = c->structure()[0];
        QCOMPARE(char(saho.type), 'C');
        QCOMPARE(saho.width, 28);  // fourteen syllables of two bytes
        QCOMPARE(c->structure()[1].decimals, 2);
        for (const Row& r : rows) {
            QCOMPARE(c->trimmed(u"saho"), r.saho);
            QCOMPARE(c->number(u"lube"), r.lube);
            QCOMPARE(c->integer(u"cono"), r.cono);
            c->skip();
        }
        QVERIFY(c->eof());

        // Sums come back exact.
        QCOMPARE(reg.select(h, "SELECT SUM(lube) AS tot FROM songjang", QVariantMap{}, c), 1);
        QCOMPARE(c->number(u"tot"), Decimal(1002350, 2));

        // A missing name fails before anything reaches the driver.
        QVERIFY(reg.execute(h, "INSERT INTO songjang (saho) VALUES (?없음)", QVariantMap{}) < 0);
        QCOMPARE(reg.select(h, "SELECT COUNT(*) AS k FROM songjang", QVariantMap{}, c), 1);
        QCOMPARE(c->integer(u"k"), 3);
    }

    // Hangul column names come back exact, whether named by the table or by an alias.
    void hangulColumnNames()
    {
        Connections reg;
        int h = reg.connect(ConnectionSpec::odbc(connectionString(dir_.filePath("names.sqlite"))));
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        QCOMPARE(reg.execute(h, "CREATE TABLE yejung (법인코드 TEXT, 공장코드 TEXT, code INTEGER, 현장명 TEXT)"), 1);
        QCOMPARE(reg.execute(h, "INSERT INTO yejung VALUES ('179', '001', 3, '시청')"), 1);
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT 법인코드, 공장코드, code, 현장명, code + 1 AS 다음번호 FROM yejung", QVariantMap{}, c), 1);
        const QStringList expected{"법인코드", "공장코드", "code", "현장명", "다음번호"};
        QStringList names;
        for (const tables::Field& f : c->structure()) names << f.name;
        QCOMPARE(names, expected);
        QCOMPARE(c->fieldIndex(u"법인코드"), 0);
        QCOMPARE(c->trimmed(u"법인코드"), QString("179"));
        QCOMPARE(c->trimmed(u"현장명"), QString("시청"));
        QCOMPARE(c->integer(u"다음번호"), 4);
    }

    void driverErrorsAreReported()
    {
        Connections reg;
        int h = reg.connect(ConnectionSpec::odbc(connectionString(dir_.filePath("e.sqlite"))));
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        std::unique_ptr<tables::MemoryCursor> c;
        QVERIFY(reg.select(h, "SELECT * FROM 없는표", QVariantMap{}, c) < 0);
        QVERIFY(!c);
        QVERIFY2(reg.lastError(h).contains(QStringLiteral("없는표")), qPrintable(reg.lastError(h)));
        QCOMPARE(int(reg.connection(h)->lastFailure()), int(Connection::Failure::Other));
        // A second row of a key is told apart from other refusals.
        QCOMPARE(reg.execute(h, "CREATE TABLE k (code TEXT UNIQUE, n INTEGER NOT NULL)"), 1);
        QCOMPARE(reg.execute(h, "INSERT INTO k VALUES ('A001', 1)"), 1);
        QVERIFY(reg.execute(h, "INSERT INTO k VALUES ('A001', 2)") < 0);
        QCOMPARE(int(reg.connection(h)->lastFailure()), int(Connection::Failure::UniqueKey));
        QVERIFY(reg.execute(h, "INSERT INTO k VALUES ('A002', NULL)") < 0);
        QCOMPARE(int(reg.connection(h)->lastFailure()), int(Connection::Failure::Other));

        // A connection that fails says why and keeps no password.
        const QString secret = QStringLiteral("s3cr3t-비번");
        int bad = reg.connect(ConnectionSpec::odbc(
            QStringLiteral("Driver=SQLite3;Database=%1;Uid=sa;Pwd=%2;").arg(dir_.filePath("no/such/dir/x.db"), secret)));
        if (bad > 0) {
            // The driver opens lazily; the first statement then fails instead.
            QVERIFY(reg.execute(bad, "CREATE TABLE t (a)") < 0);
            QVERIFY2(!reg.lastError(bad).contains(secret), qPrintable(reg.lastError(bad)));
        } else {
            QVERIFY(!reg.lastError().isEmpty());
            QVERIFY2(!reg.lastError().contains(secret), qPrintable(reg.lastError()));
        }
    }

    void settingsChooseTheOdbcRoute()
    {
        const QString file = dir_.filePath("quality.sqlite");
        ConnectionSettings s = ConnectionSettings::parse(
            QStringLiteral("[sql_연결]\ndriver=SQLite3\nserver=unused\nquality=%1\nlogin=u\npassword=pw\n").arg(file));
        Connections reg;
        int h = connectPlantDatabase(reg, WorkFolder(dir_.path()), s.routine(QStringLiteral("sql_연결")),
                                     Database::Quality, false);
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        QCOMPARE(reg.execute(h, "CREATE TABLE wBatcher (법인코드 TEXT, gubun TEXT)"), 1);
        QCOMPARE(reg.execute(h, "INSERT INTO wBatcher VALUES (?v_법인코드, '3')", QVariantMap{{"v_법인코드", "179"}}), 1);
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(!QFileInfo::exists(dir_.filePath("quality.db")));  // not the embedded file
    }

    void registersDataSource()
    {
        if (!dataSourceRegistrationAvailable()) QSKIP("built without the ODBC installer library");
        const QString file = dir_.filePath("ds.sqlite");
        const QString dsn = QStringLiteral("vext_test");
        QVERIFY2(registerSystemDataSource(QStringLiteral("SQLite3"), {"DSN=" + dsn, "Database=" + file}),
                 qPrintable(dataSourceError()));
        QByteArray out;
        QCOMPARE(testsupport::run(QStringLiteral("odbcinst"), {"-q", "-s", "-n", dsn}, &out), 0);
        QVERIFY2(out.contains(file.toUtf8()), out.constData());
        // The data source works through the driver manager (its narrow entry points;
        // unixODBC finds no data source for a wide connect to a narrow driver).
        QByteArray err;
        QCOMPARE(testsupport::run(QStringLiteral("isql"), {"-b", dsn}, &out, &err), 0);
        QVERIFY(QFileInfo::exists(file));
    }
};

QTEST_GUILESS_MAIN(SqlOdbcTest)
#include "tst_sql_odbc.moc"
