// The ready-mix panel link without a console: load records and frames, the queue
// operations, the replies fed as bytes, the action timers, the text-mode routines,
// the unit-1 issue into the day files and the deletes that take an issued order back.
#include "StationFixture.h"

#include "common/Cp949.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "readymix/PanelFrames.h"
#include "support/TestSupport.h"
#include "waybill/OlderWaybillList.h"

#include <QtTest>

using namespace readymix;

namespace {

// Filler for frames and records: a free or refused slot is sent as zero digits, so the fields
// behind it keep their positions.
QByteArray zeros(int n) { return QByteArray(n, '0'); }
// Compared character for character, the leading and trailing blanks included.
const QString kWaiting = QStringLiteral("  1호기 생산대기중!! ( 다음차 생산가능!) ");

// A prompter that runs a step while a question is open (a reply arriving meanwhile).
class InterruptingPrompter : public ScriptedPrompter {
public:
    // Step to run inside the next question, as if a panel reply came in while the operator was
    // still deciding.
    std::function<void()> during;
    prompt::Answer ask(const prompt::Box& box) override
    {
        // Boxes with just an OK button are notices and do not trigger the step. It is moved out
        // and cleared before it runs, so a question raised by the step itself cannot start it
        // again.
        if (box.buttons != prompt::Buttons::Ok && during) {
            auto step = std::move(during);
            during = nullptr;
            step();
        }
        return ScriptedPrompter::ask(box);
    }
};

}  // namespace

// The tests that drive the link build their own Station, so queue rows, flags and day files do not
// carry over from one slot to the next.
class ReadyMixTest : public QObject {
    Q_OBJECT

private slots:
    void loadRecords_data();
    void loadRecords();
    void frames();
    void checkCharacter();

    void registrationFillsSlotsAndSpareRow();
    void fullQueueRefusesButStillSends();
    void mortarPartNeverOverwritesAnOrder();
    void registrationRefusesWhatThePanelCannotRead();
    void refusedRowInQueueSendsZeros();
    void deleteMovesRowsWithTheirFlags();
    void unitTwoActionsSendOnlyUnitTwo();
    void linkOffRegistrationAsks();

    void batchRepliesIssueOneWaybillIntoTheDayFile();
    void nextCarDropsAndSends();
    void burstsAreBytesInOrder();
    void lockedDayFileChangesNothing();
    void missingPlanIsCreated();
    void repliesWhileLinkOffAreThrownAway();

    void deleteOfIssuedUnitOneRecomputesDayPlan();
    void deleteOfIssuedUnitTwoMarksItsKeyOnly();

    void timerRunsOneActionPerTick();
    void timerRefusesLineOneInProduction();
    void alreadyIssuedPausesTheTicks();
    void manualIssueFollowsItsOrderThroughAnN();
    void deleteOfDroppedOrderDoesNothing();

    void textModeReplies();
    void asphaltConsoleTextReplies();
    void deferredSteps();
    void linkSwitchSendsNothing();
    void chulIp();
    void queueMoves();
    void queueReadByPythonDbf();
};

// Qt Test runs this before loadRecords and calls that once per row. A record is 11 digits: four
// from bcode, three for lube in hundredths, four for the car. Zeros with refused false mean a free
// slot; zeros with refused true mean a value that cannot be expressed.
void ReadyMixTest::loadRecords_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("bcode");
    QTest::addColumn<QString>("lube");
    QTest::addColumn<QString>("cno");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("refused");
    // 1-240 gives 1240, 6.00 gives 600 and car 57 gives 0057, joined as 12406000057.
    QTest::newRow("worked example") << 1 << "1-240" << "6.00" << "57" << QByteArray("12406000057") << false;
    // An empty part before the dash becomes 0 and the 5 is padded to 005; 0.29 becomes 029 and the
    // empty car 0000.
    QTest::newRow("blank class, short mix, no car") << 1 << " -5  " << "0.29" << "" << QByteArray("00050290000") << false;
    QTest::newRow("free slot") << 0 << "1-240" << "6.00" << "57" << zeros(11) << false;
    // 1.005 has to become 101 hundredths. A binary floating-point value would sit just below the
    // half and round down to 100, hence the decimal type.
    QTest::newRow("rounded half up") << 1 << "2-100" << "1.005" << "1234" << QByteArray("21001011234") << false;
    // 9.99 is the largest amount three digits can hold, which is why the next row, 10.00, is
    // refused instead of being cut.
    QTest::newRow("long car keeps last four") << 1 << "1-240" << "9.99" << "123456" << QByteArray("12409993456") << false;
    QTest::newRow("10.00 refused") << 1 << "1-240" << "10.00" << "57" << zeros(11) << true;
    QTest::newRow("negative refused") << 1 << "1-240" << "-0.50" << "57" << zeros(11) << true;
    QTest::newRow("letter in car refused") << 1 << "1-240" << "1.00" << "12가3" << zeros(11) << true;
}

void ReadyMixTest::loadRecords()
{
    QFETCH(int, code);
    QFETCH(QString, bcode);
    QFETCH(QString, lube);
    QFETCH(QString, cno);
    QFETCH(QByteArray, record);
    QFETCH(bool, refused);
    const LoadRecord r = loadRecord(code, bcode, Decimal::parse(lube), cno);
    QCOMPARE(r.bytes, record);
    QCOMPARE(r.refused, refused);
}

// Checks the exact bytes per unit. Unit 1 sends 45 bare digits; unit 2 wraps 44 digits and a
// 40-byte site field in STX and ETX, 86 bytes in all.
void ReadyMixTest::frames()
{
    Station st;
    // Unit 1: one row and two free slots.
    st.enter(1, 2, "57");
    // Registering an order leaves a send pending, and the tick carries it out.
    st.link->tick(1);
    QCOMPARE(st.port1.frames.size(), 1);
    // 11 digits for slot 1, a 12-digit group that is zero here, then two free slots of 11: 11 + 12
    // + 22 = 45.
    QCOMPARE(st.port1.frames[0], QByteArray("12406000057") + zeros(12) + zeros(22));
    QCOMPARE(st.port1.frames[0].size(), 45);
    QVERIFY(st.port2.frames.isEmpty());

    // Unit 2, empty queue: STX, 44 zeros, slot 1's site as stored, ETX.
    st.link->selectAndSend(2);
    QCOMPARE(st.port2.frames.size(), 1);
    QCOMPARE(st.port2.frames[0], '\x02' + zeros(44) + QByteArray(40, ' ') + '\x03');
    QCOMPARE(st.port2.frames[0].size(), 86);

    // A Hangul site goes out in its code-page-949 bytes, at the field's full width.
    st.queue(2).go(1);
    st.queue(2).replace(u"hyun", QStringLiteral("똠방현장"));
    st.link->selectAndSend(2);
    // The width counts bytes, not characters: four syllables take 8 bytes, so 32 blanks follow.
    // The first syllable is outside KS X 1001 and exists just in the code page 949 extension, so a
    // plain EUC-KR encoder would lose it.
    const QByteArray site = cp949::encode(u"똠방현장");
    QCOMPARE(site.size(), 8);
    QCOMPARE(st.port2.frames[1], '\x02' + zeros(44) + site + QByteArray(32, ' ') + '\x03');
}

void ReadyMixTest::checkCharacter()
{
    // The check character is the sum of the codes modulo 256: 97 + 98 + 99 = 294, less 256 is 38,
    // the ampersand. Empty text gives 0.
    QCOMPARE(cal_bcc(QStringLiteral("abc")), QChar(u'&'));
    QCOMPARE(cal_bcc(QString()), QChar(0));
    const QString frame = QStringLiteral("124060000570000000000001240600005812406000059");
    int sum = 0;
    for (QChar c : frame) sum += c.unicode();
    QCOMPARE(cal_bcc(frame).unicode(), ushort(sum % 256));
}

// Nine plain orders and a tenth with mortar occupy 11 of the 12 rows. The strings from rows() read
// code:car and are indexed from 0, so rows[9] is table row 10.
void ReadyMixTest::registrationFillsSlotsAndSpareRow()
{
    Station st;
    for (int i = 1; i <= 9; ++i) st.enter(1, 2, QString::number(i));
    st.enter(1, 3, "10", "6.00", "1.50");
    const QStringList rows = st.rows(1);
    QCOMPARE(rows[9], QStringLiteral("3:0010"));
    QCOMPARE(rows[10], QStringLiteral("3:"));  // the mortar part in spare row 11
    QCOMPARE(rows[11], QStringLiteral("0:"));
    // The mortar part is a row of its own, with its own amount and mix code and no car number,
    // placed directly behind its order.
    st.queue(1).go(11);
    QCOMPARE(st.queue(1).number(u"lube"), Decimal::parse(u"1.50"));
    QCOMPARE(st.queue(1).number(u"s_lube"), Decimal::parse(u"0"));
    QCOMPARE(st.queue(1).trimmed(u"bcode"), QStringLiteral("9-001"));
    QCOMPARE(st.host.text33.last(), QStringLiteral("1 호기 송장인쇄안함!"));
    QVERIFY(st.host.text27.isEmpty());

    // The list shows the 12 rows, free ones too.
    auto list = queueList(*st.ctx, 1);
    QCOMPARE(list->recordCount(), 12);
    list->go(10);
    QCOMPARE(list->integer(u"code"), 3);
    QCOMPARE(list->trimmed(u"type"), QStringLiteral("25-21-150"));
    QCOMPARE(list->trimmed(u"cno"), QStringLiteral("10"));
    // The list joins the customer and site names into this one column.
    QCOMPARE(list->trimmed(u"saho"), QStringLiteral("한국건설시청현장"));
    list->go(12);
    QCOMPARE(list->integer(u"code"), 0);
}

// Ten orders are the limit although the table has 12 rows. The refused eleventh leaves the rows
// alone but still asks for a send, so the next tick repeats the previous frame unchanged.
void ReadyMixTest::fullQueueRefusesButStillSends()
{
    Station st;
    for (int i = 1; i <= 10; ++i) st.enter(1, 2, QString::number(i));
    st.link->tick(1);
    const QStringList before = st.rows(1);
    const QByteArray frame = st.port1.frames.last();
    st.enter(1, 2, "11");
    QCOMPARE(st.host.text27.last(), QStringLiteral("1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요."));
    QCOMPARE(st.rows(1), before);
    st.link->tick(1);
    QCOMPARE(st.port1.frames.size(), 2);
    QCOMPARE(st.port1.frames.last(), frame);
}

// The last argument of 송장등록 is the line being edited. A mortar part needs the row behind its
// order, so the code has to tell that order's own mortar row from another order's row.
void ReadyMixTest::mortarPartNeverOverwritesAnOrder()
{
    Station st;
    for (int i = 1; i <= 3; ++i) st.enter(1, 2, QString::number(i));
    // Editing row 1 to carry a mortar part: row 2 holds another order, so rows move down.
    st.link->송장등록(1, "한국건설", "시청현장", st.order(3, "1", "5.00", "1.00"), 1);
    // Cars 2 and 3 each move down one row to make room.
    QCOMPARE(st.rows(1, 5), (QStringList{"3:0001", "3:", "2:0002", "2:0003", "0:"}));
    // Edited again: the mortar part in row 2 is this order's and is rewritten in place.
    st.link->송장등록(1, "한국건설", "시청현장", st.order(3, "1", "4.00", "2.00"), 1);
    QCOMPARE(st.rows(1, 5), (QStringList{"3:0001", "3:", "2:0002", "2:0003", "0:"}));
    st.queue(1).go(2);
    QCOMPARE(st.queue(1).number(u"lube"), Decimal::parse(u"2.00"));

    // Row 12 taken: nothing is written.
    Station full;
    // Rows 1 to 10 hold orders and row 12 is filled by hand. Moving rows down for the mortar part
    // would push row 12 off the end, so the edit is refused before the first write and even the
    // changed amount of row 1 is not stored.
    for (int i = 1; i <= 10; ++i) full.enter(1, 2, QString::number(i));
    full.queue(1).go(12);
    full.queue(1).replace(u"code", 2);
    const QStringList before = full.rows(1);
    full.link->송장등록(1, "한국건설", "시청현장", full.order(3, "1", "5.00", "1.00"), 1);
    QCOMPARE(full.rows(1), before);
    QCOMPARE(full.host.text27.last(), QStringLiteral("1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요."));
}

// Both amounts must lie between 0.00 and 9.99, and the plan number must exist; 0 and 77 do not.
// The text goes to Text33, whereas a full queue reports in Text27.
void ReadyMixTest::registrationRefusesWhatThePanelCannotRead()
{
    struct Case {
        int code;
        const char *lube, *mollube, *message;
    };
    const Case cases[] = {
        {2, "10.00", "0.00", "1호기 생산량이 범위를 벗어났습니다 (0.00 ~ 9.99)"},
        {2, "-0.01", "0.00", "1호기 생산량이 범위를 벗어났습니다 (0.00 ~ 9.99)"},
        {2, "5.00", "10.00", "1호기 생산량이 범위를 벗어났습니다 (0.00 ~ 9.99)"},
        {0, "5.00", "0.00", "해당예정번호가 없습니다"},
        {77, "5.00", "0.00", "해당예정번호가 없습니다"},
    };
    for (const Case& c : cases) {
        Station st;
        st.enter(1, c.code, "57", c.lube, c.mollube);
        QCOMPARE(st.rows(1, 2), (QStringList{"0:", "0:"}));
        QCOMPARE(st.host.text33.last(), QString::fromUtf8(c.message));
    }
}

// Writing 10.00 straight into the table bypasses the check made at registration, so the frame
// builder has to catch it itself.
void ReadyMixTest::refusedRowInQueueSendsZeros()
{
    Station st;
    st.enter(1, 2, "57");
    st.enter(1, 2, "58");
    st.queue(1).go(2);
    st.queue(1).replace(u"lube", QStringLiteral("10.00"));
    st.link->tick(1);
    // Slot 2 goes out as zeros, slot 1 is still sent, and the frame keeps its 45 characters so the
    // panel finds each field in place.
    QCOMPARE(st.port1.frames.last(), QByteArray("12406000057") + zeros(12) + zeros(11) + zeros(11));
    QCOMPARE(st.port1.frames.last().size(), 45);
    QCOMPARE(st.host.text33.last(), QStringLiteral("1호기 생산량이 범위를 벗어났습니다 (0.00 ~ 9.99)"));
}

// The issued flags belong to orders, not to row numbers. If they stayed behind when rows move up,
// an order could be issued twice or not at all.
void ReadyMixTest::deleteMovesRowsWithTheirFlags()
{
    Station st;
    for (int i = 1; i <= 5; ++i) st.enter(1, 2, QString::number(i));
    st.ctx->state.sj1_prt[0] = true;
    st.ctx->state.sj1_prt[3] = true;
    st.ctx->state.batch_count1 = 2;
    int line = 3;
    st.link->입력삭제(1, line);
    QCOMPARE(st.rows(1, 5), (QStringList{"2:0001", "2:0002", "2:0004", "2:0005", "0:"}));
    // The flags were true, false, false, true. Removing the third pulls the fourth into its place.
    QCOMPARE(st.flags(1, 4), (QList<bool>{true, false, true, false}));
    QCOMPARE(st.host.text27.last(), QStringLiteral("1 호기 삭제성공"));
    QCOMPARE(st.ctx->state.batch_count1, 2);
    // No tick has run, so the delete itself sent this frame.
    QCOMPARE(st.port1.frames.last().left(11), QByteArray("12406000001"));

    line = 1;
    st.link->입력삭제(1, line);
    QCOMPARE(st.ctx->state.batch_count1, 0);
    QCOMPARE(st.rows(1, 1), QStringList{"2:0002"});
}

// Selecting, deleting and issuing on unit 2 each send one frame to port 2, three in all, and none
// to port 1.
void ReadyMixTest::unitTwoActionsSendOnlyUnitTwo()
{
    Station st;
    st.enter(1, 2, "11");
    st.enter(2, 2, "21");
    st.enter(2, 2, "22");
    st.port1.frames.clear();
    st.port2.frames.clear();
    st.link->selectAndSend(2);  // F12
    int line = 2;
    st.link->입력삭제(2, line);
    // Unit 2 issues into the shipment database instead of the day files, so the plan has to exist
    // there before the manual issue.
    QCOMPARE(st.shipment("insert into yejung (date, code, hon, 법인코드, 공장코드, ye, ch, jan, nuge) "
                         "values (?d, 2, 0, '001', '001', 100, 0, 100, 0)",
                         {{"d", st.clock.today()}}),
             1);
    st.prompter.yes();
    line = 1;
    st.link->수동발행(2, line);
    QCOMPARE(st.host.text34.last(), QStringLiteral("2 호기 송장인쇄"));
    QCOMPARE(st.shipmentRows("select cono, cno from songjang"), QStringList{"1|21"});
    QCOMPARE(st.port1.frames.size(), 0);
    QCOMPARE(st.port2.frames.size(), 3);
    for (const QByteArray& f : st.port2.frames) QCOMPARE(f.at(0), '\x02');

    // A unit-1 send while unit 2 is selected sends nothing and shows nothing.
    st.host.clear();
    // data_send is unit 1's send. With unit 2 selected it returns without a frame and without a
    // message.
    st.link->data_send();
    QVERIFY(st.port1.frames.isEmpty());
    QVERIFY(st.host.text33.isEmpty());
}

// With the link off no panel reply will start the issue, so registration asks the operator. No
// keeps the order queued and unissued.
void ReadyMixTest::linkOffRegistrationAsks()
{
    Station st;
    st.ctx->state.bp1_on = 0;
    st.prompter.no();
    st.enter(1, 2, "57");
    QCOMPARE(st.prompter.last().text, QStringLiteral("송장을 인쇄 합니까?"));
    QCOMPARE(st.rows(1, 1), QStringList{"2:0057"});
    QCOMPARE(st.host.text33.last(), QStringLiteral("1 호기 송장인쇄안함!"));
    st.link->tick(1);
    QCOMPARE(st.host.text33.last(), QStringLiteral("1호기 통신 OFF 상태!"));
    QVERIFY(st.port1.frames.isEmpty());

    // Yes: issued, printed and dropped with its mortar part.
    st.prompter.yes();
    st.enter(1, 3, "58", "5.00", "1.00");
    // Order 58 and its mortar part had taken rows 2 and 3; both are free again after the issue,
    // and the order refused earlier stays in row 1.
    QCOMPARE(st.rows(1, 3), (QStringList{"2:0057", "0:", "0:"}));
    QCOMPARE(st.dayWaybills().size(), 1);
    QCOMPARE(st.host.text33.last(), QStringLiteral("1 호기 송장인쇄"));

    // The port not in use.
    st.ctx->state.bp1_on = 1;
    st.ctx->state.com1_use = QStringLiteral("0");
    st.link->data_send();
    QCOMPARE(st.host.text33.last(), QStringLiteral("1호기 통신 사용 안함!"));
}

// Replies are hex text of ASCII bytes: 42 is B, 45 is E and 4E is N. B raises the batch count and
// E reports the current count without changing it, so B B E B E gives 1, 2, 2, 3, 3.
void ReadyMixTest::batchRepliesIssueOneWaybillIntoTheDayFile()
{
    Station st;
    st.enter(1, 2, "57");
    st.link->tick(1);
    st.host.clear();
    for (const char* r : {"42", "42", "45", "42", "45"}) st.link->hexReceived(1, QString::fromLatin1(r));
    QCOMPARE(st.host.text33, (QStringList{"  1호기 1배치 계량중!", "  1호기 2배치 계량중!", "  1호기 2 배치 생산완료!",
                                          "  1호기 3배치 계량중!", "  1호기 3 배치 생산완료!"}));
    // Three B replies but one waybill: the first B sets the issued flag and the later ones find it
    // set.
    QCOMPARE(st.dayWaybills(), QStringList{"1:2:0057:0"});
    QCOMPARE(st.printed.size(), 1);
    // One load of 6.00 against a plan of 100 leaves 94.00.
    QCOMPARE(st.planTotals(2), QStringLiteral("6.00:1:94.00"));
    // Unit 1's issue must stay out of the shipment database, where unit 2's loads go.
    QCOMPARE(st.shipmentRows("select count(*) from songjang"), QStringList{"0"});
    QVERIFY(st.flags(1, 1)[0]);
    st.queue(1).go(1);
    // The issue writes its waybill number and printed mark back into the queue row, which is how a
    // later delete can find the waybill.
    QCOMPARE(st.queue(1).integer(u"cono"), 1);
    QCOMPARE(st.queue(1).integer(u"s_prt"), 1);
    // Areas 4 and 10 are still the day files.
    QCOMPARE(st.ctx->data().table(4)->path(), st.soPath());
    QCOMPARE(st.ctx->data().table(10)->path(), st.yePath());
}

// N means the truck in slot 1 is done. Its row is dropped, the flags move with the remaining rows,
// the count and the in-production mark are reset, and the new slot 1 is sent at once without
// waiting for a tick.
void ReadyMixTest::nextCarDropsAndSends()
{
    Station st;
    st.enter(1, 2, "57");
    st.enter(1, 2, "58");
    st.link->tick(1);
    st.link->hexReceived(1, "42");
    st.port1.frames.clear();
    st.link->hexReceived(1, "4E");
    QCOMPARE(st.host.text33.last(), kWaiting);
    QCOMPARE(st.rows(1, 2), (QStringList{"2:0058", "0:"}));
    QCOMPARE(st.ctx->state.batch_count1, 0);
    QVERIFY(!st.flags(1, 1)[0]);
    QVERIFY(!st.link->bp1().생산시작);
    QCOMPARE(st.port1.frames, QList<QByteArray>{QByteArray("12406000058") + zeros(34)});
    // The next truck's first B counts from 1 and issues its waybill.
    st.link->hexReceived(1, "42");
    QCOMPARE(st.host.text33.last(), QStringLiteral("  1호기 1배치 계량중!"));
    QCOMPARE(st.dayWaybills().size(), 2);
    // An N that leaves slot 1 free sends nothing.
    st.link->hexReceived(1, "4E");
    // Still the one frame from the earlier N, since slot 1 is now free and there is nothing to
    // send.
    QCOMPARE(st.port1.frames.size(), 1);
}

void ReadyMixTest::burstsAreBytesInOrder()
{
    {
        Station st;
        for (int i = 1; i <= 4; ++i) st.enter(1, 2, QString::number(i));
        // Two N bytes in one delivery must drop two trucks; treating the burst as a single reply
        // would lose one.
        st.link->hexReceived(1, "4E4E");
        QCOMPARE(st.rows(1, 4), (QStringList{"2:0002", "2:0003", "2:0004", "0:"}));
    }
    {
        // "BN" of a one-batch truck still issues its waybill; "NBN" issues the new slot 1's and drops two.
        Station st;
        for (int i = 1; i <= 4; ++i) st.enter(1, 2, QString::number(i));
        st.link->hexReceived(1, "424E");
        QCOMPARE(st.dayWaybills(), QStringList{"1:2:0001:0"});
        // Read in order: N drops car 2, B issues car 3, N drops car 3, which leaves car 4 in
        // front.
        st.link->hexReceived(1, "4E424E");
        QCOMPARE(st.dayWaybills(), (QStringList{"1:2:0001:0", "2:2:0003:0"}));
        QCOMPARE(st.rows(1, 2), (QStringList{"2:0004", "0:"}));
    }
    {
        // 0x34 0xE0 holds no reply, garbage and odd digits are ignored.
        Station st;
        st.enter(1, 2, "1");
        // The hex text contains 4E across a byte border. Searching the text instead of decoding
        // whole bytes would see an N here and drop the order.
        st.link->hexReceived(1, "34E0");
        st.link->hexReceived(1, "ZZ4G3");
        st.link->hexReceived(1, "");
        QCOMPARE(st.rows(1, 1), QStringList{"2:0001"});
        QVERIFY(st.dayWaybills().isEmpty());
        // A B while slot 1 is free issues nothing.
        int line = 1;
        st.link->입력삭제(1, line);
        // The batch message still appears, as the count does not depend on there being an order.
        st.link->hexReceived(1, "42");
        QCOMPARE(st.host.text33.last(), QStringLiteral("  1호기 1배치 계량중!"));
        QVERIFY(st.dayWaybills().isEmpty());
    }
}

// An issue changes the waybill file and the plan totals together or not at all. A second handle
// locks the waybill file to make it fail, and zero retries make that failure come at once.
void ReadyMixTest::lockedDayFileChangesNothing()
{
    Station st;
    st.enter(1, 2, "57");
    const QString before = st.planTotals(2);
    auto other = tables::Table::open(st.soPath(), tables::OpenMode::Shared);
    other->lockFile();
    st.ctx->data().setLockRetries(0);
    st.link->hexReceived(1, "42");
    QVERIFY(st.prompter.last().text.contains(QDir::toNativeSeparators(st.soPath())));
    QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
    other.reset();
    QVERIFY(st.dayWaybills().isEmpty());
    QCOMPARE(st.planTotals(2), before);
    QVERIFY(st.printed.isEmpty());
    // The flag must stay false after a failed issue; it is what lets the next B try again.
    QVERIFY(!st.flags(1, 1)[0]);
    // The next B, with the file free, issues it.
    st.link->hexReceived(1, "42");
    QCOMPARE(st.dayWaybills().size(), 1);

    // With the link off, a registration whose waybill fails stays queued.
    Station off;
    off.ctx->state.bp1_on = 0;
    off.ctx->data().setLockRetries(0);
    // This time the plan file is the locked one, and the waybill file still has to stay empty.
    auto held = tables::Table::open(off.yePath(), tables::OpenMode::Shared);
    held->lockFile();
    off.prompter.yes();
    off.enter(1, 2, "57");
    QCOMPARE(off.rows(1, 1), QStringList{"2:0057"});
    QVERIFY(off.dayWaybills().isEmpty());
    // Neither the printed nor the not-printed message may appear when the issue failed.
    QVERIFY(off.host.text33.isEmpty());
}

// Instead of losing the load, the issue adds a plan under the next free number. The waybill
// therefore carries 4 and not the 9 from the queue, and the remaining amount of the new plan stays
// at 0.00.
void ReadyMixTest::missingPlanIsCreated()
{
    Station st;
    st.enter(1, 2, "57");
    st.queue(1).go(1);
    st.queue(1).replace(u"code", 9);  // a plan the day file lacks
    st.link->hexReceived(1, "42");
    QCOMPARE(st.dayWaybills(), QStringList{"1:4:0057:0"});
    QCOMPARE(st.planTotals(4), QStringLiteral("6.00:1:0.00"));
}

// Bytes that arrive with the link off are discarded, not kept for later.
void ReadyMixTest::repliesWhileLinkOffAreThrownAway()
{
    Station st;
    st.enter(1, 2, "57");
    st.ctx->state.bp1_on = 0;
    st.host.clear();
    st.link->hexReceived(1, "424E");
    QCOMPARE(st.rows(1, 1), QStringList{"2:0057"});
    QVERIFY(st.host.text33.isEmpty());
    st.ctx->state.bp1_on = 1;
    // E shows nothing until a B has been counted. Had the earlier B been stored or counted, a
    // message would appear here.
    st.link->hexReceived(1, "45");  // nothing left over from before
    QVERIFY(st.host.text33.isEmpty());
    QVERIFY(st.dayWaybills().isEmpty());
}

// Deleting an issued unit-1 order removes its waybill record and recomputes the plan from the
// waybills that remain: two loads give 12.00 and 88.00 left, one gives 6.00 and 94.00.
void ReadyMixTest::deleteOfIssuedUnitOneRecomputesDayPlan()
{
    Station st;
    st.enter(1, 2, "57");
    st.enter(1, 2, "58");
    st.link->hexReceived(1, "42");
    st.link->hexReceived(1, "4E");
    st.link->hexReceived(1, "42");
    QCOMPARE(st.planTotals(2), QStringLiteral("12.00:2:88.00"));
    int line = 1;
    st.link->입력삭제(1, line);
    QCOMPARE(st.dayWaybills(), QStringList{"1:2:0057:0"});
    QCOMPARE(st.planTotals(2), QStringLiteral("6.00:1:94.00"));
    // The same as the older list's recompute gives.
    QVERIFY(waybill::recomputeDayPlan(st.waybills(), st.plans(), 2));
    QCOMPARE(st.planTotals(2), QStringLiteral("6.00:1:94.00"));

    // A plan gone from the plan file: "1 호기 예정 삭제 실패".
    st.enter(1, 2, "59");
    st.link->hexReceived(1, "42");
    st.plans().locate([](const tables::Cursor& c) { return c.integer(u"code") == 2; });
    // Renumbering plan 2 makes the lookup in the delete miss, which is the failing branch.
    st.plans().replace(u"code", 9);
    line = 1;
    st.link->입력삭제(1, line);
    QCOMPARE(st.host.text27.last(), QStringLiteral("1 호기 예정 삭제 실패"));
}

// Unit 2's waybill is kept and marked with chek 1 and a deletion note instead of being removed,
// and its plan gets the amount back.
void ReadyMixTest::deleteOfIssuedUnitTwoMarksItsKeyOnly()
{
    Station st;
    const QDate day = st.clock.today();
    QCOMPARE(st.shipment("insert into yejung (date, code, hon, 법인코드, 공장코드, saho, hyun, bcode, ye, ch, jan, nuge) "
                         "values (?d, 2, 0, '001', '001', '한국건설', '시청현장', '1-240', 100, 0, 100, 0)",
                         {{"d", day}}),
             1);
    st.enter(2, 2, "57");
    st.link->hexReceived(2, "42");
    QCOMPARE(st.shipmentRows("select cono, chek from songjang"), QStringList{"1|0"});
    // A second row with the same date, plan and number that differs in 법인코드. It must stay
    // untouched, so the update has to match on that column too.
    QCOMPARE(st.shipment("insert into songjang (date, code, cono, hon, 법인코드, 공장코드, lube, chek) "
                         "values (?d, 2, 1, 0, '002', '001', 6, 0)",
                         {{"d", day}}),
             1);
    int line = 1;
    st.link->입력삭제(2, line);
    QCOMPARE(st.shipmentRows("select 법인코드, chek, chek_cont from songjang order by 법인코드"),
             (QStringList{"001|1|삭제", "002|0|"}));
    QCOMPARE(st.shipmentRows("select ch, nuge, jan from yejung where code = 2 and 법인코드 = '001'"),
             QStringList{"0.00|0|100.00"});
    QCOMPARE(st.rows(2, 1), QStringList{"0:"});
}

// Requests are noted and carried out one per tick, the delete ahead of the manual issue. The
// delete is confirmed when it is asked for, the manual issue when its tick comes.
void ReadyMixTest::timerRunsOneActionPerTick()
{
    Station st;
    for (int i = 1; i <= 4; ++i) st.enter(1, 2, QString::number(i));
    // Uses up the send left pending by the registrations, so the next tick is free for the delete.
    st.link->tick(1);
    st.prompter.yes();
    st.link->askDelete(1, 2);
    QCOMPARE(st.prompter.last().text, QStringLiteral("1호기 2 번 생산 자료를 삭제합니까?"));
    QCOMPARE(st.prompter.last().title, QStringLiteral("생산입력 자료 삭제"));
    st.link->requestManualIssue(1, 3);
    st.link->tick(1);  // the delete
    QCOMPARE(st.rows(1, 4), (QStringList{"2:0001", "2:0003", "2:0004", "0:"}));
    QVERIFY(st.dayWaybills().isEmpty());
    st.prompter.yes();
    st.link->tick(1);  // the manual issue of line 3, now car 0004
    QCOMPARE(st.prompter.last().text, QStringLiteral("1호기 3 번 생산 자료를 인쇄합니까?"));
    QCOMPARE(st.dayWaybills(), QStringList{"1:2:0004:0"});
    QVERIFY(st.flags(1, 3)[2]);
    QCOMPARE(st.host.text33.last(), QStringLiteral("1 호기 송장인쇄"));

    // Nothing runs while an N is being handled.
    st.link->requestSend(1);
    // While this flag is up the rows may be moving, so the tick does nothing. The send request is
    // kept and goes out with the first tick after the flag falls.
    st.link->bp1().다음차생산 = true;
    const int frames = int(st.port1.frames.size());
    st.link->tick(1);
    QCOMPARE(int(st.port1.frames.size()), frames);
    st.link->bp1().다음차생산 = false;
    st.link->tick(1);
    QCOMPARE(int(st.port1.frames.size()), frames + 1);
}

// A B puts the truck in slot 1 into production, and from then on its line can be neither deleted
// nor issued by hand. The question is still asked; the refusal comes in the tick.
void ReadyMixTest::timerRefusesLineOneInProduction()
{
    Station st;
    st.enter(1, 2, "1");
    st.enter(1, 2, "2");
    st.link->tick(1);  // the pending send
    st.link->hexReceived(1, "42");
    st.prompter.yes();
    st.link->askDelete(1, 1);
    st.link->tick(1);
    QCOMPARE(st.host.text33.last(), QStringLiteral("생산중인것은 수정이 안됩니다 !!!"));
    st.link->requestManualIssue(1, 1);
    st.link->tick(1);
    QCOMPARE(st.host.text33.last(), QStringLiteral("생산중인것은 수동발행이 안됩니다 !!!"));
    QCOMPARE(st.rows(1, 2), (QStringList{"2:0001", "2:0002"}));
    // A refused request is cleared, otherwise each following tick would refuse it again.
    QVERIFY(!st.link->bp1().입력삭제);
    QVERIFY(!st.link->bp1().수동발행);
    // The edit dialog gets the same text from editRefusal; an empty string means the line may be
    // edited.
    QCOMPARE(st.link->editRefusal(1, 1), QStringLiteral("생산중인것은 수정이 안됩니다 !!!"));
    QVERIFY(st.link->editRefusal(1, 2).isEmpty());
}

void ReadyMixTest::alreadyIssuedPausesTheTicks()
{
    Station st;
    st.enter(1, 2, "1");
    st.link->tick(1);
    st.link->hexReceived(1, "42");
    st.link->requestManualIssue(1, 1);
    // Lowered by hand so that the in-production refusal does not answer first and the
    // already-issued check is reached.
    st.link->bp1().생산시작 = false;
    const QDateTime asked = st.clock.now();
    st.link->tick(1);
    QCOMPARE(st.host.text33.last(), QStringLiteral("1 호기 이미 인쇄 하였슴"));
    // The message stays readable because later ticks are held back, not because the program
    // sleeps: the test clock has not moved.
    QCOMPARE(st.clock.now(), asked);  // no blocking wait
    st.link->requestSend(1);
    const int frames = int(st.port1.frames.size());
    st.link->tick(1);
    QCOMPARE(int(st.port1.frames.size()), frames);
    // After three seconds the pause is over and the send requested during it still goes out.
    st.clock.advanceSecs(3);
    st.link->tick(1);
    QCOMPARE(int(st.port1.frames.size()), frames + 1);
}

void ReadyMixTest::manualIssueFollowsItsOrderThroughAnN()
{
    // Declared before the Station so that it outlives the context that points to it.
    InterruptingPrompter prompter;
    Station st;
    st.ctx->setPrompter(prompter);
    for (int i = 1; i <= 4; ++i) st.enter(1, 2, QString::number(i));
    st.link->tick(1);
    st.link->requestManualIssue(1, 3);
    prompter.during = [&] { st.link->hexReceived(1, "4E"); };
    prompter.yes();
    st.link->tick(1);
    QCOMPARE(prompter.last().text, QStringLiteral("1호기 3 번 생산 자료를 인쇄합니까?"));
    QCOMPARE(st.rows(1, 3), (QStringList{"2:0002", "2:0003", "2:0004"}));
    QCOMPARE(st.dayWaybills(), QStringList{"1:2:0003:0"});
    // The issued flag lands on the order's new place, index 1.
    QCOMPARE(st.flags(1, 3), (QList<bool>{false, true, false}));
}

void ReadyMixTest::deleteOfDroppedOrderDoesNothing()
{
    Station st;
    for (int i = 1; i <= 3; ++i) st.enter(1, 2, QString::number(i));
    st.link->tick(1);
    st.prompter.yes();
    st.link->askDelete(1, 1);
    st.link->hexReceived(1, "4E");
    st.link->tick(1);
    QCOMPARE(st.rows(1, 3), (QStringList{"2:0002", "2:0003", "0:"}));
    // An N while the Del question is open: the line follows its order.
    {
        InterruptingPrompter prompter;
        Station other;
        other.ctx->setPrompter(prompter);
        for (int i = 1; i <= 3; ++i) other.enter(1, 2, QString::number(i));
        other.link->tick(1);
        prompter.during = [&] { other.link->hexReceived(1, "4E"); };
        prompter.yes();
        other.link->askDelete(1, 2);
        other.link->tick(1);
        QCOMPARE(other.rows(1, 2), (QStringList{"2:0003", "0:"}));
    }
    // A delete noted for line 3 follows its order up to line 2.
    st.enter(1, 2, "4");
    st.link->tick(1);
    st.prompter.yes();
    st.link->askDelete(1, 3);
    st.link->hexReceived(1, "4E");
    st.link->tick(1);
    QCOMPARE(st.rows(1, 3), (QStringList{"2:0003", "0:", "0:"}));
}

// In text mode a reply arrives as a whole string, not as hex bytes. It is read without regard to
// case or surrounding blanks, while in_data1 keeps the text exactly as received.
void ReadyMixTest::textModeReplies()
{
    {
        Station st;
        st.enter(1, 2, "1");
        st.enter(1, 2, "2");
        st.link->bp_comm(1, QStringLiteral(" bn "));
        QCOMPARE(st.dayWaybills(), QStringList{"1:2:0001:0"});
        QCOMPARE(st.rows(1, 1), QStringList{"2:0002"});
        QCOMPARE(st.host.text33.last(), QStringLiteral("다음차생산가능!"));
        QCOMPARE(st.ctx->state.in_data1, QStringLiteral(" bn "));
        QVERIFY(!st.ctx->state.pbsangsan);
        QVERIFY(st.host.paused > 0);
        // The N stands at the eleventh character, too far along to be read, so car 2 stays.
        st.link->bp_comm(1, QStringLiteral("XXXXXXXXXXNX"));
        QCOMPARE(st.rows(1, 1), QStringList{"2:0002"});
        st.link->bp_comm(1, QStringLiteral("BBBBBBBBB"));
        // This makes ten B replies since the N. The message has room for one digit, so a count of
        // 10 or more shows as an asterisk.
        st.link->bp_comm(1, QStringLiteral("B"));
        QCOMPARE(st.host.text33.last(), QStringLiteral("*배치계량중!"));
        st.link->bp_comm(1, QStringLiteral("E"));
        QCOMPARE(st.host.text33.last(), QStringLiteral("*배치완료!"));
    }
    {
        Station st;
        st.link->bp_comm(2, QStringLiteral("   "));
        QCOMPARE(st.host.text34.last(), QStringLiteral("2 호기 판넬에서 이상한 내용이 왔습니다."));
        // With the link off the text is shown as it came and not acted on.
        st.ctx->state.bp2_on = 0;
        st.link->bp_comm(2, QStringLiteral("N"));
        QCOMPARE(st.host.text34.last(), QStringLiteral("N"));
    }
    {
        // Through the registry, on the console's link.
        Station st;
        // The registered program finds the link through the context's state, so the reply reaches
        // the same queue as a direct call.
        registerPrograms(*st.ctx);
        st.enter(1, 2, "1");
        st.ctx->programs.run(keys::panelReply1, *st.ctx, {QStringLiteral("N")});
        QCOMPARE(st.rows(1, 1), QStringList{"0:"});
    }
}

void ReadyMixTest::asphaltConsoleTextReplies()
{
    // No ready-mix link: the asphalt console's main screen shows the messages in Text27,
    // its refresh timer paused meanwhile and started again.
    struct Screen : MainScreen {
        QStringList texts;
        QList<int> intervals;
        int interval = 120000;
        void tot_yejung() override {}
        void 그리드_ini() override {}
        void setEnabled(bool) override {}
        QString Text88() const override { return {}; }
        QString Text99() const override { return {}; }
        void setText27(const QString& t) override { texts << t; }
        QString Text27() const override { return texts.value(texts.size() - 1); }
        // Records each change, so the test can check both the pause (0) and the value put back.
        void setTimer1Interval(int ms) override
        {
            interval = ms;
            intervals << ms;
        }
        int timer1Interval() const override { return interval; }
    } screen;
    Station st;
    // Removes the ready-mix link, so the registered program has to manage with the main screen
    // alone.
    st.link.reset();
    st.ctx->rodod = &screen;
    st.ctx->state.bp1_on = 0;  // the asphalt console keeps its links off
    registerPrograms(*st.ctx);
    st.ctx->programs.run(keys::panelReply1, *st.ctx, {QStringLiteral("E")});
    QVERIFY(screen.texts.isEmpty());  // E before any B shows nothing
    st.ctx->programs.run(keys::panelReply1, *st.ctx, {QStringLiteral("BE")});
    QCOMPARE(screen.texts, (QStringList{"1배치계량중!", "1배치완료!"}));
    // Each of the two messages stops the timer and then restores the interval it found, 120000.
    QCOMPARE(screen.intervals, (QList<int>{0, 120000, 0, 120000}));
    QVERIFY(st.ctx->state.panelLink.isNull());
    st.ctx->rodod = nullptr;
}

// Covers an issue and a next-truck step that were noted in the state instead of being run at once.
// Opening the check screen runs them, unless binsong1 says a dialog is up, in which case both
// flags stay set for a later try.
void ReadyMixTest::deferredSteps()
{
    Station st;
    registerPrograms(*st.ctx);
    st.enter(1, 2, "1");
    st.enter(1, 2, "2");
    st.link->tick(1);
    ProgramState& s = st.ctx->state;
    s.prt_flag = 1;
    s.다음차1 = 1;
    s.binsong1 = true;  // a dialog is open: both wait
    st.ctx->screens.open(keys::printCheck1, *st.ctx);
    QVERIFY(st.dayWaybills().isEmpty());
    QCOMPARE(st.rows(1, 1), QStringList{"2:0001"});
    s.binsong1 = false;
    st.ctx->screens.open(keys::printCheck1, *st.ctx);
    // The issue has to come before the drop; in the opposite order the waybill would be written
    // for car 2.
    QCOMPARE(st.dayWaybills(), QStringList{"1:2:0001:0"});
    QCOMPARE(st.rows(1, 1), QStringList{"2:0002"});
    QCOMPARE(s.prt_flag, 0);
    QCOMPARE(s.다음차1, 0);
    QCOMPARE(st.port1.frames.last().left(11), QByteArray("12406000002"));
}

// Switching a link changes its state flag and sends no frame. Switching on also clears com_chk.
void ReadyMixTest::linkSwitchSendsNothing()
{
    Station st;
    st.link->setLinkOn(1, false);
    QCOMPARE(st.ctx->state.bp1_on, 0);
    st.ctx->state.com_chk = true;
    st.link->setLinkOn(1, true);
    QCOMPARE(st.ctx->state.bp1_on, 1);
    QVERIFY(!st.ctx->state.com_chk);
    st.link->setLinkOn(2, false);
    st.link->setLinkOn(2, true);
    QVERIFY(st.port1.frames.isEmpty());
    QVERIFY(st.port2.frames.isEmpty());
    // With bpan at 0 the switch is ignored, so unit 1 stays on.
    st.ctx->state.bpan = QStringLiteral("0");
    st.link->setLinkOn(1, false);
    QCOMPARE(st.ctx->state.bp1_on, 1);
}

// Fills the free slot 1 from the plan the plan table stands on, with the smaller of the remaining
// amount and 6.00: 7.00 left gives 6.00, and 4.00 left gives 4.00.
void ReadyMixTest::chulIp()
{
    struct Case {
        const char* jan;
        const char* lube;
    };
    for (const Case& c : {Case{"7.00", "6.00"}, Case{"4.00", "4.00"}}) {
        Station st;
        st.plans().locate([](const tables::Cursor& p) { return p.integer(u"code") == 2; });
        st.plans().replace(u"jan", QString::fromLatin1(c.jan));
        st.queue(1).go(1);
        st.queue(1).replace(u"moltal", QStringLiteral("0"));
        st.link->chul_ip(QString(), 0);
        st.queue(1).go(1);
        QCOMPARE(st.queue(1).integer(u"code"), 2);
        QCOMPARE(st.queue(1).number(u"lube"), Decimal::parse(QString::fromLatin1(c.lube)));
        QCOMPARE(st.ctx->state.chul_ip1, 1);
    }
    // With orders already in the queue the call must leave all rows as they are.
    Station st;
    for (int i = 1; i <= 4; ++i) st.enter(1, 3, QString::number(i));
    st.plans().locate([](const tables::Cursor& p) { return p.integer(u"code") == 2; });
    const QStringList before = st.rows(1);
    st.link->chul_ip(QString(), 0);
    QCOMPARE(st.rows(1), before);
}

// Positions are numbered across both units: 1 to 10 are unit 1's lines, and 11 onward are unit
// 2's, so 11 is its slot 1 and 12 its slot 2.
void ReadyMixTest::queueMoves()
{
    Station st;
    for (int i = 1; i <= 4; ++i) st.enter(1, 2, QString::number(i));
    st.enter(2, 3, "21");
    st.ctx->state.sj1_prt[3] = true;
    st.link->_exe(QueueMove::Move, 4, 2);
    QCOMPARE(st.rows(1, 4), (QStringList{"2:0001", "2:0004", "2:0002", "2:0003"}));
    QCOMPARE(st.flags(1, 4), (QList<bool>{false, true, false, false}));
    st.link->_exe(QueueMove::Move, 2, 11);  // to unit 2's slot 1
    QCOMPARE(st.rows(1, 3), (QStringList{"2:0001", "2:0002", "2:0003"}));
    QCOMPARE(st.rows(2, 2), (QStringList{"2:0004", "3:0021"}));
    // The flag crosses to the other unit with its order, so a truck already issued is not issued
    // again there.
    QVERIFY(st.flags(2, 1)[0]);
    st.prompter.yes();
    st.link->_exe(QueueMove::Delete, 12, 0);
    QCOMPARE(st.prompter.last().text, QStringLiteral("2호기 2 번 생산 자료를 삭제합니까?"));
    QCOMPARE(st.rows(2, 2), (QStringList{"2:0004", "0:"}));
}

// Reads the queue table with an independent library, which shows that the file on disk is valid
// DBF and not just readable by the engine that wrote it. The script turns empty fields into 0 or
// an empty string.
void ReadyMixTest::queueReadByPythonDbf()
{
    Station st;
    st.enter(1, 2, "57");
    st.enter(1, 3, "58", "5.00", "1.00");
    const QString script = QStringLiteral(
        "import dbf,sys\n"
        "t=dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
        "for r in t: print('%d|%s|%.2f' % (r.code or 0, (r.cno or '').strip(), r.lube or 0))\n");
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(),
                                    {QStringLiteral("-c"), script, st.ctx->folder.resolve(u"madbf\\ch_ip1.dbf")}, &out, &err);
    if (rc != 0 && err.contains("No module named")) QSKIP("python3-dbf is not installed");
    QVERIFY2(rc == 0, err.constData());
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 12);
    // The file holds the car number without leading zeros, and the mortar part is the third row
    // with an empty car.
    QCOMPARE(lines.mid(0, 4), (QStringList{"2|57|6.00", "3|58|5.00", "3||1.00", "0||0.00"}));
}

// Runs without a GUI application object, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(ReadyMixTest)
#include "tst_readymix.moc"
