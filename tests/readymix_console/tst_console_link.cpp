// The ready-mix console end to end on the batch-panel simulator: a plan chosen, a car
// typed, Enter in the time box; the frame reaches the panel at the next tick, its B reply
// issues and prints the waybill into the day file and a PDF, and its N reply drops slot 1
// and sends the next frame.
#include "SimulatorProcess.h"

#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/Console.h"
#include "readymix/screens/ReadymixConsole.h"
#include "shell/LocalTables.h"
#include "shipment/screens/ReportPrinting.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using readymix::ReadymixConsole;

namespace {

// Collects what the link has sent until count bytes are there or the time is up. At the deadline
// it returns the shorter answer, so a missing byte shows as a mismatch in the caller instead of a
// hang.
QByteArray sentBy(testsupport::SimulatorProcess& panel, int count, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    QByteArray got;
    // The console lives on the test's own thread, so its timers and port notifications run only
    // while events are processed here. Waiting without this call would leave the tick that sends
    // the frame undelivered.
    while ((got = panel.sentByLink(count, 20)).size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return got;
}

}  // namespace

class ConsoleLinkTest : public QObject {
    Q_OBJECT
private slots:
    void orderRunsThroughThePanel()
    {
        testsupport::ContextFixture st(Edition::ReadyMix);
        testsupport::SimulatorProcess panel{QStringLiteral(PANEL_SIM)};
        QVERIFY2(panel.start(), qPrintable(panel.error()));
        // The port's name is known only once the simulator has started, so the file is written
        // after start() and before the console is built. The reports=pdf entry is what the later
        // look into the pdf folder relies on.
        testsupport::writeFile(st.dir.filePath(QStringLiteral("devices.ini")),
                               QStringLiteral("[ports]\r\nCOM1=%1\r\n[printer]\r\nreports=pdf\r\n").arg(panel.slave()).toLocal8Bit());
        AppContext& ctx = *st.ctx;
        ctx.printReport = shipment::reportPrinter();
        ProgramState& s = ctx.state;
        s.bpan = QStringLiteral("1");
        s.com1_use = QStringLiteral("1");
        s.com2_use = QStringLiteral("0");
        s.com1_port = QStringLiteral("1");
        s.com1_speed = QStringLiteral("9600");
        s.com1_chk = QStringLiteral("N");
        s.com1_data = QStringLiteral("8");
        s.com1_stop = QStringLiteral("1");
        shell::ensureLocalTables(ctx.folder);
        // The tables are set up and the steps run in the order given, before area(10) is
        // dereferenced just below.
        for (const readymix::LoadStep& step : readymix::consoleLoadSteps(ctx, st.clock.today())) step.run();
        tables::Cursor& plans = *ctx.data().area(10);
        plans.appendBlank();
        plans.replace(u"code", 2);
        plans.replace(u"ye", QStringLiteral("100"));
        plans.replace(u"saho", QStringLiteral("한국건설"));
        plans.replace(u"hyun", QStringLiteral("시청현장"));
        plans.replace(u"bcode", QStringLiteral("1-240"));
        plans.replace(u"bhap", QStringLiteral("25-21-150"));
        plans.replace(u"법인코드", s.V_법인코드);
        plans.replace(u"공장코드", s.V_공장코드);

        ReadymixConsole c(ctx);
        c.resize(1366, 740);
        c.show();
        ui::CursorTableModel* m = c.planModel();
        // The row is looked up by the plan number in column 0, trimmed because the cell may be
        // padded. No assumption is made about where the model puts the new plan.
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString().trimmed() == u"2") row = r;
        QVERIFY(row >= 0);
        // Making the cell current is what chooses the plan: yyecode must follow the grid before a
        // car is typed.
        c.grid()->setCurrentIndex(m->index(row, ReadymixConsole::ColClient));
        QCOMPARE(s.yyecode, 2);
        // Both cars go through the same input row, so the orders line up in one queue: 0057 in
        // slot 1 and 0058 behind it.
        for (const char* car : {"0057", "0058"}) {
            c.row(1).car->setText(QString::fromLatin1(car));
            QTest::keyClick(c.row(1).time, Qt::Key_Return);
        }
        // Each order reads as 1240 from the spec 1-240, 600 for 6.00 and the four-digit car. The
        // frame is 11 + 12 + 11 + 11 = 45 bytes, with zeros after each order.
        const QByteArray zeros12(12, '0'), zeros11(11, '0');
        QCOMPARE(sentBy(panel, 45), QByteArray("12406000057") + zeros12 + QByteArray("12406000058") + zeros11);

        // B: the first batch issues and prints slot 1's waybill.
        QVERIFY(panel.command(QStringLiteral("raw B")));
        auto dayRows = [&] { return ctx.data().area(4)->visibleCount(); };
        QTRY_COMPARE_WITH_TIMEOUT(dayRows(), 1, 5000);
        tables::Cursor& w = *ctx.data().area(4);
        w.goTop();
        QCOMPARE(w.integer(u"code"), 2);
        QCOMPARE(w.trimmed(u"cno"), QStringLiteral("0057"));
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(st.dir.filePath(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}).isEmpty(), 5000);
        c.tot_yejung();
        QCOMPARE(c.findChild<QLineEdit*>("Text2")->text(), QStringLiteral("6.00"));

        // N: slot 1 leaves and the next frame follows.
        QVERIFY(panel.command(QStringLiteral("raw N")));
        // The simulator's bytes add up over the whole run, so 90 covers two frames and mid(45)
        // drops the first. In the second, 0058 has moved into the first place and zeros fill the
        // place it left.
        const QByteArray next = sentBy(panel, 90).mid(45);
        QCOMPARE(next, QByteArray("12406000058") + zeros12 + QByteArray(11, '0') + zeros11);
        // The list catches up through the event loop, so the check is retried. Its top row must
        // now show the car that was second.
        QTRY_COMPARE_WITH_TIMEOUT(c.list(1)->model()->index(0, 5).data().toString().trimmed(), QStringLiteral("0058"), 5000);

        // Saving an image does not create missing folders, so the path is made first.
        QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/screenshots"));
        QVERIFY(c.grab().save(QStringLiteral(TEST_BUILD_DIR "/screenshots/rchul_console.png")));
    }
};

QTEST_MAIN(ConsoleLinkTest)
#include "tst_console_link.moc"
