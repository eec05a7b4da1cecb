/*
 * Covers two parts of mix maintenance: proposing the next mix code when a product is added, and
 * browsing the design rows of one mix number in an editable grid. The first part fills a product
 * table, calls bhap_추가 with the entry dialog's boxes and reads the boxes back. The second opens
 * in-memory cursors in work areas 53 and 52, calls mixbrow, and looks at the cursors after the
 * window has closed.
 */
#include "support/GridCells.h"
#include "DialogFixture.h"
#include "context/RegistryKeys.h"

#include "masterdata/screens/MixBrowseWindow.h"

#include <QLineEdit>

using namespace masterdata;

class MixBrowseTest : public QObject {
    Q_OBJECT
private slots:
    void nextCode_data();
    void nextCode();
    void fullCategoryIsRefused();
    void browseMissingNumber();
    void browseCopiesAndEdits();
};

// With nothing typed the highest code is raised by one and its product's values are copied: 0042
// gives 0043 with 밀입도, 140 and 170. The first digit is the category and its codes end at 999, so
// 1999 leads to 2001. A typed code counts by its first digit alone and copies nothing: 3999 with
// no code in category 3 gives 3001.
void MixBrowseTest::nextCode_data()
{
    QTest::addColumn<QStringList>("products");  // code:name:min:max
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("copied");        // name|min|max, or "-" when nothing is copied
    QTest::newRow("after 0042") << QStringList{"0010:가:100:150", "0042:밀입도:140:170"} << "" << "0043" << "밀입도|140|170";
    QTest::newRow("1999 starts category 2") << QStringList{"1999:나:1:2"} << "" << "2001" << "나|1|2";
    QTest::newRow("typed 3 with 3 codes") << QStringList{"3005:a:0:0", "3012:b:0:0", "4001:c:0:0"} << "3" << "3013" << "-";
    QTest::newRow("typed 3 ignores the rest") << QStringList{"1001:a:0:0"} << "3999" << "3001" << "-";
    QTest::newRow("empty table") << QStringList{} << "" << "0001" << "|0|0";
}

void MixBrowseTest::nextCode()
{
    QFETCH(QStringList, products);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, copied);
    DialogFixture f;
    for (const QString& p : products) {
        const QStringList v = p.split(u':');
        QCOMPARE(f.sales(QStringLiteral("insert into tovr140 (d14_code, d14_name, MINONDO1, MAXONDO1) values (?c, ?n, ?a, ?b)"),
                         {{"c", v[0]}, {"n", v[1]}, {"a", v[2].toInt()}, {"b", v[3].toInt()}}),
                 1);
    }
    QLineEdit t3, t4, t5, t6;
    t3.setText(typed);
    // A mark that no product uses as its name. If it is still there after the call, nothing was
    // copied.
    t4.setText(QStringLiteral("-"));
    int reloads = 0;
    MixEntryDialog dlg{&t3, &t4, &t5, &t6, {}, [&] { ++reloads; }, nullptr};
    bhap_추가(*f.ctx, dlg);
    QCOMPARE(t3.text(), code);
    QCOMPARE(dlg.f_code, code);
    QCOMPARE(reloads, 1);
    QCOMPARE(f.ctx->state.input_chk, 1);
    if (copied == u"-") QCOMPARE(t4.text(), QStringLiteral("-"));
    else QCOMPARE(QStringList({t4.text(), t5.text(), t6.text()}).join(u'|'), copied);
}

// Within a given category there is no step to the next one: after 5999 the result is empty, unlike
// the case with nothing typed, where 1999 goes on to 2001.
void MixBrowseTest::fullCategoryIsRefused()
{
    QCOMPARE(nextMixCode(QStringLiteral("5"), QStringLiteral("5998")), QStringLiteral("5999"));
    QCOMPARE(nextMixCode(QStringLiteral("5"), QStringLiteral("5999")), QString());
}

namespace {

// The rows give values for the first five fields, and gol1 to gol4 start at zero. A1 and A3 carry
// "1" and "01", two spellings of the same mix number.
std::unique_ptr<tables::MemoryCursor> designs()
{
    using tables::FieldType;
    tables::Structure s{{"CODE", FieldType::Character, 6, 0}, {"msx", FieldType::Character, 3, 0},
                        {"G25", FieldType::Numeric, 8, 1}, {"G13", FieldType::Numeric, 8, 1},
                        {"SAND", FieldType::Numeric, 8, 1}, {"gol1", FieldType::Numeric, 8, 1},
                        {"gol2", FieldType::Numeric, 8, 1}, {"gol3", FieldType::Numeric, 8, 1}, {"gol4", FieldType::Numeric, 8, 1}};
    auto c = std::make_unique<tables::MemoryCursor>(s);
    c->appendRow({"A1", "1", 500, 300, 700});
    c->appendRow({"B2", "2", 510, 310, 710});
    c->appendRow({"A3", "01", 520, 320, 720});
    return c;
}

}  // namespace

void MixBrowseTest::browseMissingNumber()
{
    DialogFixture f;
    auto d = designs();
    // Ownership moves to the work area below, so this plain pointer is taken first. It is used to
    // check that the failed browse left no filter behind.
    tables::Cursor* dp = d.get();
    f.ctx->data().open(53, QStringLiteral("MDESIGN"), std::move(d));
    f.ctx->data().select(3);
    mixbrow(*f.ctx, QStringLiteral("7"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("7번 데이타가 없습니다!")});
    QCOMPARE(f.modals.ran(), QStringList());
    QVERIFY(!dp->hasFilter());
}

void MixBrowseTest::browseCopiesAndEdits()
{
    DialogFixture f;
    auto d = designs();
    tables::Cursor* dp = d.get();
    f.ctx->data().open(53, QStringLiteral("MDESIGN"), std::move(d));
    using tables::FieldType;
    auto pp = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {"g1", FieldType::Numeric, 2, 0}, {"g2", FieldType::Numeric, 2, 0}, {"g3", FieldType::Numeric, 2, 0}, {"g4", FieldType::Numeric, 2, 0}});
    // These numbers select the source fields: with 3 in g1, gol1 receives G25, and with 4 in g2,
    // gol2 receives G13. The zeros in g3 and g4 select none, so gol3 stays zero.
    pp->appendRow({3, 4, 0, 0});
    f.ctx->data().open(52, QStringLiteral("PP"), std::move(pp));
    f.ctx->data().select(52);
    QString title;
    QStringList headers;
    // Runs while mixbrow is waiting on the window, so it is registered before the call. Title and
    // headers are copied out because the window is not available afterwards.
    f.modals.every<MixBrowseWindow>([&](MixBrowseWindow& w) {
        gridcells::test(w.grid());
        title = w.windowTitle();
        for (int c = 0; c < gridcells::columns(w.grid()); ++c) headers << gridcells::header(w.grid(), c);
        QCOMPARE(gridcells::rows(w.grid()), 2);          // mix 1: "1" and "01"
        QCOMPARE(gridcells::cell(w.grid(), 1, 6), QStringLiteral("520.0"));  // G1 is G25
        gridcells::setCurrent(w.grid(), 1, 10);
        QVERIFY(gridcells::edit(w.grid(), 1, 10, QStringLiteral("725")));  // S1
    });
    mixbrow(*f.ctx, QStringLiteral("1"));
    QCOMPARE(f.modals.ran(), QStringList{keys::mixBrowse});
    QCOMPARE(title, QStringLiteral(" > 1번 배합재료량 직접입력   [종료=ESC키 ]  < "));
    QCOMPARE(headers.size(), 23);
    QCOMPARE(headers.at(6), QStringLiteral(" G1 "));
    QCOMPARE(headers.at(21), QStringLiteral(" 고형분율 "));
    QCOMPARE(f.ctx->data().currentArea(), 52);
    // The filter stays, with the row last current in the browse current.
    QVERIFY(dp->hasFilter());
    QCOMPARE(dp->trimmed(u"CODE"), QStringLiteral("A3"));
    QCOMPARE(dp->number(u"SAND"), Decimal(725, 0));
    QCOMPARE(dp->number(u"gol1"), Decimal(520, 0));
    QCOMPARE(dp->number(u"gol2"), Decimal(320, 0));
    QCOMPARE(dp->number(u"gol3"), Decimal());
}

QTEST_MAIN(MixBrowseTest)
#include "tst_mixbrowse.moc"
