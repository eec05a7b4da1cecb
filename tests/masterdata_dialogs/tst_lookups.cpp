/*
 * Seeds clients, sites and orders, runs the masterdata lookups and checks what they leave behind:
 * the selected work area, the order of its rows and the row that is current. The search functions
 * hand their result over through the context's work areas, so the assertions read current() or an
 * alias after the call. Where a lookup opens a prompt or a list, the reply is set up beforehand,
 * because the choice is made inside the call.
 */
#include "support/GridCells.h"
#include "DialogFixture.h"
#include "context/RegistryKeys.h"

#include "masterdata/Lookups.h"
#include "masterdata/screens/TransportFirms.h"

#include <QLineEdit>
#include <QTableView>

using namespace masterdata;

namespace {

// The clients are chosen so that code order and name order disagree: "01" occurs in all the codes
// but 600003, and 산업 occurs in two names, where 나래산업 (300015) sorts before 한빛산업 (101010). Adding
// or changing a client here shifts the counts in lookGer_data.
struct LookupData : DialogFixture {
    LookupData()
    {
        client(QStringLiteral("101010"), QStringLiteral("한빛산업"));
        client(QStringLiteral("100201"), QStringLiteral("가람건설"));
        client(QStringLiteral("200001"), QStringLiteral("도청"), {}, {}, QStringLiteral("2"));
        client(QStringLiteral("300015"), QStringLiteral("나래산업"));
        client(QStringLiteral("600003"), QStringLiteral("동해운송"));
        site(QStringLiteral("200001"), QStringLiteral("0001"), QStringLiteral("도로공사"));
        site(QStringLiteral("200001"), QStringLiteral("0002"), QStringLiteral("교량공사"));
        site(QStringLiteral("101010"), QStringLiteral("0001"), QStringLiteral("아파트"));
        // B-002 goes in before A-001, so the order A-001, B-002 expected later has to come from
        // sorting and not from insertion.
        order(QStringLiteral("2-1"), QStringLiteral("200001"), QStringLiteral("0001"), QStringLiteral("B-002"));
        order(QStringLiteral("2-2"), QStringLiteral("200001"), QStringLiteral("0001"), QStringLiteral("A-001"));
    }
    // QCOMPARE leaves its function with a plain return, hence the void type. A failed insert marks
    // the test as failed, but the calling test carries on.
    void order(const QString& key, const QString& client, const QString& site, const QString& no)
    {
        QCOMPARE(sales(QStringLiteral("insert into K18A (D18_ORDER, D11_CODE, D16_CODE, ORDER_NO) values (?k, ?c, ?s, ?o)"),
                       {{"k", key}, {"c", client}, {"s", site}, {"o", no}}),
                 1);
    }
    // Flattens a work area to one string per row, so a whole result compares in one step. The scan
    // moves the cursor, so its position is put back afterwards: tests check the current row after
    // calling this. A missing alias gives a marker and not an empty list, which would look like a
    // result without rows.
    QStringList cursorRows(const char* alias, const QStringList& fields)
    {
        QStringList out;
        tables::Cursor* c = ctx->data().area(QString::fromUtf8(alias));
        if (!c) return {QStringLiteral("<none>")};
        // Zero stands for end of file. There is no row to return to then, and the go below is
        // skipped.
        const int keep = c->eof() ? 0 : c->recno();
        c->scan([&](tables::Cursor& r) {
            QStringList cells;
            for (const QString& f : fields) cells << r.text(f).trimmed();
            out << cells.join(u'|');
        });
        if (keep > 0) c->go(keep);
        return out;
    }
};

}  // namespace

class LookupsTest : public QObject {
    Q_OBJECT
private slots:
    void lookGer_data();
    void lookGer();
    void lookHyunPublicSectorOrders();
    void lookHyunPrivateClient();
    void lookBhap();
    void lookGerJaje();
    void transportFirms();
};

// An empty code or name puts no limit on the search, and two filled ones must both match. Without
// a name the lowest code comes first, with a name the first in name order: "01" with 산업 gives
// 300015 although 101010 is lower. The column first is empty where no row matches.
void LookupsTest::lookGer_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("neither: lowest code") << "" << "" << "100201" << 5;
    QTest::newRow("code 01: lowest containing it") << "01" << "" << "100201" << 4;
    QTest::newRow("name: first in name order") << "" << "산업" << "300015" << 2;
    QTest::newRow("both narrow together") << "01" << "산업" << "300015" << 2;
    QTest::newRow("both, code excludes") << "1010" << "산업" << "101010" << 1;
    // The typed text must reach the query as data. A quote may not end the SQL literal, and a
    // percent sign may not act as a wildcard, which would match all five clients.
    QTest::newRow("a quote is only text") << "" << "a'b" << "" << 0;
    QTest::newRow("a percent sign is only text") << "%" << "" << "" << 0;
}

void LookupsTest::lookGer()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(int, count);
    LookupData f;
    look_ger(*f.ctx, {}, code, name);
    tables::Cursor* c = f.ctx->data().current();
    QCOMPARE(f.ctx->data().aliasOf(f.ctx->data().currentArea()), QStringLiteral("Ger_Search"));
    QCOMPARE(c->visibleCount(), count);
    QCOMPARE(c->trimmed(u"d11_Code"), first);
    if (count) QCOMPARE(c->fieldCount(), 16);
}

void LookupsTest::lookHyunPublicSectorOrders()
{
    LookupData f;
    look_hyun(*f.ctx, {}, QStringLiteral("200001"), {}, {});
    // Site 0001 twice, once per order, after the site without an order.
    QCOMPARE(f.cursorRows("Hyun_Search", {"d16_code", "order_no", "d11_cname"}),
             (QStringList{"0002||도청", "0001|A-001|도청", "0001|B-002|도청"}));
    QCOMPARE(f.ctx->data().current()->trimmed(u"d16_code"), QStringLiteral("0002"));
    QCOMPARE(f.ctx->data().current()->fieldCount(), 26);
    // V18A stays open with the client's two orders, apart from the joined rows in Hyun_Search.
    QCOMPARE(f.cursorRows("V18A", {"ORDER_NO"}).size(), 2);
    // A typed site code narrows the client's sites.
    look_hyun(*f.ctx, {}, QStringLiteral("200001"), QStringLiteral("0002"), {});
    QCOMPARE(f.cursorRows("Hyun_Search", {"d16_code", "order_no"}), QStringList{"0002|"});
    look_hyun(*f.ctx, {}, QStringLiteral("200001"), {}, QStringLiteral("교량"));
    QCOMPARE(f.cursorRows("Hyun_Search", {"d16_cname"}), QStringList{"교량공사"});
    // Without a client code no site is found.
    look_hyun(*f.ctx, {}, {}, {}, {});
    QVERIFY(f.ctx->data().area(QStringLiteral("Hyun_Search"))->eof());
}

// The order added here belongs to the client's own site, yet the expected row has no order number:
// for this client, whose d11_mgcode is 1, orders are not joined in. The column then holds twenty
// blanks, not an empty string.
void LookupsTest::lookHyunPrivateClient()
{
    LookupData f;
    f.order(QStringLiteral("1-1"), QStringLiteral("101010"), QStringLiteral("0001"), QStringLiteral("X-1"));
    look_hyun(*f.ctx, {}, QStringLiteral("101010"), {}, {});
    QCOMPARE(f.cursorRows("Hyun_Search", {"d16_code", "order_no", "d11_mgcode"}), QStringList{"0001||1"});
    QCOMPARE(f.ctx->data().area(QStringLiteral("Hyun_Search"))->text(u"order_no"), QString(20, u' '));
}

void LookupsTest::lookBhap()
{
    LookupData f;
    // Name order runs against code order, 가제품 being 0120 and 나제품 0012, so the checks below can
    // tell one sorting from the other.
    for (const char* p : {"0012:나제품", "0120:가제품", "0300:다제품"})
        f.sales(QStringLiteral("insert into tovr140 (d14_code, d14_name) values (?c, ?n)"),
                {{"c", QString::fromUtf8(p).section(u':', 0, 0)}, {"n", QString::fromUtf8(p).section(u':', 1)}});
    // Enter with a code that is only part of one: after the last row.
    look_bhap(*f.ctx, QStringLiteral("12"), {}, 13);
    QCOMPARE(f.ctx->data().aliasOf(f.ctx->data().currentArea()), QStringLiteral("Baehap_Search"));
    QVERIFY(f.ctx->data().current()->eof());
    // F2: the first, in name order, of the codes containing it.
    look_bhap(*f.ctx, QStringLiteral("12"), {}, -1);
    QCOMPARE(f.ctx->data().current()->trimmed(u"d14_Code"), QStringLiteral("0120"));
    QCOMPARE(f.ctx->data().current()->visibleCount(), 2);
    // Enter with the exact code: that row, and baehap on the same code.
    look_bhap(*f.ctx, QStringLiteral("0012"), {}, 13);
    QCOMPARE(f.ctx->data().current()->trimmed(u"d14_Name"), QStringLiteral("나제품"));
    QCOMPARE(f.ctx->data().area(QStringLiteral("baehap"))->trimmed(u"d14_code"), QStringLiteral("0012"));
    // baehap is positioned, not filtered: all three mixes stay visible in it.
    QCOMPARE(f.ctx->data().area(QStringLiteral("baehap"))->visibleCount(), 3);
    look_bhap(*f.ctx, {}, QStringLiteral("다"), 13);
    QCOMPARE(f.ctx->data().current()->trimmed(u"d14_Code"), QStringLiteral("0300"));
}

void LookupsTest::lookGerJaje()
{
    LookupData f;
    f.sales(QStringLiteral("insert into ger_jaje (k2_code, k2_company) values ('K03', '삼골재'), ('K01', '이골재'), ('K02', '일시멘트')"));
    // -1 chooses no option, and the first row, K01, is still the current one afterwards.
    f.prompter.answer(-1);
    look_ger_jaje(*f.ctx, {});
    QCOMPARE(f.prompter.last().title, QStringLiteral(" > 거래처 자료  < "));
    QCOMPARE(f.prompter.last().options, (QStringList{"K01|이골재", "K02|일시멘트", "K03|삼골재"}));
    // Rows 5 to 50, columns 20 to 140 of 6 x 12 pixel cells.
    QCOMPARE(f.prompter.last().place, QRect(20 * 6, 5 * 12, 120 * 6, 45 * 12));
    QCOMPARE(f.ctx->data().current()->trimmed(u"k2_Code"), QStringLiteral("K01"));
    f.prompter.answer(1);
    look_ger_jaje(*f.ctx, QStringLiteral("골재"));
    // With a search text the list follows the names, 삼골재 before 이골재, where the full list followed
    // the codes. Answer 1 counts from zero and takes the second entry.
    QCOMPARE(f.prompter.last().options, (QStringList{"K03|삼골재", "K01|이골재"}));
    QCOMPARE(f.ctx->data().aliasOf(f.ctx->data().currentArea()), QStringLiteral("jGer_Search"));
    QCOMPARE(f.ctx->data().current()->trimmed(u"k2_company"), QStringLiteral("이골재"));
}

void LookupsTest::transportFirms()
{
    LookupData f;
    f.open("im_ger");
    QWidget form;
    auto* t10 = new QLineEdit(&form);
    t10->setObjectName(QStringLiteral("Text10"));
    auto* t9 = new QLineEdit(&form);
    t9->setObjectName(QStringLiteral("Text9"));
    QStringList listed;
    QRect place;
    f.modals.on(keys::transportFirms, [&](QObject& list) {
        place = qobject_cast<QWidget*>(&list)->geometry();
        auto* grid = list.findChild<QTableView*>();
        if (!grid) return 0;
        gridcells::test(grid);
        // Read before F1 adds its row, so this holds the stored firms: 600003 alone out of the
        // five seeded clients. The new firm then gets the next code, 600004.
        for (int r = 0; r < gridcells::rows(grid); ++r) listed << gridcells::cell(grid, r, 0);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F1);
        // The new firm is the current row; its name is typed into the list.
        gridcells::edit(grid, gridcells::currentRow(grid), 1, QStringLiteral("서해운송"));
        return 0;
    });
    운반회사(*f.ctx, &form);
    QCOMPARE(listed, QStringList{"600003"});
    QCOMPARE(place, QRect(75 * 6, 18 * 12, 40 * 6, 17 * 12));  // rows 18 to 35, columns 75 to 115
    QCOMPARE(t10->text(), QStringLiteral("600004"));
    QCOMPARE(t9->text(), QStringLiteral("서해운송"));
    // The new firm exists only in the list.
    QCOMPARE(f.rows(QStringLiteral("select count(*) from tovr110 where d11_code = '600004'")), QStringList{"0"});
}

QTEST_MAIN(LookupsTest)
#include "tst_lookups.moc"
