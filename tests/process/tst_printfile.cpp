// The batch print file: one run compared byte for byte with lines built here from the
// layout's column tables, wide numbers, long types, the page break, the last byte, an
// unwritable file, and unit 2's layout.
#include "process/BatchPrint.h"

#include "UnitFixture.h"

#include <QDir>
#include <QtTest>

using namespace process;
using namespace unittest;

// Checks what generateBatches writes to the print file, down to single bytes. Each test sets up a
// folder, designs and loads through UnitFixture, opens the run and generates; the file is read
// after closeRun. Expected lines are built with Line, where at() starts a text on a column and
// end() finishes it on one. Widths count CP949 bytes, so a Korean letter takes two columns. The
// tables are compared too, because they keep some values that the print cuts or leaves out.
class PrintFileTest : public QObject {
    Q_OBJECT

private slots:
    // One load of 4 t on page 7 with the totals printed, against the layout's columns.
    void printFileByteForByte()
    {
        UnitFixture f;
        f.folder(QStringLiteral("1"), 0, QStringLiteral("0000"), QStringLiteral("2359"), 7);
        f.designs({UnitFixture::design("0012", QStringLiteral("밀입도 13mm WC-1"), sampleShares())});
        // 4 t in batches of 3 give one batch of 3 and one of 1, hence two batch lines and two
        // records.
        f.day({UnitFixture::load(1, "0800", "4", "0012")});
        QVERIFY(f.openForRun());
        // A draw of 0 adds no percentage but still steps up by the last digit, so 300 prints as
        // 301 and 100 as 101.
        f.zeroDraws();
        QStringList edit1;
        f.prompter.yes();
        generateBatches(*f.ctx, [&](const QString& piece) { edit1 << piece; });
        f.closeRun();

        QByteArray expected = header1(7);
        // The set line holds the design's quantities for a full batch of 3 t, before any draw.
        Line set(137);
        set.at(10, "설정").end(58, "0").end(65, "300").end(72, "600").end(79, "0").end(86, "0").end(93, "120.0");
        set.end(100, "30.0").end(107, "0").end(114, "451.5").end(121, "0.75").end(128, "166.5").end(137, "1669.3");
        expected += crlf(set.b);
        Line b1(167);
        // Without its blanks the type has 14 bytes and the column keeps the last 12, which drops
        // the first letter. The total adds the drawn figures: 301 + 601 + 121 + 31 + 453 + 1 + 167
        // = 1675.
        b1.end(4, "1").at(9, "07:59").at(16, "1234").at(22, "0012").end(39, "입도13mmWC-1").end(45, "3.0").end(51, "1");
        b1.end(58, "0").end(65, "301").end(72, "601").end(79, "0").end(86, "0").end(93, "121.0").end(100, "31.0");
        b1.end(107, "0.0").end(114, "453.0").end(121, "1.00").end(128, "167.0").end(137, "1675.0");
        b1.end(143, "130").end(149, "130").end(155, "120").end(161, "0").end(167, "0");
        expected += crlf(b1.b);
        Line b2(167);
        b2.end(4, "2").at(9, "08:00").at(16, "1234").at(22, "0012").end(39, "입도13mmWC-1").end(45, "1.0").end(51, "2");
        b2.end(58, "0").end(65, "101").end(72, "201").end(79, "0").end(86, "0").end(93, "41.0").end(100, "11.0");
        b2.end(107, "0.0").end(114, "152.0").end(121, "1.00").end(128, "56.0").end(137, "563.0");
        // The first three temperatures are 5 degrees above batch 1, as the cold start is still
        // climbing.
        b2.end(143, "135").end(149, "135").end(155, "125").end(161, "0").end(167, "0");
        expected += crlf(b2.b);
        Line total(137);
        // Sums of the two batch lines: 301 + 101 = 402, 1675 + 563 = 2238.
        total.at(9, "TOTAL").end(45, "4.0").end(51, "2").end(58, "0").end(65, "402").end(72, "802").end(79, "0");
        total.end(86, "0").end(93, "162.0").end(100, "42.0").end(107, "0.0").end(114, "605.0").end(121, "2.00");
        total.end(128, "223.0").end(137, "2238.0");
        // The TOTAL line ends in a line feed without a carriage return, so crlf() cannot build it.
        expected += total.b + "\n\r\n";
        expected += "\r\n";
        // ESC W 1 and ESC W 0 turn double width on and off. The title's 15 bytes therefore fill 30
        // columns, the length of the rule of equals signs below.
        expected += crlf(QByteArray(69, ' ') + "\x1bW1" + cp949::encode(QStringLiteral("일  합계 리스트")) + "\x1bW0");
        expected += crlf(QByteArray(69, ' ') + QByteArray(30, '='));
        expected += crlf("DATE : 2024-05-03") + crlf(QByteArray(172, '-'));
        expected += crlf("     TOTAL       Ton       Bat        G1        G2        G3        G4        G5         F         D"
                         "       SMA        RC        AD        AP       Total");
        expected += crlf(QByteArray(172, '-'));
        Line type(140);
        // A type's row leaves Bat and Total blank and prints SMA as 605, where the TOTAL line has
        // 605.0.
        type.end(14, "입도13mmWC-1").end(20, "4.0").end(40, "0").end(50, "402").end(60, "802").end(70, "0").end(80, "0");
        type.end(90, "162.0").end(100, "42.0").end(110, "0.0").end(120, "605").end(130, "2.00").end(140, "223.0");
        expected += crlf(type.b) + crlf(QByteArray(172, '-'));
        Line dayLine(152);
        dayLine.end(20, "4.0").end(29, "2").end(40, "0").end(50, "402").end(60, "802").end(70, "0").end(80, "0");
        dayLine.end(90, "162.0").end(100, "42.0").end(110, "0.0").end(120, "605").end(130, "2.00").end(140, "223.0");
        dayLine.end(152, "2238.0");
        expected += crlf(dayLine.b) + crlf(QByteArray(172, '-')) + "\f";

        const QByteArray file = f.printFile();
        const QList<QByteArray> got = file.split('\n'), want = expected.split('\n');
        // Going line by line first makes a failure show the differing line in readable text. The
        // loop ends with the shorter list, so the whole arrays still have to be compared to catch
        // extra or absent lines.
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("line %1:\n%2\n%3").arg(i + 1).arg(cp949::decode(got[i]), cp949::decode(want[i]))));
        QCOMPARE(file, expected);
        // The pieces handed to the callback, joined, are the same text as the file.
        QCOMPARE(cp949::encode(edit1.join(QString())), expected);
        QCOMPARE(header1(7).split('\n')[2].size(), 172 + 1);  // 172 bytes and the CR

        // The records and the totals tables say the same.
        const QList<QList<Record>> t = f.readAll({batchTableName(f.hogi, kDay), f.unitTable("HAB"), f.unitTable("DAYHAB")});
        const QList<Record>& ds = t[0];
        QCOMPARE(column(ds, "GTOT"), (QStringList{"1675", "563"}));
        // SSSA keeps the set quantity, 150.5 a tonne, not the drawn 453 and 152.
        QCOMPARE(column(ds, "SSSA"), (QStringList{"451.5", "150.5"}));
        QCOMPARE(ds[0].value("TYPE"), QStringLiteral("밀입도13mmWC-1"));
        const QList<Record>& hab = t[1];
        QCOMPARE(hab.size(), 1);
        QCOMPARE(hab[0].value("G2"), QStringLiteral("402"));
        QCOMPARE(hab[0].value("SNO"), QStringLiteral("12"));
        const Record day = t[2].value(0);
        QCOMPARE(day.value("TM3"), QStringLiteral("4"));
        QCOMPARE(day.value("TT5"), QStringLiteral("2238"));
        QCOMPARE(day.value("HA1"), QStringLiteral("223"));
    }

    // Wide numbers, long types, the page break and the file's last byte.
    void printEdges_data()
    {
        QTest::addColumn<bool>("totals");
        // Both ways of closing must keep the same page break and end in a form feed.
        QTest::newRow("totals printed") << true;
        QTest::newRow("short closing") << false;
    }
    void printEdges()
    {
        QFETCH(bool, totals);
        UnitFixture f;
        f.folder();
        // The limit of 20 lines is tested before a load, not inside one: at 16 lines the third
        // load still starts on page 1 and runs past the limit.
        f.rand(QStringLiteral("2"), QStringLiteral("1"), 20);
        // 40000 x 3 t = 120000 has six digits, one more than the column holds.
        f.designs({UnitFixture::design("0012", QStringLiteral("ABCDEFGHIJKLMNOP"), {{"m40", "40000"}})});
        f.day({UnitFixture::load(1, "0800", "4", "0012"), UnitFixture::load(2, "0810", "4", "0012"),
               UnitFixture::load(3, "0820", "4", "0012"), UnitFixture::load(4, "0830", "4", "0012")});
        QVERIFY(f.openForRun());
        f.zeroDraws();
        f.prompter.answer(totals ? prompt::Answer::Yes : prompt::Answer::No);
        generateBatches(*f.ctx);
        f.closeRun();
        const QByteArray file = f.printFile();
        QVERIFY(file.endsWith('\f'));
        const QList<QByteArray> pages = file.split('\f');
        // 6 header lines, then 5 per load: the fourth load finds 21 lines and starts page 2.
        QCOMPARE(pages[0].count(cp949::encode(QStringLiteral("설정"))), 3);
        QVERIFY(pages[1].startsWith("\r\n" + QByteArray(69, ' ')));
        QCOMPARE(pages[1].count(cp949::encode(QStringLiteral("설정"))), 1);
        const QList<QByteArray> lines = file.split('\n');
        const QByteArray batch = lines[7];
        QCOMPARE(batch.mid(53, 5), QByteArray("*****"));       // G1 of 120000 kg
        QCOMPARE(batch.mid(27, 12), QByteArray("EFGHIJKLMNOP"));  // the last 12
        const Record first = f.read(batchTableName(f.hogi, kDay)).value(0);
        QCOMPARE(first.value("TYPE"), QStringLiteral("EFGHIJKLMNOP"));
        // The record holds the drawn figure in full where the print has stars.
        QCOMPARE(first.value("G1"), QStringLiteral("120001"));
    }

    void unwritablePrintFile()
    {
        UnitFixture f;
        f.folder();
        f.designs({UnitFixture::design("0012", QStringLiteral("WC-1"), sampleShares())});
        f.day({UnitFixture::load(1, "0800", "3", "0012")});
        // A directory under the print file's name makes opening it fail without any change of
        // permissions. It has to be there before the run.
        QVERIFY(QDir().mkpath(f.ctx->folder.resolve(printFileName(f.hogi, kDay))));
        QVERIFY(f.openForRun());
        QCOMPARE(generateBatches(*f.ctx).end, RunEnd::Failed);
        QCOMPARE(f.prompter.last().title, QStringLiteral("작업중지"));
        // The text after the CR is left open.
        QVERIFY(f.prompter.last().text.startsWith(QStringLiteral("dat1\\DATA\\RE240503.TXT 파일을 쓸 수 없습니다.\r")));
    }

    // Unit 2: its materials, no set line, the 175-column layout, DAYHAB only.
    void unitTwo()
    {
        UnitFixture f(QStringLiteral("2"));
        f.folder();
        // The shares all differ, so a quantity in the wrong column shows: for 3 t m40 gives 301,
        // sand1 601, filler2 91, filler 61, water1 151 and ap3 121.
        f.designs({UnitFixture::design("0040", QStringLiteral("상온 아스콘 13mm 특수규격"),
                                       {{"m40", "100"}, {"sand1", "200"}, {"filler2", "30"}, {"filler", "20"},
                                        {"water1", "50"}, {"ap3", "40"}})});
        f.day({UnitFixture::load(1, "0800", "3", "0040")});
        QVERIFY(f.openForRun());
        f.zeroDraws();
        f.prompter.no();
        generateBatches(*f.ctx);
        f.closeRun();
        const QByteArray file = f.printFile();
        const QList<QByteArray> lines = file.split('\n');
        // Splitting at line feeds leaves the CR on the line, hence the 1.
        QCOMPARE(lines[4].size(), 175 + 1);
        QCOMPARE(lines[2].size(), 175 + 1);
        QVERIFY(cp949::decode(lines[2]).contains(kGeneratedMark));
        Line b(169);
        // The type keeps its last 16 bytes here, against 12 for unit 1, and the tonnes have two
        // decimals.
        b.end(4, "1").at(6, "08:00").at(12, "0040").end(31, "스콘13mm특수규격").at(33, "1234").end(41, "3.00");
        b.end(50, "301").end(59, "0").end(68, "0").end(77, "601").end(86, "121.0").end(96, "0.00").end(105, "151");
        b.end(114, "0").end(124, "91").end(133, "61");
        for (int last : {142, 151, 160, 169}) b.end(last, "0.0");
        QCOMPARE(lines[6], b.b + '\r');
        QVERIFY(file.endsWith("\r\n\f"));
        const QList<QList<Record>> t =
            f.readAll({batchTableName(f.hogi, kDay), f.unitTable("DAYHAB"), f.unitTable("HAB"), f.unitTable("MONHAB")});
        const Record ds = t[0].value(0);
        // The set quantity of sand1, 200 x 3, where the print has the drawn 601.
        QCOMPARE(ds.value("SSSA"), QStringLiteral("600"));  // S1 set
        QCOMPARE(ds.value("GVT"), QStringLiteral("151"));   // W1
        QCOMPARE(ds.value("GDD"), QStringLiteral("61"));    // F2
        // Temperature stays empty for this unit, not 0.
        QCOMPARE(ds.value("GDON"), QString());
        QCOMPARE(ds.value("TYPE"), QStringLiteral("상온아스콘13mm특수규격"));
        const Record day = t[1].value(0);
        QCOMPARE(day.value("HAE1"), QStringLiteral("61"));
        QCOMPARE(day.value("HVT1"), QStringLiteral("151"));
        // HAB gets no row, and the month's tonnes stay 0 although the load has 3 t.
        QVERIFY(t[2].isEmpty());
        QCOMPARE(t[3].value(0).value("MTM3"), QStringLiteral("0"));
    }
};

// This file has a main of its own and so builds as a separate program. The .moc include is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(PrintFileTest)
#include "tst_printfile.moc"
