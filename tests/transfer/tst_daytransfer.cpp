// The day transfer to the other sales system: the day's live waybills, one row
// per plan number, replacing that date's worksheet and invoice rows on nhnd4,
// all or nothing.
#include "context/RegistryKeys.h"
#include "platform/sql/Schema.h"
#include "waybill/DayTransfer.h"
#include "waybill/Programs.h"

#include "waybill/IssueFixture.h"

#include <QtTest>

using prompt::Answer;

namespace {

// One row of the transfer table: the set-up, the scripted answers and what must be shown and
// stored afterwards. With dayKept set, transfer() compares against the stale rows and ignores the
// worksheet and invoice lists.
struct Case {
    QString date;                 // working date
    QList<QVariantMap> waybills;  // of the working date unless they say otherwise
    QString refuse;               // "worksheet" or "invoice": that table refuses plan 2's row
    bool shipmentClosed = false;  // the waybills cannot be read
    // A box after the last entry needs no answer of its own; an entry is needed where a later
    // prompt has to get the right one.
    QList<int> answers;           // the script, in order
    int runs = 1;
    QStringList shown;            // "title: text" of each box, "pick title: rows" of a browse
    bool dayKept = false;         // the other system's day stays as it was
    QStringList worksheet;        // the day's rows when it does not
    QStringList invoice;
};

// What stands in the other system before each run: a day that is not touched, and
// the working date's rows of an earlier transfer.
const QStringList kKeptWorksheet{"2026-12-25|01|C01|001|P01|5.00|KEEP|5.00"};
// The invoice counts in thousandths of the worksheet's unit, 5000 for 5.00. Its last two columns
// are tare and temperature.
const QStringList kKeptInvoice{"2026-12-25|01|001|C01|001|P01|5000|0800:00|0001|1|1|KEEP|0|150"};
// No case has a plan 9, so this row still being there after a completed transfer shows that the
// day was not emptied.
QStringList staleWorksheet(const QString& day) { return {day + "|09|C09|009|P09|1.00|OLD|1.00"}; }
QStringList staleInvoice(const QString& day) { return {day + "|09|001|C09|009|P09|1000|0700:00|0001|1|1|OLD|0|150"}; }

// Values for one waybill; entries in extra replace the defaults or add columns. Date, hon, chek,
// 법인코드 and 공장코드 are absent because IssueStation::waybill fills them in. In the seeded tables A001
// leads to customer C01 and 0101 to product P01.
QVariantMap load(int code, int cono, const QString& lube, const QString& time, QVariantMap extra = {})
{
    QVariantMap v{{"code", code}, {"cono", cono}, {"lube", lube}, {"time", time}, {"scode", "A001"},
                  {"hcode", "001"}, {"bcode", "0101"}, {"bincar", "10.50"}, {"temp", 160}};
    for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
    return v;
}

const QString kQuestion = QStringLiteral("데이타전송: %1영업으로 데이타 전송할까요?");
const QString kDone = QStringLiteral(": 전송완료");

}  // namespace

// QTest's addColumn and QFETCH carry Case through Qt's meta-type system. The macro has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Case)

struct TransferStation : IssueStation {
    sql::Connection* other = nullptr;

    // nhnd4 on a second file holding the other system's tables.
    TransferStation()
    {
        ctx->state.nhnd4 = ctx->sql().connect(sql::ConnectionSpec::sqliteFile(dir.filePath("other.db"), "영업"));
        other = ctx->sql().connection(ctx->state.nhnd4);
        QVERIFY(other);
        QCOMPARE(sql::applySchema(*other, sql::Database::Sales), 1);
        // The second column is matched with a waybill's scode or bcode, the first is the code that
        // gets sent. Taken as a LIKE pattern, A_01 would match A001 as well and could yield C01 in
        // place of C05.
        for (const char* s : {"insert into customer values ('C01', 'A001', '한국건설'), ('C02', 'B002', '대한건설'),"
                              " ('C05', 'A_01', '밑줄건설')",
                              "insert into products values ('P01', '0101', '밀입도13'), ('P02', '0202', '밀입도20')"})
            must(other->execute(QString::fromUtf8(s)), ctx->state.nhnd4);
    }
    // Puts two rows in both tables: one on 2026-12-25 that a transfer has to leave, one on the
    // tested day that it has to replace.
    void seedOther(const QString& day)
    {
        const QString ws = "insert into worksheet values (?d, ?n, ?c, ?s, ?p, ?q, ?b, ?q)";
        const QString iv = "insert into invoice values (?d, ?n, '001', ?c, ?s, ?p, ?kg, ?t, '0001', '1', '1', ?b, 0, 150)";
        for (const QVariantMap& v :
             {QVariantMap{{"d", QDate(2026, 12, 25)}, {"n", "01"}, {"c", "C01"}, {"s", "001"}, {"p", "P01"}, {"q", 5},
                          {"kg", 5000}, {"t", "0800:00"}, {"b", "KEEP"}},
              QVariantMap{{"d", QDate::fromString(day, "yyyy-MM-dd")}, {"n", "09"}, {"c", "C09"}, {"s", "009"},
                          {"p", "P09"}, {"q", 1}, {"kg", 1000}, {"t", "0700:00"}, {"b", "OLD"}}}) {
            must(other->execute(ws, v), ctx->state.nhnd4);
            must(other->execute(iv, v), ctx->state.nhnd4);
        }
    }
    QStringList worksheet()
    {
        return rows(ctx->state.nhnd4, "select work_date, work_cnt, cust_cd, site_cd, prod_cd, work_qty, bnote, invoice_qty "
                                      "from worksheet order by work_date, work_cnt", {});
    }
    QStringList invoice()
    {
        return rows(ctx->state.nhnd4, "select * from invoice order by work_date, work_cnt", {});
    }
    QStringList shown()
    {
        QStringList out;
        for (const auto& s : prompter.shown())
            out << (s.kind == u"pick" ? "pick " + s.title + ": " + s.options.join(" / ") : s.title + ": " + s.text);
        return out;
    }
};

class DayTransferTest : public QObject {
    Q_OBJECT
private slots:
    void transfer_data();
    void transfer();
    void connectsTheSecondHandleWhenClosed();
};

void DayTransferTest::transfer_data()
{
    QTest::addColumn<Case>("c");
    const QString day = "2026-12-26";
    // Loads of 13.00 and 12.50 give 25.50; the note is the first 20 characters of the later load's
    // remk.
    const QString sent1ws = day + "|01|C01|001|P01|25.50|두번째 차량 비고입니다 길게 적어 둔|25.50";
    // The same loads as an invoice: 25.50 becomes 25500, tare 11.00 becomes 11000 and 0930 becomes
    // 0930:00. The remk does not go in; 출하실 stands in that column.
    const QString sent1iv = day + "|01|001|C01|001|P01|25500|0930:00|0001|1|1|출하실|11000|162";

    Case c;
    // One day short of the limit. No answer is scripted, and a question asked here would show up
    // as an extra box.
    c.date = "2018.04.23";
    c.waybills = {load(1, 1, "12.50", "0900")};
    c.shown = {": 2018년  4월  24일 이전데이타는 전송안됩니다"};
    c.dayKept = true;
    QTest::newRow("a day before the cut-off is refused before the question") << c;

    // Assigning a blank Case keeps dayKept, the answers and the expected lists of the previous row
    // from carrying over.
    c = {};
    c.date = "2018.04.24";
    c.waybills = {load(1, 1, "12.50", "0900")};
    c.answers = {int(Answer::Yes)};
    c.shown = {kQuestion.arg("2018.04.24"), kDone};
    c.worksheet = {"2018-04-24|01|C01|001|P01|12.50||12.50"};
    c.invoice = {"2018-04-24|01|001|C01|001|P01|12500|0900:00|0001|1|1|출하실|10500|160"};
    QTest::newRow("the cut-off date itself is sent") << c;

    c = {};
    c.date = "2026.12.26";
    c.answers = {int(Answer::No)};
    c.waybills = {load(1, 1, "12.50", "0900")};
    c.shown = {kQuestion.arg("2026.12.26")};
    c.dayKept = true;
    QTest::newRow("No leaves the other system alone") << c;

    // Two loads of plan 1: summed, the note, time, tare and temperature of the later.
    c = {};
    c.date = "2026.12.26";
    // The later load is inserted first, so code that took the last inserted row would get the
    // wrong time, tare and note.
    c.waybills = {load(1, 2, "13.00", "0930", {{"remk", "두번째 차량 비고입니다 길게 적어 둔 글입니다"}, {"bincar", "11.00"}, {"temp", 162}}),
                  load(1, 1, "12.50", "0900", {{"remk", "첫차"}})};
    c.answers = {int(Answer::Yes)};
    c.shown = {kQuestion.arg("2026.12.26"), kDone};
    c.worksheet = {sent1ws};
    c.invoice = {sent1iv};
    QTest::newRow("a plan's loads are summed, the rest from its last load") << c;

    c = {};
    c.date = "2026.12.26";
    // Neither counts: the first is dated a day early, the second has chek 1. Both expected lists
    // stay empty, so the stale plan 09 must go although nothing replaces it.
    c.waybills = {load(1, 1, "12.50", "0900", {{"date", QDate(2026, 12, 25)}}),
                  load(2, 1, "12.50", "0900", {{"chek", 1}})};
    c.answers = {int(Answer::Yes)};
    c.shown = {kQuestion.arg("2026.12.26"), kDone};
    QTest::newRow("a day without live waybills empties the day") << c;

    c = {};
    c.date = "2026.12.26";
    // Loads with chek 1 and 5 drop out while chek 3 stays in, so plan 2 has nothing left. The
    // invoice's third column numbers the rows sent, hence 002 for plan 3.
    c.waybills = {load(1, 1, "12.50", "0900"), load(2, 2, "10.00", "1000", {{"chek", 1}, {"scode", "B002"}}),
                  load(2, 3, "9.00", "1010", {{"chek", 5}, {"scode", "B002"}}),
                  load(3, 4, "8.00", "1020", {{"chek", 3}, {"bcode", "0202"}})};
    c.answers = {int(Answer::Yes)};
    c.shown = {kQuestion.arg("2026.12.26"), kDone};
    c.worksheet = {day + "|01|C01|001|P01|12.50||12.50", day + "|03|C01|001|P02|8.00||8.00"};
    c.invoice = {day + "|01|001|C01|001|P01|12500|0900:00|0001|1|1|출하실|10500|160",
                 day + "|03|002|C01|001|P02|8000|1020:00|0001|1|1|출하실|10500|160"};
    QTest::newRow("a plan of only deleted or moved loads is not sent") << c;

    c = {};
    c.date = "2026.12.26";
    // Neither key has a match, so customer and product go out blank and the transfer still
    // completes. The site code is cut to four characters, 00123 to 0012.
    c.waybills = {load(1, 1, "12.50", "0900", {{"scode", " Z9990"}, {"hcode", "00123"}, {"bcode", "9999"}})};
    c.answers = {int(Answer::Yes)};
    c.shown = {kQuestion.arg("2026.12.26"), kDone};
    c.worksheet = {day + "|01||0012||12.50||12.50"};
    c.invoice = {day + "|01|001||0012||12500|0900:00|0001|1|1|출하실|10500|160"};
    QTest::newRow("a client without a customer row goes blank") << c;

    // Plan 5 of two kinds and entities is one row; the key's underscore is no wildcard.
    c = {};
    c.date = "2026.12.26";
    // 10.00, 11.00 and 12.00 add up to 33.00 across hon and 법인코드; the 1100 load supplies time and
    // temperature although it is inserted in the middle. Plan numbers are padded to two digits but
    // not cut to two: 05 and 123.
    c.waybills = {load(5, 1, "10.00", "0900"), load(5, 7, "11.00", "1100", {{"hon", 1}, {"법인코드", "002"}, {"temp", 158}}),
                  load(5, 2, "12.00", "1000"), load(123, 3, "5.00", "1200", {{"scode", "A_01"}})};
    c.answers = {int(Answer::Yes)};
    c.shown = {kQuestion.arg("2026.12.26"), kDone};
    c.worksheet = {day + "|05|C01|001|P01|33.00||33.00", day + "|123|C05|001|P01|5.00||5.00"};
    c.invoice = {day + "|05|001|C01|001|P01|33000|1100:00|0001|1|1|출하실|10500|158",
                 day + "|123|002|C05|001|P01|5000|1200:00|0001|1|1|출하실|10500|160"};
    QTest::newRow("kinds sharing a number are one row; keys taken literally") << c;

    c = {};
    c.date = "2026.12.26";
    c.waybills = {load(1, 2, "13.00", "0930", {{"remk", "두번째 차량 비고입니다 길게 적어 둔 글입니다"}, {"bincar", "11.00"}, {"temp", 162}}),
                  load(1, 1, "12.50", "0900")};
    c.runs = 2;
    // The Ok is for the first run's closing box; without it the second Yes would be used up there
    // and not reach the second question.
    c.answers = {int(Answer::Yes), int(Answer::Ok), int(Answer::Yes)};
    c.shown = {kQuestion.arg("2026.12.26"), kDone, kQuestion.arg("2026.12.26"), kDone};
    c.worksheet = {sent1ws};
    c.invoice = {sent1iv};
    QTest::newRow("two runs leave the rows of one") << c;

    c = {};
    c.date = "2026.12.26";
    c.waybills = {load(1, 1, "12.50", "0900"), load(2, 2, "10.00", "1000", {{"scode", "B002"}})};
    c.refuse = "worksheet";
    // Yes goes to the question, the two Ok to the failure boxes and -1 to the browse of the day's
    // loads.
    c.answers = {int(Answer::Yes), int(Answer::Ok), int(Answer::Ok), -1};
    c.shown = {kQuestion.arg("2026.12.26"), ": 예정등록실패", "Kolvar영업예정등록실패: Unable to fetch row\rrefused\r",
               "pick 전송자료: 1|A001|001|0101|12.50||0900:00 / 2|B002|001|0101|10.00||1000:00"};
    c.dayKept = true;
    QTest::newRow("a refused worksheet row leaves the other system as it was") << c;

    c = {};
    c.date = "2026.12.26";
    c.waybills = {load(1, 1, "12.50", "0900"), load(2, 2, "10.00", "1000", {{"scode", "B002"}})};
    c.refuse = "invoice";
    c.answers = {int(Answer::Yes)};
    // One box and no browse, unlike the worksheet failure. The worksheet must be the old one too,
    // so both tables have to go back together.
    c.shown = {kQuestion.arg("2026.12.26"), "Kolvar영업송장등록실패: Unable to fetch row\rrefused\r"};
    c.dayKept = true;
    QTest::newRow("a refused invoice row leaves the other system as it was") << c;

    c = {};
    c.date = "2026.12.26";
    c.waybills = {load(1, 1, "12.50", "0900")};
    c.shipmentClosed = true;
    c.answers = {int(Answer::Yes)};
    c.shown = {kQuestion.arg("2026.12.26"), "데이타전송: 연결되지 않은 핸들입니다: 2"};
    c.dayKept = true;
    QTest::newRow("unreadable waybills stop before anything is deleted") << c;
}

// The set-up order matters: day is set before the waybills, which take it as their default date,
// and the shipment connection closes after they have been written through it.
void DayTransferTest::transfer()
{
    QFETCH(Case, c);
    TransferStation s;
    s.ctx->state.yydate = c.date;
    s.day = QDate::fromString(c.date, "yyyy.MM.dd");
    const QString iso = s.day.toString(Qt::ISODate);
    s.seedOther(iso);
    for (const QVariantMap& w : c.waybills) s.waybill(w);
    // Other plan numbers pass the trigger, so plan 1 may already be written when plan 2 fails. In
    // SQLite raise(abort) undoes the failing statement alone and leaves an open transaction open,
    // so the old day comes back through the transfer's own rollback.
    if (!c.refuse.isEmpty())
        s.must(s.other->execute(QStringLiteral("create trigger refuse before insert on %1 when new.work_cnt = '02' "
                                               "begin select raise(abort, 'refused'); end")
                                    .arg(c.refuse)),
               s.ctx->state.nhnd4);
    if (c.shipmentClosed) s.ctx->sql().disconnect(s.ctx->state.nhnd1);
    for (int a : c.answers) s.prompter.answer(a);

    for (int i = 0; i < c.runs; ++i) waybill::dayTransfer(*s.ctx);

    QCOMPARE(s.shown(), c.shown);
    // A leftover answer means that an expected prompt did not come.
    QCOMPARE(s.prompter.pending(), 0);
    // Both tables in date order, the kept day among them.
    QStringList worksheet = kKeptWorksheet + (c.dayKept ? staleWorksheet(iso) : c.worksheet);
    QStringList invoice = kKeptInvoice + (c.dayKept ? staleInvoice(iso) : c.invoice);
    // The kept row of 2026-12-25 belongs after a 2018 day but before 2026-12-26, so the joined
    // list is sorted to match the queries' order.
    worksheet.sort();
    invoice.sort();
    QCOMPARE(s.worksheet(), worksheet);
    QCOMPARE(s.invoice(), invoice);
}

// With nhnd4 closed the program connects the second set itself; on the embedded
// default that is the sales file, whose schema holds the other system's tables.
void DayTransferTest::connectsTheSecondHandleWhenClosed()
{
    // A plain IssueStation, because TransferStation would already have opened nhnd4.
    IssueStation s;
    waybill::registerPrograms(*s.ctx);
    s.waybill(load(1, 1, "12.50", "0900"));
    s.prompter.yes();

    QCOMPARE(s.ctx->programs.run(keys::dayTransfer, *s.ctx), QVariant(true));

    QVERIFY(s.ctx->state.nhnd4 > 0);
    QCOMPARE(s.ctx->state.connck, 1);
    // This test adds no customer or product, so both codes are expected blank while the quantity
    // still arrives.
    QCOMPARE(s.salesRows("select work_date, work_cnt, cust_cd, prod_cd, work_qty from worksheet"),
             QStringList{"2026-12-26|01|||12.50"});
    QCOMPARE(s.prompter.last().text, QStringLiteral("전송완료"));
}

QTEST_GUILESS_MAIN(DayTransferTest)
#include "tst_daytransfer.moc"
