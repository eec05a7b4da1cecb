/*
 * Uploads records from cursors into two SQLite files, one for sales and one for shipments, and
 * reads the stored rows back with SQL. The tables and the records are both built from
 * shell::uploadColumns, so they follow the column lists of the code under test. The first tests
 * cover plain INSERTs, their rounding and their failures; the later ones cover stored procedures
 * and the writing back of buffered edits, where rows changed by others since they were read must
 * not be overwritten. init() connects both databases and creates their tables, and the later tests
 * replace yejung with smaller tables of their own.
 */
#include "context/AppContext.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "shell/RowUpload.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using tables::FieldType;

namespace {

// A table with the upload's columns: numbers and dates typed, the rest text.
QString createFor(const QString& table)
{
    QStringList defs;
    // A spec is a column name, optionally followed by a colon and a kind: "X" gives TEXT, "X:d"
    // gives DATE, and any other kind gives NUMERIC.
    for (const QString& spec : shell::uploadColumns(table)) {
        const QString name = spec.section(u':', 0, 0);
        const QString kind = spec.section(u':', 1);
        const QString type = kind.isEmpty() ? QStringLiteral("TEXT") : kind == u"d" ? QStringLiteral("DATE") : QStringLiteral("NUMERIC");
        // The names are quoted because some are not ASCII and others, such as DATE, are also SQL
        // words.
        defs.append(QStringLiteral("\"%1\" %2").arg(name, type));
    }
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, defs.join(QStringLiteral(", ")));
}

// A record with every upload column of the table as a field, values by name.
std::unique_ptr<tables::MemoryCursor> record(const QString& table, const QVariantMap& values)
{
    tables::Structure st;
    for (const QString& spec : shell::uploadColumns(table)) {
        const QString name = spec.section(u':', 0, 0);
        const QString kind = spec.section(u':', 1);
        // Text fields are 20 wide and numbers have four decimals, so a value can carry more
        // decimals than an upload stores, which is what the rounding checks rely on.
        if (kind.isEmpty()) st.append({name, FieldType::Character, 20, 0});
        else if (kind == u"d") st.append({name, FieldType::Date, 8, 0});
        else st.append({name, FieldType::Numeric, 12, 4});
    }
    auto c = std::make_unique<tables::MemoryCursor>(st);
    // Fields missing from values stay empty, so an empty map gives one blank record.
    c->appendRecord(values);
    return c;
}

}  // namespace

class UploadTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void uploads_data();
    void uploads();
    void valuesAreSentAsStored();
    void waybillDates();
    void vehicleShowsTheResult();
    void procedureArguments();
    void planChangesAreStoredRowByRow();
    void planKeyWithAnEmptyPart();
    void newRowsAreInsertedOnce();
    void ownProceduresAreKept();

private:
    QVariant stored(int handle, const QString& statement);
    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 3, 5), QTime(9, 0))};
    std::unique_ptr<AppContext> ctx_;
};

void UploadTest::init()
{
    // Replacing the old directory deletes it with its database files, which works because
    // cleanup() has dropped the context, and so its connections, before.
    dir_ = std::make_unique<QTemporaryDir>();
    prompter_.clear();
    ctx_ = std::make_unique<AppContext>(dir_->path(), prompter_, clock_);
    ProgramState& s = ctx_->state;
    // Each connection has its own file, so a row sent to the wrong one meets a missing table
    // instead of passing unnoticed.
    s.nhnd = ctx_->sql().connect(sql::ConnectionSpec::sqliteFile(dir_->filePath(QStringLiteral("sales.db")), QStringLiteral("영업")));
    s.nhnd1 = ctx_->sql().connect(sql::ConnectionSpec::sqliteFile(dir_->filePath(QStringLiteral("shipment.db")), QStringLiteral("출하")));
    // A handle above zero means connected. Likewise execute() and select() are taken as successful
    // in this file when they return 1.
    QVERIFY(s.nhnd > 0 && s.nhnd1 > 0);
    for (const char* t : {"TOVR110", "TOVR165", "TOVR140"})
        QCOMPARE(ctx_->sql().execute(s.nhnd, createFor(QString::fromLatin1(t))), 1);
    for (const char* t : {"songjang", "yejung", "car"})
        QCOMPARE(ctx_->sql().execute(s.nhnd1, createFor(QString::fromLatin1(t))), 1);
    s.yydate = QStringLiteral("2024.03.05");
}

void UploadTest::cleanup() { ctx_.reset(); }

// Gives the first column of the first row, or an invalid QVariant if the statement fails or finds
// no row. Decimals come back as text, which callers turn into the type they compare.
QVariant UploadTest::stored(int handle, const QString& statement)
{
    std::unique_ptr<tables::MemoryCursor> out;
    if (ctx_->sql().select(handle, statement, QVariantMap{}, out) != 1 || out->eof()) return {};
    const QVariant v = out->value(0);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    return v;
}

void UploadTest::uploads_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("sales");  // on the sales connection, else the shipment one
    // The expected length of the column list, so that a column added or lost by accident fails
    // here.
    QTest::addColumn<int>("columns");
    QTest::newRow("거래처") << QStringLiteral("거래처") << QStringLiteral("TOVR110") << true << 30;
    QTest::newRow("현장") << QStringLiteral("현장") << QStringLiteral("TOVR165") << true << 13;
    QTest::newRow("배합입력") << QStringLiteral("배합입력") << QStringLiteral("TOVR140") << true << 39;
    QTest::newRow("송장입력") << QStringLiteral("송장입력") << QStringLiteral("songjang") << false << 43;
    // The same table as the row before; the two programs differ in the date they send, which
    // waybillDates() checks.
    QTest::newRow("송장입력2") << QStringLiteral("송장입력2") << QStringLiteral("songjang") << false << 43;
    QTest::newRow("예정입력") << QStringLiteral("예정입력") << QStringLiteral("yejung") << false << 49;
}

void UploadTest::uploads()
{
    QFETCH(QString, program);
    QFETCH(QString, table);
    QFETCH(bool, sales);
    QFETCH(int, columns);
    QCOMPARE(shell::uploadColumns(table).size(), columns);
    // A blank record is enough, as this test checks where the row goes and not what it holds.
    ctx_->data().open(1, QStringLiteral("rec"), record(table, {}));
    ctx_->data().current()->goTop();
    const QHash<QString, std::function<void(AppContext&)>> programs = {
        {QStringLiteral("거래처"), shell::거래처},     {QStringLiteral("현장"), shell::현장},
        {QStringLiteral("배합입력"), shell::배합입력}, {QStringLiteral("송장입력"), shell::송장입력},
        {QStringLiteral("송장입력2"), shell::송장입력2}, {QStringLiteral("예정입력"), shell::예정입력}};
    programs[program](*ctx_);
    const int here = sales ? ctx_->state.nhnd : ctx_->state.nhnd1;
    const int there = sales ? ctx_->state.nhnd1 : ctx_->state.nhnd;
    QCOMPARE(stored(here, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt(), 1);
    // The table does not exist on the other connection, so the SELECT fails there and stored()
    // returns an invalid value. A count of 0 would be valid and fail the check.
    QVERIFY(!stored(there, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).isValid());  // not on the other one

    // A failed INSERT is reported, not passed over.
    QCOMPARE(ctx_->sql().execute(here, QStringLiteral("DROP TABLE \"%1\"").arg(table)), 1);
    bool thrown = false;
    try {
        programs[program](*ctx_);
    } catch (const tables::Error& e) {
        thrown = e.message().contains(table);
    }
    QVERIFY(thrown);
}

void UploadTest::valuesAreSentAsStored()
{
    // Each value tries one conversion: a code with trailing blanks, a name with an apostrophe, and
    // two amounts whose decimals are rounded away. D11_SDATE is left out to try an empty date.
    ctx_->data().open(1, QStringLiteral("rec"),
                      record(QStringLiteral("TOVR110"), {{QStringLiteral("D11_CODE"), QStringLiteral("00012 ")},
                                                         {QStringLiteral("D11_CNAME"), QStringLiteral("O'Brien 건설")},
                                                         {QStringLiteral("OLD"), 2.6},
                                                         {QStringLiteral("D11_여신액"), 1234.5}}));
    ctx_->data().current()->goTop();
    shell::거래처(*ctx_);
    const int h = ctx_->state.nhnd;
    // The apostrophe would end a quoted SQL literal if the text were pasted in as it is.
    QCOMPARE(stored(h, QStringLiteral("SELECT D11_CNAME FROM TOVR110")).toString().trimmed(), QStringLiteral("O'Brien 건설"));
    QCOMPARE(stored(h, QStringLiteral("SELECT length(D11_CODE) FROM TOVR110")).toInt(), 20);  // trailing blanks kept
    // This column is sent as a whole number: 2.6 becomes 3, and below 1234.5 becomes 1235, so
    // halves go up.
    QCOMPARE(stored(h, QStringLiteral("SELECT OLD FROM TOVR110")).toInt(), 3);
    QCOMPARE(stored(h, QStringLiteral("SELECT \"D11_여신액\" FROM TOVR110")).toInt(), 1235);
    // An empty date is stored as NULL, not as empty text.
    QCOMPARE(stored(h, QStringLiteral("SELECT COUNT(*) FROM TOVR110 WHERE D11_SDATE IS NULL")).toInt(), 1);

    ctx_->data().open(1, QStringLiteral("rec"), record(QStringLiteral("TOVR165"), {{QStringLiteral("D16_KIRO"), 12.345}}));
    ctx_->data().current()->goTop();
    shell::현장(*ctx_);
    // Here two decimals are kept, and 12.345 rounds up to 12.35.
    QCOMPARE(stored(h, QStringLiteral("SELECT D16_KIRO FROM TOVR165")).toDouble(), 12.35);
}

void UploadTest::waybillDates()
{
    // The record is dated 1 March while the clock and yydate both say 5 March, so the stored date
    // shows which source each program uses.
    const QVariantMap waybill = {{QStringLiteral("DATE"), QDate(2024, 3, 1)}, {QStringLiteral("CONO"), 7}};
    ctx_->data().open(1, QStringLiteral("rec"), record(QStringLiteral("songjang"), waybill));
    ctx_->data().current()->goTop();
    shell::송장입력(*ctx_);
    shell::송장입력2(*ctx_);
    const int h = ctx_->state.nhnd1;
    // The subquery sorts by rowid, so the dates come in the order of the calls: 송장입력 sent the
    // working date, 송장입력2 the record's own.
    QCOMPARE(stored(h, QStringLiteral("SELECT group_concat(DATE, ' ') FROM (SELECT DATE FROM songjang ORDER BY rowid)")).toString(),
             QStringLiteral("2024-03-05 2024-03-01"));
}

void UploadTest::vehicleShowsTheResult()
{
    ctx_->data().open(1, QStringLiteral("rec"),
                      record(QStringLiteral("car"), {{QStringLiteral("CNO"), QStringLiteral("1234")}, {QStringLiteral("BINCAR"), 12.5}}));
    ctx_->data().current()->goTop();
    shell::차량입력(*ctx_);
    QCOMPARE(prompter_.last().text, QStringLiteral("1"));
    // typeof shows that the number arrived as a number with its decimal, not as text and not
    // rounded to 13.
    QCOMPARE(stored(ctx_->state.nhnd1, QStringLiteral("SELECT typeof(BINCAR) || ' ' || BINCAR FROM car")).toString(),
             QStringLiteral("real 12.5"));

    // A failed upload shows its (negative) number and the reason in one box, and
    // nothing goes on to the error handler.
    QCOMPARE(ctx_->sql().execute(ctx_->state.nhnd1, QStringLiteral("DROP TABLE car")), 1);
    const qsizetype before = prompter_.shown().size();
    // Not wrapped in a try block: this upload reports its failure itself, and an exception leaving
    // it would break the test.
    shell::차량입력(*ctx_);
    QCOMPARE(prompter_.shown().size(), before + 1);
    QVERIFY2(prompter_.last().text.startsWith(QStringLiteral("-1\rcar 저장 실패: ")), qPrintable(prompter_.last().text));
    QCOMPARE(prompter_.last().icon, prompt::Icon::Stop);
}

void UploadTest::procedureArguments()
{
    QList<QPair<QString, QVariantList>> calls;
    sql::Connection* c = ctx_->sql().connection(ctx_->state.nhnd);  // the procedures run on nhnd
    for (const char* p : {"insert_songjang", "insert_yejung", "update_songjang", "update_yejung"}) {
        const QString name = QString::fromLatin1(p);
        // name is copied because the handlers outlive the loop. calls is taken by reference, so no
        // procedure may run once this test has returned; cleanup() drops the connection that holds
        // them.
        c->dialect().addProcedure(name, [&calls, name](sql::Connection&, const QVariantList& args) {
            calls.append({name, args});
            return 1;
        });
    }
    ctx_->state.ccode = QStringLiteral("12");
    // i_songjang sends this number plus one, 8, for a waybill still to come, while u_songjang
    // sends 7 itself.
    ctx_->state.ccono = 7;
    shell::i_songjang(*ctx_);
    shell::i_yejung(*ctx_);
    // The update calls want a buffered cursor, which copyOf() makes from the plain record. The
    // refusal at the end of this test shows what a plain one gets.
    ctx_->data().open(1, QStringLiteral("waybills"), sql::BufferedCursor::copyOf(*record(QStringLiteral("songjang"), {})));
    shell::u_songjang(*ctx_, QStringLiteral("5678"));
    ctx_->data().open(1, QStringLiteral("plans"), sql::BufferedCursor::copyOf(*record(QStringLiteral("yejung"), {})));
    shell::u_yejung(*ctx_);
    const QString d = QStringLiteral("2024.03.05"), p = QStringLiteral("12");
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls[0].second, (QVariantList{d, p, 8}));  // the next waybill number
    QCOMPARE(calls[1].second, (QVariantList{d, p}));
    QCOMPARE(calls[2].second, (QVariantList{d, p, 7, QStringLiteral("5678")}));
    QCOMPARE(calls[3].second, (QVariantList{d, p}));

    // Without registered procedures the embedded ones accept the call.
    AppContext other(dir_->path(), prompter_, clock_);
    other.state.nhnd = other.sql().connect(sql::ConnectionSpec::sqliteFile(dir_->filePath(QStringLiteral("x.db"))));
    shell::i_yejung(other);

    // A plain cursor cannot keep an edit: refused, and the procedure is not called.
    ctx_->data().open(1, QStringLiteral("plain"), record(QStringLiteral("yejung"), {}));
    bool refused = false;
    try {
        shell::u_yejung(*ctx_);
    } catch (const tables::Error& e) {
        refused = e.message().contains(QStringLiteral("plain"));
    }
    QVERIFY(refused);
    QCOMPARE(calls.size(), 4);
}

void UploadTest::planChangesAreStoredRowByRow()
{
    const int h = ctx_->state.nhnd1;
    sql::Connections& db = ctx_->sql();
    QCOMPARE(db.execute(h, QStringLiteral("DROP TABLE yejung")), 1);
    // Replaces the wide table with a few columns of declared types, so the expected values stay
    // short enough to compare whole.
    QCOMPARE(db.execute(h, QStringLiteral("CREATE TABLE yejung (\"법인코드\" TEXT, \"공장코드\" TEXT, code NUMERIC(2,0),"
                                          " hon NUMERIC(1,0), date DATE, ye NUMERIC(6,2), remk TEXT)")), 1);
    for (int code = 1; code <= 3; ++code)
        QCOMPARE(db.execute(h, QStringLiteral("INSERT INTO yejung VALUES ('179', '001', ?c, 0, '2024-03-05', 10, 'open')"),
                            QVariantMap{{QStringLiteral("c"), code}}), 1);

    std::unique_ptr<tables::MemoryCursor> read;
    QCOMPARE(db.select(h, QStringLiteral("SELECT * FROM yejung ORDER BY code"), QVariantMap{}, read), 1);
    // The buffered copy remembers the rows as read. That is the basis for telling a local edit
    // from a change made in the database meanwhile.
    ctx_->data().open(10, QStringLiteral("plans"), sql::BufferedCursor::copyOf(*read));
    ctx_->data().select(10);
    tables::Cursor& plans = *ctx_->data().current();

    // Here: plan 1 completed, plan 2 given another quantity, a new plan 4.
    plans.go(1);
    plans.replace(u"remk", QStringLiteral("완료"));
    plans.go(2);
    plans.replace(u"ye", 25);
    plans.appendRecord({{QStringLiteral("법인코드"), QStringLiteral("179")}, {QStringLiteral("공장코드"), QStringLiteral("001")},
                        {QStringLiteral("code"), 4}, {QStringLiteral("hon"), 0}, {QStringLiteral("date"), QDate(2024, 3, 5)},
                        {QStringLiteral("ye"), 5}});
    // Meanwhile another station changes plans 2 and 3.
    QCOMPARE(db.execute(h, QStringLiteral("UPDATE yejung SET remk = 'other' WHERE code IN (2, 3)")), 1);

    ctx_->state.ccode = QStringLiteral("1");
    shell::u_yejung(*ctx_);

    auto column = [&](const QString& col) {
        return stored(h, QStringLiteral("SELECT group_concat(trim(%1), '|') FROM (SELECT %1 FROM yejung ORDER BY code)").arg(col)).toString();
    };
    // Plan 1 takes the local edit. Plan 2 was changed on both sides and keeps the other station's
    // text, as does plan 3, which was not edited here. Plan 4 is new with an empty remark; since
    // group_concat skips NULLs, the last separator shows that it was stored as empty text.
    QCOMPARE(column(QStringLiteral("remk")), QStringLiteral("완료|other|other|"));
    QCOMPARE(column(QStringLiteral("ye")), QStringLiteral("10|10|10|5"));  // plan 2 not overwritten
    // One box for the one conflict, naming the plan by its key. Plan 3 has no local edit, so it is
    // not reported.
    QCOMPARE(prompter_.shown().size(), 1);
    QVERIFY(prompter_.last().text.contains(QStringLiteral("code=2")));

    // Stored rows count as read now: a second run writes nothing more.
    QCOMPARE(db.execute(h, QStringLiteral("UPDATE yejung SET remk = 'later' WHERE code IN (1, 4)")), 1);
    prompter_.clear();
    shell::u_yejung(*ctx_);
    QCOMPARE(column(QStringLiteral("remk")), QStringLiteral("later|other|other|later"));
}

// A plan whose key holds a NULL part (an entity code never filled in) is found by
// that key, NULL and empty text alike, and its edit is stored, not reported as
// changed elsewhere.
void UploadTest::planKeyWithAnEmptyPart()
{
    const int h = ctx_->state.nhnd1;
    sql::Connections& db = ctx_->sql();
    QCOMPARE(db.execute(h, QStringLiteral("DROP TABLE yejung")), 1);
    QCOMPARE(db.execute(h, QStringLiteral("CREATE TABLE yejung (\"법인코드\" TEXT, \"공장코드\" TEXT, code NUMERIC(2,0),"
                                          " hon NUMERIC(1,0), date DATE, remk TEXT)")), 1);
    // Plan 1 has a NULL entity code, plan 2 an empty one, plan 3 a NULL plant code, and plan 4 a
    // full key. In SQL a comparison with = is not true for NULL, so a plain key condition would
    // find neither plan 1 nor plan 3.
    QCOMPARE(db.execute(h, QStringLiteral("INSERT INTO yejung VALUES (NULL, '001', 1, 0, '2024-03-05', 'open'),"
                                          " ('', '001', 2, 0, '2024-03-05', 'open'), ('179', NULL, 3, 0, '2024-03-05', 'open'),"
                                          " ('179', '001', 4, 0, '2024-03-05', 'open')")), 1);
    std::unique_ptr<tables::MemoryCursor> read;
    QCOMPARE(db.select(h, QStringLiteral("SELECT * FROM yejung ORDER BY code"), QVariantMap{}, read), 1);
    ctx_->data().open(10, QStringLiteral("plans"), sql::BufferedCursor::copyOf(*read));
    ctx_->data().select(10);
    tables::Cursor& plans = *ctx_->data().current();
    // Plan 4 is left unedited and must still read "open" at the end, which shows that the looser
    // match on empty parts does not reach other rows.
    for (int r = 1; r <= 3; ++r) {
        plans.go(r);
        plans.replace(u"remk", QStringLiteral("완료"));
    }
    ctx_->state.ccode = QStringLiteral("1");
    shell::u_yejung(*ctx_);
    QVERIFY2(prompter_.shown().isEmpty(), qPrintable(prompter_.texts().join(u'\n')));
    QCOMPARE(stored(h, QStringLiteral("SELECT group_concat(remk, '|') FROM (SELECT remk FROM yejung ORDER BY code)")).toString(),
             QStringLiteral("완료|완료|완료|open"));
}

void UploadTest::newRowsAreInsertedOnce()
{
    const int h = ctx_->state.nhnd1;
    sql::Connections& db = ctx_->sql();
    QCOMPARE(db.execute(h, QStringLiteral("DROP TABLE yejung")), 1);
    // The primary key makes a second INSERT of the same code fail, so a row stored twice cannot go
    // unnoticed.
    QCOMPARE(db.execute(h, QStringLiteral("CREATE TABLE yejung (code NUMERIC(2,0) PRIMARY KEY, remk TEXT)")), 1);
    QCOMPARE(db.execute(h, QStringLiteral("INSERT INTO yejung VALUES (1, 'read'), (2, 'gone')")), 1);
    std::unique_ptr<tables::MemoryCursor> read;
    QCOMPARE(db.select(h, QStringLiteral("SELECT * FROM yejung ORDER BY code"), QVariantMap{}, read), 1);
    // Plan 2 was already marked deleted when it was read.
    read->go(2);
    read->deleteRecord();
    auto rows = sql::BufferedCursor::copyOf(*read);
    rows->go(1);
    QVERIFY(!rows->isDeleted());
    rows->go(2);
    QVERIFY(rows->isDeleted());  // the copy keeps the mark on its own row
    const QStringList key{QStringLiteral("code")};
    // Commits the buffer and returns the counts of inserted, updated and deleted rows along with
    // the conflicts. With currentOnly set, just the row the cursor stands on is considered, so the
    // go() before each call matters.
    auto commit = [&](bool currentOnly) { return sql::commitBuffered(ctx_->sql(), h, QStringLiteral("yejung"), key, *rows, currentOnly); };
    auto codes = [&] {
        return stored(h, QStringLiteral("SELECT group_concat(code, ' ') FROM (SELECT code FROM yejung ORDER BY code)")).toString();
    };

    // Recalling a row deleted as read writes nothing.
    rows->go(2);
    // The mark came with the row and was not an edit made here, so the database still holds plan 2
    // and taking the mark off leaves nothing to send.
    rows->recall();
    const sql::BufferCommit recalled = commit(false);
    QCOMPARE(recalled.updated, 0);
    QVERIFY(recalled.conflicts.isEmpty());

    // New rows 3 to 5: 3 is deleted before it is stored, 5 is stored on its own first.
    for (int code : {3, 4, 5}) rows->appendRecord({{QStringLiteral("code"), code}, {QStringLiteral("remk"), QStringLiteral("new")}});
    rows->go(3);
    rows->deleteRecord();
    rows->go(5);
    QCOMPARE(commit(true).inserted, 1);
    // Row 4 is still waiting and row 3 is deleted, so 5 alone joins the stored codes.
    QCOMPARE(codes(), QStringLiteral("1 2 5"));
    QCOMPARE(commit(true).inserted, 0);  // stored once, not again
    QCOMPARE(commit(false).inserted, 1);  // row 4, still waiting
    QCOMPARE(codes(), QStringLiteral("1 2 4 5"));
    // Row 3 was deleted before it was stored, so it counts neither as an insert nor as a delete.
    const sql::BufferCommit again = commit(false);
    QCOMPARE(again.inserted + again.updated + again.deleted, 0);

    // Row 3, recalled after all, is a new row to store.
    rows->go(3);
    rows->recall();
    // Row 3 had not been written before, so recalling it leads to an INSERT and not to an UPDATE.
    QCOMPARE(commit(false).inserted, 1);
    QCOMPARE(codes(), QStringLiteral("1 2 3 4 5"));
}

void UploadTest::ownProceduresAreKept()
{
    // A procedure a connection already has is not replaced by the built-in ones.
    int called = 0;
    sql::Connection* c = ctx_->sql().connection(ctx_->state.nhnd);
    // Registered before the first upload call, and on nhnd, the connection the procedures run on.
    c->dialect().addProcedure(QStringLiteral("update_yejung"), [&called](sql::Connection&, const QVariantList&) {
        ++called;
        return 1;
    });
    // Calls another procedure first, so that the built-in ones have had their chance to be added
    // before update_yejung is called.
    shell::i_yejung(*ctx_);
    ctx_->data().open(1, QStringLiteral("plans"), sql::BufferedCursor::copyOf(*record(QStringLiteral("yejung"), {})));
    shell::u_yejung(*ctx_);
    // Exactly one call reached the test's own procedure; a built-in one in its place would leave
    // the count at 0.
    QCOMPARE(called, 1);
}

QTEST_GUILESS_MAIN(UploadTest)
#include "tst_upload.moc"
