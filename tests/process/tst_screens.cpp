// The set-up screens and the reading screen as the operator uses them: the set opened,
// a set chosen, the tables fresh at every opening, the code search, a design added, a
// cell outside its pattern, a design marked deleted, a missing settings table, and the
// reading screen opened from "자료읽기".
#include "context/RegistryKeys.h"
#include "platform/ui/CursorTableModel.h"
#include "process/Reading.h"
#include "process/screens/ReadingScreen.h"
#include "process/screens/SetUpScreen.h"

#include "support/GridCells.h"
#include "UnitFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace process;
using namespace unittest;

namespace {

struct Screens : UnitFixture {
    explicit Screens(const QString& unit = QStringLiteral("1")) : UnitFixture(unit)
    {
        registerSetUpScreens(ctx->screens);
        registerReadingScreens(ctx->screens);
        ctx->state.amsx = QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        folder();
        designs({design("0100", QStringLiteral("BB-100")), design("0012", QStringLiteral("WC-12")),
                 design("0001", QStringLiteral("WC-1"), {{"m40", "120"}})});
    }

    // Opens the unit's set-up screen and runs `body` on it; the screen then closes by Esc.
    void withSetUp(const std::function<void(SetUpScreen&)>& body)
    {
        flush();
        modals.on(kSetUpInstance, [&](QObject& w) {
            auto& s = static_cast<SetUpScreen&>(w);
            gridcells::test(s.designGrid());
            body(s);
            s.reject();
            return 0;
        });
        QVERIFY(ctx->screens.open(hogi == u"2" ? keys::production2 : keys::production1, *ctx));
    }

    int rowsOf(const QString& alias) const
    {
        tables::Cursor* c = ctx->data().area(alias);
        return c ? c->recordCount() : -1;
    }
};

}  // namespace

class ScreensTest : public QObject {
    Q_OBJECT

private slots:
    // sx empty or '0' opens set 1; the grids show the set and RAND's two rows.
    void opensSetOne_data()
    {
        QTest::addColumn<QString>("sx");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
    }
    void opensSetOne()
    {
        QFETCH(QString, sx);
        Screens f;
        f.write(f.unitTable("PP"), {{{"sx", sx}}});
        f.withSetUp([&](SetUpScreen& s) {
            QCOMPARE(s.setList()->currentText(), QStringLiteral("1"));
            QCOMPARE(f.ctx->state.mmsx, QStringLiteral("1"));
            QCOMPARE(f.ctx->state.mmsx_org, QStringLiteral("1"));
            QCOMPARE(s.windowTitle(), QStringLiteral("Brisel(1) 기초관리"));
            QCOMPARE(gridcells::columns(s.designGrid()), 31);  // the delete mark and 30 columns
            QCOMPARE(gridcells::rows(s.designGrid()), 3);
            QCOMPARE(gridcells::cell(s.designGrid(), 0, 1), QStringLiteral("0001"));  // code order
            QCOMPARE(gridcells::header(s.designGrid(), 5), QStringLiteral("G1"));
            QCOMPARE(gridcells::rows(s.toleranceGrid()), 2);
            QCOMPARE(gridcells::header(s.lastDigitGrid(), 13), QStringLiteral("기본톤수"));
            QCOMPARE(gridcells::cell(s.lastDigitGrid(), 0, 13), QStringLiteral("3.0"));
            QCOMPARE(f.ctx->state.ddate, f.clock.today());
        });
    }

    // Choosing set 3 writes it into every PP row; the next opening opens set 3.
    void choosesSet()
    {
        Screens f;
        f.write(f.unitTable("PP"), {{{"sx", "1"}}, {{"sx", "1"}, {"TIME", "1200"}}});
        f.withSetUp([&](SetUpScreen& s) {
            s.setList()->setCurrentText(QStringLiteral("3"));
            s.applySet();
            QCOMPARE(f.prompter.last().text, QStringLiteral("MDBF\\ascon3 배합 자료가 없어 새로 만들었습니다."));
            QCOMPARE(f.ctx->state.mmsx_org, QStringLiteral("3"));
            QCOMPARE(gridcells::rows(s.designGrid()), 0);
        });
        QCOMPARE(column(f.read(f.unitTable("PP")), "SX"), (QStringList{"3", "3"}));
        f.withSetUp([&](SetUpScreen&) {
            QCOMPARE(f.ctx->data().table(area::Design)->path(), f.ctx->folder.resolve(mixSetTable(QStringLiteral("3"))));
        });
    }

    // HAB empty, REV and SUPPAN fresh copies of their templates after every opening.
    void freshTablesAtOpening()
    {
        Screens f;
        f.flush();
        for (const char* name : {"HAB", "REV", "SUPPAN"}) {
            auto t = tables::Table::open(f.ctx->folder.resolve(f.unitTable(name)));
            t->appendBlank();
        }
        f.withSetUp([&](SetUpScreen&) {
            QCOMPARE(f.rowsOf(QStringLiteral("HAB")), 0);
            QCOMPARE(f.rowsOf(QStringLiteral("REV")), 0);
            QCOMPARE(f.rowsOf(kSuppanAlias), 0);
            QVERIFY(f.ctx->data().table(QStringLiteral("HAB"))->isExclusive());
            QCOMPARE(f.ctx->data().table(kSuppanAlias)->structure(),
                     tables::Table::open(f.ctx->folder.resolve(templateTable(f.hogi, kSuppanAlias)))->structure());
        });
        QCOMPARE(f.ctx->data().area(area::Rev), nullptr);  // closed with the screen
        // The areas the screen leaves open are taken again at the next opening.
        f.ctx->data().table(QStringLiteral("HAB"))->appendBlank();
        f.ctx->data().table(kSuppanAlias)->appendBlank();
        f.withSetUp([&](SetUpScreen&) {
            QCOMPARE(f.rowsOf(QStringLiteral("HAB")), 0);
            QCOMPARE(f.rowsOf(kSuppanAlias), 0);
        });
    }

    void codeSearch()
    {
        Screens f;
        f.withSetUp([&](SetUpScreen& s) {
            s.codeSearch()->setText(QStringLiteral("12"));
            s.searchCode();
            QCOMPARE(f.ctx->data().area(kDesignAlias)->trimmed(u"code"), QStringLiteral("0012"));
            QCOMPARE(gridcells::currentRow(s.designGrid()), 1);
            s.codeSearch()->setText(QStringLiteral("77"));
            s.searchCode();
            QCOMPARE(f.ctx->data().area(kDesignAlias)->trimmed(u"code"), QStringLiteral("0001"));
        });
    }

    // "배합추가" answered Yes: a blank design at the top; a cell outside its pattern is
    // refused naming the column; the delete mark marks a design.
    void designGridEdits()
    {
        Screens f;
        f.withSetUp([&](SetUpScreen& s) {
            f.prompter.yes();
            s.findChild<QPushButton*>(QStringLiteral("배합추가"))->click();
            QCOMPARE(gridcells::rows(s.designGrid()), 4);
            QCOMPARE(gridcells::cell(s.designGrid(), 0, 1), QString());

            QVERIFY(!gridcells::edit(s.designGrid(), 1, 5, QStringLiteral("12345")));  // G1: up to 4 digits
            QCOMPARE(f.prompter.last().text, QStringLiteral("G1: 입력 형식에 맞지 않습니다."));
            QCOMPARE(gridcells::cell(s.designGrid(), 1, 5), QStringLiteral("120"));
            QVERIFY(!gridcells::edit(s.designGrid(), 1, 13, QStringLiteral("1234.5")));  // AP: 3 digits and 1 decimal
            QVERIFY(gridcells::edit(s.designGrid(), 1, 5, QStringLiteral("1234")));

            QVERIFY(s.designModel()->toggleDeleteMark(2));
            QVERIFY(s.designModel()->isMarkedDeleted(2));
        });
        const QList<Record> designs = f.read(mixSetTable(QStringLiteral("1")));
        QCOMPARE(designs.size(), 4);
        QCOMPARE(designs[2].value("M40"), QStringLiteral("1234"));
    }

    // A missing settings table: the error box names it, nothing is made, no area
    // changes and the screen does not open.
    void missingSettingsTable()
    {
        Screens f;
        f.flush();
        QFile::remove(f.ctx->folder.resolve(f.unitTable("RAND")));
        QFile::remove(f.ctx->folder.resolve(templateTable(f.hogi, QStringLiteral("REV"))));
        f.ctx->data().open(60, QStringLiteral("A_송장누계"),
                           std::make_unique<tables::MemoryCursor>(tables::Structure{{QStringLiteral("x"), tables::FieldType::Character, 1, 0}}));
        f.prompter.yes();
        QVERIFY(f.ctx->screens.open(keys::production1, *f.ctx));
        QVERIFY(f.modals.ran().isEmpty());
        QCOMPARE(f.prompter.last().title, QStringLiteral("에러 발생"));
        QVERIFY(f.prompter.last().text.contains(QStringLiteral("dat1\\SDBF\\RAND.DBF")));
        QVERIFY(f.prompter.last().text.contains(QStringLiteral("계속 하시겠습니까?")));
        for (int a : {area::Etc, area::Rand, area::Pp, area::Hab, area::Design}) QCOMPARE(f.ctx->data().area(a), nullptr);
        QCOMPARE(f.ctx->data().aliasOf(60), QStringLiteral("A_송장누계"));
        QVERIFY(!f.ctx->folder.exists(templateTable(f.hogi, QStringLiteral("REV"))));
        QVERIFY(!f.ctx->folder.exists(f.unitTable("RAND")));
    }

    // "자료읽기" opens the reading screen, which disables the set-up screen while it is
    // open; its read fills the grid; closing enables the set-up screen again.
    void readingFromSetUp()
    {
        Screens f;
        f.attachSales();
        f.sales("insert into tovr140 (d14_code, d14_name, 혼합물종류) values ('0012', 'WC-1', '가열')");
        f.withSetUp([&](SetUpScreen& s) {
            const auto reading = [&](QObject& w) {
                auto& r = static_cast<ReadingScreen&>(w);
                gridcells::test(r.grid());
                QVERIFY(!s.isEnabled());
                QCOMPARE(r.dateBox()->text(), f.clock.today().toString(QStringLiteral("yyyy.MM.dd")));
                r.dateBox()->setText(QStringLiteral("2024.05.03"));
                r.read();
                QCOMPARE(f.prompter.last().text, QStringLiteral("1 출하 해당일자(2024.05.03) 데이타가 없습니다!!\r\r"));
                QCOMPARE(gridcells::rows(r.grid()), 0);
                f.prompter.yes();
                r.addRow();
                QCOMPARE(gridcells::cell(r.grid(), 0, 1), QStringLiteral("9999"));
                QVERIFY(!gridcells::edit(r.grid(), 0, 1, QStringLiteral("12a")));
                r.switchOrder();
                QCOMPARE(r.orderButton()->text(), QStringLiteral(" 시간대별 정리 "));
                r.accept();
            };
            f.modals.on(kReadingInstance, [&](QObject& w) {
                reading(w);
                return 0;
            });
            s.findChild<QPushButton*>(QStringLiteral("자료읽기"))->click();
            QVERIFY(s.isEnabled());
            QCOMPARE(f.ctx->state.start_date.text(), QStringLiteral("2024.05.03"));
        });
    }

    // The close button: No leaves the screen as it was; Yes closes SUPPAN and REV.
    void closeButton()
    {
        Screens f;
        f.withSetUp([&](SetUpScreen& s) {
            auto* close = s.findChild<QPushButton*>(QStringLiteral("닫기"));
            f.prompter.no();
            close->click();
            QVERIFY(f.ctx->data().area(kSuppanAlias));
            QCOMPARE(s.result(), 0);
            f.prompter.yes();
            close->click();
            QCOMPARE(f.prompter.last().title, QStringLiteral("종료 확인"));
            QCOMPARE(f.ctx->data().area(kSuppanAlias), nullptr);
            QCOMPARE(f.ctx->data().area(area::Rev), nullptr);
            QVERIFY(f.ctx->data().area(area::Rand));
        });
    }

    void unitTwoColumns()
    {
        Screens f(QStringLiteral("2"));
        f.withSetUp([&](SetUpScreen& s) {
            QCOMPARE(s.windowTitle(), QStringLiteral("Brisel(2) 기초관리"));
            QStringList headers;
            for (int c = 5; c <= 16; ++c) headers << gridcells::header(s.designGrid(), c);
            QCOMPARE(headers, (QStringList{"G1", "G2", "G3", "SAND", "ERA", "F1", "F2", "D", "AP", "W1", "W2", "AE1"}));
            QCOMPARE(gridcells::header(s.toleranceGrid(), 6), QStringLiteral("F1"));
            QCOMPARE(f.ctx->data().table(area::Rand)->path(), f.ctx->folder.resolve(f.unitTable("RAND")));
            QVERIFY(f.ctx->data().table(area::Rand)->path().contains(QStringLiteral("dat2")));
        });
    }
};

QTEST_MAIN(ScreensTest)
#include "tst_screens.moc"
