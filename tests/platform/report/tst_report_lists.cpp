// Lists through a layout: pages of detail rows with header, footer, summary, totals,
// page numbers and approval boxes, laid out a page at a time; a list that cannot be
// laid out whole prints nothing.
#include "PdfText.h"
#include "platform/report/Page.h"
#include "platform/report/Report.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Paper 100 mm high with no margins: header 20, footer 10, rows of 10 give 7 a page.
const char* kList =
    "page width=100 height=100 margins=0,0,0,0\n"
    "band header height=20\n"
    "field x=0 y=0 w=50 h=10 expr=\"firm\"\n"
    "approvals x=50 y=0 w=45 h=20 title=5\n"
    "band detail height=10\n"
    "field x=0 y=0 w=30 h=10 expr=\"name\"\n"
    "field x=30 y=0 w=30 h=10 expr=\"qty\" format=\"#,##0.00\"\n"
    "band summary height=10\n"
    "field x=30 y=0 w=30 h=10 expr=\"total(qty)\" format=\"#,##0.00\"\n"
    "band footer height=10\n"
    "field x=0 y=0 w=60 h=10 expr=\"_pageno + ' / ' + _pages\"\n";

// Makes n records, row1 with 1.50, row2 with 2.50 and so on. The quantities are text in a
// character field, so a total has to read them as numbers. A non-empty bad replaces the quantity
// of the last record alone; with n at 0 the cursor comes back with no records.
std::unique_ptr<tables::MemoryCursor> rows(int n, const QString& bad = {})
{
    auto c = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("name"), tables::FieldType::Character, 10, 0},
        {QStringLiteral("qty"), tables::FieldType::Character, 10, 0}});
    for (int i = 1; i <= n; ++i)
        c->appendRow({QStringLiteral("row%1").arg(i), i == n && !bad.isEmpty() ? bad : QStringLiteral("%1.50").arg(i)});
    c->goTop();
    return c;
}

// Answers the names that a layout takes from outside the table. 결재칸수 is tested before the prefix
// because it begins with 결재 too and would otherwise come back as text, not as a count. 결재33 gives
// 칸33 from its last two characters; an unknown name gives an invalid value.
Lookup values(int boxes)
{
    return [boxes](const QString& name) -> QVariant {
        if (name == u"firm") return QStringLiteral("한국아스콘");
        if (name == u"결재칸수") return boxes;
        if (name.startsWith(QStringLiteral("결재"))) return QStringLiteral("칸") + name.right(2);
        return {};
    };
}

// The name LIST.layout is what badListsAreRefused looks for in an error. A text that does not
// parse ends the whole program through qFatal, so the lists refused there have to parse and fail
// later, in ListPages::make.
Layout layout(const char* text = kList)
{
    LayoutError e;
    std::optional<Layout> l = parseLayout(QString::fromUtf8(text), QStringLiteral("LIST.layout"), &e);
    if (!l) qFatal("%s", qPrintable(e.text()));
    return *l;
}

// Keeps the order of the items and drops those without text, so that pagesAndSummary can check
// texts by index.
QStringList texts(const Page& p)
{
    QStringList out;
    for (const PageItem& i : p.items)
        if (!i.text.isEmpty()) out << i.text;
    return out;
}

}  // namespace

class ReportListTest : public QObject {
    Q_OBJECT

private slots:
    void pagesAndSummary_data();
    void pagesAndSummary();
    void totalsSkipHiddenRecords();
    void approvalBoxesTakeTheirTitles();
    void badListsAreRefused();
    void aListThatFailsPrintsNothing();
};

void ReportListTest::pagesAndSummary_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("lastPageFirstRow");
    // A page leaves 100 - 20 - 10 = 70 for rows, and the summary takes 10 like a row. Six rows and
    // the summary fill one page; seven rows push the summary onto page 2 with no row beside it;
    // ten leave row8 to row10 for page 2.
    QTest::newRow("one") << 1 << 1 << "row1";
    QTest::newRow("summary fits") << 6 << 1 << "row1";
    QTest::newRow("summary alone") << 7 << 2 << "";
    QTest::newRow("two pages") << 10 << 2 << "row8";
}

void ReportListTest::pagesAndSummary()
{
    QFETCH(int, records);
    QFETCH(int, pages);
    QFETCH(QString, lastPageFirstRow);
    auto c = rows(records);
    QString error;
    const std::optional<ListPages> list = ListPages::make(layout(), *c, values(0), &error);
    QVERIFY2(list, qPrintable(error));
    QCOMPARE(list->pageCount(), pages);
    const std::optional<Page> last = list->page(pages, &error);
    QVERIFY2(last, qPrintable(error));
    const QStringList t = texts(*last);
    QCOMPARE(t.first(), QStringLiteral("한국아스콘"));  // the header on every page
    // The one argument replaces both markers, so two pages give "2 / 2".
    QVERIFY2(t.contains(QStringLiteral("%1 / %1").arg(pages)), qPrintable(t.join(u';')));
    // values(0) asks for no approval boxes, so no title stands between the firm at index 0 and the
    // first row's name at index 1.
    if (!lastPageFirstRow.isEmpty()) QCOMPARE(t.value(1), lastPageFirstRow);
    else QVERIFY(!t.join(u';').contains(QStringLiteral("row")));
    // The summary's total, on the last page only.
    Decimal sum;
    // Worked out apart from the list: 7 records give 28 + 7 x 0.50 = 31.50, 10 give 60.00.
    for (int i = 1; i <= records; ++i) sum += Decimal::parse(QStringLiteral("%1.50").arg(i));
    QVERIFY(t.contains(display(QVariant::fromValue(sum), QStringLiteral("#,##0.00"))));
    if (pages > 1) QVERIFY(!texts(*list->page(1, &error)).contains(display(QVariant::fromValue(sum), QStringLiteral("#,##0.00"))));
    QVERIFY(!list->page(pages + 1, &error));
}

void ReportListTest::totalsSkipHiddenRecords()
{
    auto c = rows(3);
    // Hides row2 and leaves the cursor there. The expected 5.00 is 1.50 + 3.50, so the list must
    // begin at the first record wherever the cursor stands.
    c->go(2);
    c->deleteRecord();
    QString error;
    const std::optional<ListPages> list = ListPages::make(layout(), *c, values(0), &error);
    QVERIFY(list);
    const QStringList t = texts(*list->page(1, &error));
    QVERIFY(!t.contains(QStringLiteral("row2")));
    QVERIFY2(t.contains(QStringLiteral("5.00")), qPrintable(t.join(u';')));
}

void ReportListTest::approvalBoxesTakeTheirTitles()
{
    auto c = rows(1);
    QString error;
    for (int boxes : {0, 3}) {
        const std::optional<ListPages> list = ListPages::make(layout(), *c, values(boxes), &error);
        const Page p = *list->page(1, &error);
        QStringList titles;
        int frames = 0;
        for (const PageItem& i : p.items) {
            // The layout has no box object of its own, so the frames counted here come from the
            // approvals object.
            if (i.kind == ObjectKind::Box) ++frames;
            if (i.text.startsWith(QStringLiteral("칸"))) titles << i.text;
        }
        QCOMPARE(frames, boxes);
        // From the left: 결재33 (the first title gul sets), 결재32, 결재31.
        QCOMPARE(titles, (boxes ? QStringList{"칸33", "칸32", "칸31"} : QStringList{}));
    }
    // A title row higher than the object is refused.
    LayoutError e;
    // The object fits its band, which leaves the title height of 12 against 10 as the reason for
    // the refusal.
    QVERIFY(!parseLayout(QStringLiteral("band header height=20\napprovals x=0 y=0 w=40 h=10 title=12\n"), "A.layout", &e));
    QVERIFY(e.text().contains(QStringLiteral("title")));
}

void ReportListTest::badListsAreRefused()
{
    QString error;
    auto empty = rows(0);
    QVERIFY(!ListPages::make(layout(), *empty, values(0), &error));
    QVERIFY(error.contains(QStringLiteral("LIST.layout")));
    auto c = rows(2);
    // Parses, but has no detail band to carry the records.
    QVERIFY(!ListPages::make(layout("band header height=10\ntext x=0 y=0 w=10 h=5 caption=\"x\"\n"), *c, values(0), &error));
    QVERIFY(error.contains(QStringLiteral("detail")));
    // nobody is neither a field of the table nor a name that the lookup knows.
    QVERIFY(!ListPages::make(layout("page width=100 height=100 margins=0,0,0,0\nband detail height=10\nfield x=0 y=0 w=10 h=5 expr=\"nobody\"\n"),
                             *c, values(0), &error));
    QVERIFY(error.contains(QStringLiteral("nobody")));
}

void ReportListTest::aListThatFailsPrintsNothing()
{
    // A quantity on the last row that is no number: the total cannot be worked out.
    auto c = rows(20, QStringLiteral("abc"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // The bad value sits on the last of three pages, so the first two could be laid out before the
    // failure shows; even so no file may be left.
    const Outcome o = writePdfList(layout(), *c, values(0), pdf);
    QVERIFY(!o.ok);
    QVERIFY(o.error.contains(QStringLiteral("abc")));
    QVERIFY(!QFileInfo::exists(pdf));

    auto good = rows(20);
    const Outcome ok = writePdfList(layout(), *good, values(2), pdf);
    QVERIFY2(ok.ok, qPrintable(ok.error));
    const QString text = testsupport::pdfText(pdf);
    // Twenty rows fill two pages of 7 and leave 6 for the third, where the summary takes the last
    // place.
    QVERIFY(testsupport::holds(text, QStringLiteral("3 / 3")));
    QVERIFY(testsupport::holds(text, QStringLiteral("row20")));
    QVERIFY(testsupport::holds(text, QStringLiteral("칸22")));
}

QTEST_MAIN(ReportListTest)
#include "tst_report_lists.moc"
