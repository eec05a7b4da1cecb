/*
 * Checks the product register against rows of tovr140 in the fixture's sales database. Most tests
 * insert products with addProduct, build a ProductRegisterScreen on the fixture's context, work
 * its named boxes, checks and buttons, and then read back the table, the grid and the messages
 * shown. Products are inserted before the screen is built, and the answer to a question is set on
 * the prompter before the button that asks it is clicked. Two tests call registerProduct and
 * modifyProduct directly, without a screen.
 */
#include "support/GridCells.h"
#include "RegisterFixture.h"

#include "masterdata/screens/ProductRegisterScreen.h"
#include "platform/sql/SessionBridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace masterdata;

namespace {

// Fills type, 비고1, s_date and D14_MINSU0 with known values so that a later test can tell whether a
// change left them alone, and leaves ks구분 null for the case of a product with no value there. The
// comparison with 1 makes a failed insert show up here.
void addProduct(RegisterFixture& f, const QString& code, const QString& name = "밀입도13")
{
    QCOMPARE(f.sales("insert into tovr140 (d14_code, d14_name, 혼합물종류, D14_MINSU0, type, 비고1, s_date, ks구분) "
                     "values (?c, ?n, '가열', 11, '타입', '비고', '2026-01-01', null)",
                     {{"c", code}, {"n", name}}),
             1);
}

// Matches the whole trimmed code, so 000 does not find 0001. Returns -1 when no row has it, the
// value highlighted() also gives for no row.
int rowOf(const ProductRegisterScreen& s, const QString& code)
{
    for (int r = 0; r < gridcells::rows(s.grid()); ++r)
        if (gridcells::cell(s.grid(), r, 0).trimmed() == code) return r;
    return -1;
}

}  // namespace

class ProductTests : public QObject {
    Q_OBJECT
private slots:
    void numbering_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");
        // The proposal is the highest code plus one in four digits, whatever the order of
        // insertion: 0042 gives 0043 although 0013 came last. An empty table starts at 0002, not
        // 0001.
        QTest::newRow("empty table proposes 0002") << QStringList{} << "0002";
        QTest::newRow("highest 0042") << QStringList{"0007", "0042", "0013"} << "0043";
        QTest::newRow("text order") << QStringList{"0999", "1000"} << "1001";
    }
    void numbering()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        RegisterFixture f;
        for (const QString& c : codes) addProduct(f, c);
        ProductRegisterScreen s(*f.ctx);
        gridcells::test(s.grid());
        // Filled before 신규입력 so that the checks can tell what it resets: the name is emptied, the
        // price becomes 0 and the mixture kind stays.
        s.box("규격명")->setText("남은값");
        s.box("혼합물종류")->setText("순환가열");
        s.box("관수단가")->setText("5,000");
        s.check("신규입력")->click();
        QCOMPARE(s.box("규격코드")->text(), expected);
        QVERIFY(s.box("규격명")->text().isEmpty());
        QCOMPARE(s.box("관수단가")->text(), QStringLiteral("0"));
        QCOMPARE(s.box("혼합물종류")->text(), QStringLiteral("순환가열"));  // kept from the row last shown
        // With 수동번호부여 showing, 신규입력 changes nothing.
        s.check("자동번호부여")->click();
        QCOMPARE(s.check("자동번호부여")->text(), QStringLiteral("수동번호부여"));
        // X1 is no number the screen would propose, so finding it unchanged shows that no code was
        // assigned in manual mode.
        s.box("규격코드")->setText("X1");
        s.check("신규입력")->click();
        QCOMPARE(s.box("규격코드")->text(), QStringLiteral("X1"));
    }

    void registerThroughScreen()
    {
        RegisterFixture f;
        addProduct(f, "0001");
        ProductRegisterScreen s(*f.ctx);
        gridcells::test(s.grid());
        s.check("신규입력")->click();
        // Ten Hangul are 20 bytes, exactly what the name column takes.
        s.box("규격명")->setText(QString(10, u'규'));
        s.box("혼합물종류")->setText(QString(15, u'혼'));
        s.box("입도")->setText("13");
        // The comma is for display and is dropped on storing: 999,999 becomes 999999, the largest
        // six-digit price.
        s.box("관수단가")->setText("999,999");
        s.box("민수단가")->setText("45,000");
        // The lowest temperature is above the highest here; both are stored as typed and no
        // message appears.
        s.box("최저온도값")->setText("160");
        s.box("최고온도값")->setText("150");
        s.box("g1")->setText("12.5");
        s.box("재생")->setText("0.75");
        s.ksBox()->setCurrentText("비KS");
        s.button("등록")->click();
        QVERIFY(f.prompter.shown().isEmpty());
        QCOMPARE(f.salesValue("select d14_name, 혼합물종류, MISIZE, D14_GOAN1, D14_MINSU1, MINONDO1, MAXONDO1, g1, 재생, ks구분 "
                              "from tovr140 where d14_code = '0002'")
                     .split(u'|'),
                 (QString(10, u'규') + "|" + QString(15, u'혼') + "|13|999999|45000|160|150|12.50|0.75|1").split(u'|'));
        QCOMPARE(s.highlighted(), rowOf(s, "0002"));
        QCOMPARE(gridcells::cell(s.grid(), s.highlighted(), 13), QStringLiteral("비KS"));
    }

    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("listed code") << "0012" << " 기존 배합코드가 이미 있습니다!";
        QTest::newRow("empty code") << "  " << "규격코드를 입력 하세요!";
        // 12 is the beginning of 1234 and the end of 0012. Whole codes are compared and the typed
        // one is not padded with zeros, so it is stored as a third product.
        QTest::newRow("beginning of a listed code is new") << "12" << "";
        // Wider than the code column: refused, not cut to the listed 0012.
        QTest::newRow("longer code") << "00123" << "규격코드은(는) 4바이트(한글 2자)까지 입력 하세요!";
    }
    void registrationRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        RegisterFixture f;
        addProduct(f, "0012");
        addProduct(f, "1234");
        auto list = readProductList(*f.ctx);
        ProductValues v{{"d14_code", code}, {"d14_name", "새규격"}};
        QCOMPARE(registerProduct(*f.ctx, v, list.get()), message.isEmpty());
        if (!message.isEmpty()) QCOMPARE(f.prompter.last().text, message);
        QCOMPARE(f.salesValue("select count(*) from tovr140"), message.isEmpty() ? QStringLiteral("3") : QStringLiteral("2"));
    }

    void modificationKeepsUnshownColumns()
    {
        RegisterFixture f;
        addProduct(f, "0001");
        addProduct(f, "0002");
        ProductRegisterScreen s(*f.ctx);
        gridcells::test(s.grid());
        const int row = rowOf(s, "0002");
        // Making a cell of the row current loads that product into the boxes, which 수정 later
        // reads.
        gridcells::setCurrent(s.grid(), row, 2);
        QCOMPARE(s.ksBox()->currentText(), QStringLiteral("KS"));  // no value counts as KS
        // A value typed into a list cell reaches the boxes when the cell moves.
        gridcells::edit(s.grid(), row, 2, "셀에서고침");
        gridcells::setCurrent(s.grid(), row, 3);
        QCOMPARE(s.box("규격명")->text(), QStringLiteral("셀에서고침"));
        f.prompter.yes();
        s.button("수정")->click();
        QCOMPARE(f.prompter.last().title, QStringLiteral("삭제 확인"));
        QCOMPARE(f.prompter.last().text, QStringLiteral("0002를 수정 합니까?"));
        // D14_MINSU0, type, 비고1 and s_date are not among the values edited here, so the row must
        // be updated in place; deleting and inserting it again would lose them. The null ks구분 is
        // written as 0, the stored form of KS.
        QCOMPARE(f.salesValue("select d14_name, 혼합물종류, D14_MINSU0, type, 비고1, s_date, ks구분 from tovr140 where d14_code = '0002'"),
                 QStringLiteral("셀에서고침|가열|11|타입|비고|2026-01-01|0"));
        QCOMPARE(f.salesValue("select count(*) from tovr140"), QStringLiteral("2"));

        // A code no product has is stored as a new product.
        s.box("규격코드")->setText("0100");
        f.prompter.yes();
        s.button("수정")->click();
        QCOMPARE(f.salesValue("select d14_name from tovr140 where d14_code = '0100'"), QStringLiteral("셀에서고침"));

        // Answered No, or an empty code: nothing changes.
        s.box("규격명")->setText("안바뀜");
        f.prompter.no();
        s.button("수정")->click();
        // An empty code is refused before any question, so the last message is the refusal and not
        // a request to confirm.
        s.box("규격코드")->clear();
        s.button("수정")->click();
        QCOMPARE(f.prompter.last().text, QStringLiteral("규격코드를 입력 하세요!"));
        QCOMPARE(f.salesValue("select count(*) from tovr140 where d14_name = '안바뀜'"), QStringLiteral("0"));
    }

    void failedModificationKeepsTheProduct()
    {
        RegisterFixture f;
        addProduct(f, "0001");
        // The trigger aborts any update of the table, which makes the store fail after the
        // operator has said yes. The old name and type must both survive.
        QCOMPARE(f.sales("create trigger no_update before update on tovr140 begin select raise(abort, 'locked'); end"), 1);
        f.prompter.yes();
        QVERIFY(!modifyProduct(*f.ctx, {{"d14_code", "0001"}, {"d14_name", "바뀜"}}));
        QCOMPARE(f.prompter.last().text, QStringLiteral("수정 실패!"));
        QCOMPARE(f.salesValue("select d14_name, type from tovr140"), QStringLiteral("밀입도13|타입"));
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("highlighted");  // empty: no row
        // Deleting the first product leaves no row highlighted, while deleting 0003 puts the
        // highlight on 0002, the row before it.
        QTest::newRow("first product") << "0001" << true << QStringList{"0001를 삭제 합니까?"} << "0002,0003" << "";
        QTest::newRow("other product") << "0003" << true << QStringList{"0003를 삭제 합니까?"} << "0001,0002" << "0002";
        QTest::newRow("answered no") << "0002" << false << QStringList{"0002를 삭제 합니까?"} << "0001,0002,0003" << "0002";
        // A full code that no row has ends without question or message and clears the highlight;
        // the two cases below show a message and keep the first row highlighted.
        QTest::newRow("code in no row") << "0009" << true << QStringList{} << "0001,0002,0003" << "";
        // A code that only begins listed ones, or none at all, names nothing to delete.
        QTest::newRow("prefix") << "000" << true << QStringList{"삭제된 자료가 없습니다!"} << "0001,0002,0003" << "0001";
        QTest::newRow("empty code") << "" << true << QStringList{"삭제된 자료가 없습니다!"} << "0001,0002,0003" << "0001";
    }
    void deletion()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(QString, remaining);
        QFETCH(QString, highlighted);
        RegisterFixture f;
        for (const char* c : {"0001", "0002", "0003"}) addProduct(f, c);
        ProductRegisterScreen s(*f.ctx);
        gridcells::test(s.grid());
        s.box("규격코드")->setText(typed);
        answer ? f.prompter.yes() : f.prompter.no();
        s.button("삭제")->click();
        // The whole list of messages is compared, so a successful deletion may show nothing beyond
        // its question.
        QCOMPARE(f.prompter.texts(), shown);
        QCOMPARE(f.salesRows("select d14_code from tovr140 order by d14_code").join(u','), remaining);
        QCOMPARE(s.highlighted(), highlighted.isEmpty() ? -1 : rowOf(s, highlighted));
    }

    void closingReReadsTheSharedViewOnlyByTheButton()
    {
        RegisterFixture f;
        addProduct(f, "0001");
        // Puts a snapshot of the table into work area 6. It is taken while one product exists, so
        // after the second insert a count of 1 means a stale view and 2 means one that was read
        // again.
        auto view = [&] {
            std::unique_ptr<tables::MemoryCursor> c;
            f.ctx->sql().select(f.ctx->state.nhnd, "select * from tovr140", QVariantMap{}, c);
            f.ctx->data().open(6, "im_baehap", std::move(c));
        };
        view();
        addProduct(f, "0002");
        {
            ProductRegisterScreen s(*f.ctx);
            gridcells::test(s.grid());
            s.show();
            QCOMPARE(f.ctx->state.work_flag, QStringLiteral("work"));
            // Esc closes the screen and clears work_flag just as well, but leaves the shared view
            // at its one old row.
            QTest::keyClick(&s, Qt::Key_Escape);
            QVERIFY(!s.isVisible());
            QCOMPARE(f.ctx->state.work_flag, QString());
        }
        QCOMPARE(f.ctx->data().area("im_baehap")->recordCount(), 1);
        ProductRegisterScreen s(*f.ctx);
        gridcells::test(s.grid());
        s.show();
        s.button("닫기")->click();
        // The view is replaced in the same work area, so code that addresses it by number 6 still
        // finds it.
        QCOMPARE(f.ctx->data().areaOf("im_baehap"), 6);
        QCOMPARE(f.ctx->data().area("im_baehap")->recordCount(), 2);
        QCOMPARE(f.ctx->state.finame, QString());
    }
};

QTEST_MAIN(ProductTests)
#include "tst_products.moc"
