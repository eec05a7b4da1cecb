// The ready-mix plan-entry panel Yej_input1: numbering in the day plan file under its lock,
// loading, the quantity cap, modification and deletion, the console's plan-work switch, the
// boxes the order sheets fill by name; and the water-truck day file read by python3-dbf.
#include "masterdata/PickProtocol.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "readymix/Console.h"
#include "readymix/DayPlanEntry.h"
#include "readymix/screens/PlanEntryPanel.h"
#include "readymix/screens/ReadymixConsole.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <thread>

using namespace readymix;

namespace {

// Counts the calls that the panel code makes back to its host. The counts run through a whole test
// and are not reset, so a check compares them with all the calls made so far.
struct Host : PlanPanelHost {
    int totals = 0, refreshed = 0, ended = 0;
    void tot_yejung() override { ++totals; }
    void refreshPlanGrid() override { ++refreshed; }
    void endPlanWork() override { ++ended; }
};

// A ready-mix station with today's fresh day plan file in area 10 and the products in area 6.
struct PlanStation : testsupport::ContextFixture {
    Host host;
    PlanStation() : ContextFixture(Edition::ReadyMix)
    {
        // The local tables and the day files must be in the folder first: area 10 then opens the
        // plan file that ye() names.
        shell::ensureLocalTables(ctx->folder);
        shell::makeReadymixDayFiles(ctx->folder, clock.today());
        // Opened shared, because rows() and the two-station test open the same file again while
        // area 10 still holds it.
        ctx->data().openTable(10, QStringLiteral("chul_yejung"), ye(), tables::OpenMode::Shared);
        openMaster(*ctx, 6, QStringLiteral("im_baehap"), QStringLiteral("MADBF\\BAEHAP.DBF"));
        // The append order matters to specPick, which expects 1-240 before 1-210 in the pick list
        // and picks by position.
        tables::Cursor& products = *ctx->data().area(6);
        for (const auto& [code, name] : {std::pair{"1-240", "25-24-150"}, {"1-210", "25-21-120"}, {"2-180", "19-18-80"}})
            products.appendRecord({{"d14_code", code}, {"d14_name", name}});
    }
    QString ye() const { return ctx->folder.resolve(shell::planDayFile(clock.today())); }
    tables::Cursor& plans() { return *ctx->data().area(10); }

    // A plan of the station's entity.
    void plan(int code, const char* ye, const char* ch = "0")
    {
        // jan starts equal to ye even when ch is not 0. A plan of 20.00 with 3.00 shipped
        // therefore begins with jan 20.00, and loadModifyDelete sees it change only when the plan
        // is stored again.
        plans().appendRecord({{"code", code}, {"ye", ye}, {"ch", ch}, {"jan", ye}, {"saho", QStringLiteral("한국건설")},
                              {"scode", "1200"}, {"bcode", "1-240"}, {"법인코드", "001"}, {"gno", "G1"}, {"fly", "5"}});
    }
    // Fills the boxes in the order of a user's work. Entering and leaving the number box comes
    // first, because leaving may load a plan into the boxes; the values set afterwards stand. The
    // order number is left alone, and refusals relies on that for its client 2100.
    PlanBoxes typed(int number, const char* client = "1200")
    {
        PlanBoxes b;
        b.number = number;
        enterNumberBox(*ctx, b);
        leaveNumberBox(*ctx, b);
        b.clientCode = QString::fromLatin1(client);
        b.clientName = QStringLiteral("한국건설");
        b.siteCode = QStringLiteral("0101");
        b.siteName = QStringLiteral("시청현장");
        b.specCode = QStringLiteral("1-240");
        b.specName = QStringLiteral("25-24-150");
        b.ye = Decimal::parse(QStringLiteral("40"));
        b.kind = QStringLiteral("3");
        return b;
    }
    // Registers as Yes, then No to going on; gives the number taken.
    int registerNew(PlanBoxes b)
    {
        // The answer must be queued before the call that asks. The boxes are a copy, so the
        // caller's own keep the typed number and the number taken comes back only as the result;
        // -1 matches no plan number, so a failed store shows up in the comparison.
        prompter.yes();
        if (registerPlan(*ctx, b, host) != PlanSave::Stored) return -1;
        return b.number;
    }
    // code:법인코드:hon:ye:jan of the live rows in the file.
    QStringList rows()
    {
        // Reads through a second handle instead of area 10, so it shows what has reached the file
        // and is not bound by the filter of area 10. That is why the blank plan of a fresh file
        // appears here as the first entry, 1::0:0.00:0.00. Deleted records are passed over.
        QStringList out;
        auto t = tables::Table::open(ye());
        for (int r = 1; r <= t->recordCount(); ++r)
            t->readRecord(r, [&](const tables::Cursor& c) {
                if (c.isDeleted()) return;
                // The first arg() fills %1 alone; the second fills %2 to %5 in a single pass, so a
                // percent sign inside a field's text is not taken for another place marker.
                out << QStringLiteral("%1:%2:%3:%4:%5")
                           .arg(c.integer(u"code"))
                           .arg(c.trimmed(u"법인코드"), QString::number(c.integer(u"hon")), c.number(u"ye").toString(2),
                                c.number(u"jan").toString(2));
            });
        return out;
    }
};

}  // namespace

// Each test builds its own PlanStation, so plan numbers, queued answers and host counts start
// afresh and the tests can run in any order.
class PlanEntryTest : public QObject {
    Q_OBJECT

private slots:
    // A new plan gets the highest live number of the entity plus 1, whatever number was typed:
    // typing 1, 0 and 7 gives 1, 2 and, once plan 2 is deleted, 2 again.
    void numbering()
    {
        PlanStation st;
        // The blank plan 1 of the fresh file has no entity; the filter hides it.
        PlanBoxes b = st.typed(1);
        QCOMPARE(b.title, kNewPlanTitle);
        QCOMPARE(st.registerNew(b), 1);
        QCOMPARE(st.prompter.last().text, QStringLiteral("예정 등록 합니까?"));
        QCOMPARE(st.registerNew(st.typed(0)), 2);
        // The kind box said 3; the stamp gives the station's kind less 1.
        QCOMPARE(st.rows(), (QStringList{"1::0:0.00:0.00", "1:001:0:40.00:40.00", "2:001:0:40.00:40.00"}));
        // The blank row is record 1 and the two new plans are records 2 and 3, so recpos is the
        // record of the plan stored last, not its plan number.
        QCOMPARE(st.ctx->state.recpos, 3);
        QVERIFY(st.host.totals == 2 && st.host.refreshed == 2);

        // After the highest plan is deleted its number is taken again.
        st.prompter.yes();
        // Only the number is filled in, since deletion finds its plan by the number box.
        PlanBoxes two;
        two.number = 2;
        QCOMPARE(deleteTypedPlan(*st.ctx, two, st.host), PlanDelete::Deleted);
        QCOMPARE(st.registerNew(st.typed(7)), 2);

        // Going on offers the next number; No ends plan work.
        st.prompter.yes();
        QCOMPARE(continuePlanWork(*st.ctx, st.host), std::optional<int>(3));
        QCOMPARE(st.prompter.last().text, kContinueQuestion);
        st.prompter.no();
        // No gives an empty optional and calls endPlanWork once. The Yes before it must not have
        // called it, or the count would be 2.
        QVERIFY(!continuePlanWork(*st.ctx, st.host));
        QCOMPARE(st.host.ended, 1);
    }

    // Finding the highest number and appending the row must happen under one lock. If the lock
    // were released between the two, both stations could read the same highest number and store
    // the same plan number.
    void twoStationsAtOnce()
    {
        PlanStation st;
        // Two stations, each with its own handle on the file, registering at the same time.
        constexpr int each = 25;
        // One list for each thread, so neither appends to the other's and the lists need no lock;
        // they are read only after both joins.
        QList<int> taken[2];
        auto station = [&](int i) {
            // The handle is opened inside the thread, so the stations share nothing but the file,
            // as two separate machines would.
            auto file = tables::Table::open(st.ye(), tables::OpenMode::Shared);
            // With 50 appends competing for one lock, a station has to keep trying until its turn
            // comes; giving up early would leave its list short.
            file->setLockRetries(2000);
            for (int n = 0; n < each; ++n)
                taken[i] << appendNumberedPlan(*file, QStringLiteral("001"), {{"법인코드", "001"}, {"saho", "동시"}});
        };
        std::thread a(station, 0), b(station, 1);
        a.join();
        b.join();
        QList<int> all = taken[0] + taken[1];
        // The order in which the stations take turns is open, so the numbers are sorted first. A
        // number given twice or left out then breaks the match with 1 to 50. The count starts at 1
        // because the blank row has no entity.
        std::sort(all.begin(), all.end());
        QList<int> expected;
        for (int n = 1; n <= 2 * each; ++n) expected << n;
        QCOMPARE(all, expected);
    }

    void loadModifyDelete()
    {
        PlanStation st;
        // Plan 5 has 3.00 shipped and plan 6 has none, so the first meets the shipment rules while
        // the second gets as far as the deletion question.
        st.plan(5, "20.00", "3.00");
        st.plan(6, "12.00");
        // A plan with shipments loads behind the cover.
        PlanBoxes b;
        b.number = 5;
        enterNumberBox(*st.ctx, b);
        QCOMPARE(leaveNumberBox(*st.ctx, b), PlanLoad::LoadedShipped);
        QCOMPARE(st.prompter.last().text, kShippedLoaded);
        QCOMPARE(int(st.prompter.last().icon), int(prompt::Icon::Stop));
        QCOMPARE(b.title, kModifyPlanTitle);
        QCOMPARE(st.ctx->state.ggno, QStringLiteral("G1"));
        QCOMPARE(st.ctx->state.ffly.toString(0), QStringLiteral("5"));
        // Shipments block deletion but not a change of quantity: the same plan is stored with a
        // new quantity just below.
        QCOMPARE(deleteTypedPlan(*st.ctx, b, st.host), PlanDelete::Refused);
        QCOMPARE(st.prompter.last().text, kShippedNoDelete);
        // Only the quantity changed: the row keeps the rest and its jan follows.
        b.ye = Decimal::parse(QStringLiteral("25"));
        st.prompter.yes();
        QCOMPARE(registerPlan(*st.ctx, b, st.host), PlanSave::Stored);
        QCOMPARE(st.prompter.last().text, QStringLiteral("수정 등록 합니까?"));
        // jan is the new quantity less what was shipped: 25.00 - 3.00 = 22.00. Plan 6 stays as it
        // was, and mid(1) drops the blank row.
        QCOMPARE(st.rows().mid(1), (QStringList{"5:001:0:25.00:22.00", "6:001:0:12.00:12.00"}));
        // Moves area 10 to plan 5, since the two checks after it read the current record.
        QVERIFY(st.plans().locate([](const tables::Cursor& c) { return c.integer(u"code") == 5; }));
        QCOMPARE(st.plans().trimmed(u"saho"), QStringLiteral("한국건설"));
        QCOMPARE(st.plans().trimmed(u"fly"), QStringLiteral("5"));

        // Deleting asks with the number, and a number no plan has says nothing.
        b.number = 6;
        st.prompter.no();
        QCOMPARE(deleteTypedPlan(*st.ctx, b, st.host), PlanDelete::Cancelled);
        // The number is padded to two places, hence the blank before the 6.
        QCOMPARE(st.prompter.last().text, QStringLiteral("예정( 6)을 삭제합니까?\n\n예정 번호를 필히 확인하세요."));
        QCOMPARE(st.prompter.last().title, QStringLiteral("예정삭제확인"));
        // The count is kept because last() would still give the earlier question if the missing
        // plan showed nothing, so it could not prove silence.
        const int shown = int(st.prompter.shown().size());
        b.number = 9;
        QCOMPARE(deleteTypedPlan(*st.ctx, b, st.host), PlanDelete::NotFound);
        QCOMPARE(int(st.prompter.shown().size()), shown);
    }

    // The first digit of the client code decides: 2100 needs an order number, while 3100 gets past
    // that check to the question.
    void refusals()
    {
        PlanStation st;
        PlanBoxes b = st.typed(1, "2100");
        QCOMPARE(registerPlan(*st.ctx, b, st.host), PlanSave::Refused);
        QCOMPARE(st.prompter.last().text, kOrderNumberMissing);
        QVERIFY(st.prompter.last().title.isEmpty());
        // A client '3…' may go without one; No at the question writes nothing.
        b = st.typed(1, "3100");
        st.prompter.no();
        QCOMPARE(registerPlan(*st.ctx, b, st.host), PlanSave::Cancelled);
        // The one row is the blank plan of the fresh file, so neither the refusal nor the No has
        // stored anything.
        QCOMPARE(st.rows().size(), 1);
    }

    // The order allots 100.00 and 70.00 went out two days ago, so 30.00 is left and the typed
    // 40.00 is lowered to 30.00. The 5.00 shipped today is shown on its own line and is not taken
    // off the 30.00.
    void quantityCap()
    {
        PlanStation st;
        const QString insert = QStringLiteral(
            "insert into yejung (법인코드, 공장코드, code, hon, date, scode, hcode, bcode, ye, ch, jan, order_no) "
            "values ('001', '001', ?c, 0, ?d, '2100', '0101', '1-240', 100, ?ch, 0, 'K-7')");
        QCOMPARE(st.shipment(insert, {{"c", 1}, {"d", st.clock.today().addDays(-2)}, {"ch", "70.00"}}), 1);
        QCOMPARE(st.shipment(insert, {{"c", 2}, {"d", st.clock.today()}, {"ch", "5.00"}}), 1);
        using tables::FieldType;
        // The order table is built in memory and filled before the move into area 20; after the
        // move the session owns it and this pointer is empty.
        auto orders = std::make_unique<tables::MemoryCursor>(tables::Structure{
            {"D18_ORDER", FieldType::Character, 12, 0}, {"D11_code", FieldType::Character, 6, 0},
            {"D16_code", FieldType::Character, 6, 0}, {"D14_code", FieldType::Character, 6, 0},
            {"D18_Qty", FieldType::Numeric, 10, 2}});
        orders->appendRecord({{"D18_ORDER", "K-7"}, {"D11_code", "2100"}, {"D18_Qty", "100.00"}});
        st.ctx->data().open(20, QStringLiteral("k18a"), std::move(orders));

        PlanBoxes b = st.typed(1, "2100");
        // The blanks around the number check that it is trimmed before the order and its shipments
        // are looked up.
        b.orderNo = QStringLiteral(" K-7 ");
        QVERIFY(capQuantity(*st.ctx, b));
        const auto& shown = st.prompter.shown();
        // Two messages were shown, the figures first and the warning last, so the figures are
        // second from the end.
        QCOMPARE(shown[shown.size() - 2].text, QStringLiteral("배 정 량 :=    100.00\n출 하 량 :=     70.00\n최대잔량 :=     30.00\n\n"
                                                             "금일 출하량 :=      5.00"));
        QCOMPARE(shown[shown.size() - 2].title, QStringLiteral("확인"));
        QCOMPARE(int(shown[shown.size() - 2].icon), int(prompt::Icon::Question));
        QCOMPARE(st.prompter.last().text,
                 QStringLiteral("주문량이 잔량을 초과 합니다.\n\n예정량을 [ 30.00 ㎥ ] 이하로 하여야 합니다."));
        QCOMPARE(b.ye.toString(2), QStringLiteral("30.00"));
        // A private client is not capped.
        st.prompter.clear();
        b = st.typed(1, "1200");
        QVERIFY(capQuantity(*st.ctx, b));
        QVERIFY(st.prompter.shown().isEmpty());
        QCOMPARE(b.ye.toString(2), QStringLiteral("40.00"));
    }

    // The typed text may stand anywhere in the code: -2 is found in 1-240 and 1-210 but not in
    // 2-180. The answer counts from 0, so 1 takes the second line.
    void specPick()
    {
        PlanStation st;
        PlanBoxes b;
        b.specCode = QStringLiteral("-2");
        st.prompter.answer(1);
        pickSpec(*st.ctx, b);
        QCOMPARE(st.prompter.last().title, QStringLiteral(" > 배합 자료  < "));
        QCOMPARE(st.prompter.last().options, (QStringList{"1-240|25-24-150", "1-210|25-21-120"}));
        QCOMPARE(b.specCode + b.specName, QStringLiteral("1-21025-21-120"));
        b.specCode = QStringLiteral("9-9");
        pickSpec(*st.ctx, b);
        // Without a match both boxes are emptied, so the name of the earlier pick does not stay
        // beside a code it does not belong to.
        QVERIFY(b.specCode.isEmpty() && b.specName.isEmpty());
    }

    void onTheConsole()
    {
        PlanStation st;
        st.ctx->state.yyejung = QStringLiteral("Y");
        // The steps are run by hand, in the order given, before the console is built on the tables
        // they load.
        for (const readymix::LoadStep& step : readymix::consoleLoadSteps(*st.ctx, st.clock.today())) step.run();
        ReadymixConsole console(*st.ctx, {}, false);
        PlanEntryPanel* panel = console.findChild<PlanEntryPanel*>(QStringLiteral("Yej_input1"));
        // The panel exists from the start and is only hidden. isHidden() asks for the panel's own
        // flag, so the check works even if the console window is not on screen.
        QVERIFY(panel && panel->isHidden());
        console.findChild<QCheckBox*>(QStringLiteral("Check4"))->click();
        QVERIFY(!panel->isHidden());
        QCOMPARE(st.ctx->state.work, 0);
        // The order sheets and the pick forms write into the boxes by name.
        for (const auto& [path, value] : {std::pair{"yej_input1.TEXT18", "2100"}, {"yej_input1.TEXT21", "시청현장"},
                                          {"yej_input1.TEXT39", "K-7"}, {"yej_input1.TEXT25", "25-24-150"}})
            QVERIFY(masterdata::writeControl(&console, QString::fromUtf8(path), QString::fromUtf8(value)));
        QCOMPARE(panel->boxes().orderNo, QStringLiteral("K-7"));
        QCOMPARE(panel->boxes().siteName, QStringLiteral("시청현장"));
        // A plan with shipments leaves only the number, quantity, contact, waybill text and 등록 in reach.
        st.plans().appendRecord({{"code", 4}, {"ye", "10"}, {"ch", "2"}, {"법인코드", "001"}});
        panel->box(QStringLiteral("Text17"))->setText(QStringLiteral("4"));
        // setText() does not make a box lose focus, so leaving the number box is called directly.
        panel->numberLeft();
        QVERIFY(panel->covered());
        for (const char* n : {"Text17", "Text26", "Text35", "Text36"}) QVERIFY(panel->box(QString::fromUtf8(n))->isEnabled());
        for (const char* n : {"Text18", "Text19", "Text24", "Text32"}) QVERIFY(!panel->box(QString::fromUtf8(n))->isEnabled());
        QVERIFY(panel->button(QStringLiteral("Command2"))->isEnabled() && !panel->button(QStringLiteral("Command3"))->isEnabled());
        QCOMPARE(panel->box(QStringLiteral("Text1"))->text(), kModifyPlanTitle);
        panel->box(QStringLiteral("Text17"))->setText(QStringLiteral("9"));
        panel->numberLeft();
        // A number without a plan must lift the cover again, or the boxes would stay locked for
        // the new plan.
        QVERIFY(!panel->covered() && panel->box(QStringLiteral("Text24"))->isEnabled());
        // 취소 unticks the switch and hides the panel.
        panel->button(QStringLiteral("Command4"))->click();
        QVERIFY(panel->isHidden());
        QVERIFY(!console.findChild<QCheckBox*>(QStringLiteral("Check4"))->isChecked());
        QCOMPARE(st.ctx->state.work, 1);
    }

    void waterDayFileReadByPythonDbf()
    {
        PlanStation st;
        const QDate day = st.clock.today();
        QVERIFY(makeWaterDayFile(st.ctx->folder, day));
        {
            // The handle lives only in this block, so the file is closed before the Python process
            // reads it.
            auto t = tables::Table::open(st.ctx->folder.resolve(waterDayFile(day)), tables::OpenMode::Shared);
            t->appendRecord({{"CNO", "0057"}, {"NAME", QStringLiteral("김기사")}, {"WA_NUGE1", 1}, {"DATE", day}});
            t->appendRecord({{"CNO", "0012"}, {"NAME", QStringLiteral("이기사")}, {"WA_NUGE1", 1}});
            // A second trip counted in place.
            t->go(1);
            t->replace(u"WA_NUGE1", 2);
            t->replace(u"CHECK", QStringLiteral("물차"));
        }
        QByteArray out, err;
        const int rc = testsupport::run(testsupport::systemPython(),
                                        {QStringLiteral(DBF_SCRIPT), "read", st.ctx->folder.resolve(waterDayFile(day))}, &out, &err);
        // Only a missing module skips the test; another failure of the script reaches the next
        // check with its error text.
        if (rc != 0 && err.contains("No module named")) QSKIP("python3-dbf is not installed");
        QVERIFY2(rc == 0, err.constData());
        QStringList rows = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
        // Keeps the lines with field=value pairs, one for each record, and drops whatever else the
        // script prints.
        rows.removeIf([](const QString& l) { return !l.contains(u'='); });
        QCOMPARE(rows.size(), 2);
        for (const char* part : {"CNO=0057", "NAME=김기사", "WA_NUGE1=2", "CHECK=물차", "DATE=2026-12-26"})
            QVERIFY2(rows[0].contains(QString::fromUtf8(part)), qPrintable(rows[0]));
        QVERIFY2(rows[1].contains(QStringLiteral("CNO=0012")), qPrintable(rows[1]));
    }
};

// Creates the application object that the widgets of onTheConsole need before the tests run.
QTEST_MAIN(PlanEntryTest)
#include "tst_plan_entry.moc"
