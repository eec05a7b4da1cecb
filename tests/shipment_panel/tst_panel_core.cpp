// The issue panel's steps on the embedded databases: weights, temperature, time,
// car search, the buffer writer, the issue and the print switch.
#include "PanelFixture.h"

#include "context/RegistryKeys.h"
#include "platform/sql/SessionBridge.h"
#include "shipment/IssuePanelModel.h"
#include "shipment/PlanList.h"

#include <map>

using namespace shipment;

namespace {

// Expected weights are written as text and compared as decimals, so the tests need no tolerance
// for binary fractions.
Decimal dec(const QString& t) { return Decimal::parse(t); }

// Drives the panel's control without any widget: a test fills the model, calls the steps that
// focus changes would call, and reads the result back from the model, the buffer and the
// databases.
struct Panel : PanelStation {
    IssuePanelControl panel{*ctx};

    // Reads the plan list and selects the plan of that number.
    void choosePlan(int code)
    {
        // The list is read afresh for each choice, so a plan inserted just before is found.
        // selectPlan then takes the row on which locate left the cursor.
        QCOMPARE(readPlanList(*ctx), 1);
        tables::Cursor& plans = *planList(*ctx);
        QVERIFY(plans.locate([code](const tables::Cursor& c) { return c.integer(u"code") == code; }));
        panel.selectPlan(plans);
    }
    // A load ready to issue on plan 1.
    void readyLoad()
    {
        plan(1);
        car("1234", QStringLiteral("김기사"), "12.30", QStringLiteral("경기12가3456"));
        // The plan and the car are inserted first and reread before the choice. The boxes are
        // filled last, so nothing the selection writes to the model can replace them.
        reread();
        choosePlan(1);
        IssuePanelModel& m = panel.model();
        m.Text22 = QStringLiteral("1234");
        m.Text10 = QStringLiteral("김기사");
        m.Text9 = dec("12.30");
        // These weights agree with each other, 25.14 less 12.30 being 12.84, but they are written
        // straight to the model and no step has derived them.
        m.Text6 = dec("25.14");
        m.Text7 = dec("12.84");
        m.Text12 = dec("165");
        // Differs from the 0900 that timeEntered fills in, so a test can tell a kept time from a
        // filled one.
        m.Text23 = QStringLiteral("1000");
    }
    // Goes to row 1 again at each call, because an issue may have moved the cursor or dropped the
    // row. The reference is to the shared cursor and not to a copy, so a later move shows through
    // it.
    tables::Cursor& row1()
    {
        tables::Cursor* q = ctx->data().area(1);
        q->go(1);
        return *q;
    }
    int waybills() { return value("select count(*) from songjang").toInt(); }
};

}  // namespace

// The slots call the control directly, so they cover the rules behind the boxes without focus,
// windows or devices. Each one builds a new Panel and starts from fresh tables.
class PanelCoreTest : public QObject {
    Q_OBJECT

private slots:
    void weights_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<QString>("steps");  // G+ enter gross, G- leave gross, N- leave net
        QTest::addColumn<QString>("wantGross");
        QTest::addColumn<QString>("wantNet");
        QTest::newRow("net is gross less tare") << false << "0" << "30.00" << "0" << "12.30" << "G-" << "30.00" << "17.70";
        // 10.00 less 12.30 would be -2.30 and becomes 0. Leaving the net box then derives again
        // and must not take that 0 for a typed net, which would turn the gross into 12.30.
        QTest::newRow("net never below zero, kept at 0") << false << "0" << "10.00" << "0" << "12.30" << "G- N-" << "10.00" << "0";
        // The other direction: 10.50 plus the tare of 12.30 gives a gross of 22.80.
        QTest::newRow("typed net sets gross") << false << "0" << "0" << "10.50" << "12.30" << "N-" << "22.80" << "10.50";
        // A net of 0 counts as not typed, so it is worked out as 30.00 less 10.00 and the gross
        // stays.
        QTest::newRow("net 0 is derived") << false << "0" << "30.00" << "0" << "10.00" << "N-" << "30.00" << "20.00";
        // A reading of 0 means that the scale has given nothing, so the typed 18.00 stands and the
        // net is 18.00 less 3.00.
        QTest::newRow("linked, reading 0 keeps the typed gross")
            << true << "0" << "18.00" << "0" << "3.00" << "G+ G-" << "18.00" << "15.00";
        // 25.145 less 12.30 is 12.845; rounding to the two places shown on the screen would lose
        // the last digit.
        QTest::newRow("linked takes the reading, thousandths kept")
            << true << "25.145" << "18.00" << "0" << "12.30" << "G+ G-" << "25.145" << "12.845";
        QTest::newRow("unlinked ignores the reading") << false << "25.14" << "18.00" << "0" << "3.00" << "G+ G-" << "18.00" << "15.00";
        // No step runs, so the net stays at 5.00 although 30.00 less 12.30 would be 17.70.
        QTest::newRow("a tare change alone derives nothing") << false << "0" << "30.00" << "5.00" << "12.30" << "" << "30.00" << "5.00";
    }
    void weights()
    {
        QFETCH(bool, linked);
        QFETCH(QString, scale);
        QFETCH(QString, gross);
        QFETCH(QString, net);
        QFETCH(QString, tare);
        QFETCH(QString, steps);
        QFETCH(QString, wantGross);
        QFETCH(QString, wantNet);
        Panel p;
        IssuePanelModel& m = p.panel.model();
        // The switch and the three weights are set before the steps, since each step works on
        // whatever the model holds at that moment.
        m.Check1 = linked;
        m.Text6 = dec(gross);
        m.Text7 = dec(net);
        m.Text9 = dec(tare);
        for (const QString& s : steps.split(u' ', Qt::SkipEmptyParts)) {
            // Only the entry step is given the scale's reading; the two leaving steps work from
            // the model alone.
            if (s == u"G+") p.panel.grossEntered(dec(scale));
            if (s == u"G-") p.panel.grossLeft();
            if (s == u"N-") p.panel.netLeft();
        }
        QCOMPARE(m.Text6, dec(wantGross));
        QCOMPARE(m.Text7, dec(wantNet));
    }

    // Unlinked, each entry draws sc + 5r rounded half up: the ends half as often.
    void temperatureDraws_data()
    {
        QTest::addColumn<QString>("sc");  // the plan's set temperature; "none" for no plan
        QTest::addColumn<int>("low");
        QTest::newRow("plan at 160") << "160" << 160;
        QTest::newRow("plan at 150") << "150" << 150;
        // A set temperature of 0 counts as not set and falls back to the same 160 as having no
        // plan.
        QTest::newRow("plan at 0 draws from 160") << "0" << 160;
        QTest::newRow("no plan draws from 160") << "none" << 160;
    }
    void temperatureDraws()
    {
        QFETCH(QString, sc);
        QFETCH(int, low);
        Panel p;
        if (sc != u"none") {
            p.plan(1, {{"sc", sc}});
            p.choosePlan(1);
        }
        // Counts how often each degree comes up. With r from 0 up to 1, the lowest degree needs r
        // below 0.1 and the highest r from 0.9, a tenth each, while the four between them get a
        // fifth each.
        std::map<int, int> seen;
        const int draws = 6000;
        for (int i = 0; i < draws; ++i) {
            p.panel.temperatureEntered(Decimal());
            ++seen[int(p.panel.model().Text12.toInt())];
        }
        // Six different values with the lowest at low and the highest at low + 5 leave no gap:
        // every degree in the range has been drawn.
        QCOMPARE(int(seen.size()), 6);
        QCOMPARE(seen.begin()->first, low);
        QCOMPARE(seen.rbegin()->first, low + 5);
        for (auto [degrees, n] : seen) {
            const double share = double(n) / draws;
            const bool end = degrees == low || degrees == low + 5;
            // With 6000 draws both bands reach more than seven standard deviations to either side,
            // so chance does not fail the test. An even pick among six degrees would give the ends
            // about 0.167 and be caught by the upper limit of 0.13.
            QVERIFY2(end ? share > 0.07 && share < 0.13 : share > 0.16 && share < 0.24,
                     qPrintable(QStringLiteral("%1: %2").arg(degrees).arg(share)));
        }
    }
    void temperatureLinked()
    {
        Panel p;
        IssuePanelModel& m = p.panel.model();
        m.Check2 = true;
        m.Text12 = dec("150");
        // Linked with no reading, the step keeps the 150 in the box; it does not fall back to a
        // draw.
        p.panel.temperatureEntered(Decimal());
        QCOMPARE(m.Text12, dec("150"));
        p.panel.temperatureEntered(dec("172"));
        QCOMPARE(m.Text12, dec("172"));
        QCOMPARE(drawnTemperature(dec("160"), 0.5), dec("163"));  // 162.5 goes up
        // 160 plus 0.4995 is still below the half and goes down. At 0.1 the sum would be 160.5 and
        // give 161.
        QCOMPARE(drawnTemperature(dec("160"), 0.0999), dec("160"));
    }

    void timeBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Being accepted is not the same as being a clock time: an empty text, a lone dash and
        // 10-5 pass as well.
        for (const char* t : {"0000", "0930", "2359", "", "-", "10-5"}) QTest::newRow(t) << QString::fromUtf8(t) << true;
        // Refused are hour 24, minute 60, a missing leading zero, a colon, letters, a leading
        // space and a fifth digit.
        for (const char* t : {"2400", "0960", "930", "09:30", "abcd", " 930", "12345"})
            QTest::newRow(t) << QString::fromUtf8(t) << false;
    }
    void timeBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Checks the rule by itself first, then once more through issue, which has to apply the
        // same rule.
        QCOMPARE(acceptableTime(typed), accepted);
        Panel p;
        p.readyLoad();
        // Entering the box overwrites the 1000 from readyLoad with 0900, so the typed text can
        // only be set after this step.
        p.panel.timeEntered();
        QCOMPARE(p.panel.model().Text23, QString("0900"));
        p.panel.model().Text23 = typed;
        // Only an accepted time gets as far as the print question, so only then is an answer
        // queued. No is enough to show that the time check was passed, without storing anything.
        if (accepted) p.prompter.no();
        const IssueOutcome o = p.panel.issue();
        if (accepted) {
            QCOMPARE(int(o), int(IssueOutcome::NotPrinted));
            return;
        }
        QCOMPARE(int(o), int(IssueOutcome::BadTime));
        QCOMPARE(p.prompter.last().title, kCheckTitle);
        QCOMPARE(p.prompter.last().text, kBadTime);
        QCOMPARE(int(p.prompter.last().icon), int(prompt::Icon::Stop));
        // The time is checked before the load is written, so the first buffer row is still free.
        QCOMPARE(p.row1().integer(u"code"), 0);
    }

    void carSearch_data()
    {
        QTest::addColumn<QStringList>("cars");  // "cno|name|tare"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");    // the pick list's car numbers; "-" for no list
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("tare");
        // The comparison is by value: 123 equals the stored number with its leading space. A
        // single match is taken at once and no list opens.
        QTest::newRow("one of the same value") << QStringList{" 123|김기사|12.30", " 777|박기사|11.00"} << "123"
                                               << QStringList{"-"} << 0 << " 123" << "김기사" << "12.30";
        // Both 0123 and the number with the space have the value 123, so the choice goes to the
        // operator. The list holds whatever contains the text, hence 1239 too, in text order with
        // the space before the zero. Index 1 is 0123.
        QTest::newRow("two of the same value: list of containing")
            << QStringList{"0123|이기사|10.00", " 123|김기사|12.30", "1239|최기사|9.00"} << "123"
            << QStringList{" 123", "0123", "1239"} << 1 << "0123" << "이기사" << "10.00";
        QTest::newRow("none of the value: list of containing") << QStringList{" 456|김기사|12.30", "1456|박기사|9.50"} << "45"
                                                               << QStringList{" 456", "1456"} << 1 << "1456" << "박기사" << "9.50";
        // The list opens but stays empty, so there is no row to take: car, driver and tare are
        // cleared, and the old tare does not survive.
        QTest::newRow("nothing contains it: empty list") << QStringList{" 456|김기사|12.30"} << "9" << QStringList{} << 0 << ""
                                                          << "" << "0";
        // As a wildcard the percent sign would also let the car 456 match, since that contains a
        // 6. Taken literally, only the number with a real percent sign is left.
        QTest::newRow("a percent sign is matched literally")
            << QStringList{" 456|김기사|12.30", "4_%6|박기사|9.50"} << "%6" << QStringList{"4_%6"} << 0 << "4_%6" << "박기사" << "9.50";
        // An unescaped quote would end the SQL text early; taken literally it just matches no car.
        QTest::newRow("a quote is matched literally") << QStringList{" 456|김기사|12.30"} << "4'" << QStringList{} << 0 << "" << ""
                                                      << "0";
    }
    void carSearch()
    {
        QFETCH(QStringList, cars);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(int, choose);
        QFETCH(QString, car);
        QFETCH(QString, driver);
        QFETCH(QString, tare);
        Panel p;
        for (const QString& r : cars) {
            const QStringList f = r.split(u'|');
            p.car(f[0], f[1], f[2], QString());
        }
        // The dash stays if the list is not opened, which keeps that case apart from an opened
        // list with no rows.
        QStringList shown{"-"};
        // Takes the place of the pick-list screen. It notes the rows of im_car2 in their order and
        // leaves the cursor on the chosen one; carSearch reads the car from that position once the
        // screen returns.
        p.ctx->screens.add(keys::pickList(QStringLiteral("browse7")), [&](AppContext& c) {
            shown.clear();
            tables::Cursor* list = c.data().area(QStringLiteral("im_car2"));
            list->scan([&](tables::Cursor& r) { shown << r.text(u"cno"); });
            list->goTop();
            list->skip(choose);
        });
        // A tare that none of the cars has, so a search that forgets to set or clear it is
        // noticed.
        p.panel.model().Text9 = dec("1.00");
        p.panel.model().Text22 = typed;
        p.panel.carSearch();
        QCOMPARE(shown, listed);
        const IssuePanelModel& m = p.panel.model();
        QCOMPARE(m.Text22, car);
        QCOMPARE(m.Text10, driver);
        QCOMPARE(m.Text9, dec(tare));
        // The search works in another area for its list and has to make the buffer's area 1
        // current again before it returns.
        QCOMPARE(p.ctx->data().currentArea(), 1);
    }
    void clickClearsCar()
    {
        Panel p;
        IssuePanelModel& m = p.panel.model();
        m.Text22 = "1234";
        m.Text10 = "김기사";
        m.Text9 = dec("12.30");
        m.Text6 = dec("20.00");
        p.panel.clearCar();
        // Shows that the tare went too: the net comes out as the full 20.00, where the old tare
        // would have given 7.70.
        p.panel.grossLeft();
        QCOMPARE(m.Text22, QString());
        QCOMPARE(m.Text10, QString());
        QCOMPARE(m.Text7, dec("20.00"));
    }

    // The refusals leave the buffer, the plans and the panel as they were.
    void refusals_data()
    {
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("slotsFull");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("box");      // the box's text, or none
        QTest::addColumn<QString>("message");  // the message line
        QTest::newRow("empty car") << "" << "1000" << false << int(IssueOutcome::NoCar) << kNoCarNumber << "";
        // A car number of spaces alone is treated like an empty one.
        QTest::newRow("blank car") << "   " << "1000" << false << int(IssueOutcome::NoCar) << kNoCarNumber << "";
        QTest::newRow("bad time") << "1234" << "25" << false << int(IssueOutcome::BadTime) << kBadTime << "";
        // A full buffer is reported on the message line, so no box is expected for this row; the
        // two operator mistakes above it use a stop box.
        QTest::newRow("no free slot") << "1234" << "1000" << true << int(IssueOutcome::NoFreeRow) << ""
                                      << "1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요.";
    }
    void refusals()
    {
        QFETCH(QString, car);
        QFETCH(QString, time);
        QFETCH(bool, slotsFull);
        QFETCH(int, outcome);
        QFETCH(QString, box);
        QFETCH(QString, message);
        Panel p;
        p.readyLoad();
        // A code other than 0 marks a row as taken, and ten such rows leave no room. Each gets a
        // car number of its own, padded to four places.
        if (slotsFull)
            for (int r = 1; r <= 10; ++r) p.load({{"code", 7}, {"cno", QStringLiteral("%1").arg(r, 4)}}, r);
        p.panel.model().Text22 = car;
        p.panel.model().Text23 = time;
        // The whole plan table is kept as text before the issue, so a change to any column would
        // be seen afterwards.
        const QStringList plans = p.dump("yejung");
        QCOMPARE(int(p.panel.issue()), outcome);
        // Compares the full list of prompts, which also proves that the print question was not
        // asked after a refusal.
        QCOMPARE(p.prompter.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        if (!box.isEmpty()) {
            QCOMPARE(p.prompter.last().title, kCheckTitle);
            QCOMPARE(int(p.prompter.last().icon), int(prompt::Icon::Stop));
        }
        QCOMPARE(p.panel.model().Text27, message);
        // The car number stays in the box, so the operator can correct the entry and try again.
        QCOMPARE(p.panel.model().Text22, car);
        QCOMPARE(p.row1().integer(u"code"), slotsFull ? 7 : 0);
        QCOMPARE(p.dump("yejung"), plans);
        QCOMPARE(p.waybills(), 0);
    }

    // Yes stores and prints the load, drops the buffer row and clears the car; No
    // leaves the load in the buffer; both clear the car, the driver and the net.
    void issue_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void issue()
    {
        QFETCH(bool, yes);
        Panel p;
        p.readyLoad();
        // A second load waits in row 2, so dropping row 1 has a visible effect: 5555 moves up.
        p.load({{"code", 2}, {"cno", "5555"}}, 2);
        // Sets the busy flag, so that its return to 0 after a stored load can be observed.
        p.ctx->state.work = 1;
        const QStringList plans = p.dump("yejung");
        p.prompter.answer(yes ? prompt::Answer::Yes : prompt::Answer::No);
        QCOMPARE(int(p.panel.issue()), int(yes ? IssueOutcome::Issued : IssueOutcome::NotPrinted));
        QCOMPARE(p.prompter.shown().at(0).text, kPrintQuestion);
        QCOMPARE(p.prompter.shown().at(0).title, kPrintQuestionTitle);
        QCOMPARE(int(p.prompter.shown().at(0).icon), int(prompt::Icon::Question));
        QCOMPARE(int(p.prompter.shown().at(0).buttons), int(prompt::Buttons::YesNo));

        const IssuePanelModel& m = p.panel.model();
        QCOMPARE(m.Text22, QString());
        QCOMPARE(m.Text10, QString());
        QCOMPARE(m.Text7, Decimal());
        // The plan, tare, temperature, time and gross stay for the next load; only the car, the
        // driver and the net are cleared.
        QCOMPARE(m.Text8, 1);
        QCOMPARE(m.Text9, dec("12.30"));
        QCOMPARE(m.Text12, dec("165"));
        QCOMPARE(m.Text23, QString("1000"));
        QCOMPARE(m.Text6, dec("25.14"));
        if (yes) {
            QCOMPARE(p.value("select code, cno, name, lube, temp, time from songjang"), QString("1|1234|김기사|12.84|165|1000"));
            // The plan has taken in the load: nuge is 1 for one waybill and ch is its net of
            // 12.84.
            QCOMPARE(p.value("select nuge, ch from yejung"), QString("1|12.84"));
            QCOMPARE(p.prints.size(), 1);
            // The row below moved up into the buffer.
            QCOMPARE(p.row1().trimmed(u"cno"), QString("5555"));
            QCOMPARE(p.ctx->state.work, 0);
        } else {
            QCOMPARE(p.waybills(), 0);
            QCOMPARE(p.dump("yejung"), plans);
            QVERIFY(p.prints.isEmpty());
            // The buffer row is written before the question is asked, so after No it still holds
            // the complete load although nothing was stored or printed.
            tables::Cursor& r = p.row1();
            QCOMPARE(r.integer(u"code"), 1);
            QCOMPARE(r.trimmed(u"cno"), QString("1234"));
            QCOMPARE(r.number(u"s_lube"), dec("12.84"));
            QCOMPARE(r.number(u"bincar"), dec("12.30"));
            QCOMPARE(r.trimmed(u"time"), QString("1000"));
            QCOMPARE(r.trimmed(u"bcode"), QString("0101"));
            QCOMPARE(r.integer(u"hon"), 0);
        }
    }

    // A duplicate refusal still drops the buffer row and clears the car; a failed
    // issue keeps both, so the operator can issue again.
    void refusedByWaybillProgram_data()
    {
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("duplicate of car and time") << true;
        QTest::newRow("failed and rolled back") << false;
    }
    void refusedByWaybillProgram()
    {
        QFETCH(bool, duplicate);
        Panel p;
        p.readyLoad();
        // The duplicate case stores a waybill with the same car and time beforehand. The other
        // case adds a trigger that aborts any insert into songjang, which makes the issue fail in
        // the middle of storing.
        if (duplicate)
            p.waybill({{"cono", 1}, {"code", 1}, {"cno", "1234"}, {"time", "1000"}});
        else
            p.must(p.shipment("create trigger boom before insert on songjang begin select raise(abort, 'boom'); end"),
                   p.ctx->state.nhnd1);
        p.prompter.yes();
        QCOMPARE(int(p.panel.issue()), int(duplicate ? IssueOutcome::Duplicate : IssueOutcome::Failed));
        if (duplicate) QVERIFY(p.prompter.texts().contains(QStringLiteral("차번호와 시간이 동일 하면 안됩니다!")));
        // The single waybill in the duplicate case is the one stored beforehand; the refused load
        // adds none.
        QCOMPARE(p.waybills(), duplicate ? 1 : 0);
        QVERIFY(p.prints.isEmpty());
        const IssuePanelModel& m = p.panel.model();
        // Code 1 in the first row is the load still waiting after the failure; 0 means that the
        // row was dropped.
        QCOMPARE(p.row1().integer(u"code"), duplicate ? 0 : 1);
        QCOMPARE(m.Text22, duplicate ? QString() : QString("1234"));
        QCOMPARE(m.Text7, duplicate ? Decimal() : dec("12.84"));
    }

    // With no plan chosen, plan number 0 goes to the waybill program, which makes a plan.
    void issueWithoutPlan()
    {
        Panel p;
        IssuePanelModel& m = p.panel.model();
        // The car and the net are enough for an issue: no time is set, and an empty time is
        // accepted.
        m.Text22 = "1234";
        m.Text7 = dec("3.00");
        p.prompter.yes();
        QCOMPARE(int(p.panel.issue()), int(IssueOutcome::Issued));
        // The table was empty before, so this one plan was made by the issue.
        QCOMPARE(p.value("select count(*) from yejung"), QString("1"));
        QCOMPARE(p.value("select cno, lube from songjang"), QString("1234|3.00"));
    }

    void printSwitch()
    {
        Panel p;
        p.ctx->state.송장인쇄 = 1;
        p.panel.togglePrint();
        QCOMPARE(p.ctx->state.송장인쇄, 0);
        QCOMPARE(p.panel.printCaption(), QString("인쇄안함"));
        QVERIFY(!p.panel.printCaptionRed());
        p.readyLoad();
        // The question is still asked and answered Yes with printing switched off. The switch
        // holds back only the paper: the waybill is stored all the same.
        p.prompter.yes();
        QCOMPARE(int(p.panel.issue()), int(IssueOutcome::Issued));
        QCOMPARE(p.waybills(), 1);
        QVERIFY(p.prints.isEmpty());
        p.panel.togglePrint();
        QCOMPARE(p.ctx->state.송장인쇄, 1);
        QCOMPARE(p.panel.printCaption(), QString("인쇄  함"));
        QVERIFY(p.panel.printCaptionRed());
    }

    // The aggregate build writes the site code and kind 1, no weights, and hands the
    // boxes' values to the waybill program.
    void aggregateBuffer()
    {
        Panel p;
        // This value selects the aggregate build. It has to be set before the steps run, because
        // they choose their branch by it.
        p.ctx->state.jepum_jong = 2;
        p.ctx->state.현장_CODE = QStringLiteral("007");
        IssuePanelModel& m = p.panel.model();
        m.Text22 = "1234";
        m.Text9 = dec("50000");
        m.Text7 = dec("3000");
        // Here the step puts 2 into the gross box and takes no notice of the 25.14 it is handed.
        p.panel.grossEntered(dec("25.14"));
        QCOMPARE(m.Text6, dec("2"));
        // Leaving the gross box derives nothing in this build. The usual rule would take 50000
        // from 2, stop at zero and wipe out the typed 3000.
        p.panel.grossLeft();
        QCOMPARE(m.Text7, dec("3000"));
        p.prompter.no();
        QCOMPARE(int(p.panel.issue()), int(IssueOutcome::NotPrinted));
        tables::Cursor& r = p.row1();
        QCOMPARE(r.trimmed(u"hcode"), QString("007"));
        QCOMPARE(r.integer(u"hon"), 1);
        // The buffer row carries no weight although the net box holds 3000.
        QCOMPARE(r.number(u"s_lube"), Decimal());
        // The tare is cleared after the issue here, while the other build keeps it for the next
        // load.
        QCOMPARE(m.Text9, Decimal());
    }

    // Aggregate build: the client search lists clients and sites by the client name.
    void clientSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("chosen");  // client code|client|site|site code
        // A client without a site is still listed, with both site fields empty. The list shows the
        // site code before the site name, but the expected choice is written with the name first.
        QTest::newRow("empty text lists every client by name")
            << "" << QStringList{"B002|가나산업|001|도로현장", "C003|나라건설||"} << 0 << "B002|가나산업|도로현장|001";
        // Within one client the order is by site name and not by site code, so 002 comes before
        // 001 and index 1 picks site 001.
        QTest::newRow("text filters, by client then site")
            << "한국" << QStringList{"A001|한국건설|002|공원현장", "A001|한국건설|001|시청현장"} << 1 << "A001|한국건설|시청현장|001";
        // Index -1 stands for leaving the list without a choice. The test returns before it
        // compares the last column, so the text there plays no part.
        QTest::newRow("nothing matches") << "없는" << QStringList{} << -1 << "|x||";
    }
    void clientSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(int, choose);
        QFETCH(QString, chosen);
        Panel p;
        p.ctx->state.jepum_jong = 2;
        // The names contain no spaces, so one split yields the code and the name.
        for (const char* c : {"A001 한국건설", "B002 가나산업", "C003 나라건설"}) {
            const QStringList f = QString::fromUtf8(c).split(u' ');
            p.must(p.sales("insert into tovr110 (d11_code, d11_cname) values (?c, ?n)", {{"c", f[0]}, {"n", f[1]}}), p.ctx->state.nhnd);
        }
        for (const char* h : {"A001 001 시청현장", "A001 002 공원현장", "B002 001 도로현장"}) {
            const QStringList f = QString::fromUtf8(h).split(u' ');
            p.must(p.sales("insert into tovr165 (d11_code, d16_code, d16_cname) values (?c, ?h, ?n)",
                           {{"c", f[0]}, {"h", f[1]}, {"n", f[2]}}),
                   p.ctx->state.nhnd);
        }
        // Chooses a plan first, so the test can show what a search does to an existing choice: a
        // pick drops it and a cancelled search keeps it.
        p.plan(1, {{"hon", 1}});
        p.choosePlan(1);
        IssuePanelModel& m = p.panel.model();
        // Leaves a text in the box, so that the clearing on entry is visible.
        m.Text19 = "x";
        p.panel.clientBoxEntered();
        QCOMPARE(m.Text19, QString());
        QCOMPARE(p.ctx->state.work, 1);
        m.Text19 = typed;
        p.prompter.answer(choose);
        QCOMPARE(p.panel.clientSearch(), choose >= 0);
        QCOMPARE(p.prompter.last().title, QString(" 검 색  결  과   "));
        // With no text the order within one client is the list's own: compare the first two.
        const QStringList rows = p.prompter.last().options;
        // With empty text the two sites of A001 may come in either order, so only the first two
        // rows are compared and the row count of four covers the rest.
        QCOMPARE(typed.isEmpty() ? rows.mid(0, 2) : rows, listed);
        if (typed.isEmpty()) QCOMPARE(rows.size(), 4);
        if (choose < 0) {
            QCOMPARE(m.Text8, 1);
            return;
        }
        QCOMPARE(QStringList({m.Text16, m.Text19, m.Text24, p.ctx->state.현장_CODE}).join(u'|'), chosen);
        // Picking a client by hand ends the link to the plan: its number returns to 0 and the
        // stored plan is emptied.
        QCOMPARE(m.Text8, 0);
        QVERIFY(!m.plan);
    }

    void productSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        // The digits may stand anywhere in the code: 1010 contains 01 from its second place on,
        // while 0202 does not contain it at all.
        QTest::newRow("a digit searches the code") << "01" << QStringList{"0101|밀입도13", "1010|밀입도20"} << "1010|밀입도20";
        QTest::newRow("otherwise the name") << "개립" << QStringList{"0202|개립도20"} << "0202|개립도20";
    }
    void productSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        Panel p;
        p.ctx->state.jepum_jong = 2;
        p.product("0101", QStringLiteral("밀입도13"), "13", "AP", "F");
        p.product("0202", QStringLiteral("개립도20"), "20", "AP", "F");
        p.product("1010", QStringLiteral("밀입도20"), "20", "AP", "F");
        // Opened after the three products are inserted, so the view that is searched already
        // contains them.
        shell::openView(*p.ctx, *shell::viewByAlias(QStringLiteral("im_baehap")));
        p.panel.model().Text14 = typed;
        // Picks the last row listed, index 1 for the two codes and index 0 for the single name.
        p.prompter.answer(int(listed.size()) - 1);
        QVERIFY(p.panel.productSearch());
        QCOMPARE(p.prompter.last().title, QString(" > 배합 자료  < "));
        QCOMPARE(p.prompter.last().options, listed);
        QCOMPARE(p.panel.model().Text14 + u'|' + p.panel.model().Text15, chosen);
    }
};

// The control needs no widgets, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(PanelCoreTest)
#include "tst_panel_core.moc"
