/*
 * Checks the ground the rest of the program stands on: code page 949 text and its byte widths,
 * exact decimals, file lookup that ignores case, and the prompter that answers from a script. Most
 * text and number checks are table driven: Qt Test runs the slot ending in _data first, then calls
 * its partner once per row, and QFETCH reads the columns by name. The folder tests work in
 * temporary directories that vanish with their scope. No test here needs a window.
 */
#include "common/Cp949.h"
#include "common/Decimal.h"
#include "common/Prompter.h"
#include "common/WorkFolder.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class CommonTests : public QObject {
    Q_OBJECT
private slots:
    void cp949RoundTrip_data();
    void cp949RoundTrip();
    void cp949AgreesWithIcu();
    void cp949Widths_data();
    void cp949Widths();
    void cp949Slice();
    void decimalParseAndRound_data();
    void decimalParseAndRound();
    void decimalArithmetic();
    void decimalFromDouble_data();
    void decimalFromDouble();
    void decimalOrderAcrossScales_data();
    void decimalOrderAcrossScales();
    void decimalNeverWraps_data();
    void decimalNeverWraps();
    void workFolderResolvesCaseAndBackslashes();
    void workFolderPrefersTheFolderThatHoldsTheFile();
    void scriptedPrompterRecordsAndAnswers();
};

void CommonTests::cp949RoundTrip_data()
{
    // The name and type given here must match the QFETCH in the partner slot, or the fetch fails
    // at run time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "AB 12" << QByteArray("AB 12");
    QTest::newRow("common syllable") << "가" << QByteArray("\xB0\xA1");
    // An extended syllable outside EUC-KR; code page 949 has it, "CP949" in ICU does not.
    QTest::newRow("extended syllable") << "똠" << QByteArray("\x8C\x63");
    // The literal is split before B because a hex escape takes every hex digit that follows.
    // Written together, E5B would be read as one oversized escape.
    QTest::newRow("mixed") << "A현장B" << QByteArray("A\xC7\xF6\xC0\xE5" "B");
}

void CommonTests::cp949RoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp949::encode(text), bytes);
    QCOMPARE(cp949::decode(bytes), text);
}

void CommonTests::cp949AgreesWithIcu()
{
    QString sample = QStringLiteral("출하관리 시스템 (주)똠방각하 123 아스콘");
    // A second, independent converter supplies the expected bytes, so a mistake shared by encode()
    // and decode() cannot hide behind a clean round trip.
    QStringEncoder enc(cp949::kConverterName);
    // A converter that is not available stops the test here, before its output is used as the
    // reference.
    QVERIFY(enc.isValid());
    QByteArray icu = enc.encode(sample);
    QCOMPARE(cp949::encode(sample), icu);
    QCOMPARE(cp949::decode(icu), sample);
}

void CommonTests::cp949Widths_data()
{
    QTest::addColumn<QString>("text");
    // The width counts encoded bytes, not characters: a Hangul syllable takes two and an ASCII
    // letter one.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("padRight");
    QTest::addColumn<QString>("padLeft");
    QTest::newRow("fits") << "AB" << 4 << "AB" << "AB  " << "  AB";
    // A and 가 use three of the four bytes, and 나 would need two more. The cut therefore stops at
    // three, and both pads fill the last byte with a space.
    QTest::newRow("no half syllable") << "A가나" << 4 << "A가" << "A가 " << " A가";
    QTest::newRow("exact") << "가나" << 4 << "가나" << "가나" << "가나";
    QTest::newRow("zero") << "가" << 0 << "" << "" << "";
    // One byte cannot hold a syllable, so the cut is empty and the pads return a single space to
    // keep the width.
    QTest::newRow("syllable at width one") << "가" << 1 << "" << " " << " ";
    // Outside the code page: written as one '?', and a surrogate pair is never split.
    QTest::newRow("emoji is one byte") << QString::fromUtf8("A😀B") << 2 << QString::fromUtf8("A😀") << QString::fromUtf8("A😀")
                                       << QString::fromUtf8("A😀");
    // Two bytes for the syllable and one for the replacement mark make exactly three, so nothing
    // is cut or padded.
    QTest::newRow("unmapped is one byte") << QString::fromUtf8("가\u0E01") << 3 << QString::fromUtf8("가\u0E01")
                                          << QString::fromUtf8("가\u0E01") << QString::fromUtf8("가\u0E01");
}

void CommonTests::cp949Widths()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, left);
    QFETCH(QString, padRight);
    QFETCH(QString, padLeft);
    QCOMPARE(cp949::left(text, bytes), left);
    QCOMPARE(cp949::padRight(text, bytes), padRight);
    QCOMPARE(cp949::padLeft(text, bytes), padLeft);
    // The size is counted in encoded bytes: 가나 at width 4 must give 4, although it is only two
    // characters.
    QCOMPARE(cp949::fit(text, bytes).size(), bytes);
    QCOMPARE(cp949::width(padRight), bytes);
}

void CommonTests::cp949Slice()
{
    QByteArray raw = cp949::encode(QStringLiteral("12가나34"));
    // Positions count from 1. The digits fill bytes 1 and 2, the two syllables bytes 3 to 6, and
    // 34 bytes 7 and 8.
    QCOMPARE(cp949::slice(raw, 3, 4), QStringLiteral("가나"));
    // A length that runs past the end is cut to what is there, while a start past the end or at 0,
    // as below, gives an empty text.
    QCOMPARE(cp949::slice(raw, 7, 10), QStringLiteral("34"));
    QCOMPARE(cp949::slice(raw, 20, 2), QString());
    QCOMPARE(cp949::slice(raw, 0, 2), QString());
}

void CommonTests::decimalParseAndRound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "12.345" << 2 << "12.35" << true;
    // Halves round away from zero on both sides, so -12.345 becomes -12.35 and not -12.34.
    QTest::newRow("negative half away") << "-12.345" << 2 << "-12.35" << true;
    QTest::newRow("blank is zero") << "  " << 2 << "0.00" << true;
    QTest::newRow("leading point") << ".5" << 0 << "1" << true;
    QTest::newRow("plus sign") << "+3" << 1 << "3.0" << true;
    QTest::newRow("junk") << "12a" << 0 << "0" << false;
    // Twenty digits exceed the 64-bit range, which ends near 9.22e18, so the text is refused with
    // 0 instead of wrapping.
    QTest::newRow("too many digits") << "12345678901234567890" << 0 << "0" << false;
}

void CommonTests::decimalParseAndRound()
{
    QFETCH(QString, text);
    QFETCH(int, places);
    QFETCH(QString, expected);
    QFETCH(bool, ok);
    // Starts as true, so the rows with bad text prove that parse() clears the flag itself.
    bool parsed = true;
    Decimal d = Decimal::parse(text, &parsed);
    QCOMPARE(parsed, ok);
    QCOMPARE(d.toString(places), expected);
}

void CommonTests::decimalArithmetic()
{
    // 0.1 added ten times is exactly 1, unlike binary floating point.
    Decimal sum;
    for (int i = 0; i < 10; ++i) sum += Decimal::parse(u"0.1");
    QCOMPARE(sum, Decimal::fromInt(1));
    QCOMPARE((Decimal::parse(u"2.82") - Decimal::parse(u"1.5")).toString(), QStringLiteral("1.32"));
    // The exact product is 3.375, which rounds to 3.38.
    QCOMPARE((Decimal::parse(u"1.5") * Decimal::parse(u"2.25")).toString(2), QStringLiteral("3.38"));
    QCOMPARE(Decimal::parse(u"10").dividedBy(Decimal::parse(u"3"), 2).toString(), QStringLiteral("3.33"));
    // Dividing by zero yields zero at the requested places and does not throw, so callers get no
    // signal of it.
    QCOMPARE(Decimal::parse(u"1").dividedBy(Decimal(), 2).toString(), QStringLiteral("0.00"));
    // Unlike parse(), which refuses 12a as a whole, leading() keeps the number at the front and
    // ignores the rest.
    QCOMPARE(Decimal::leading(u"12ab").toString(), QStringLiteral("12"));
    QVERIFY(Decimal::parse(u"1.50") == Decimal::parse(u"1.5"));
    QVERIFY(Decimal::parse(u"-0.01") < Decimal());
    // A double beyond the range turns into zero here, whereas the arithmetic tested in
    // decimalNeverWraps() throws.
    QCOMPARE(Decimal::fromDouble(1e30, 2).toString(), QStringLiteral("0.00"));
    // At the edges of the range: exact, not wrapped.
    QCOMPARE(Decimal(INT64_MIN, 2).toString(), QStringLiteral("-92233720368547758.08"));
    // Half of the largest value ends in 903.5, and the half rounds up to 904.
    QCOMPARE(Decimal(INT64_MAX, 0).dividedBy(Decimal(2, 0), 0).toString(), QStringLiteral("4611686018427387904"));
    QCOMPARE(Decimal(1, 0).dividedBy(Decimal(3, 0), 18).toString(), QStringLiteral("0.333333333333333333"));
    // At 17 places 9.5 needs 9.5e17 units and fits. One more place would need 9.5e18, which is the
    // first overflow case further down.
    QCOMPARE(Decimal(95, 1).rounded(17).toString(), QStringLiteral("9.50000000000000000"));
    QCOMPARE(cp949::encode(QString::fromUtf8("A😀B")), QByteArray("A?B"));
}

void CommonTests::decimalFromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("expected");
    // Halves that binary floating point stores a hair below the written value.
    QTest::newRow("1.005") << 1.005 << 2 << "1.01";
    QTest::newRow("2.675") << 2.675 << 2 << "2.68";
    QTest::newRow("negative -2.675") << -2.675 << 2 << "-2.68";
    QTest::newRow("1.0005 to 3") << 1.0005 << 3 << "1.001";
    QTest::newRow("exact half") << 0.125 << 2 << "0.13";
    // Guards the other side: whatever lifts 1.005 to 1.01 must be too small to lift 0.1249 to
    // 0.13.
    QTest::newRow("below half") << 0.1249 << 2 << "0.12";
    QTest::newRow("whole") << 42.0 << 0 << "42";
    QTest::newRow("tiny") << 1e-9 << 2 << "0.00";
    QTest::newRow("out of range") << 1e30 << 2 << "0.00";
}

void CommonTests::decimalFromDouble()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, expected);
    QCOMPARE(Decimal::fromDouble(value, places).toString(), expected);
}

void CommonTests::decimalOrderAcrossScales_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");  // sign of a - b
    // The stored units are -15 and -125, so comparing them without aligning the places would give
    // the wrong order.
    QTest::newRow("negative, mixed scales") << "-1.5" << "-1.25" << -1;
    QTest::newRow("equal, mixed scales") << "-2.50" << "-2.5" << 0;
    // Written in hundredths the large value would need 1e19 units, beyond 64 bits, so the
    // comparison must manage without a plain 64-bit alignment.
    QTest::newRow("large whole against cents") << "100000000000000000" << "0.01" << 1;
    QTest::newRow("large negative against cents") << "-100000000000000000" << "0.01" << -1;
    QTest::newRow("large against many places") << "9000000000" << "0.000000001" << 1;
}

void CommonTests::decimalOrderAcrossScales()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const Decimal x = Decimal::parse(a), y = Decimal::parse(b);
    // Ordering and equality are separate operators, so both are checked on each pair and have to
    // agree.
    const auto c = x <=> y;
    QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), order);
    QCOMPARE(x == y, order == 0);
}

void CommonTests::decimalNeverWraps_data()
{
    // Each operation's result lies beyond the 64-bit units at its places.
    QTest::addColumn<int>("op");
    // The number is an index into the ops array of the partner slot, so rows and array must keep
    // the same order.
    QTest::newRow("9.5 at 18 places") << 0;
    QTest::newRow("sum") << 1;
    QTest::newRow("difference") << 2;
    // The lowest 64-bit value has no positive counterpart: its negation is one more than the
    // maximum.
    QTest::newRow("negated lowest") << 3;
    QTest::newRow("product") << 4;
    QTest::newRow("quotient") << 5;
    QTest::newRow("19 places") << 6;
    // The sum itself is small, but bringing 10 to 18 places takes 1e19 units, so the overflow
    // arises while aligning.
    QTest::newRow("aligned for a sum") << 7;
}

void CommonTests::decimalNeverWraps()
{
    QFETCH(int, op);
    const Decimal max(INT64_MAX, 0), min(INT64_MIN, 0);
    // Wrapping each operation in a function delays it until the macro below calls it, so the
    // exception is thrown where it is expected.
    const std::function<Decimal()> ops[] = {
        [] { return Decimal(95, 1).rounded(18); },
        [&] { return max + Decimal(1, 0); },
        [&] { return min - Decimal(1, 0); },
        [&] { return -min; },
        [&] { return max * Decimal(2, 0); },
        [&] { return max.dividedBy(Decimal(1, 2), 0); },
        [] { return Decimal(5, 0).rounded(19); },
        [] { return Decimal(10, 0) + Decimal(1, 18); },
    };
    QVERIFY_THROWS_EXCEPTION(DecimalOverflow, ops[op]());
}

void CommonTests::workFolderResolvesCaseAndBackslashes()
{
    QTemporaryDir tmp;
    testsupport::writeFile(tmp.path() + "/MADBF/Hoching.DBF", "x");
    WorkFolder wf(tmp.path());
    // The result carries the spelling found on disk, not the one asked for, and backslashes become
    // slashes.
    QCOMPARE(wf.resolve(u"madbf\\HOCHING.dbf"), tmp.path() + "/MADBF/Hoching.DBF");
    QVERIFY(wf.exists(u"MaDbF\\hoching.dbf"));
    // A missing tail keeps the existing head's case and the rest as written.
    QCOMPARE(wf.resolve(u"madbf\\New\\X.TXT"), tmp.path() + "/MADBF/New/X.TXT");
    QVERIFY(wf.touch(u"rodod.$$$"));
    QVERIFY(wf.exists(u"RODOD.$$$"));
    QVERIFY(wf.erase(u"RODOD.$$$"));
    QVERIFY(!wf.exists(u"rodod.$$$"));
    // Erasing a file that does not exist counts as success, so callers need not check for it
    // first.
    QVERIFY(wf.erase(u"never-there.txt"));
}

void CommonTests::workFolderPrefersTheFolderThatHoldsTheFile()
{
    // Two folders whose names differ only in case; the file is in one of them.
    QTemporaryDir tmp;
    // These folders are distinct only on a case-sensitive file system. This one starts empty, so a
    // lookup that settled on it would miss both files.
    QVERIFY(QDir().mkpath(tmp.path() + "/MADBF"));
    testsupport::writeFile(tmp.path() + "/madbf/Hoching.DBF", "x");
    testsupport::writeFile(tmp.path() + "/MaDbF/Other.DBF", "y");
    WorkFolder wf(tmp.path());
    QCOMPARE(wf.resolve(u"Madbf\\hoching.dbf"), tmp.path() + "/madbf/Hoching.DBF");
    // MADBF exists under exactly this name but lacks the file, so the lookup has to go on to the
    // other spellings.
    QCOMPARE(wf.resolve(u"MADBF\\OTHER.DBF"), tmp.path() + "/MaDbF/Other.DBF");
    // An exact name still wins over a case-insensitive one.
    testsupport::writeFile(tmp.path() + "/MADBF/Hoching.DBF", "z");
    QCOMPARE(wf.resolve(u"MADBF\\Hoching.DBF"), tmp.path() + "/MADBF/Hoching.DBF");
}

void CommonTests::scriptedPrompterRecordsAndAnswers()
{
    ScriptedPrompter p;
    // Answers are queued before the question is asked and are used up by it.
    p.no();
    QVERIFY(!p.confirm(QStringLiteral("삭제 확인"), QStringLiteral("삭제 하시겠습니까?")));
    QCOMPARE(p.last().title, QStringLiteral("삭제 확인"));
    QCOMPARE(p.last().icon, prompt::Icon::Question);
    QCOMPARE(p.last().buttons, prompt::Buttons::YesNo);
    // A notice needs no script.
    p.tell(QStringLiteral("t"), QStringLiteral("x"));
    QCOMPARE(p.last().text, QStringLiteral("x"));
    p.answer(prompt::Answer::TimedOut);
    QCOMPARE(p.ask({"a", "b", prompt::Buttons::YesNo, prompt::Icon::Question, 3000}), prompt::Answer::TimedOut);
    QCOMPARE(p.last().timeoutMs, 3000);
    p.answer(-1);
    QCOMPARE(p.pick({"list", {"code"}, {}, 0}), -1);
    // Each question so far had its scripted answer, and the notice does not count as a question.
    QCOMPARE(p.unscripted(), 0);

    // An unscripted question, pick or choice answers nothing and calls the failure
    // hook (which test programs set to fail the running test).
    QStringList failures;
    // Collects the messages here, so the three unanswered calls below can be checked without
    // failing this test.
    p.setFailure([&](const QString& what) { failures << what; });
    QVERIFY(!p.confirm(QStringLiteral("삭제"), QStringLiteral("지울까요?")));
    QCOMPARE(p.pick({"목록", {"code"}, {{"1"}}, 0}), -1);
    QCOMPARE(p.choose({"선택", "고르세요", {"가", "나"}, 1}), -1);
    QCOMPARE(failures, (QStringList{"unscripted question: 삭제 / 지울까요?", "unscripted pick list: 목록",
                                    "unscripted choice: 선택 / 고르세요"}));
    QCOMPARE(p.unscripted(), 3);
}

// Nothing here creates a widget, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(CommonTests)
#include "tst_common.moc"
