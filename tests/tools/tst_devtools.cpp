// The developer tools' cores: the insert scripts against the embedded sales file, and the
// table browser over tables written and read back by python3-dbf.
#include "tools/InsertScripts.h"
#include "tools/TableBrowser.h"
#include "tools/screens/CopyScreen.h"

#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "platform/sql/PlantDatabases.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalTables.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"
#include "DbfTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using testsupport::ContextFixture;
using tools::TableBrowser;

namespace {

// Assignment lines of a script: those before the blank line.
QStringList assignment(const QString& script) { return script.section(QStringLiteral("\n\n"), 0, 0).split(u'\n'); }

// Numbers the fields from 1, so names(7) gives F1 to F7 and each wrapped line can be compared by
// eye with the expected text, where the placeholders repeat the same names behind a question mark.
QStringList names(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QStringLiteral("F%1").arg(i);
    return out;
}

// Five records with a memo and a mark on record 3.
struct Station : ContextFixture {
    // Kept as a path because the tests read the file back through dbfRows after a change,
    // independently of what the browser reports about itself.
    QString table;
    Station()
    {
        table = dir.filePath("MADBF/part.dbf");
        QJsonArray rows;
        const char* names[] = {"가나", "다라", "마바", "사아", "자차"};
        const char* qty[] = {"10", "2", "-5", "2.5", "0"};
        // The days run against the record order, from 2024-03-05 on record 1 down to 2024-03-01 on
        // record 5, and grp alternates A, B, A, B, A. The quantities are unordered too, so a sort
        // on qty, day or grp gives an order that cannot be mistaken for the natural one.
        for (int i = 0; i < 5; ++i)
            rows.append(QJsonObject{{"name", names[i]}, {"qty", qty[i]}, {"day", QStringLiteral("2024-03-0%1").arg(5 - i)},
                                    {"note", QStringLiteral("메모 %1").arg(i + 1)}, {"grp", i % 2 ? "B" : "A"}});
        dbfWrite(table, "name C(10); qty N(8,2); day D; note M; grp C(1)", rows);
        // The tests that start a tool through programs.run with a key, such as makeSql1 and
        // report2, depend on this registration.
        tools::registerToolPrograms(ctx->programs);
    }
    // The browser works on this station's context, so the station has to outlive it; the tests
    // declare the station first, which makes it the last to be destroyed.
    TableBrowser open()
    {
        TableBrowser b(*ctx);
        b.load(table);
        return b;
    }
};

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Tests that need tables build a fresh Station each, so none
// relies on records or files left by another.
class DevToolsTest : public QObject {
    Q_OBJECT
private slots:
    void scriptLines_data();
    void scriptLines();
    void scriptsRefuseNamesAndForms();
    void generatorsStoreOneRecordPerTable();
    void make2SqlInsertsEveryKind();
    void report2WritesTheSalesFilesOwnTable();
    void failingInsertShowsItsMessageAndCommitsNothing();
    void noTableInTheCurrentArea();

    void insertBetweenThenPack();
    void paging_data();
    void paging();
    void sorting_data();
    void sorting();
    void copyAppendZapAndWidths();
    void structureChangeKeepsValuesOrRefuses();
};

// The placeholders start a new count of their own, and their first group shares a line with the
// end of the column list. Seven fields at three a line need three lines for the columns and three
// for the placeholders, less the shared one: five. Six fields at three or at four a line give 2 +
// 2 - 1 = 3.
void DevToolsTest::scriptLines_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("7 fields, three to a line")
        << 7 << 3
        << QStringList{"sqlinser = INSERT INTO T (F1, F2, F3, ;", "F4, F5, F6, ;", "F7) VALUES (?F1, ?F2, ?F3, ;",
                       "?F4, ?F5, ?F6, ;", "?F7)"};
    // An exact multiple is the edge case: after F6 the bracket closes at once, with no comma,
    // continuation mark or empty line behind the full group.
    QTest::newRow("6 fields, three to a line")
        << 6 << 3 << QStringList{"sqlinser = INSERT INTO T (F1, F2, F3, ;", "F4, F5, F6) VALUES (?F1, ?F2, ?F3, ;", "?F4, ?F5, ?F6)"};
    QTest::newRow("6 fields, four to a line")
        << 6 << 4 << QStringList{"sqlinser = INSERT INTO T (F1, F2, F3, F4, ;", "F5, F6) VALUES (?F1, ?F2, ?F3, ?F4, ;", "?F5, ?F6)"};
    QTest::newRow("one field") << 1 << 3 << QStringList{"sqlinser = INSERT INTO T (F1) VALUES (?F1)"};
}

void DevToolsTest::scriptLines()
{
    QFETCH(int, fields);
    QFETCH(int, perLine);
    QFETCH(QStringList, lines);
    const QString s = tools::insertScript("T", names(fields), "nhnd", perLine);
    QCOMPARE(assignment(s), lines);
    // assignment() stops at the first blank line, so the run and commit lines are compared here.
    // They must name the handle that was passed in.
    QVERIFY(s.endsWith("\n\nexecute nhnd sqlinser\ncommit nhnd\n"));
    // Parsing the generated text back ties the two functions together: whatever wrapping
    // insertScript chooses, parseScript has to join again into one statement.
    const tools::ParsedScript p = tools::parseScript(s);
    QVERIFY2(p.ok(), qPrintable(p.error));
    QCOMPARE(p.table, QString("T"));
    QCOMPARE(p.handle, QString("nhnd"));
    // The parsed statement starts at INSERT, without the assignment in front. The prefix stops
    // after F1 so that it fits the one-field row, where a bracket follows, as well as the longer
    // ones, where a comma does.
    QVERIFY(p.statement.startsWith("INSERT INTO T (F1"));
}

void DevToolsTest::scriptsRefuseNamesAndForms()
{
    // Two fields at three a line leave the statement unbroken, so the fragments replaced below
    // occur in one piece. A fragment that failed to match would leave the script valid, and its
    // case would then fail rather than pass unnoticed.
    const QString good = tools::insertScript("T", names(2), "nhnd", 3);
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"a second statement", QString(good).replace("VALUES (?F1, ?F2)", "VALUES (?F1, ?F2); DELETE FROM T")},
        {"a literal value", QString(good).replace("?F2)", "'x')")},
        {"a table that is not a name", QString(good).replace("INTO T", "INTO T;x")},
        {"run and commit on two handles", QString(good).replace("commit nhnd", "commit nhnd1")},
        {"a further line", good + "execute nhnd sqlinser\n"},
        {"an update", "sqlinser = UPDATE T SET F1 = ?F1\n\nexecute nhnd sqlinser\ncommit nhnd\n"},
    };
    // The description of the case is the failure message, since otherwise the loop would not tell
    // which of the altered scripts was accepted.
    for (const auto& c : cases) QVERIFY2(!tools::parseScript(c.text).ok(), c.what);
}

void DevToolsTest::generatorsStoreOneRecordPerTable()
{
    Station s;
    // The generators take the structure from the current area, and the alias given here, part, is
    // what the stored record must later show as VIEW_NAME.
    s.ctx->data().openTable(5, "part", s.table);
    s.ctx->data().select(5);
    QVERIFY(tools::make_sql(*s.ctx, "SONGJANG"));
    // The area MAKE_SQL used stays current (and empty): the table's area is chosen again.
    QVERIFY(!s.ctx->data().current());
    s.ctx->data().select(5);
    QVERIFY(tools::make_sql(*s.ctx, "SONG"));
    s.ctx->data().select(5);
    // SONG was already stored by make_sql, so this call has to replace the statement in that
    // record. Three successful calls for two table names must leave two records.
    QVERIFY(tools::make_sql1(*s.ctx, "SONG", "NHND1"));
    const QString file = s.dir.filePath("TEST/MAKE_SQL.DBF");
    // One record per table; the memo's lines follow their record's line.
    const auto records = [&] { return dbfRows(file).filter(QRegularExpression("^FILE_NAME=")); };
    const QString all = dbfRows(file).join(u'\n');
    // The lookahead splits at a line break only where a new record begins and leaves FILE_NAME= in
    // place. A plain split into lines would cut the multi-line memo into pieces.
    QStringList rows = all.split(QRegularExpression("\n(?=FILE_NAME=)"));
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].startsWith("FILE_NAME=SONGJANG|") && rows[0].contains("commit nhnd") &&
                 rows[0].contains("VIEW_NAME=part") && rows[0].contains("TIME=09:00:00"),
             qPrintable(rows[0]));
    // make_sql1's handle in both lines; view_name and the time as make_sql left them.
    QVERIFY2(rows[1].startsWith("FILE_NAME=SONG|") && rows[1].contains("commit NHND1|"), qPrintable(rows[1]));
    // Refused names write nothing.
    s.ctx->data().select(5);
    // Three ways for a handle to be wrong: a well-formed word that is not accepted, one with a
    // character that cannot stand in a name, and an empty one. Each must be refused with the same
    // message.
    for (const char* handle : {"NHND9", "x;y", ""}) {
        QVERIFY(!tools::make_sql1(*s.ctx, "OTHER", handle));
        QVERIFY(s.prompter.last().text.contains("핸들 이름이 잘못되었습니다"));
    }
    s.ctx->data().select(5);
    QVERIFY(!tools::make_sql(*s.ctx, "a b"));
    QCOMPARE(s.prompter.last().text, QString("테이블 이름이 잘못되었습니다: a b"));
    // The lambda reads the file anew on each call, so this count comes after the four refused
    // calls, three for handles and one for the table name.
    QCOMPARE(records().size(), 2);
    // The programs by name.
    s.ctx->data().select(5);
    // The same generator reached by its key, with the arguments as a list. THIRD is a new table
    // name, so the count goes from 2 to 3.
    QVERIFY(s.ctx->programs.run(keys::makeSql1, *s.ctx, {"THIRD", "nhnd"}).toBool());
    QCOMPARE(records().size(), 3);
}

void DevToolsTest::make2SqlInsertsEveryKind()
{
    Station s;
    QCOMPARE(s.sales("CREATE TABLE kinds (name TEXT, qty NUMERIC(8,2), day DATE, ok BOOLEAN, note TEXT, at DATETIME)"), 1);
    const QString path = s.dir.filePath("kinds.dbf");
    tables::Table::create(path, {{"name", tables::FieldType::Character, 10, 0}, {"qty", tables::FieldType::Numeric, 8, 2},
                                 {"day", tables::FieldType::Date, 8, 0}, {"ok", tables::FieldType::Logical, 1, 0},
                                 {"note", tables::FieldType::Memo, 4, 0}, {"at", tables::FieldType::DateTime, 8, 0}});
    tables::Table& t = s.ctx->data().openTable(9, "kinds", path);
    // The values are picked to show damage on the way: Hangul with a blank inside, a negative
    // number with decimals, a leap day, a memo with a line break, and a time whose seconds are not
    // zero.
    t.appendRecord({{"name", "한글 이름"}, {"qty", "-12.25"}, {"day", QDate(2024, 2, 29)}, {"ok", true},
                    {"note", "여러 줄\n메모"}, {"at", QDateTime(QDate(2024, 3, 1), QTime(7, 30, 5))}});
    s.ctx->data().select(9);
    QCOMPARE(tools::make2_sql(*s.ctx, "kinds"), 1);
    QCOMPARE(s.salesRows("SELECT name, qty, day, ok, note, at FROM kinds"),
             QStringList{"한글 이름|-12.25|2024-02-29|true|여러 줄\n메모|2024-03-01T07:30:05.000"});
    QFile f(s.dir.filePath("REPORT2"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Six fields take three lines: the columns fill two, the placeholders two, and the middle line
    // holds the end of one list and the start of the other.
    QCOMPARE(assignment(QString::fromUtf8(f.readAll())).size(), 3);
}

void DevToolsTest::report2WritesTheSalesFilesOwnTable()
{
    Station s;
    // The sales handle as the start-up opens it: the shipment file attached.
    s.ctx->sql().disconnect(s.ctx->state.nhnd);
    // The fixture's own sales connection is dropped first and state.nhnd is given the new handle,
    // because the tools and the checks below work through that field.
    s.ctx->state.nhnd = sql::connectPlantDatabase(s.ctx->sql(), s.ctx->folder, nullptr, sql::Database::Sales, false);
    QVERIFY(s.ctx->state.nhnd > 0);
    // Both files can hold a table called songjang, so the count in the shipment file is taken
    // beforehand. An insert that went to the attached table would raise it.
    const QString before = s.shipmentRows("SELECT count(*) FROM songjang").value(0);
    tables::Structure st;
    for (const QString& c : tools::report2Columns()) st.append({c, tables::FieldType::Character, 12, 0});
    const QString path = s.dir.filePath("old.dbf");
    tables::Table::create(path, st);
    tables::Table& t = s.ctx->data().openTable(62, "dbf_FNAME", path);
    // Only three of the fields are given values; the others stay blank and still have to pass
    // through the insert.
    t.appendRecord({{"SAHO", "대한건설"}, {"CODE", "17"}, {"TIME", "10:20"}});
    s.ctx->data().select(62);
    QCOMPARE(s.ctx->programs.run(keys::report2, *s.ctx).toInt(), 1);
    // In SQLite, main names the connection's own file as opposed to the attached ones, so the
    // query cannot be answered from the shipment file.
    QCOMPARE(s.salesRows("SELECT saho, code, time FROM main.SONGJANG"), QStringList{"대한건설|17|10:20"});
    QCOMPARE(s.shipmentRows("SELECT count(*) FROM songjang").value(0), before);
    QCOMPARE(s.salesRows("SELECT count(*) FROM pragma_table_info('SONGJANG')"), QStringList{"55"});

    // A script into a table the handle's own file lacks is refused, whatever is attached.
    QFile f(s.dir.filePath("REPORT2"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // report2 runs the statement it finds in REPORT2, so replacing the file is enough to send the
    // same open record at a table that does not exist. The file is closed before the call so that
    // the buffered text is on disk.
    f.write(tools::insertScript("songjang_x", {"SAHO"}, "nhnd", 4).toUtf8());
    f.close();
    QCOMPARE(tools::report2(*s.ctx), -1);
    QVERIFY(s.prompter.last().text.contains("songjang_x 테이블이 없습니다"));
}

void DevToolsTest::failingInsertShowsItsMessageAndCommitsNothing()
{
    Station s;
    QCOMPARE(s.sales("CREATE TABLE strict_t (name TEXT NOT NULL, qty INTEGER CHECK (qty > 0))"), 1);
    const QString path = s.dir.filePath("strict.dbf");
    tables::Table::create(path, {{"name", tables::FieldType::Character, 10, 0}, {"qty", tables::FieldType::Numeric, 4, 0}});
    tables::Table& t = s.ctx->data().openTable(3, "strict", path);
    // The name satisfies NOT NULL, which leaves the quantity of -1 as the one broken rule and
    // makes the expected message unambiguous.
    t.appendRecord({{"name", "a"}, {"qty", "-1"}});
    s.ctx->data().select(3);
    QCOMPARE(tools::make2_sql(*s.ctx, "strict_t"), -1);
    QVERIFY2(s.prompter.last().text.contains("CHECK", Qt::CaseInsensitive), qPrintable(s.prompter.last().text));
    // The count is read after the tool has returned -1, so it also shows that the failed row was
    // not left behind in the table.
    QCOMPARE(s.salesRows("SELECT count(*) FROM strict_t"), QStringList{"0"});
}

void DevToolsTest::noTableInTheCurrentArea()
{
    Station s;
    // The station writes its table to disk but does not open it in an area, so area 40 is empty.
    // make_sql reports this as false and make2_sql as -1, and neither may leave an output file
    // behind.
    s.ctx->data().select(40);
    QVERIFY(!tools::make_sql(*s.ctx, "SONG"));
    QCOMPARE(tools::make2_sql(*s.ctx, "SONG"), -1);
    QVERIFY(s.prompter.last().text.contains("열린 테이블이 없습니다"));
    QVERIFY(!QFile::exists(s.dir.filePath("TEST/MAKE_SQL.DBF")));
    QVERIFY(!QFile::exists(s.dir.filePath("REPORT2")));
}

void DevToolsTest::insertBetweenThenPack()
{
    Station s;
    TableBrowser b = s.open();
    tables::Table* t = b.table();
    // Inserting shifts later records and packing rewrites the file, which cannot be done while
    // others share the table.
    QVERIFY(t->isExclusive());
    QCOMPARE(s.ctx->data().aliasOf(TableBrowser::kArea), TableBrowser::kAlias);
    t->go(3);
    t->deleteRecord();
    // Marked records have to be visible here, or the map would be one entry shorter than the table
    // and the two counts of 6 below would not agree.
    b.showDeleted(true);
    // The blank record takes number 1 and the old records 1 to 5 become 2 to 6. Their memos and
    // delete marks have to travel with them, which the checks below follow record by record.
    b.insertAt(1);
    QCOMPARE(t->recordCount(), 6);
    QCOMPARE(b.mapSize(), 6);
    const QStringList rows = dbfRows(s.table);
    QCOMPARE(rows.size(), 6);
    QVERIFY2(rows[0].startsWith("NAME=|QTY=") && rows[0].contains("NOTE=|"), qPrintable(rows[0]));
    QVERIFY2(rows[1].startsWith("NAME=가나|QTY=10") && rows[1].contains("NOTE=메모 1"), qPrintable(rows[1]));
    QVERIFY2(rows[5].startsWith("NAME=자차") && rows[5].contains("NOTE=메모 5"), qPrintable(rows[5]));
    // The mark moved along with its record (마바 now at 4); record 1 carries none.
    bool marks[7] = {};
    // The array is indexed by record number, with slot 0 unused. Reading through readRecord brings
    // in the mark, which the text from dbfRows does not show.
    for (int r = 1; r <= 6; ++r) t->readRecord(r, [&](const tables::Cursor& c) { marks[r] = c.isDeleted(); });
    QVERIFY(!marks[1] && marks[4] && !marks[3]);
    // A second mark, then Pack through the question.
    t->go(6);
    // Records 4 and 6 are now marked, so packing must leave 6 - 2 = 4. Table, map, file and the
    // map's own area are each counted, since a map left at 6 would point past the end.
    t->deleteRecord();
    // Answers are queued before the action that asks, because exe shows the question and takes the
    // reply within the same call.
    s.prompter.yes();
    QVERIFY(b.exe("Pack"));
    QCOMPARE(s.prompter.last().title, QString("자료정리"));
    QCOMPARE(s.prompter.last().text, QString("자료 정리 합니까?"));
    QCOMPARE(b.recordCount(), 4);
    QCOMPARE(b.mapSize(), 4);
    QCOMPARE(dbfRows(s.table).size(), 4);
    QCOMPARE(s.ctx->data().area(TableBrowser::kMapAlias)->recordCount(), 4);

    // "사이추가" by its button at the row shown; the question names the record.
    t->go(2);
    // Moving the table's cursor is not the same as the grid changing rows; rowChanged passes on
    // the row shown, and the question is expected to name that number.
    b.rowChanged(2);
    s.prompter.no();
    QVERIFY(b.exe("사이추가"));
    QCOMPARE(s.prompter.last().text, QString("자료를 2사이에 추가 합니까?"));
    QCOMPARE(b.recordCount(), 4);
    // "종료" hides deleted records again for the whole program and closes the area.
    QVERIFY(!b.exe("종료"));
    QVERIFY(s.ctx->data().hideDeleted());
    QVERIFY(!s.ctx->data().area(TableBrowser::kArea));
}

// A page is taken whole or not at all: the target is position plus delta if it lies between 1 and
// the count, otherwise the position is unchanged. So 19 - 18 = 1 moves, 10 - 18 = -8 stays at 10,
// 22 + 18 = 40 moves and 30 + 18 = 48 stays at 30. Nothing is clamped to the first or last record.
void DevToolsTest::paging_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("target");
    QTest::newRow("up at 10 stays") << 10 << -18 << 40 << 10;
    QTest::newRow("up at 19 reaches 1") << 19 << -18 << 40 << 1;
    QTest::newRow("down past the count stays") << 30 << 18 << 40 << 30;
    QTest::newRow("down to the count reaches the last") << 22 << 18 << 40 << 40;
    QTest::newRow("down in the middle") << 1 << 18 << 40 << 19;
    QTest::newRow("empty table moves nothing") << 1 << 18 << 0 << 1;
}

void DevToolsTest::paging()
{
    QFETCH(int, position);
    QFETCH(int, delta);
    QFETCH(int, count);
    QFETCH(int, target);
    QCOMPARE(TableBrowser::pageTarget(position, delta, count), target);
}

void DevToolsTest::sorting_data()
{
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("order");
    const QString none = TableBrowser::kNone;
    // grp A: 가나 (10, 03-05), 마바 (-5, 03-03), 자차 (0, 03-01); grp B: 다라 (2, 03-04), 사아 (2.5, 03-02).
    QTest::newRow("conditions 1 and 3, 2 on none") << QStringList{"grp", none, "day"} << QStringList{"자차", "마바", "가나", "사아", "다라"};
    // Compared as text, 10 would come before 2; the expected order holds only if the values are
    // compared as numbers.
    QTest::newRow("a number: -5, 0, 2, 2.5, 10") << QStringList{"qty", none, none} << QStringList{"마바", "자차", "다라", "사아", "가나"};
    QTest::newRow("a date") << QStringList{none, "day", none} << QStringList{"자차", "사아", "마바", "다라", "가나"};
    QTest::newRow("all on none: natural order") << QStringList{none, none, none} << QStringList{"가나", "다라", "마바", "사아", "자차"};
}

void DevToolsTest::sorting()
{
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, order);
    Station s;
    TableBrowser b = s.open();
    // An earlier order is set on purpose, so that the button has to replace it. For the row with
    // no conditions this is what proves a return to the natural order.
    b.sort({"qty", TableBrowser::kNone, TableBrowser::kNone});
    b.setConditions(conditions);
    QVERIFY(b.exe("정렬"));
    QStringList got;
    // Positions in the map run from 1 to mapSize and are not record numbers; goToPosition turns
    // each into the record the grid would show there.
    for (int p = 1; p <= b.mapSize(); ++p) {
        b.goToPosition(p);
        got << b.table()->trimmed(u"name");
    }
    QCOMPARE(got, order);
    // The go-to position of a record follows the map; past the end goes to the last row.
    QCOMPARE(b.recordAt(99), b.recordAt(5));
    // positionOf undoes recordAt for a position within the map.
    QCOMPARE(b.positionOf(b.recordAt(3)), 3);
}

void DevToolsTest::copyAppendZapAndWidths()
{
    Station s;
    TableBrowser b = s.open();
    b.table()->go(2);
    b.table()->deleteRecord();
    // By quantity the order is -5, 0, 2, 2.5, 10. Record 2 holds the 2 and is marked, so the copy
    // must contain four records: 마바, 자차, 사아, 가나.
    b.sort({"qty", TableBrowser::kNone, TableBrowser::kNone});
    // Copied in the grid's order, the marked record left out while hidden.
    const QString copy = s.dir.filePath("copy.dbf");
    s.prompter.file(copy);
    QVERIFY(b.exe("복사"));
    QCOMPARE(s.prompter.last().title, QString("확인"));
    QCOMPARE(s.prompter.last().text, copy);
    QCOMPARE(s.prompter.fileDialogs().last().title, QString("OPEN"));
    QCOMPARE(s.prompter.fileDialogs().last().defaultName, s.table);
    QStringList names;
    for (const QString& r : dbfRows(copy)) names << r.section(u'|', 0, 0);
    QCOMPARE(names, (QStringList{"NAME=마바", "NAME=자차", "NAME=사아", "NAME=가나"}));
    // A cancelled save copies nothing and shows the empty box.
    s.prompter.file(QString());
    QVERIFY(b.exe("복사"));
    QCOMPARE(s.prompter.last().text, QString());

    // Appended by field name from a table with an extra field.
    const QString other = s.dir.filePath("other.dbf");
    dbfWrite(other, "extra C(5); name C(10); qty N(8,2)", QJsonArray{QJsonObject{{"extra", "x"}, {"name", "추가"}, {"qty", "7"}}});
    s.prompter.file(other);
    QVERIFY(b.exe("옮겨오기"));
    // The count includes the marked record that the copy left out: five records plus the one
    // appended. The extra field has no counterpart here and is dropped.
    QCOMPARE(b.recordCount(), 6);
    QVERIFY(dbfRows(s.table).last().startsWith("NAME=추가|QTY=7"));
    // A file that is not a table does nothing.
    s.prompter.file(s.dir.filePath("notes.txt"));
    QVERIFY(b.exe("DBF_선택"));
    QCOMPARE(b.path(), s.table);
    // A cancelled choice ends the tool.
    s.prompter.file(QString());
    QVERIFY(!b.exe("DBF_선택"));
    QCOMPARE(s.ctx->state.look_code, QString("종료"));

    QCOMPARE(b.widthListing().split(u'\n'), (QStringList{"NAME______: 80", "QTY_______: 66", "DAY_______: 80", "NOTE______: 80", "GRP_______: 24"}));
    // The field is two characters wide yet gets a broader column than qty with its eight, so the
    // length of the name counts towards the width as well.
    QCOMPARE(TableBrowser::columnWidth({"a_long_nam", tables::FieldType::Character, 2, 0}), 73);

    s.prompter.yes();
    QVERIFY(b.exe("Zap"));
    QCOMPARE(s.prompter.last().text, QString("자료를 전부 삭제 합니까?"));
    QCOMPARE(b.recordCount(), 0);
    QCOMPARE(dbfRows(s.table).size(), 0);
}

void DevToolsTest::structureChangeKeepsValuesOrRefuses()
{
    Station s;
    TableBrowser b = s.open();
    tables::Structure wider = b.table()->structure();
    wider.removeAt(4);
    wider.insert(0, {"code", tables::FieldType::Numeric, 4, 0});
    // Inserting code at the front moved name from index 0 to 1, so it is name that is widened.
    // Index 4, removed before the insertion, was grp.
    wider[1].width = 20;
    // The lambda stands in for the dialog: it ignores the structure it is offered and returns the
    // prepared one, held by reference.
    b.setStructureEditor([&](const tables::Structure&) { return std::optional(wider); });
    QVERIFY(b.exe("필드수정"));
    QVERIFY2(dbfRows(s.table).first().startsWith("CODE=|NAME=가나|QTY=10.0|DAY=2024-03-05|NOTE=메모 1"), qPrintable(dbfRows(s.table).first()));
    QCOMPARE(b.table()->fieldCount(), 5);
    // Two fields of one name: refused, the file as it was.
    tables::Structure bad = b.table()->structure();
    // Repeats the field at index 1, name, so the change is refused with an exception. Afterwards
    // the file must be unchanged and the browser must still have its table open.
    bad.append(bad[1]);
    const QStringList before = dbfRows(s.table);
    b.setStructureEditor([&](const tables::Structure&) { return std::optional(bad); });
    QVERIFY_THROWS_EXCEPTION(tables::Error, b.exe("필드수정"));
    QCOMPARE(dbfRows(s.table), before);
    QVERIFY(b.table());
}

// Supplies a main function with an application object. The moc output is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(DevToolsTest)
#include "tst_devtools.moc"
