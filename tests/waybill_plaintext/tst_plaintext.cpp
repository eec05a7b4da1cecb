// The plain-text waybill: pages from buffers written by python3-dbf, compared byte for
// byte in REPORT.txt and on the printer device, and the boxes of a print that fails.
#include "common/Cp949.h"
#include "platform/devices/LinePrinter.h"
#include "platform/tables/DataSession.h"
#include "waybill/PlainTextPrint.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Lines = QMap<int, QByteArray>;

QByteArray sp(int n) { return QByteArray(n, ' '); }
// Widths on the page count bytes, not characters: a Hangul syllable takes two bytes in CP949.
QByteArray t(const QString& s) { return cp949::encode(s); }
// The text blank-padded to n bytes.
QByteArray pad(const QString& s, int n) { return t(s) + sp(n - cp949::width(s)); }
// Wraps a text in the printer commands ESC W1 and ESC W0. The hex escape ends at the W, since W is
// no hex digit.
QByteArray W(const QByteArray& s) { return "\x1bW1" + s + "\x1bW0"; }

// Field list for the script that writes the tables: name, type and width, with decimals for
// numbers. The failures test cuts f_carno out of this text, so keep its spelling and spacing in
// step.
const char* kBufferSpec =
    "date D; code N(4,0); nuge1 N(4,0); bhap C(95); hyun C(40); s_hyun C(60); saho C(40); cno C(4);"
    "name C(10); time C(8); lube N(8,2); nuge2 N(9,2); gol C(20); simen C(20); f_carno C(4); h_tel C(20);"
    "s_tel C(20); remk C(40)";
const char* kPlantSpec = "시멘c C(12); 골재c C(12); 잔골c C(12); 혼화c C(12); 기타 C(30); 출하자 C(10); 비고1 C(8)";

QVariantMap baseRecord()
{
    return {{"date", "2026-12-26"}, {"code", "7"},          {"nuge1", "12"},        {"bhap", "25-240-15"},
            {"hyun", "서울현장"},    {"s_hyun", "정문 우측"}, {"saho", "대한건설"},    {"cno", "1234"},
            {"name", "김기사"},      {"time", "0930"},       {"lube", "6"},          {"nuge2", "1234.5"},
            {"gol", "굵은골재25"},   {"simen", "보통시멘트"}, {"f_carno", "5678"},     {"h_tel", "031-123-4567"},
            {"s_tel", "02-987-6543"}};
}

QVariantMap plantRecord()
{
    // The blanks around 기타 are there on purpose: the page prints it trimmed. 비고1 is left out and
    // stays blank.
    return {{"시멘c", "한일"}, {"골재c", "파주"},   {"잔골c", "여주"},
            {"혼화c", "동남"}, {"기타", "  특기 없음  "}, {"출하자", "홍길동"}};
}

// Line 19 with the product parts given.
QByteArray line19(const QByteArray& kind, const QByteArray& strength, const QByteArray& slump, const QByteArray& size,
                  const QByteArray& cement = pad("보통시멘트", 12))
{
    // The parts must come in at full width: 12 bytes for kind, 3 for strength, 2 each for slump
    // and size, 12 for cement. Nothing is padded here.
    return sp(5) + kind + sp(2) + strength + "MPa" + sp(3) + slump + t("㎝") + sp(6) + size + t("㎜") + sp(7) + cement;
}

// The base record's page, line by line (empty lines left out).
Lines basePage()
{
    return {
        {1, W(sp(4))},
        {2, W(sp(4)) + sp(38) + W(" 7- 12")},
        {4, sp(39) + W("2026") + sp(2) + W("12") + sp(2) + W("26")},
        {6, W(pad("대한건설", 30))},
        {8, sp(27) + W(t("서울현장-") + pad("정문 우측", 22))},
        {10, sp(30) + W("1234") + sp(6) + W(pad("김기사", 10))},
        {12, sp(35) + W("09") + sp(11) + W("30")},
        {15, sp(20) + W("    6.0") + sp(12) + W("1,234.5")},
        {19, line19(pad("굵은골재25", 12), "240", "15", "25")},
        {20, sp(51) + sp(10)},
        {23, sp(5) + t("시멘트: ") + pad("한일", 12) + t("   굵은골재: ") + pad("파주", 12)},
        {24, sp(5) + t("잔골재: ") + pad("여주", 12) + t("   혼 화 제: ") + pad("동남", 12)},
        {25, sp(5) + t("기  타: 특기 없음")},
        {28, sp(47) + W(pad("홍길동", 10))},
        {36, sp(3) + t("(A밧차5678호 다음)   ") + pad("031-123-4567", 20)},
    };
}

// Builds the 47 lines of a page. A number missing from the map gives an empty line, which still
// has its ESC W0 and its line feed.
QByteArray page(const Lines& lines)
{
    QByteArray out;
    for (int i = 1; i <= 47; ++i) out += "\x1bW0" + lines.value(i) + '\n';
    return out;
}

// A station folder with tables written by an outside program, so the code under test reads files
// it did not make itself.
struct Station : testsupport::ContextFixture {
    QString path(const QString& name) const { return dir.filePath(name); }

    void writeTable(const QString& name, const char* spec, const QList<QVariantMap>& rows)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QJsonArray array;
        for (const QVariantMap& r : rows) array.append(QJsonObject::fromVariantMap(r));
        QByteArray err;
        const int rc = testsupport::run(testsupport::systemPython(),
                                        {QStringLiteral(DBF_SCRIPT), "write", path(name), QString::fromUtf8(spec),
                                         QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))},
                                        nullptr, &err);
        // A failed QVERIFY2 leaves only this helper, not the test that called it. That is why
        // page() and failures() ask currentTestFailed() after setUp.
        QVERIFY2(rc == 0, err.constData());
    }
    void open(int area, const QString& alias, const QString& name)
    {
        ctx->data().openTable(area, alias, path(name), tables::OpenMode::Shared);
    }
    // Both buffers and the plant record in their areas; `buffer` holds the record, the
    // other buffer a different one.
    void setUp(const QString& buffer, const QVariantMap& record, const char* spec = kBufferSpec)
    {
        QVariantMap other = record;
        other["saho"] = "다른 버퍼";
        writeTable("SODBF/SONG2_PRT.DBF", spec, {buffer == "2" ? record : other});
        writeTable("SODBF/SONG3_PRT.DBF", spec, {buffer == "2" ? other : record});
        writeTable("MADBF/HOCHING.DBF", kPlantSpec, {plantRecord()});
        // The area numbers and aliases are those under which the print looks for its tables: 17
        // for buffer "2", 18 for buffer "3", 9 for the plant record.
        open(17, "SONG2_PRT", "SODBF/SONG2_PRT.DBF");
        open(18, "song3_prt", "SODBF/SONG3_PRT.DBF");
        open(9, "hoching", "MADBF/HOCHING.DBF");
        printerTo("lpt1.out");
    }
    void printerTo(const QString& device)
    {
        // Calling this again replaces the whole file, so a test can point LPT1 elsewhere after
        // setUp.
        testsupport::writeFile(path("devices.ini"), "[printer]\r\nLPT1=" + device.toUtf8() + "\r\n");
    }
};

}  // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

private slots:
    void page_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<Lines>("lines");  // lines that differ from the base page

        const QByteArray gol = pad("굵은골재25", 12);
        const QByteArray mortar = t("   몰  탈   ");
        const QByteArray mark1 = W("XXXXXX"), mark2 = W(t("비매품")) + sp(38) + W(" 7- 12");

        QTest::newRow("song3_prt, no mark") << "3" << QVariantMap{} << Lines{};
        QTest::newRow("SONG2_PRT") << "2" << QVariantMap{} << Lines{};
        QTest::newRow("mark by strength 16")
            << "3" << QVariantMap{{"bhap", "25-16 -15"}} << Lines{{1, mark1}, {2, mark2}, {19, line19(gol, "16 ", "15", "25")}};
        QTest::newRow("strength 18 unmarked")
            << "3" << QVariantMap{{"bhap", "25-18 -15"}} << Lines{{19, line19(gol, "18 ", "15", "25")}};
        QTest::newRow("mark by slump 10")
            << "3" << QVariantMap{{"bhap", "25-240-10"}} << Lines{{1, mark1}, {2, mark2}, {19, line19(gol, "240", "10", "25")}};
        // An empty product text is both mortar and marked. In the next row only the size is
        // missing, which gives mortar without a mark.
        QTest::newRow("blank product text")
            << "3" << QVariantMap{{"bhap", ""}} << Lines{{1, mark1}, {2, mark2}, {19, line19(mortar, "   ", "  ", "  ")}};
        QTest::newRow("mortar product text")
            << "3" << QVariantMap{{"bhap", "  -240-15"}} << Lines{{19, line19(mortar, "240", "15", "  ")}};
        // The name and its hyphen take 11 of the 31 bytes, so 20 are left and the address stops
        // after "후 2".
        QTest::newRow("site name of 10 bytes")
            << "3" << QVariantMap{{"hyun", "부산현장01"}, {"s_hyun", "정문에서 좌회전 후 200m 직진"}}
            << Lines{{8, sp(27) + W(t("부산현장01-정문에서 좌회전 후 2"))}};
        // 30 bytes and the hyphen fill the 31, so no address is printed. The blanks around the
        // stored name are not counted.
        QTest::newRow("site name of 30 bytes")
            << "3" << QVariantMap{{"hyun", " 가나다라마바사아자차카타파하거 "}}
            << Lines{{8, sp(27) + W(t("가나다라마바사아자차카타파하거-"))}};
        // The name itself is not cut: 34 bytes and the hyphen print in full, past the usual 31.
        QTest::newRow("long site name")
            << "2" << QVariantMap{{"hyun", "가나다라마바사아자차카타파하거너더"}}
            << Lines{{8, sp(27) + W(t("가나다라마바사아자차카타파하거너더-"))}};
        QTest::newRow("month and day blank-padded")
            << "3" << QVariantMap{{"date", "2026-03-05"}} << Lines{{4, sp(39) + W("2026") + sp(2) + W(" 3") + sp(2) + W(" 5")}};
        // A missing date prints blanks of the same widths, 4, 2 and 2, so the columns stay in
        // place.
        QTest::newRow("no date") << "3" << QVariantMap{{"date", ""}}
                                 << Lines{{4, sp(39) + W(sp(4)) + sp(2) + W(sp(2)) + sp(2) + W(sp(2))}};
        // The picture is seven characters wide. 10,000.0 would need eight and prints as asterisks;
        // 9999.94 rounds to 9,999.9, which just fits.
        QTest::newRow("picture overflow and largest")
            << "3" << QVariantMap{{"lube", "10000"}, {"nuge2", "9999.94"}}
            << Lines{{15, sp(20) + W("*******") + sp(12) + W("9,999.9")}};
        // Rounding comes before the comma is placed: 999.95 becomes 1000.0 and prints as 1,000.0.
        QTest::newRow("picture rounding")
            << "3" << QVariantMap{{"lube", "0.04"}, {"nuge2", "999.95"}}
            << Lines{{15, sp(20) + W("    0.0") + sp(12) + W("1,000.0")}};
        // An h_tel of blanks counts as empty. The missing car number keeps its four blanks inside
        // the brackets.
        QTest::newRow("s_tel when h_tel is empty")
            << "3" << QVariantMap{{"h_tel", "  "}, {"f_carno", ""}}
            << Lines{{36, sp(3) + t("(A밧차    호 다음)   ") + pad("02-987-6543", 20)}};
        QTest::newRow("Hangul cut on lines 6, 8, 19 and 20")
            << "2"
            << QVariantMap{{"saho", "A가나다라마바사아자차카타파하거"},
                           {"hyun", "현장"},
                           {"s_hyun", "B가나다라마바사아자차카타파"},
                           {"gol", "C가나다라마바"},
                           {"simen", "보통 포틀랜드 1종"}}
            << Lines{{6, W(t("A가나다라마바사아자차카타파하 "))},
                     {8, sp(27) + W(t("현장-B가나다라마바사아자차카타 "))},
                     {19, line19(t("C가나다라마 "), "240", "15", "25", t("보통 포틀랜 "))},
                     {20, sp(51) + t(" 드 1종   ")}};
        // code has two places and nuge1 three. A number too large for its places prints as
        // asterisks rather than losing a digit: 100 gives "**", and 1000 in the next row gives
        // "***".
        QTest::newRow("plan number of 100")
            << "3" << QVariantMap{{"code", "100"}, {"nuge1", "999"}} << Lines{{2, W(sp(4)) + sp(38) + W("**-999")}};
        QTest::newRow("trip number of 1000")
            << "3" << QVariantMap{{"code", "99"}, {"nuge1", "1000"}} << Lines{{2, W(sp(4)) + sp(38) + W("99-***")}};
        // A stored control character would be a printer command: it prints as a blank.
        QTest::newRow("control characters as blanks")
            << "3" << QVariantMap{{"saho", "대한\n건\x1bW1설"}} << Lines{{6, W(pad("대한 건 W1설", 30))}};
        QTest::newRow("generated waybill")
            << "3" << QVariantMap{{"remk", "생성 송장 (계량값 아님)"}} << Lines{{37, sp(3) + t("생성 송장 (계량값 아님)")}};
        QTest::newRow("another remark is not printed") << "3" << QVariantMap{{"remk", "비고"}} << Lines{};
        // Leading blanks are dropped before the split, so 2410 gives 24 and 10. The hour is
        // printed as stored.
        QTest::newRow("time read without blanks")
            << "3" << QVariantMap{{"time", "  2410"}} << Lines{{12, sp(35) + W("24") + sp(11) + W("10")}};
    }

    void page()
    {
        QFETCH(QString, buffer);
        QFETCH(QVariantMap, changes);
        QFETCH(Lines, lines);
        Station s;
        QVariantMap record = baseRecord();
        // Only the named fields change, so a row of the table states nothing but its difference
        // from the base record.
        for (auto it = changes.begin(); it != changes.end(); ++it) record[it.key()] = it.value();
        s.setUp(buffer, record);
        if (QTest::currentTestFailed()) return;

        Lines want = basePage();
        for (auto it = lines.begin(); it != lines.end(); ++it) want[it.key()] = it.value();
        // The leading :: picks the helper above; plain page here would be the test slot of the
        // same name.
        const QByteArray expected = ::page(want);

        waybill::print_data(*s.ctx, buffer);
        QCOMPARE(s.prompter.shown().size(), 0);
        const QByteArray report = testsupport::readFile(s.path("REPORT.txt"));
        QCOMPARE(report, expected);
        QCOMPARE(report.count('\n'), 47);
        // Lines end in a bare line feed. A carriage return would change the bytes sent to the
        // device.
        QVERIFY(!report.contains('\r'));
        QCOMPARE(testsupport::readFile(s.path("lpt1.out")), report);
    }

    void pageIsRebuiltEachTime()
    {
        Station s;
        s.setUp("3", baseRecord());
        // Both old files are longer than a page, so leftover x characters would show if either
        // were appended to or not cut.
        testsupport::writeFile(s.path("REPORT.txt"), QByteArray(5000, 'x'));
        testsupport::writeFile(s.path("lpt1.out"), QByteArray(5000, 'x'));
        s.ctx->data().area(9)->replace(u"골재c", "연천");  // an edit shows on the next print
        waybill::print_data(*s.ctx, "3");
        QByteArray expected = ::page(basePage());
        // Both names are padded to 12 bytes, so the replacement moves nothing else on the line.
        expected.replace(pad("파주", 12), pad("연천", 12));
        QCOMPARE(testsupport::readFile(s.path("REPORT.txt")), expected);
        QCOMPARE(testsupport::readFile(s.path("lpt1.out")), expected);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("boxTexts");  // each must be in the stop box
        QTest::addColumn<bool>("reportWritten");
        QTest::addColumn<bool>("printed");
        // The two outputs do not depend on each other: a printer that fails still leaves
        // REPORT.txt, and a spool file that fails does not stop the printer. A buffer that cannot
        // be read stops both.
        QTest::newRow("printer cannot be opened")
            << "printer" << QStringList{"LPT1", "missing/lp0", "No such file or directory"} << true << false;
        QTest::newRow("spool file cannot be written")
            << "spool" << QStringList{"REPORT.txt", "파일을 쓸 수 없습니다"} << false << true;
        QTest::newRow("buffer without a field") << "field" << QStringList{"F_CARNO"} << false << false;
        QTest::newRow("buffer not open") << "closed" << QStringList{"SONG2_PRT"} << false << false;
    }

    void failures()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, boxTexts);
        QFETCH(bool, reportWritten);
        QFETCH(bool, printed);
        Station s;
        if (how == "field") {
            QByteArray spec(kBufferSpec);
            // The field is taken out of the structure and the record alike, so the table is sound
            // and merely lacks it.
            spec.replace(" f_carno C(4);", "");
            QVariantMap record = baseRecord();
            record.remove("f_carno");
            s.setUp("2", record, spec.constData());
        } else {
            s.setUp("2", baseRecord());
        }
        if (QTest::currentTestFailed()) return;
        // The folder "missing" does not exist, so opening the device fails with the system's own
        // message.
        if (how == "printer") s.printerTo(s.path("missing/lp0"));
        // A folder with the name of the spool file makes opening it for writing fail.
        if (how == "spool") QVERIFY(QDir().mkpath(s.path("REPORT.txt/")));
        if (how == "closed") s.ctx->data().close(17);

        // One answer is queued, and exactly one box may use it. A second box would raise both the
        // unscripted and the shown count.
        s.prompter.answer(prompt::Answer::Ok);
        waybill::print_data(*s.ctx, "2");
        QCOMPARE(s.prompter.unscripted(), 0);
        QCOMPARE(s.prompter.shown().size(), 1);
        QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
        for (const QString& part : boxTexts)
            QVERIFY2(s.prompter.last().text.contains(part, Qt::CaseInsensitive), qPrintable(s.prompter.last().text));

        const QByteArray expected = ::page(basePage());
        // isFile is used because in the spool case a folder has this name, and mere existence
        // would count as written.
        QCOMPARE(QFileInfo(s.path("REPORT.txt")).isFile(), reportWritten);
        if (reportWritten) QCOMPARE(testsupport::readFile(s.path("REPORT.txt")), expected);
        QCOMPARE(QFileInfo::exists(s.path("lpt1.out")), printed);
        if (printed) QCOMPARE(testsupport::readFile(s.path("lpt1.out")), expected);
    }

    // A relative device name is taken from the station folder, with its backslash turned into the
    // local separator. An absolute path stays as it is.
    void printerDevice()
    {
        Station s;
        s.printerTo("PRINT\\lpt.out");
        QCOMPARE(devices::printerDevice(s.ctx->folder), s.path("PRINT/lpt.out"));
#ifdef Q_OS_UNIX
        s.printerTo("/dev/null");
        QCOMPARE(devices::printerDevice(s.ctx->folder), QStringLiteral("/dev/null"));
        // /dev/null accepts the bytes and drops them, so a raw print can succeed without leaving a
        // file.
        const devices::PrintResult r = devices::printRaw("\x1bW0x\n", s.ctx->folder);
        QVERIFY(r.ok);
        QCOMPARE(r.device, QStringLiteral("/dev/null"));
#endif
    }
};

QTEST_GUILESS_MAIN(PlainTextTest)
#include "tst_plaintext.moc"
