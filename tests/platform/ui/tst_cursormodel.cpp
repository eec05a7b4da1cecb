// The grid model over a cursor: rows, masks, colours, the record pointer, edits.
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/QtPrompter.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace ui;
using tables::FieldType;

namespace {

const tables::Structure kStructure{
    {"CODE", FieldType::Character, 4, 0},
    {"NAME", FieldType::Character, 20, 0},
    {"QTY", FieldType::Numeric, 12, 2},
    {"DAY", FieldType::Date, 8, 0},
    {"CNT", FieldType::Integer, 4, 0},
};

// The tests address these columns by position, 0 for the code up to 5 for the one without a
// source. Sources are in lower case while the structure's names are in upper case, so the model
// has to find fields without regard to case. The trailing true makes a column editable; the first
// column lacks it, and edits() relies on that.
const QList<GridColumn> kColumns{
    {"코드", "code", 40},
    {"상호", "name", 120, Mask::text(), true},
    {"수량", "qty", 80, Mask::number(2), true},
    {"일자", "day", 80, Mask::date(), true},
    {"횟수", "cnt", 40, {}, true},
    {"비고", "", 60},  // no source
};

// Takes the number in its smallest units: dec(123456) is 1234.56 and dec(-250075) is -2500.75 at
// the default scale of 2.
QVariant dec(qint64 units, int scale = 2) { return QVariant::fromValue(Decimal(units, scale)); }

// Five records; the second is marked deleted.
void fill(tables::Cursor& c)
{
    // The values cover the edge cases the tests expect: a name with outer spaces, an empty name, a
    // negative and a zero quantity, and a null date. A changed value here changes the expected
    // texts in several tests.
    const QList<QVariantList> rows{
        {"A01", " 가나상사 ", dec(123456), QDate(2024, 3, 5), 1},
        {"A02", "지워진곳", dec(100), QDate(2024, 3, 6), 2},
        {"B01", "다라건설", dec(-250075), QDate(), 3},
        {"B02", "", dec(0), QDate(2023, 12, 31), 4},
        {"C01", "마바산업", dec(99999999), QDate(2024, 1, 1), 5},
    };
    for (const QVariantList& r : rows) {
        QVariantMap m;
        // The value's position selects the field name, so each row must list its values in the
        // order of kStructure and hold no more of them than it has fields.
        for (int i = 0; i < r.size(); ++i) m.insert(kStructure[i].name, r[i]);
        c.appendRecord(m);
    }
    // Record numbers start at 1 and follow the order of appending, so this is A02. The final
    // goTop() leaves the pointer on record 1, which colourRule() later expects to find unmoved.
    c.go(2);
    c.deleteRecord();
    c.goTop();
}

// A memory cursor or a table file, filled alike.
struct Source {
    // Declared before the table so that it is destroyed after it: members go in reverse order, and
    // the file is closed before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<tables::MemoryCursor> memory;
    std::unique_ptr<tables::Table> table;
    // Not owned. It points at whichever of the two objects above was created, so it is valid as
    // long as this Source lives.
    tables::Cursor* cursor = nullptr;

    explicit Source(bool onFile)
    {
        if (onFile) {
            // deleteMark() opens the same file name a second time to read back what was stored, so
            // the two must stay equal.
            const QString path = dir.filePath(QStringLiteral("grid.dbf"));
            tables::Table::create(path, kStructure);
            table = tables::Table::open(path);
            cursor = table.get();
        } else {
            memory = std::make_unique<tables::MemoryCursor>(kStructure);
            cursor = memory.get();
        }
        // Filling goes through the common cursor interface, so both kinds end up with the same
        // five records and the tests can share their expected values.
        fill(*cursor);
    }
};

// Collects the display texts of one column from top to bottom, so a single comparison checks the
// number of rows, their order and their formatting.
QStringList columnTexts(const QAbstractItemModel& m, int column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.index(r, column).data().toString();
    return out;
}

// Data rows: the case over a memory cursor and over a table file.
void bothSources()
{
    // The name must match the QFETCH in the tests that use this data, since Qt Test looks the
    // value up by that name.
    QTest::addColumn<bool>("onFile");
    QTest::newRow("memory cursor") << false;
    QTest::newRow("table file") << true;
}

QString modalTitle()
{
    // Null while no modal window is up, which happens when the polling timer fires early; the
    // empty title then simply does not match.
    QWidget* w = QApplication::activeModalWidget();
    return w ? w->windowTitle() : QString();
}

}  // namespace

// Qt Test runs each private slot as a case, and a slot with the _data suffix supplies the rows for
// its namesake. The tests over records build their own Source and model, so edits in one do not
// reach the next. In several of them an item model tester in fatal mode watches the model and
// stops the run if its rows, indexes or signals contradict each other.
class TestCursorModel : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheCursor_data() { bothSources(); }
    void rowsFollowTheCursor()
    {
        QFETCH(bool, onFile);
        Source s(onFile);
        tables::Cursor& c = *s.cursor;
        CursorTableModel model(&c, kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

        // Deleted records are not rows.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 6);
        QCOMPARE(columnTexts(model, 0), (QStringList{"A01", "B01", "B02", "C01"}));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("상호"));

        // Order, descending by name.
        c.setOrder([](const tables::Cursor& r) { return r.trimmed(u"name"); }, true);
        // The cursor was changed directly, so the model is told to read its rows again. Descending
        // by name gives 마바산업, 다라건설, 가나상사 and last the empty name of B02.
        model.reset();
        QCOMPARE(columnTexts(model, 0), (QStringList{"C01", "B01", "A01", "B02"}));
        // The two lookups are inverse to each other. Row 0 is C01, record 5; record 4 is B02 in
        // the last row; record 2 is deleted, has no row and gives -1.
        QCOMPARE(model.recnoOfRow(0), 5);
        QCOMPARE(model.rowOfRecno(4), 3);
        QCOMPARE(model.rowOfRecno(2), -1);

        // Filter, then an append and a delete.
        c.setFilter([](const tables::Cursor& r) { return r.number(u"qty") >= Decimal(0, 0); });
        // Zero passes the filter, so B02 stays; B01 with -2500.75 drops out.
        model.reset();
        QCOMPARE(columnTexts(model, 0), (QStringList{"C01", "A01", "B02"}));
        // Becomes record 6. Its quantity passes the filter and its name sorts above 마바산업, so under
        // the descending order it takes the first row. DAY and CNT are left out of the map.
        c.appendRecord({{"CODE", "D01"}, {"NAME", "사하물류"}, {"QTY", 5}});
        c.go(1);
        c.deleteRecord();
        model.reset();
        QCOMPARE(columnTexts(model, 0), (QStringList{"D01", "C01", "B02"}));

        // Shown deleted records come back.
        c.clearFilter();
        // With the filter gone as well, all six records count: the five from fill() and D01,
        // including the deleted A01 and A02.
        c.setHideDeleted(false);
        model.reset();
        QCOMPARE(model.rowCount(), 6);

        // The column without source stays empty and read-only.
        QCOMPARE(model.index(0, 5).data().toString(), QString());
        QVERIFY(!(model.flags(model.index(0, 5)) & Qt::ItemIsEditable));

        // No cursor: no rows.
        model.setCursor(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    void masks_data()
    {
        // The column order must match the order in which the row lambda below streams its values.
        // The enums travel as int and are cast back in masks(), so they need no metatype of their
        // own.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("trim");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("shown");
        using K = Mask::Kind;
        using T = Mask::Trim;
        auto row = [](const char* name, QVariant v, K k, T t, int d, bool g, const QString& shown) {
            QTest::newRow(name) << v << int(k) << int(t) << d << g << shown;
        };
        // Spaces on both sides tell the three trims apart: Both removes all of them, Right keeps
        // the two in front, None keeps the text as stored.
        const QVariant korean(QStringLiteral("  한글 상호  "));
        row("Korean trimmed", korean, K::Text, T::Both, -1, false, QStringLiteral("한글 상호"));
        row("Korean right-trimmed", korean, K::Text, T::Right, -1, false, QStringLiteral("  한글 상호"));
        row("Korean as stored", korean, K::Auto, T::None, -1, false, QStringLiteral("  한글 상호  "));
        // The value is 1234567.89. With 2 places and grouping it shows 1,234,567.89; with -1
        // places it keeps its own scale of 2.
        const QVariant big = QVariant::fromValue(Decimal(123456789, 2));
        row("grouped", big, K::Number, T::Both, 2, true, "1,234,567.89");
        row("own places", big, K::Number, T::Both, -1, false, "1234567.89");
        // 1.50 at no places becomes 2, so an exact half goes up here. The row for -2.5 gives -3,
        // which shows that halves move away from zero rather than towards the larger number.
        row("fewer places rounds", QVariant::fromValue(Decimal(150, 2)), K::Number, T::Both, 0, true, "2");
        row("more places", QVariant::fromValue(Decimal(5, 0)), K::Number, T::Both, 2, true, "5.00");
        row("negative grouped", QVariant::fromValue(Decimal(-123456789, 2)), K::Number, T::Both, 2, true, "-1,234,567.89");
        // The sign must not count as a digit when groups are formed: three digits take no comma,
        // and a mistake here would show as "-,999".
        row("negative three digits", QVariant::fromValue(Decimal(-999, 0)), K::Number, T::Both, 0, true, "-999");
        row("negative thousand", -1000, K::Number, T::Both, -1, true, "-1,000");
        row("negative half rounds away", QVariant::fromValue(Decimal(-25, 1)), K::Number, T::Both, 0, true, "-3");
        // Text in a number column is trimmed, read as a number and then formatted like one. Blank
        // text gives an empty cell instead of 0.00, and text that is no number is shown trimmed,
        // as the rows below check.
        row("number in text", QStringLiteral(" 1234.5 "), K::Number, T::Both, 2, true, "1,234.50");
        row("double", 2.5, K::Auto, T::Both, -1, false, "2.5");
        row("decimal by type", QVariant::fromValue(Decimal(1200, 2)), K::Auto, T::Both, -1, false, "12.00");
        row("blank number text", QStringLiteral("   "), K::Number, T::Both, 2, true, "");
        row("text in a number column", QStringLiteral("없음 "), K::Number, T::Both, 2, true, "없음");
        row("date by type", QDate(2024, 3, 5), K::Auto, T::Both, -1, false, "2024.03.05");
        // Eight digits are read as year, month and day, so 20240305 shows the same as a real date
        // value.
        row("date from text", QStringLiteral("20240305"), K::Date, T::Both, -1, false, "2024.03.05");
        row("empty date", QDate(), K::Date, T::Both, -1, false, "");
        row("empty date by type", QDate(), K::Auto, T::Both, -1, false, "");
        row("empty text", QString(), K::Text, T::Both, -1, false, "");
        row("no value", QVariant(), K::Number, T::Both, 2, true, "");
    }
    void masks()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(int, trim);
        QFETCH(int, decimals);
        QFETCH(bool, grouping);
        QFETCH(QString, shown);
        Mask m;
        m.kind = Mask::Kind(kind);
        m.trim = Mask::Trim(trim);
        m.decimals = decimals;
        m.grouping = grouping;
        QCOMPARE(formatValue(value, m), shown);
    }

    void cellsOfTheModel()
    {
        Source s(false);
        CursorTableModel model(s.cursor, kColumns);
        // Rows: A01, B01, B02, C01.
        QCOMPARE(columnTexts(model, 1), (QStringList{"가나상사", "다라건설", "", "마바산업"}));
        // The quantities carry Mask::number(2), which groups thousands and keeps both decimals
        // even for zero. The deleted A02 has no entry here.
        QCOMPARE(columnTexts(model, 2), (QStringList{"1,234.56", "-2,500.75", "0.00", "999,999.99"}));
        QCOMPARE(columnTexts(model, 3), (QStringList{"2024.03.05", "", "2023.12.31", "2024.01.01"}));
        // Editing starts from the value without grouping.
        QCOMPARE(model.index(1, 2).data(Qt::EditRole).toString(), QStringLiteral("-2500.75"));
        // Numbers right, text left, whatever the mask says when it names an alignment.
        auto align = [&](int col) { return Qt::Alignment(model.index(0, col).data(Qt::TextAlignmentRole).toInt()); };
        QCOMPARE(align(2), Qt::AlignRight | Qt::AlignVCenter);
        // This column has an empty mask, so the right alignment comes from its value being a
        // number.
        QCOMPARE(align(4), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(align(1), Qt::AlignLeft | Qt::AlignVCenter);
        QList<GridColumn> centred = kColumns;
        // Only the horizontal part is given. The model adds the vertical centring itself, as the
        // comparison below expects.
        centred[2].alignment = Qt::AlignHCenter;
        model.setColumns(centred);
        QCOMPARE(align(2), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void colourRule()
    {
        Source s(false);
        CursorTableModel model(s.cursor, kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Captured by reference in the rule, so a later assignment changes what the rule answers
        // without setting it again.
        int lit = 3;  // the highlighted record, as a screen keeps it
        // The highlighted record wins over the fixed colour of column 0, since the second
        // background is set only when the first test fails. Colours left unset give no value for
        // their role, and the view then uses its own.
        model.setColourRule([&lit](const tables::Cursor& r, int recno, int column) {
            CellColours c;
            if (r.number(u"qty") < Decimal(0, 0)) c.foreground = Qt::red;
            if (recno == lit) c.background = Qt::cyan;
            else if (column == 0) c.background = QColor(192, 220, 192);
            return c;
        });
        // An invalid variant converts to an invalid QColor. Where the absence of a value matters,
        // the checks below ask the variant itself with isValid().
        auto bg = [&](int row, int col) { return model.index(row, col).data(Qt::BackgroundRole).value<QColor>(); };
        auto fg = [&](int row) { return model.index(row, 1).data(Qt::ForegroundRole); };
        // Row 1 is B01 (record 3, negative quantity).
        QCOMPARE(bg(1, 0), QColor(Qt::cyan));
        QCOMPARE(bg(1, 3), QColor(Qt::cyan));
        QCOMPARE(bg(0, 0), QColor(192, 220, 192));
        QVERIFY(!model.index(0, 3).data(Qt::BackgroundRole).isValid());
        QCOMPARE(fg(1).value<QColor>(), QColor(Qt::red));
        QVERIFY(!fg(0).isValid());
        // The rule read the painted row, not the record under the pointer.
        QCOMPARE(s.cursor->recno(), 1);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        lit = 5;
        // The model cannot see that lit changed, so it has to be told. One dataChanged must
        // suffice, and the highlight moves from row 1 to row 3, which is record 5.
        model.repaint();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(bg(3, 2), QColor(Qt::cyan));
        QCOMPARE(bg(1, 2), QColor());
    }

    // A column narrower than its header's text is widened to it, also after a reset;
    // a wide one keeps its width.
    void headersStayWhole()
    {
        Source s(true);
        const QString header = QStringLiteral("최저온도값(℃) 긴 머리말");
        // The first width of 20 is far below what the header needs, while 300 is more than enough
        // for the second, so one column must grow and the other must not.
        CursorTableModel model(s.cursor, {{header, QStringLiteral("code"), 20}, {QStringLiteral("이름"), QStringLiteral("name"), 300}});
        QTableView view;
        bindGrid(&view, &model);
        keepHeadersWhole(&view, &model);
        // Measured with the header's own font, which may differ from that of the cells. The width
        // must exceed the bare text, as the header also needs room for its margins.
        const int text = view.horizontalHeader()->fontMetrics().horizontalAdvance(header);
        QVERIFY2(view.columnWidth(0) > text, qPrintable(QString::number(view.columnWidth(0))));
        QCOMPARE(view.columnWidth(1), 300);
        model.setCursor(s.cursor);  // a reset lays the widths out again
        QVERIFY(view.columnWidth(0) > text);
    }

    void pointerAndCurrentRowFollowEachOther()
    {
        Source s(true);
        tables::Cursor& c = *s.cursor;
        c.setOrder([](const tables::Cursor& r) { return r.trimmed(u"name"); }, true);  // C01 B01 A01 B02
        // Set before the view is bound, because binding must pick up the pointer where it stands:
        // A01 is record 1 and in this order lies in row 2.
        c.go(1);
        CursorTableModel model(&c, kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTableView view;
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        bindGrid(&view, &model);
        QCOMPARE(view.columnWidth(1), 120);
        QVERIFY(view.isColumnHidden(0) == false);

        // Bound: the view shows the pointer's record.
        QCOMPARE(view.currentIndex().row(), 2);

        // The view moves: the pointer follows.
        QSignalSpy moved(&model, &CursorTableModel::currentRecordChanged);
        // Row 1 is B01, so the pointer must land on record 3, and the signal carries that record
        // number as its first argument.
        view.setCurrentIndex(model.index(1, 1));
        QCOMPARE(c.recno(), 3);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0).at(0).toInt(), 3);

        // The program moves: the view follows, and does not move the pointer back.
        c.go(4);
        // The view keeps its current column and changes only the row. The signal count stays at 1:
        // a move made by the program must not come back as a move by the user, or view and pointer
        // would chase each other.
        model.followCursor();
        QCOMPARE(view.currentIndex().row(), 3);
        QCOMPARE(view.currentIndex().column(), 1);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(c.recno(), 4);

        // At EOF, or on a record not shown, no row is current.
        c.go(c.recordCount() + 1);
        // One past the last record is the end of file, which has no row to select. The selection
        // is checked apart from the current index, because Qt keeps the two separately.
        model.followCursor();
        QVERIFY(!view.currentIndex().isValid());
        QVERIFY(view.selectionModel()->selectedRows().isEmpty());
        c.go(2);  // deleted
        model.followCursor();
        QVERIFY(!view.currentIndex().isValid());

        // A reset keeps the view on the pointer's record, wherever it now sorts.
        c.go(1);
        c.setOrder({});
        // Without an order the rows follow the record numbers, so record 1 goes from row 2 to row
        // 0 and the view has to go with it.
        model.reset();
        QCOMPARE(view.currentIndex().row(), 0);

        // Columns set again keep their widths and hidden marks.
        QList<GridColumn> cols = kColumns;
        cols[0].hidden = true;
        model.setColumns(cols);
        QVERIFY(view.isColumnHidden(0));
    }

    void edits_data() { bothSources(); }
    void edits()
    {
        QFETCH(bool, onFile);
        Source s(onFile);
        tables::Cursor& c = *s.cursor;
        CursorTableModel model(&c, kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy refused(&model, &CursorTableModel::editRefused);
        // Differs from the edited record 3 on purpose of the check below: an edit that left the
        // pointer on its own record would be noticed.
        c.go(5);

        // Written through the cursor; the pointer stays where it was.
        QVERIFY(model.setData(model.index(1, 2), QStringLiteral("1,500.5")));
        // The typed comma is accepted, and the value is shown again through the mask with its
        // second decimal filled in.
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("1,500.50"));
        QCOMPARE(c.recno(), 5);
        // The pointer stays on record 3 from here on. The later direct reads of the code and the
        // name depend on it.
        c.go(3);
        QCOMPARE(c.number(u"qty"), Decimal(150050, 2));
        QVERIFY(model.setData(model.index(1, 3), QStringLiteral("2024.02.29")));
        QCOMPARE(c.date(u"day"), QDate(2024, 2, 29));
        QCOMPARE(refused.size(), 0);

        // Refused: the cell keeps showing what the record holds.
        struct Case {
            int column;
            QString typed;
            QString shown;
        };
        // The expected texts are what record 3 holds by now: the first two come from the edits
        // above, the 3 from fill(). 2024 is a leap year, so 29 February was accepted and the 30th
        // is not.
        const QList<Case> cases{
            {2, QStringLiteral("열두개"), QStringLiteral("1,500.50")},    // not a number
            {3, QStringLiteral("2024.02.30"), QStringLiteral("2024.02.29")},  // not a date
            {4, QStringLiteral("99999999999"), QStringLiteral("3")},      // beyond the integer field
        };
        for (const Case& k : cases) {
            // Cleared for each case, so that a size of 1 means exactly one refusal for this edit.
            // The second argument of the signal is the message and must not be empty.
            refused.clear();
            QVERIFY2(!model.setData(model.index(1, k.column), k.typed), qPrintable(k.typed));
            QCOMPARE(refused.size(), 1);
            QVERIFY(!refused.at(0).at(1).toString().isEmpty());
            QCOMPARE(model.index(1, k.column).data().toString(), k.shown);
        }
        // A read-only column takes nothing.
        QVERIFY(!model.setData(model.index(1, 0), QStringLiteral("ZZZ")));
        QCOMPARE(c.trimmed(u"code"), QStringLiteral("B01"));

        // The store refuses: the old value is put back.
        refused.clear();
        QString seen;
        // The hook runs when the record already holds the new value and receives the old one
        // beside it, which is what the text in seen proves. Returning false makes the model put
        // the old value back and report a refusal.
        model.setStore([&seen](tables::Cursor& r, int field, const QVariant& old) {
            seen = r.text(u"name").trimmed() + u'/' + old.toString().trimmed() + u'/' + QString::number(field);
            return false;
        });
        QVERIFY(!model.setData(model.index(1, 1), QStringLiteral("바뀐이름")));
        QCOMPARE(seen, QStringLiteral("바뀐이름/다라건설/1"));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("다라건설"));
        QCOMPARE(c.trimmed(u"name"), QStringLiteral("다라건설"));
        // An empty hook lifts the refusal, otherwise the edit of the name below would fail too.
        model.setStore({});

        // An edit of the order key moves the row.
        c.setOrder([](const tables::Cursor& r) { return r.trimmed(u"name"); });  // "" 가나 다라 마바
        model.reset();
        // Ascending order gives records 4, 1, 3, 5. The new name 하나상사 sorts last, so record 3
        // moves from row 2 to row 3, and setData() alone must do this, as no reset() follows it.
        QCOMPARE(model.rowOfRecno(3), 2);
        QVERIFY(model.setData(model.index(2, 1), QStringLiteral("하나상사")));
        QCOMPARE(model.rowOfRecno(3), 3);
        QCOMPARE(columnTexts(model, 1), (QStringList{"", "가나상사", "마바산업", "하나상사"}));
    }

    // The delete-mark cell marks and recalls its record through the cursor, on a click too;
    // the record pointer stays, and a cursor that hides deleted records drops the row.
    void deleteMark_data() { bothSources(); }
    void deleteMark()
    {
        QFETCH(bool, onFile);
        Source s(onFile);
        tables::Cursor& c = *s.cursor;
        c.setHideDeleted(false);
        QList<GridColumn> cols = kColumns;
        // Shifts the other columns by one, so the code is column 1 in this test.
        cols.prepend(GridColumn::deleteMarkColumn());
        CursorTableModel model(&c, cols);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTableView view;
        bindGrid(&view, &model);
        QSignalSpy changed(&model, &CursorTableModel::deleteMarkChanged);
        QCOMPARE(model.rowCount(), 5);
        auto marks = [&] {
            QList<bool> out;
            for (int r = 0; r < model.rowCount(); ++r) out << model.isMarkedDeleted(r);
            return out;
        };
        QCOMPARE(marks(), (QList<bool>{false, true, false, false, false}));
        QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
        QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("A01"));

        c.go(5);
        // Deleted records are shown and there is no order, so row and record number differ by one:
        // row 2 is record 3, row 1 is record 2. The signals carry the record number and the new
        // mark.
        QVERIFY(model.toggleDeleteMark(2));  // B01 marked
        QVERIFY(model.toggleDeleteMark(1));  // A02 recalled
        QCOMPARE(c.recno(), 5);
        QCOMPARE(marks(), (QList<bool>{false, false, true, false, false}));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0), (QList<QVariant>{3, true}));
        QCOMPARE(changed.at(1), (QList<QVariant>{2, false}));

        // A click on the cell toggles; a click elsewhere does not.
        view.show();
        // The click positions come from visualRect(), so the view must be laid out on the screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(0, 0)).center());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(3, 2)).center());
        QCOMPARE(marks(), (QList<bool>{true, false, true, false, false}));

        // Stored on the file, where the cursor is one.
        if (onFile) {
            // A second table on the same file, opened while the first is still open, so the marks
            // must have reached the file by now and not just the first cursor.
            auto again = tables::Table::open(s.dir.filePath(QStringLiteral("grid.dbf")));
            again->setHideDeleted(false);
            QList<bool> stored;
            for (int r = 1; r <= again->recordCount(); ++r) {
                again->go(r);
                stored << again->isDeleted();
            }
            QCOMPARE(stored, (QList<bool>{true, false, true, false, false}));
        }

        // Hidden deleted records: a mark removes the row.
        c.setHideDeleted(true);
        model.reset();
        // A01 and B01 are marked, which leaves A02, B02 and C01. Marking row 0 then removes A02
        // without a reset(), and B02 moves up.
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.toggleDeleteMark(0));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("B02"));

        // Out of range: nothing.
        QVERIFY(!model.toggleDeleteMark(9));
    }

    void promptersPickList()
    {
        QtPrompter prompter;
        // The second row has one text for two columns, and its missing cell must show empty. The
        // last number is the row that is current when the list opens.
        prompt::PickList list{QStringLiteral("고르기"), {"코드", "이름"}, {{"01", " 첫째 "}, {"02"}, {"03", "셋째"}}, 1};
        QString failure;
        QTimer poll;
        poll.setInterval(10);
        // pick() blocks in a modal dialog, so the test acts from a timer inside it. Failures are
        // noted in a string and checked afterwards, since a failed QVERIFY would return from this
        // lambda only.
        connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* view = dlg ? dlg->findChild<QTableView*>() : nullptr;
            if (!view || modalTitle() != QStringLiteral("고르기")) return;
            // Stopped as soon as the list is found, so that a further tick does not act on it
            // twice.
            poll.stop();
            QAbstractItemModel* m = view->model();
            if (m->rowCount() != 3 || m->index(0, 1).data().toString() != QStringLiteral(" 첫째 ") ||
                m->index(1, 1).data().toString() != QString() || view->currentIndex().row() != 1)
                failure = QStringLiteral("rows shown wrong");
            // Moves from the preset row 1 to row 2, so the result proves that the user's choice is
            // returned and not the preset.
            view->setCurrentIndex(m->index(2, 0));
            dlg->accept();
        });
        poll.start();
        QTimer guard;  // a pick list that never shows up closes and fails
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&] {
            failure = QStringLiteral("no pick list");
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
        });
        guard.start(5000);
        const int chosen = prompter.pick(list);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(chosen, 2);
    }
};

// Supplies main() with an application object, which the views need. The class is defined in this
// source file, so the moc output has to be included below it.
QTEST_MAIN(TestCursorModel)
#include "tst_cursormodel.moc"
