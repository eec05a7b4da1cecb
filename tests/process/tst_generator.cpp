// The batch-record generator: load tonnes and batches, the drawn quantities, the batch
// clock, cold starts, the totals tables, the stops and the refusals.
#include "common/Cp949.h"
#include "process/BatchPrint.h"

#include "UnitFixture.h"

#include <QDir>
#include <QtTest>

using namespace process;
using namespace unittest;

// Checks the batch generator from its small helpers up to whole runs. The first tests call
// loadTonnes, batchSizes, F_RAND and batchTimeText directly. The later ones write a folder,
// designs and a day table through UnitFixture, open the run, and then call checkBeforeRun or
// generateBatches. Draws, clock and answers are scripted or seeded in the fixture, so the figures
// can be worked out by hand. Results are read back from the tables, the print file and the log
// after closeRun, refusals from the last prompt.
class GeneratorTest : public QObject {
    Q_OBJECT

private slots:
    // Rows on either side of the two thresholds: a fraction below 0.45 drops to the whole tonne,
    // 0.45 to 0.64 becomes a half, and from 0.65 it goes to the next whole. So 12.44 gives 12,
    // 12.64 gives 12.5 and 12.65 gives 13.
    void loadTonnes_data()
    {
        QTest::addColumn<QString>("lube");
        QTest::addColumn<QString>("tonnes");
        // The first element has to name std::pair; the braced ones after it cannot be deduced
        // alone and take its type.
        for (const auto& [l, t] : {std::pair{"12.44", "12"}, {"12.45", "12.5"}, {"12.64", "12.5"}, {"12.65", "13"},
                                   {"12.96", "13"}, {"12.00", "12"}, {"7.15", "7"}, {"7.75", "8"}, {"0.44", "0"}})
            QTest::newRow(l) << QString::fromLatin1(l) << QString::fromLatin1(t);
    }
    void loadTonnes()
    {
        QFETCH(QString, lube);
        QFETCH(QString, tonnes);
        // The process:: prefix is needed because the slot of the same name hides the free function
        // inside the class.
        QCOMPARE(process::loadTonnes(Decimal::parse(lube)), Decimal::parse(tonnes));
    }

    // Full batches come first and the remainder last. An exact multiple adds no batch of 0 at its
    // end, and 0 tonnes give an empty list.
    void batchSizes()
    {
        QCOMPARE(process::batchSizes(dec("12.5"), dec("3")), (QList<Decimal>{dec("3"), dec("3"), dec("3"), dec("3"), dec("0.5")}));
        QCOMPARE(process::batchSizes(dec("6"), dec("3")), (QList<Decimal>{dec("3"), dec("3")}));
        QVERIFY(process::batchSizes(dec("0"), dec("3")).isEmpty());
    }

    // x is the milliseconds since midnight times r, cut to a whole number: at 12:00:00.124 with r
    // 0.5 it is 43200124 x 0.5 = 21600062. Its last two digits give d, its parity the direction.
    // Share x tonnes is moved by d of pct percent, 300 x (1 + 0.02 x 0.62) = 303.72, rounded to
    // the decimals, and then taken to a multiple of last in the same direction.
    void fRand_data()
    {
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("tonnes");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("msec");
        QTest::addColumn<QString>("expected");
        // x 21600062: d 0.62, even, up: 303.72 -> 304 -> 305.
        QTest::newRow("even goes up") << "100" << "3" << "2" << "5" << 0 << 0.5 << 124 << "305";
        // x 21600063: d 0.63, odd, down: 296.22 -> 296 -> 295.
        QTest::newRow("odd goes down") << "100" << "3" << "2" << "5" << 0 << 0.5 << 126 << "295";
        // r 0 makes x 0, so the percentage leaves 1200 as it is. The step up still adds a full 5,
        // because it goes to the next multiple above, not to the nearest.
        QTest::newRow("a multiple still goes up") << "400" << "3" << "2" << "5" << 0 << 0.0 << 124 << "1205";
        // A material without a share stays at 0; the step up must not lift it to 5.
        QTest::newRow("share 0") << "0" << "3" << "2" << "5" << 0 << 0.5 << 124 << "0";
        // x 4: d 0.4 (not 0.04): 1000 x 1.04 = 1040, up to 1041.
        QTest::newRow("one-digit x") << "1000" << "1" << "10" << "1" << 0 << 0.0000001 << 124 << "1041";
        // 55.55 is rounded to 55.6 first and then gains 0.1. Cutting it to 55.5 would end at 55.6.
        QTest::newRow("decimals and a last digit of 0.1") << "55.55" << "1" << "2" << "0.1" << 1 << 0.0 << 124 << "55.7";
    }
    void fRand()
    {
        QFETCH(QString, share);
        QFETCH(QString, tonnes);
        QFETCH(QString, pct);
        QFETCH(QString, last);
        QFETCH(int, decimals);
        QFETCH(double, r);
        QFETCH(int, msec);
        QFETCH(QString, expected);
        UnitFixture f;
        // The clock is part of the draw, as x is built from it, so it has to stand still down to
        // the millisecond.
        f.clock.set(QDateTime(kDay, QTime(12, 0, 0, msec)));
        // The second value is a marker: had F_RAND drawn twice, the last check would no longer
        // find 0.77.
        f.ctx->random.script({r, 0.77});
        const Decimal v = F_RAND(*f.ctx, Decimal::parse(share), Decimal::parse(tonnes), Decimal::parse(pct),
                                 Decimal::parse(pct), Decimal::parse(last), decimals);
        QCOMPARE(v, Decimal::parse(expected));
        QCOMPARE(f.ctx->random.next01(), 0.77);  // one draw, whatever the share
    }

    // batchTimeText can change the t it is given. 59.6 seconds round to 60, so the text carries
    // into the next minute and t itself moves on by 60 s, which a caller counting on from t will
    // see. Times outside one day wrap: 86465 reads 00:01:05 and -30 reads 23:59:30.
    void batchClock()
    {
        double t = 28859.6;  // 08:00:59.6
        QCOMPARE(batchTimeText(t).record, QStringLiteral("08:01:00"));
        QCOMPARE(t, 28919.6);
        t = 86400 + 65;
        QCOMPARE(batchTimeText(t).record, QStringLiteral("00:01:05"));
        QCOMPARE(batchTimeText(t).print, QStringLiteral("00:01"));
        t = -30;
        QCOMPARE(batchTimeText(t).record, QStringLiteral("23:59:30"));
    }

    // r 0 throughout: the first load counts back by spc_time (47 s when 0), the next by
    // its gap, the last batch of a load carries the load's time.
    void batchTimesAndNumbering()
    {
        UnitFixture f;
        f.folder();
        f.designs({UnitFixture::design("0012", QStringLiteral("밀입도13"), sampleShares())});
        // With batches of 3 t these loads make 3, 2 and 5 batches, ten rows in all.
        f.day({UnitFixture::load(1, "0800", "9", "0012"), UnitFixture::load(2, "0805", "6", "0012"),
               UnitFixture::load(3, "0830", "12.5", "0012")});
        QVERIFY(f.openForRun());
        f.zeroDraws();
        // No declines the printing of the totals, a question that a finished run asks.
        f.prompter.no();
        const RunResult r = generateBatches(*f.ctx);
        QCOMPARE(r.end, RunEnd::Finished);
        f.closeRun();
        const QList<Record> ds = f.read(batchTableName(f.hogi, kDay));
        QCOMPARE(column(ds, "TIME").mid(0, 5), (QStringList{"07:58:26", "07:59:13", "08:00:13", "08:04:01", "08:05:01"}));
        // BCNT joins the batch's place in its load with the load's batch count in two digits: 203
        // is the second of 3, 505 the fifth of 5.
        QCOMPARE(column(ds, "BCNT"), (QStringList{"103", "203", "303", "102", "202", "105", "205", "305", "405", "505"}));
        QCOMPARE(column(ds, "M3").mid(5), (QStringList{"3", "3", "3", "3", "0.5"}));
        // ON4 starts again at 1 with each load.
        QCOMPARE(column(ds, "ON4").mid(0, 6), (QStringList{"1", "2", "3", "1", "2", "1"}));
        // PTGR is the load's index from 0. These four rows are the end of the first load, both
        // batches of the second and the start of the third.
        QCOMPARE(column(ds, "PTGR").mid(2, 4), (QStringList{"0", "1", "1", "2"}));
        QCOMPARE(column(ds, "BNO").mid(0, 2), (QStringList{"   1", "   2"}));
        QCOMPARE(ds[0].value("DATE"), QStringLiteral("2024.05.03"));
        QCOMPARE(ds[0].value("SNO"), QStringLiteral("12"));
        const QList<QList<Record>> t = f.readAll({f.unitTable("ETC"), f.unitTable("REV")});
        // ETC keeps the last batch's time without seconds, so they are cut before comparing.
        QCOMPARE(t[0].value(0).value("DTOT_TIME"), ds.last().value("TIME").left(5));
        QCOMPARE(column(t[1], "M3"), (QStringList{"3", "3", "3", "3", "0.5"}));  // the last load's batches
    }

    // A cold start climbs from 30 degrees under the limit; the fourth batch is warm. The
    // second and third loads come 10 minutes after the last batch: cold again.
    void coldStartTemperatures()
    {
        UnitFixture f;
        // The seed makes the draws repeatable, and the checks use ranges so as not to depend on
        // the exact sequence.
        f.ctx->random.reseed(7);
        f.folder();
        f.designs({UnitFixture::design("0012", QStringLiteral("WC-1"), sampleShares())});
        f.day({UnitFixture::load(1, "0900", "12", "0012"), UnitFixture::load(2, "0915", "12", "0012"),
               UnitFixture::load(3, "0930", "12", "0012")});
        QVERIFY(f.openForRun());
        f.prompter.no();
        generateBatches(*f.ctx);
        f.closeRun();
        const QList<Record> ds = f.read(batchTableName(f.hogi, kDay));
        QCOMPARE(ds.size(), 12);
        // The middles are 130, 135, 140 and 160: three cold steps of 5 degrees, then the warm
        // value, each give or take 3. A load of 12 t has four batches, so i % 4 is the place in
        // the load and each load has to climb afresh.
        const int ranges[4][2] = {{127, 133}, {132, 138}, {137, 143}, {157, 163}};
        for (int i = 0; i < 12; ++i) {
            const int dry = ds[i].value("GDON").toInt();
            QVERIFY2(dry >= ranges[i % 4][0] && dry <= ranges[i % 4][1], qPrintable(QStringLiteral("%1: %2").arg(i).arg(dry)));
            QCOMPARE(ds[i].value("GRDON"), QStringLiteral("0"));
            if (i % 4 == 3) {
                const int hb = ds[i].value("GHON").toInt();
                QVERIFY2(hb >= 159 && hb <= 161, qPrintable(QString::number(hb)));
            }
        }
    }

    // A load with no tonnes ends the run before it and says so; an empty window makes an
    // empty file and asks nothing.
    void stopRowAndEmptyWindow()
    {
        {
            UnitFixture f;
            f.folder();
            f.designs({UnitFixture::design("0012", QStringLiteral("WC-1"), sampleShares())});
            // Load 3 is valid but lies behind the stop, so one batch is all that may be written.
            f.day({UnitFixture::load(1, "0800", "3", "0012"), UnitFixture::load(2, "0900", "0", "0012"),
                   UnitFixture::load(3, "1000", "3", "0012")});
            QVERIFY(f.openForRun());
            // A time set beforehand shows whether the run touches it. A finished run stores its
            // last batch time here; a stopped one leaves 07:00.
            f.ctx->data().table(area::Etc)->replace(u"dtot_time", QStringLiteral("07:00"));
            const RunResult r = generateBatches(*f.ctx);
            QCOMPARE(r.end, RunEnd::Stopped);
            QCOMPARE(f.prompter.last().title, QStringLiteral("작업중지"));
            QCOMPARE(f.prompter.last().text, QStringLiteral("2번 자료의 시간 또는 출하량이 0 입니다. 그 앞 자료까지만 생성했습니다."));
            f.closeRun();
            const QList<QList<Record>> t = f.readAll({batchTableName(f.hogi, kDay), f.unitTable("ETC")});
            QCOMPARE(t[0].size(), 1);
            QCOMPARE(t[1].value(0).value("DTOT_TIME"), QStringLiteral("07:00"));
            // The closing form feed belongs to a finished run, so a stopped one ends without it.
            QVERIFY(!f.printFile().endsWith('\f'));
        }
        {
            UnitFixture f;
            // The window is 10:00 to 11:00, which leaves the 08:00 load outside.
            f.folder(QStringLiteral("1"), 0, QStringLiteral("1000"), QStringLiteral("1100"));
            f.designs({UnitFixture::design("0012", QStringLiteral("WC-1"), sampleShares())});
            f.day({UnitFixture::load(1, "0800", "3", "0012")});
            QVERIFY(f.openForRun());
            const RunResult r = generateBatches(*f.ctx);
            QCOMPARE(r.end, RunEnd::Empty);
            QVERIFY(f.prompter.shown().isEmpty());
            f.closeRun();
            QVERIFY(f.printFile().isEmpty());
            // The file is created even with nothing to write, so its existence is checked as well
            // as its emptiness.
            QVERIFY(QFile::exists(f.ctx->folder.resolve(printFileName(f.hogi, kDay))));
            const QList<QList<Record>> t = f.readAll({batchTableName(f.hogi, kDay), f.unitTable("DAYHAB")});
            QVERIFY(t[0].isEmpty());
            // DAYHAB gets its row even so, with 0 tonnes.
            QCOMPARE(t[1].value(0).value("TM3"), QStringLiteral("0"));
        }
    }

    // A load under 0.45 t makes no batch and is logged; a row marked deleted is left out
    // even where the day table shows deleted rows.
    void tinyLoadSkipped()
    {
        UnitFixture f;
        f.ctx->state.lcsefname = QStringLiteral("day.log");
        f.folder();
        f.designs({UnitFixture::design("0012", QStringLiteral("WC-1"), sampleShares())});
        // 0.4 t rounds to 0 but is merely skipped, whereas an entered 0, as in load 3, would stop
        // the run.
        f.day({UnitFixture::load(1, "0800", "0.4", "0012"), UnitFixture::load(2, "0810", "3", "0012"),
               UnitFixture::load(3, "0820", "0", "0012")});
        QVERIFY(f.openForRun());
        tables::Cursor* dayTable = f.ctx->data().area(kDayTableAlias);
        // Record 3 is deleted and then made visible again, so the generator has to look at the
        // deleted mark itself. Otherwise its 0 tonnes would end the run with a stop.
        dayTable->go(3);
        dayTable->deleteRecord();
        dayTable->setHideDeleted(false);
        f.prompter.no();
        QCOMPARE(generateBatches(*f.ctx).loads, 1);
        f.closeRun();
        QVERIFY(cp949::decode(testsupport::readFile(f.ctx->folder.resolve(QStringLiteral("day.log"))))
                    .contains(QStringLiteral("생산자료 생성 제외: 1번")));
        // The batch comes from the second row of the day table and still has PTGR 0: skipped loads
        // do not use up an index.
        QCOMPARE(f.read(batchTableName(f.hogi, kDay))[0].value("PTGR"), QStringLiteral("0"));
    }

    // HAB rows by the exact type; MONHAB the sums of the month's batch files.
    void totalsTables()
    {
        UnitFixture f;
        f.folder();
        // WC-1 is the beginning of WC-10 and comes second, so a comparison by prefix would put all
        // 9 t into one row.
        f.designs({UnitFixture::design("0010", QStringLiteral("WC-10"), {{"m25", "100"}}),
                   UnitFixture::design("0001", QStringLiteral("WC-1"), {{"m25", "100"}})});
        f.day({UnitFixture::load(1, "0800", "3", "0010"), UnitFixture::load(2, "0810", "3", "0001"),
               UnitFixture::load(3, "0820", "3", "0010")});
        // Another day of the month, and one of the month before.
        f.write(dataFolder(f.hogi) + QStringLiteral("DS240501.DBF"), {{{"m3", "10"}, {"g2", "1000"}}}, batchTableTemplate(f.hogi));
        f.write(dataFolder(f.hogi) + QStringLiteral("DS240430.DBF"), {{{"m3", "50"}, {"g2", "5000"}}}, batchTableTemplate(f.hogi));
        // An old row that has to be replaced, not added to.
        f.write(f.unitTable("MONHAB"), {{{"mtm3", "999"}}});
        // The same day is generated twice. Adding to the earlier totals would give 12 and 6 in HAB
        // and 28 for the month, so the totals have to be built anew on each run.
        for (int run = 0; run < 2; ++run) {
            QVERIFY(f.openForRun());
            // With draws of 0 each batch of 100 x 3 = 300 steps up to 301.
            f.zeroDraws();
            f.prompter.no();
            generateBatches(*f.ctx);
            f.closeRun();
        }
        const QList<QList<Record>> t = f.readAll({f.unitTable("HAB"), f.unitTable("MONHAB")});
        const QList<Record>& hab = t[0];
        QCOMPARE(column(hab, "TYPE"), (QStringList{"WC-10", "WC-1"}));
        QCOMPARE(column(hab, "M3"), (QStringList{"6", "3"}));
        const Record month = t[1].value(0);
        QCOMPARE(month.value("MTM3"), QStringLiteral("19"));         // 10 + 9, however often the day runs
        QCOMPARE(month.value("MHG2"), QStringLiteral("1903"));       // 1000 + 3 x 301
        QCOMPARE(month.value("MDATE"), QStringLiteral("2024-05-03"));
    }

    // Each row spoils one setting; fields is the text the refusal must show in brackets.
    void checkRefuses_data()
    {
        QTest::addColumn<bool>("secondRow");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("fields");
        QTest::newRow("no lower row") << false << "3" << "1" << "하한";
        QTest::newRow("batch 0") << true << "0" << "1" << "batch";
        QTest::newRow("last digit 0") << true << "3" << "0" << "eg25";
    }
    void checkRefuses()
    {
        QFETCH(bool, secondRow);
        QFETCH(QString, batch);
        QFETCH(QString, last);
        QFETCH(QString, fields);
        UnitFixture f;
        f.folder();
        f.rand(QStringLiteral("2"), QStringLiteral("1"), 60, 1, batch, secondRow);
        if (last == u"0") {
            // Only the material with a share counts.
            Row plus{{"kan", 60}, {"bno", 1}, {"batch", batch}, {"eg25", "0"}, {"eg40", "0"}};
            // This replaces the table f.rand wrote. Both last digits are 0, but the design uses
            // m25 alone, so the message names eg25 and not eg40. The empty second row is needed,
            // or the absent lower row would be refused instead.
            f.write(f.unitTable("RAND"), {plus, {}});
        }
        f.designs({UnitFixture::design("0012", QStringLiteral("WC-1"), {{"m25", "100"}})});
        f.day({UnitFixture::load(1, "0800", "3", "0012")});
        QVERIFY(f.openForRun());
        QVERIFY(!checkBeforeRun(*f.ctx));
        QCOMPARE(f.prompter.last().title, QStringLiteral("작업중지"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("오차범위 설정을 확인하세요 (") + fields + u')');
    }

    // Loads without a design: one question; Yes generates them with zeros and no temperatures.
    void missingDesigns()
    {
        UnitFixture f;
        f.folder();
        f.designs({UnitFixture::design("0012", QStringLiteral("WC-1"), sampleShares())});
        // 0021 occurs twice here but is listed once in the question.
        f.day({UnitFixture::load(1, "0800", "3", "0021"), UnitFixture::load(2, "0810", "3", "0034"),
               UnitFixture::load(3, "0820", "3", "0021"), UnitFixture::load(4, "0830", "3", "0012")});
        QVERIFY(f.openForRun());
        f.prompter.no();
        // The check returns false on No and true on Yes, and the answer has to be set before the
        // call.
        QVERIFY(!checkBeforeRun(*f.ctx));
        QCOMPARE(f.prompter.last().title, QStringLiteral("배합 확인"));
        QCOMPARE(f.prompter.last().icon, prompt::Icon::Question);
        QCOMPARE(f.prompter.last().text, QStringLiteral("배합이 없는 규격이 있습니다: 0021, 0034\r계속 하시겠습니까?"));
        f.prompter.yes();
        QVERIFY(checkBeforeRun(*f.ctx));
        // Back to No, which now answers the question about the totals.
        f.prompter.no();
        generateBatches(*f.ctx);
        f.closeRun();
        const QList<Record> ds = f.read(batchTableName(f.hogi, kDay));
        // Each load is one batch of 3 t, so row 0 is a load without a design and row 3 the one
        // that has it.
        QCOMPARE(ds.size(), 4);
        QCOMPARE(ds[0].value("GTOT"), QStringLiteral("0"));
        QCOMPARE(ds[0].value("TYPE"), QString());
        QCOMPARE(ds[0].value("GDON"), QStringLiteral("0"));
        QCOMPARE(ds[0].value("GHON"), QStringLiteral("0"));
        QVERIFY(ds[3].value("GDON").toInt() > 100);
    }

};

// No window system is needed, as the prompts go to the fixture's prompter.
QTEST_GUILESS_MAIN(GeneratorTest)
#include "tst_generator.moc"
