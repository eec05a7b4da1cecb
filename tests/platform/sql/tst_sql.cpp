/*
 * Runs the SQL layer against throwaway SQLite files and checks what comes back: parameter parsing,
 * value binding, results turned into table cursors, handles, schema creation, password masking and
 * the choice between embedded files and a server. Tests that need a database make their own
 * temporary folder and Connections registry, so nothing passes from one test to the next. The
 * usual path is connect, which gives an integer handle, then execute or select through it; 1 means
 * success, a negative number failure, with the reason in lastError. SQL Server behaviour is
 * checked through generated text and ODBC connections that are never expected to open.
 */
#include "platform/sql/ConnectionSettings.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/NamedStatement.h"
#include "platform/sql/PlantDatabases.h"
#include "platform/sql/Schema.h"
#include "platform/sql/Secrets.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/Table.h"

#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace sql;
using tables::FieldType;

// Qt Test runs the private slots and feeds a slot from the one of the same name ending in _data.
// QCOMPARE and QVERIFY return from the enclosing function when they fail, so steps after a failed
// check do not run.
class SqlTest : public QObject {
    Q_OBJECT

private:
    // A fresh SQLite file with one scratch table.
    int scratch(Connections& reg, QTemporaryDir& dir)
    {
        // The second argument is the label that later appears in brackets at the front of error
        // messages, which failedStatement checks. When connect fails its result is handed back
        // unchanged and no table is made, so callers test for a handle above zero.
        int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath(QStringLiteral("t.db")), QStringLiteral("시험")));
        if (h <= 0) return h;
        // COLLATE RTRIM makes SQLite ignore trailing blanks when it compares name. SQLite does not
        // enforce NUMERIC(6,2) or DATE; they set numeric affinity and give a declared type to read
        // back. An ISO date is not a number, so it stays text in d.
        reg.execute(h, QStringLiteral("CREATE TABLE t (name TEXT COLLATE RTRIM, qty NUMERIC(6,2), n INTEGER, d DATE)"));
        return h;
    }

private slots:
    void parsesNamedParameters_data()
    {
        // The columns are the input, the text with each ?name reduced to a bare ?, the names in
        // order of appearance, and whether parsing succeeded.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "cno=?ccno" << "cno=?" << QStringList{"ccno"} << true;
        QTest::newRow("korean names")
            << "date=?v_date and 법인코드=?v_법인코드 and 공장코드=?v_공장코드"
            << "date=? and 법인코드=? and 공장코드=?" << QStringList{"v_date", "v_법인코드", "v_공장코드"} << true;
        // A repeated name is listed once per placeholder, since a positional ? takes one value at
        // each place.
        QTest::newRow("repeated") << "a=?x or b=?x" << "a=? or b=?" << QStringList{"x", "x"} << true;
        QTest::newRow("in parentheses") << "in (?a,?b)" << "in (?,?)" << QStringList{"a", "b"} << true;
        // Question marks inside literals, quoted or bracketed identifiers and comments are
        // ordinary text and must come through unchanged. Here '?x' stays and only ?y becomes a
        // parameter.
        QTest::newRow("in a string") << "a='?x' and b=?y" << "a='?x' and b=?" << QStringList{"y"} << true;
        // The doubled quote does not end the literal. A parser that stopped at it''s would take ?x
        // for a parameter.
        QTest::newRow("doubled quote") << "a='it''s ?x' and b=?y" << "a='it''s ?x' and b=?" << QStringList{"y"} << true;
        QTest::newRow("quoted identifier") << "\"c?x\"=?y" << "\"c?x\"=?" << QStringList{"y"} << true;
        QTest::newRow("bracketed name") << "[c?x]=?y" << "[c?x]=?" << QStringList{"y"} << true;
        // A line comment ends at the newline, so ?y on the second line is still found, while ?z
        // within the block comment is not.
        QTest::newRow("comments") << "-- ?x\na=?y /* ?z */" << "-- ?x\na=? /* ?z */" << QStringList{"y"} << true;
        // A bare ? cannot be matched to a value by name, so it is an error even though the
        // database would accept it.
        QTest::newRow("no name") << "a=?" << "a=?" << QStringList{} << false;
        QTest::newRow("open quote") << "a='?x" << "a='?x" << QStringList{} << false;
    }
    void parsesNamedParameters()
    {
        QFETCH(QString, statement);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(bool, ok);
        NamedStatement ns = parseNamed(statement);
        // Text and names are compared for the failing rows too: both hold the statement as given
        // and an empty name list.
        QCOMPARE(ns.ok(), ok);
        QCOMPARE(ns.text, text);
        QCOMPARE(ns.names, names);
    }

    void bindsByName()
    {
        // The folder is declared before the registry, so C++ destroys the registry first and the
        // folder, which deletes its contents, last. The other database tests keep the same order.
        QTemporaryDir dir;
        Connections reg;
        int h = scratch(reg, dir);
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        // Names compare case-insensitively; a repeated name binds its value at each place;
        // a quote in a value is stored as it stands.
        QVariantMap v{{"V_이름", QStringLiteral("똠방각하 O'Neil")},
                      {"v_qty", QVariant::fromValue(Decimal(123456, 2))},
                      {"n", 7},
                      {"v_date", QDate(2026, 12, 26)},
                      {"blank", QDate()}};
        // Decimal(123456, 2) is 1234.56: the digits first, then the number of decimal places. The
        // result 1 is a success code, not a row count; CREATE TABLE and a DELETE on an empty table
        // return 1 as well.
        QCOMPARE(reg.execute(h, "INSERT INTO t VALUES (?v_이름, ?V_QTY, ?n, ?v_date)", v), 1);
        // The second row uses repeated names inside expressions: 1234.56 + 1234.56 gives 2469.12
        // and 7 * 7 gives 49. With n at 7 and 49, ORDER BY n fixes which row is read first.
        QCOMPARE(reg.execute(h, "INSERT INTO t VALUES (?v_이름, ?v_qty + ?v_qty, ?n * ?N, ?blank)", v), 1);

        std::unique_ptr<tables::MemoryCursor> c;
        // This passes the values as a lookup function instead of a map, so both ways of supplying
        // them are covered.
        QCOMPARE(reg.select(h, "SELECT name, qty, n, d, typeof(d) AS dt FROM t WHERE name = ?v_이름 ORDER BY n",
                            lookupFrom(v), c),
                 1);
        QCOMPARE(c->visibleCount(), 2);
        QCOMPARE(c->trimmed(u"name"), QStringLiteral("똠방각하 O'Neil"));
        QCOMPARE(c->number(u"qty"), Decimal(123456, 2));
        QCOMPARE(c->date(u"d"), QDate(2026, 12, 26));
        QCOMPARE(c->trimmed(u"dt"), QStringLiteral("text"));  // ISO text on SQLite
        c->skip();
        QCOMPARE(c->number(u"qty"), Decimal(246912, 2));
        QCOMPARE(c->integer(u"n"), 49);
        QVERIFY(c->date(u"d").isNull());

        // Reading through Qt's own query bypasses the cursor's conversions, so the check sees what
        // is really in the file.
        QSqlQuery raw(reg.connection(h)->database());
        QVERIFY(raw.exec("SELECT d FROM t ORDER BY n"));
        QVERIFY(raw.next());
        QCOMPARE(raw.value(0).toString(), QStringLiteral("2026-12-26"));
        QVERIFY(raw.next());
        QVERIFY(raw.value(0).isNull());  // a blank date is NULL, not empty text
    }

    void valuesAsTheEngineStoresThem()
    {
        // Each value bound once by name and once by position, into a text and a number
        // column: the same storage both ways, decimals as their exact text.
        QTemporaryDir dir;
        Connections reg;
        int h = scratch(reg, dir);
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        Connection& c = *reg.connection(h);
        // The two columns differ in affinity. TEXT keeps the characters that were bound, while
        // NUMERIC turns text that looks like a number into an integer or real. Decimal(-1200, 2)
        // therefore shows as text -12.00 in c and as integer -12 in x.
        QCOMPARE(c.execute("CREATE TABLE v (k INTEGER, c TEXT, x NUMERIC)"), 1);
        // Each expected string is type:value for column c, a bar, then type:value for column x, in
        // the form the SELECT below builds. A null shows as "null:" with nothing after it, which
        // tells it apart from the empty string's "text:".
        const QList<QPair<QVariant, QString>> cases{
            {QVariant::fromValue(Decimal(-5, 2)), "text:-0.05|real:-0.05"},
            {QVariant::fromValue(Decimal(0, 2)), "text:0.00|integer:0"},
            {QVariant::fromValue(Decimal(-1200, 2)), "text:-12.00|integer:-12"},
            {QVariant::fromValue(Decimal(INT64_MIN, 0)), "text:-9223372036854775808|integer:-9223372036854775808"},
            {QVariant::fromValue(Decimal(123456789, 9)), "text:0.123456789|real:0.123456789"},
            {QStringLiteral("한빛 O'Neil 😀"), "text:한빛 O'Neil 😀|text:한빛 O'Neil 😀"},
            {QString(), "text:|text:"},
            {QDate(2024, 5, 3), "text:2024-05-03|text:2024-05-03"},
            {QDate(), "null:|null:"},
            {true, "text:1|integer:1"},
            {qint64(1) << 40, "text:1099511627776|integer:1099511627776"},
            {2.5, "text:2.5|real:2.5"},
        };
        for (int i = 0; i < cases.size(); ++i) {
            const QVariant& v = cases[i].first;
            // Even keys are bound by name, with ?c filling both value columns; odd keys on the
            // next line are bound by position. Case 3 is stored as k 6 and k 7.
            QCOMPARE(c.execute("INSERT INTO v VALUES (?k, ?c, ?c)", QVariantMap{{"k", 2 * i}, {"c", v}}), 1);
            QCOMPARE(c.executeRow("INSERT INTO v VALUES (?k, ?c, ?x)", {2 * i + 1, v, v}), 1);
        }
        std::unique_ptr<tables::MemoryCursor> rows;
        // COALESCE is needed because joining NULL with || gives NULL in SQLite, which would lose
        // the type name as well.
        QCOMPARE(c.select("SELECT k, typeof(c) || ':' || COALESCE(c, '') || '|' || typeof(x) || ':' || COALESCE(x, '') AS s "
                          "FROM v ORDER BY k",
                          QVariantMap{}, rows),
                 1);
        QCOMPARE(rows->visibleCount(), 2 * int(cases.size()));
        // Integer division maps both rows of a case back to its index: 6 / 2 and 7 / 2 are both 3.
        // Within the lambda a failed QCOMPARE leaves just the lambda, so the scan goes on, but Qt
        // still records the failure.
        rows->scan([&](tables::Cursor& r) {
            QCOMPARE(r.trimmed(u"s"), cases[r.integer(u"k") / 2].second);
        });
        // A row short of values fails and stores nothing; the statement then runs again.
        QVERIFY(c.executeRow("INSERT INTO v VALUES (?k, ?c, ?x)", {99, 1}) < 0);
        // Two values were given for three parameters, so the message has to name the first one
        // left without a value, ?x.
        QVERIFY2(c.lastError().contains(QStringLiteral("?x")), qPrintable(c.lastError()));
        QCOMPARE(c.executeRow("INSERT INTO v VALUES (?k, ?c, ?x)", {99, 1, 2}), 1);
        QCOMPARE(c.rowsAffected(), 1);
        // A count of 1 shows that the short row left nothing behind; had it been stored with a
        // null, there would be two rows with k = 99.
        QCOMPARE(c.select("SELECT count(*) AS n FROM v WHERE k = 99", QVariantMap{}, rows), 1);
        QCOMPARE(rows->integer(u"n"), 1);
    }

    void missingNameFails()
    {
        QTemporaryDir dir;
        Connections reg;
        int h = scratch(reg, dir);
        QVariantMap v{{"a", "x"}};
        // One of the two names is present in the map, so a partly filled statement must be refused
        // before anything is stored.
        QVERIFY(reg.execute(h, "INSERT INTO t (name, n) VALUES (?a, ?없는값)", v) < 0);
        QVERIFY2(reg.lastError(h).contains(QStringLiteral("?없는값")), qPrintable(reg.lastError(h)));
        // A name left out by a lookup function is the same failure, never an empty bind.
        QVERIFY(reg.execute(h, "INSERT INTO t (name) VALUES (?a)", Lookup([](const QString&) { return QVariant(); })) < 0);
        // A bare ? has no name to look up, so this fails in the same way as the "no name" row of
        // parsesNamedParameters.
        QVERIFY(reg.execute(h, "INSERT INTO t (name) VALUES (?)", v) < 0);
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT count(*) AS k FROM t", QVariantMap{}, c), 1);
        // None of the three refused inserts may have left a row.
        QCOMPARE(c->integer(u"k"), 0);
    }

    void resultsBecomeCursors()
    {
        QTemporaryDir dir;
        Connections reg;
        int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("r.db")));
        QVERIFY(h > 0);
        QCOMPARE(reg.execute(h, "CREATE TABLE r (c TEXT, e TEXT, m TEXT, i INTEGER, q NUMERIC(6,2), f REAL,"
                                " d DATE, ts DATETIME, b BOOLEAN)"),
                 1);
        // 300 characters is more than the 254 a character field can take, so this value forces
        // column m to become a memo.
        QVariantMap v{{"long", QString(300, u'x')}, {"ts", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}};
        QCOMPARE(reg.execute(h, "INSERT INTO r VALUES ('가나다', '', ?long, 12345, 12.5, 0.25, '2026-01-02', ?ts, 1)", v), 1);
        // The second row supplies the contrasting cases: a shorter text, a negative integer, more
        // decimals in f, and nulls for both date columns.
        QCOMPARE(reg.execute(h, "INSERT INTO r VALUES ('AB', '', 'y', -3, 0.1, 1.125, NULL, NULL, 0)"), 1);

        std::unique_ptr<tables::MemoryCursor> c;
        // The window columns are expressions, for which SQLite reports no declared type, so their
        // fields must be worked out from the values. ORDER BY i DESC puts the row with 12345
        // before the one with -3.
        QCOMPARE(reg.select(h, "SELECT r.*, sum(q) OVER () AS total, count(*) OVER () AS k FROM r ORDER BY i DESC",
                            QVariantMap{}, c),
                 1);
        struct Expect {
            const char* name;
            FieldType type;
            int width;
            int decimals;
        };
        // Entries are matched to fields by index, so their order must follow the SELECT list.
        // Column q keeps the two places of its declaration although 12.5 and 0.1 need one; f has
        // no declared places and gets three because 1.125 needs them.
        const Expect expected[] = {
            {"c", FieldType::Character, 6, 0},   // 가나다: three syllables of two bytes
            {"e", FieldType::Character, 1, 0},   // empty values: at least 1
            {"m", FieldType::Memo, 10, 0},       // longer than 254
            {"i", FieldType::Numeric, 11, 0},
            {"q", FieldType::Numeric, 8, 2},     // NUMERIC(6,2)
            {"f", FieldType::Numeric, 20, 3},    // REAL: the places the values need
            {"d", FieldType::Date, 8, 0},
            {"ts", FieldType::DateTime, 8, 0},
            {"b", FieldType::Logical, 1, 0},
            {"total", FieldType::Numeric, 20, 1},
            {"k", FieldType::Numeric, 11, 0},
        };
        QCOMPARE(c->fieldCount(), int(std::size(expected)));
        for (int i = 0; i < c->fieldCount(); ++i) {
            const tables::Field& f = c->structure()[i];
            QCOMPARE(f.name, QString::fromUtf8(expected[i].name));
            QCOMPARE(char(f.type), char(expected[i].type));
            QCOMPARE(f.width, expected[i].width);
            QCOMPARE(f.decimals, expected[i].decimals);
        }
        // Positioned on the first row.
        QCOMPARE(c->recno(), 1);
        QCOMPARE(c->text(u"c"), QStringLiteral("가나다"));
        QCOMPARE(c->text(u"m"), QString(300, u'x'));
        QCOMPARE(c->number(u"i"), Decimal(12345, 0));
        QCOMPARE(c->number(u"q"), Decimal(1250, 2));
        // Values come back with the field's decimals, not the fewest possible: 0.25 in a field of
        // three places is Decimal(250, 3).
        QCOMPARE(c->number(u"f"), Decimal(250, 3));
        QCOMPARE(c->dateTime(u"ts"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(c->logical(u"b"), true);
        QCOMPARE(c->number(u"total"), Decimal(126, 1));  // 12.5 + 0.1 with no binary residue
        c->skip();
        // text() returns the value padded to the field width, here the 6 set by the Korean text in
        // the first row, so AB gains four blanks. trimmed() drops them.
        QCOMPARE(c->text(u"c"), QStringLiteral("AB    "));
        QCOMPARE(c->number(u"f"), Decimal(1125, 3));
        QVERIFY(c->date(u"d").isNull());
        QCOMPARE(c->logical(u"b"), false);
        // An edit longer than anything read is kept whole, not cut to the width read.
        c->replace(u"c", QStringLiteral("999-1234"));
        QCOMPARE(c->trimmed(u"c"), QStringLiteral("999-1234"));
        // The field has grown from 6 to 8 to hold the eight characters of the new value.
        QCOMPARE(c->structure()[0].width, 8);

        // An empty result is an empty cursor with the columns of the statement.
        QCOMPARE(reg.select(h, "SELECT c, q FROM r WHERE i = ?none", QVariantMap{{"none", 0}}, c), 1);
        QCOMPARE(c->fieldCount(), 2);
        QCOMPARE(c->recordCount(), 0);
        QVERIFY(c->eof());
    }

    // Rounding to the declared two places must follow the decimal a user wrote, not the binary
    // double nearest to it. The double for 1.005 lies slightly below it, and rounding that
    // directly would give 1.00 instead of 1.01.
    void storedDoublesRoundAsWritten()
    {
        QTemporaryDir dir;
        Connections reg;
        int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("d.db")));
        QVERIFY(h > 0);
        QCOMPARE(reg.execute(h, "CREATE TABLE d (k INTEGER, q NUMERIC(6,2))"), 1);
        // Held as binary doubles just below the written value.
        QCOMPARE(reg.execute(h, "INSERT INTO d VALUES (1, 1.005), (2, 2.675), (3, -1.005), (4, 1.004)"), 1);
        // More digits than a double keeps.
        QCOMPARE(reg.execute(h, "INSERT INTO d VALUES (5, '12345.1254567890123456789')"), 1);
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT q FROM d ORDER BY k", QVariantMap{}, c), 1);
        QList<Decimal> got;
        c->scan([&](tables::Cursor& r) { got << r.number(u"q"); });
        // Halves round away from zero: 1.005 gives 1.01 and -1.005 gives -1.01, while 1.004 drops
        // to 1.00. The fifth value, 12345.12545..., goes up to 12345.13. The parentheses around
        // the list keep the macro from splitting it at its commas.
        QCOMPARE(got, (QList<Decimal>{Decimal(101, 2), Decimal(268, 2), Decimal(-101, 2), Decimal(100, 2), Decimal(1234513, 2)}));
        // A number no exact decimal holds fails the statement with a clear message.
        for (const char* big : {"SELECT 1e30 AS v", "SELECT CAST(-1e25 AS NUMERIC(30,2)) AS v", "SELECT 99999999999999999999 AS v"}) {
            QVERIFY2(reg.select(h, big, QVariantMap{}, c) < 0, big);
            // The statements are valid SQL and fail while their result is being read, so the
            // layer's own message is expected, not one from SQLite.
            QVERIFY2(reg.lastError(h).contains(QStringLiteral("너무 큽니다")), qPrintable(reg.lastError(h)));
        }
    }

    void wideNumberColumnsFitTableFields()
    {
        QTemporaryDir dir;
        Connections reg;
        int h = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("w.db")));
        QVERIFY(h > 0);
        // NUMERIC(38,4) and NUMERIC(30) declare more digits than a table field has places, while
        // NUMERIC(19,4) comes close to the limit once a sign and point are added.
        QCOMPARE(reg.execute(h, "CREATE TABLE w (amt NUMERIC(38,4), whole NUMERIC(30), money NUMERIC(19,4))"), 1);
        QCOMPARE(reg.execute(h, "INSERT INTO w VALUES (12345.6789, 42, -7.5)"), 1);
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT amt, whole, money FROM w", QVariantMap{}, c), 1);
        // A query result is copied to a table file, so its number fields stay within a table's 20 places.
        const QString p = dir.filePath("w.dbf");
        try {
            // copyTo reports trouble by throwing tables::Error. Catching it turns the exception
            // into a test failure that shows its message.
            tables::copyTo(*c, p);
        } catch (const tables::Error& e) {
            QFAIL(qPrintable(e.message()));
        }
        // Reopening the file checks what was written to disk instead of the cursor still in
        // memory. The amount must keep its four places despite the narrower field, and -7.5 reads
        // back as Decimal(-75000, 4).
        auto t = tables::Table::open(p);
        QCOMPARE(t->structure()[0].decimals, 4);
        QCOMPARE(t->number(u"amt"), Decimal(123456789, 4));
        QCOMPARE(t->number(u"whole"), Decimal(42, 0));
        QCOMPARE(t->number(u"money"), Decimal(-75000, 4));
    }

    void resultsGoUnderTheirAlias()
    {
        QTemporaryDir dir;
        Connections reg;
        int h = scratch(reg, dir);
        QCOMPARE(reg.execute(h, "INSERT INTO t (name, n) VALUES ('차량', 1)"), 1);
        tables::DataSession session;
        const tables::Structure view{{QStringLiteral("cono"), FieldType::Numeric, 4, 0}};
        // Areas 4 and 1 are filled and 2 and 3 left free, which gives the later checks something
        // to tell apart: reuse of an area against taking the first free one.
        session.open(4, QStringLiteral("chul_song"), std::make_unique<tables::MemoryCursor>(view));
        session.open(1, QStringLiteral("ch_ip1"), std::make_unique<tables::MemoryCursor>(view));

        // Into the alias of an open view: that area now holds the result and is current.
        QCOMPARE(selectInto(reg, h, "SELECT name FROM t WHERE n = ?n", lookupFrom({{"n", 1}}), session,
                            QStringLiteral("CHUL_SONG")),
                 1);
        // The result was sent to CHUL_SONG and is found as chul_song in the same area 4, so
        // aliases compare without regard to case and replacing a cursor does not move it.
        QCOMPARE(session.areaOf(QStringLiteral("chul_song")), 4);
        QCOMPARE(session.currentArea(), 4);
        QCOMPARE(session.current()->trimmed(u"name"), QStringLiteral("차량"));

        // A failed statement changes nothing.
        tables::Cursor* before = session.area(4);
        // Another area is made current first; otherwise a failing selectInto that wrongly switched
        // to area 4 would go unnoticed.
        session.select(1);
        QVERIFY(selectInto(reg, h, "SELECT nosuch FROM t", {}, session, QStringLiteral("chul_song")) < 0);
        QCOMPARE(session.area(4), before);
        QCOMPARE(session.currentArea(), 1);

        // A new name goes to the first free area; an empty result is an empty cursor there.
        QCOMPARE(selectInto(reg, h, "SELECT name FROM t WHERE n = 2", {}, session, QStringLiteral("disp_car")), 1);
        // Areas 1 and 4 are taken, so the new alias lands in 2.
        QCOMPARE(session.areaOf(QStringLiteral("disp_car")), 2);
        QVERIFY(session.current()->eof());
    }

    void failedStatement()
    {
        QTemporaryDir dir;
        Connections reg;
        int h = scratch(reg, dir);
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT name FROM t", QVariantMap{}, c), 1);
        // The raw pointer is kept to show later that a failed select leaves the caller's cursor
        // object in place, neither reset nor replaced.
        tables::MemoryCursor* before = c.get();

        QVERIFY(reg.select(h, "SELECT name FROM 없는표", QVariantMap{}, c) < 0);
        QCOMPARE(c.get(), before);  // no cursor for a failed statement
        QVERIFY2(reg.lastError(h).contains(QStringLiteral("없는표")), qPrintable(reg.lastError(h)));
        // The label given in scratch leads the message, so a user can tell which database failed.
        QVERIFY(reg.lastError(h).startsWith(QStringLiteral("[시험]")));
        QVERIFY(reg.execute(h, "UPDATE t SET nosuch = 1") < 0);
        QVERIFY(!reg.lastError(h).isEmpty());
        // The table is empty here and the result is still 1. The next check shows that a
        // successful statement clears the handle's earlier error.
        QCOMPARE(reg.execute(h, "DELETE FROM t"), 1);
        QVERIFY(reg.lastError(h).isEmpty());
        // A delete with nothing after WHERE is refused by the database.
        QVERIFY(reg.execute(h, "DELETE FROM t WHERE ") < 0);

        // A handle that is not open, or that failed, gives a negative result.
        for (int bad : {0, -1, 99}) {
            QVERIFY(reg.execute(bad, "SELECT 1") < 0);
            QVERIFY(reg.select(bad, "SELECT 1", QVariantMap{}, c) < 0);
        }
        // After disconnect the old number behaves like one that was never opened: a negative
        // result, not a crash.
        reg.disconnect(h);
        QVERIFY(reg.execute(h, "SELECT 1") < 0);
    }

    void handles()
    {
        QTemporaryDir dir;
        Connections reg;
        int a = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("a.db")));
        int b = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("b.db")));
        QVERIFY(a > 0 && b > 0 && a != b);
        // Qt keeps its database connections in one table by name, and adding a second under the
        // same name replaces the first. Two handles open at once therefore need different names.
        QVERIFY(reg.connection(a)->connectionName() != reg.connection(b)->connectionName());
        QVERIFY(reg.connect(ConnectionSpec::sqliteFile(dir.path())) <= 0);  // a folder is no database
        QVERIFY(!reg.lastError().isEmpty());
        // A damaged file is refused with a clear message and left as it was.
        const QByteArray junk(4096, 'x');
        // The junk must be called shipment.db in the work folder, because that is the file
        // connectEmbedded opens for Database::Shipment.
        testsupport::writeFile(dir.filePath("shipment.db"), junk);
        QVERIFY(connectEmbedded(reg, WorkFolder(dir.path()), Database::Shipment) <= 0);
        QVERIFY2(reg.lastError().contains(QStringLiteral("not a database")), qPrintable(reg.lastError()));
        // The bytes are compared after the refusal to show that opening the file neither repaired
        // it nor wrote a new database over it.
        QCOMPARE(testsupport::readFile(dir.filePath("shipment.db")), junk);
        reg.disconnect(a);
        QVERIFY(!reg.connection(a));
        // The same file is opened again and gets a new number, so an old handle kept somewhere
        // cannot silently reach a later connection.
        int c = reg.connect(ConnectionSpec::sqliteFile(dir.filePath("a.db")));
        QVERIFY(c != a);  // numbers are not reused
        reg.disconnectAll();
        QVERIFY(reg.handles().isEmpty());
    }

    void trailingBlanksDoNotCount()
    {
        QTemporaryDir dir;
        Connections reg;
        WorkFolder wf(dir.path());
        // connectEmbedded also creates the tables, which is why car can be used without a CREATE
        // TABLE here.
        int h = connectEmbedded(reg, wf, Database::Shipment);
        QVERIFY2(h > 0, qPrintable(reg.lastError()));
        QCOMPARE(reg.execute(h, "INSERT INTO car (cno, name) VALUES (?c, '기사')", QVariantMap{{"c", "AB  "}}), 1);
        std::unique_ptr<tables::MemoryCursor> c;
        struct Case {
            const char* key;
            int rows;
        };
        // Blanks after the key are ignored in any number, but a leading blank or a change of case
        // makes it a different key. The stored value itself has two trailing blanks.
        for (Case k : {Case{"AB", 1}, Case{"AB ", 1}, Case{"AB     ", 1}, Case{" AB", 0}, Case{"ab", 0}}) {
            QCOMPARE(reg.select(h, "SELECT cno FROM car WHERE cno = ?k", QVariantMap{{"k", k.key}}, c), 1);
            QVERIFY2(c->recordCount() == k.rows, k.key);
        }
        // The stored "AB  " and the literal 'AB' count as one distinct value, so grouping follows
        // the same rule as comparison.
        QCOMPARE(reg.select(h, "SELECT count(DISTINCT cno) AS k FROM (SELECT cno FROM car UNION ALL SELECT 'AB')",
                            QVariantMap{}, c),
                 1);
        QCOMPARE(c->integer(u"k"), 1);
    }

    void schemaIsCreatedOnceAndCompleted()
    {
        QTemporaryDir dir;
        WorkFolder wf(dir.path());
        // An older shipment file: a plan table without most of its columns, holding a row.
        {
            // The inner block destroys the registry at its end, closing the file before
            // connectEmbedded opens it below.
            Connections reg;
            int h = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(wf, Database::Shipment)));
            QCOMPARE(reg.execute(h, "CREATE TABLE yejung (code NUMERIC(2,0), saho TEXT)"), 1);
            QCOMPARE(reg.execute(h, "INSERT INTO yejung VALUES (3, '옛거래처')"), 1);
        }
        // The table lists are indexed together with dbs, so both arrays must keep the same order.
        const QStringList expected[] = {
            {"tovr110", "tovr165", "tovr140", "tovr150", "tovr310", "tovr320", "tovr560", "tovr561", "K18A", "K17A"},
            {"yejung", "songjang", "car"},
            {"ds1000000", "ds2000000", "wBatcher", "wBatcher2", "Mdesign"},
        };
        const Database dbs[] = {Database::Sales, Database::Shipment, Database::Quality};
        // The first round creates or completes the files and the second opens finished ones. Both
        // must give the same result, so the schema step has to be repeatable without harm to
        // existing data.
        for (int round = 0; round < 2; ++round) {
            Connections reg;
            for (int i = 0; i < 3; ++i) {
                int h = connectEmbedded(reg, wf, dbs[i]);
                QVERIFY2(h > 0, qPrintable(reg.lastError()));
                for (const QString& table : expected[i]) {
                    const TableDef* def = findTable(table);
                    QVERIFY2(def, qPrintable(table));
                    std::unique_ptr<tables::MemoryCursor> c;
                    QCOMPARE(reg.select(h, QStringLiteral("SELECT * FROM \"%1\"").arg(table), QVariantMap{}, c), 1);
                    // For yejung, which began with two columns, a matching count shows that the
                    // missing columns were added to the existing table.
                    QCOMPARE(c->fieldCount(), int(def->columns.size()));
                }
            }
            // The second handle is the shipment database, because the loop opened the three in the
            // order of dbs.
            int h = reg.handles().at(1);
            std::unique_ptr<tables::MemoryCursor> c;
            QCOMPARE(reg.select(h, "SELECT code, saho, hyun, ye FROM yejung", QVariantMap{}, c), 1);
            QCOMPARE(c->recordCount(), 1);  // the old row survives both starts
            QCOMPARE(c->trimmed(u"saho"), QStringLiteral("옛거래처"));
            // Columns added to the old row must read as ordinary blanks and zeros, as they would
            // in a row that never had a value entered.
            QCOMPARE(c->trimmed(u"hyun"), QString());
            QCOMPARE(c->number(u"ye"), Decimal(0, 2));
        }
        QVERIFY(QFile::exists(dir.filePath("sales.db")));

        // A file whose table cannot be completed is refused as a whole, saying why.
        QTemporaryDir other;
        WorkFolder ow(other.path());
        {
            Connections reg;
            int h = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(ow, Database::Shipment)));
            // A view takes the name of a required table. SQLite cannot add columns to a view, so
            // completing the schema has to fail at this point.
            QCOMPARE(reg.execute(h, "CREATE VIEW car AS SELECT 1 AS cno"), 1);
        }
        Connections reg;
        QVERIFY(connectEmbedded(reg, ow, Database::Shipment) <= 0);
        QVERIFY2(reg.lastError().contains(QStringLiteral("car")), qPrintable(reg.lastError()));
        // The file is reopened with a plain connect, which skips the schema step and so shows what
        // the refused attempt left behind. If yejung were present, the tables would not have been
        // created as one unit.
        int h = reg.connect(ConnectionSpec::sqliteFile(embeddedPath(ow, Database::Shipment)));
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(reg.select(h, "SELECT count(*) AS k FROM sqlite_master WHERE name = 'yejung'", QVariantMap{}, c), 1);
        QCOMPARE(c->integer(u"k"), 0);  // nothing half made
        QVERIFY(QFile::exists(dir.filePath("quality.db")));
    }

    void uniqueNumbers_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QVariantMap>("first");
        QTest::addColumn<QString>("changed");  // key column changed for a second row that is allowed
        // Both rows share these values. The waybill statement binds ?code to its cono column, so
        // one map serves either table.
        QVariantMap plan{{"date", QDate(2026, 12, 26)}, {"code", 1}, {"hon", 0}, {"e", "179"}, {"p", "001"}};
        QTest::newRow("plan") << "INSERT INTO yejung (date, code, hon, 법인코드, 공장코드) VALUES (?date, ?code, ?hon, ?e, ?p)"
                              << plan << "hon";
        QTest::newRow("waybill") << "INSERT INTO songjang (date, cono, hon, 법인코드, 공장코드) VALUES (?date, ?code, ?hon, ?e, ?p)"
                                 << plan << "e";
    }
    void uniqueNumbers()
    {
        QFETCH(QString, insert);
        QFETCH(QVariantMap, first);
        QFETCH(QString, changed);
        QTemporaryDir dir;
        Connections reg;
        int h = connectEmbedded(reg, WorkFolder(dir.path()), Database::Shipment);
        QCOMPARE(reg.execute(h, insert, first), 1);
        QVERIFY(reg.execute(h, insert, first) < 0);  // a second station taking the same number
        // UNIQUE comes from SQLite's own message, which shows that the refusal came from a key in
        // the database and not from some other error.
        QVERIFY(reg.lastError(h).contains(QStringLiteral("UNIQUE")));
        QVariantMap again = first;
        again["e"] = QStringLiteral("179 ");  // trailing blank: still the same entity
        QVERIFY(reg.execute(h, insert, again) < 0);
        QVariantMap other = first;
        // Changing one key column is enough to make the row acceptable: hon goes from 0 to 1 for
        // the plan, and e from 179 to 002 for the waybill.
        other[changed] = changed == u"e" ? QVariant("002") : QVariant(1);
        QCOMPARE(reg.execute(h, insert, other), 1);
    }

    void numberingInOneTransaction()
    {
        QTemporaryDir dir;
        Connections reg;
        int h = connectEmbedded(reg, WorkFolder(dir.path()), Database::Shipment);
        Connection* c = reg.connection(h);
        QVariantMap v{{"d", QDate(2026, 12, 26)}};
        QVERIFY(c->begin());
        // The next number is worked out and stored by a single statement. With no row for the date
        // MAX gives NULL, COALESCE turns it into 0, and the first number is 1. ?d is used twice
        // and needs one entry in the map.
        QCOMPARE(c->execute("INSERT INTO songjang (date, cono, hon) SELECT ?d, COALESCE(MAX(cono), 0) + 1, 0 FROM songjang WHERE date = ?d", v), 1);
        QVERIFY(c->rollback());
        std::unique_ptr<tables::MemoryCursor> r;
        QCOMPARE(c->select("SELECT count(*) AS k FROM songjang", QVariantMap{}, r), 1);
        // The rollback must take the inserted row with it, so a number taken in an abandoned
        // transaction becomes free again.
        QCOMPARE(r->integer(u"k"), 0);
    }

    void passwordsAreMasked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("connection string")
            << "Driver={SQL Server};Server=h,1433;Database=d;Uid=sa;Pwd=s3cret;"
            << "Driver={SQL Server};Server=h,1433;Database=d;Uid=sa;Pwd=***;";
        // Inside braces a semicolon belongs to the value and }} stands for one closing brace, so
        // the password here is x;y}z. Stopping at the first semicolon or brace would leave part of
        // it readable.
        QTest::newRow("braced") << "Uid=a;PWD={x;y}}z};Server=s" << "Uid=a;PWD=***;Server=s";
        // Free text is masked too: blanks around the equals sign are allowed and the value ends at
        // the line break, so the next line survives.
        QTest::newRow("password word") << "password = abc\nnext" << "password = ***\nnext";
        QTest::newRow("last entry") << "Uid=a;Pwd=abc" << "Uid=a;Pwd=***";
        QTest::newRow("none") << "no such table: t" << "no such table: t";
    }
    void passwordsAreMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(maskPasswords(text), masked);
    }

    void failedConnectKeepsNoPassword()
    {
        Connections reg;
        const QString secret = QStringLiteral("Zq9-비밀-77");
        int h = reg.connect(ConnectionSpec::odbc(
            QStringLiteral("Driver={No Such Driver 42};Server=nowhere;Database=x;Uid=u;Pwd=%1;").arg(secret), "영업"));
        QVERIFY(h <= 0);
        // A failed connect gives no usable handle, so its reason is read from lastError() without
        // an argument.
        QVERIFY(!reg.lastError().isEmpty());
        QVERIFY2(!reg.lastError().contains(secret), qPrintable(reg.lastError()));
    }

    // The secret comes from the settings, not from the first "pwd=" anywhere in the
    // connection text: a login holding one must not hide the real password from masking.
    void secretComesFromTheSettings()
    {
        ServerSettings r;
        r.server = QStringLiteral("nowhere");
        r.sales = QStringLiteral("x");
        // The login carries its own ";pwd=x". A search for the first pwd= in the connection text
        // would find x and leave the real password unmasked.
        r.login = QStringLiteral("user;pwd=x");
        r.password = QStringLiteral("Zq9-비밀-77");
        const QString cs = r.connectionString(Database::Sales, false);
        QCOMPARE(passwordOf(cs), r.password);
        // The braced Uid value, including its Pwd=no, is skipped as a whole. The key then matches
        // despite its capitals and blanks, {yes;}}} unescapes to yes;}, and the first password
        // entry wins over the later one.
        QCOMPARE(passwordOf(QStringLiteral("Uid={a;Pwd=no}};x};PWD = {yes;}}};Pwd=later")), QStringLiteral("yes;}"));
        QTemporaryDir dir;
        // The check runs once with a spec built from the settings and once with a bare ODBC
        // string, where the password can come only from the text.
        for (const ConnectionSpec& spec : {plantSpec(WorkFolder(dir.path()), &r, Database::Sales, false),
                                           ConnectionSpec::odbc(cs)}) {
            Connection c(1, spec, QStringLiteral("secret-test"));
            // The message has no pwd= or password= form for a pattern to match, so the password
            // must be masked by its value. The connection need not be open for that.
            c.fail(QStringLiteral("login failed: password '%1' was refused").arg(r.password));
            QVERIFY2(!c.lastError().contains(r.password), qPrintable(c.lastError()));
            QVERIFY2(c.lastError().contains(QStringLiteral("was refused")), qPrintable(c.lastError()));
        }
    }

    void readsConnectionSettings()
    {
        const QString text = QStringLiteral(
            "\xFEFF; plant servers\n"
            "[sql_연결]\n"
            "driver=SQL Server\n"
            "server=10.0.0.5,1433\\SQLEXPRESS\n"
            "alternate_server=10.0.0.6,1433\n"
            "sales=vext영업a_Tarnel\n"
            "shipment=vext출하a_Tarnel\n"
            "quality=vext품질a_Tarnel\n"
            "login=ship\n"
            "password=p;w\n"
            "this line is broken\n"
            "[sql_연결2]\n"
            "sales=x\n");
        QString error;
        // A broken line is reported but does not stop the parser: the sections before and after it
        // are still available below.
        ConnectionSettings s = ConnectionSettings::parse(text, &error);
        QVERIFY2(error.contains(QStringLiteral("11행")), qPrintable(error));  // the broken line, by number
        const ServerSettings* r = s.routine(QStringLiteral("sql_연결"));
        QVERIFY(r);
        QVERIFY(r->configured());
        // The password contains a semicolon and is therefore put in braces; without them the
        // driver would end it after p. The server's comma and backslash need none.
        QCOMPARE(r->connectionString(Database::Shipment, false),
                 QStringLiteral("Driver={SQL Server};Server=10.0.0.5,1433\\SQLEXPRESS;Database=vext출하a_Tarnel;"
                                "Uid=ship;Pwd={p;w};"));
        QCOMPARE(r->serverFor(true), QStringLiteral("10.0.0.6,1433"));
        // The data source attributes carry neither login nor password.
        QCOMPARE(r->dataSourceAttributes(Database::Sales, true),
                 (QStringList{"DSN=vext영업a_Tarnel", "Server=10.0.0.6,1433", "Database=vext영업a_Tarnel",
                              "Trusted_Connection=No"}));
        QCOMPARE(passwordOf(r->connectionString(Database::Sales, false)), QStringLiteral("p;w"));
        QVERIFY(!s.routine(QStringLiteral("sql_연결2"))->configured());  // no server: embedded files
        // An unknown section gives a null pointer, which differs from a known section that merely
        // has no server.
        QVERIFY(!s.routine(QStringLiteral("sql_연결1")));

        QTemporaryDir dir;
        QString missing;
        // A settings file that does not exist counts as empty settings, not as an error.
        QVERIFY(ConnectionSettings::load(dir.filePath("connection.ini"), &missing).routines().isEmpty());
        QVERIFY(missing.isEmpty());
    }

    void plantDatabasesFollowTheSettings()
    {
        QTemporaryDir dir;
        WorkFolder wf(dir.path());
        ConnectionSettings s = ConnectionSettings::parse(QStringLiteral(
            "[sql_연결]\nsales=vext영업a_Tarnel\nshipment=vext출하a_Tarnel\nquality=vext품질a_Tarnel\n"));
        const ServerSettings* r = s.routine(QStringLiteral("sql_연결"));
        // The section names its databases but no server, so it exists and is still not configured.
        QVERIFY(r && !r->configured());

        // No server: the embedded files, with the other databases reachable by their names.
        Connections reg;
        int sales = connectPlantDatabase(reg, wf, r, Database::Sales, false);
        int quality = connectPlantDatabase(reg, wf, r, Database::Quality, false);
        QVERIFY2(sales > 0 && quality > 0, qPrintable(reg.lastError()));
        QCOMPARE(reg.execute(sales, "INSERT INTO tovr140 (d14_code, d14_name) VALUES ('0001', '밀입도13')"), 1);
        Connection* q = reg.connection(quality);
        std::unique_ptr<tables::MemoryCursor> c;
        // The quality connection reads a table of the sales file by the database name from the
        // settings. qualifiedName hides the difference, so the same statement pattern serves
        // embedded files and a server.
        QCOMPARE(q->select(QStringLiteral("SELECT d14_name FROM %1 WHERE d14_code = ?c")
                               .arg(q->dialect().qualifiedName(r->sales, "tovr140")),
                           QVariantMap{{"c", "0001"}}, c),
                 1);
        QCOMPARE(c->trimmed(u"d14_name"), QStringLiteral("밀입도13"));

        // A server given: ODBC with the settings' connection string, SQL Server's dialect.
        ServerSettings server = *r;
        server.server = QStringLiteral("db1,1433");
        server.alternateServer = QStringLiteral("db2\\SQLEXPRESS");
        // The last argument picks the alternate server, so the connection text must contain db2
        // and not db1.
        ConnectionSpec spec = plantSpec(wf, &server, Database::Quality, true);
        QCOMPARE(int(spec.kind), int(ConnectionSpec::Kind::Odbc));
        QCOMPARE(spec.target, server.connectionString(Database::Quality, true));
        QVERIFY(spec.target.contains(QStringLiteral("Server=db2\\SQLEXPRESS;Database=vext품질a_Tarnel;")));
        QCOMPARE(int(spec.effectiveEngine()), int(Dialect::Engine::SqlServer));
    }

    void dialectDifferences()
    {
        QTemporaryDir dir;
        Connections reg;
        WorkFolder wf(dir.path());
        int sales = connectEmbedded(reg, wf, Database::Sales);
        int ship = connectEmbedded(reg, wf, Database::Shipment);
        QCOMPARE(reg.execute(sales, "INSERT INTO tovr110 (d11_code, d11_cname) VALUES ('A001', '가나건설')"), 1);
        QCOMPARE(reg.execute(ship, "INSERT INTO yejung (date, code, scode) VALUES ('2026-12-26', 1, 'A001')"), 1);

        // The sales database named inside a shipment statement.
        Connection* c = reg.connection(ship);
        const QString salesDb = QStringLiteral("vext영업a_Tarnel");
        // The sales file is attached to the shipment connection under the name the server database
        // has, which lets one statement join tables from both files. The sales handle stays open
        // meanwhile.
        QCOMPARE(attachFile(*c, embeddedPath(wf, Database::Sales), salesDb), 1);
        std::unique_ptr<tables::MemoryCursor> r;
        QCOMPARE(c->select(QStringLiteral("SELECT y.code, g.d11_cname FROM yejung y JOIN %1 g ON g.d11_code = y.scode")
                               .arg(c->dialect().qualifiedName(salesDb, "tovr110")),
                           QVariantMap{}, r),
                 1);
        QCOMPARE(r->trimmed(u"d11_cname"), QStringLiteral("가나건설"));

        // A server procedure is a C++ function on SQLite.
        c->dialect().addProcedure("update_yejung", [](Connection& con, const QVariantList& args) {
            return con.execute("UPDATE yejung SET saho = ?s WHERE code = ?c", QVariantMap{{"s", args[0]}, {"c", args[1]}});
        });
        QCOMPARE(c->call("UPDATE_YEJUNG", {QStringLiteral("새이름"), 1}), 1);
        QCOMPARE(c->select("SELECT saho FROM yejung", QVariantMap{}, r), 1);
        QCOMPARE(r->trimmed(u"saho"), QStringLiteral("새이름"));
        // No function of this name was registered, so the call has to fail instead of passing for
        // a success that did nothing.
        QVERIFY(c->call("insert_songjang") < 0);

        // A Dialect can be used without a connection, so the SQL Server text is checked without a
        // server.
        Dialect server(Dialect::Engine::SqlServer);
        QCOMPARE(server.qualifiedName(salesDb, "tovr110"), QStringLiteral("\"vext영업a_Tarnel\".dbo.\"tovr110\""));
        // A procedure call gets generated names, ?p1 and ?p2, so it can go through the same named
        // parameter parsing as other statements.
        QCOMPARE(server.execStatement("insert_songjang", 2), QStringLiteral("EXEC \"insert_songjang\" ?p1, ?p2"));
        // SQL Server receives the date as a date, while SQLite, which has no date type, receives
        // ISO text; that text also sorts in date order.
        QCOMPARE(server.bindValue(QDate(2026, 1, 2)), QVariant(QDate(2026, 1, 2)));
        QCOMPARE(c->dialect().bindValue(QDate(2026, 1, 2)), QVariant(QStringLiteral("2026-01-02")));
    }
};

// The guiless main starts a QCoreApplication, so the tests run without a display. The moc file is
// included below because a Q_OBJECT class defined in a .cpp needs its generated code in the same
// translation unit.
QTEST_GUILESS_MAIN(SqlTest)
#include "tst_sql.moc"
