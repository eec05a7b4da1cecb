// The console's serial links against the scale and thermometer simulators over pty
// pairs: readings, message line, raw text, day-log lines, the busy flag, the marker
// files and the panel ports.
#include "PanelFixture.h"
#include "SimulatorProcess.h"

#include "context/RegistryKeys.h"
#include "shipment/DeviceFrames.h"
#include "shipment/DeviceLinks.h"

#include <QSignalSpy>

using namespace shipment;
using testsupport::SimulatorProcess;

namespace {


// Feeds DeviceLinks from scale and thermometer simulators over pseudo-terminals and compares
// readings, raw text and day-log lines with literal values. Linked maps the simulators to slots 3
// and 4 and opens the links; run() sends simulator commands and waits for the receive events,
// after which the tests read the links' fields and the log. Tests with other slots, marker files
// or reply programs build on PanelStation directly and set these up before open(). stx() turns the
// written-out escapes \x02 and \x03 into the STX and ETX bytes, while the simulator commands keep
// them as text.
QString stx(const char* text) { return QString::fromLatin1(text).replace(QStringLiteral("\\x02"), QChar(2)).replace(QStringLiteral("\\x03"), QChar(3)); }

// A station with the scale on slot 3 and the thermometer on slot 4.
struct Linked : PanelStation {
    // Declared ahead of links, so on destruction the links go first and the simulators after them;
    // the context in the base class outlives both.
    SimulatorProcess scale{QStringLiteral(SCALE_SIM)};
    SimulatorProcess thermometer{QStringLiteral(THERMOMETER_SIM)};
    std::unique_ptr<DeviceLinks> links;
    bool ready = false;

    // A constructor cannot return a result, so a failed start leaves ready false and links null.
    // That is why ready has to be checked, with why() as the message, before links is used.
    Linked()
    {
        if (!scale.start() || !thermometer.start()) return;
        useSlot(3, scale.slave());
        useSlot(4, thermometer.slave());
        links = std::make_unique<DeviceLinks>(*ctx);
        links->open(guard);
        ready = links->link(3).isOpen() && links->link(4).isOpen();
    }
    QString why() const { return scale.error() + thermometer.error() + prompter.texts().join(u'\n'); }

    // Runs the commands, each that writes followed by its receive event(s).
    bool run(SimulatorProcess& sim, int slot, const QStringList& commands)
    {
        QSignalSpy spy(&links->link(slot), &devices::SerialLink::received);
        for (const QString& c : commands) {
            // Counted before the command goes out: an event that arrives while command() runs then
            // already satisfies the check, and waiting for another one would time out.
            const qsizetype before = spy.size();
            if (!sim.command(c)) return false;
            // Only these commands are taken to put bytes on the line. Others, such as weight or
            // split, just set the simulator up, so there is no event to wait for.
            const bool writes = c.startsWith(u"send") || c.startsWith(u"raw") || c.startsWith(u"garbage");
            if (writes && spy.size() == before && !spy.wait(5000)) return false;
            // Let a write in pieces arrive whole.
            QTest::qWait(c.startsWith(u"garbage") ? 300 : 100);
        }
        return true;
    }
};

}  // namespace

class DeviceLinksTest : public QObject {
    Q_OBJECT

private slots:
    void scaleFrames_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("text88");
        QTest::addColumn<QString>("text27");
        QTest::addColumn<QStringList>("log");
        // The digits count thousandths, so 0002820 reads 2.82. Event 30 is logged for an arrival
        // with all the text collected so far, event 31 only once a frame is complete.
        const QString f = QStringLiteral("ST,GS,+0002820Kg");
        QTest::newRow("one frame") << QStringList{"weight 2820", "send"} << "2.82" << f
                                   << QStringList{"event 30 rcv:" + f + "->", "event 31 rcv:" + f + "->"};
        QTest::newRow("US frames") << QStringList{"header US", "weight 2820", "send"} << "2.82" << "US,GS,+0002820Kg"
                                   << QStringList{"event 30 rcv:US,GS,+0002820Kg->", "event 31 rcv:US,GS,+0002820Kg->"};
        const QString two = QStringLiteral("ST,GS,+0001000KgST,GS,+0002000Kg");
        QTest::newRow("two frames give the last") << QStringList{"raw " + two} << "2.00" << "ST,GS,+0002000Kg"
                                                  << QStringList{"event 30 rcv:" + two + "->", "event 31 rcv:" + two + "->"};
        const QString three = two + QStringLiteral("US,GS,+0003500Kg");
        QTest::newRow("three frames give the last") << QStringList{"raw " + three} << "3.50" << "US,GS,+0003500Kg"
                                                    << QStringList{"event 30 rcv:" + three + "->", "event 31 rcv:" + three + "->"};
        // Without the capital K the frame stays unfinished: event 30 is logged, event 31 is not,
        // and the reading keeps its zero.
        QTest::newRow("lower-case kg never completes") << QStringList{"unit kg", "weight 2820", "send"} << "0.00" << ""
                                                       << QStringList{"event 30 rcv:ST,GS,+0002820kg->"};
        // A value below zero replaces the earlier 2.82 with 0; it is not shown as -0.15, though
        // the message line has the frame as received.
        QTest::newRow("a minus sign gives 0")
            << QStringList{"weight 2820", "send", "weight -150", "send"} << "0.00" << "ST,GS,-0000150Kg"
            << QStringList{"event 30 rcv:" + f + "->", "event 31 rcv:" + f + "->", "event 30 rcv:ST,GS,-0000150Kg->",
                           "event 31 rcv:ST,GS,-0000150Kg->"};
        const QString noisy = QStringLiteral("x#ST,GS,+0001000Kg!?ab12ST,GS,+0004250Kg");
        QTest::newRow("garbage between frames is skipped") << QStringList{"raw " + noisy} << "4.25" << "ST,GS,+0004250Kg"
                                                           << QStringList{"event 30 rcv:" + noisy + "->", "event 31 rcv:" + noisy + "->"};
        // The first piece stays collected, so the second event 30 line holds both joined. The
        // complete frame further on, 0001230, is the one read, giving 1.23.
        QTest::newRow("a broken frame waits for the next header")
            << QStringList{"raw ST,GS,+00", "raw 0ST,GS,+0001230Kg"} << "1.23" << "ST,GS,+0001230Kg"
            << QStringList{"event 30 rcv:ST,GS,+00->", "event 30 rcv:ST,GS,+000ST,GS,+0001230Kg->",
                           "event 31 rcv:ST,GS,+000ST,GS,+0001230Kg->"};
    }
    void scaleFrames()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, text88);
        QFETCH(QString, text27);
        QFETCH(QStringList, log);
        Linked s;
        QVERIFY2(s.ready, qPrintable(s.why()));
        QVERIFY2(s.run(s.scale, 3, commands), qPrintable(s.scale.error()));
        QCOMPARE(s.links->Text88().toString(2), text88);
        QCOMPARE(s.links->Text27(), text27);
        QCOMPARE(s.logTexts(), log);
    }

    // The same frame split at every byte gives the same reading; the first piece is
    // only collected.
    void scaleFrameSplitAtEveryByte()
    {
        Linked s;
        QVERIFY2(s.ready, qPrintable(s.why()));
        for (int k = 1; k < 16; ++k) {
            s.clearLog();
            // The weight changes each round, k = 1 giving ST,GS,+0001001Kg and 1.001, so a reading
            // left from the previous round cannot pass. The frame has 16 characters, so cuts at 1
            // to 15 cover every place inside it.
            const QString frame = QStringLiteral("ST,GS,+%1Kg").arg(1000 + k, 7, 10, QChar('0'));
            QVERIFY(s.run(s.scale, 3, {QStringLiteral("weight %1").arg(1000 + k), QStringLiteral("split %1").arg(k), "send"}));
            QTRY_COMPARE(s.links->Text88(), Decimal(1000 + k, 3));
            QCOMPARE(s.links->Text27(), frame);
            const QStringList log = s.logTexts();
            QVERIFY(log.size() >= 2);
            QCOMPARE(log.last(), "event 31 rcv:" + frame + "->");
            QCOMPARE(log.at(log.size() - 2), "event 30 rcv:" + frame + "->");
            // The number of arrivals is left open; each earlier line must hold a beginning of the
            // frame. mid(13) drops the label "event 30 rcv:" and chopped(2) the closing arrow.
            for (int i = 0; i < log.size() - 2; ++i) {
                QVERIFY(log[i].startsWith(u"event 30 rcv:"));
                QVERIFY(frame.startsWith(log[i].mid(13).chopped(2)));
            }
            QVERIFY(s.links->COM3_DATA().isEmpty());
        }
    }

    void scaleBufferStaysWithinCap()
    {
        Linked s;
        QVERIFY2(s.ready, qPrintable(s.why()));
        QVERIFY(s.run(s.scale, 3, {"garbage 10000"}));
        QTRY_VERIFY(s.logTexts().size() >= 1);
        QVERIFY(s.links->COM3_DATA().size() <= kCollectedCap);
        // The 15 extra characters are the 13 of the label and the 2 of the closing arrow.
        for (const QString& line : s.logTexts()) QVERIFY(line.size() <= kCollectedCap + 15);
        QCOMPARE(s.links->Text88(), Decimal());
        // A frame afterwards is read.
        QVERIFY(s.run(s.scale, 3, {"weight 5000", "send"}));
        QTRY_COMPARE(s.links->Text88(), Decimal(5000, 3));
    }

    void thermometerFrames_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("text99");
        QTest::addColumn<QString>("text5");
        QTest::addColumn<QStringList>("log");
        // In these rows the three digits start ten places before ETX. Here ETX is the 14th
        // character and 160 starts at the 4th, so the 1 after T is not part of the reading.
        const QString f = stx("\\x02T1160.0 degC\\x03");
        QTest::newRow("simulator frame") << QStringList{"temp 160", "send"} << "160" << f
                                         << QStringList{"event 40 rcv:" + f + "->", "event 41 rcv:" + f + "->"};
        const QString reversed = stx("xx172yyyyyyy\\x03\\x02");
        QTest::newRow("ETX before STX") << QStringList{"raw xx172yyyyyyy\\x03\\x02"} << "172" << reversed
                                        << QStringList{"event 40 rcv:" + reversed + "->", "event 41 rcv:" + reversed + "->"};
        const QString early = stx("\\x02T1160.0d\\x03");
        // ETX in 10th place leaves no start for the field, so the reading stays 0, yet the text
        // counts as a frame: it is shown and logged as event 41.
        QTest::newRow("ETX at position 10 keeps the reading")
            << QStringList{"raw \\x02T1160.0d\\x03"} << "0" << early
            << QStringList{"event 40 rcv:" + early + "->", "event 41 rcv:" + early + "->"};
        // Both marks are needed before event 41. Once STX arrives the collected text is read as a
        // whole, and ETX in 13th place gives 160 from the 3rd character.
        const QString noStx = stx("T1160.0 degC\\x03"), then = noStx + QChar(2);
        QTest::newRow("missing STX waits") << QStringList{"raw T1160.0 degC\\x03", "raw \\x02"} << "160" << then
                                           << QStringList{"event 40 rcv:" + noStx + "->", "event 40 rcv:" + then + "->",
                                                          "event 41 rcv:" + then + "->"};
        // The field here is x60, not a number, so the reading is left as it was while the text is
        // still shown and logged.
        const QString bad = stx("\\x02T1x60.0 degC\\x03");
        QTest::newRow("letters in the field change nothing")
            << QStringList{"raw \\x02T1x60.0 degC\\x03"} << "0" << bad
            << QStringList{"event 40 rcv:" + bad + "->", "event 41 rcv:" + bad + "->"};
    }
    void thermometerFrames()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, text99);
        QFETCH(QString, text5);
        QFETCH(QStringList, log);
        Linked s;
        QVERIFY2(s.ready, qPrintable(s.why()));
        QVERIFY2(s.run(s.thermometer, 4, commands), qPrintable(s.thermometer.error()));
        QCOMPARE(s.links->Text99().toString(0), text99);
        QCOMPARE(s.links->Text5(), text5);
        QCOMPARE(s.logTexts(), log);
    }

    // While the operator is busy the readings hold and nothing is logged; afterwards
    // the next frame counts, not the one that came meanwhile.
    void busyThrowsArrivalsAway()
    {
        Linked s;
        QVERIFY2(s.ready, qPrintable(s.why()));
        s.ctx->state.work = 1;
        // run() still succeeds while busy because the link goes on raising received; the arrivals
        // are dropped after that.
        QVERIFY(s.run(s.scale, 3, {"weight 2820", "send"}));
        QVERIFY(s.run(s.thermometer, 4, {"temp 150", "send"}));
        QCOMPARE(s.links->Text88(), Decimal());
        QCOMPARE(s.links->Text99(), Decimal());
        QCOMPARE(s.links->Text5(), QString());
        QVERIFY(s.logTexts().isEmpty());
        s.ctx->state.work = 0;
        QVERIFY(s.run(s.scale, 3, {"weight 3000", "send"}));
        QVERIFY(s.run(s.thermometer, 4, {"temp 161", "send"}));
        QCOMPARE(s.links->Text88(), Decimal(3000, 3));
        QCOMPARE(s.links->Text99(), Decimal::fromInt(161));
        // Two lines per device, one for the arrival and one for the finished frame. The first
        // holds only the 3000 frame, so the 2820 one was discarded and not collected.
        QCOMPARE(s.logTexts().size(), 4);
        QCOMPARE(s.logTexts().at(0), QString("event 30 rcv:ST,GS,+0003000Kg->"));
    }

    void markerFiles_data()
    {
        QTest::addColumn<QString>("marker");  // a file, or "kind 2"
        QTest::addColumn<bool>("scaleOpen");
        QTest::addColumn<bool>("thermometerOpen");
        QTest::newRow("none") << "" << true << true;
        QTest::newRow("test.txt") << "test.txt" << false << false;
        QTest::newRow("product kind 2") << "kind 2" << false << false;
        QTest::newRow("test1.txt") << "test1.txt" << false << true;
        QTest::newRow("test2.txt") << "test2.txt" << true << false;
    }
    void markerFiles()
    {
        QFETCH(QString, marker);
        QFETCH(bool, scaleOpen);
        QFETCH(bool, thermometerOpen);
        // PanelStation and not Linked, whose constructor would open the links before the marker is
        // in place.
        PanelStation st;
        SimulatorProcess scale{QStringLiteral(SCALE_SIM)}, thermometer{QStringLiteral(THERMOMETER_SIM)};
        QVERIFY(scale.start() && thermometer.start());
        st.useSlot(3, scale.slave());
        st.useSlot(4, thermometer.slave());
        // Kind 2 keeps both links shut with no file present. In the other rows the file is written
        // empty, so its presence alone decides.
        if (marker == u"kind 2") st.ctx->state.jepum_jong = 2;
        else if (!marker.isEmpty()) testsupport::writeFile(st.dir.filePath(marker), {});
        DeviceLinks links(*st.ctx);
        links.open(st.guard);
        QCOMPARE(links.link(3).isOpen(), scaleOpen);
        QCOMPARE(links.link(4).isOpen(), thermometerOpen);
        QVERIFY(!links.link(1).isOpen());
        QVERIFY(st.prompter.shown().isEmpty());
    }

    // A port that does not open goes to the error handler; on Yes the others open.
    void unopenablePortIsReported()
    {
        PanelStation st;
        SimulatorProcess thermometer{QStringLiteral(THERMOMETER_SIM)};
        QVERIFY(thermometer.start());
        st.useSlot(3, st.dir.filePath(QStringLiteral("no-such-device")));
        st.useSlot(4, thermometer.slave());
        // The answer is queued before open(), because the question comes up while open() is
        // running.
        st.prompter.yes();
        DeviceLinks links(*st.ctx);
        links.open(st.guard);
        QCOMPARE(st.prompter.shown().size(), 1);
        QCOMPARE(st.prompter.last().title, QString("에러 발생"));
        QVERIFY(st.prompter.last().text.contains(u"COM3"));
        QVERIFY(!links.link(3).isOpen());
        QVERIFY(links.link(4).isOpen());
    }

    // The panel ports are read whatever `work` holds; after the wait the text is
    // logged and handed to the unit's reply routine.
    void panelPortsHandOn()
    {
        PanelStation st;
        SimulatorProcess panel1{QStringLiteral(SCALE_SIM)}, panel2{QStringLiteral(SCALE_SIM)};
        QVERIFY(panel1.start() && panel2.start());
        st.useSlot(1, panel1.slave());
        st.useSlot(2, panel2.slave());
        QStringList handed;
        st.ctx->programs.add(keys::panelReply1, [&](AppContext&, const QStringList& a) { handed << "1:" + a.value(0); return QVariant(); });
        st.ctx->programs.add(keys::panelReply2, [&](AppContext&, const QStringList& a) { handed << "2:" + a.value(0); return QVariant(); });
        DeviceLinks links(*st.ctx);
        links.open(st.guard);
        QVERIFY(links.link(1).isOpen() && links.link(2).isOpen());
        st.ctx->state.work = 1;
        QSignalSpy done(&links, &DeviceLinks::panelHandled);
        QVERIFY(panel1.command("raw BBN"));
        // Waiting for panel 1 before panel 2 writes fixes the order of handed and of the log.
        QVERIFY(done.wait(5000));
        QVERIFY(panel2.command("raw E"));
        QVERIFY(done.wait(5000));
        QCOMPARE(handed, (QStringList{"1:BBN", "2:E"}));
        QCOMPARE(st.logTexts(), (QStringList{"event 1 rcv:BBN->", "event 2 rcv:E->"}));
        // An event that found nothing.
        links.panelReceived(1, QString());
        links.panelReceived(2, QString());
        // mid(2) skips the two lines already checked. Empty text has its own label, spelled
        // without a space for panel 1 and with one for panel 2.
        QCOMPARE(st.logTexts().mid(2), (QStringList{"event1-0 rcv:->", "event 2-0 rcv:->"}));
    }
};

// Needs only QCoreApplication and no display. The moc include follows because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(DeviceLinksTest)
#include "tst_device_links.moc"
