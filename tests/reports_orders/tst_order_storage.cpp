// Order numbers, the insert programs and the unique order keys on the embedded sales
// file, and the numbering through QODBC and the SQLite ODBC driver.
#include "reports/OrderStorage.h"

#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/Schema.h"
#include "platform/tables/DataSession.h"
#include "shell_startup/OdbcSetup.h"
#include "support/ContextFixture.h"

#include <QtTest>

using namespace reports;

namespace {

// The day under test; its date part is 240105. Neighbouring days are reached with addDays, so
// changing it would also mean changing the numbers written out below.
const QDate kDay(2024, 1, 5);

// Fixture with the order programs registered. Its sales() returns the connection and hides the
// base class's sales(), which runs a statement; that is why the calls below name ContextFixture.
struct Orders : testsupport::ContextFixture {
    Orders() { registerOrderPrograms(ctx->programs); }
    // The handle is read at each call, so giving nhnd another connection, as the ODBC test does,
    // moves take() to that connection as well.
    sql::Connection& sales() { return *ctx->sql().connection(ctx->state.nhnd); }

    void publicRow(const QString& number, const QDate& day)
    {
        // Number and day are passed separately and may disagree. The clash tests rely on that to
        // store a number of kDay under another day.
        QCOMPARE(ContextFixture::sales("insert into K18A (D18_ORDER, D18_FSTDAY) values (?n, ?d)", {{"n", number}, {"d", day}}), 1);
    }
    void privateRow(const QString& number, const QDate& day)
    {
        QCOMPARE(ContextFixture::sales("insert into K17A (D17_ORDER, DATE) values (?n, ?d)", {{"n", number}, {"d", day}}), 1);
    }
    // Numbers and stores one order of the class on kDay (a public one for '2' from the
    // public screen, else a private one).
    TakenNumber take(QChar cls, bool publicBook, const QDate& day = kDay)
    {
        sql::Connection& c = sales();
        // The number is tried by storing it: takeOrderNumber calls the lambda with a candidate,
        // and 1 means the row went in. When the unique key refuses the row, the next number is
        // tried. The insert uses the same connection as the read.
        return takeOrderNumber(c, cls, day, [&](const QString& n) {
            return c.execute(publicBook ? QStringLiteral("insert into K18A (D18_ORDER, D18_FSTDAY) values (?n, ?d)")
                                        : QStringLiteral("insert into K17A (D17_ORDER, DATE) values (?n, ?d)"),
                             QVariantMap{{"n", n}, {"d", day}});
        });
    }
    QString count(const QString& table) { return salesValue(QStringLiteral("select count(*) from %1").arg(table)); }
};

}  // namespace

class OrderStorageTest : public QObject {
    Q_OBJECT

private slots:
    void serialAndDateParts();
    void numberingFollowsTheDay();
    void publicSeriesSpansBothTables();
    void fullDayRefused();
    void clashTakesTheNextNumber();
    void failedReadStoresNothing();
    void makeDocuStoresNothing();
    void insertedRowReadBack();
    void duplicateNumbersKeepTheirRows();
    void numberingThroughOdbc();
};

void OrderStorageTest::serialAndDateParts()
{
    // A serial is read only from ten characters that end in three digits; otherwise it is 0.
    // "2240105 12" matters because toInt() by itself skips the blank and would give 12.
    const struct {
        const char* number;
        int serial;
    } cases[] = {{"2240105001", 1}, {"A240105007", 7}, {"1240105999", 999}, {"224010500", 0}, {"22401050x1", 0}, {"", 0},
                 {"2240105 12", 0}};
    for (const auto& c : cases) QCOMPARE(orderSerial(QString::fromLatin1(c.number)), c.serial);
    QCOMPARE(orderDatePart(kDay), QStringLiteral("240105"));
    // The column lists drive the insert statements, so adding or removing a column has to change
    // these counts as well.
    QCOMPARE(orderColumns(OrderBook::Public).size(), 27);
    QCOMPARE(orderColumns(OrderBook::Private).size(), 31);
}

void OrderStorageTest::numberingFollowsTheDay()
{
    Orders f;
    // The first public order of the day, and the next once the first is stored under the day.
    QCOMPARE(f.take(u'2', true).number, QStringLiteral("2240105001"));
    QCOMPARE(f.take(u'2', true).number, QStringLiteral("2240105002"));
    // Other days' orders change nothing.
    f.publicRow(QStringLiteral("2240104900"), kDay.addDays(-1));
    f.publicRow(QStringLiteral("2240106950"), kDay.addDays(1));
    f.privateRow(QStringLiteral("2240106960"), kDay.addDays(1));
    QCOMPARE(f.take(u'2', true).number, QStringLiteral("2240105003"));
    // A deleted highest number is handed out again.
    QCOMPARE(f.ContextFixture::sales("delete from K18A where D18_ORDER = '2240105003'"), 1);
    QCOMPARE(f.take(u'2', true).number, QStringLiteral("2240105003"));

    // The private series counts serials whatever the class character: a letter no
    // longer counts 0.
    f.privateRow(QStringLiteral("A240105007"), kDay);
    f.privateRow(QStringLiteral("1240105002"), kDay);
    QCOMPARE(f.take(u'A', false).number, QStringLiteral("A240105008"));
    QCOMPARE(f.take(u'1', false).number, QStringLiteral("1240105009"));
    QCOMPARE(f.salesRows("select D17_ORDER from K17A where DATE = ?d order by D17_ORDER", {{"d", kDay}}),
             (QStringList{"1240105002", "1240105009", "A240105007", "A240105008"}));
}

// Class 2 reads K18A together with the class 2 orders in K17A. Other classes read K17A alone,
// whatever classes it holds.
void OrderStorageTest::publicSeriesSpansBothTables()
{
    Orders f;
    f.publicRow(QStringLiteral("2240105003"), kDay);
    f.privateRow(QStringLiteral("1240105020"), kDay);  // another class: not the public series
    // A private order of class '2' takes the public series, and the public one follows it.
    QCOMPARE(f.take(u'2', false).number, QStringLiteral("2240105004"));
    QCOMPARE(f.take(u'2', true).number, QStringLiteral("2240105005"));
    // The private series of other classes counts its own table, the '2' order included.
    QCOMPARE(f.take(u'B', false).number, QStringLiteral("B240105021"));
}

void OrderStorageTest::fullDayRefused()
{
    Orders f;
    // One row with serial 999 fills the day, since highest plus one no longer fits three digits.
    // The rows below 999 need not exist.
    f.publicRow(QStringLiteral("2240105999"), kDay);
    bool called = false;
    const TakenNumber t = takeOrderNumber(f.sales(), u'2', kDay, [&](const QString&) {
        // The flag shows that the refusal comes before any attempt to store, not from a failed
        // insert.
        called = true;
        return 1;
    });
    QVERIFY(!t.ok());
    QVERIFY(!called);
    QVERIFY(t.number.isEmpty());
    QVERIFY2(t.error.contains(QStringLiteral("999")), qPrintable(t.error));
    QCOMPARE(f.count("K18A"), QStringLiteral("1"));
    // A private '2' order shares the full public day; the other classes have their own.
    QVERIFY(!f.take(u'2', false).ok());
    // K17A is still empty for the day, so a full public series does not stop class 1 from starting
    // at 001.
    QCOMPARE(f.take(u'1', false).number, QStringLiteral("1240105001"));
}

void OrderStorageTest::clashTakesTheNextNumber()
{
    Orders f;
    // Numbers of the day stored under another first day: the day's read does not see
    // them, the unique key does.
    f.publicRow(QStringLiteral("2240105001"), kDay.addDays(-3));
    f.publicRow(QStringLiteral("2240105002"), kDay.addDays(-3));
    QCOMPARE(f.take(u'2', true).number, QStringLiteral("2240105003"));
    QCOMPARE(f.salesValue("select count(*) from K18A where D18_ORDER = '2240105001'"), QStringLiteral("1"));

    // More clashes than tries: the failure is told and nothing more is stored.
    for (int s = 1; s <= kNumberTries; ++s) f.privateRow(QStringLiteral("C240105%1").arg(s, 3, 10, QLatin1Char('0')), kDay.addDays(-1));
    const TakenNumber t = f.take(u'C', false);
    QVERIFY(!t.ok());
    QVERIFY2(t.error.contains(QStringLiteral("다른 곳에서")), qPrintable(t.error));
    QCOMPARE(f.salesValue("select count(*) from K17A where DATE = ?d", {{"d", kDay}}), QStringLiteral("0"));
}

void OrderStorageTest::failedReadStoresNothing()
{
    Orders f;
    // Renaming one of the two tables of the public series makes the read fail. The result must be
    // an error, not a first number worked out from K18A alone.
    QCOMPARE(f.ContextFixture::sales("alter table K17A rename to K17A_away"), 1);
    bool called = false;
    const TakenNumber t = takeOrderNumber(f.sales(), u'2', kDay, [&](const QString&) {
        called = true;
        return 1;
    });
    QVERIFY(!called);
    QVERIFY2(t.error.contains(QStringLiteral("주문번호를 읽을 수 없습니다")), qPrintable(t.error));
    QCOMPARE(f.count("K18A"), QStringLiteral("0"));
    // make_docu tells the operator and gives no number.
    QCOMPARE(f.ctx->programs.run(keys::makeDocu, *f.ctx, {"7", "2024.01.05"}).toString(), QString());
    QVERIFY(f.prompter.last().text.contains(QStringLiteral("주문번호를 읽을 수 없습니다")));
    QCOMPARE(f.ContextFixture::sales("alter table K17A_away rename to K17A"), 1);
}

// The program only proposes a number: asking twice gives 2240105001 both times, because nothing
// was stored in between.
void OrderStorageTest::makeDocuStoresNothing()
{
    Orders f;
    auto docu = [&](const char* cls, const char* day) {
        return f.ctx->programs.run(keys::makeDocu, *f.ctx, {QString::fromLatin1(cls), QString::fromLatin1(day)}).toString();
    };
    QCOMPARE(docu("6", "2024.01.05"), QStringLiteral("2240105001"));
    QCOMPARE(docu("6", "2024.01.05"), QStringLiteral("2240105001"));
    QCOMPARE(f.count("K18A"), QStringLiteral("0"));
    f.publicRow(QStringLiteral("2240105004"), kDay);
    // Blanks around the class are dropped. Classes 6 and 7 both give public numbers, here one
    // above the stored 004.
    QCOMPARE(docu(" 7 ", "2024.01.05"), QStringLiteral("2240105005"));
    // Every other class follows the day's sales lines, '2' included, with class '1'.
    QCOMPARE(docu("1", "2024.01.05"), QStringLiteral("1240105001"));
    // The call answers 1 although three rows go in, so 1 means that the statement succeeded and is
    // no row count.
    QCOMPARE(f.ContextFixture::sales("insert into tovr310 (d31_date, ORDER_NO) values (?d, '1240105004'), (?d, '2240105009'), "
                                     "(?e, '1240106050')",
                                     {{"d", kDay}, {"e", kDay.addDays(1)}}),
             1);
    // The day's highest serial in tovr310 is 9, from a class 2 number, which gives 010 with class
    // 1 in front. Serial 50 belongs to the next day and is left out.
    QCOMPARE(docu("2", "2024.01.05"), QStringLiteral("1240105010"));
    QCOMPARE(docu("", "2024.01.05"), QStringLiteral("1240105010"));
    // A full day gives an empty text and says why.
    f.publicRow(QStringLiteral("2240105999"), kDay);
    QCOMPARE(docu("6", "2024.01.05"), QString());
    QVERIFY(f.prompter.last().text.contains(QStringLiteral("999")));
    // The two rows are the ones this test stored itself, 004 and 999.
    QCOMPARE(f.count("K18A"), QStringLiteral("2"));
}

// Fills each column of both order tables with a value of its own, stores the row with insertOrder
// and reads it back, so that a value put in the wrong column shows.
void OrderStorageTest::insertedRowReadBack()
{
    Orders f;
    for (OrderBook book : {OrderBook::Public, OrderBook::Private}) {
        const QList<OrderColumn>& cols = orderColumns(book);
        // The cursor is built from orderColumns in the same order, so index i means the same
        // column in the cursor, in the expected values and in the select below.
        tables::Structure st;
        for (const OrderColumn& c : cols) {
            if (c.kind == 'N') st.append({c.name, tables::FieldType::Numeric, 12, 3});
            else if (c.kind == 'D') st.append({c.name, tables::FieldType::Date, 8, 0});
            else st.append({c.name, tables::FieldType::Character, 30, 0});
        }
        tables::MemoryCursor row(st);
        row.appendBlank();
        row.goTop();
        QStringList expected;
        for (int i = 0; i < cols.size(); ++i) {
            const OrderColumn& c = cols[i];
            if (c.kind == 'N') {
                // Three decimals go in and the expected value is rounded to the column's own: with
                // two decimals, 1234.567 must come back as 1234.57.
                row.replace(i, QVariant::fromValue(Decimal::parse(u"1234.567")));
                expected << Decimal::parse(u"1234.567").rounded(c.decimals).toString(c.decimals);
            } else if (c.kind == 'D') {
                // Adding i gives each date column a different day, so two exchanged dates would be
                // noticed.
                row.replace(i, kDay.addDays(i));
                expected << kDay.addDays(i).toString(Qt::ISODate);
            } else {
                // Column 4 carries a quote, percent sign, semicolon and Hangul. The others hold
                // their name and index, as in D18_ORDER-0. No value may contain "|", which
                // separates the cells read back.
                const QString text = i == 4 ? QStringLiteral("O'Neil 100%; 건설") : QStringLiteral("%1-%2").arg(c.name).arg(i);
                row.replace(i, text);
                expected << text;
            }
        }
        QCOMPARE(insertOrder(f.sales(), book, row), 1);
        QStringList names;
        for (const OrderColumn& c : cols) names << sql::Dialect::quoteIdentifier(c.name);
        const QStringList stored = f.salesRows(QStringLiteral("select %1 from %2").arg(names.join(", "), orderTable(book)));
        QCOMPARE(stored.size(), 1);
        const QStringList cells = stored.first().split(u'|');
        QCOMPARE(cells.size(), cols.size());
        for (int i = 0; i < cols.size(); ++i) {
            // Numbers are compared as decimals, so trailing zeros do not matter, and dates by
            // their first ten characters, so a time part would not matter either.
            if (cols[i].kind == 'N') QCOMPARE(Decimal::parse(cells[i]), Decimal::parse(expected[i]));
            else if (cols[i].kind == 'D') QCOMPARE(cells[i].left(10), expected[i]);
            else QCOMPARE(cells[i], expected[i]);
        }
    }
    // Without a row nothing is sent.
    tables::MemoryCursor none(tables::Structure{{"D18_ORDER", tables::FieldType::Character, 10, 0}});
    // A negative result sets the missing row apart from a statement that ran and changed no rows.
    QVERIFY(insertOrder(f.sales(), OrderBook::Public, none) < 0);
}

void OrderStorageTest::duplicateNumbersKeepTheirRows()
{
    QTemporaryDir dir;
    WorkFolder folder(dir.path());
    // Acts as one program start on the same folder: connects, takes the notices, then reports the
    // stored duplicates and whether the key holds, as in "2 open" or "1 keyed". The registry is
    // local, so each call makes a new connection.
    auto start = [&](QStringList* notices) {
        sql::Connections registry;
        const int h = sql::connectEmbedded(registry, folder, sql::Database::Sales);
        if (h <= 0) return QStringLiteral("<no connection: %1>").arg(registry.lastError());
        *notices = registry.takeNotices();
        sql::Connection& c = *registry.connection(h);
        std::unique_ptr<tables::MemoryCursor> r;
        c.select(QStringLiteral("select count(*) as n from K18A where D18_ORDER = '2240105001'"), QVariantMap{}, r);
        const QString rows = QString::number(r->integer(u"n"));
        // One number stored twice: the key refuses the second.
        const QString probe = QStringLiteral("insert into K18A (D18_ORDER, D11_CODE) values ('2240199999', 'probe')");
        // Both inserts succeed only when no unique key exists; with the key the second one is
        // refused.
        const bool twice = c.execute(probe) == 1 && c.execute(probe) == 1;
        // Probe rows left behind would themselves be a repeated number and keep the key from being
        // made at a later start.
        c.execute(QStringLiteral("delete from K18A where D11_CODE = 'probe'"));
        return rows + (twice ? QStringLiteral(" open") : QStringLiteral(" keyed"));
    };
    QStringList notices;
    QCOMPARE(start(&notices), QStringLiteral("0 keyed"));
    QVERIFY(notices.isEmpty());
    // A file from before the key: one order number twice.
    {
        // Has its own block so that this registry is gone before start() opens the file again.
        sql::Connections registry;
        sql::Connection& c = *registry.connection(sql::connectEmbedded(registry, folder, sql::Database::Sales));
        QCOMPARE(c.execute(QStringLiteral("drop index \"ux_K18A_D18_ORDER\"")), 1);
        std::unique_ptr<tables::MemoryCursor> idx;
        c.select(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = 'K18A' and sql like '%UNIQUE%'"),
                 QVariantMap{}, idx);
        // Makes sure that no other unique index on K18A is left; one would refuse the double
        // insert below.
        QCOMPARE(idx->recordCount(), 0);
        // Sets the recorded step back so that the next start works through the later steps again
        // and meets the duplicate rows.
        QCOMPARE(c.execute(QStringLiteral("update schema_step set step = 9, pending = ''")), 1);
        QCOMPARE(c.execute(QStringLiteral("insert into K18A (D18_ORDER, D11_CODE) values ('2240105001', 'A'), ('2240105001', 'B')")), 1);
    }
    for (int run = 0; run < 2; ++run) {  // the key is tried again at every start
        // Both rows survive the start, the connection is still usable, and the single notice names
        // the repeated number with its row count.
        QCOMPARE(start(&notices), QStringLiteral("2 open"));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QStringLiteral("K18A")) && notices.first().contains(QStringLiteral("2240105001 (2행)")),
                 qPrintable(notices.first()));
    }
    {
        sql::Connections registry;
        sql::Connection& c = *registry.connection(sql::connectEmbedded(registry, folder, sql::Database::Sales));
        registry.takeNotices();
        // The step count reaches the last step even though the key could not be made, so it does
        // not tell whether the key exists.
        QCOMPARE(sql::schemaStep(c), sql::lastSchemaStep());
        QCOMPARE(c.execute(QStringLiteral("delete from K18A where D11_CODE = 'B'")), 1);
    }
    // With the second row deleted, the next start makes the key without further help and has
    // nothing to report.
    QCOMPARE(start(&notices), QStringLiteral("1 keyed"));
    QVERIFY(notices.isEmpty());
}

// Repeats the clash, both series, the proposal and the full insert over ODBC. A key refusal
// reported by the driver must lead to the next number just as on the embedded connection.
void OrderStorageTest::numberingThroughOdbc()
{
    Orders f;
    const QString problem = startuptest::setUpOdbc(f.dir.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const int native = f.ctx->state.nhnd;
    // Opens the fixture's own sales.db a second time, now through the driver. The native handle is
    // kept so that it can be put back at the end.
    f.ctx->state.nhnd = f.ctx->sql().connect(
        sql::ConnectionSpec::odbc(QStringLiteral("Driver=SQLite3;Database=%1;").arg(f.ctx->folder.resolve(QStringLiteral("sales.db")))));
    QVERIFY2(f.ctx->state.nhnd > 0, qPrintable(f.ctx->sql().lastError()));
    f.publicRow(QStringLiteral("2240105001"), kDay.addDays(-2));  // a clash the day's read cannot see
    // The sequence continues across both tables: 001 is taken, the public sheet stores 002 and the
    // private one 003. Class Z then follows the 003 in K17A with 004, and the proposal gives 004
    // of the public series.
    QCOMPARE(f.take(u'2', true).number, QStringLiteral("2240105002"));
    QCOMPARE(f.take(u'2', false).number, QStringLiteral("2240105003"));
    QCOMPARE(f.take(u'Z', false).number, QStringLiteral("Z240105004"));
    QCOMPARE(f.ctx->programs.run(keys::makeDocu, *f.ctx, {"6", "2024.01.05"}).toString(), QStringLiteral("2240105004"));
    // The insert program names the Hangul columns through the driver too.
    tables::MemoryCursor row(tables::Structure{{"D18_ORDER", tables::FieldType::Character, 10, 0},
                                               {"법인코드", tables::FieldType::Character, 3, 0},
                                               {"D11_CNAME", tables::FieldType::Character, 20, 0},
                                               {"D18_FSTDAY", tables::FieldType::Date, 8, 0},
                                               {"D18_QTY", tables::FieldType::Numeric, 10, 3}});
    // The order number starts empty and is filled in by the lambda below for each candidate. The
    // row has five of the table's columns; insertOrder takes it without the rest.
    row.appendRow({QString(), QStringLiteral("001"), QStringLiteral("한빛 '건설'"), kDay, QVariant::fromValue(Decimal::parse(u"12.345"))});
    row.goTop();
    sql::Connection& odbc = f.sales();
    const TakenNumber t = takeOrderNumber(odbc, u'2', kDay, [&](const QString& n) {
        row.replace(u"D18_ORDER", n);
        return insertOrder(odbc, OrderBook::Public, row);
    });
    QCOMPARE(t.number, QStringLiteral("2240105004"));
    f.ctx->sql().disconnect(f.ctx->state.nhnd);
    // Back on the native handle, so the last queries read over the embedded connection what the
    // driver wrote.
    f.ctx->state.nhnd = native;
    QCOMPARE(f.salesRows("select D18_ORDER from K18A where D18_FSTDAY = ?d order by 1", {{"d", kDay}}),
             (QStringList{"2240105002", "2240105004"}));
    // Quantity 12.345 comes back as 12.35, rounded to two decimals, and the quotes and Hangul text
    // are unchanged.
    QCOMPARE(f.salesValue("select 법인코드, D11_CNAME, D18_QTY from K18A where D18_ORDER = '2240105004'"),
             QStringLiteral("001|한빛 '건설'|12.35"));
}

QTEST_MAIN(OrderStorageTest)
#include "tst_order_storage.moc"
