/*
 * Tests the serial link against device simulators on pseudo-terminals, along with the port mapping
 * and settings parsing it depends on. LinkedSimulator starts a simulator, writes the slave path it
 * printed into a temporary devices.ini and opens the link through that file, so the mapping is
 * exercised too. Tests then send simulator commands and watch the link's received signal with a
 * spy, which must exist before the commands whose bytes it is to record. The scale and thermometer
 * tests pass those events through the shipment parsers.
 */
#include "SimulatorProcess.h"
#include "common/ProgramState.h"
#include "common/WorkFolder.h"
#include "platform/devices/Ports.h"
#include "platform/devices/SerialLink.h"
#include "shipment/DeviceFrames.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using devices::SerialLink;
using testsupport::SimulatorProcess;

namespace {

// The tests hand the same directory to WorkFolder, which is how the code under test finds this
// file.
void writeDevicesIni(const QTemporaryDir& dir, const QByteArray& text)
{
    testsupport::writeFile(dir.filePath(QStringLiteral("devices.ini")), text);
}

// Slot 3 (scale) and slot 4 (thermometer) as the settings reader leaves them.
ProgramState deviceSlots()
{
    ProgramState s;
    s.com3_use = "1";
    // The leading zero here and the leading blank in slot 4's port are deliberate input:
    // slotSettingsTakeTheSlotsFields expects plain 3 and 4 from them.
    s.com3_port = "03";
    s.com3_speed = "9600";
    s.com3_chk = "n";
    s.com3_data1 = "8";
    s.com3_stop = "1";
    s.com4_use = "1";
    s.com4_port = " 4";
    s.com4_speed = "2400";
    s.com4_chk = "e";
    s.com4_data1 = "7";
    s.com4_stop = "1";
    return s;
}

// Runs a simulator with the link open on its slave through devices.ini.
struct LinkedSimulator {
    // Members are destroyed in reverse order: the link goes first, then the simulator is stopped,
    // and the directory with devices.ini is removed last.
    QTemporaryDir dir;
    SimulatorProcess sim;
    SerialLink link;
    // Stays false when either the simulator or the link fails to start, so a test must check it
    // before using the others.
    bool ready = false;

    LinkedSimulator(const QString& program, int slot) : sim(program)
    {
        // The slave path is known only after a successful start, and devices.ini can't be written
        // without it.
        if (!sim.start()) return;
        // The key has to match the port number deviceSlots() gives the slot: 3 for slot 3 and 4
        // for slot 4.
        writeDevicesIni(dir, QStringLiteral("[ports]\r\nCOM%1=%2\r\n").arg(slot == 3 ? 3 : 4).arg(sim.slave()).toLocal8Bit());
        ready = link.openSlot(deviceSlots(), slot, WorkFolder(dir.path()));
    }
    // Joins both errors, so the caller needn't know which of the two steps failed.
    QString why() const { return sim.error() + link.error().text(); }
};

}  // namespace

// The tests over a pty each build their own LinkedSimulator, so no simulator state or buffered
// input passes from one test to the next.
class SerialLinkTests : public QObject {
    Q_OBJECT
private slots:
    void portMapping_data();
    void portMapping();
    void lineSettings_data();
    void lineSettings();
    void slotSettingsTakeTheSlotsFields();
    void scaleOverPty_data();
    void scaleOverPty();
    void thermometerOverPty();
    void openFailureNamesPortAndReason_data();
    void openFailureNamesPortAndReason();
    void clearInputDropsWhatWaited();
    void hexModeSendsAndReceivesBytes();
    void simulatorGoneClosesLink();
};

void SerialLinkTests::portMapping_data()
{
    QTest::addColumn<QByteArray>("ini");        // devices.ini, or none when empty
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("machine");   // serial devices of the machine
    QTest::addColumn<QString>("device");

    // Out of order on purpose. By number the devices are ttyS1, ttyS2, ttyS10, ttyUSB0; by plain
    // text ttyS10 would come before ttyS2.
    const QStringList machine{"/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS1"};
    QTest::newRow("key present") << QByteArray("[ports]\r\nCOM3=/dev/pts/7\r\n") << 3 << machine << "/dev/pts/7";
    // Section and key match without regard to case, and blanks around the equals sign are ignored.
    QTest::newRow("key in other case") << QByteArray("[Ports]\ncom3 = /dev/ttyACM0\n") << 3 << machine << "/dev/ttyACM0";
    // An entry for COM4 doesn't help port 3, which falls back to the third device in number order:
    // ttyS10. Plain text order would give ttyS2.
    QTest::newRow("key absent: nth device, numbers in order")
        << QByteArray("[ports]\r\nCOM4=/dev/pts/7\r\n") << 3 << machine << "/dev/ttyS10";
    QTest::newRow("no devices.ini") << QByteArray() << 1 << machine << "/dev/ttyS1";
    // Only keys under [ports] count, so port 2 falls back to the second device.
    QTest::newRow("key in another section") << QByteArray("[printer]\r\nCOM2=/dev/pts/9\r\n") << 2 << machine << "/dev/ttyS2";
    // There are four devices, so port 5 has none and the result is empty.
    QTest::newRow("beyond the machine's devices") << QByteArray() << 5 << machine << "";
    // Ports count from 1. Port 0 gives no device even though the file has a key for it.
    QTest::newRow("port 0") << QByteArray("[ports]\r\nCOM0=/dev/pts/7\r\n") << 0 << machine << "";
}

void SerialLinkTests::portMapping()
{
#ifdef Q_OS_WIN
    QSKIP("Windows names the port COM<p>");
#endif
    QFETCH(QByteArray, ini);
    QFETCH(int, port);
    QFETCH(QStringList, machine);
    QFETCH(QString, device);
    QTemporaryDir dir;
    // An empty column means that no file is written at all, which is not the same case as an empty
    // file.
    if (!ini.isEmpty()) writeDevicesIni(dir, ini);
    // The device list is passed in, so the result doesn't depend on the hardware of the machine
    // that runs the test.
    QCOMPARE(devices::portDevice(port, WorkFolder(dir.path()), machine), device);
}

void SerialLinkTests::lineSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("stop");
    QTest::newRow("9600,n,8,1") << "9600,n,8,1" << true << 9600 << int(QSerialPort::NoParity) << 8 << int(QSerialPort::OneStop);
    QTest::newRow("upper case, two stop") << "19200,E,7,2" << true << 19200 << int(QSerialPort::EvenParity) << 7
                                          << int(QSerialPort::TwoStop);
    // Blanks around a field are accepted.
    QTest::newRow("odd, 1.5 stop") << "4800, o ,5,1.5" << true << 4800 << int(QSerialPort::OddParity) << 5
                                   << int(QSerialPort::OneAndHalfStop);
    // The zeros in the invalid rows only fill the columns; lineSettings returns before it fetches
    // them.
    QTest::newRow("unknown parity") << "9600,x,8,1" << false << 0 << 0 << 0 << 0;
    QTest::newRow("nine data bits") << "9600,n,9,1" << false << 0 << 0 << 0 << 0;
    QTest::newRow("three fields") << "9600,n,8" << false << 0 << 0 << 0 << 0;
    // The text a slot gives when its speed, parity, data and stop fields are all empty.
    QTest::newRow("empty slot") << ",,," << false << 0 << 0 << 0 << 0;
    // The speed holds two letters O in place of zeros.
    QTest::newRow("speed not a number") << "96OO,n,8,1" << false << 0 << 0 << 0 << 0;
}

void SerialLinkTests::lineSettings()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto s = devices::parseLineSettings(text);
    QCOMPARE(s.has_value(), valid);
    // Without a value there is nothing to dereference below.
    if (!valid) return;
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, data);
    QFETCH(int, stop);
    QCOMPARE(s->baud, baud);
    QCOMPARE(int(s->parity), parity);
    QCOMPARE(int(s->dataBits), data);
    QCOMPARE(int(s->stopBits), stop);
}

void SerialLinkTests::slotSettingsTakeTheSlotsFields()
{
    ProgramState s = deviceSlots();
    s.com1_use = "1";
    s.com1_port = "2";
    // The trailing blank must be gone from the joined settings, while the upper-case N is passed
    // on as it is.
    s.com1_speed = "9600 ";
    s.com1_chk = "N";
    s.com1_data = "8";  // the ready-mix reader's field
    s.com1_stop = "1";
    s.com2_use = "0";
    s.com2_port = "5";
    s.com2_speed = "4800";
    s.com2_chk = "o";
    s.com2_data1 = "7";  // the ribbon reader's field
    s.com2_stop = "2";

    const devices::SlotSettings one = devices::slotSettings(s, 1);
    QVERIFY(one.inUse);
    QCOMPARE(one.port, 2);
    QCOMPARE(one.settings, QStringLiteral("9600,N,8,1"));
    const devices::SlotSettings two = devices::slotSettings(s, 2);
    QVERIFY(!two.inUse);
    // A slot that is not in use still gets its settings joined.
    QCOMPARE(two.settings, QStringLiteral("4800,o,7,2"));
    QCOMPARE(devices::slotSettings(s, 3).port, 3);
    QCOMPARE(devices::slotSettings(s, 4).port, 4);
    QCOMPARE(devices::slotSettings(s, 4).settings, QStringLiteral("2400,e,7,1"));
    // There are no fields for a slot 5, so it has to come back as not in use.
    QVERIFY(!devices::slotSettings(s, 5).inUse);
}

void SerialLinkTests::scaleOverPty_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("frame");
    QTest::newRow("one frame") << QStringList{"weight 2820", "send"} << "2.820" << "ST,GS,+0002820Kg";
    QTest::newRow("US frames") << QStringList{"header US", "weight 2820", "send"} << "2.820" << "US,GS,+0002820Kg";
    // The split applies to the next write, so it has to come before "send". The frame leaves as
    // "ST,GS,+002" and "5140Kg".
    QTest::newRow("split at byte 10") << QStringList{"weight 25140", "split 10", "send"} << "25.140" << "ST,GS,+0025140Kg";
    QTest::newRow("three in one write")
        << QStringList{"raw ST,GS,+0001000KgST,GS,+0002000KgST,GS,+0003000Kg"} << "3.000" << "ST,GS,+0003000Kg";
    // Noise before and after the frame must neither hide the reading nor replace it.
    QTest::newRow("garbage around") << QStringList{"garbage 300", "weight 1500", "send", "garbage 40"} << "1.500"
                                    << "ST,GS,+0001500Kg";
    QTest::newRow("minus") << QStringList{"weight -150", "send"} << "0.000" << "ST,GS,-0000150Kg";
    // No "send" here: the periodic write alone, one frame every 20 ms, has to bring the reading.
    QTest::newRow("streaming") << QStringList{"weight 25140", "rate 20"} << "25.140" << "ST,GS,+0025140Kg";
}

void SerialLinkTests::scaleOverPty()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, reading);
    QFETCH(QString, frame);
    LinkedSimulator s(QStringLiteral(SCALE_SIM), 3);
    QVERIFY2(s.ready, qPrintable(s.why()));
    // Compares only the last part of the path, such as "7" of "/dev/pts/7", so the link may report
    // the device with or without its directory.
    QVERIFY(s.link.device().endsWith(s.sim.slave().section(u'/', -1)));
    QSignalSpy spy(&s.link, &SerialLink::received);
    for (const QString& c : commands) QVERIFY2(s.sim.command(c), qPrintable(s.sim.error()));

    // What the console's handler does with each receive event.
    QString collected, got, shown;
    // Runs until the expected reading turns up. A different reading on the way doesn't fail, since
    // several frames may arrive in separate events.
    for (int seen = 0; got != reading;) {
        // Waits only when all recorded events have been used: wait() returns for a new signal, not
        // for one already in the spy.
        if (spy.size() == seen) QVERIFY2(spy.wait(5000), qPrintable(QStringLiteral("reading so far \"%1\"").arg(got)));
        for (; seen < spy.size(); ++seen) {
            const shipment::ScaleFeed f = shipment::feedScale(collected, spy.at(seen).at(0).toString());
            if (f.tonnes) got = f.tonnes->toString();
            if (f.complete) shown = f.frame;
        }
    }
    // `shown` is taken from the same events as the reading, so it must be the frame that gave it.
    QCOMPARE(shown, frame);
}

void SerialLinkTests::thermometerOverPty()
{
    LinkedSimulator s(QStringLiteral(THERMOMETER_SIM), 4);
    QVERIFY2(s.ready, qPrintable(s.why()));
    QSignalSpy spy(&s.link, &SerialLink::received);
    QString collected;
    // Returns false when five seconds pass without an event. `degrees` is overwritten even when
    // the completed frame gave no reading, so an old value can't pass for a new one.
    const auto next = [&](std::optional<Decimal>& degrees) {
        // Feeds events until one completes a frame.
        for (;;) {
            if (spy.isEmpty() && !spy.wait(5000)) return false;
            const shipment::ThermometerFeed f = shipment::feedThermometer(collected, spy.takeFirst().at(0).toString());
            if (f.complete) {
                degrees = f.degrees;
                return true;
            }
        }
    };
    std::optional<Decimal> degrees;
    QVERIFY(s.sim.command("temp 160"));
    // The first piece is STX and "T116", the second "0.0 degC" and ETX, so nothing completes until
    // the second has arrived.
    QVERIFY(s.sim.command("split 5"));
    QVERIFY(s.sim.command("send"));
    QVERIFY(next(degrees));
    QCOMPARE(degrees, std::optional<Decimal>(Decimal::fromInt(160)));

    // A frame whose STX got lost waits; the next frame's STX completes it.
    QVERIFY(s.sim.command("raw T1170.0 degC\\x03"));
    QVERIFY(spy.wait(5000));
    // Feeding the event here also leaves its text in `collected`, where the lone STX sent next
    // will find it.
    QVERIFY(!shipment::feedThermometer(collected, spy.takeFirst().at(0).toString()).complete);
    // The doubled backslash sends the four characters \x02 to the simulator, which turns them into
    // the byte.
    QVERIFY(s.sim.command("raw \\x02"));
    QVERIFY(next(degrees));
    QCOMPARE(degrees, std::optional<Decimal>(Decimal::fromInt(170)));

    // The frame carries "058", so this also checks that a leading zero is dropped from the
    // reading.
    QVERIFY(s.sim.command("temp 58"));
    QVERIFY(s.sim.command("rate 20"));
    QVERIFY(next(degrees));
    QCOMPARE(degrees, std::optional<Decimal>(Decimal::fromInt(58)));
}

void SerialLinkTests::openFailureNamesPortAndReason_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("portShown");
    QTest::newRow("no such device") << QByteArray("[ports]\r\nCOM7=/nonexistent/ttyX\r\n") << 7 << "9600,n,8,1"
                                    << "COM7 (/nonexistent/ttyX)";
    // The settings fail before a device is named, so the error shows the port number alone.
    QTest::newRow("bad settings") << QByteArray("[ports]\r\nCOM7=/dev/null\r\n") << 7 << "9600,q,8,1" << "COM7";
    // The path exists and the settings are valid; what fails is using /dev/null as a serial line,
    // so the error names the device as well.
    QTest::newRow("not a serial device") << QByteArray("[ports]\r\nCOM7=/dev/null\r\n") << 7 << "9600,n,8,1"
                                         << "COM7 (/dev/null)";
    // Port 0 has no device to show in brackets.
    QTest::newRow("no port number") << QByteArray() << 0 << "9600,n,8,1" << "COM0";
}

void SerialLinkTests::openFailureNamesPortAndReason()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, port);
    QFETCH(QString, settings);
    QFETCH(QString, portShown);
    QTemporaryDir dir;
    if (!ini.isEmpty()) writeDevicesIni(dir, ini);
    SerialLink link;
    QVERIFY(!link.open(port, settings, WorkFolder(dir.path())));
    QVERIFY(!link.isOpen());
    QCOMPARE(link.error().port, portShown);
    QVERIFY(!link.error().message.isEmpty());
    // The full text is the port as shown, a colon, then more, so a user can tell which entry in
    // devices.ini to look at.
    QVERIFY(link.error().text().startsWith(portShown + u':'));
}

void SerialLinkTests::clearInputDropsWhatWaited()
{
    LinkedSimulator s(QStringLiteral(SCALE_SIM), 3);
    QVERIFY2(s.ready, qPrintable(s.why()));
    QSignalSpy spy(&s.link, &SerialLink::received);
    QVERIFY(s.sim.command("weight 1000"));
    // The three frames make 48 bytes that wait on the line until they are discarded.
    QVERIFY(s.sim.command("send 3"));
    // The spy is not emptied, so a received event sent before this call would end up in `got` and
    // fail the comparison.
    s.link.clearInput();
    QVERIFY(s.sim.command("weight 2000"));
    QVERIFY(s.sim.command("send"));
    // One frame is 16 characters and may arrive in several events, so they are joined until that
    // many are there.
    QString got;
    while (got.size() < 16 && (!spy.isEmpty() || spy.wait(5000))) got += spy.takeFirst().at(0).toString();
    // Anything left of the 1000 kg frames would stand in front of this text.
    QCOMPARE(got, QStringLiteral("ST,GS,+0002000Kg"));
}

void SerialLinkTests::hexModeSendsAndReceivesBytes()
{
    LinkedSimulator s(QStringLiteral(SCALE_SIM), 3);
    QVERIFY2(s.ready, qPrintable(s.why()));
    s.link.setMode(SerialLink::Mode::Hex);
    QSignalSpy spy(&s.link, &SerialLink::received);

    // The literal is split because "\x02AB" would be read as one long hex escape. Each character
    // stands for one byte, up to 0xFF.
    const QString frame = QStringLiteral("\x02" "AB") + QChar(0xFF) + QChar(0x03);
    // In hex mode sending still takes characters and not hex digits; only received bytes are
    // turned into digits.
    QVERIFY(s.link.send(frame));
    // The simulator reports what it got in hex, so bytes that are no printable text can be
    // compared exactly.
    QCOMPARE(s.sim.sentByLink(5), QByteArray("\x02" "AB\xFF\x03", 5));

    QVERIFY(s.sim.command("raw \\x4E\\x42\\xff"));
    QString got;
    while (got.size() < 6 && (!spy.isEmpty() || spy.wait(5000))) got += spy.takeFirst().at(0).toString();
    // Two upper-case digits per byte without separators: three bytes give the six characters the
    // loop waits for.
    QCOMPARE(got, QStringLiteral("4E42FF"));

    // Text mode hands over one character per byte.
    s.link.setMode(SerialLink::Mode::Text);
    // The bytes 0xB0 and 0xA1 must arrive as two characters and not be decoded as one multi-byte
    // character; the carriage return is kept.
    QVERIFY(s.sim.command("raw \\xb0\\xa1\\r"));
    got.clear();
    while (got.size() < 3 && (!spy.isEmpty() || spy.wait(5000))) got += spy.takeFirst().at(0).toString();
    QCOMPARE(got, QString(QChar(0xB0)) + QChar(0xA1) + u'\r');
}

void SerialLinkTests::simulatorGoneClosesLink()
{
    LinkedSimulator s(QStringLiteral(SCALE_SIM), 3);
    QVERIFY2(s.ready, qPrintable(s.why()));
    // Ends the process that holds the other end of the line. The second stop() in the destructor
    // then finds it not running and returns at once.
    s.sim.stop();
    // The link notices the loss through the event loop, which this macro keeps running while it
    // retries for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!s.link.isOpen(), 5000);
    // A link that closed by itself must still tell why.
    QVERIFY(!s.link.error().message.isEmpty());
}

// The core application this main creates supplies the event loop that QSignalSpy::wait needs.
QTEST_GUILESS_MAIN(SerialLinkTests)
#include "tst_seriallink.moc"
