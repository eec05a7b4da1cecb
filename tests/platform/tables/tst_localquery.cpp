// Local queries: groups, counts, exact sums, least and greatest values, a group's last
// row in a given order, the classic text rules, joins, results in memory and on file.
#include "platform/tables/KeyExpression.h"
#include "platform/tables/LocalQuery.h"
#include "platform/tables/Table.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tables;

namespace {

// The four-character CNO and the C(4) TIME are text, so the tests compare and order them as text:
// "0830" sorts before "0905" because both have four digits.
Structure waybillStructure()
{
    return {{"CNO", FieldType::Character, 4, 0},  {"NAME", FieldType::Character, 10, 0},
            {"SAHO", FieldType::Character, 20, 0}, {"LUBE", FieldType::Numeric, 6, 2},
            {"CHEK", FieldType::Numeric, 1, 0},    {"TIME", FieldType::Character, 4, 0},
            {"CONO", FieldType::Numeric, 3, 0},    {"GOL", FieldType::Character, 8, 0}};
}

// Eight waybills: 5 and 7 have the statuses 1 and 5, record 6 is deleted.
std::unique_ptr<MemoryCursor> waybills()
{
    // Every number that an expected value uses comes from these rows. Waybills 1, 3 and 4 belong
    // to 1234, 2 to 5678 and 8 to 9012; the GOL texts mix plain numbers with "50원", "x" and an
    // empty one to exercise VAL.
    auto c = std::make_unique<MemoryCursor>(waybillStructure());
    c->appendRow({"1234", "김철수", "가나건설", "10.50", 0, "0905", 2, "100"});
    c->appendRow({"5678", "이영희", "다라산업", "8.25", 0, "0830", 5, "50원"});
    c->appendRow({"1234", "김철수", "마바건설", "12.00", 0, "0830", 3, "20"});
    c->appendRow({"1234", "박민수", "바사건설", "9.00", 0, "0905", 1, "x"});
    c->appendRow({"5678", "이영희", "가나건설", "7.75", 1, "0700", 6, "99"});
    c->appendRow({"1234", "김철수", "사아건설", "11.00", 0, "0905", 0, "30"});
    c->appendRow({"5678", "이영희", "마바건설", "6.00", 5, "1200", 7, ""});
    c->appendRow({"9012", "최지훈", "다라산업", "5.50", 0, "1300", 8, "7.5"});
    // Record 6 has status 0 and would pass live(), so its deleted mark alone keeps it out. Were it
    // read, 김철수's sum would be 33.50 instead of 22.50.
    c->go(6);
    c->deleteRecord();
    c->goTop();
    return c;
}

// Tests the status and not the deleted mark, which the cursor's own visibility handles. Both
// together leave records 1, 2, 3, 4 and 8.
bool live(const Cursor& c)
{
    const int chek = c.integer(u"CHEK");
    return chek != 1 && chek != 5;
}

// The rows of a cursor from the top, values trimmed and joined by '|'.
QStringList rows(Cursor& c)
{
    QStringList out;
    c.scan([&](Cursor& r) {
        QStringList parts;
        for (int f = 0; f < r.fieldCount(); ++f) {
            QVariant v = r.value(f);
            // Decimal is not a built-in variant type, so it is recognised by its metatype. Its
            // text keeps trailing zeros, which lets "22.50" check the number of places as well as
            // the value.
            if (v.metaType() == QMetaType::fromType<Decimal>()) parts << v.value<Decimal>().toString();
            else if (v.typeId() == QMetaType::QDate) parts << v.toDate().toString(u"yyyyMMdd");
            else parts << v.toString().trimmed();
        }
        out << parts.join(u'|');
    });
    return out;
}

// Names come in column order with their case as stored: a result in memory keeps "cno" as the
// query wrote it, a table file gives "CNO".
QStringList fieldNames(const Cursor& c)
{
    QStringList out;
    for (const Field& f : c.structure()) out << f.name;
    return out;
}

}  // namespace

// Qt Test runs the private slots one by one and calls a slot named with _data first, to fill the
// rows that QFETCH reads. Each test builds its own cursors, so the order of the tests does not
// matter.
class LocalQueryTest : public QObject {
    Q_OBJECT

private slots:
    void groupsCountSumMinMax_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");
        // Groups come out in key order although no order is asked for. 김철수 has waybills 1 and 3:
        // 10.50 + 12.00 = 22.50, least time 0830 from record 3, greatest 0905 from record 1.
        const QStringList all{"1234|김철수|2|22.50|0830|0905", "1234|박민수|1|9.00|0905|0905",
                              "5678|이영희|1|8.25|0830|0830", "9012|최지훈|1|5.50|1300|1300"};
        QTest::newRow("memory cursor") << "memory" << all;
        QTest::newRow("table file with a deleted record") << "file" << all;
        // The filter takes away customer 9012, whose group is the last expected row.
        QStringList filtered = all;
        filtered.removeLast();
        QTest::newRow("table file under a filter") << "filtered" << filtered;
    }

    void groupsCountSumMinMax()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        auto memory = waybills();
        QTemporaryDir dir;
        // Declared after the directory, so the table is closed before the directory and its files
        // are removed.
        std::unique_ptr<Table> file;
        Cursor* c = memory.get();
        if (source != u"memory") {
            const QString path = dir.filePath("song.dbf");
            Table::create(path, waybillStructure());
            file = Table::open(path);
            // Deleted records are copied too, with their marks. Record 6 thus keeps its number in
            // the file, and the query has to skip it there as it does in memory.
            CopyOptions all;
            all.visibleOnly = false;
            file->appendFrom(*memory, all);
            file->go(6);
            QVERIFY(file->isDeleted());
            // The table's own filter and the query's where() both apply: a row must pass the two
            // of them.
            if (source == u"filtered") file->setFilter([](const Cursor& r) { return r.trimmed(u"CNO") != u"9012"; });
            c = file.get();
        }
        auto result = LocalQuery(*c)
                          .where(live)
                          .groupBy({"CNO", "NAME"})
                          .select("cno")
                          .select("name")
                          .count("회전수")
                          .sum("출하량", "lube")
                          .min("m_time", "time")
                          .max("l_time", "time")
                          .toCursor();
        QCOMPARE(rows(*result), expected);
        QCOMPARE(fieldNames(*result), (QStringList{"cno", "name", "회전수", "출하량", "m_time", "l_time"}));
        // A plain column keeps the type and width of its source, a count becomes N(10,0), and a
        // sum keeps the two places of LUBE's N(6,2) but is widened to ten characters.
        QCOMPARE(result->structure()[0], (Field{"cno", FieldType::Character, 4, 0}));
        QCOMPARE(result->structure()[2], (Field{"회전수", FieldType::Numeric, 10, 0}));
        QCOMPARE(result->structure()[3], (Field{"출하량", FieldType::Numeric, 10, 2}));
    }

    // A grouped column that is not aggregated takes the group's last row; which row is
    // last follows the read order, ties kept in record order.
    void lastRowFollowsTheGivenOrder_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("expected");  // first, last and the last row's record number
        // Customer 1234 has records 1 (가나건설, 0905, cono 2), 3 (마바건설, 0830, cono 3) and 4 (바사건설,
        // 0905, cono 1). In record order the first is 1 and the last is 4.
        QTest::newRow("record order") << QStringList{} << "가나건설|바사건설|4";
        QTest::newRow("time, ties in record order") << QStringList{"time"} << "마바건설|바사건설|4";
        // By time alone the order is 3, 1, 4. With cono as the second key the tie at 0905 turns
        // round to 3, 4, 1, so record 1 becomes the last row.
        QTest::newRow("time, then cono") << QStringList{"time", "cono"} << "마바건설|가나건설|1";
        QTest::newRow("time descending") << QStringList{"time DESC"} << "가나건설|마바건설|3";
        // One text key gives the same order as two keys, because STR pads cono to three
        // characters: "0830  3", "0905  1", "0905  2".
        QTest::newRow("time + str(cono)") << QStringList{"TIME + STR(CONO, 3)"} << "마바건설|가나건설|1";
    }

    void lastRowFollowsTheGivenOrder()
    {
        QFETCH(QStringList, order);
        QFETCH(QString, expected);
        auto c = waybills();
        // The condition leaves one customer and hence one group. saho is neither a key nor an
        // aggregate, so it and lastRecno() must name the same row, while first() takes the other
        // end of the read order.
        auto result = LocalQuery(*c)
                          .where([](const Cursor& r) { return live(r) && r.trimmed(u"CNO") == u"1234"; })
                          .readOrder(order)
                          .groupBy({"cno"})
                          .first("first", "saho")
                          .select("saho")
                          .lastRecno("no")
                          .toCursor();
        QCOMPARE(rows(*result), QStringList{expected});
    }

    // Without groups and aggregates every row comes out, in the order asked for.
    void plainRowsInAGivenOrder()
    {
        auto c = waybills();
        auto result = LocalQuery(*c)
                          .where([](const Cursor& r) { return live(r) && r.trimmed(u"CNO") == u"1234"; })
                          .select("code", "cono")
                          .select("saho")
                          .select("time", "LEFT(TIME, 2) + ':' + SUBSTR(TIME, 3, 2)")
                          .orderBy({"time", "saho"})
                          .toCursor();
        // Both 09:05 rows tie on time, and saho decides: 가나건설 comes before 바사건설 although its cono
        // is the greater one.
        QCOMPARE(rows(*result), (QStringList{"3|마바건설|08:30", "2|가나건설|09:05", "1|바사건설|09:05"}));
        // The width is worked out from the expression: two characters, the colon and two more.
        QCOMPARE(result->structure()[2].width, 5);
    }

    void sumsAreExactDecimals_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("places");  // -1: the column's default
        QTest::addColumn<QString>("expected");
        QStringList tenth;
        for (int i = 0; i < 10; ++i) tenth << "0.100";
        QTest::newRow("0.1 ten times") << tenth << 1 << "1.0";
        QTest::newRow("default keeps the places") << QStringList{"1.110", "0.005"} << -1 << "1.115";
        QTest::newRow("half rounds up") << QStringList{"1.110", "0.005"} << 2 << "1.12";
        QTest::newRow("negative half away from zero") << QStringList{"-1.110", "-0.005"} << 2 << "-1.12";
        QTest::newRow("below half rounds down") << QStringList{"2.004", "0.0"} << 2 << "2.00";
    }

    void sumsAreExactDecimals()
    {
        QFETCH(QStringList, values);
        QFETCH(int, places);
        QFETCH(QString, expected);
        // Each value is stored twice, as exact text in a numeric column and as a double, so that
        // both kinds of sum are checked on the same input.
        MemoryCursor c({{"Q", FieldType::Numeric, 8, 3}, {"D", FieldType::Double, 8, 0}});
        for (const QString& v : values) c.appendRow({v, v.toDouble()});
        LocalQuery q(c);
        q.sum("q", "q");
        // as() shapes the column added just before it, so it has to come before the second sum.
        if (places >= 0) q.as(FieldType::Numeric, 12, places);
        q.sum("d", "d");
        auto result = q.toCursor();
        result->goTop();
        QCOMPARE(result->number(u"q").toString(), expected);
        // A double column adds exactly too (ten 0.1 doubles add up to 1.0, not 0.9999999999999999).
        Decimal exact;
        // The expected double is built from the decimal texts and converted once at the end.
        // Adding doubles here would bring in the very rounding error that the test is to exclude.
        for (const QString& v : values) exact += Decimal::parse(v);
        QCOMPARE(result->value(u"d").toDouble(), exact.toDouble());
    }

    // Korean keys: positions and widths count code-page-949 bytes, a syllable is never cut.
    void koreanKeysCountCp949Bytes()
    {
        MemoryCursor c({{"SAHO", FieldType::Character, 20, 0}, {"LUBE", FieldType::Numeric, 6, 2}});
        c.appendRow({"다라산업", "1"});
        c.appendRow({"가나건설", "2"});
        c.appendRow({"abc가나", "3"});
        c.appendRow({"가나산업", "4"});
        // Five bytes of "가나건설" end in the middle of the third syllable, so the key is "가나"; "가나산업"
        // gives the same key and the two add up to 6.00. "abc가" fills the five bytes exactly.
        auto result = LocalQuery(c).groupBy({"LEFT(SAHO, 5)"}).select("k", "LEFT(SAHO, 5)").sum("lube", "lube").toCursor();
        QCOMPARE(rows(*result), (QStringList{"abc가|3.00", "가나|6.00", "다라|1.00"}));
        QCOMPARE(result->structure()[0].width, 5);

        QTemporaryDir dir;
        const QString path = dir.filePath("k.dbf");
        LocalQuery(c).select("saho", "TRIM(SAHO)").orderBy({"saho DESC"}).toTable(path);
        auto t = Table::open(path);
        // The trimmed column is as wide as its longest value, four syllables of two bytes each,
        // and not SAHO's 20.
        QCOMPARE(t->structure()[0].width, 8);
        QCOMPARE(rows(*t), (QStringList{"다라산업", "가나산업", "가나건설", "abc가나"}));
    }

    void classicTextRules_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // Texts are compared over the length of the shorter one, so "abc" against "ab" looks at
        // two characters and finds them equal.
        QTest::newRow("longer left") << "abc" << "ab" << 0;
        QTest::newRow("longer right") << "ab" << "abc" << 0;
        QTest::newRow("empty matches all") << "" << "x" << 0;
        QTest::newRow("differs within") << "abd" << "abc" << 1;
        QTest::newRow("hangul") << "가나" << "가다라" << -1;
        // A blank is a character like the others: at the third place ' ' is less than '3'.
        // Trimming first would make these two equal.
        QTest::newRow("trailing blanks count") << "12 " << "123" << -1;
    }

    void classicTextRules()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(compareShorter(a, b), expected);
    }

    // A filter through the shorter-text comparison, and numbers from leading digits.
    void classicRulesInAQuery()
    {
        auto c = waybills();
        auto result = LocalQuery(*c)
                          .where([](const Cursor& r) { return live(r) && equalsShorter(r.text(u"CNO"), u"12"); })
                          .count("n")
                          .sum("금액", "VAL(GOL)")
                          .toCursor();
        // "1234" matches "12" over two characters, which picks records 1, 3 and 4. VAL gives 100,
        // 20 and, for "x", 0.
        QCOMPARE(rows(*result), QStringList{"3|120.00"});
        auto all = LocalQuery(*c).where(live).sum("금액", "VAL(GOL)").toCursor();
        // Over the live rows VAL gives 100 + 50 + 20 + 0 + 7.5; "50원" counts as 50 because reading
        // stops at the first character that is no digit.
        QCOMPARE(rows(*all), QStringList{"177.50"});
    }

    void emptyInput()
    {
        auto c = waybills();
        auto none = [](const Cursor&) { return false; };
        auto total = LocalQuery(*c).where(none).count("n").sum("lube", "lube").min("t", "time").toCursor();
        // Aggregates without groups give one row even when nothing was read: count 0, sum 0.00 and
        // an empty least value. With groups there is no key to make a row from, so the result is
        // empty.
        QCOMPARE(rows(*total), QStringList{"0|0.00|"});
        auto grouped = LocalQuery(*c).where(none).groupBy({"cno"}).count("n").toCursor();
        QCOMPARE(grouped->recordCount(), 0);
        QVERIFY(grouped->eof());
    }

    // The vehicle day list in two steps through a scratch table, which reopens here and in
    // python3-dbf.
    void intoScratchTables()
    {
        auto c = waybills();
        QTemporaryDir dir;
        const QString step1 = dir.filePath("car_resu1.dbf"), step2 = dir.filePath("car_resu.dbf");
        LocalQuery(*c)
            .where(live)
            .groupBy({"cno", "name", "time"})
            .select("saho")
            .select("cno")
            .select("name")
            .select("time")
            .sum("출하량", "lube")
            .count("회전수")
            .toTable(step1);
        auto first = Table::open(step1);
        // The five live waybills differ in customer, name or time, so each forms its own group in
        // this step.
        QCOMPARE(first->recordCount(), 5);
        // The first step left 김철수's rows sorted by time, 0830 and then 0905. The last row is
        // therefore the 0905 one, and saho becomes 가나건설; read straight from the waybills, the last
        // would be record 3, 마바건설. The counts of step one are summed here, not counted again.
        LocalQuery(*first)
            .groupBy({"cno", "name"})
            .select("saho")
            .select("cno")
            .select("name")
            .sum("출하량", "출하량")
            .sum("회전수", "회전수")
            .as(FieldType::Numeric, 5, 0)
            .min("m_time", "time")
            .last("last", "time")
            .hidden()
            .orderBy({"m_time", "cno", "name"})
            .toTable(step2);
        auto t = Table::open(step2);
        // The hidden column "last" is not written, and the Latin names are in capitals in the
        // file.
        QCOMPARE(fieldNames(*t), (QStringList{"SAHO", "CNO", "NAME", "출하량", "회전수", "M_TIME"}));
        const QStringList expected{"가나건설|1234|김철수|22.50|2|0830", "다라산업|5678|이영희|8.25|1|0830",
                                   "바사건설|1234|박민수|9.00|1|0905", "다라산업|9012|최지훈|5.50|1|1300"};
        QCOMPARE(rows(*t), expected);

        QByteArray out, err;
        const int rc = testsupport::run(testsupport::systemPython(), {INTEROP_SCRIPT, "read", step2}, &out, &err);
        QVERIFY2(rc == 0, err.constData());
        QStringList python = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(python.size(), 4);
        // The leading blank is the mark of a record that is not deleted.
        QCOMPARE(python[0], " |SAHO=가나건설|CNO=1234|NAME=김철수|출하량=22.50|회전수=2|M_TIME=0830");
    }

    void joinsTwoCursors()
    {
        MemoryCursor cars({{"CNO", FieldType::Character, 4, 0}, {"NAME", FieldType::Character, 10, 0},
                           {"PHONE", FieldType::Character, 13, 0}});
        cars.appendRow({"5678", "이영희", "010-2"});
        cars.appendRow({"3456", "없음", "010-3"});
        cars.appendRow({"1234", "김철수", "010-1"});
        auto c = waybills();
        auto trips = LocalQuery(*c).where(live).groupBy({"cno", "name"}).select("cno").select("name").count("회전수").toCursor();
        // The result follows the order of the left cursor and repeats no key column. Car 3456 has
        // no trips, while 박민수 and 9012 have no car, so these drop out.
        auto joined = join(cars, *trips, {{"cno", "cno"}, {"name", "name"}});
        QCOMPARE(fieldNames(*joined), (QStringList{"CNO", "NAME", "PHONE", "회전수"}));
        QCOMPARE(rows(*joined), (QStringList{"5678|이영희|010-2|1", "1234|김철수|010-1|2"}));

        // The waybills are joined without where(live), so statuses 1 and 5 stay in: records 1 to 5
        // and 7.
        auto named = join(*c, cars, {{"cno", "cno"}}, {"PHONE"});
        QCOMPARE(named->recordCount(), 6);  // the deleted waybill and car 9012 drop out
        // NAME is already a column of the waybills, and a second one of that name is refused.
        QVERIFY_THROWS_EXCEPTION(Error, join(*c, cars, {{"cno", "cno"}}, {"NAME"}));
    }

    void badQueriesAreClearErrors()
    {
        auto c = waybills();
        // In order: an unknown field, a sum over text, an unknown sort column, LEFT without its
        // length, an unfinished expression and a query with no columns. Each closure holds the
        // whole chain, so the error may come from the step itself or from toCursor().
        const std::vector<std::function<void()>> cases{
            [&] { LocalQuery(*c).sum("x", "nosuch").toCursor(); },
            [&] { LocalQuery(*c).sum("x", "saho").toCursor(); },
            [&] { LocalQuery(*c).select("cno").orderBy({"nosuch"}).toCursor(); },
            [&] { LocalQuery(*c).select("cno").readOrder({"LEFT(saho)"}).toCursor(); },
            [&] { LocalQuery(*c).select("cno").groupBy({"cno +"}).toCursor(); },
            [&] { LocalQuery(*c).toCursor(); },
        };
        for (size_t i = 0; i < cases.size(); ++i) {
            try {
                cases[i]();
                QFAIL(qPrintable(QStringLiteral("case %1 did not throw").arg(i)));
            } catch (const Error& e) {
                QVERIFY(!e.message().isEmpty());
            }
        }
    }
};

// Runs the tests without a display. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(LocalQueryTest)
#include "tst_localquery.moc"
