// Rows read straight from an SQLite statement against the same rows read through
// QSqlQuery values: the same fields and the same values, null or not.
#include "platform/sql/Connections.h"

#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace sql;

namespace {

// The rows as the value-by-value reader gives them.
std::unique_ptr<tables::MemoryCursor> throughValues(Connection& c, const QString& statement)
{
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(statement)) return nullptr;
    return cursorFromQuery(q);
}

QString describe(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        return QStringLiteral("Decimal %1 scale %2").arg(d.toString()).arg(d.scale());
    }
    QString s = QStringLiteral("%1 '%2'").arg(QString::fromLatin1(v.typeName()), v.toString());
    if (v.typeId() == QMetaType::QString && v.toString().isNull()) s += QStringLiteral(" (null)");
    if (v.typeId() == QMetaType::QDate) s += v.toDate().isValid() ? QString() : QStringLiteral(" (no date)");
    return s;
}

}  // namespace

class SqlReadTest : public QObject {
    Q_OBJECT

private slots:
    void statementRowsMatchQueryValues_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("every column") << "SELECT * FROM v ORDER BY k";
        QTest::newRow("expressions") << "SELECT k, t || 'x' AS tx, n2 * 2 AS dbl, i + r AS mixed, "
                                        "CASE WHEN k % 2 = 0 THEN 1 ELSE 'a' END AS odd, NULL AS empty_, "
                                        "max(d) OVER () AS last, count(*) OVER () AS rows_ FROM v ORDER BY k";
        QTest::newRow("grouped") << "SELECT t, sum(n2) AS s, avg(r) AS a, count(*) AS c FROM v GROUP BY t ORDER BY t";
        QTest::newRow("no rows") << "SELECT * FROM v WHERE k < 0";
        QTest::newRow("no columns declared") << "SELECT 1 AS one, 2.5 AS half, 'x' AS ex, x'41' AS bl";
    }

    void statementRowsMatchQueryValues()
    {
        QFETCH(QString, statement);
        QTemporaryDir dir;
        Connections reg;
        const int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath(QStringLiteral("v.db"))));
        QVERIFY(h > 0);
        QCOMPARE(reg.execute(h, "CREATE TABLE v (k INTEGER, t TEXT COLLATE RTRIM, m TEXT, n0 NUMERIC(4,0), n2 NUMERIC(6,2),"
                                " i INTEGER, r REAL, d DATE, ts DATETIME, b BOOLEAN, bl BLOB, x)"),
                 1);
        // Every kind of cell SQLite may hold in each column, typed or not.
        const char* rows[] = {
            "(1, '가나다', 'short', 12, 12.5, 7, 0.25, '2026-01-02', '2026-01-02 03:04:05', 1, x'00ff', 'abc')",
            "(2, '가나다', 'short', -3, 1.005, -9, 1.125, NULL, NULL, 0, NULL, 12)",
            "(3, NULL, NULL, NULL, NULL, NULL, NULL, '2026-02-30', 'x', 'T', 'blob text', 1.5)",
            "(4, 'é ü 😀', 'ok', 99.5, 2.675, 12.0, 0.5, '20260102', '2026-01-02T03:04:05', 'Y', NULL, 1e-5)",
            "(5, 12, 7.25, '12.345abc', 0.1 + 0.2, 3.5, 123456.789, '2026.01.02', '', 2, 1, 12345678901234.25)",
            "(6, ' pad ', 'tail  ', 0, -0.0, -0, -1234.5, '2026-12-31 10:00', NULL, 'no', NULL, -7)",
            "(7, '', 'x', 9999, 9999.99, 92233720368, 1e11, ' 2026-01-05', '2026-01-05', NULL, x'', 0.000123)",
            "(8, 3.75, 'y', '', 'abc', 'def', 'ghi', 20260102, 1, 0.5, 'z', '')",
            // Texts seen before, not in the row before, and a text that reads as row 5's number.
            "(9, '가나다', 'tail  ', 12, 12.5, 7, 0.125, '2026-01-02', NULL, 1, NULL, '12')",
            "(10, '12', 'tail', 1, 1, 1, 1, '2026-01-02', NULL, 1, NULL, 12)",
        };
        for (const char* r : rows) QCOMPARE(reg.execute(h, QStringLiteral("INSERT INTO v VALUES %1").arg(QString::fromUtf8(r))), 1);
        QCOMPARE(reg.execute(h, "UPDATE v SET m = ?long WHERE k = 7", QVariantMap{{"long", QString(300, u'가')}}), 1);

        Connection* c = reg.connection(h);
        std::unique_ptr<tables::MemoryCursor> expected;
        try {
            expected = throughValues(*c, statement);
        } catch (const tables::Error& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(expected);
        std::unique_ptr<tables::MemoryCursor> got;
        QCOMPARE(reg.select(h, statement, QVariantMap{}, got), 1);

        QCOMPARE(got->structure(), expected->structure());
        QCOMPARE(got->recordCount(), expected->recordCount());
        QCOMPARE(got->recno(), expected->recno());
        QCOMPARE(got->eof(), expected->eof());
        for (int r = 1; r <= expected->recordCount(); ++r) {
            expected->go(r);
            got->go(r);
            for (int f = 0; f < expected->fieldCount(); ++f) {
                const QVariant want = expected->value(f), have = got->value(f);
                QVERIFY2(describe(have) == describe(want) && have == want,
                         qPrintable(QStringLiteral("row %1 %2: %3, not %4")
                                        .arg(r)
                                        .arg(expected->structure()[f].name, describe(have), describe(want))));
            }
        }
    }

    // A step that fails part way fails the statement instead of handing back the rows before it.
    void failedStepFailsTheStatement()
    {
        QTemporaryDir dir;
        Connections reg;
        const int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath(QStringLiteral("f.db"))));
        QVERIFY(h > 0);
        QCOMPARE(reg.execute(h, "CREATE TABLE f (k INTEGER)"), 1);
        QCOMPARE(reg.execute(h, "INSERT INTO f VALUES (1), (2), (3)"), 1);
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT CASE WHEN k = 3 THEN abs(-9223372036854775807 - 1) ELSE k END AS v FROM f ORDER BY k",
                            QVariantMap{}, c),
                 -1);
        QVERIFY(!c);
        QVERIFY2(reg.lastError(h).contains(QStringLiteral("integer overflow")), qPrintable(reg.lastError(h)));
        // The handle reads again afterwards.
        QCOMPARE(reg.select(h, "SELECT k FROM f ORDER BY k", QVariantMap{}, c), 1);
        QCOMPARE(c->recordCount(), 3);
    }

    // Text with characters outside the code page comes back whole: the field is as
    // wide as its longest value and the value is not cut to fit it.
    void textOutsideTheCodePageKeptWhole()
    {
        QTemporaryDir dir;
        Connections reg;
        const int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath(QStringLiteral("t.db"))));
        QVERIFY(h > 0);
        QCOMPARE(reg.execute(h, "CREATE TABLE t (k INTEGER, name TEXT)"), 1);
        const QStringList names{QStringLiteral("카페😀"), QStringLiteral("ÿ문"), QStringLiteral("ab")};
        for (int k = 0; k < names.size(); ++k)
            QCOMPARE(reg.execute(h, "INSERT INTO t VALUES (?k, ?n)", QVariantMap{{"k", k}, {"n", names[k]}}), 1);
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT name FROM t ORDER BY k", QVariantMap{}, c), 1);
        for (int k = 0; k < names.size(); ++k) {
            c->go(k + 1);
            QCOMPARE(c->trimmed(u"name"), names[k]);
        }
    }
};

QTEST_GUILESS_MAIN(SqlReadTest)
#include "tst_sql_read.moc"
