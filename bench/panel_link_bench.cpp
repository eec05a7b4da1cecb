// Panel link benchmark: the panel simulator in plant mode drives trucks through the real
// link on a pty (frames out, replies in, each first batch issuing its waybill into the
// day files), while a 5 ms probe timer measures the event loop's longest stall; the same
// probe runs first on an idle loop. Then the cost of one reply and one frame beside a
// bare write()/read() of the same bytes on a pty pair.
// panel_link_bench [trucks]
#include "BenchSupport.h"
#include "common/Clock.h"
#include "common/Prompter.h"
#include "context/AppContext.h"
#include "platform/devices/SerialLink.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "readymix/PanelLink.h"
#include "readymix/Queue.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using bench::fail;

namespace {

// Stands in for the screen. Only the next-car text has an effect; the other calls do nothing, so
// no display work is mixed into the reply times.
struct Host : readymix::PanelHost {
    int nextCars = 0;
    std::function<void()> onNext;
    void setText27(const QString&) override {}
    void setText33(const QString& t) override
    {
        // The text is searched for the marker rather than compared whole. The count it feeds
        // decides when the run ends and what the exit code is.
        if (t.contains(QStringLiteral("다음차"))) {
            ++nextCars;
            // Empty until main assigns it, and calling an empty std::function throws, hence the
            // test.
            if (onNext) onNext();
        }
    }
    void setText34(const QString&) override {}
    void list1_disp() override {}
    void list2_disp() override {}
    int chosenLine(int) const override { return 0; }
};

// The unit-1 port: a hex-mode link whose writes are timed.
struct TimedPort : readymix::PanelPort {
    devices::SerialLink link;
    // One entry per send, failed ones included.
    std::vector<qint64> writeNs;
    bool isOpen() const override { return link.isOpen(); }
    bool send(const QByteArray& bytes) override
    {
        QElapsedTimer t;
        t.start();
        const bool ok = link.sendBytes(bytes);
        writeNs.push_back(t.nsecsElapsed());
        return ok;
    }
};

// The longest gap between 5 ms ticks beyond the 5 ms, while `run` keeps the loop busy.
struct Probe {
    QTimer timer;
    QElapsedTimer clock;
    // Both values are in microseconds. A last of 0 means no tick has been seen yet, so the first
    // tick only sets the starting point.
    qint64 last = 0, worstUs = 0;
    void start()
    {
        // The default coarse timer may shift its ticks, and such a shift would be counted as a
        // stall.
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed() / 1000;
            // A gap of 12 ms gives 12000 - 5000 = 7000 us of stall. A tick that comes early gives
            // a negative value, which the maximum ignores.
            if (last > 0) worstUs = std::max(worstUs, now - last - 5000);
            last = now;
        });
        clock.start();
        // Cleared so that the loaded run does not inherit the worst value of the idle run.
        last = 0;
        worstUs = 0;
        timer.start();
    }
};

// Takes nanoseconds and returns microseconds; an empty list gives 0 instead of a division by zero.
double meanUs(const std::vector<qint64>& ns)
{
    if (ns.empty()) return 0;
    qint64 sum = 0;
    for (qint64 v : ns) sum += v;
    return double(sum) / double(ns.size()) / 1000.0;
}
// The empty test comes first because max_element would return end(), which must not be
// dereferenced.
double maxUs(const std::vector<qint64>& ns) { return ns.empty() ? 0 : double(*std::max_element(ns.begin(), ns.end())) / 1000.0; }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int trucks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    initialize(ctx.state, Edition::ReadyMix, clock.today(), 1);
    ctx.state.nhnd = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Sales);
    if (ctx.state.nhnd <= 0) return fail(ctx.sql().lastError());
    ctx.printReport = [](AppContext&, const QString&, tables::Cursor&, bool) { return true; };
    ProgramState& s = ctx.state;
    s.bpan = QStringLiteral("1");
    s.com1_use = QStringLiteral("1");
    s.com2_use = QStringLiteral("0");
    // The table calls in this block report failure by throwing, so one handler covers the day
    // files, the openings and the plan rows.
    try {
        shell::makeReadymixDayFiles(ctx.folder, clock.today());
        // Creates the table if needed, then opens it in the given area. The waybill and plan day
        // files skip this helper, as makeReadymixDayFiles is called for them above.
        auto open = [&](int area, const QString& alias, const QString& name) {
            shell::ensureLocalTable(ctx.folder, *shell::localTable(name));
            ctx.data().openTable(area, alias, ctx.folder.resolve(name), tables::OpenMode::Shared);
        };
        open(1, QStringLiteral("ch_ip1"), QStringLiteral("madbf\\ch_ip1.dbf"));
        open(2, QStringLiteral("ch_ip2"), QStringLiteral("madbf\\ch_ip2.dbf"));
        open(5, QStringLiteral("im_car"), QString::fromLatin1(shell::kReadymixCars));
        open(9, QStringLiteral("hoching"), QStringLiteral("MADBF\\HOCHING.DBF"));
        open(14, QStringLiteral("song_prt"), QStringLiteral("SODBF\\SONG_PRT.DBF"));
        ctx.data().openTable(4, QStringLiteral("chul_song"), ctx.folder.resolve(shell::waybillDayFile(clock.today())));
        tables::Table& plans = ctx.data().openTable(10, QStringLiteral("chul_yejung"),
                                                    ctx.folder.resolve(shell::planDayFile(clock.today())));
        // Two plans take the loads in turn (a plan counts up to 999 trips).
        plans.goTop();
        plans.replace(u"ye", QStringLiteral("999.00"));
        // Together with the first record this gives a plan to each of the two codes that enter()
        // hands out.
        plans.appendRecord({{QStringLiteral("code"), 2}, {QStringLiteral("ye"), QStringLiteral("999.00")}});
    } catch (const tables::Error& e) {
        return fail(e.message());
    }

    QProcess sim;
    sim.start(QStringLiteral(PANEL_SIM), {QStringLiteral("plant 0.25 2")});
    // The simulator's first line names its end of the pty, and nothing can be opened before it is
    // known, so the wait for it is limited to 5 seconds.
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) return fail(QStringLiteral("no simulator"));
    const QByteArray first = sim.readLine().trimmed();
    if (!first.startsWith("slave ")) return fail(QString::fromLatin1(first));
    QFile ini(ctx.folder.resolve(u"devices.ini"));
    if (!ini.open(QIODevice::WriteOnly)) return fail(ini.errorString());
    // The prefix "slave " is six characters long, so a line "slave X" becomes the entry COM1=X.
    ini.write("[ports]\r\nCOM1=" + first.mid(6) + "\r\n");
    // Closing writes the buffered entry to disk before openSlot is called below.
    ini.close();
    s.com1_port = QStringLiteral("1");
    s.com1_speed = QStringLiteral("9600");
    s.com1_chk = QStringLiteral("N");
    s.com1_data = QStringLiteral("8");
    s.com1_stop = QStringLiteral("1");
    // The simulator's own reports are not read here.
    QObject::connect(&sim, &QProcess::readyReadStandardOutput, [&] { sim.readAllStandardOutput(); });

    TimedPort port;
    port.link.setMode(devices::SerialLink::Mode::Hex);
    if (!port.link.openSlot(s, 1, ctx.folder)) return fail(port.link.error().text());
    Host host;
    readymix::PanelLink link(ctx, host);
    link.setPort(1, &port);
    link.start(true);

    std::vector<qint64> replyNs[3];  // N, B, E
    // The bench receives the port's signal itself and passes the text on to the link, which lets
    // it time the whole handling of a reply.
    QObject::connect(&port.link, &devices::SerialLink::received, [&](const QString& hex) {
        QElapsedTimer t;
        t.start();
        link.hexReceived(1, hex);
        const qint64 ns = t.nsecsElapsed();
        // The text holds hex digits: 4E is the letter N and 42 is B. Text with neither counts as
        // E, and text with both counts as N only, since N is tested first.
        const int kind = hex.contains(QStringLiteral("4E")) ? 0 : hex.contains(QStringLiteral("42")) ? 1 : 2;
        replyNs[kind].push_back(ns);
    });

    // Idle loop first.
    Probe probe;
    probe.start();
    QTimer::singleShot(2000, &app, &QCoreApplication::quit);
    app.exec();
    // Saved now, because the probe is started again for the loaded run and that clears worstUs.
    const qint64 idleStallUs = probe.worstUs;

    // Ten orders queued, and one more after each N until the trucks are all in.
    int registered = 0;
    // Registers one order, or does nothing once the planned number of trucks is reached, so
    // callers need not check.
    auto enter = [&] {
        if (registered >= trucks) return;
        ++registered;
        readymix::OrderInput in;
        in.cno = QString::number(1000 + registered % 9000);
        in.name = QStringLiteral("김기사");
        // The counter has already been raised, so the first truck gets code 2, the second code 1,
        // and so on in turn.
        in.code = QString::number(1 + registered % 2);
        in.bcode = QStringLiteral("1-240");
        in.type = QStringLiteral("25-21-150");
        in.lube = in.s_lube = QStringLiteral("0.50");
        // Runs from 1000 to 2299 and then wraps, so it stays four characters wide.
        in.time = QString::number(1000 + registered % 1300).rightJustified(4, u'0');
        in.moltal = QStringLiteral("1");
        in.mollube = QStringLiteral("0.00");
        link.송장등록(1, QStringLiteral("한국건설"), QStringLiteral("시청현장"), in);
    };
    // With fewer trucks than slots, the surplus calls return without registering anything.
    for (int i = 0; i < readymix::kSlots; ++i) enter();
    // Runs inside setText33, that is, while the link is still handling a reply. The zero timer
    // puts the work off until control is back in the event loop.
    host.onNext = [&] {
        // After the drop: one more order at the queue's end.
        QTimer::singleShot(0, [&] {
            enter();
            // Quits on the number of next-car replies, not on registered orders, as the last
            // orders are entered well before they are served.
            if (host.nextCars >= trucks) app.quit();
        });
    };
    link.requestSend(1);
    QElapsedTimer run;
    run.start();
    probe.start();
    // Upper limit in case the replies stop: 200 ms per truck plus a minute, so 1000 trucks get 260
    // seconds. A run ended this way has a lower nextCars and exits with 1.
    QTimer::singleShot(trucks * 200 + 60000, &app, &QCoreApplication::quit);
    app.exec();
    const qint64 runMs = run.elapsed();
    const qint64 loadStallUs = probe.worstUs;
    int waybills = 0;
    if (tables::Cursor* w = ctx.data().area(4)) waybills = w->recordCount();

    // A bare write() and read() of the same bytes on a pty pair.
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return fail(QStringLiteral("openpty"));
    // Raw mode is needed for the read on the slave side: in line mode it would wait for a newline,
    // which the single E never brings.
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    const QByteArray frame(45, '0');
    std::vector<qint64> bareWrite, bareRead;
    char buf[64];
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer w;
        w.start();
        if (::write(slave, frame.constData(), size_t(frame.size())) != frame.size()) return fail(QStringLiteral("write"));
        bareWrite.push_back(w.nsecsElapsed());
        // One read may return fewer than the 45 bytes, so it repeats until the frame is drained;
        // bytes left behind would pile up in the pty over 2000 passes.
        for (int got = 0; got < frame.size();) got += int(std::max<ssize_t>(0, ::read(master, buf, sizeof buf)));
        if (::write(master, "E", 1) != 1) return fail(QStringLiteral("write"));
        // Started after the byte has been written, so that write is not part of the read time.
        QElapsedTimer r;
        r.start();
        if (::read(slave, buf, 1) != 1) return fail(QStringLiteral("read"));
        bareRead.push_back(r.nsecsElapsed());
    }
    ::close(master);
    ::close(slave);

    sim.write("quit\n");
    // Waits up to 3 seconds; if the simulator is still running then, the QProcess destructor kills
    // it.
    sim.waitForFinished(3000);

    std::printf("panel link: %d trucks (%d next-car replies, %d waybills) in %lld ms\n", trucks, host.nextCars, waybills,
                static_cast<long long>(runMs));
    std::printf("  event-loop stall, 5 ms probe: idle %.1f ms, under load %.1f ms (target: within 20 ms of idle)\n",
                double(idleStallUs) / 1000.0, double(loadStallUs) / 1000.0);
    std::printf("  reply N: %zu, mean %.1f us, max %.1f us\n", replyNs[0].size(), meanUs(replyNs[0]), maxUs(replyNs[0]));
    std::printf("  reply B (first B issues the waybill): %zu, mean %.1f us, max %.1f us\n", replyNs[1].size(),
                meanUs(replyNs[1]), maxUs(replyNs[1]));
    {
        // The day filling up: the first and the last tenth of the B replies.
        const std::vector<qint64>& b = replyNs[1];
        // 1000 replies compare the first 100 with the last 100. The test below leaves the line out
        // when the two groups would overlap, as with a single reply or none.
        const std::size_t tenth = std::max<std::size_t>(1, b.size() / 10);
        if (b.size() >= 2 * tenth)
            std::printf("  reply B, first tenth of the day: mean %.1f us; last tenth: mean %.1f us\n",
                        meanUs({b.begin(), b.begin() + std::ptrdiff_t(tenth)}), meanUs({b.end() - std::ptrdiff_t(tenth), b.end()}));
    }
    std::printf("  reply E: %zu, mean %.1f us, max %.1f us\n", replyNs[2].size(), meanUs(replyNs[2]), maxUs(replyNs[2]));
    std::printf("  frame write through the link: %zu, mean %.1f us\n", port.writeNs.size(), meanUs(port.writeNs));
    std::printf("  bare write() of 45 bytes: mean %.1f us; bare read() of one reply byte: mean %.1f us\n",
                meanUs(bareWrite), meanUs(bareRead));
    // Success means that every truck got its next-car reply before the time limit.
    return host.nextCars >= trucks ? 0 : 1;
}
