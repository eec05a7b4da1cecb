// The uploads of a unit's batch records to the quality database (two rows per batch and a
// request row, in one transaction), the mix-design uploads to set '099' and to the sales
// database's products. Batch files written by python3-dbf; the quality database is the
// embedded file, once through QODBC and the SQLite ODBC driver.
#include "UnitFixture.h"

#include "process/Upload.h"
#include "platform/sql/Embedded.h"

#include "../shell_startup/OdbcSetup.h"

#include <QSqlQuery>

using namespace process;
using namespace unittest;

namespace {

// Columns of ds1000000 as the check reads them back, in table order.
const char* kRowQuery =
    "select 법인코드, 공장코드, date, time, bno, sno, cno, m3, ff, dd, ssa, rc, aa, don, hon, ron, aon, rhon, rdon,"
    " tot, type, g1, g2, g3, g4, g5, msx, sl, p, BCNT, BP, GUBUN, hcode, scode, saho, on1, on2, on3, on4, on5, fa,"
    " ae, vt from %1 order by rowid";

// Prepares a unit for uploading: entity and plant codes, the day, the chosen mix set and a quality
// database behind nhnd2. Tests write a batch file with batches() or a mix set with designs(),
// script the operator's answer, run the upload and read the quality or sales tables back as text.
// progress collects the messages the upload reports on its way.
struct Upload : UnitFixture {
    QStringList progress;

    explicit Upload(const QString& unit = QStringLiteral("1"), bool odbc = false) : UnitFixture(unit)
    {
        ctx->state.V_법인코드 = QStringLiteral("001");
        ctx->state.V_공장코드 = QStringLiteral("001");
        ctx->state.ddate = kDay;
        // Comes back as the msx column of every uploaded batch row, which is the default msx of
        // expectedRows.
        ctx->state.mmsx = QStringLiteral("3");
        if (odbc) {
            sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Quality);  // made with its tables
            // The embedded connection was needed only to create the file and its tables. It is the
            // newest handle, hence last(), and it is closed before the ODBC driver opens the same
            // file.
            ctx->sql().disconnect(ctx->sql().handles().last());
            const QString file = sql::embeddedPath(ctx->folder, sql::Database::Quality);
            ctx->state.nhnd2 = ctx->sql().connect(sql::ConnectionSpec::odbc(QStringLiteral("Driver=SQLite3;Database=%1;").arg(file)));
        } else {
            ctx->state.nhnd2 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Quality);
        }
    }
    int quality(const QString& stmt, const QVariantMap& v = {}) { return exec(ctx->state.nhnd2, stmt, v); }
    // Numbers without trailing zeros (12.50 is 12.5, 3.00 is 3).
    static QStringList plain(const QStringList& lines)
    {
        // The pattern needs a decimal point, so whole numbers and codes such as 100 or 0012 pass
        // unchanged, and a date such as 2024.05.03 fails on its second point. The middle part
        // matches as little as it can, leaving the trailing zeros to the last part: 12.50 is
        // captured as "12" and ".5".
        static const QRegularExpression decimals(QStringLiteral("^(-?[0-9]+)(\\.[0-9]*?)0*$"));
        QStringList out;
        for (const QString& line : lines) {
            QStringList cells = line.split(u'|');
            for (QString& c : cells) {
                const QRegularExpressionMatch m = decimals.match(c);
                // For 3.00 only the bare point is captured, and it is dropped with the zeros.
                if (m.hasMatch()) c = m.captured(1) + (m.captured(2) == QLatin1String(".") ? QString() : m.captured(2));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList qualityRows(const QString& stmt, const QVariantMap& v = {}) { return plain(rows(ctx->state.nhnd2, stmt, v)); }
    // Unit 1's table is the default; unit 2's rows are in ds2000000.
    QStringList batchRows(const char* table = "ds1000000")
    {
        return qualityRows(QString::fromUtf8(kRowQuery).arg(QString::fromLatin1(table)));
    }

    // A batch record: its own numbers so that every column shows where it came from.
    static Row batch(int n, const QString& saho, const QString& type = QStringLiteral("WC-1"))
    {
        // The batch number is written with a leading space, as " 1", and has to arrive as "1". The
        // time carries n as its last minute digit, so batch 2 is at 08:02:13.
        Row r{{"date", "2024.05.03"}, {"time", QStringLiteral("08:0%1:13").arg(n)}, {"bno", QStringLiteral(" %1").arg(n)},
              {"on4", n}, {"sno", 12}, {"cno", "1234"}, {"m3", "3"}, {"type", type}, {"saho", saho}, {"bcnt", 100 * n + 2},
              {"on1", 160 + n}};
        // Set values 1x, weighed values 2x of the column's number.
        const char* set[] = {"sg1", "sg2", "sg3", "sg4", "sg5", "sssa", "sff", "sdd", "saa", "sfa", "sae", "svt"};
        // Both lists have to keep the same order, because expectedRows addresses a material by its
        // index: 0 to 4 are g1 to g5, then ssa, ff, dd, aa, fa, ae and vt. For batch 1, g3 has
        // index 2, so it is set to 12 and weighed at 22.
        const char* weighed[] = {"g1", "g2", "g3", "g4", "g5", "sand", "gff", "gdd", "gaa", "gfa", "gae", "gvt"};
        for (int i = 0; i < 12; ++i) {
            r.insert(QString::fromLatin1(set[i]), QString::number(10 * n + i));
            r.insert(QString::fromLatin1(weighed[i]), QString::number(20 * n + i));
        }
        // The total and the four temperatures have bases of their own, so a value landing in the
        // wrong column shows. For batch 1 they are 3001, then 151, 171, 141 and 156.
        r.insert(QStringLiteral("gtot"), QString::number(3000 + n));
        r.insert(QStringLiteral("gdon"), 150 + n);
        r.insert(QStringLiteral("ghon"), 170 + n);
        r.insert(QStringLiteral("grdon"), 140 + n);
        r.insert(QStringLiteral("gaon"), 155 + n);
        return r;
    }
    void batches(const QList<Row>& rows, bool printFile = true)
    {
        // The upload needs both the batch file and the print file of the day. With printFile false
        // a print file already there is removed, so that only the batch file exists.
        write(batchTableName(hogi, kDay), rows, batchTableTemplate(hogi));
        flush();
        const QString print = ctx->folder.resolve(printFileName(hogi, kDay));
        if (printFile) testsupport::writeFile(print, "print\r\n");
        else QFile::remove(print);
    }
    bool upload(UploadKind kind = UploadKind::Whole)
    {
        return uploadBatchRecords(*ctx, kind, [this](const QString& t) { progress << t; });
    }
};

// The rows a batch of Upload::batch gives, set row and weighed row, as the check reads them.
QStringList expectedRows(int n, const QString& prevSaho, int prevN, const QString& saho, const QString& msx = "3")
{
    // Rebuilds a material value from its base and index: for batch 2, col(10, 6) is 26, the set
    // ff, and col(20, 6) is 46, the weighed one.
    auto col = [n](int base, int i) { return QString::number(base * n + i); };
    // The eight leading columns, from 법인코드 to m3, are the same in both rows of a batch.
    const QString head = QStringLiteral("001|001|2024.05.03|08:0%1:13|%1|12|1234|3").arg(n);
    // The set row carries the weighed total as well, not a sum of the set values.
    const QString tot = QString::number(3000 + n);
    // msx sl p BCNT BP GUBUN hcode scode
    auto tail = [&](int gubun) { return QStringLiteral("|%1|0|0|%2|1|%3|||").arg(msx).arg(100 * n + 2).arg(gubun); };
    // ff dd ssa rc aa don hon ron aon rhon rdon tot type g1..g5 ... fa ae vt
    const QString set = head + QStringLiteral("|%1|%2|%3|0|%4|0|0|0|0|%5|%6|%7|WC-1|%8|%9")
                                   .arg(col(10, 6), col(10, 7), col(10, 5), col(10, 8))
                                   .arg(prevN ? QString::number(170 + prevN) : "0", prevN ? QString::number(140 + prevN) : "0", tot)
                                   .arg(col(10, 0), col(10, 1)) +
                        QStringLiteral("|%1|%2|%3").arg(col(10, 2), col(10, 3), col(10, 4)) +
                        tail(0) + prevSaho + QStringLiteral("|%1|0|0|%2|0|%3|%4|%5").arg(160 + n).arg(n).arg(col(10, 9), col(10, 10), col(10, 11));
    // The weighed row has the batch's own temperatures and customer, with hon repeated in rhon and
    // ron in rdon. The set row above has zeros for don, hon, ron and aon, and takes rhon, rdon and
    // the customer from the batch before: batch 2 shows 171, 141 and batch 1's saho, while the
    // first batch shows 0, 0 and an empty text. GUBUN is 0 for set and 1 for weighed.
    const QString weighed = head + QStringLiteral("|%1|%2|%3|0|%4|%5|%6|%7|%8|%6|%7|%9")
                                       .arg(col(20, 6), col(20, 7), col(20, 5), col(20, 8))
                                       .arg(150 + n).arg(170 + n).arg(140 + n).arg(155 + n)
                                       .arg(tot) +
                            QStringLiteral("|WC-1|%1|%2|%3|%4|%5").arg(col(20, 0), col(20, 1), col(20, 2), col(20, 3), col(20, 4)) +
                            tail(1) + saho + QStringLiteral("|%1|0|0|%2|0|%3|%4|%5").arg(160 + n).arg(n).arg(col(20, 9), col(20, 10), col(20, 11));
    // The set row is inserted first, and kRowQuery reads by rowid, so the order of this pair is
    // part of the check.
    return {set, weighed};
}

}  // namespace

class UploadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { odbcProblem_ = startuptest::setUpOdbc(odbcDir_.path()); }

    void wholeDayOfTwoBatches()
    {
        Upload f;
        f.batches({Upload::batch(1, "한빛건설(주)"), Upload::batch(2, "대로산업")});
        sql::Connection* q = f.ctx->sql().connection(f.ctx->state.nhnd2);
        // Drops the statements run while the database was being prepared, so the count below
        // covers the upload alone.
        q->resetStatementCount();
        f.prompter.yes();
        QVERIFY(f.upload());
        QCOMPARE(f.prompter.shown().first().title, QStringLiteral("작업 확인"));
        QCOMPARE(f.prompter.shown().first().text, QStringLiteral("2024.05.03 일자 전체 전송 입니다\r!!!되돌릴 수 없습니다!!!"));
        QCOMPARE(f.prompter.shown().first().icon, prompt::Icon::Question);
        QCOMPARE(f.prompter.last().title, QStringLiteral("전송요청"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("전송요청 완료. 생산실에 [저장] 이 실행중인지 확인해주세요."));
        QCOMPARE(f.progress, (QStringList{"2024.05.03 1번 배치 전송중", "2024.05.03 2번 배치 전송중"}));
        // One delete, four inserts, one request row.
        QCOMPARE(q->statementCount(), 6);
        // The second batch is given the first one's customer and number, because its set row
        // carries them over.
        QCOMPARE(f.batchRows(), expectedRows(1, "", 0, "한빛건설(주)") + expectedRows(2, "한빛건설(주)", 1, "대로산업"));
        // The request row writes the day with hyphens, where the batch rows write it with points.
        QCOMPARE(f.qualityRows("select 법인코드, datex, gubun from wBatcher"), (QStringList{"001|2024-05-03|1"}));
        // The batch file is let go.
        QVERIFY(!f.ctx->data().area(area::Records));
    }

    void kindsAndUnits_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("question");
        // The number is the UploadKind, and it is stored as gubun in the request row. Only the
        // question and that number differ between kinds.
        QTest::newRow("unit 1 temperatures") << "1" << 2 << "2024.05.03 일자 온도만 업데이트 합니다.";
        QTest::newRow("unit 1 weighed") << "1" << 3 << "2024.05.03 일자 계량값만 업데이트 합니다.";
        QTest::newRow("unit 2 whole") << "2" << 1 << "2024.05.03 일자 전체 전송 입니다\r!!!되돌릴 수 없습니다!!!";
        QTest::newRow("unit 2 weighed") << "2" << 3 << "2024.05.03 일자 계량 전송 입니다\r!!!되돌릴 수 없습니다!!!";
    }
    void kindsAndUnits()
    {
        QFETCH(QString, unit);
        QFETCH(int, kind);
        QFETCH(QString, question);
        Upload f(unit);
        f.batches({Upload::batch(1, "한빛건설(주)")});
        f.prompter.yes();
        QVERIFY(f.upload(UploadKind(kind)));
        QCOMPARE(f.prompter.shown().first().text, question);
        const bool two = unit == QLatin1String("2");
        // A whole pair of rows is expected for every kind, also where the question speaks of
        // temperatures or weighed values alone. The unit chooses the table, and the other unit's
        // table stays empty.
        QCOMPARE(f.batchRows(two ? "ds2000000" : "ds1000000"), expectedRows(1, "", 0, "한빛건설(주)"));
        QVERIFY(f.batchRows(two ? "ds1000000" : "ds2000000").isEmpty());
        const QString requests = two ? "wBatcher2" : "wBatcher";
        QCOMPARE(f.qualityRows("select gubun from " + requests), QStringList{QString::number(kind)});
        QVERIFY(f.qualityRows(QStringLiteral("select gubun from ") + (two ? "wBatcher" : "wBatcher2")).isEmpty());
    }

    // Nothing of the quality database changes: the day's earlier rows stay, no request row.
    void nothingChanged_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("No") << "no" << "작업 확인" << "";
        QTest::newRow("no batch file") << "missing" << "작업중지" << "2024.05.03 일자 데이터를 생성해주세요(1)";
        QTest::newRow("empty batch file") << "empty" << "작업중지" << "2024.05.03 일자 데이터를 생성해주세요(1)";
        QTest::newRow("no print file") << "print" << "작업중지" << "2024.05.03 일자 데이터를 생성해주세요(2)";
        QTest::newRow("weighed insert refused") << "weighed" << "계량업로드 실패" << "second weighed row refused\r";
        QTest::newRow("set insert refused") << "set" << "설정업로드 실패" << "second set row refused\r";
        QTest::newRow("request refused") << "request" << "전송요청실패" << "requests closed\r";
        QTest::newRow("value too wide") << "wide" << "계량업로드 실패" << "";
    }
    void nothingChanged()
    {
        QFETCH(QString, why);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Upload f;
        // This row has the entity, plant and date being uploaded, so the upload's delete would
        // take it. Finding it at the end shows that the delete was undone or never ran.
        QCOMPARE(f.quality("insert into ds1000000 (법인코드, 공장코드, date, bno, GUBUN) values ('001', '001', '2024.05.03', 'OLD', 1)"), 1);
        Row second = Upload::batch(2, "대로산업");
        if (why == "wide") {
            second.insert(QStringLiteral("gtot"), "9999999.5");
            // SQLite does not enforce declared column widths, so a trigger plays the server that
            // refuses the value. It looks at GUBUN 1 only, so the set row with the same total goes
            // in first and the failure is reported for the weighed row.
            QCOMPARE(f.quality("create trigger wide before insert on ds1000000 when new.tot > 1000000 and new.GUBUN = 1"
                               " begin select raise(abort, 'tot too wide'); end"),
                     1);
        }
        if (why == "missing") {
            // The print file is written here so that the batch file is the one thing absent, which
            // is what the (1) in the message stands for; the case without a print file gives (2).
            f.flush();
            testsupport::writeFile(f.ctx->folder.resolve(printFileName(f.hogi, kDay)), "print\r\n");
        } else {
            f.batches(why == "empty" ? QList<Row>{} : QList<Row>{Upload::batch(1, "한빛건설(주)"), second}, why != "print");
        }
        // Only batch 2 is refused, so the delete and both rows of batch 1 have already run when
        // the error comes and must be rolled back with it.
        if (why == "weighed" || why == "set")
            QCOMPARE(f.quality(QStringLiteral("create trigger refuse before insert on ds1000000 when new.bno = '2' and new.GUBUN = %1"
                                              " begin select raise(abort, 'second %2 row refused'); end")
                                   .arg(why == "set" ? 0 : 1)
                                   .arg(why)),
                     1);
        // Refuses the last statement of the transaction, after all four batch rows are in.
        if (why == "request")
            QCOMPARE(f.quality("create trigger closed before insert on wBatcher begin select raise(abort, 'requests closed'); end"), 1);
        f.prompter.answer(why == "no" ? prompt::Answer::No : prompt::Answer::Yes);
        QVERIFY(!f.upload());
        QCOMPARE(f.prompter.last().title, title);
        if (!text.isEmpty()) QVERIFY2(f.prompter.last().text.endsWith(text), qPrintable(f.prompter.last().text));
        // Database failures are shown without an icon. The declined question and the 작업중지 boxes
        // are left out of this check.
        if (why != "no" && title != "작업중지") QCOMPARE(f.prompter.last().icon, prompt::Icon::None);
        QCOMPARE(f.qualityRows("select bno from ds1000000"), QStringList{"OLD"});
        QVERIFY(f.qualityRows("select * from wBatcher").isEmpty());
        // The batch file's area has to be released on each of these ways out, as after a
        // successful upload.
        QVERIFY(!f.ctx->data().area(area::Records));
    }

    void otherPlantsAndDatesSurviveAndUploadsReplace()
    {
        Upload f;
        const QString old = "insert into ds1000000 (법인코드, 공장코드, date, bno, GUBUN) values (?e, ?p, ?d, ?b, 1)";
        // Each of the three rows differs from the uploaded day in one key only, first the plant,
        // then the date, then the entity, so each shows that its column is part of the delete's
        // condition.
        QCOMPARE(f.quality(old, {{"e", "001"}, {"p", "002"}, {"d", "2024.05.03"}, {"b", "PLANT2"}}), 1);
        QCOMPARE(f.quality(old, {{"e", "001"}, {"p", "001"}, {"d", "2024.05.02"}, {"b", "DAY2"}}), 1);
        QCOMPARE(f.quality(old, {{"e", "002"}, {"p", "001"}, {"d", "2024.05.03"}, {"b", "ENTITY2"}}), 1);
        // A quote in texts is only a value.
        f.batches({Upload::batch(1, "O'Neil 건설", "WC-1'; drop table ds1000000; --")});
        f.prompter.yes();
        QVERIFY(f.upload());
        f.prompter.yes();
        QVERIFY(f.upload());
        // After two uploads there is still one pair of rows for the batch, since the second upload
        // deleted the first one's. The request rows are not replaced, so two of them remain.
        QCOMPARE(f.qualityRows("select bno, saho, type from ds1000000 order by rowid"),
                 (QStringList{"PLANT2||", "DAY2||", "ENTITY2||", "1||WC-1'; drop table ds1000000; --",
                              "1|O'Neil 건설|WC-1'; drop table ds1000000; --"}));
        QCOMPARE(f.qualityRows("select gubun from wBatcher"), (QStringList{"1", "1"}));
    }

    void throughOdbc()
    {
        if (!odbcProblem_.isEmpty()) QFAIL(qPrintable(odbcProblem_));
        Upload f(QStringLiteral("1"), true);
        QVERIFY(f.ctx->state.nhnd2 > 0);
        f.batches({Upload::batch(1, "한빛건설(주)"), Upload::batch(2, "대로산업")});
        f.prompter.yes();
        QVERIFY(f.upload());
        // Read on the file itself through the native driver.
        const int native = sql::connectEmbedded(f.ctx->sql(), f.ctx->folder, sql::Database::Quality);
        QCOMPARE(Upload::plain(f.rows(native, QString::fromUtf8(kRowQuery).arg("ds1000000"), {})),
                 expectedRows(1, "", 0, "한빛건설(주)") + expectedRows(2, "한빛건설(주)", 1, "대로산업"));
        QCOMPARE(f.rows(native, "select 법인코드, datex, gubun from wBatcher", {}), (QStringList{"001|2024-05-03|1"}));
    }

    // ---- mix designs ----

    void panelUpload()
    {
        Upload f;
        // This row belongs to another entity and plant but is in set 99, and it is absent from the
        // result below: the delete goes by set number. KEEP has the uploading entity and plant in
        // set 1, and it stays.
        QCOMPARE(f.quality("insert into Mdesign (법인코드, 공장코드, msx, code) values ('002', '003', 99, 'OTHER')"), 1);
        QCOMPARE(f.quality("insert into Mdesign (법인코드, 공장코드, msx, code) values ('001', '001', 1, 'KEEP')"), 1);
        // The values 1 to 23 follow the order of the Mdesign columns, so a swapped column breaks
        // the sequence in the expected row. mname, fa, rcdt1 and sand1 have values that must not
        // turn up there. The name is trimmed, and 0012 is uploaded first although it is second in
        // the file.
        f.designs({Upload::design("0014", "  BB-1 ", {{"m40", "1"}, {"m25", "2"}, {"m19", "3"}, {"m13", "4"}, {"m9", "5"},
                                                    {"sand", "6"}, {"filler", "7"}, {"ap3", "8"}, {"dust", "9"}, {"vt", "10"},
                                                    {"ae", "11"}, {"ap1", "12"}, {"ap2", "13"}, {"ae1", "14"}, {"ae2", "15"},
                                                    {"dry1", "16"}, {"dry2", "17"}, {"hot1", "18"}, {"hot2", "19"},
                                                    {"rdc1", "20"}, {"rdc2", "21"}, {"rhb1", "22"}, {"rhb2", "23"},
                                                    {"mname", "X"}, {"fa", "99"}, {"rcdt1", "98"}, {"sand1", "97"}}),
                   Upload::design("0012", "WC-1")});
        f.flush();
        openMixSet(*f.ctx, "1");
        f.prompter.yes();
        QVERIFY(uploadDesignsToPanel(*f.ctx));
        QCOMPARE(f.prompter.shown().first().title, QStringLiteral("전송확인"));
        QCOMPARE(f.prompter.shown().first().text, QStringLiteral(" 판넬로 배합전송 하시겠습니까?"));
        QCOMPARE(f.prompter.last().title, QString());
        QCOMPARE(f.prompter.last().text, QStringLiteral("배합 서버 업로드 완료. 공정관리를 켜주세요."));
        QCOMPARE(f.qualityRows("select * from Mdesign order by rowid"),
                 (QStringList{"001|001|1|KEEP|0|0|0|0|0|0|0|0|0|0|0|0||0|0|0|0|0|0|0|0|0|0|0|0|0|0",
                              "001|001|99|0012|0|0|0|0|0|0|0|0|0|0|0|0|WC-1|0|0|0|0|0|0|0|0|0|0|0|0|0|0",
                              "001|001|99|0014|1|2|3|4|5|6|7|8|9|0|0|0|BB-1|10|11|12|13|14|15|16|17|18|19|20|21|22|23"}));
        // A design upload asks with gubun 3, in the same request table the batch uploads use.
        QCOMPARE(f.qualityRows("select 법인코드, datex, gubun from wBatcher"), (QStringList{"001|2024-05-03|3"}));

        // An empty set still empties '099' and asks.
        f.designs({});
        f.flush();
        // The set is opened again because its file has just been rewritten without designs.
        openMixSet(*f.ctx, "1");
        f.prompter.yes();
        QVERIFY(uploadDesignsToPanel(*f.ctx));
        QCOMPARE(f.prompter.last().text, QStringLiteral("배합 서버 업로드 완료. 공정관리를 켜주세요."));
        QCOMPARE(f.qualityRows("select code from Mdesign"), QStringList{"KEEP"});
        QCOMPARE(f.qualityRows("select gubun from wBatcher"), (QStringList{"3", "3"}));
    }

    void panelUploadRefused_data()
    {
        // The triggers stop the upload at its three stages: the delete, the insert of the second
        // design after 0012 has gone in, and the request at the end.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("title");
        QTest::newRow("delete") << "create trigger t before delete on Mdesign begin select raise(abort, 'no'); end" << "배합업로드실패";
        QTest::newRow("insert") << "create trigger t before insert on Mdesign when new.code = '0014' begin select raise(abort, 'no'); end"
                                << "배합업로드실패";
        QTest::newRow("request") << "create trigger t before insert on wBatcher begin select raise(abort, 'no'); end" << "배합전송요청실패";
    }
    void panelUploadRefused()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, title);
        Upload f;
        // Needed for the delete case too, since a row trigger fires only when there is a row to
        // delete. In the other cases its return shows the rollback.
        QCOMPARE(f.quality("insert into Mdesign (법인코드, 공장코드, msx, code) values ('001', '001', 99, 'OLD')"), 1);
        f.designs({Upload::design("0012", "WC-1"), Upload::design("0014", "BB-1")});
        f.flush();
        openMixSet(*f.ctx, "1");
        QCOMPARE(f.quality(trigger), 1);
        f.prompter.yes();
        QVERIFY(!uploadDesignsToPanel(*f.ctx));
        QCOMPARE(f.prompter.last().title, title);
        QVERIFY2(f.prompter.last().text.endsWith(QStringLiteral("no\r")), qPrintable(f.prompter.last().text));
        QCOMPARE(f.qualityRows("select code from Mdesign"), QStringList{"OLD"});
        QVERIFY(f.qualityRows("select * from wBatcher").isEmpty());
        // No sends nothing either.
        f.prompter.no();
        QVERIFY(!uploadDesignsToPanel(*f.ctx));
        QCOMPARE(f.qualityRows("select code from Mdesign"), QStringList{"OLD"});
    }

    void productUpload()
    {
        Upload f;
        // An existing product is updated: name and g1 are overwritten, and the mixture kind 가열
        // stays because a design has none to give. The design's code "12" finds it after being
        // padded to 0012.
        QCOMPARE(f.sales("insert into tovr140 (d14_code, d14_name, 혼합물종류, g1) values ('0012', 'OLD', '가열', 9)"), 1);
        f.designs({Upload::design("12", "WC-1", {{"m40", "1"}, {"m25", "2"}, {"m19", "3"}, {"m13", "4"}, {"m9", "5"},
                                                 {"sand", "6"}, {"filler", "7"}, {"ap3", "8"}, {"vt", "9"}, {"ae", "10"},
                                                 {"dry1", "150"}, {"dry2", "170"}}),
                   Upload::design("21", "BB-2", {{"m40", "2"}}), Upload::design("021", "BB-1", {{"m40", "1"}})});
        f.flush();
        openMixSet(*f.ctx, "1");
        f.prompter.no();
        QVERIFY(!uploadDesignsToProducts(*f.ctx));
        QCOMPARE(f.salesRows("select d14_code, d14_name from tovr140"), QStringList{"0012|OLD"});
        // Code order: "021" is added as product 0021, "21" after it updates that product.
        f.prompter.yes();
        QVERIFY(uploadDesignsToProducts(*f.ctx));
        QCOMPARE(f.prompter.shown().first().text, QStringLiteral("출하로 배합/규격을 전송 하시겠습니까?"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("출하 규격 업로드 완료."));
        // dry1 and dry2 arrive as minondo1 and maxondo1, sand as s1, filler as 채움, ap3 as asp, vt
        // as 박리 and ae as 재생. Product 0021 was added by the upload, so its kind is empty, and it
        // ends with the name and g1 of "21", the later of its two designs.
        QCOMPARE(Upload::plain(f.salesRows("select d14_code, d14_name, 혼합물종류, minondo1, maxondo1, g1, g2, g3, g4, g5, s1, 채움, asp, 박리, 재생"
                             " from tovr140 order by rowid")),
                 (QStringList{"0012|WC-1|가열|150|170|1|2|3|4|5|6|7|8|9|10",
                              "0021|BB-2||0|0|2|0|0|0|0|0|0|0|0|0"}));
    }

    void productUploadRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The first two codes are refused by their form, before the database matters. "14" is
        // valid and becomes 0014, so it gets as far as the update.
        QTest::newRow("letters") << "12A" << "작업중지" << "배합 코드 \"12A\" 는 1~4자리 숫자가 아닙니다. 전송하지 않았습니다.";
        QTest::newRow("five digits") << "12345" << "작업중지" << "배합 코드 \"12345\" 는 1~4자리 숫자가 아닙니다. 전송하지 않았습니다.";
        QTest::newRow("update changes nothing") << "14" << "배합업로드실패(update)" << "규격 0014 을(를) 찾지 못해 바꾸지 못했습니다.\r";
    }
    void productUploadRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Upload f;
        QCOMPARE(f.sales("insert into tovr140 (d14_code, d14_name) values ('0014', 'OLD')"), 1);
        // The product vanishes under the update: no row changes.
        QCOMPARE(f.sales("create trigger gone before update on tovr140 begin select raise(ignore); end"), 1);
        // Codes sort as text, so "12A", "12345" and "14" all come before "21". The valid design
        // NEW must not be added as a product once one of them has failed.
        f.designs({Upload::design("21", "NEW"), Upload::design(code.toLatin1().constData(), "BB-1")});
        f.flush();
        openMixSet(*f.ctx, "1");
        f.prompter.yes();
        QVERIFY(!uploadDesignsToProducts(*f.ctx));
        QCOMPARE(f.prompter.last().title, title);
        QCOMPARE(f.prompter.last().text, text);
        QCOMPARE(f.salesRows("select d14_code, d14_name from tovr140"), QStringList{"0014|OLD"});
    }

private:
    // Deleted with the test object, so the ODBC files last for all the tests of the class.
    QTemporaryDir odbcDir_;
    QString odbcProblem_;
};

QTEST_GUILESS_MAIN(UploadTest)
#include "tst_upload.moc"
