/*
 * Checks the scale and thermometer parsers and the link's log texts on plain strings, without a
 * port or a simulator. Table rows give the receive events as pieces, which go one after another
 * into feedScale or feedThermometer with a buffer that carries unfinished text from event to
 * event, so their order matters. The reading, the frame or shown text, the text left in the buffer
 * and the log lines are then compared with the row. Other tests cut scale frames at each byte and
 * push repeatable noise through both parsers to see that the collected text stays within
 * kCollectedCap.
 */
#include "shipment/DeviceFrames.h"

#include <QtTest>

using namespace shipment;

namespace {

// Sixteen characters: a seven-character head up to the sign, seven weight digits in kg, then the
// unit. 0002820 kg is expected as 2.820 tonnes.
const QString kFrame = QStringLiteral("ST,GS,+0002820Kg");

QString scaleLog(LinkEvent e, const QString& text) { return linkLogText(e, text); }
QString stx() { return QString(kStx); }
QString etx() { return QString(kEtx); }

// A reading as text ("" for none), so table rows read plainly.
QString shown(const std::optional<Decimal>& d) { return d ? d->toString() : QString(); }

// Feeds each piece as one receive event; the reading is the last one any event gave,
// as the console's reading box would hold it.
struct ScaleRun {
    // A frame whose weight can't be read changes `frame` but not `reading`, so the two may stem
    // from different frames.
    QString reading, frame, collected, lastText;
    QStringList log;
};
ScaleRun runScale(const QStringList& pieces)
{
    ScaleRun r;
    QString collected;
    for (const QString& piece : pieces) {
        // feedScale works on `collected` in place: it joins the piece to what the previous event
        // left and keeps what the next one needs. A fresh buffer per piece would lose split
        // frames.
        const ScaleFeed f = feedScale(collected, piece);
        // An event without a weight must not wipe an earlier reading, so only a set optional is
        // taken over.
        if (f.tonnes) r.reading = shown(f.tonnes);
        if (f.complete) r.frame = f.frame;
        r.log += f.log;
        r.lastText = f.text;
    }
    r.collected = collected;
    return r;
}

// Bytes 0 to 255 with no scale header or thermometer mark in them, `n` of them.
QString noise(int n, quint32 seed)
{
    // A linear congruential generator on 32 bits that wraps: the same seed gives the same text on
    // each run, so a failure can be repeated. Bits 16 to 23 of the seed become the character.
    QString s;
    while (s.size() < n) {
        seed = seed * 1103515245u + 12345u;
        const QChar c(char16_t((seed >> 16) & 0xFF));
        // noiseStaysWithinCap relies on this: without STX and ETX the thermometer parser can't
        // complete a frame.
        if (c == kStx || c == kEtx) continue;
        s += c;
        // Now and then a header that breaks off, so resynchronising is exercised.
        if ((seed >> 8) % 97 == 0) s += QStringLiteral("ST,GS,+00");
    }
    // A broken-off header adds nine characters at once, so the loop can overshoot n by up to nine;
    // the surplus is cut here.
    return s.left(n);
}

// The text cut into pieces of changing sizes, as reads of a busy line come.
QList<QStringView> pieces(const QString& text)
{
    // The views point into `text` and own nothing, so the caller's string has to outlive the list.
    QList<QStringView> out;
    // `at` moves on by the old step before the step changes. The sizes run 1, 14, 27 and on to
    // 105, then 105 % 97 + 13 = 21; mid() shortens the last piece to what is left.
    for (qsizetype at = 0, step = 1; at < text.size(); at += step, step = step % 97 + 13) out << QStringView(text).mid(at, step);
    return out;
}

}  // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row of the slot that has
// its name plus "_data".
class FrameTests : public QObject {
    Q_OBJECT
private slots:
    void scaleFrames_data();
    void scaleFrames();
    void scaleFrameSplitAtEveryByte_data();
    void scaleFrameSplitAtEveryByte();
    void thermometerFrames_data();
    void thermometerFrames();
    void noiseStaysWithinCap();
    void panelLogTexts_data();
    void panelLogTexts();
};

void FrameTests::scaleFrames_data()
{
    QTest::addColumn<QStringList>("pieces");   // one receive event each
    QTest::addColumn<QString>("reading");      // tonnes, "" for none
    QTest::addColumn<QString>("frame");        // last whole frame
    QTest::addColumn<QString>("collected");    // kept for the next event
    QTest::addColumn<QStringList>("log");

    // A received line holds the text collected so far, not just the new piece: after "ST,GS,+000"
    // the piece "2820Kg" is logged as the whole frame. A frame line follows it only when the event
    // completed a frame.
    const auto got = [](const QString& t) { return scaleLog(LinkEvent::ScaleReceived, t); };
    const auto whole = [](const QString& t) { return scaleLog(LinkEvent::ScaleFrame, t); };

    QTest::newRow("one frame") << QStringList{kFrame} << "2.820" << kFrame << "" << QStringList{got(kFrame), whole(kFrame)};
    QTest::newRow("US header") << QStringList{"US,GS,+0002820Kg"} << "2.820" << "US,GS,+0002820Kg" << ""
                               << QStringList{got("US,GS,+0002820Kg"), whole("US,GS,+0002820Kg")};
    QTest::newRow("two pieces, the first logs only its arrival")
        << QStringList{"ST,GS,+000", "2820Kg"} << "2.820" << kFrame << ""
        << QStringList{got("ST,GS,+000"), got(kFrame), whole(kFrame)};
    const QString two = "ST,GS,+0001000KgST,GS,+0002000Kg";
    // One event gives one frame line with the whole text read, however many frames it held; only
    // the last frame gives the reading.
    QTest::newRow("two frames in one read give the last")
        << QStringList{two} << "2.000" << "ST,GS,+0002000Kg" << "" << QStringList{got(two), whole(two)};
    const QString three = "ST,GS,+0001000KgUS,GS,+0002000KgST,GS,+0025140Kg";
    QTest::newRow("three frames in one read give the last")
        << QStringList{three} << "25.140" << "ST,GS,+0025140Kg" << "" << QStringList{got(three), whole(three)};
    // The ten characters after the first frame are too few for a frame, so they stay in the buffer
    // while 1.000 is already reported.
    const QString andHead = "ST,GS,+0001000KgST,GS,+002";
    QTest::newRow("the head of the next frame waits")
        << QStringList{andHead} << "1.000" << "ST,GS,+0001000Kg" << "ST,GS,+002" << QStringList{got(andHead), whole(andHead)};
    // The unit must match in case. The second log line is "Kg" alone, which shows that the sixteen
    // characters before it were dropped and not kept waiting.
    QTest::newRow("lower-case unit never completes")
        << QStringList{"ST,GS,+0002820kg", "Kg"} << "" << "" << "" << QStringList{got("ST,GS,+0002820kg"), got("Kg")};
    // A negative weight counts as a reading of zero, unlike an unreadable one, which gives no
    // reading.
    QTest::newRow("minus sign gives 0") << QStringList{"ST,GS,-0000150Kg"} << "0.000" << "ST,GS,-0000150Kg" << ""
                                        << QStringList{got("ST,GS,-0000150Kg"), whole("ST,GS,-0000150Kg")};
    // The zero of the later frame replaces the 1.000 before it.
    QTest::newRow("minus after plus in one read gives 0")
        << QStringList{"ST,GS,+0001000KgST,GS,-0000150Kg"} << "0.000" << "ST,GS,-0000150Kg" << ""
        << QStringList{got("ST,GS,+0001000KgST,GS,-0000150Kg"), whole("ST,GS,+0001000KgST,GS,-0000150Kg")};
    // The stray "Kg" and "GS," pieces must not pass for a frame's end or header, and the text
    // behind the last frame is not kept.
    const QString garbage = "x9,Kg\r\nST,GS,+0001000Kg%%GS,Kg--ST,GS,+0002000Kg  88";
    QTest::newRow("garbage between frames is skipped")
        << QStringList{garbage} << "2.000" << "ST,GS,+0002000Kg" << "" << QStringList{got(garbage), whole(garbage)};
    // The tail of a frame whose header was lost, then the head of the next.
    QTest::newRow("a tail before a header is no reading")
        << QStringList{"820KgST,GS,+000", "0150Kg"} << "0.150" << "ST,GS,+0000150Kg" << ""
        << QStringList{got("820KgST,GS,+000"), got("ST,GS,+0000150Kg"), whole("ST,GS,+0000150Kg")};
    // The parser has to restart at the second header. Sixteen characters counted from the first
    // would be "ST,GS,+000ST,GS,", which is no frame.
    QTest::newRow("a header breaks off a frame")
        << QStringList{"ST,GS,+000ST,GS,+0001234Kg"} << "1.234" << "ST,GS,+0001234Kg" << ""
        << QStringList{got("ST,GS,+000ST,GS,+0001234Kg"), whole("ST,GS,+000ST,GS,+0001234Kg")};
    // The frame still counts as complete: it is shown, logged and taken from the buffer, but gives
    // no reading.
    QTest::newRow("letters in the weight change nothing")
        << QStringList{"ST,GS,+00A2820Kg"} << "" << "ST,GS,+00A2820Kg" << ""
        << QStringList{got("ST,GS,+00A2820Kg"), whole("ST,GS,+00A2820Kg")};
    // A blank between digits makes the weight unreadable. `frame` moves on to the bad frame while
    // the reading stays 1.000.
    QTest::newRow("a bad frame after a good one keeps the good reading")
        << QStringList{"ST,GS,+0001000KgST,GS,+00 2000Kg"} << "1.000" << "ST,GS,+00 2000Kg" << ""
        << QStringList{got("ST,GS,+0001000KgST,GS,+00 2000Kg"), whole("ST,GS,+0001000KgST,GS,+00 2000Kg")};
    QTest::newRow("blank weight changes nothing")
        << QStringList{"ST,GS,+       Kg"} << "" << "ST,GS,+       Kg" << ""
        << QStringList{got("ST,GS,+       Kg"), whole("ST,GS,+       Kg")};
    QTest::newRow("leading blanks are allowed") << QStringList{"ST,GS,+   2820Kg"} << "2.820" << "ST,GS,+   2820Kg" << ""
                                                << QStringList{got("ST,GS,+   2820Kg"), whole("ST,GS,+   2820Kg")};
    // An empty piece stands for a receive event with no data. It leaves the buffer alone and logs
    // what is still waiting in it.
    QTest::newRow("nothing to read logs the collected text")
        << QStringList{"ST,GS,+00", ""} << "" << "" << "ST,GS,+00"
        << QStringList{got("ST,GS,+00"), scaleLog(LinkEvent::ScaleNothing, "ST,GS,+00")};
    // The control characters stay in the log text but are not part of the frame, and the trailing
    // line end is not kept.
    QTest::newRow("control characters are logged as they came")
        << QStringList{"\x02ST,GS,+0002820Kg\r\n"} << "2.820" << kFrame << ""
        << QStringList{got("\x02ST,GS,+0002820Kg\r\n"), whole("\x02ST,GS,+0002820Kg\r\n")};
    // "US,G" could still grow into a header with the next read, so it must be kept; the tail
    // before it can't.
    QTest::newRow("text without a header is dropped but for a header's start")
        << QStringList{"0002820KgUS,G"} << "" << "" << "US,G" << QStringList{got("0002820KgUS,G")};
}

void FrameTests::scaleFrames()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, reading);
    QFETCH(QString, frame);
    QFETCH(QString, collected);
    QFETCH(QStringList, log);
    const ScaleRun r = runScale(pieces);
    QCOMPARE(r.reading, reading);
    QCOMPARE(r.frame, frame);
    QCOMPARE(r.collected, collected);
    // The lists are compared whole, so a missing, extra or reordered log line fails too.
    QCOMPARE(r.log, log);
}

void FrameTests::scaleFrameSplitAtEveryByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reading");
    QTest::newRow("one frame") << kFrame << "2.820";
    QTest::newRow("two frames") << "ST,GS,+0001000KgUS,GS,+0025140Kg"
                                << "25.140";
    // The closing "ST" looks like the start of another header; it must not disturb the reading
    // already made.
    QTest::newRow("garbage, frame, garbage") << "Kg,GS,ST,GS,+0001000Kg,,ST" << "1.000";
}

void FrameTests::scaleFrameSplitAtEveryByte()
{
    QFETCH(QString, text);
    QFETCH(QString, reading);
    // Both pieces hold at least one character, since an empty one would test the nothing-to-read
    // case. With two frames, a cut at 20 gives 1.000 first and 25.140 from the second event; a cut
    // at 5 gives only 25.140.
    for (qsizetype at = 1; at < text.size(); ++at) {
        const ScaleRun r = runScale({text.left(at), text.mid(at)});
        // The message names the cut, which a plain comparison inside the loop would not show.
        QVERIFY2(r.reading == reading, qPrintable(QStringLiteral("split at %1 gave \"%2\"").arg(at).arg(r.reading)));
    }
    // And a byte at a time.
    QStringList bytes;
    for (QChar c : text) bytes << QString(c);
    QCOMPARE(runScale(bytes).reading, reading);
}

void FrameTests::thermometerFrames_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("reading");   // degrees, "" for none
    QTest::addColumn<QString>("shown");     // the last event's text (Text5)
    QTest::addColumn<QString>("collected");
    QTest::addColumn<QStringList>("log");

    const auto got = [](const QString& t) { return linkLogText(LinkEvent::ThermometerReceived, t); };
    const auto whole = [](const QString& t) { return linkLogText(LinkEvent::ThermometerFrame, t); };
    // Counting from 1, the digits start ten positions before the ETX: 14 - 10 = 4, which is where
    // "160" begins.
    const QString frame = stx() + "T1160.0 degC" + etx();  // the ETX at position 14

    QTest::newRow("one frame") << QStringList{frame} << "160" << frame << "" << QStringList{got(frame), whole(frame)};
    QTest::newRow("in two pieces") << QStringList{stx() + "T116", "0.0 degC" + etx()} << "160" << frame << ""
                                   << QStringList{got(stx() + "T116"), got(frame), whole(frame)};
    // An ETX alone doesn't complete a frame; the text stays in the buffer until an STX arrives.
    QTest::newRow("without its STX it waits")
        << QStringList{"T1160.0 degC" + etx()} << "" << "T1160.0 degC" + etx() << "T1160.0 degC" + etx()
        << QStringList{got("T1160.0 degC" + etx())};
    // ETX first, STX behind it: complete, read from the first ETX (here position 13).
    const QString etxFirst = "T1160.0 degC" + etx() + stx();
    // The ETX at 13 puts the digits at position 3, again "160". The two marks may come in either
    // order, and both are consumed.
    QTest::newRow("ETX before STX") << QStringList{"T1160.0 degC" + etx(), stx()} << "160" << etxFirst << ""
                                    << QStringList{got("T1160.0 degC" + etx()), got(etxFirst), whole(etxFirst)};
    // The smallest position that still gives a reading: 11 - 10 = 1, the very first character.
    const QString at11 = "150abcdefg" + etx() + stx();
    QTest::newRow("ETX at position 11") << QStringList{at11} << "150" << at11 << "" << QStringList{got(at11), whole(at11)};
    // 10 - 10 = 0 lies before the text, so there is no reading, yet the frame counts as complete
    // and the buffer is emptied.
    const QString at10 = stx() + "160abcde" + etx();
    QTest::newRow("ETX at position 10 reads nothing")
        << QStringList{at10} << "" << at10 << "" << QStringList{got(at10), whole(at10)};
    const QString early = stx() + "16" + etx();
    QTest::newRow("ETX early reads nothing") << QStringList{early} << "" << early << "" << QStringList{got(early), whole(early)};
    const QString letters = stx() + "T11x0.0 degC" + etx();
    QTest::newRow("letters change nothing") << QStringList{letters} << "" << letters << "" << QStringList{got(letters), whole(letters)};
    const QString blank = stx() + "T1 60.0 degC" + etx();
    QTest::newRow("leading blank") << QStringList{blank} << "60" << blank << "" << QStringList{got(blank), whole(blank)};
    // Unlike the scale parser, this one reads the first frame, 150, and drops the second with it.
    const QString twice = stx() + "T1150.0 degC" + etx() + stx() + "T1160.0 degC" + etx();
    QTest::newRow("two frames: the first ETX counts") << QStringList{twice} << "150" << twice << ""
                                                       << QStringList{got(twice), whole(twice)};
    QTest::newRow("nothing to read") << QStringList{stx() + "T1", ""} << "" << stx() + "T1" << stx() + "T1"
                                     << QStringList{got(stx() + "T1"), linkLogText(LinkEvent::ThermometerNothing, stx() + "T1")};
}

void FrameTests::thermometerFrames()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, reading);
    QFETCH(QString, shown);
    QFETCH(QString, collected);
    QFETCH(QStringList, log);
    QString buffer, got, lastText;
    QStringList lines;
    for (const QString& piece : pieces) {
        const ThermometerFeed f = feedThermometer(buffer, piece);
        // The fetched `shown` column hides the function of that name, hence the leading `::`.
        if (f.degrees) got = ::shown(f.degrees);
        lines += f.log;
        lastText = f.text;
    }
    QCOMPARE(got, reading);
    QCOMPARE(lastText, shown);
    QCOMPARE(buffer, collected);
    QCOMPARE(lines, log);
}

void FrameTests::noiseStaysWithinCap()
{
    const QString junk = noise(10000, 7);
    // In pieces of changing size: neither parser reads anything or outgrows its cap.
    QString scale, thermometer;
    for (QStringView piece : pieces(junk)) {
        // Both parsers get the same pieces but keep separate buffers, so neither sees the other's
        // leftovers.
        const ScaleFeed s = feedScale(scale, piece);
        QVERIFY(!s.tonnes);
        QVERIFY(s.text.size() <= kCollectedCap);
        QVERIFY(scale.size() <= kCollectedCap);
        const ThermometerFeed t = feedThermometer(thermometer, piece);
        // Stricter than a missing reading: no frame may complete at all, because the noise holds
        // no STX or ETX.
        QVERIFY(!t.complete);
        QVERIFY(t.text.size() <= kCollectedCap);
    }
    QVERIFY(thermometer.size() <= kCollectedCap);
    // The cap keeps the tail from an STX, so a frame that began in it still reads.
    QCOMPARE(shown(feedThermometer(thermometer, stx() + "T1170.0 degC" + etx()).degrees), QStringLiteral("170"));

    // In one read, and with a frame at its end, which still counts.
    QString once;
    // The 10000 characters now arrive as one event, so the limit must hold within a single call as
    // well.
    ScaleFeed f = feedScale(once, junk);
    QVERIFY(!f.tonnes);
    QVERIFY(f.text.size() <= kCollectedCap);
    QVERIFY(once.size() <= kCollectedCap);
    // Emptied so that the next result comes from that read alone.
    once.clear();
    // The frame is the last 16 of 10016 characters and has to survive whatever trimming keeps the
    // text within the cap.
    f = feedScale(once, junk + kFrame);
    QCOMPARE(shown(f.tonnes), QStringLiteral("2.820"));
    QVERIFY(f.text.size() <= kCollectedCap);
}

void FrameTests::panelLogTexts_data()
{
    // The event travels as an int, so the enum needs no metatype of its own; panelLogTexts casts
    // it back.
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("unit 1") << int(LinkEvent::Panel1Received) << "B\r" << "event 1 rcv:B\r->";
    // The texts are compared character for character, so the spacing in these rows is part of what
    // is checked.
    QTest::newRow("unit 1, nothing") << int(LinkEvent::Panel1Nothing) << "" << "event1-0 rcv:->";
    QTest::newRow("unit 2") << int(LinkEvent::Panel2Received) << "N" << "event 2 rcv:N->";
    QTest::newRow("unit 2, nothing") << int(LinkEvent::Panel2Nothing) << "" << "event 2-0 rcv:->";
    // A scale event with nothing to read still shows the text waiting in the buffer, here "ST,".
    QTest::newRow("scale, nothing") << int(LinkEvent::ScaleNothing) << "ST," << "event 3-0 rcv:ST,->";
    QTest::newRow("thermometer, nothing") << int(LinkEvent::ThermometerNothing) << "" << "event 4-0 rcv:->";
}

void FrameTests::panelLogTexts()
{
    QFETCH(int, event);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(linkLogText(LinkEvent(event), text), line);
}

// The tests need no window system, so a main with a core application is enough. The class with
// Q_OBJECT is defined in this source, which is why its moc file is included below.
QTEST_GUILESS_MAIN(FrameTests)
#include "tst_frames.moc"
