/*
 * Carries a day's batch records or the open mix designs from the local tables into a server
 * database. Each upload asks the operator, reads the local rows into memory, gets its connection
 * by a handle kept in ctx.state, and runs its changes as one lambda under
 * sql::withWriteTransaction. A Steps object runs the statements of that lambda and remembers the
 * box title and driver lines of the one that failed; the box itself is shown only after the
 * transaction has ended. The lambda can be run again when the database is busy, so whatever
 * changes from row to row must be set up inside it.
 */
#include "process/Upload.h"

#include "process/ProductionUnit.h"

#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace process {

namespace {

using prompt::Buttons;
using prompt::Icon;

const QString kStopTitle = QStringLiteral("작업중지");

// The one text form of a date here: it stands in the boxes and in the date column, so the delete
// and the inserts of a day name the same text.
QString dayText(const QDate& day) { return day.toString(QStringLiteral("yyyy.MM.dd")); }

// The upload box of a failed statement: the driver's lines, OK, no icon.
void tellFailure(AppContext& ctx, const QString& title, const QString& lines)
{
    ctx.prompter().ask({title, lines, Buttons::Ok, Icon::None, 0});
}

// The statement's steps in one transaction; the first failure names its box title.
struct Steps {
    sql::Connection& c;
    // Empty as long as no step has failed; after a negative transaction result an empty title
    // therefore means that its start or its commit failed.
    QString failedTitle;
    QString failedLines;

    int run(const QString& title, const QString& statement, const QVariantMap& values)
    {
        return run(title, statement, sql::lookupFrom(values));
    }
    int run(const QString& title, const QString& statement, const sql::Lookup& values)
    {
        // Only a negative result counts as a failure; any other goes back to the caller as it is.
        const int r = c.execute(statement, values);
        if (r < 0) note(title);
        return r;
    }
    // A row whose values stand in the statement's parameter order.
    int runRow(const QString& title, const QString& statement, const std::vector<QVariant>& values)
    {
        const int r = c.executeRow(statement, values);
        if (r < 0) note(title);
        return r;
    }
    int note(const QString& title)
    {
        failedTitle = title;
        // Taken at once, while the connection's last error is still the one of this step.
        failedLines = c.driverLines();
        return sql::Failed;
    }
};

// A quality or sales handle that is open, or the box that says it is not.
sql::Connection* openHandle(AppContext& ctx, int handle, const QString& title)
{
    // Without a connection there is no driver text to ask it for, so the text comes from the
    // handle's last error. The caller gets null and returns without a box of its own.
    sql::Connection* c = ctx.sql().connection(handle);
    if (!c) tellFailure(ctx, title, sql::driverLines(ctx.sql().lastError(handle)));
    return c;
}

QString insertStatement(const QString& table, const QStringList& columns)
{
    // Each column gives a quoted name and a parameter of the same name, so the values are looked
    // up by column name: msx and code end as values (?msx,?code). The table name goes in unquoted.
    QStringList quoted, params;
    for (const QString& col : columns) {
        quoted << sql::Dialect::quoteIdentifier(col);
        params << u'?' + col;
    }
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(table, quoted.join(u','), params.join(u','));
}

// ---- batch records ----

const QStringList& batchColumns()
{
    // The order here is the order of the values executeRow() gets. The blank at the end of the
    // first piece of text matters: without it g5 and msx would join into one column.
    static const QStringList c = QStringLiteral(
        "법인코드 공장코드 date time bno sno cno m3 ff dd ssa rc aa don hon ron aon rhon rdon tot type g1 g2 g3 g4 g5 "
        "msx sl p BCNT BP GUBUN hcode scode saho on1 on2 on3 on4 on5 fa ae vt").split(u' ');
    return c;
}

// The batch record's fields the rows carry, read once before the transaction.
struct BatchRecord {
    QString time, bno, cno, type, saho;
    QVariant sno, m3, bcnt, on1, on4, gtot;
    QVariant set[17];      // ff dd ssa rc aa don hon ron aon g1..g5 fa ae vt
    QVariant weighed[17];  // the same columns, weighed
};

// The three lists run in step: index 2 is column ssa, filled from sssa for the set row and from
// sand for the weighed row. uploadBatchRecords() also names index 6 (ghon) and 7 (grdon) directly,
// so a change of order must be carried there too.
const char* const kRowColumns[17] = {"ff", "dd", "ssa", "rc", "aa", "don", "hon", "ron", "aon",
                                     "g1", "g2", "g3", "g4", "g5", "fa", "ae", "vt"};
const char* const kSetFields[17] = {"sff", "sdd", "sssa", "src", "saa", "sdon", "shon", "sron", "saon",
                                    "sg1", "sg2", "sg3", "sg4", "sg5", "sfa", "sae", "svt"};
const char* const kWeighedFields[17] = {"gff", "gdd", "sand", "grc", "gaa", "gdon", "ghon", "grdon", "gaon",
                                        "g1", "g2", "g3", "g4", "g5", "gfa", "gae", "gvt"};

// The batch file's fields, found once per upload.
struct BatchFields {
    int time, bno, cno, type, saho, sno, m3, bcnt, on1, on4, gtot;
    int set[17], weighed[17];
    explicit BatchFields(const tables::Cursor& c)
    {
        auto f = [&c](const char* name) { return c.field(QString::fromLatin1(name)); };
        time = f("time"), bno = f("bno"), cno = f("cno"), type = f("type"), saho = f("saho"), sno = f("sno");
        m3 = f("m3"), bcnt = f("bcnt"), on1 = f("on1"), on4 = f("on4"), gtot = f("gtot");
        for (int i = 0; i < 17; ++i) {
            set[i] = f(kSetFields[i]);
            weighed[i] = f(kWeighedFields[i]);
        }
    }
};

BatchRecord readRecord(const tables::Cursor& r, const BatchFields& f)
{
    auto num = [&r](int field) { return QVariant::fromValue(r.number(field)); };
    auto text = [&r](int field) { return r.value(field).toString().trimmed(); };
    BatchRecord b;
    b.time = text(f.time);
    b.bno = text(f.bno);
    b.cno = text(f.cno);
    b.type = text(f.type);
    b.saho = text(f.saho);
    b.sno = num(f.sno);
    b.m3 = num(f.m3);
    b.bcnt = num(f.bcnt);
    b.on1 = num(f.on1);
    b.on4 = num(f.on4);
    b.gtot = num(f.gtot);
    for (int i = 0; i < 17; ++i) {
        b.set[i] = num(f.set[i]);
        b.weighed[i] = num(f.weighed[i]);
    }
    return b;
}

}  // namespace

QString uploadQuestion(const QString& hogi, UploadKind kind, const QDate& day)
{
    const QString date = dayText(day);
    switch (kind) {
    case UploadKind::Whole: return date + QStringLiteral(" 일자 전체 전송 입니다\r!!!되돌릴 수 없습니다!!!");
    case UploadKind::Temperatures: return date + QStringLiteral(" 일자 온도만 업데이트 합니다.");
    case UploadKind::Weighed:
        // Unit 2's weighed upload is announced as irreversible, like the whole one; any other unit
        // gets the milder wording.
        return hogi == QLatin1String("2") ? date + QStringLiteral(" 일자 계량 전송 입니다\r!!!되돌릴 수 없습니다!!!")
                                          : date + QStringLiteral(" 일자 계량값만 업데이트 합니다.");
    }
    return date;
}

// Checks and reads everything local first and touches the server last, so each early stop leaves
// the server's rows as they are. The kind changes just the question and the gubun of the request
// row; the same batch rows are sent for all three.
bool uploadBatchRecords(AppContext& ctx, UploadKind kind, const ProgressSink& progress)
{
    ProgramState& s = ctx.state;
    const QString hogi = s.hogi.isEmpty() ? QStringLiteral("1") : s.hogi;
    const QDate day = s.ddate;
    const QString date = dayText(day);
    if (!ctx.prompter().confirm(QStringLiteral("작업 확인"), uploadQuestion(hogi, kind, day))) return false;

    // Whatever still stands in the area is let go, as the batch file is opened there for exclusive
    // use.
    ctx.data().close(area::Records);
    const QString batchName = batchTableName(hogi, day);
    // The number in brackets tells the stops apart: 1 for a batch table that is absent or has no
    // visible records, 2 for an absent print file.
    const QString noData = date + QStringLiteral(" 일자 데이터를 생성해주세요(%1)");
    if (!ctx.folder.exists(batchName)) {
        ctx.prompter().tell(kStopTitle, noData.arg(1));
        return false;
    }
    if (!ctx.folder.exists(printFileName(hogi, day))) {
        ctx.prompter().tell(kStopTitle, noData.arg(2));
        return false;
    }

    // The records are read under exclusive use before anything is sent; the file stays
    // held until the upload ends.
    std::vector<BatchRecord> records;
    tables::Table* file = nullptr;
    try {
        file = &ctx.data().openTable(area::Records, QString(), ctx.folder.resolve(batchName), tables::OpenMode::Exclusive);
        const BatchFields fields(*file);
        const std::vector<int> recnos = file->visibleRecords();
        records.reserve(recnos.size());
        for (int recno : recnos)
            file->readRecord(recno, [&](const tables::Cursor& r) { records.push_back(readRecord(r, fields)); });
    } catch (const tables::Error& e) {
        ctx.data().close(area::Records);
        ctx.prompter().tell(kStopTitle, QStringLiteral("%1 파일을 열 수 없습니다.\r%2").arg(batchName, e.message()));
        return false;
    }
    auto closeFile = [&] { ctx.data().close(area::Records); };
    // An empty day must stop here: further on, the delete would clear the day on the server and
    // put nothing in its place.
    if (records.empty()) {
        closeFile();
        ctx.prompter().tell(kStopTitle, noData.arg(1));
        return false;
    }

    sql::Connection* c = openHandle(ctx, s.nhnd2, QStringLiteral("기존 데이터 삭제 실패"));
    if (!c) {
        closeFile();
        return false;
    }
    // Any unit but 2 is sent as 1: ds1000000 with requests in wBatcher, against ds2000000 with
    // wBatcher2.
    const QString unit = hogi == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    const QString table = QStringLiteral("ds") + unit + QStringLiteral("000000");
    const QString requests = unit == QLatin1String("1") ? QStringLiteral("wBatcher") : QStringLiteral("wBatcher2");
    const QString insertRow = insertStatement(table, batchColumns());
    const QString insertRequest = insertStatement(requests, {QStringLiteral("법인코드"), QStringLiteral("datex"),
                                                             QStringLiteral("gubun")});
    // Replacing goes by entity, plant and day, the same three values each inserted row carries.
    const QString remove = QStringLiteral("delete from %1 where 법인코드 = ?entity and 공장코드 = ?plant and date = ?day").arg(table);

    // A row's values in the insert's column order, found by their column names.
    const QStringList& names = batchColumns();
    QHash<QString, int> position;
    for (int i = 0; i < names.size(); ++i) position.insert(names[i], i);
    // One row serves all inserts. Columns that stay the same are filled here, the others for each
    // batch in the loop; a column added to batchColumns() needs its value in one of the two
    // places.
    std::vector<QVariant> row(size_t(names.size()));
    // The name must be spelled as in batchColumns(), case included: an unknown one gives position
    // 0 and would overwrite 법인코드.
    auto put = [&](const QString& column, const QVariant& v) { row[size_t(position.value(column))] = v; };
    const QVariant zero = 0, emptyText = QStringLiteral("");
    put(QStringLiteral("법인코드"), s.V_법인코드);
    put(QStringLiteral("공장코드"), s.V_공장코드);
    put(QStringLiteral("date"), date);
    put(QStringLiteral("msx"), s.mmsx);
    for (const char* name : {"sl", "p", "on2", "on3", "on5"}) put(QString::fromLatin1(name), zero);
    put(QStringLiteral("BP"), 1);
    put(QStringLiteral("hcode"), emptyText);
    put(QStringLiteral("scode"), emptyText);
    int rowColumn[17];
    for (int i = 0; i < 17; ++i) rowColumn[i] = position.value(QString::fromLatin1(kRowColumns[i]));
    const int rhon = position.value(QStringLiteral("rhon")), rdon = position.value(QStringLiteral("rdon")),
              saho = position.value(QStringLiteral("saho")), gubun = position.value(QStringLiteral("GUBUN"));
    const int time = position.value(QStringLiteral("time")), bno = position.value(QStringLiteral("bno")),
              sno = position.value(QStringLiteral("sno")), cno = position.value(QStringLiteral("cno")),
              m3 = position.value(QStringLiteral("m3")), tot = position.value(QStringLiteral("tot")),
              type = position.value(QStringLiteral("type")), bcnt = position.value(QStringLiteral("BCNT")),
              on1 = position.value(QStringLiteral("on1")), on4 = position.value(QStringLiteral("on4"));

    Steps steps{*c, {}, {}};
    // Runs inside the transaction; a negative return gives up the delete and all inserts together.
    auto work = [&]() -> int {
        if (steps.run(QStringLiteral("기존 데이터 삭제 실패"), remove,
                      QVariantMap{{QStringLiteral("entity"), s.V_법인코드}, {QStringLiteral("plant"), s.V_공장코드},
                                  {QStringLiteral("day"), date}}) < 0)
            return sql::Failed;
        // Set afresh on each run of the lambda. A batch's set row carries rhon, rdon and saho of
        // the batch before it, its weighed row its own: with ghon 12 and then 15, rhon runs 0, 12,
        // 12, 15 over the four rows.
        QVariant carriedRhon = QVariant::fromValue(Decimal()), carriedRdon = carriedRhon;
        QVariant carriedSaho = emptyText;
        for (const BatchRecord& b : records) {
            if (progress) progress(QStringLiteral("%1 %2번 배치 전송중").arg(date, b.bno));
            row[size_t(time)] = b.time;
            row[size_t(bno)] = b.bno;
            row[size_t(sno)] = b.sno;
            row[size_t(cno)] = b.cno;
            row[size_t(m3)] = b.m3;
            row[size_t(tot)] = b.gtot;
            row[size_t(type)] = b.type;
            row[size_t(bcnt)] = b.bcnt;
            row[size_t(on1)] = b.on1;
            row[size_t(on4)] = b.on4;
            for (int i = 0; i < 17; ++i) row[size_t(rowColumn[i])] = b.set[i];
            row[size_t(rhon)] = carriedRhon;
            row[size_t(rdon)] = carriedRdon;
            row[size_t(saho)] = carriedSaho;
            row[size_t(gubun)] = 0;
            if (steps.runRow(QStringLiteral("설정업로드 실패"), insertRow, row) < 0) return sql::Failed;
            // Only the columns that differ are overwritten; time, bno, m3, tot and the rest stay
            // as the set row left them.
            for (int i = 0; i < 17; ++i) row[size_t(rowColumn[i])] = b.weighed[i];
            carriedRhon = b.weighed[6];  // ghon
            carriedRdon = b.weighed[7];  // grdon
            carriedSaho = b.saho;
            row[size_t(rhon)] = carriedRhon;
            row[size_t(rdon)] = carriedRdon;
            row[size_t(saho)] = carriedSaho;
            row[size_t(gubun)] = 1;
            if (steps.runRow(QStringLiteral("계량업로드 실패"), insertRow, row) < 0) return sql::Failed;
        }
        // The request goes in last and in the same transaction, so it is committed only together
        // with its rows. gubun is the kind as text: Whole 1, Temperatures 2, Weighed 3.
        return steps.run(QStringLiteral("전송요청실패"), insertRequest,
                         QVariantMap{{QStringLiteral("법인코드"), s.V_법인코드}, {QStringLiteral("datex"), day},
                                     {QStringLiteral("gubun"), QString::number(int(kind))}});
    };
    const int r = sql::withWriteTransaction(*c, work);
    // The file is released before a box waits for the operator.
    closeFile();
    if (r < 0) {
        // A failure outside the steps (the transaction's start or commit) is the request's.
        if (steps.failedTitle.isEmpty()) steps.note(QStringLiteral("전송요청실패"));
        tellFailure(ctx, steps.failedTitle, steps.failedLines);
        return false;
    }
    ctx.prompter().tell(QStringLiteral("전송요청"), QStringLiteral("전송요청 완료. 생산실에 [저장] 이 실행중인지 확인해주세요."));
    return true;
}

// ---- mix designs ----

namespace {

// The open set's designs in code order, read before anything is sent.
std::vector<QVariantMap> readDesigns(AppContext& ctx)
{
    // Stays empty when no set is open under the design alias.
    std::vector<QVariantMap> out;
    tables::Cursor* d = ctx.data().area(kDesignAlias);
    if (!d) return out;
    for (int recno : d->visibleRecords())
        d->readRecord(recno, [&](const tables::Cursor& r) {
            // Keys are the field names in lower case, as the column lists of both uploads spell
            // them. Numeric fields stay numbers; all other types go as trimmed text.
            QVariantMap m;
            for (int i = 0; i < r.fieldCount(); ++i) {
                const tables::Field& f = r.structure()[size_t(i)];
                if (f.type == tables::FieldType::Numeric) m.insert(f.name.toLower(), QVariant::fromValue(r.number(i)));
                else m.insert(f.name.toLower(), r.value(i).toString().trimmed());
            }
            out.push_back(m);
        });
    return out;
}

}  // namespace

QString productCode(const QString& designCode)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    const QString t = designCode.trimmed();
    // 7 becomes 0007 and 42 becomes 0042; 12345, A1 and a blank code give an empty text, which
    // uploadDesignsToProducts() takes as a refusal.
    if (!digits.match(t).hasMatch()) return {};
    return t.rightJustified(4, u'0');
}

bool uploadDesignsToPanel(AppContext& ctx)
{
    if (!ctx.prompter().confirm(QStringLiteral("전송확인"), QStringLiteral(" 판넬로 배합전송 하시겠습니까?"))) return false;
    const std::vector<QVariantMap> designs = readDesigns(ctx);
    const QString failedTitle = QStringLiteral("배합업로드실패");
    sql::Connection* c = openHandle(ctx, ctx.state.nhnd2, failedTitle);
    if (!c) return false;
    const ProgramState& s = ctx.state;
    // Mdesign's columns and the design fields they take, in the statement's order.
    static const QList<QPair<const char*, const char*>> columns{
        {"g40", "m40"},   {"g25", "m25"},   {"g19", "m19"},   {"g13", "m13"},   {"g05", "m9"},   {"sand", "sand"},
        {"ff", "filler"}, {"ap", "ap3"},    {"dd", "dust"},   {"ddc", nullptr}, {"hhb", nullptr}, {"aap", nullptr},
        {"type", "gugyk"}, {"vt", "vt"},    {"ae", "ae"},     {"ap1", "ap1"},   {"ap2", "ap2"},   {"ae1", "ae1"},
        {"ae2", "ae2"},   {"dry1", "dry1"}, {"dry2", "dry2"}, {"hot1", "hot1"}, {"hot2", "hot2"}, {"rdc1", "rdc1"},
        {"rdc2", "rdc2"}, {"rhb1", "rhb1"}, {"rhb2", "rhb2"}};
    QStringList names{QStringLiteral("법인코드"), QStringLiteral("공장코드"), QStringLiteral("msx"), QStringLiteral("code")};
    for (const auto& col : columns) names << QString::fromLatin1(col.first);
    const QString insert = insertStatement(QStringLiteral("Mdesign"), names);
    // The delete and each inserted row must use the same set text, or old designs would stay
    // beside the new.
    const QString set = QStringLiteral("099");

    Steps steps{*c, {}, {}};
    auto work = [&]() -> int {
        if (steps.run(failedTitle, QStringLiteral("delete from Mdesign where msx = ?msx"), {{QStringLiteral("msx"), set}}) < 0)
            return sql::Failed;
        for (const QVariantMap& d : designs) {
            QVariantMap row{{QStringLiteral("법인코드"), s.V_법인코드}, {QStringLiteral("공장코드"), s.V_공장코드},
                            {QStringLiteral("msx"), set}, {QStringLiteral("code"), d.value(QStringLiteral("code"))}};
            for (const auto& col : columns) {
                const QString name = QString::fromLatin1(col.first);
                // No design field for the column gives 0, and so does a field the open table
                // lacks.
                if (!col.second) row.insert(name, 0);
                else row.insert(name, d.value(QString::fromLatin1(col.second), QVariant::fromValue(Decimal())));
            }
            if (steps.run(failedTitle, insert, row) < 0) return sql::Failed;
        }
        // The request row follows the designs, so both are committed together or not at all.
        return steps.run(QStringLiteral("배합전송요청실패"),
                         insertStatement(QStringLiteral("wBatcher"),
                                         {QStringLiteral("법인코드"), QStringLiteral("datex"), QStringLiteral("gubun")}),
                         {{QStringLiteral("법인코드"), s.V_법인코드}, {QStringLiteral("datex"), s.ddate},
                          {QStringLiteral("gubun"), QStringLiteral("3")}});
    };
    if (sql::withWriteTransaction(*c, work) < 0) {
        if (steps.failedTitle.isEmpty()) steps.note(QStringLiteral("배합전송요청실패"));
        tellFailure(ctx, steps.failedTitle, steps.failedLines);
        return false;
    }
    ctx.prompter().tell(QString(), QStringLiteral("배합 서버 업로드 완료. 공정관리를 켜주세요."));
    return true;
}

bool uploadDesignsToProducts(AppContext& ctx)
{
    if (!ctx.prompter().confirm(QStringLiteral("전송확인"), QStringLiteral("출하로 배합/규격을 전송 하시겠습니까?"))) return false;
    const std::vector<QVariantMap> designs = readDesigns(ctx);
    // All codes are checked before the sales database is touched, so one bad code stops the whole
    // upload with nothing changed.
    for (const QVariantMap& d : designs) {
        const QString code = d.value(QStringLiteral("code")).toString();
        if (productCode(code).isEmpty()) {
            ctx.prompter().tell(kStopTitle, QStringLiteral("배합 코드 \"%1\" 는 1~4자리 숫자가 아닙니다. 전송하지 않았습니다.").arg(code));
            return false;
        }
    }
    // This one goes through nhnd, the sales handle, not nhnd2 as the other uploads. The select
    // runs outside the transaction.
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    std::unique_ptr<tables::MemoryCursor> calltype;
    if (!c || c->select(QStringLiteral("select d14_code from tovr140"), sql::Lookup{}, calltype) < 0 || !calltype) {
        ctx.prompter().tell(QString(), QStringLiteral("규격을 읽지 못했습니다"));
        return false;
    }
    // Codes are trimmed, since a fixed-width column would give them back with blanks and they
    // would not compare equal to productCode().
    QSet<QString> known;
    for (int recno : calltype->visibleRecords())
        calltype->readRecord(recno, [&](const tables::Cursor& r) { known.insert(r.value(0).toString().trimmed()); });

    // tovr140's columns and the design fields they take; d14_code first in the insert.
    static const QList<QPair<const char*, const char*>> columns{
        {"d14_name", "gugyk"}, {"minondo1", "dry1"}, {"maxondo1", "dry2"}, {"g1", "m40"},    {"g2", "m25"},
        {"g3", "m19"},         {"g4", "m13"},        {"g5", "m9"},         {"s1", "sand"},    {"채움", "filler"},
        {"asp", "ap3"},        {"박리", "vt"},       {"재생", "ae"}};
    // One list builds both statements, so insert and update fill the same columns; d14_code is a
    // value in the insert and the key in the update.
    QStringList insertNames{QStringLiteral("d14_code")}, assignments;
    for (const auto& col : columns) {
        const QString name = QString::fromUtf8(col.first);
        insertNames << name;
        assignments << QStringLiteral("%1 = ?%2").arg(sql::Dialect::quoteIdentifier(name), name);
    }
    const QString insert = insertStatement(QStringLiteral("tovr140"), insertNames);
    const QString update = QStringLiteral("update tovr140 set %1 where d14_code = ?d14_code").arg(assignments.join(u','));

    Steps steps{*c, {}, {}};
    auto work = [&]() -> int {
        QSet<QString> present = known;  // a rerun after a busy database starts afresh
        for (const QVariantMap& d : designs) {
            const QString code = productCode(d.value(QStringLiteral("code")).toString());
            QVariantMap row{{QStringLiteral("d14_code"), code}};
            for (const auto& col : columns)
                row.insert(QString::fromUtf8(col.first), d.value(QString::fromLatin1(col.second)));
            if (present.contains(code)) {
                const QString title = QStringLiteral("배합업로드실패(update)");
                if (steps.run(title, update, row) < 0) return sql::Failed;
                // An update that hits no row is no error to the database, yet nothing was stored.
                // The failure is put on the connection, so that note() picks up this text as the
                // driver's lines.
                if (c->rowsAffected() == 0) {
                    c->fail(QStringLiteral("규격 %1 을(를) 찾지 못해 바꾸지 못했습니다.").arg(code));
                    return steps.note(title);
                }
            } else {
                if (steps.run(QStringLiteral("배합업로드실패(insert)"), insert, row) < 0) return sql::Failed;
                // Codes 7 and 0007 pad to the same key: the first is inserted, and through this
                // line the second becomes an update instead of a second insert.
                present.insert(code);
            }
        }
        return sql::Done;
    };
    if (sql::withWriteTransaction(*c, work) < 0) {
        if (steps.failedTitle.isEmpty()) steps.note(QStringLiteral("배합업로드실패(insert)"));
        tellFailure(ctx, steps.failedTitle, steps.failedLines);
        return false;
    }
    ctx.prompter().tell(QString(), QStringLiteral("출하 규격 업로드 완료."));
    return true;
}

}  // namespace process
