/*
 * Builds a complete station around one panel link, so that a test can enter orders, play the panel
 * and look at the results. The constructor makes the day files, opens the tables in the numbered
 * areas the accessors rely on, then creates the link, attaches the recording ports and starts it,
 * and last adds the plans. A test feeds orders through enter() and reads the outcome in three
 * places: the texts kept by the host, the frames kept by the ports, and the tables. rows() reads
 * the queues through the open areas, while dayWaybills() and planTotals() open the day files anew.
 */
#pragma once
// A ready-mix station: today's day files, both queues, the vehicles, the plant record
// and the print buffers in their areas, the embedded databases, a host that records what
// the link shows and ports that record what it sends.
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "readymix/PanelLink.h"
#include "readymix/Queue.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"

#include "RecordingPort.h"

#include "support/ContextFixture.h"

#include <QtTest>

// Texts are appended and not overwritten, so a test can check their whole sequence, and last()
// gives the one now showing.
struct RecordingHost : readymix::PanelHost {
    QStringList text27, text33, text34;
    // lists counts the redraws of both lists together, so it does not tell which unit was redrawn.
    int lists = 0, totals = 0, paused = 0;
    // These are inputs, unlike the fields above: a test sets them and the link reads them back
    // through chosenLine(), where every unit other than 2 gets line1.
    int line1 = 0, line2 = 0;
    QList<int> focused;
    void setText27(const QString& t) override { text27 << t; }
    void setText33(const QString& t) override { text33 << t; }
    void setText34(const QString& t) override { text34 << t; }
    void list1_disp() override { ++lists; }
    void list2_disp() override { ++lists; }
    int chosenLine(int unit) const override { return unit == 2 ? line2 : line1; }
    void tot_yejung() override { ++totals; }
    void focusSiteBox(int unit) override { focused << unit; }
    // Counts the pauses only; a call that ends a pause adds nothing.
    void pauseRefresh(bool p) override { paused += p ? 1 : 0; }
    // Empties the three text lists only. The counters, the focus list and the chosen lines keep
    // their values.
    void clear()
    {
        text27.clear();
        text33.clear();
        text34.clear();
    }
};

// Members are destroyed in reverse order, so the link goes before the ports and the host it was
// given. Keep it declared after them.
struct Station : testsupport::ContextFixture {
    RecordingHost host;
    RecordingPort port1, port2;
    std::unique_ptr<readymix::PanelLink> link;
    QStringList printed;  // layouts printed, in order

    // With ports false the recording ports stay unattached. With startLink false the caller can
    // still fill in the port settings in the state and then start the link itself.
    explicit Station(bool ports = true, bool startLink = true) : ContextFixture(Edition::ReadyMix)
    {
        ProgramState& s = ctx->state;
        s.bpan = QStringLiteral("2");
        s.com1_use = s.com2_use = QStringLiteral("1");
        // The day files must exist before areas 4 and 10 are opened on them below; both sides take
        // the day from the same clock.
        shell::makeReadymixDayFiles(ctx->folder, clock.today());
        // The queues have to be in areas 1 and 2, because queue() uses the unit number as the area
        // number.
        open(1, "ch_ip1", QStringLiteral("madbf\\ch_ip1.dbf"));
        open(2, "ch_ip2", QStringLiteral("madbf\\ch_ip2.dbf"));
        open(5, "im_car", QString::fromLatin1(shell::kReadymixCars));
        open(9, "hoching", QStringLiteral("MADBF\\HOCHING.DBF"));
        open(14, "song_prt", QStringLiteral("SODBF\\SONG_PRT.DBF"));
        open(17, "song2_prt", QStringLiteral("SODBF\\SONG2_PRT.DBF"));
        ctx->data().openTable(4, QStringLiteral("chul_song"), soPath(), tables::OpenMode::Shared);
        ctx->data().openTable(10, QStringLiteral("chul_yejung"), yePath(), tables::OpenMode::Shared);
        // Stands in for the printer: it notes the layout name and reports success.
        ctx->printReport = [this](AppContext&, const QString& layout, tables::Cursor&, bool) {
            printed << layout;
            return true;
        };
        link = std::make_unique<readymix::PanelLink>(*ctx, host);
        if (ports) {
            link->setPort(1, &port1);
            link->setPort(2, &port2);
        }
        if (startLink) link->start(false);
        // Plans 2 and 3 of the day beside the blank plan 1.
        plan(2, "100");
        plan(3, "100");
    }

    void open(int area, const char* alias, const QString& name)
    {
        // Creates the table if needed before opening it. The name must be one that localTable()
        // knows, as its result is dereferenced at once.
        shell::ensureLocalTable(ctx->folder, *shell::localTable(name));
        ctx->data().openTable(area, QString::fromLatin1(alias), ctx->folder.resolve(name), tables::OpenMode::Shared);
    }
    QString soPath() const { return ctx->folder.resolve(shell::waybillDayFile(clock.today())); }
    QString yePath() const { return ctx->folder.resolve(shell::planDayFile(clock.today())); }
    tables::Cursor& queue(int unit) { return *ctx->data().area(unit); }
    tables::Cursor& waybills() { return *ctx->data().area(4); }
    tables::Cursor& plans() { return *ctx->data().area(10); }

    void plan(int code, const char* ye)
    {
        tables::Cursor& p = plans();
        // An existing plan with this code is reused and overwritten, so calling this twice does
        // not give two plans. Otherwise the fields go into a new blank record.
        if (!p.locate([code](const tables::Cursor& c) { return c.integer(u"code") == code; })) p.appendBlank();
        p.replace(u"code", code);
        p.replace(u"ye", ye);
        // The remainder starts equal to the planned amount: a plan of 100 stands at 94.00 after a
        // truck of 6.00.
        p.replace(u"jan", ye);
        p.replace(u"saho", QStringLiteral("한국건설"));
        p.replace(u"hyun", QStringLiteral("시청현장"));
        p.replace(u"bcode", QStringLiteral("1-240"));
        p.replace(u"법인코드", QStringLiteral("001"));
        p.replace(u"공장코드", QStringLiteral("001"));
    }

    readymix::OrderInput order(int code, const QString& cno, const QString& lube, const QString& mollube = "0.00")
    {
        readymix::OrderInput in;
        in.cno = cno;
        in.name = QStringLiteral("김기사");
        in.code = QString::number(code);
        in.bcode = QStringLiteral("1-240");
        in.type = QStringLiteral("25-21-150");
        in.lube = lube;
        // Both amounts get the same value, so an order from here never has them differ.
        in.s_lube = lube;
        in.time = QStringLiteral("-");
        in.moltal = QStringLiteral("1");
        in.m_bcode = QStringLiteral("9-001");
        in.m_bhap = QStringLiteral("몰탈");
        in.mollube = mollube;
        return in;
    }
    // Registers an order on the unit with its link on (the frame follows at the tick).
    void enter(int unit, int code, const QString& cno, const QString& lube = "6.00", const QString& mollube = "0.00")
    {
        link->requestSend(unit);
        link->송장등록(unit, QStringLiteral("한국건설"), QStringLiteral("시청현장"), order(code, cno, lube, mollube));
    }
    // Codes and cars of rows 1..n: "2:0057".
    QStringList rows(int unit, int n = readymix::kQueueRows)
    {
        QStringList out;
        tables::Cursor& q = queue(unit);
        for (int r = 1; r <= n; ++r)
            q.readRecord(r, [&](const tables::Cursor& c) {
                // An empty queue row has code 0 and no car and comes out as "0:", which is what
                // the tests compare with when a queue has run dry.
                out << QStringLiteral("%1:%2").arg(c.integer(u"code")).arg(car(c.trimmed(u"cno")));
            });
        return out;
    }
    // Pads to four digits, so "57" gives "0057". An empty number stays empty, which keeps a blank
    // row apart from a car 0000.
    static QString car(const QString& cno) { return cno.isEmpty() ? cno : cno.rightJustified(4, u'0'); }
    QList<bool> flags(int unit, int n = 5) { return (unit == 2 ? ctx->state.sj2_prt : ctx->state.sj1_prt).mid(0, n); }
    // Waybills of the day file that are not deleted: "cono:code:cno:chek".
    QStringList dayWaybills()
    {
        QStringList out;
        // Opens the file a second time instead of using area 4, so the result is what has reached
        // the day file.
        auto t = tables::Table::open(soPath());
        for (int r = 1; r <= t->recordCount(); ++r)
            t->readRecord(r, [&](const tables::Cursor& c) {
                // Leaves the lambda for this record only; the loop goes on with the next one.
                if (c.isDeleted()) return;
                out << QStringLiteral("%1:%2:%3:%4").arg(c.integer(u"cono")).arg(c.integer(u"code")).arg(car(c.trimmed(u"cno"))).arg(c.integer(u"chek"));
            });
        return out;
    }
    // Plan `code` as "ch:nuge:jan" in the day plan file.
    QString planTotals(int code)
    {
        auto t = tables::Table::open(yePath());
        QString out;
        for (int r = 1; r <= t->recordCount(); ++r)
            t->readRecord(r, [&](const tables::Cursor& c) {
                // The result stays empty when no live record has the code, and the last one counts
                // if several do. One truck of 6.00 on a plan of 100 gives "6.00:1:94.00".
                if (!c.isDeleted() && c.integer(u"code") == code)
                    out = QStringLiteral("%1:%2:%3").arg(c.number(u"ch").toString(2)).arg(c.integer(u"nuge")).arg(c.number(u"jan").toString(2));
            });
        return out;
    }
};
