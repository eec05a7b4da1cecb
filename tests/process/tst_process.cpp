// The process screen's day: the day table's opening, time bands, mix codes and orders,
// the A4 print's lines and pages, the batch correction's rewrite and the per-client list
// byte for byte, and the screen driven by its controls.
#include "process/BatchCorrection.h"
#include "process/BatchPrint.h"
#include "process/ClientList.h"
#include "process/ProcessDay.h"
#include "process/screens/ProcessScreen.h"
#include "context/RegistryKeys.h"
#include "platform/report/Report.h"
#include "platform/ui/CursorTableModel.h"

#include "UnitFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

using namespace process;
using namespace unittest;

namespace {

// The marker text as code page 949 bytes, since the client list is compared as raw bytes;
// clientListBytes expects it at the end of the list's header line.
const QByteArray kMark = cp949::encode(QStringLiteral("생성 자료 (계량값 아님)"));

// Right-aligns a value in a column. A text longer than the width is not cut, so a wrong width
// shows up as a shifted line in the byte comparison.
QByteArray r(const char* t, int width) { return QByteArray(t).rightJustified(width, ' '); }
QByteArray sp(int n) { return QByteArray(n, ' '); }

// A batch record of the day batch file.
Row batch(int bno, const char* time, int on4, int ptgr, const Row& values = {}, int sno = 12)
{
    // The batch number is padded to four characters, so 3 is stored as "   3"; rewriteLoads looks
    // for exactly that text in the day line.
    Row row{{"bno", QStringLiteral("%1").arg(bno, 4)}, {"time", time}, {"on4", on4}, {"ptgr", ptgr}, {"sno", sno},
            {"cno", "1234"}, {"scode", "A001"}, {"hcode", "001"}, {"saho", "한빛건설(주)"}, {"hyun", "북부"},
            {"type", "WC-1"}};
    // The caller's values go in after the defaults, so a key given there takes the place of the
    // default.
    for (auto it = values.begin(); it != values.end(); ++it) row.insert(it.key(), it.value());
    return row;
}
Row batchA()
{
    // The weighed values add up to gtot: 301 + 601 + 167 + 121 + 31 + 453 + 1 = 1675. The set
    // values (sg2 to sae) differ from them on purpose and add up to 1668.75, so a list that mixes
    // up set and weighed figures fails. Changing one value means changing the totals expected
    // below.
    return {{"m3", "3"},      {"g2", "301"},    {"g3", "601"},    {"gaa", "167"},   {"gff", "121"},   {"gdd", "31"},
            {"sand", "453"},  {"gae", "1"},     {"gtot", "1675"}, {"gdon", "130"},  {"ghon", "130"},  {"gaon", "120"},
            {"sg2", "300"},   {"sg3", "600"},   {"saa", "166.5"}, {"sff", "120"},   {"sdd", "30"},    {"sssa", "451.5"},
            {"sae", "0.75"}};
}
Row batchB()
{
    // Holds no set values: the tests use it as the second batch of a load, or where the set line
    // is not looked at. Here too the parts add up to gtot, 563.
    return {{"m3", "1"},    {"g2", "101"},   {"g3", "201"},   {"gaa", "56"},   {"gff", "41"},  {"gdd", "11"},
            {"sand", "152"}, {"gae", "1"},   {"gtot", "563"}, {"gdon", "135"}, {"ghon", "135"}, {"gaon", "125"}};
}

// Fixture for the tests that need a working folder and context. The order is: construct, add or
// replace files, setUp(), then reading() if wanted, then openDayTable(). dayTable() dereferences
// the area directly, so it needs the day table to be open.
struct Day : UnitFixture {
    explicit Day(const QString& unit = QStringLiteral("1")) : UnitFixture(unit)
    {
        folder();
        designs({design("0012", QStringLiteral("WC-12")), design("0013", QStringLiteral("WC-13"), {{"mname", "표층"}})});
    }
    bool setUp()
    {
        // Flushing comes before openSetUp, so the files a test passes to write() and designs()
        // have to be given before setUp() is called.
        flush();
        if (!process::openSetUp(*ctx, hogi, guard)) return false;
        // batchFile() builds its name from the same kDay, so the work date and the file the tests
        // look for stay in step.
        process::setWorkDate(*ctx, kDay);
        return true;
    }
    void reading(int rows)
    {
        // SUPPAN has to be open here. openDayTable closes it once it has taken the rows over, so a
        // later reading needs openSetUp first.
        tables::Cursor* pan = ctx->data().area(kSuppanAlias);
        // A failed check leaves only this helper; the calling test goes on and fails at its own
        // comparisons.
        QVERIFY(pan);
        // Row i gets the time 0800 + i and a LUBE of 10 + i. Three rows therefore give 0801 to
        // 0803 and 11 + 12 + 13 = 36 tonnes; two rows give 23.
        for (int i = 1; i <= rows; ++i)
            pan->appendRecord({{"NO", i}, {"TIME", QStringLiteral("%1").arg(800 + i, 4, 10, QLatin1Char('0'))},
                               {"BCODE", "0012"}, {"LUBE", QString::number(10 + i)}, {"MSX", "1"}});
    }
    tables::Cursor& dayTable() { return *ctx->data().area(area::DayTable); }
    QStringList times()
    {
        // Follows the order of visibleRecords(), so comparing the list checks which rows are there
        // and also how they are sorted.
        QStringList out;
        for (int recno : dayTable().visibleRecords())
            dayTable().readRecord(recno, [&](const tables::Cursor& c) { out << c.trimmed(u"TIME"); });
        return out;
    }
    QString batchFile() const { return batchTableName(hogi, kDay); }
};

}  // namespace

class ProcessTest : public QObject {
    Q_OBJECT

private slots:
    // After a reading the rows come over in order and SUPPAN is emptied; without one a
    // blank row carries the set; a second opening asks only while SUPPAN holds rows.
    void opening()
    {
        Day f;
        QVERIFY(f.setUp());
        f.reading(3);
        openDayTable(*f.ctx);
        QCOMPARE(f.times(), (QStringList{"0801", "0802", "0803"}));
        // The null area shows that SUPPAN was closed after its rows were taken over, which is why
        // openSetUp is called again below before the next reading.
        QVERIFY(!f.ctx->data().area(kSuppanAlias));
        QCOMPARE(dayTonnes(*f.ctx).toString(2), QStringLiteral("36.00"));
        QVERIFY(f.prompter.shown().isEmpty());

        // A correction, then a new reading answered No keeps it; SUPPAN keeps its rows.
        f.dayTable().goTop();
        // The changed time tells the two outcomes apart: 0700 survives if the table is kept, while
        // the new one-row reading would leave just 0801.
        f.dayTable().replace(u"TIME", QStringLiteral("0700"));
        process::openSetUp(*f.ctx, f.hogi, f.guard);
        f.reading(1);
        f.prompter.no();
        openDayTable(*f.ctx);
        QCOMPARE(f.prompter.last().text, QStringLiteral(" 기존 화일 존재\n자료 변경 할까요?"));
        QCOMPARE(f.prompter.last().title, QStringLiteral("자료 확인"));
        QCOMPARE(f.times(), (QStringList{"0700", "0802", "0803"}));
        // After No the area is still open with its row, so the next openDayTable can ask again
        // without another openSetUp or reading.
        QCOMPARE(f.ctx->data().area(kSuppanAlias)->recordCount(), 1);
        // Yes takes the new reading over.
        f.prompter.yes();
        openDayTable(*f.ctx);
        QCOMPARE(f.times(), (QStringList{"0801"}));
        // SUPPAN empty: no question, the day table stays as it is.
        f.prompter.clear();
        process::openSetUp(*f.ctx, f.hogi, f.guard);
        openDayTable(*f.ctx);
        QVERIFY(f.prompter.shown().isEmpty());
        QCOMPARE(f.times(), (QStringList{"0801"}));
    }

    void blankRowWithoutReading()
    {
        Day f;
        // The set is 2 here, unlike the 1 used by the other readings, so the MSX check below
        // cannot pass on a fixed value of 1.
        f.write(f.unitTable("PP"), {{{"sx", "2"}, {"TIME", "0000"}}});
        f.designs({UnitFixture::design("0012", QStringLiteral("WC-12"))}, QStringLiteral("2"));
        QVERIFY(f.setUp());
        openDayTable(*f.ctx);
        QCOMPARE(f.dayTable().visibleCount(), 1);
        f.dayTable().goTop();
        QCOMPARE(f.dayTable().trimmed(u"MSX"), QStringLiteral("2"));
        // The blank row counts as no tonnes, so the day's sum stays at zero although the table has
        // a row.
        QCOMPARE(dayTonnes(*f.ctx).toString(2), QStringLiteral("0.00"));
    }

    void timeBands_data()
    {
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("moisture");
        // Three start times make two bands, 0800 to 1159 and 1200 to 1659. A start time belongs to
        // the band it opens, which the rows 1159/1200 and 1659/1700 pin down.
        const QStringList three{"0800", "1200", "1700"};
        QTest::newRow("0800") << three << "0800" << "1.00";
        QTest::newRow("1159") << three << "1159" << "1.00";
        QTest::newRow("1200") << three << "1200" << "2.00";
        QTest::newRow("1659") << three << "1659" << "2.00";
        QTest::newRow("0759 first row") << three << "0759" << "1.00";
        // The last row would give 3.00 if it opened a band of its own. It just ends the one
        // before, so 1700 and later expect the first row's values.
        QTest::newRow("1700 last row closes only") << three << "1700" << "1.00";
        QTest::newRow("1830") << three << "1830" << "1.00";
        // With one row there is no closing time and so no band; the first row's values are
        // expected even for a time before its start.
        QTest::newRow("single row") << QStringList{"1200"} << "0100" << "1.00";
        QTest::newRow("not a number") << three << "ab" << "1.00";
    }
    void timeBands()
    {
        QFETCH(QStringList, starts);
        QFETCH(QString, time);
        QFETCH(QString, moisture);
        Day f;
        QList<Row> pp;
        // Row i carries i + 1 and ten times that, so the value found in the day table names the
        // row it came from: 2.00 and 20 mean the second row.
        for (int i = 0; i < starts.size(); ++i)
            pp << Row{{"sx", "1"}, {"TIME", starts[i]}, {"SMS1", QString::number(i + 1)}, {"EJG4S2", QString::number(10 * (i + 1))}};
        f.write(f.unitTable("PP"), pp);
        QVERIFY(f.setUp());
        openDayTable(*f.ctx);
        // No reading was made, so the day table holds the one blank row, and applyTimeBand works
        // on the current record.
        f.dayTable().goTop();
        applyTimeBand(*f.ctx, time);
        QCOMPARE(f.dayTable().number(u"MOISS1").toString(2), moisture);
        // The second field is derived from the expected moisture: "2.00" gives 2 and so 20.
        // Checking both shows that they come from the same row.
        QCOMPARE(f.dayTable().number(u"GULG4S2").toString(0), QString::number(10 * moisture.left(1).toInt()));
    }

    // Code 13 finds "0013"; BHAP is the specification and the name twice in their widths.
    void mixCode()
    {
        Day f;
        QVERIFY(f.setUp());
        openDayTable(*f.ctx);
        f.dayTable().goTop();
        // The typed code has a leading blank and lacks the zeros of "0013", so the search has to
        // normalise it rather than compare text.
        QVERIFY(seekMixCode(*f.ctx, QStringLiteral(" 13")));
        // takeDesign reads the design area where seekMixCode left it, so the search has to succeed
        // first.
        takeDesign(*f.ctx, *f.ctx->data().area(area::Design), f.dayTable().recno());
        QCOMPARE(f.dayTable().trimmed(u"BCODE"), QStringLiteral("0013"));
        const QString name = tables::fitText(QStringLiteral("표층"), 20);
        // Both sides are trimmed because the padding of the last part runs to the end of the
        // field; the padding inside the text is still compared.
        QCOMPARE(f.dayTable().text(u"BHAP").trimmed(), (tables::fitText(QStringLiteral("WC-13"), 30) + u'-' + name + u'-' + name).trimmed());
        // Zero is refused like the unknown code 77, so an empty-looking entry does not pick a
        // design.
        QVERIFY(!seekMixCode(*f.ctx, QStringLiteral("0")));
        QVERIFY(!seekMixCode(*f.ctx, QStringLiteral("77")));
    }

    // The A4 lines: a three-page unit-1 file with day totals, without the file's own lines.
    void a4UnitOne()
    {
        BatchPrintWriter w(1, kDay, 12, 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("re.txt"));
        QVERIFY(w.open(path));
        BatchValues v;
        v.type = QStringLiteral("PAGE생산==");  // a type text like the file's own words keeps its line
        v.tonnes = Decimal::fromInt(3);
        for (int load = 0; load < 3; ++load) {
            for (int b = 1; b <= 3; ++b) {
                // Run numbers go on through the day while withinLoad starts again: load 2, batch 3
                // is number 2 * 3 + 3 = 9.
                v.runNumber = load * 3 + b;
                v.withinLoad = b;
                // The second argument is true for the first batch of a load.
                QVERIFY(w.batch(v, b == 1));
            }
            LoadTotals t;
            QVERIFY(w.loadTotal(t));
        }
        DayTotals d;
        d.types.append({QStringLiteral("WC-1"), Decimal::fromInt(27), {}});
        QVERIFY(w.dayTotals(d));
        QVERIFY(w.close());
        const QByteArray file = testsupport::readFile(path);
        // Three form feeds for three loads: the day totals do not add a page of their own.
        QCOMPARE(file.count('\f'), 3);

        A4Print a4 = prepareA4(file, QStringLiteral("1"));
        QVERIFY(a4.loaded > 30);
        QList<int> pages;
        int batches = 0;
        // Titles, column heads, rules and page lines of the file must be gone from the A4 lines.
        // The type text set above has PAGE and == in it, so a filter that matches on those words
        // alone would drop batches and fail the count of nine.
        a4.lines->scan([&](tables::Cursor& c) {
            const QString t = c.text(u"text1");
            QVERIFY2(!t.contains(u'\f') && !t.contains(QStringLiteral("NAME")) && !t.contains(QStringLiteral("-----")) &&
                         !t.contains(QStringLiteral("리스트")) && !t.contains(QStringLiteral("PAGE :")),
                     qPrintable(t));
            if (t.contains(QStringLiteral("PAGE생산=="))) {
                ++batches;
                // A page number is added when it differs from the last one, so the list shows the
                // order of pages; a number that came back later would appear twice.
                if (pages.isEmpty() || pages.last() != c.integer(u"RptPage")) pages << c.integer(u"RptPage");
            }
        });
        QCOMPARE(batches, 9);
        // For unit 1 the first page of batches is numbered 2, where the unit 2 test below expects
        // 1.
        QCOMPARE(pages, (QList<int>{2, 3, 4}));
        QVERIFY(a4.totals);
        QStringList totals;
        a4.totals->scan([&](tables::Cursor& c) { totals << c.text(u"text1").trimmed().left(4); });
        QCOMPARE(totals.size(), 4);  // the per-type line, a rule, the day line, a rule
        QCOMPARE(totals[0], QStringLiteral("WC-1"));

        // Rendered: one PDF page for each page of the file, the totals apart.
        WorkFolder folder(dir.path());
        report::Reports reports(folder);
        QString error;
        std::optional<report::Layout> layout = reports.load(QStringLiteral("textreport"), &error);
        QVERIFY2(layout, qPrintable(error));
        const auto values = [](const QString& n) -> QVariant {
            // The last page number is supplied from outside the lines; it is the 3 in the "2/3"
            // looked for below. Other names get an empty text.
            if (n == u"InLastPage") return 3;
            return QString();
        };
        const QString pdf = dir.filePath(QStringLiteral("a4.pdf"));
        const report::Outcome out = report::writePdfList(*layout, *a4.lines, values, pdf);
        QVERIFY2(out.ok, qPrintable(out.error));
        QProcess text;
        // Needs the pdftotext program on the search path; without it the wait fails and so does
        // the test.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so this counts the pages of the PDF.
        QCOMPARE(shown.count(u'\f'), 3);
        QVERIFY(shown.contains(QStringLiteral("생성 자료 (계량값 아님)")));
        QString plain = shown;
        // Extracted text may have blanks anywhere between the printed pieces, so all but ASCII
        // letters, digits, slash and colon is removed before looking for the page number.
        plain.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9/:]")));
        QVERIFY2(plain.contains(QStringLiteral("PAGE:2/3")), qPrintable(plain.left(300)));
    }

    void a4UnitTwoAndEmpty()
    {
        BatchPrintWriter w(2, kDay, 8, 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("re.txt"));
        QVERIFY(w.open(path));
        BatchValues v;
        v.type = QStringLiteral("WC-2");
        for (int b = 1; b <= 6; ++b) {
            v.runNumber = b;
            QVERIFY(w.batch(v, b == 1));
        }
        QVERIFY(w.loadTotal(LoadTotals{}));
        QVERIFY(w.dayTotals(DayTotals{}));
        QVERIFY(w.close());
        A4Print a4 = prepareA4(testsupport::readFile(path), QStringLiteral("2"));
        QSet<int> pages;
        int rows = 0;
        a4.lines->scan([&](tables::Cursor& c) {
            pages << c.integer(u"RptPage");
            if (c.text(u"text1").contains(QStringLiteral("WC-2"))) ++rows;
            QVERIFY(!c.text(u"text1").contains(QStringLiteral("TIME")));
        });
        QCOMPARE(rows, 6);
        // Six batches of one load stay on one page, and the heading lines with TIME are left out,
        // as checked in the scan.
        QCOMPARE(pages, (QSet<int>{1}));
        QVERIFY(a4.totals);
        QCOMPARE(a4.totals->visibleCount(), 1);

        // An empty file gives no lines rather than a failure.
        QCOMPARE(prepareA4(QByteArray(), QStringLiteral("1")).loaded, 0);
    }

    // The rewrite of an empty table: one load total line and the day block of zeros.
    void rewriteEmpty()
    {
        Day f;
        f.write(f.batchFile(), {}, batchTableTemplate(f.hogi));
        QVERIFY(f.setUp());
        // Set by hand, because no screen runs in this test to do it.
        f.ctx->state.ddate = kDay;
        tables::Table& t = f.ctx->data().openTable(area::Records, QStringLiteral("SUPBROW"), f.ctx->folder.resolve(f.batchFile()));
        QString error;
        QVERIFY2(rewritePrintFile(*f.ctx, t, {}, &error), qPrintable(error));
        Line total(137);
        // Columns count from one in at() and end(): TOTAL at 9 is what rewriteLoads reads with
        // mid(8, 5), and end(51) puts the last character in column 51.
        total.at(9, "TOTAL").end(45, "0.0").end(51, "0");
        for (int at : {58, 65, 72, 79, 86}) total.end(at, "0");
        total.end(93, "0.0").end(100, "0.0").end(107, "0.0").end(114, "0.0").end(121, "0.00").end(128, "0.0").end(137, "0.0");
        // The total line ends in a bare line feed before the next CR LF, unlike the lines built
        // with crlf(). The byte comparison depends on it.
        QByteArray expected = total.b + "\n\r\n" + "\r\n";
        expected += crlf(sp(69) + "\x1bW1" + cp949::encode(QStringLiteral("일  합계 리스트")) + "\x1bW0");
        expected += crlf(sp(69) + QByteArray(30, '=')) + crlf("DATE : 2024-05-03") + crlf(QByteArray(172, '-'));
        expected += crlf("     TOTAL       Ton       Bat        G1        G2        G3        G4        G5         F         D"
                         "       SMA        RC        AD        AP       Total");
        // Lines for the types would stand between these two rules; an empty table has none, so the
        // rules meet.
        expected += crlf(QByteArray(172, '-')) + crlf(QByteArray(172, '-'));
        Line dayLine(151);
        // Nothing is put in the Bat column, since there is no last batch number; rewriteLoads
        // expects it in columns 25 to 28.
        dayLine.end(20, "0.0");
        for (int at : {39, 49, 59, 69, 79}) dayLine.end(at, "0");
        dayLine.end(89, "0.0").end(99, "0.0").end(109, "0.0").end(119, "0").end(129, "0.00").end(139, "0.0").end(151, "0.0");
        expected += crlf(dayLine.b) + crlf(QByteArray(172, '-')) + "\f";
        const QList<QByteArray> g = f.printFile().split('\n'), w = expected.split('\n');
        // Comparing line by line first names the number of the first line that differs. The whole
        // comparison after it catches missing or extra lines, which this loop passes over.
        for (qsizetype i = 0; i < std::min(g.size(), w.size()); ++i) QVERIFY2(g[i] == w[i], qPrintable(QString::number(i)));
        QCOMPARE(f.printFile(), expected);
    }

    // Two loads of one product code with different types: one HAB row with the first
    // type; loads by ptgr (a first batch numbered 3 keeps its set line); pages from 1; the
    // day line's Bat is the last bno and its Total includes FA.
    void rewriteLoads()
    {
        Day f;
        Row a = batchA();
        // FA is added to the first and third batch, and gtot is raised by the same 10, from 1675
        // to 1685, to keep the parts and the total in step.
        a.insert("gfa", "10");
        a.insert("gtot", "1685");
        Row b = batchB();
        // Batches 1 and 2 share ptgr 1 and form the first load although it starts at on4 3; batch
        // 3 opens the second load. The same scode with another type has to stay one product.
        f.write(f.batchFile(),
                {batch(1, "07:59:13", 3, 1, a), batch(2, "08:00:13", 4, 1, b),
                 [&] { Row c = batch(3, "08:10:00", 1, 2, a); c.insert("type", "WC-9"); return c; }()},
                batchTableTemplate(f.hogi));
        QVERIFY(f.setUp());
        f.ctx->state.ddate = kDay;
        tables::Table& t = f.ctx->data().openTable(area::Records, QStringLiteral("SUPBROW"), f.ctx->folder.resolve(f.batchFile()));
        QStringList progress;
        QString error;
        QVERIFY(rewritePrintFile(*f.ctx, t, [&](const QString& p) { progress << p; }, &error));
        QCOMPARE(progress, (QStringList{"1 번 저장중...", "2 번 저장중...", "3 번 저장중..."}));
        // Splitting at the line feed leaves the carriage return on each line, which is why the
        // checks below expect "\r" and a size of 152 for a line of 151 columns.
        const QList<QByteArray> lines = f.printFile().split('\n');
        QVERIFY(lines[2].endsWith("PAGE :   1\r"));
        int sets = 0, totals = 0;
        for (const QByteArray& l : lines) {
            // Two Hangul syllables take four bytes in code page 949, hence the length of 4.
            if (l.mid(9, 4) == cp949::encode(QStringLiteral("설정"))) ++sets;
            if (l.mid(8, 5) == "TOTAL") ++totals;
        }
        QCOMPARE(sets, 2);
        QCOMPARE(totals, 2);
        // The set line's TOTAL is the set total, not gtot.
        QVERIFY2(lines[6].trimmed().endsWith("1669.3"), qPrintable(cp949::decode(lines[6])));
        tables::Cursor& hab = *f.ctx->data().area(area::Hab);
        QCOMPARE(hab.visibleCount(), 1);
        hab.goTop();
        QCOMPARE(hab.trimmed(u"type"), QStringLiteral("WC-1"));
        // FA is summed over both loads: 10 + 0 + 10.
        QCOMPARE(hab.number(u"fa1").toString(0), QStringLiteral("20"));
        // Day line: Bat "3" ending in column 28, Total with FA (1685 + 563 + 1685).
        QByteArray dayLine;
        for (const QByteArray& l : lines)
            if (l.size() == 152 && l.mid(24, 4) == "   3") dayLine = l;
        QVERIFY(!dayLine.isEmpty());
        QCOMPARE(dayLine.mid(139, 12).trimmed(), QByteArray("3933.0"));
    }

    // The per-client list of one load of two batches, byte for byte.
    void clientListBytes()
    {
        // Takes the field layout from the batch template, so the list can be tested on records in
        // memory without a file.
        const tables::Structure s = shell::localTable(batchTableTemplate(QStringLiteral("1")))->structure;
        tables::MemoryCursor records(s);
        for (const Row& row : {batch(1, "07:59:13", 1, 1, batchA()), batch(2, "08:00:13", 2, 1, batchB())})
            records.appendRecord(row);
        const QByteArray got = clientListText(records, 1, kDay, 60);
        QByteArray want = crlf("  NO.    DATE     TIME B.NO S.NO  TON   G1    G2    G3    G4    G5     AP      F      D    FA    RC"
                               "     AE     VT    TOTAL   DC  HB  AP RDC RHB C.NO  " + kMark) + "\r\n";
        // The set line comes from the first batch's set values. Sand of 451.5 is shown as 452, yet
        // the total stays 1668.75, so rounding is for display only here.
        want += crlf(sp(28) + "0012" + sp(6) + r("0", 5) + ' ' + r("300", 5) + ' ' + r("600", 5) + ' ' + r("0", 5) + ' ' +
                     r("0", 5) + ' ' + r("166.5", 6) + ' ' + r("120.0", 6) + ' ' + r("30.0", 6) + ' ' + r("0", 5) + ' ' +
                     r("452", 5) + ' ' + r("0.75", 6) + ' ' + r("0.00", 6) + r("1668.75", 9));
        const auto weighed = [](const char* no, const QByteArray& date, const char* time, const char* on4, const char* ton,
                                const char* g2, const char* g3, const char* ap, const char* ff, const char* dd,
                                const char* rc, const char* tot, const char* t1, const char* t3) {
            // The first temperature text is printed twice, because gdon and ghon are equal in both
            // sample batches; gaon follows as the third.
            return crlf(r(no, 5) + ' ' + date + ' ' + time + sp(3) + r(on4, 2) + ' ' + "0012" + sp(2) + r(ton, 3) + ' ' +
                        r("0", 5) + ' ' + r(g2, 5) + ' ' + r(g3, 5) + ' ' + r("0", 5) + ' ' + r("0", 5) + sp(2) + r(ap, 5) +
                        ' ' + r(ff, 6) + ' ' + r(dd, 6) + ' ' + r("0", 5) + ' ' + r(rc, 5) + ' ' + r("1.00", 6) + ' ' +
                        r("0.00", 6) + r(tot, 9) + ' ' + t1 + ' ' + t1 + ' ' + t3 + " 000 000 1234");
        };
        want += weighed("1", "2024.05.03", "07:59", "1", "3.0", "301", "601", "167.0", "121.0", "31.0", "453", "1675.00", "130", "120");
        // The date is printed on the first batch of a load and left as ten blanks on the next one.
        want += weighed("2", sp(10), "08:00", "2", "1.0", "101", "201", "56.0", "41.0", "11.0", "152", "563.00", "135", "125");
        // Sums of both batches, such as 3 + 1 = 4.0 tonnes, 301 + 101 = 402 and 1675 + 563 =
        // 2238.00. The set line is not counted in.
        want += sp(32) + r("4.0", 5) + r("0", 6) + r("402", 6) + r("802", 6) + r("0", 6) + r("0", 6) + r("223.0", 7) +
                r("162.0", 7) + r("42.0", 7) + r("0", 6) + r("605", 6) + r("2.00", 7) + r("0.00", 7) + r("2238.00", 9) + "\n\r\n";
        // The day totals are spread over two lines, every other column on each: tonnes, G2, G4,
        // AP, D, RC and VT here, and G1, G3, G5, F, FA, AE and the total below.
        want += crlf(sp(7) + "D.TOTAL" + sp(16) + r("4.0", 7) + sp(5) + r("402", 7) + sp(5) + r("0", 7) + sp(5) + r("223.0", 8) +
                     sp(6) + r("42.0", 8) + sp(5) + r("605", 7) + sp(6) + r("0.00", 8));
        want += sp(36) + r("0", 7) + sp(5) + r("802", 7) + sp(5) + r("0", 7) + sp(6) + r("162.0", 8) + sp(6) + r("0", 7) + sp(5) +
                r("2.00", 8) + sp(4) + r("2238.00", 12) + "\r\n\f";
        const QList<QByteArray> g = got.split('\n'), w = want.split('\n');
        for (qsizetype i = 0; i < std::min(g.size(), w.size()); ++i) QCOMPARE(g[i], w[i]);
        QCOMPARE(got, want);

        // No records: the two day lines with zeros only.
        tables::MemoryCursor none(s);
        const QByteArray empty = clientListText(none, 1, kDay, 60);
        QVERIFY(empty.startsWith(sp(7) + "D.TOTAL"));
        QCOMPARE(empty.count('\n'), 2);
        // A load whose first batch is numbered 3 keeps its set line and first batch.
        tables::MemoryCursor late(s);
        late.appendRecord(batch(1, "07:59:13", 3, 5, batchA()));
        late.appendRecord(batch(2, "08:00:13", 4, 5, batchB()));
        // Index 0 is the header and 1 the empty line, so the set line is at 2 and the batches
        // follow it.
        const QList<QByteArray> l = clientListText(late, 1, kDay, 60).split('\n');
        QVERIFY(l[2].startsWith(sp(28) + "0012"));
        QVERIFY(l[3].startsWith(r("1", 5) + " 2024.05.03"));
        QVERIFY(l[4].startsWith(r("2", 5) + ' ' + sp(10)));
        // kan 0: every pass starts with a form feed and the header.
        tables::MemoryCursor two(s);
        two.appendRecord(batch(1, "07:59:13", 1, 1, batchA()));
        two.appendRecord(batch(2, "08:00:13", 1, 2, batchB()));
        QVERIFY(clientListText(two, 1, kDay, 0).startsWith("\f\r\n  NO."));
    }

    // The screen: opening, generation answered No and Yes, the correction, closing.
    void screen()
    {
        Day f;
        // Registration has to come before screens.open() at the end, which looks the screen up by
        // its key.
        registerProcessScreens(f.ctx->screens);
        f.designs({UnitFixture::design("0012", QStringLiteral("WC-12"), sampleShares())});
        QVERIFY(f.setUp());
        f.reading(2);
        f.zeroDraws();
        // This handler does not run here: it is stored and called with the window while
        // screens.open() below is under way, so the table, prompter and folder set up above are
        // live inside it.
        f.modals.on(kProcessInstance, [&](QObject& w) {
            // The checks sit in an inner lambda because a failing QCOMPARE or QVERIFY returns
            // without a value, which the outer one, returning an int, would not compile with.
            // After a failure the handler still returns 0.
            [&] {
            auto& s = static_cast<ProcessScreen&>(w);
            QCOMPARE(s.windowTitle(), QStringLiteral("송장입력(1)"));
            QCOMPARE(s.tonnes()->text(), QStringLiteral("23.00"));
            QCOMPARE(s.model()->rowCount(), 2);
            // Sorting by 시간 goes to the first row, by TON keeps the row.
            f.dayTable().go(2);
            s.sortBy(5);
            QCOMPARE(f.dayTable().recno(), 2);
            s.sortBy(6);
            QCOMPARE(f.dayTable().recno(), 1);
            QCOMPARE(f.ctx->state.old_colm, QStringLiteral("Column6"));
            // Sorts by 1 again, so the row indexes used next do not depend on the time order just
            // tried.
            s.sortBy(1);
            // A typed value its field cannot hold is refused.
            QVERIFY(!s.model()->setData(s.model()->index(0, 5), QStringLiteral("abc")));
            QCOMPARE(f.prompter.last().title, QStringLiteral("작업중지"));
            QVERIFY(!s.model()->setData(s.model()->index(0, 7), QStringLiteral("12345")));
            // Down from the last row adds a row carrying its values.
            s.model()->appendRow(1, true);
            QCOMPARE(s.model()->rowCount(), 3);
            f.dayTable().go(3);
            QCOMPARE(f.dayTable().trimmed(u"TIME"), QStringLiteral("0802"));
            // Takes the added row out again; generation has to see the two original loads for the
            // eight batches counted below.
            f.dayTable().deleteRecord();

            // Generation: the check's question ("합계" answered Yes), then Text1.
            f.prompter.yes();
            s.generate();
            QCOMPARE(s.progress()->text(), QStringLiteral("생성된 배치 자료입니다 (실제 계량값 아님)"));
            QVERIFY(s.printText()->toPlainText().contains(QStringLiteral("생산자료 리스트")));
            QVERIFY(f.ctx->folder.exists(f.batchFile()));
            // An existing file answered No: Edit1 shows it, the batch table keeps its rows.
            s.printText()->clear();
            f.prompter.no();
            s.generate();
            QVERIFY(f.prompter.last().text.endsWith(QStringLiteral(" 일자 파일이 존재합니다. 교체할까요? ")));
            QVERIFY(s.printText()->toPlainText().contains(QStringLiteral("생산자료 리스트")));
            auto t = tables::Table::open(f.ctx->folder.resolve(f.batchFile()));
            // A load that does not divide evenly still gets a last, smaller batch: 11 tonnes make
            // four batches and 12 make four.
            QCOMPARE(t->recordCount(), 8);  // loads of 11 and 12 t in batches of 3
            // Lets go of this second handle on the batch table before the correction opens the
            // same file.
            t.reset();

            // Correction: No opens nothing; Yes opens the window; "abc" refused, g1 edited.
            f.prompter.no();
            s.correct();
            // The handler for the window is registered after this check, so the No answer has to
            // stop before any window is opened.
            QVERIFY(!f.modals.ran().contains(keys::batchCorrection1));
            f.modals.on(keys::batchCorrection1, [&](QObject& cw) {
            [&] {
                auto& c = static_cast<CorrectionWindow&>(cw);
                QCOMPARE(c.windowTitle(), QStringLiteral("송장수정(1)"));
                QCOMPARE(c.model()->columnCount(), 20);
                QVERIFY(!c.model()->setData(c.model()->index(0, 4), QStringLiteral("abc")));
                tables::Cursor& rows = *c.model()->cursor();
                rows.goTop();
                const Decimal before = rows.number(u"gtot");
                QVERIFY(c.model()->setData(c.model()->index(0, 4), QStringLiteral("7")));
                rows.goTop();
                // The total follows the edit within the same setData call. The difference is
                // exactly 7 because the edited amount starts at zero.
                QCOMPARE(rows.number(u"gtot"), before + Decimal::fromInt(7));
                f.prompter.no();
                c.closeAsked();
                QCOMPARE(c.result(), 0);
                f.prompter.yes();
                c.closeAsked();
                // The status keeps the last progress text of the rewrite, which shows that Yes
                // went through all eight batches.
                QCOMPARE(c.status()->text(), QStringLiteral("8 번 저장중..."));
                }();
                return 0;
            });
            f.prompter.yes();
            s.correct();
            QVERIFY(f.printFile().split('\n')[2].endsWith("PAGE :   1\r"));

            // Per-client list before a choice, then with one.
            s.printClient();
            QCOMPARE(f.prompter.last().text, QStringLiteral("거래처선택후 작업하세요!!"));
            s.buildClients();
            // Both loads belong to one client, so grouping leaves a single entry.
            QCOMPARE(s.clients()->count(), 1);
            s.chooseClient(0);
            QFile::remove(f.ctx->folder.resolve(QStringLiteral("test.txt")));
            testsupport::writeFile(f.ctx->folder.resolve(QStringLiteral("test.txt")), "1");
            f.prompter.yes();
            s.printClient();
            QCOMPARE(f.prompter.last().text, QStringLiteral("인쇄하시겠습니까?"));
            QVERIFY(f.ctx->folder.exists(dataFolder(f.hogi) + QStringLiteral("g_super.txt")));

            f.prompter.no();
            s.closeAsked();
            QVERIFY(s.isVisible() || s.result() == 0);
            f.prompter.yes();
            s.closeAsked();
            }();
            return 0;
        });
        // Runs everything in the handler above before it returns; the checks after it see the
        // state left by the closed screen.
        QVERIFY(f.ctx->screens.open(keys::processScreen1, *f.ctx));
        QCOMPARE(f.ctx->state.work, 0);
        // Nothing is left exclusive: SUPPAN opens shared elsewhere.
        auto pan = tables::Table::open(f.ctx->folder.resolve(settingsTable(f.hogi, kSuppanAlias)));
        QVERIFY(pan);
    }

    void correctionWithoutTable()
    {
        Day f;
        registerProcessScreens(f.ctx->screens);
        QVERIFY(f.setUp());
        f.modals.on(kProcessInstance, [&](QObject& w) {
            [&] {
            auto& s = static_cast<ProcessScreen&>(w);
            // Agreeing to the correction gets past its question, so the message checked next comes
            // from the missing batch table.
            f.prompter.yes();
            s.correct();
            QCOMPARE(f.prompter.last().text, QStringLiteral("2024.05.03 일자 데이터를 생성해주세요(1)"));
            QCOMPARE(f.prompter.last().title, QStringLiteral("작업중지"));
            s.printClient();
            QCOMPARE(f.prompter.last().text, QStringLiteral("슈퍼데이타가 없습니다. 데이타생성후 작업하세요"));
            s.printA4();
            QCOMPARE(f.prompter.last().text, QStringLiteral("인쇄할 수 있는 데이터가 없습니다"));
            // Leaves the screen directly, so no answer for a closing question has to be prepared.
            s.reject();
            }();
            return 0;
        });
        QVERIFY(f.ctx->screens.open(keys::processScreen1, *f.ctx));
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ProcessTest)
#include "tst_process.moc"
