// Cursor navigation, orders from key expressions and work areas, on in-memory cursors.
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/KeyExpression.h"

#include <QtTest>

using namespace tables;

namespace {

// Widths and decimals matter beyond storage: expected key texts and the numericKey calls in the
// seek test rely on QTY being 8 wide with 2 decimals, and byte-cutting cases rely on NAME's
// ten-byte width.
Structure sampleStructure()
{
    return {{QStringLiteral("CODE"), FieldType::Character, 6, 0},
            {QStringLiteral("NAME"), FieldType::Character, 10, 0},
            {QStringLiteral("QTY"), FieldType::Numeric, 8, 2},
            {QStringLiteral("DDATE"), FieldType::Date, 8, 0},
            {QStringLiteral("OK"), FieldType::Logical, 1, 0}};
}

// Five records; record 3 is deleted.
std::unique_ptr<MemoryCursor> sample()
{
    // Values follow the structure's field order. The rows include a lower-case code, two equal
    // dates, a blank date and a negative number, so that the order tests below have ties and edge
    // values to sort. Changing a value here shifts expected lists in many tests.
    auto c = std::make_unique<MemoryCursor>(sampleStructure());
    c->appendRow({"C3", "다나", "12.5", QDate(2024, 3, 2), true});
    c->appendRow({"A1", "가나", "-3", QDate(2024, 1, 9), false});
    c->appendRow({"B2", "deleted", "100", QDate(2023, 12, 31), true});
    c->appendRow({"a0", "똠얌", "7.25", QDate(2024, 1, 9), true});
    c->appendRow({"B9", "나", "0.5", QDate(), false});
    // deleteRecord works on the current record, so the move must come first. B2 has the largest
    // QTY and OK set, so a test that forgot to hide it would show it at once.
    c->go(3);
    c->deleteRecord();
    c->goTop();
    return c;
}

// Codes of the visible records in the cursor's order.
QStringList walk(Cursor& c)
{
    QStringList out;
    c.scan([&](Cursor& r) { out << r.trimmed(u"CODE"); });
    return out;
}

QStringList walkBack(Cursor& c)
{
    QStringList out;
    // Stepping back from the first visible record raises bof but leaves the cursor on that record.
    // The loop therefore has to test bof before reading, or the first code would be collected
    // again.
    for (c.goBottom(); !c.bof(); c.skip(-1)) out << c.trimmed(u"CODE");
    return out;
}

}  // namespace

// Each test builds its own cursors, so no state passes between tests and they can run in any
// order. Qt Test runs a slot once per row of the slot with the same name and _data appended.
class CursorTest : public QObject {
    Q_OBJECT

private slots:
    void navigationHidesDeleted()
    {
        auto c = sample();
        QCOMPARE(walk(*c), (QStringList{"C3", "A1", "a0", "B9"}));
        QCOMPARE(walkBack(*c), (QStringList{"B9", "a0", "A1", "C3"}));
        QCOMPARE(c->visibleCount(), 4);
        // Hiding is a setting of the cursor, not of the records: switching it off brings B2 back
        // into both the count and the walk, and switching it on hides it again.
        c->setHideDeleted(false);
        QCOMPARE(c->visibleCount(), 5);
        QCOMPARE(walk(*c).size(), 5);
        // Moving past either end.
        c->setHideDeleted(true);
        c->goBottom();
        c->skip();
        QVERIFY(c->eof());
        // At the end the record number is one past the physical count, deleted record included: 5
        // + 1 = 6, although four records are visible.
        QCOMPARE(c->recno(), 6);
        c->goTop();
        c->skip(-1);
        QVERIFY(c->bof());
        QCOMPARE(c->trimmed(u"CODE"), QStringLiteral("C3"));
        c->go(99);
        QVERIFY(c->eof());
        QCOMPARE(c->trimmed(u"CODE"), QString());  // blank at EOF
    }

    void filterAndLocate()
    {
        auto c = sample();
        c->setFilter([](const Cursor& r) { return r.logical(u"OK"); });
        // B2 passes the filter too, since its OK is true, but deletion still hides it: both
        // conditions apply together.
        QCOMPARE(walk(*c), (QStringList{"C3", "a0"}));
        QVERIFY(c->locate([](const Cursor& r) { return r.number(u"QTY") > Decimal(10, 0); }));
        QCOMPARE(c->trimmed(u"CODE"), QStringLiteral("C3"));
        // The last argument continues the search after the current record instead of restarting.
        // What remains is a0 with 7.25, while B2 with 100 is hidden, so nothing matches and the
        // cursor ends at eof.
        QVERIFY(!c->locate([](const Cursor& r) { return r.number(u"QTY") > Decimal(10, 0); }, true));
        QVERIFY(c->eof());
        c->clearFilter();
        QCOMPARE(c->visibleCount(), 4);
    }

    void keyOrders_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("codes");
        // Case counts in a plain text key: capitals sort before small letters, so a0 comes last.
        // Under UPPER it becomes A0 and comes first.
        QTest::newRow("field") << "CODE" << false << QStringList{"A1", "B9", "C3", "a0"};
        QTest::newRow("upper") << "UPPER(code)" << false << QStringList{"a0", "A1", "B9", "C3"};
        QTest::newRow("descending") << "UPPER(CODE)" << true << QStringList{"C3", "B9", "A1", "a0"};
        QTest::newRow("number sorts by value") << "QTY" << false << QStringList{"A1", "B9", "a0", "C3"};
        // Right-aligned text sorts by its padding: 0.50 and 7.25 have six leading spaces, -3.00
        // and 12.50 have five. A space sorts before a minus and a minus before a digit, so -3
        // lands between 7.25 and 12.5, unlike the numeric key above.
        QTest::newRow("str orders as text") << "STR(QTY, 10, 2)" << false << QStringList{"B9", "a0", "A1", "C3"};
        QTest::newRow("sum of numbers") << "QTY + 5" << false << QStringList{"A1", "B9", "a0", "C3"};
        // A1 and a0 share 9 January 2024, so the appended code decides between them. B9 has no
        // date and goes ahead of all dated records.
        QTest::newRow("dtos then code, blank date first") << "DTOS(DDATE) + CODE" << false
                                                          << QStringList{"B9", "A1", "a0", "C3"};
        // With no code in the key the two equal dates tie, and record order decides: record 2
        // before record 4.
        QTest::newRow("date key") << "DDATE" << false << QStringList{"B9", "A1", "a0", "C3"};
        QTest::newRow("hangul text") << "NAME" << false << QStringList{"A1", "B9", "C3", "a0"};
        // The keys become 3C, 1A, 0a and 9B, so the digit leads the sort and the letter comes
        // second.
        QTest::newRow("substr") << "SUBSTR(CODE, 2, 1) + LEFT(CODE, 1)" << false << QStringList{"a0", "A1", "C3", "B9"};
        QTest::newRow("trim and literal") << "TRIM(CODE) + '-' + ALLTRIM(NAME)" << false
                                          << QStringList{"A1", "B9", "C3", "a0"};
        // Four letters are enough to name a function, and SUBSTR without a length takes the rest
        // of the text.
        QTest::newRow("abbreviated function") << "SUBS(CODE, 2)" << false << QStringList{"a0", "A1", "C3", "B9"};
        // False sorts before true, with ties again in record order: records 2 and 5, then 1 and 4.
        QTest::newRow("logical") << "OK" << false << QStringList{"A1", "B9", "C3", "a0"};
    }

    void keyOrders()
    {
        QFETCH(QString, expression);
        QFETCH(bool, descending);
        QFETCH(QStringList, codes);
        auto c = sample();
        setOrder(*c, expression, descending);
        QCOMPARE(walk(*c), codes);
        // Walking backward must mirror the forward walk exactly, equal keys included, so the same
        // list is reused in reverse.
        std::reverse(codes.begin(), codes.end());
        QCOMPARE(walkBack(*c), codes);
    }

    void numericKeysOrderByValue()
    {
        MemoryCursor c({{QStringLiteral("V"), FieldType::Numeric, 8, 2}});
        // Negatives are the hard case, because as text -10 and -3 would compare by their digits
        // and not by size. The key has to put the larger magnitude first below zero and last above
        // it.
        for (const char* v : {"3", "-10", "0", "-3", "12.5", "-0.5", "100"}) c.appendRow({v});
        setOrder(c, QStringLiteral("V"));
        QStringList got;
        c.scan([&](Cursor& r) { got << r.number(u"V").toString(); });
        QCOMPARE(got, (QStringList{"-10.00", "-3.00", "-0.50", "0.00", "3.00", "12.50", "100.00"}));
    }

    void keyTextCountsBytes_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("key");
        // Positions and lengths count two bytes per Hangul syllable. Three bytes of 똠얌 cover 똠 and
        // half of 얌, and the half is dropped.
        QTest::newRow("left keeps whole syllables") << "LEFT(NAME, 3)" << QStringLiteral("똠");
        // Bytes 2 to 5 begin in the second half of 똠, which is skipped. Then come 얌 in bytes 3 and
        // 4 and one padding space in byte 5.
        QTest::newRow("substr skips a cut syllable") << "SUBSTR(NAME, 2, 4)" << QStringLiteral("얌 ");
        QTest::newRow("substr by bytes") << "SUBSTR(NAME, 3, 2)" << QStringLiteral("얌");
        // Without further arguments STR gives ten characters and no decimals, so 7.25 becomes a 7
        // behind nine spaces.
        QTest::newRow("str default width") << "STR(QTY)" << QStringLiteral("         7");
        // 7.25 needs four characters; a width of three is filled with asterisks rather than
        // cutting the number.
        QTest::newRow("str overflow") << "STR(QTY, 3, 2)" << QStringLiteral("***");
        QTest::newRow("field width") << "QTY" << QStringLiteral("    7.25");
    }

    void keyTextCountsBytes()
    {
        QFETCH(QString, expression);
        QFETCH(QString, key);
        auto c = sample();
        c->go(4);
        // compileKey checks the expression against the cursor's fields and returns a function,
        // which is then applied to the current record, number 4.
        QCOMPARE(compileKey(*c, expression)(*c), key);
    }

    void badExpressions_data()
    {
        // The rows cover an empty expression, unknown fields and functions, wrong argument types
        // and counts, mixed types in a sum, and unfinished or surplus syntax.
        QTest::addColumn<QString>("expression");
        for (const char* e : {"", "NOSUCH", "UPPER(QTY)", "CODE + QTY", "LEFT(CODE)", "FOO(CODE)", "'open",
                              "CODE +", "(CODE", "CODE CODE", "DTOS(CODE)", "STR(CODE)"})
            QTest::newRow(e) << QString::fromUtf8(e);
    }

    void badExpressions()
    {
        QFETCH(QString, expression);
        auto c = sample();
        // The returned key is never called, so the error has to come from compiling, before any
        // record is read.
        QVERIFY_THROWS_EXCEPTION(Error, compileKey(*c, expression));
    }

    void seekAndOrderUpkeep()
    {
        auto c = sample();
        setOrder(*c, QStringLiteral("UPPER(CODE)"));
        // By default a seek matches the start of the key. B2 would be the first B, but it is
        // deleted, so the seek lands on B9.
        QVERIFY(c->seek(QStringLiteral("B")));
        QCOMPARE(c->trimmed(u"CODE"), QStringLiteral("B9"));
        QVERIFY(!c->seek(QStringLiteral("B2")));  // deleted, hidden
        QVERIFY(c->eof());
        // An exact seek compares the whole key. CODE is six wide, so A1 needs its four trailing
        // spaces; without them the same code is not found.
        QVERIFY(c->seek(QStringLiteral("A1    "), true));
        QVERIFY(!c->seek(QStringLiteral("A1"), true));
        // A replaced key moves the record; appended records join the order.
        QVERIFY(c->seek(QStringLiteral("A0")));
        // The key is UPPER(CODE), so A0 found record 4, whose code is a0. Its new key sends it
        // from the front of the order to the end.
        c->replace(u"CODE", QStringLiteral("Z0"));
        QCOMPARE(walk(*c), (QStringList{"A1", "B9", "C3", "Z0"}));
        c->appendRecord({{"CODE", "B5"}});
        QCOMPARE(walk(*c), (QStringList{"A1", "B5", "B9", "C3", "Z0"}));
        c->skip(0);
        QVERIFY(c->seek(QStringLiteral("C3")));
        c->skip();
        QCOMPARE(c->trimmed(u"CODE"), QStringLiteral("Z0"));
        // An empty expression removes the order, and the walk returns to record order with the
        // appended B5 last. With no order there is nothing to seek in, so seek throws.
        setOrder(*c, QString());
        QCOMPARE(walk(*c), (QStringList{"C3", "A1", "Z0", "B9", "B5"}));
        QVERIFY_THROWS_EXCEPTION(Error, c->seek(QStringLiteral("A")));
        // A number is sought through its key text.
        setOrder(*c, QStringLiteral("QTY"));
        // Width and decimals must be those of the field, 8 and 2, or the key text would not match.
        // The Decimal holds units and places: -300 with 2 is -3.00.
        QVERIFY(c->seek(numericKey(Decimal(-300, 2), 8, 2), true));
        QCOMPARE(c->trimmed(u"CODE"), QStringLiteral("A1"));
        QVERIFY(c->seek(numericKey(Decimal(725, 2), 8, 2), true));
        QCOMPARE(c->trimmed(u"CODE"), QStringLiteral("Z0"));
    }

    void orderedScanOfManyRecordsIsNotQuadratic()
    {
        MemoryCursor c({{QStringLiteral("K"), FieldType::Numeric, 8, 0}});
        // 7919 shares no factor with 50000, so the products run through 0 to 49999 once each in
        // scattered order. The largest product is about 396 million and fits an int.
        for (int i = 0; i < 50000; ++i) c.appendRow({(i * 7919) % 50000});
        setOrder(c, QStringLiteral("K"));
        int n = 0;
        Decimal last(-1, 0);
        bool sorted = true;
        c.scan([&](Cursor& r) {
            // Keys are distinct, so strictly greater is the right test; last starts at -1 to let
            // key 0 pass.
            sorted = sorted && r.number(u"K") > last;
            last = r.number(u"K");
            ++n;
        });
        QCOMPARE(n, 50000);
        QVERIFY(sorted);
    }

    void orderFollowsManyReplaces()
    {
        MemoryCursor c({{QStringLiteral("K"), FieldType::Numeric, 6, 0}});
        // The fixed seed repeats the same sequence of moves on each run, so a failure can be
        // reproduced.
        QRandomGenerator rng(5);
        for (int i = 0; i < 200; ++i) c.appendRow({rng.bounded(1000)});
        setOrder(c, QStringLiteral("K"));
        c.goTop();
        for (int i = 0; i < 500; ++i) {
            c.go(1 + rng.bounded(200));
            c.replace(u"K", rng.bounded(1000));
            // The step is -1, 0 or 1, taken right after the replaced key may have moved the record
            // within the order.
            c.skip(rng.bounded(3) - 1);  // positions must stay consistent after each move
        }
        QList<qint64> forward, backward;
        c.scan([&](Cursor& r) { forward << r.number(u"K").units(); });
        // Prepending turns the backward walk into ascending order, so it can be compared directly
        // with the forward list.
        for (c.goBottom(); !c.bof(); c.skip(-1)) backward.prepend(c.number(u"K").units());
        QCOMPARE(forward.size(), 200);
        QVERIFY(std::is_sorted(forward.begin(), forward.end()));
        QCOMPARE(backward, forward);
    }

    // A filter, condition or key that throws leaves the cursor reading the records it points at.
    void throwingCallbacksLeaveCursorSound_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("filter") << "filter";
        QTest::newRow("locate") << "locate";
        QTest::newRow("order key") << "order";
        QTest::newRow("key of an appended record") << "appended";
    }

    void throwingCallbacksLeaveCursorSound()
    {
        QFETCH(QString, where);
        auto c = sample();
        // Record 2 holds A1, so a callback meets one good record, C3, before it throws. BAD is for
        // the record appended later.
        auto refuse = [](const Cursor& r) {
            if (r.trimmed(u"CODE") == u"A1" || r.trimmed(u"CODE") == u"BAD") throw Error(QStringLiteral("refused"));
            return true;
        };
        auto key = [refuse](const Cursor& r) { return refuse(r) ? r.text(u"CODE") : QString(); };
        if (where == u"filter") {
            c->setFilter(refuse);
            QVERIFY_THROWS_EXCEPTION(Error, walk(*c));
            c->clearFilter();
        } else if (where == u"locate") {
            // Negated, the condition is false for a record that does not throw, so the search
            // passes C3 and reaches A1.
            QVERIFY_THROWS_EXCEPTION(Error, c->locate([refuse](const Cursor& r) { return !refuse(r); }));
        } else if (where == u"order") {
            c->setOrder(key);
            // Setting the order does not compute keys yet; the first move does, and that is where
            // the error appears.
            QVERIFY_THROWS_EXCEPTION(Error, c->goTop());
            c->setOrder({});
        } else {
            c->go(2);
            // A1 must be gone before the order is set, so that the keys build cleanly and the
            // later failure can come only from the appended record.
            c->replace(u"CODE", QStringLiteral("A2"));
            c->setOrder(key);
            QCOMPARE(walk(*c), (QStringList{"A2", "B9", "C3", "a0"}));
            c->appendRecord({{"CODE", "BAD"}});
            QVERIFY_THROWS_EXCEPTION(Error, c->goTop());
            // Going to a record by number works even while its key cannot be computed. Giving
            // record 6 a usable code lets the next walk build the order again.
            c->go(6);
            c->replace(u"CODE", QStringLiteral("B5"));
            QCOMPARE(walk(*c), (QStringList{"A2", "B5", "B9", "C3", "a0"}));
            // The checks below expect the unchanged sample, but here record 2 is now A2 and a
            // sixth record exists.
            return;
        }
        c->go(1);
        QCOMPARE(c->trimmed(u"CODE"), QStringLiteral("C3"));
        QCOMPARE(walk(*c), (QStringList{"C3", "A1", "a0", "B9"}));
    }

    void numberOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Decimal>("number");
        QTest::newRow("decimals kept") << "12.5" << Decimal(125, 1);
        QTest::newRow("leading digits") << "  -3.25kg" << Decimal(-325, 2);
        QTest::newRow("whole") << "42" << Decimal(42, 0);
        QTest::newRow("junk") << "x1" << Decimal(0, 0);
        // Five whole digits leave room for thirteen decimals within the eighteen.
        QTest::newRow("places beyond 18 digits dropped") << "12345.1234567890123456789" << Decimal(123451234567890123LL, 13);
    }

    void numberOfText()
    {
        QFETCH(QString, text);
        QFETCH(Decimal, number);
        MemoryCursor c({{QStringLiteral("T"), FieldType::Character, 30, 0}, {QStringLiteral("M"), FieldType::Memo, 10, 0}});
        // The same text goes into a character field and a memo, since both must read as the same
        // number.
        c.appendRow({text, text});
        c.goTop();
        QCOMPARE(c.number(u"T"), number);
        QCOMPARE(c.number(u"M"), number);
    }

    // A binary double is taken as the decimal it prints as, then rounded half away from zero.
    void doublesRoundAsWritten_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<Decimal>("stored");
        // The nearest double to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. Taken as printed, 1.005 rounds to 1.01.
        QTest::newRow("1.005") << 1.005 << Decimal(101, 2);
        QTest::newRow("2.675") << 2.675 << Decimal(268, 2);
        QTest::newRow("-1.005") << -1.005 << Decimal(-101, 2);
        // 0.125 is exact in binary, so this row tests the tie rule alone: away from zero gives
        // 0.13, where rounding to even would give 0.12.
        QTest::newRow("0.125") << 0.125 << Decimal(13, 2);
        QTest::newRow("1.004") << 1.004 << Decimal(100, 2);
        QTest::newRow("tiny") << 1e-9 << Decimal(0, 2);
        QTest::newRow("sum with binary residue") << 0.1 + 0.2 << Decimal(30, 2);
    }

    void doublesRoundAsWritten()
    {
        QFETCH(double, value);
        QFETCH(Decimal, stored);
        MemoryCursor c({{QStringLiteral("Q"), FieldType::Numeric, 10, 2}});
        c.appendBlank();
        c.replace(u"Q", value);
        QCOMPARE(c.number(u"Q"), stored);
    }

    void integerOutOfRangeIsRefused()
    {
        MemoryCursor c({{QStringLiteral("I"), FieldType::Integer, 4, 0}});
        c.appendRow({7});
        c.goTop();
        QVERIFY_THROWS_EXCEPTION(Error, c.replace(u"I", 3000000000LL));
        // One below the smallest 32-bit value, given as text, is refused like the number above,
        // and the stored 7 survives both attempts.
        QVERIFY_THROWS_EXCEPTION(Error, c.replace(u"I", QStringLiteral("-2147483649")));
        QCOMPARE(c.integer(u"I"), 7);
        c.replace(u"I", -2147483647LL - 1);
        QCOMPARE(c.value(u"I").toLongLong(), -2147483648LL);
        // An amount beyond the range of int is no int.
        MemoryCursor amounts({{QStringLiteral("AMT"), FieldType::Numeric, 12, 0}});
        amounts.appendRow({5000000000LL});
        amounts.goTop();
        QCOMPARE(amounts.number(u"AMT"), Decimal(5000000000LL, 0));
        // The field itself holds five thousand million without trouble; reading it as an int
        // throws instead of wrapping.
        QVERIFY_THROWS_EXCEPTION(Error, amounts.integer(u"AMT"));
    }

    void appendFromByName()
    {
        auto src = sample();
        MemoryCursor dst({{QStringLiteral("name"), FieldType::Character, 4, 0},
                          {QStringLiteral("qty"), FieldType::Character, 6, 0},
                          {QStringLiteral("EXTRA"), FieldType::Numeric, 3, 0}});
        src->go(2);
        // Fields are paired by name regardless of case, and only the visible records are copied,
        // so deleted B2 is left out.
        QCOMPARE(dst.appendFrom(*src), 4);
        QCOMPARE(src->recno(), 2);  // source position kept
        dst.go(1);
        QCOMPARE(dst.text(u"NAME"), QStringLiteral("다나"));
        // The number is written with its field's two decimals and then padded to the six
        // characters of the target.
        QCOMPARE(dst.text(u"QTY"), QStringLiteral("12.50 "));
        QCOMPARE(dst.number(u"EXTRA"), Decimal(0, 0));
        // Record 3 here is the source's record 4, because B2 was skipped.
        dst.go(3);
        QCOMPARE(dst.text(u"NAME"), QStringLiteral("똠얌"));
        // Appending a cursor to itself doubles it once.
        QCOMPARE(dst.appendFrom(dst), 4);
        QCOMPARE(dst.recordCount(), 8);
    }

    void workAreas()
    {
        DataSession s;
        QCOMPARE(s.firstFreeArea(), 1);
        QCOMPARE(s.currentArea(), 1);
        QVERIFY(!s.current());
        s.open(4, QStringLiteral("chul_song"), sample());
        s.open(9, QStringLiteral("hoching"), sample());
        QCOMPARE(s.areaOf(QStringLiteral("CHUL_SONG")), 4);
        QCOMPARE(s.area(QStringLiteral("Hoching")), s.area(9));
        s.select(QStringLiteral("chul_song"));
        QCOMPARE(s.currentArea(), 4);
        QVERIFY(s.current() == s.area(4));
        // The alias moves: closed in area 4 first.
        s.open(5, QStringLiteral("CHUL_SONG"), sample());
        QVERIFY(!s.area(4));
        QCOMPARE(s.areaOf(QStringLiteral("chul_song")), 5);
        // Opening into an area replaces what it held.
        auto* before = s.area(9);
        // The new sample is built before the session lets go of the old cursor, so the two
        // addresses must differ. The old pointer is only compared afterwards, never followed.
        s.open(9, QStringLiteral("other"), sample());
        QVERIFY(s.area(9) != before);
        QCOMPARE(s.areaOf(QStringLiteral("hoching")), 0);
        QCOMPARE(s.firstFreeArea(), 1);
        // Selecting 0 means the lowest free area, here 1; opening into 0 further down picks its
        // area the same way.
        s.select(0);
        QCOMPARE(s.currentArea(), 1);
        QVERIFY_THROWS_EXCEPTION(Error, s.select(QStringLiteral("nosuch")));
        QVERIFY_THROWS_EXCEPTION(Error, s.select(32768));
        // A text of digits is taken as an area number rather than an alias.
        s.select(QStringLiteral("9"));
        QCOMPARE(s.currentArea(), 9);
        // Session options reach the open areas and those opened later.
        s.setHideDeleted(false);
        QCOMPARE(s.area(9)->visibleCount(), 5);
        s.open(0, QStringLiteral("all"), sample());
        QCOMPARE(s.area(QStringLiteral("all"))->visibleCount(), 5);
        s.close(QStringLiteral("all"));
        QVERIFY(!s.area(1));
        s.closeAll();
        QVERIFY(!s.area(5) && !s.area(9));
    }
};

QTEST_GUILESS_MAIN(CursorTest)
#include "tst_cursor.moc"
