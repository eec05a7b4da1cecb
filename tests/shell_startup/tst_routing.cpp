// The table-routing routine on the embedded files and through ODBC.
#include "OdbcSetup.h"

#include "context/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"
#include "shell/StateLookup.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace shell;

// Exercises 데이타처리, the routine that picks a connection from a table name and then reads, writes,
// updates, deletes or stores a buffer there. The database tests build a fresh Station, fill it
// through addCar, call the routine and check its return value, the work areas and the rows read
// back with plain selects. A return of 1 is success and a negative number is failure. The _data
// slots that call engines() run their test once on SQLite and once through ODBC. initTestCase must
// run first, because it sets the odbcProblem_ that skipWithoutOdbc looks at.
class RoutingTest : public QObject {
    Q_OBJECT

    QTemporaryDir odbcDir_;
    // Empty when the ODBC setup succeeded; otherwise the text that the "odbc" rows fail with.
    QString odbcProblem_;

    // One test's private folder and context. ctx is declared last so that it is destroyed first,
    // while the folder, prompter and clock it was built from still exist.
    struct Station {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        // Fixed, so no result depends on the day the test runs.
        FixedClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
        std::unique_ptr<AppContext> ctx;
    };

    // A context whose nhnd, nhnd1 and nhnd2 reach the three databases, on SQLite
    // directly or through the SQLite ODBC driver.
    std::unique_ptr<Station> station(const QString& engine)
    {
        // Kept on the heap because the context is built from this object's prompter and clock:
        // returning the pointer leaves both at the same address.
        auto s = std::make_unique<Station>();
        s->ctx = std::make_unique<AppContext>(s->dir.path(), s->prompter, s->clock);
        AppContext& ctx = *s->ctx;
        // Same order as the database list in the loop below: Sales goes to nhnd, Shipment to
        // nhnd1, Quality to nhnd2. Reordering one list alone would send tables to the wrong
        // database.
        int* handles[] = {&ctx.state.nhnd, &ctx.state.nhnd1, &ctx.state.nhnd2};
        int i = 0;
        for (sql::Database db : {sql::Database::Sales, sql::Database::Shipment, sql::Database::Quality}) {
            // Runs for both engines. No test creates car or songjang itself, and the ODBC branch
            // reopens the very file this connection leaves behind.
            int h = sql::connectEmbedded(ctx.sql(), ctx.folder, db);
            if (engine == u"odbc") {
                // The direct connection is closed before the driver opens the same file, and h is
                // then replaced, so the state holds the ODBC handle.
                ctx.sql().disconnect(h);
                const QString file = sql::embeddedPath(ctx.folder, db);
                h = ctx.sql().connect(sql::ConnectionSpec::odbc(QStringLiteral("Driver=SQLite3;Database=%1;").arg(file)));
            }
            *handles[i++] = h;
        }
        return s;
    }

    static int cars(AppContext& ctx)
    {
        // Counts straight on the shipment connection, past the routine under test, so it is an
        // independent check. If the select yields no cursor the result is -1, which no expected
        // count equals.
        std::unique_ptr<tables::MemoryCursor> c;
        ctx.sql().select(ctx.state.nhnd1, QStringLiteral("select count(*) as n from car"), QVariantMap{}, c);
        return c ? c->integer(u"n") : -1;
    }

    static QString addCar(AppContext& ctx, const QString& cno, const QString& name)
    {
        // The values travel as ?v_ parameters resolved by the lookup, which is what lets a name
        // such as O'Neil through unharmed.
        const QString stmt = QStringLiteral("insert into car (cno, name, bincar) values (?v_cno, ?v_name, ?v_bincar)");
        const QVariantMap v{{"v_cno", cno}, {"v_name", name}, {"v_bincar", QVariant::fromValue(Decimal(1250, 2))}};
        // Success gives an empty string and failure gives the connection's error text, so
        // comparing with QString() prints the database's own message when an insert fails.
        return 데이타처리(ctx, stmt, QStringLiteral("car"), {}, {}, QStringLiteral("W"), sql::lookupFrom(v)) == 1
                   ? QString()
                   : ctx.sql().lastError(ctx.state.nhnd1);
    }

    void engines()
    {
        // Shared by the database tests' _data slots. The tag is compared in station() and in
        // skipWithoutOdbc(), so a new engine needs a branch in station(), or it would run on plain
        // SQLite.
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("odbc") << QStringLiteral("odbc");
    }

    void skipWithoutOdbc(const QString& engine)
    {
        // A failed driver setup counts as a test failure, not as a skip; the "sqlite" rows are
        // unaffected.
        if (engine == u"odbc" && !odbcProblem_.isEmpty()) QFAIL(qPrintable(odbcProblem_));
    }

private slots:
    // The result is stored instead of checked here, so a machine without a working driver still
    // runs the SQLite rows.
    void initTestCase() { odbcProblem_ = startuptest::setUpOdbc(odbcDir_.path()); }

    void routeByWords_data()
    {
        // The route column is the name of the state's handle, and an empty string means that no
        // routing word matched.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("route");
        QTest::newRow("tovr110") << "tovr110" << "nhnd";
        QTest::newRow("TOVR110") << "TOVR110" << "nhnd";
        // Blanks after the name do not stop a match.
        QTest::newRow("trailing blank") << "TOVR150 " << "nhnd";
        QTest::newRow("K18A") << "K18A" << "nhnd";
        QTest::newRow("hangul word") << "월급여대장" << "nhnd";
        QTest::newRow("songjang") << "songjang" << "nhnd1";
        // Matching respects case: songjang is a routing word but Songjang is not. tovr110 and
        // TOVR110 both route, yet that does not extend to mixed case here.
        QTest::newRow("Songjang matches nothing") << "Songjang" << "";
        QTest::newRow("Car matches nothing") << "Car" << "";
        // A routing word may stand anywhere in the name: im_carlist contains car and so goes to
        // nhnd1.
        QTest::newRow("car inside a longer name") << "im_carlist" << "nhnd1";
        QTest::newRow("YEJUNG") << "YEJUNG" << "nhnd1";
        QTest::newRow("jego") << "jego_day" << "nhnd2";
        // The name holds both tovr (nhnd) and songjang (nhnd1). The order of the routing rows
        // decides, so reordering them can change where a table goes.
        QTest::newRow("earlier row wins") << "tovr_songjang" << "nhnd";
        QTest::newRow("wator") << "wator" << "nhnd1";
        QTest::newRow("goljae") << "goljae" << "nhnd";
        QTest::newRow("siment") << "siment" << "nhnd";
        QTest::newRow("거래처정보") << "거래처정보" << "nhnd";
        QTest::newRow("mdesign") << "mdesign" << "nhnd2";
        QTest::newRow("unknown") << "zipcode" << "";
    }
    void routeByWords()
    {
        QFETCH(QString, table);
        QFETCH(QString, route);
        // Needs no station: routing depends on the name alone and no connection is touched.
        QCOMPARE(routeOf(table), route);
    }

    void readsIntoCursor_data() { engines(); }
    void readsIntoCursor()
    {
        QFETCH(QString, engine);
        skipWithoutOdbc(engine);
        auto s = station(engine);
        AppContext& ctx = *s->ctx;
        // A usable handle is positive. Checking it first reports a failed connection as such, not
        // as a puzzling insert error.
        QVERIFY2(ctx.state.nhnd1 > 0, qPrintable(ctx.sql().lastError()));
        QCOMPARE(addCar(ctx, "1234", "최운전"), QString());
        QCOMPARE(addCar(ctx, "5678", "O'Neil"), QString());  // a quote is a value, not statement text

        // A condition bound from the caller's variables, then from the program-wide state.
        ctx.state.ccno = QStringLiteral("5678");
        // No lookup is passed, so ?ccno resolves to the 5678 in ctx.state.ccno and the second car
        // alone comes back.
        QCOMPARE(데이타처리(ctx, "cno, name", "car", "cno = ?ccno", "t_car", "R"), 1);
        // A successful read makes the result's area the current one.
        tables::Cursor* c = ctx.data().current();
        QCOMPARE(ctx.data().aliasOf(ctx.data().currentArea()), QStringLiteral("t_car"));
        QCOMPARE(c->recordCount(), 1);
        QCOMPARE(c->trimmed(u"name"), QStringLiteral("O'Neil"));
        QCOMPARE(c->fieldCount(), 2);

        // "*" and an empty condition: every column, every row.
        QCOMPARE(데이타처리(ctx, "*", "car", "", "t_car", "R"), 1);
        // The alias t_car is reused: its one-row result has been replaced by both cars.
        QCOMPARE(ctx.data().area("t_car")->recordCount(), 2);
        // addCar never fills carno, so finding it shows that "*" brought all columns and not just
        // those written.
        QVERIFY(ctx.data().area("t_car")->fieldIndex(u"carno") >= 0);

        // No rows: an empty cursor under the name.
        QCOMPARE(데이타처리(ctx, "*", "car", "cno = ?none", "t_none", "R", sql::lookupFrom({{"none", "0000"}})), 1);
        QVERIFY(ctx.data().area("t_none")->eof());

        // Into the alias of an open view: the same area now holds the result set.
        ctx.data().open(5, QStringLiteral("im_car"), std::make_unique<tables::MemoryCursor>(tables::Structure{}));
        QCOMPARE(데이타처리(ctx, "cno", "car", "cno = ?one", "im_car", "R", sql::lookupFrom({{"one", "1234"}})), 1);
        QCOMPARE(ctx.data().areaOf("im_car"), 5);
        QCOMPARE(ctx.data().area(5)->trimmed(u"cno"), QStringLiteral("1234"));
    }

    void writesUpdatesDeletes_data() { engines(); }
    void writesUpdatesDeletes()
    {
        QFETCH(QString, engine);
        skipWithoutOdbc(engine);
        auto s = station(engine);
        AppContext& ctx = *s->ctx;
        QCOMPARE(addCar(ctx, "1234", "최운전"), QString());
        QCOMPARE(addCar(ctx, "5678", "정기사"), QString());

        // W and U route by the table name alone: car on the sales connection does not exist.
        QVERIFY(데이타처리(ctx, "insert into car (cno) values (?v)", "tovr110", "", "", "W", sql::lookupFrom({{"v", "9999"}})) < 0);
        // The refused insert did not fall through to the shipment database's car either.
        QCOMPARE(cars(ctx), 2);

        // One lookup serves the update, the read and the delete below; ctx.state.ccno is not set
        // in this test.
        QVariantMap v{{"v_name", "새기사"}, {"ccno", "1234"}};
        QCOMPARE(데이타처리(ctx, "update car set name = ?v_name where cno = ?ccno", "car", "", "", "U",
                            sql::lookupFrom(v)),
                 1);
        QCOMPARE(데이타처리(ctx, "name", "car", "cno = ?ccno", "t_car", "R", sql::lookupFrom(v)), 1);
        QCOMPARE(ctx.data().area("t_car")->trimmed(u"name"), QStringLiteral("새기사"));

        // D with an empty condition deletes nothing and fails; with one it deletes that row.
        QVERIFY(데이타처리(ctx, "", "car", "", "", "D") < 0);
        QCOMPARE(cars(ctx), 2);
        QCOMPARE(데이타처리(ctx, "", "car", "cno = ?ccno", "", "D", sql::lookupFrom(v)), 1);
        QCOMPARE(cars(ctx), 1);
    }

    // Only the system's fixed statements: a value written into the text, a second
    // statement or a comment is refused before anything is sent.
    void valuesNeverStandInText()
    {
        // One engine is enough, since a refused statement never reaches a driver.
        auto s = station(QStringLiteral("sqlite"));
        AppContext& ctx = *s->ctx;
        QCOMPARE(addCar(ctx, "1234", "최운전"), QString());
        // The members follow the argument order of 데이타처리; the alias is t_bad throughout.
        struct Case {
            const char *select, *table, *where, *work;
        };
        // The bad text is placed in turn in the condition, the table name and the statement,
        // because all three end up in the SQL.
        const Case cases[] = {
            {"*", "car", "cno = '1234'", "R"},
            {"*", "car", "cno = ?ccno; delete from car", "R"},
            {"*", "car where 1 = 1 --", "", "R"},
            {"*", "car", "cno = ?ccno -- and more", "R"},
            {"update car set name = 'x' where cno = ?ccno", "car", "", "U"},
            {"insert into car (cno) values (?v); delete from car", "car", "", "W"},
            {"", "car", "1 = 1 /* all */", "D"},
        };
        // Both names used in the cases have values, so a refusal cannot come from an unbound
        // parameter.
        const QVariantMap v{{"ccno", "1234"}, {"v", "9"}};
        for (const Case& c : cases) {
            QVERIFY2(데이타처리(ctx, c.select, c.table, c.where, "t_bad", c.work, sql::lookupFrom(v)) < 0, c.where);
            // The message must speak of parameters (매개변수) or of the table name (테이블 이름). A syntax
            // error from the database would also be negative, but would mean the text had been
            // sent.
            QVERIFY2(ctx.sql().lastError(ctx.state.nhnd1).contains(QStringLiteral("매개변수")) ||
                         ctx.sql().lastError(ctx.state.nhnd1).contains(QStringLiteral("테이블 이름")),
                     qPrintable(ctx.sql().lastError(ctx.state.nhnd1)));
        }
        QCOMPARE(ctx.data().areaOf("t_bad"), 0);
        QCOMPARE(cars(ctx), 1);
        std::unique_ptr<tables::MemoryCursor> r;
        // Read past the routine: the name is unchanged, so the update to 'x' did not run.
        QCOMPARE(ctx.sql().select(ctx.state.nhnd1, "select name from car", QVariantMap{}, r), 1);
        QCOMPARE(r->trimmed(u"name"), QStringLiteral("최운전"));
    }

    void storesPrintedWaybill_data() { engines(); }
    void storesPrintedWaybill()
    {
        QFETCH(QString, engine);
        skipWithoutOdbc(engine);
        auto s = station(engine);
        AppContext& ctx = *s->ctx;
        using tables::Field;
        using tables::FieldType;
        // The field names are upper case while the select below uses lower case, so buffer fields
        // and table columns have to pair up regardless of case.
        auto row = std::make_unique<tables::MemoryCursor>(tables::Structure{
            {"DATE", FieldType::Date, 8, 0},       {"CONO", FieldType::Numeric, 4, 0},
            {"SAHO", FieldType::Character, 40, 0}, {"LUBE", FieldType::Numeric, 6, 2},
            {"법인코드", FieldType::Character, 3, 0}, {"공장코드", FieldType::Character, 3, 0},
            {"S_PRT", FieldType::Numeric, 1, 0}});  // not a songjang column: left out
        row->appendRow({QDate(2026, 3, 2), 7, QStringLiteral("한빛건설(주)"), QVariant::fromValue(Decimal(1825, 2)),
                        "001", "001", 2});
        // The session takes ownership and row is empty from here on; the routine finds the buffer
        // by its alias.
        ctx.data().open(0, QStringLiteral("tsong_prt"), std::move(row));

        // For P the alias names the source of the data, whereas for R it names the destination.
        // Statement and condition stay empty.
        QVERIFY2(데이타처리(ctx, "", "songjang", "", "tsong_prt", "P") == 1,
                 qPrintable(ctx.sql().lastError(ctx.state.nhnd1)));
        std::unique_ptr<tables::MemoryCursor> c;
        QCOMPARE(ctx.sql().select(ctx.state.nhnd1, "select cono, saho, lube, date from songjang", QVariantMap{}, c), 1);
        QCOMPARE(c->recordCount(), 1);
        QCOMPARE(c->integer(u"cono"), 7);
        QCOMPARE(c->trimmed(u"saho"), QStringLiteral("한빛건설(주)"));
        QCOMPARE(c->number(u"lube"), Decimal(1825, 2));

        // The same waybill again breaks the unique key; a missing buffer stores nothing.
        QVERIFY(데이타처리(ctx, "", "songjang", "", "tsong_prt", "P") < 0);
        QVERIFY(데이타처리(ctx, "", "songjang", "", "no_such_alias", "P") < 0);
        // Still one waybill after the two failed calls, so neither left a partial row.
        QCOMPARE(ctx.sql().select(ctx.state.nhnd1, "select count(*) as n from songjang", QVariantMap{}, c), 1);
        QCOMPARE(c->integer(u"n"), 1);
    }

    void failureLeavesCallerState_data() { engines(); }
    void failureLeavesCallerState()
    {
        QFETCH(QString, engine);
        skipWithoutOdbc(engine);
        auto s = station(engine);
        AppContext& ctx = *s->ctx;
        QCOMPARE(addCar(ctx, "1234", "최운전"), QString());
        QCOMPARE(데이타처리(ctx, "cno", "car", "", "t_car", "R"), 1);
        // Remembered so that the failures below can be shown not to move the caller to another
        // area.
        const int area = ctx.data().currentArea();

        // A bad column, a table the database lacks, a name with no route, an unknown work code.
        QVERIFY(데이타처리(ctx, "nosuchcolumn", "car", "", "t_car", "R") < 0);
        QVERIFY(데이타처리(ctx, "*", "wator", "", "t_wator", "R") < 0);
        QVERIFY(데이타처리(ctx, "*", "Songjang", "", "t_song", "R") < 0);
        QVERIFY(데이타처리(ctx, "", "car", "", "", "X") < 0);
        // After all four failures the same area is selected, t_car keeps its row and no alias has
        // been opened for the failed reads.
        QCOMPARE(ctx.data().currentArea(), area);
        QCOMPARE(ctx.data().area("t_car")->recordCount(), 1);
        QCOMPARE(ctx.data().areaOf("t_wator"), 0);
        QCOMPARE(ctx.data().areaOf("t_song"), 0);

        // A named handle serves a table name without a routing word.
        QCOMPARE(데이타처리(ctx, "*", "Songjang", "", "t_song", "R", {}, "nhnd1"), 1);

        // A connection that failed: negative, nothing made.
        ctx.sql().disconnect(ctx.state.nhnd1);
        QVERIFY(데이타처리(ctx, "*", "car", "", "t_gone", "R") < 0);
        QCOMPARE(ctx.data().areaOf("t_gone"), 0);
    }

    void stateNamesBind()
    {
        // A bare state is enough, as name lookup needs neither a context nor a database.
        ProgramState s;
        initialize(s, Edition::ReadyMix, QDate(2024, 2, 15), 1);
        // Every name the statements bind is known, whatever its case.
        QCOMPARE(stateValue(s, "V_법인코드").toString(), QStringLiteral("001"));
        QCOMPARE(stateValue(s, "v_공장코드").toString(), QStringLiteral("001"));
        // The ready-mix edition spans the month: 15 February 2024 gives the 1st to the 29th, 2024
        // being a leap year.
        QCOMPARE(stateValue(s, "s_date").toDate(), QDate(2024, 2, 1));
        QCOMPARE(stateValue(s, "E_DATE").toDate(), QDate(2024, 2, 29));
        QCOMPARE(stateValue(s, "yydate").toString(), QStringLiteral("2024.02.15"));
        QCOMPARE(stateValue(s, "ip_pos").toInt(), 1);
        QVERIFY(stateValue(s, "bp_cnt").canConvert<Decimal>());
        // An unknown name yields an invalid QVariant, which keeps it apart from a known name whose
        // value is empty.
        QVERIFY(!stateValue(s, "no_such_name").isValid());
        // Guards the loop below, which would pass without checking anything if the list were
        // empty.
        QVERIFY(stateNames().size() > 300);
        for (const QString& n : stateNames()) QVERIFY2(stateValue(s, n).isValid(), qPrintable(n));
    }
};

QTEST_GUILESS_MAIN(RoutingTest)
#include "tst_routing.moc"
