// The panel link through real serial links on pseudo-terminals, with the panel
// simulator on the other end: frames as the panel receives them, the replies of an
// operator at the panel and of a running plant.
#include "StationFixture.h"

#include "common/Cp949.h"
#include "context/RegistryKeys.h"
#include "platform/devices/SerialLink.h"
#include "SimulatorProcess.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace readymix;

namespace {

QByteArray zeros(int n) { return QByteArray(n, '0'); }

// What the link sent to the simulator once `count` bytes are there, the event loop
// running meanwhile (the frames go out on the link's timer).
QByteArray sentBy(testsupport::SimulatorProcess& panel, int count, int timeoutMs = 5000)
{
    // On a timeout the bytes received so far are returned, so the caller's comparison fails and
    // shows them. The simulator keeps everything since its start, so a later call has to count the
    // earlier frames too.
    QDeadlineTimer deadline(timeoutMs);
    QByteArray got;
    while ((got = panel.sentByLink(count, 20)).size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return got;
}

// A station whose unit ports map to the simulators' lines.
struct LinkedStation : Station {
    testsupport::SimulatorProcess panel1{QStringLiteral(PANEL_SIM)}, panel2{QStringLiteral(PANEL_SIM)};
    // Stays false when a simulator does not start or a port does not open; each test checks it
    // before doing anything else.
    bool ready = false;

    // The base neither attaches the recording ports nor starts the link, because the line names
    // are known only once the simulators run.
    LinkedStation() : Station(false, false)
    {
        if (!panel1.start() || !panel2.start()) return;
        // Has to be written before the link starts, as it maps the port numbers set below to the
        // simulators' lines: port 1 is COM1, port 2 is COM2.
        testsupport::writeFile(dir.filePath(QStringLiteral("devices.ini")),
                               QStringLiteral("[ports]\r\nCOM1=%1\r\nCOM2=%2\r\n").arg(panel1.slave(), panel2.slave()).toLocal8Bit());
        ProgramState& s = ctx->state;
        s.com1_port = QStringLiteral("1");
        s.com2_port = QStringLiteral("2");
        for (QString* f : {&s.com1_speed, &s.com2_speed}) *f = QStringLiteral("9600");
        for (QString* f : {&s.com1_chk, &s.com2_chk}) *f = QStringLiteral("N");
        for (QString* f : {&s.com1_data, &s.com2_data}) *f = QStringLiteral("8");
        for (QString* f : {&s.com1_stop, &s.com2_stop}) *f = QStringLiteral("1");
        link->start(true);
        // serialLink() is tested for null before isOpen() is asked of it.
        ready = link->serialLink(1) && link->serialLink(1)->isOpen() && link->serialLink(2) &&
                link->serialLink(2)->isOpen();
    }
};

}  // namespace

// Each test builds its own station, so queues, day files and plan totals start afresh every time.
class PanelLinkTest : public QObject {
    Q_OBJECT

private slots:
    void operatorRepliesThroughTheLink();
    void unitTwoFrameCarriesTheSiteInItsCodePage();
    void plantRunsTrucksThrough();
    void textModeLinkReachesBpComm();
    void closedPortGivesItsMessage();
};

void PanelLinkTest::operatorRepliesThroughTheLink()
{
    LinkedStation st;
    QVERIFY2(st.ready, qPrintable(st.panel1.error()));
    st.enter(1, 2, "57");
    st.enter(1, 2, "58");
    // The first eleven digits follow the order: 1240 from mix 1-240, 600 from 6.00 and 0057 from
    // car 57. The next truck, 58, is in the same frame, and 11 + 12 + 11 + 11 makes the 45 bytes
    // awaited.
    const QByteArray first = QByteArray("12406000057") + zeros(12) + QByteArray("12406000058") + zeros(11);
    QCOMPARE(sentBy(st.panel1, 45), first);
    st.host.clear();
    int shown = 0;
    for (const char* reply : {"B", "B", "E", "B", "E"}) {
        QVERIFY(st.panel1.command(QStringLiteral("raw ") + QString::fromLatin1(reply)));
        // Waits for the text of one reply before the next is sent, so the replies are handled one
        // at a time and in order.
        QTRY_COMPARE_WITH_TIMEOUT(int(st.host.text33.size()), shown + 1, 5000);
        ++shown;
    }
    // An E reports the batch begun last. The second B comes without an E before it, so batch 1 has
    // no completion text.
    QCOMPARE(st.host.text33, (QStringList{"  1호기 1배치 계량중!", "  1호기 2배치 계량중!", "  1호기 2 배치 생산완료!",
                                          "  1호기 3배치 계량중!", "  1호기 3 배치 생산완료!"}));
    QCOMPARE(st.dayWaybills(), QStringList{"1:2:0057:0"});
    QCOMPARE(st.shipmentRows("select count(*) from songjang"), QStringList{"0"});
    QCOMPARE(st.planTotals(2), QStringLiteral("6.00:1:94.00"));

    QVERIFY(st.panel1.command(QStringLiteral("raw N")));
    // N moves the queue up and sends a second frame, with car 58 first and zeros where no next
    // truck follows: 45 + 11 + 34 = 90 bytes. This wait also runs the event loop, so the two
    // checks after it need no waiting of their own.
    QCOMPARE(sentBy(st.panel1, 90), first + QByteArray("12406000058") + zeros(34));
    QCOMPARE(st.host.text33.last(), QStringLiteral("  1호기 생산대기중!! ( 다음차 생산가능!) "));
    QCOMPARE(st.rows(1, 2), (QStringList{"2:0058", "0:"}));
}

void PanelLinkTest::unitTwoFrameCarriesTheSiteInItsCodePage()
{
    LinkedStation st;
    QVERIFY2(st.ready, qPrintable(st.panel2.error()));
    st.enter(2, 3, "21", "2.50");
    const QByteArray site = cp949::encode(u"시청현장");
    // The site field is 40 bytes, not characters: four Hangul syllables take 8 bytes in this code
    // page and 32 blanks fill the rest. In all 1 + 11 + 11 + 22 + 40 + 1 = 86 bytes.
    const QByteArray frame = '\x02' + QByteArray("12402500021") + zeros(11) + zeros(22) + site +
                             QByteArray(40 - site.size(), ' ') + '\x03';
    QCOMPARE(sentBy(st.panel2, 86), frame);
    // Gives the other unit 300 ms to show that an order for unit 2 sends nothing to panel 1.
    QVERIFY(sentBy(st.panel1, 1, 300).isEmpty());
}

void PanelLinkTest::plantRunsTrucksThrough()
{
    LinkedStation st;
    QVERIFY2(st.ready, qPrintable(st.panel1.error()));
    QVERIFY(st.panel1.command(QStringLiteral("plant 2.5 20")));
    for (int i = 1; i <= 3; ++i) st.enter(1, 2, QString::number(i), "6.00");
    // Row 1 is blank only when the last of the three trucks has left the queue, so everything
    // below can be checked without waiting.
    QTRY_VERIFY_WITH_TIMEOUT(st.rows(1, 1) == QStringList{"0:"}, 10000);
    QCOMPARE(st.dayWaybills(), (QStringList{"1:2:0001:0", "2:2:0002:0", "3:2:0003:0"}));
    // Three trucks of 6.00 make 18.00, and 100 less 18.00 leaves 82.00.
    QCOMPARE(st.planTotals(2), QStringLiteral("18.00:3:82.00"));
    QCOMPARE(st.ctx->state.batch_count1, 0);
    // Three batches a truck: the last truck's replies, then its N.
    const qsizetype n = st.host.text33.size();
    // Two texts for each of three batches and one for N make seven. They are taken from the end,
    // so the texts of earlier trucks do not matter.
    QVERIFY(n >= 7);
    QCOMPARE(st.host.text33.mid(n - 7),
             (QStringList{"  1호기 1배치 계량중!", "  1호기 1 배치 생산완료!", "  1호기 2배치 계량중!",
                          "  1호기 2 배치 생산완료!", "  1호기 3배치 계량중!", "  1호기 3 배치 생산완료!",
                          "  1호기 생산대기중!! ( 다음차 생산가능!) "}));
}

void PanelLinkTest::textModeLinkReachesBpComm()
{
    Station st;
    registerPrograms(*st.ctx);
    testsupport::SimulatorProcess panel{QStringLiteral(PANEL_SIM)};
    QVERIFY2(panel.start(), qPrintable(panel.error()));
    testsupport::writeFile(st.dir.filePath(QStringLiteral("devices.ini")),
                           QStringLiteral("[ports]\r\nCOM7=%1\r\n").arg(panel.slave()).toLocal8Bit());
    devices::SerialLink text;
    QVERIFY(text.open(7, QStringLiteral("9600,n,8,1"), st.ctx->folder));
    // Frames of this station go to the recording ports; the simulator's line only brings text in,
    // which is handed to the registered program. The serial link is declared after the station, so
    // it is gone before the station the lambda refers to.
    QObject::connect(&text, &devices::SerialLink::received, [&](const QString& t) {
        st.ctx->programs.run(keys::panelReply1, *st.ctx, {t});
    });
    st.enter(1, 2, "1");
    st.enter(1, 2, "2");
    // Lower-case letters count as well: b writes the waybill of car 1, n brings car 2 to the first
    // row.
    QVERIFY(panel.command(QStringLiteral("raw bn")));
    QTRY_COMPARE_WITH_TIMEOUT(st.rows(1, 1), QStringList{"2:0002"}, 5000);
    QCOMPARE(st.dayWaybills(), QStringList{"1:2:0001:0"});
}

void PanelLinkTest::closedPortGivesItsMessage()
{
    Station st(false, false);
    st.ctx->state.com1_port = QStringLiteral("9");
    st.link->start(false);
    // Only the beginning is compared; the reason after the colon is left open.
    QVERIFY(st.host.text33.last().startsWith(QStringLiteral("1호기 통신 포트를 열 수 없습니다: ")));
    st.enter(1, 2, "1");
    // Calls the tick by hand, so no event loop has to run for the send to be tried and refused.
    st.link->tick(1);
    QCOMPARE(st.host.text33.last(), QStringLiteral("1호기 통신 포트가 열려 있지 않습니다!"));
}

// No widgets are used here, so a QCoreApplication is enough for the timers and serial lines, and
// no display is needed.
QTEST_GUILESS_MAIN(PanelLinkTest)
#include "tst_panel_link.moc"
