// Fuzz entry for the ready-mix panel link: the input fills the first queue rows of both
// units (plan number, mix code, load, car, site) and the rest arrives as panel replies,
// cut into receive events by the first byte. Every frame the link writes must have its
// full length and only digits in its record fields (the site name aside).
#include "FuzzSupport.h"

#include "common/Clock.h"
#include "common/Cp949.h"
#include "common/Prompter.h"
#include "context/AppContext.h"
#include "platform/tables/DataSession.h"
#include "readymix/PanelLink.h"
#include "readymix/Queue.h"
#include "shell/LocalTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// Answers at once, so a question raised by the code under test can't stall the run: No to each
// box, -1 to both list calls.
struct NoPrompter : Prompter {
    prompt::Answer ask(const prompt::Box&) override { return prompt::Answer::No; }
    int pick(const prompt::PickList&) override { return -1; }
    int choose(const prompt::Choice&) override { return -1; }
};

struct Host : readymix::PanelHost {
    void setText27(const QString&) override {}
    void setText33(const QString&) override {}
    void setText34(const QString&) override {}
    void list1_disp() override {}
    void list2_disp() override {}
    int chosenLine(int) const override { return 0; }
};

// Acts as the panel's receiving end: a frame has to pass the checks for its unit before send
// reports success. The unit defaults to 1, so the second port is given its number before the link
// gets it.
struct Port : readymix::PanelPort {
    int unit = 1;
    bool isOpen() const override { return true; }
    bool send(const QByteArray& f) override
    {
        if (unit == 1) {
            check(f.size() == readymix::kUnitOneFrameWidth);
            for (char c : f) check(c >= '0' && c <= '9');
        } else {
            // The length is tested first, which keeps the indexes below in range. Bytes 1 to 44
            // must be digits; 45 to 84 may hold text and go unchecked.
            check(f.size() == 86 && f.front() == readymix::kStx && f.back() == readymix::kEtx);
            for (int i = 1; i <= 44; ++i) check(f[i] >= '0' && f[i] <= '9');
        }
        return true;
    }
};

// Reads n bytes of the input, fewer at its end.
QByteArray take(const uint8_t*& p, const uint8_t* end, int n)
{
    // At the end of the input this is 0, giving an empty array and leaving p in place.
    const int k = int(std::min<std::ptrdiff_t>(n, end - p));
    QByteArray b(reinterpret_cast<const char*>(p), k);
    p += k;
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    // Between 1 and 16 characters per event; a first byte of 37 gives 1 + 5 = 6.
    const int step = 1 + *p++ % 16;

    NoPrompter prompter;
    // A fixed time keeps a run repeatable for the same input.
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(9, 0)));
    AppContext ctx(fuzz::scratch(), prompter, clock);
    initialize(ctx.state, Edition::ReadyMix, clock.today(), 1);
    ctx.state.com1_use = ctx.state.com2_use = QStringLiteral("1");
    const tables::Structure& queue = shell::localTable(QStringLiteral("madbf\\ch_ip1.dbf"))->structure;
    for (int unit : {1, 2}) {
        auto q = std::make_unique<tables::MemoryCursor>(queue);
        // Rows past the fourth, or past the end of the input, stay blank but are still appended,
        // because the record count is checked after each event.
        for (int r = 1; r <= readymix::kQueueRows; ++r) {
            q->appendBlank();
            if (r > 4 || p >= end) continue;
            const QByteArray row = take(p, end, 14);
            q->replace(u"code", row.isEmpty() ? 0 : int(uchar(row[0]) % 3));
            q->replace(u"bcode", QString::fromLatin1(row.mid(1, 5)));
            // Signed, low byte first: 2C 01 is 300, a load of 3.00, and FE FF is -2, or -0.02. A
            // row cut before byte 8 loads 0.
            const int hundredths = row.size() >= 8 ? int(qint16(uchar(row[6]) | uchar(row[7]) << 8)) : 0;
            q->replace(u"lube", QVariant::fromValue(Decimal(hundredths, 2)));
            q->replace(u"cno", QString::fromLatin1(row.mid(8, 6)));
            // Only the first row takes these 12 extra bytes, so a unit uses at most 26 + 3 * 14 =
            // 68.
            if (r == 1) q->replace(u"hyun", cp949::decode(take(p, end, 12)));
        }
        ctx.data().open(unit, unit == 1 ? QStringLiteral("ch_ip1") : QStringLiteral("ch_ip2"), std::move(q));
    }

    Host host;
    Port port1, port2;
    port2.unit = 2;
    readymix::PanelLink link(ctx, host);
    link.setPort(1, &port1);
    link.setPort(2, &port2);
    link.start(false);
    ctx.state.sj1_prt.fill(true);  // no issue: nothing here stores a waybill
    ctx.state.sj2_prt.fill(true);
    link.selectAndSend(1);
    link.selectAndSend(2);

    const QString replies = QString::fromLatin1(reinterpret_cast<const char*>(p), end - p);
    for (qsizetype at = 0; at < replies.size(); at += step) {
        const QString piece = replies.mid(at, step);
        // Unit 1 gets its bytes as hex text, unit 2 as plain characters: 02 41 arrives here as
        // "0241".
        link.hexReceived(1, QString::fromLatin1(piece.toLatin1().toHex()));
        link.hexReceived(2, piece);
        // An odd step alternates the units, starting with 2; an even step keeps to unit 2.
        link.bp_comm(at % 2 ? 1 : 2, piece);
        link.tick(1);
        link.tick(2);
        // Replies may change queue rows but must leave their number as it was filled.
        check(ctx.data().area(1)->recordCount() == readymix::kQueueRows);
        check(ctx.data().area(2)->recordCount() == readymix::kQueueRows);
        check(ctx.state.batch_count1 >= 0 && ctx.state.batch_count2 >= 0);
    }
    return 0;
}
