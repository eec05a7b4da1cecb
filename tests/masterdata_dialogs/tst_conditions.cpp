/*
 * Exercises the condition widgets of the masterdata dialogs, mostly by calling their key handlers
 * directly, and reads back what lands in the boxes, the host form and the shared context. A test
 * builds the seeded fixture first, then a bare form with the named members its case needs, and
 * only then the widget, so the context outlives whatever uses it. Entered codes and names are
 * looked up in the seeded rows. Results come back as box text, as checks and grid calls recorded
 * by the form, or as context state. In the handler calls 13 is Enter and -1 is F2.
 */
#include "DialogFixture.h"
#include "context/RegistryKeys.h"

#include "masterdata/Lookups.h"
#include "masterdata/screens/ConditionClasses.h"

#include <QLabel>
#include <QLineEdit>

using namespace masterdata;

namespace {

// A holding form with the members the classes look for.
class HostForm : public QWidget, public ConditionForm {
public:
    // Member names in the order their checks were requested, repeats included, so a test can
    // compare both order and count.
    QStringList checks;
    int grids = 0;
    // The object name decides which box a widget finds, so it has to match the Korean member name
    // exactly. The form becomes the parent and deletes the box, which is why callers may keep
    // plain pointers.
    QLineEdit* add(const char* name, const QString& text = {})
    {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    }
    void checkMember(const QString& m) override { checks << m; }
    // Counts the calls instead of building a grid; choices() reads the count to see that a
    // selection reached the form.
    void 그리드_INI() override { ++grids; }
};

// Seed rows shared by the tests. Expected values depend on them: the "2" given with 212001 is what
// clientBoxes() later finds in 민관, and the product name starts with a blank on purpose of the
// 12-byte case in productBoxes().
struct Conditions : DialogFixture {
    Conditions()
    {
        client(QStringLiteral("112012"), QStringLiteral("한빛산업"));
        client(QStringLiteral("212001"), QStringLiteral("도청"), {}, {}, QStringLiteral("2"));
        client(QStringLiteral("400120"), QStringLiteral("개인고객"));
        site(QStringLiteral("212001"), QStringLiteral("0003"), QStringLiteral("도로공사"));
        sales(QStringLiteral("insert into tovr140 (d14_code, d14_name, D14_GOAN1) values ('0007', ' 밀입도 아스콘 13mm 표층', 51000)"));
    }
};

}  // namespace

// Qt Test runs the private slots in declaration order. Each one builds its own fixture and form,
// so no slot relies on what an earlier one left behind.
class ConditionsTest : public QObject {
    Q_OBJECT
private slots:
    void clientBoxes();
    void siteBoxes();
    void orderNumber();
    void supplierList();
    void productBoxes();
    void rangeBoxes();
    void periodBoxes();
    void choices();
};

void ConditionsTest::clientBoxes()
{
    Conditions f;
    HostForm host;
    QLineEdit* mg = host.add("민관", QStringLiteral("1"));
    auto* msg = new QLabel(QStringLiteral("old"), &host);
    msg->setObjectName(QStringLiteral("msg"));
    ClientSitePanel panel(*f.ctx, &host);
    host.show();
    // Keyboard focus is only granted in an active window, so the test waits for activation before
    // it sets focus and sends keys.
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    panel.clientCode()->setText(QStringLiteral("999999"));
    panel.clientName()->setText(QStringLiteral("도청"));
    panel.clientNameKey(13);  // the code box is filled: nothing
    QCOMPARE(panel.clientCode()->text(), QStringLiteral("999999"));
    QVERIFY(host.checks.isEmpty());

    // Typing one character empties the code, and Enter searches again.
    panel.clientName()->setFocus();
    // With the cursor at the end, the typed blank gives "도청 " rather than replacing text. The
    // search still finds 도청, and the box ends up without the blank.
    panel.clientName()->end(false);
    QTest::keyClick(panel.clientName(), Qt::Key_Space);
    QCOMPARE(panel.clientCode()->text(), QString());
    QCOMPARE(msg->text(), QString());
    QTest::keyClick(panel.clientName(), Qt::Key_Return);
    QCOMPARE(panel.clientCode()->text(), QStringLiteral("212001"));
    QCOMPARE(panel.clientName()->text(), QStringLiteral("도청"));
    QCOMPARE(mg->text(), QStringLiteral("2"));
    // One entry only: the name search that was skipped above requested no check, and the
    // successful one requested exactly one.
    QCOMPARE(host.checks, QStringList{"민관"});
    QCOMPARE(panel.clientName()->background(), QColor(128, 255, 128));

    // A client of class 4 leaves 민관 as it was; its check still runs.
    panel.clientCode()->setText(QStringLiteral("4001"));
    panel.clientCodeKey(13);
    QCOMPARE(panel.clientName()->text(), QStringLiteral("개인고객"));
    QCOMPARE(mg->text(), QStringLiteral("2"));
    QCOMPARE(host.checks.size(), 2);
}

void ConditionsTest::siteBoxes()
{
    Conditions f;
    HostForm host;
    ClientSitePanel panel(*f.ctx, &host);
    panel.clientCode()->setText(QStringLiteral("212001"));
    // A short site code is padded with zeros to four digits, so 3 becomes 0003 before the names
    // are filled in. The client name is filled as well, although only its code was entered.
    panel.siteCode()->setText(QStringLiteral("3"));
    panel.siteCodeKey(13);
    QCOMPARE(panel.siteCode()->text(), QStringLiteral("0003"));
    QCOMPARE(panel.siteName()->text(), QStringLiteral("도로공사"));
    QCOMPARE(panel.clientName()->text(), QStringLiteral("도청"));
    // Nothing found: the boxes stay.
    panel.siteCode()->setText(QStringLiteral("0099"));
    panel.siteCodeKey(13);
    QCOMPARE(panel.siteName()->text(), QStringLiteral("도로공사"));
    // F2 in the site-name box lists the client's sites without a condition.
    panel.siteCode()->clear();
    // This name matches no seeded site, so finding 0003 shows that the text was not used as a
    // filter.
    panel.siteName()->setText(QStringLiteral("없는현장"));
    panel.siteNameKey(-1);
    QCOMPARE(panel.siteCode()->text(), QStringLiteral("0003"));
}

void ConditionsTest::orderNumber()
{
    Conditions f;
    HostForm host;
    host.add("민관", QStringLiteral("1"));
    QLineEdit* no = host.add("순번");
    host.add("적용일자", QStringLiteral("2026.03.05"));
    QString seenClass;
    QDate seenDate;
    // Stands in for the numbering program and records its arguments: first the value of 민관, then
    // the date as yyyy.MM.dd text. Its return value is what should appear in 순번.
    f.ctx->programs.add(keys::makeDocu, [&](AppContext&, const QStringList& args) {
        seenClass = args.value(0);
        seenDate = QDate::fromString(args.value(1), QStringLiteral("yyyy.MM.dd"));
        return QVariant(QStringLiteral("1260305001"));
    });
    ProductPanel panel(*f.ctx, &host);
    panel.codeBox()->setText(QStringLiteral("0007"));
    panel.codeKey(13);
    QCOMPARE(no->text(), QStringLiteral("1260305001"));
    QCOMPARE(seenClass, QStringLiteral("1"));
    QCOMPARE(seenDate, QDate(2026, 3, 5));
    // Private sector: the form's price checks run.
    QCOMPARE(host.checks, QStringList());  // no 단가구분 on this form
}

void ConditionsTest::supplierList()
{
    Conditions f;
    // K2 is inserted before K1 so that the expected list, K1 first, proves the options are sorted
    // and not in insertion order.
    f.sales(QStringLiteral("insert into ger_jaje (k2_code, k2_company) values ('K2', '나골재'), ('K1', '가석산')"));
    HostForm host;
    SupplierPanel panel(*f.ctx, &host);
    // The answer has to be queued before the key call that asks for it. It is a zero-based index,
    // so 1 picks the second option, K2.
    f.prompter.answer(1);
    panel.nameKey(-1);
    QCOMPARE(f.prompter.last().options, (QStringList{"K1|가석산", "K2|나골재"}));
    QCOMPARE(panel.codeBox()->text(), QStringLiteral("K2"));
    QCOMPARE(panel.nameBox()->text(), QStringLiteral("나골재"));
}

void ConditionsTest::productBoxes()
{
    Conditions f;
    HostForm host;
    host.add("민관", QStringLiteral("2"));
    QLineEdit* price = host.add("정상단가");
    ProductPanel panel(*f.ctx, &host);
    panel.codeBox()->setText(QStringLiteral(" 0007"));
    panel.codeKey(13);
    QCOMPARE(f.ctx->state.look_code, QStringLiteral("0007"));
    QCOMPARE(panel.codeBox()->text(), QStringLiteral("0007"));
    // At two bytes per Hangul syllable, the stored leading blank (1), 밀입도 (6), the inner blank (1)
    // and 아스 (4) make 12. The leading blank does not show in the box.
    QCOMPARE(panel.nameBox()->text(), QStringLiteral("밀입도 아스"));  // 12 bytes of the name
    QCOMPARE(price->text(), QStringLiteral("51000"));
    // Private sector with a price class: its checks run in order.
    HostForm other;
    other.add("민관", QStringLiteral("1"));
    other.add("단가구분");
    other.add("적용율");
    // The second panel shares the context, so the 0007 left in look_code by the first lookup is
    // what its F2 search starts from; its own code box is empty. Running this part first would
    // break it.
    ProductPanel p2(*f.ctx, &other);
    p2.codeKey(-1);  // F2 uses LOOK_CODE
    QCOMPARE(p2.codeBox()->text(), QStringLiteral("0007"));
    QCOMPARE(other.checks, (QStringList{"단가구분", "적용율"}));
}

void ConditionsTest::rangeBoxes()
{
    Conditions f;
    HostForm host;
    DisplayModePanel panel(*f.ctx, &host);
    QCOMPARE(panel.text2()->text(), QStringLiteral("000000"));
    QCOMPARE(panel.text9()->text(), QStringLiteral("ZZZZZZ"));
    QCOMPARE(panel.combo2()->currentText(), QStringLiteral("전체"));
    QCOMPARE(panel.combo1()->currentText(), QStringLiteral("거래처별"));
    // Changing the text alone already updates look_code; the key call after it does the search.
    // The fragment 12 occurs in 112012, 212001 and 400120, and the box receives the lowest of
    // them.
    panel.text2()->setText(QStringLiteral("12"));
    QCOMPARE(f.ctx->state.look_code, QStringLiteral("12"));
    panel.rangeKey(panel.text2());
    QCOMPARE(panel.text2()->text(), QStringLiteral("112012"));
}

void ConditionsTest::periodBoxes()
{
    Conditions f;
    HostForm host;
    // Neither box is handed the other; they share just the context and the form, yet a check on
    // one can move the other.
    PeriodDateBox start(*f.ctx, PeriodDateBox::Kind::Start, &host);
    PeriodDateBox end(*f.ctx, PeriodDateBox::Kind::End, &host);
    QCOMPARE(f.ctx->state.s_date.text(), QStringLiteral("2026.12.26"));
    end.setDate(QDate(2024, 5, 1));
    end.check();  // earlier than the start: the start follows it
    QCOMPARE(start.date(), QDate(2024, 5, 1));
    // The opposite case: the start moves to May 10, past the end at May 1, so the end is pulled
    // forward to May 10 and the context dates follow.
    start.setDate(QDate(2024, 5, 10));
    start.check();
    QCOMPARE(end.date(), QDate(2024, 5, 10));
    QCOMPARE(f.ctx->state.s_date.text(), QStringLiteral("2024.05.10"));
    QCOMPARE(f.ctx->state.e_date.text(), QStringLiteral("2024.05.10"));
    QCOMPARE(f.ctx->dialogs.Last_Date, QDate(2024, 5, 10));
    QCOMPARE(f.ctx->dialogs.c_date, QDate(2024, 5, 10));
}

void ConditionsTest::choices()
{
    Conditions f;
    HostForm host;
    ProductKindCombo kind(*f.ctx, &host);
    QCOMPARE(f.ctx->state.jepum_jong, 1);
    QCOMPARE(host.grids, 1);
    // The combo index is zero-based while jepum_jong counts from 1, so index 4 is stored as 5.
    // Construction had already stored 1 and called the grid once.
    kind.choose(4);
    QCOMPARE(f.ctx->state.jepum_jong, 5);
    QCOMPARE(host.grids, 2);
    // Constructing this combo also selects its single entry and calls the grid, which raises the
    // count from 2 to 3. The blanks around the name in tform7 are part of the expected value.
    FirmCombo firm(*f.ctx, &host);
    QCOMPARE(firm.count(), 1);
    QCOMPARE(f.ctx->state.company_jong, 1);
    QCOMPARE(f.ctx->state.tform7, QStringLiteral("  (주)Tarnel환경산업  "));
    QCOMPARE(host.grids, 3);
}

// Widgets need a full QApplication, which this macro creates. The moc include after it is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ConditionsTest)
#include "tst_conditions.moc"
