// The ready-mix console rchul: its day files and work areas, the plan grid, the buttons
// and switches, the input rows and order lists, the day totals and the closing question.
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/Console.h"
#include "readymix/Queue.h"
#include "readymix/screens/ReadymixConsole.h"
#include "masterdata/Materials.h"
#include "masterdata/screens/ClientSiteDialogs.h"
#include "masterdata/screens/MaterialDialogs.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"
#include "shipment/DayTotals.h"
#include "waybill/ManualIssue.h"
#include "waybill/PlanLoads.h"
#include "waybill/WaybillKey.h"
#include "waybill/WaybillList.h"

#include "readymix/RecordingPort.h"
#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using readymix::ReadymixConsole;

namespace {

using Port = RecordingPort;

// A ready-mix station whose local tables exist; the console's load has run.
struct ConsoleStation : testsupport::ContextFixture {
    // The console is given pointers to these ports. Members are destroyed in reverse order, so
    // console, declared last, goes before the ports and before the list that the screen stubs
    // write to.
    Port port1, port2;
    QStringList opened;  // screens opened by name
    std::unique_ptr<ReadymixConsole> console;

    // Passing false leaves the load out, for tests that change the local files first and then call
    // load themselves.
    explicit ConsoleStation(bool load = true) : ContextFixture(Edition::ReadyMix)
    {
        // Two panels, both ports in use and plan input allowed at this station; the tests for
        // fewer panels or for barred input change these values afterwards.
        ProgramState& s = ctx->state;
        s.bpan = QStringLiteral("2");
        s.com1_use = s.com2_use = QStringLiteral("1");
        s.yyejung = QStringLiteral("Y");
        shell::ensureLocalTables(ctx->folder);
        // Opening one of these screens records its name with head and look_code as they stand at
        // that moment, in place of a window. name is captured by value because the loop variable
        // is gone when the screen is opened.
        for (const QString& name : {keys::clientDialog, keys::siteDialog, keys::mixPicker, keys::aggregateDialog,
                                    keys::cementDialog, keys::planLoads, keys::waybillList, keys::olderWaybillList,
                                    keys::singleWaybill, keys::reports, keys::designations})
            ctx->screens.add(name, [this, name](AppContext& c) {
                opened << QStringLiteral("%1 head=%2 look=%3").arg(name).arg(c.state.head).arg(c.state.look_code);
            });
        // The parameter hides the method of the same name, hence this->.
        if (load) this->load();
    }
    // The console's load steps; a failing step's message.
    QStringList load()
    {
        QStringList failed;
        // A failing step is noted and the next one still runs, so one call collects the messages
        // of all failed steps. Errors of another type are not caught here.
        for (const readymix::LoadStep& st : readymix::consoleLoadSteps(*ctx, clock.today())) {
            try {
                st.run();
            } catch (const tables::Error& e) {
                failed << e.message();
            }
        }
        return failed;
    }
    ReadymixConsole& open(std::array<readymix::PanelPort*, 2> ports = {})
    {
        // Two null ports mean the recording ones. A console that opens its own ports has to be
        // constructed directly, as the test of the link settings does.
        if (ports[0] == nullptr && ports[1] == nullptr) ports = {&port1, &port2};
        console = std::make_unique<ReadymixConsole>(*ctx, ports, false);
        return *console;
    }
    tables::Cursor& plans() { return *ctx->data().area(10); }
    tables::Cursor& waybills() { return *ctx->data().area(4); }
    QString ye() const { return ctx->folder.resolve(shell::planDayFile(clock.today())); }

    // A plan: code, planned, shipped, status.
    void plan(int code, const char* ye, const char* ch = "0", int chk = 0, const char* scode = "")
    {
        tables::Cursor& p = plans();
        // A plan with this code is rewritten, else a row is added; plan 1 exists after the load.
        // The cursor is left on the row, so a test may set further fields of the same plan right
        // after this call.
        if (!p.locate([code](const tables::Cursor& c) { return c.integer(u"code") == code; })) p.appendBlank();
        p.replace(u"code", code);
        p.replace(u"ye", ye);
        p.replace(u"ch", ch);
        p.replace(u"chk", chk);
        p.replace(u"scode", scode);
        p.replace(u"saho", QStringLiteral("한국건설"));
        p.replace(u"hyun", QStringLiteral("시청현장"));
        p.replace(u"bcode", QStringLiteral("1-240"));
        p.replace(u"bhap", QStringLiteral("25-21-150"));
    }
    void waybill(int code, int cono, const char* lube, const char* bno, int chek = 0)
    {
        tables::Cursor& w = waybills();
        w.appendBlank();
        w.replace(u"code", code);
        w.replace(u"cono", cono);
        w.replace(u"lube", lube);
        w.replace(u"bno", bno);
        w.replace(u"chek", chek);
        // The vehicle number is derived from cono, padded to four digits: cono 4 gives 0004.
        w.replace(u"cno", QStringLiteral("%1").arg(cono, 4, 10, QChar(u'0')));
    }
    // Plan 2 of the installation's entity, its order for car 0057 queued on unit 1 and its
    // waybill issued by hand into the day file.
    ReadymixConsole& issueOne(const char* scode)
    {
        // The stub reports a successful print, so the issue below can complete without a printer.
        ctx->printReport = [](AppContext&, const QString&, tables::Cursor&, bool) { return true; };
        plan(2, "10", "0", 0, scode);
        plans().replace(u"hcode", QStringLiteral("0101"));
        // The waybill is to carry the installation's own entity and plant, so the plan gets them
        // before the console opens.
        plans().replace(u"법인코드", ctx->state.V_법인코드);
        plans().replace(u"공장코드", ctx->state.V_공장코드);
        auto& c = open();
        choose(2);
        c.row(1).car->setText(QStringLiteral("0057"));
        c.handOver(1);
        prompter.yes();
        int line = 1;
        c.link().수동발행(1, line);
        return c;
    }
    // Selects the plan of that number in the grid.
    void choose(int code)
    {
        ui::CursorTableModel* m = console->planModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, ReadymixConsole::ColNo).data().toString().trimmed() == QString::number(code)) {
                // A row that is current already brings no row change when it is set again, so in
                // that case the selection is run by hand.
                if (console->grid()->currentIndex().row() == r) console->selectCurrent();
                else console->grid()->setCurrentIndex(m->index(r, ReadymixConsole::ColClient));
                return;
            }
        QFAIL("plan not in the grid");
    }
    QStringList gridCodes()
    {
        QStringList out;
        ui::CursorTableModel* m = console->planModel();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString().trimmed();
        return out;
    }
    QString text(const char* name) { return console->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
    QLineEdit* boxOf(const char* name) { return console->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QWidget* widget(const char* name) { return console->findChild<QWidget*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return console->findChild<QPushButton*>(QString::fromLatin1(name)); }
};

QByteArray fileBytes(const QString& path)
{
    // A file that can't be opened gives an empty array, which then fails the comparison with the
    // expected bytes.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ConsoleTests : public QObject {
    Q_OBJECT
private slots:
    void dayFilesAreMadeOnceFromTheirTemplates()
    {
        ConsoleStation st(false);
        // Templates holding rows: none of them reaches a day file.
        const WorkFolder& f = st.ctx->folder;
        {
            // Opened exclusively and inside a block, so both templates are closed again before the
            // load reads them.
            auto t = tables::Table::open(f.resolve(u"YEDBF\\YEJUNG.DBF"), tables::OpenMode::Exclusive);
            t->appendBlank();
            t->replace(u"code", 7);
            t->replace(u"saho", QStringLiteral("남은거래처"));
            auto w = tables::Table::open(f.resolve(u"SEDBF\\IM_SONG.DBF"), tables::OpenMode::Exclusive);
            w->appendBlank();
            w->replace(u"cono", 41);
        }
        // The length is given because the text contains NUL bytes, at which a plain C string would
        // end. The load has to carry the index file over byte for byte.
        const QByteArray cdx("CDX\x01T_CODE\0T_NAME\0\xff", 19);
        {
            QFile idx(f.resolve(u"WADBF\\WATOR.CDX"));
            QVERIFY(idx.open(QIODevice::WriteOnly));
            idx.write(cdx);
        }
        QCOMPARE(st.load(), QStringList());
        // Checked from disk through a second opening. The plan file starts with one plan of code
        // 1, blank client and zero quantity, not with the template's 7, and the waybill and water
        // files start empty.
        auto check = [&] {
            auto plans = tables::Table::open(st.ye());
            QCOMPARE(plans->recordCount(), 1);
            plans->goTop();
            QCOMPARE(plans->integer(u"code"), 1);
            QCOMPARE(plans->integer(u"chk"), 0);
            QVERIFY(plans->trimmed(u"saho").isEmpty());
            QVERIFY(plans->number(u"ye").isZero());
            QCOMPARE(tables::Table::open(f.resolve(shell::waybillDayFile(st.clock.today())))->recordCount(), 0);
            QCOMPARE(tables::Table::open(f.resolve(readymix::waterDayFile(st.clock.today())))->recordCount(), 0);
            QCOMPARE(fileBytes(f.resolve(readymix::waterDayIndex(st.clock.today()))), cdx);
            auto copy = tables::Table::open(f.resolve(u"SODBF\\IM_SONG.DBF"));
            QCOMPARE(copy->recordCount(), 1);
        };
        check();
        // The helpers of the station and the tests below reach these tables by area number, so the
        // numbers must not shift.
        QCOMPARE(st.ctx->data().areaOf(QStringLiteral("chul_yejung")), 10);
        QCOMPARE(st.ctx->data().areaOf(QStringLiteral("chul_song")), 4);
        QCOMPARE(st.ctx->data().areaOf(QStringLiteral("chul_wator")), 19);
        // The second opening of the day adds and empties nothing.
        st.plans().appendBlank();
        st.plans().replace(u"code", 2);
        st.ctx->data().closeAll();
        // The second load finds the files of the day and leaves them: the added plan survives and
        // plan 1 isn't added again, which makes 2.
        QCOMPARE(st.load(), QStringList());
        QCOMPARE(tables::Table::open(st.ye())->recordCount(), 2);
    }

    void aMissingMasterIsNamedAndNothingIsMade()
    {
        ConsoleStation st(false);
        // The failing step names the path of the file, creates nothing and leaves area 7 closed.
        // The other steps go through, since this is the one message returned.
        QVERIFY(QFile::remove(st.ctx->folder.resolve(u"MADBF\\GER.DBF")));
        const QStringList failed = st.load();
        QCOMPARE(failed, QStringList{QStringLiteral("MADBF\\GER.DBF 파일이 없습니다.")});
        QVERIFY(!st.ctx->folder.exists(u"MADBF\\GER.DBF"));
        QVERIFY(st.ctx->data().area(7) == nullptr);
    }

    void pickFormsReadTheLocalMasters()
    {
        ConsoleStation st;
        tables::Cursor& gol = *st.ctx->data().area(11);
        gol.appendBlank();
        gol.replace(u"gno", QStringLiteral("02"));
        gol.replace(u"gol", QStringLiteral("25mm"));
        // The sales database's aggregates would replace the console's file.
        QCOMPARE(st.sales(QStringLiteral("insert into GOLJAE (GNO, GOL) values ('09', '40mm')")), 1);
        // The reader has to return the very cursor of area 11, not a copy with equal rows; the
        // 40mm row in the sales database shows which source was used.
        tables::Cursor* read = masterdata::readMaterialSource(*st.ctx, masterdata::materialSpec(masterdata::PickDialog::Aggregate));
        QCOMPARE(read, &gol);
        QCOMPARE(read->trimmed(u"gol"), QStringLiteral("25mm"));
        // The aggregate form adds and deletes in the console's file, not the sales database.
        {
            // The block ends the form before the file is read again.
            masterdata::MaterialDialog dlg(*st.ctx, masterdata::PickDialog::Aggregate);
            dlg.codeBox()->setText(QStringLiteral("03"));
            dlg.kindBox()->setText(QStringLiteral("19mm"));
            dlg.addRow();
        }
        auto goljae = [&] {
            QStringList out;
            auto t = tables::Table::open(st.ctx->folder.resolve(u"MADBF\\GOLJAE.DBF"));
            for (int r = 1; r <= t->recordCount(); ++r)
                t->readRecord(r, [&](const tables::Cursor& c) {
                    // A deleted record stays in the file with a mark, so it is still reached by
                    // its number and has to be passed over.
                    if (!c.isDeleted()) out << c.trimmed(u"gno") + u':' + c.trimmed(u"gol");
                });
            return out;
        };
        QCOMPARE(goljae(), (QStringList{"02:25mm", "03:19mm"}));
        QCOMPARE(st.salesValue(QStringLiteral("select count(*) from GOLJAE")), QStringLiteral("1"));
        {
            masterdata::MaterialDialog dlg(*st.ctx, masterdata::PickDialog::Aggregate);
            // The form works on gol itself, so placing gol on 02 picks the row that
            // deleteCurrentRow removes.
            QVERIFY(gol.locate([](const tables::Cursor& c) { return c.trimmed(u"gno") == u"02"; }));
            dlg.deleteCurrentRow();
        }
        QCOMPARE(goljae(), QStringList{"03:19mm"});
        QCOMPARE(shell::requery(*st.ctx, QStringLiteral("im_ger")), 1);
        // The client form lists and edits MADBF\GER.
        const QString sales = st.salesValue(QStringLiteral("select count(*) from tovr110"));
        {
            masterdata::ClientDialog dlg(*st.ctx);
            dlg.newCodeBox()->setText(QStringLiteral("100009"));
            dlg.newNameBox()->setText(QStringLiteral("새거래처"));
            dlg.addClient();
            QCOMPARE(dlg.source(), st.ctx->data().area(7));
        }
        auto ger = tables::Table::open(st.ctx->folder.resolve(u"MADBF\\GER.DBF"));
        QCOMPARE(ger->recordCount(), 1);
        ger->goTop();
        QCOMPARE(ger->trimmed(u"d11_cname"), QStringLiteral("새거래처"));
        QCOMPARE(st.salesValue(QStringLiteral("select count(*) from tovr110")), sales);
        // The form must not close the console's client table when it goes.
        QVERIFY(st.ctx->data().table(7) != nullptr);
    }

    void waybillListWorksOnTheDayFile()
    {
        ConsoleStation st;
        auto& c = st.issueOne("");
        QCOMPARE(st.waybills().visibleCount(), 1);
        // The cursor is set on plan 2 again at each call, since the steps in between may leave it
        // elsewhere.
        auto planCh = [&] {
            st.plans().locate([](const tables::Cursor& p) { return p.integer(u"code") == 2; });
            return st.plans().number(u"ch").toString(2);
        };
        QCOMPARE(planCh(), QStringLiteral("6.00"));
        // The loads of the plan (car_disp) come from the day file, and a correction goes there.
        st.ctx->state.yyecode = 2;
        waybill::PlanLoads loads;
        QVERIFY(waybill::rebuildPlanLoads(*st.ctx, loads));
        QCOMPARE(loads.count, 1);
        // The key is taken from the first row, counted from 1, and identifies the waybill in the
        // day file.
        const WaybillRowKey key = waybill::keyOfRow(loads, 1);
        QCOMPARE(waybill::storeCell(*st.ctx, key, QStringLiteral("cno"), QStringLiteral("0059")), 1);
        QCOMPARE(waybill::closePlanLoads(*st.ctx, loads), 1);
        // Rebuilding and closing the loads must leave the console's own waybill and plan areas
        // open; the same is checked after the deletion.
        QVERIFY(st.ctx->data().table(4) && st.ctx->data().table(10));
        waybill::WaybillList list(*st.ctx);
        QVERIFY(list.load());
        QCOMPARE(list.rows()->visibleCount(), 1);
        QCOMPARE(list.rows()->trimmed(u"cno"), QStringLiteral("0059"));
        st.prompter.yes();
        QCOMPARE(list.deleteCurrent(), waybill::ListOutcome::Done);
        QVERIFY(st.ctx->data().table(4) && st.ctx->data().table(10));
        auto so = tables::Table::open(st.ctx->folder.resolve(shell::waybillDayFile(st.clock.today())));
        so->goTop();
        // Deleting sets chek to 1 and keeps the record. The plan's shipped figure falls back from
        // 6.00 to 0.00 with it.
        QCOMPARE(so->integer(u"chek"), 1);
        QCOMPARE(planCh(), QStringLiteral("0.00"));
        // The list works outside the console, so the totals are run again by hand before the box
        // is read.
        c.tot_yejung();
        QCOMPARE(st.text("Text2"), QStringLiteral("0.00"));
    }

    void correctedIssueStoresInTheDayFile()
    {
        ConsoleStation st;
        st.issueOne("100001");
        // The key is read from the row the cursor stands on, hence goTop first.
        st.waybills().goTop();
        std::optional<WaybillRowKey> key = waybill::waybillKeyOf(st.waybills());
        // This copies the last waybill of plan 2 into area 18, where the correction is entered;
        // the key still points at the stored original.
        readymix::adHocCopy(*st.ctx, 2);
        tables::Cursor& buffer = *st.ctx->data().area(18);
        buffer.go(1);
        buffer.replace(u"cno", QStringLiteral("0061"));
        buffer.replace(u"lube", QStringLiteral("4.50"));
        const waybill::Correction out = waybill::storeCorrection(*st.ctx, buffer, key, 0);
        QCOMPARE(int(out.status), int(waybill::Corrected::Stored));
        auto so = tables::Table::open(st.ctx->folder.resolve(shell::waybillDayFile(st.clock.today())));
        so->goTop();
        QCOMPARE(so->trimmed(u"cno"), QStringLiteral("0061"));
        QCOMPARE(so->number(u"lube").toString(2), QStringLiteral("4.50"));
        st.plans().locate([](const tables::Cursor& p) { return p.integer(u"code") == 2; });
        QCOMPARE(st.plans().number(u"ch").toString(2), QStringLiteral("4.50"));
        // Renumbering the waybill there.
        QCOMPARE(int(waybill::renumberWaybill(*st.ctx, key, 7)), int(waybill::Renumbered::Done));
        // The renumbering used the same key, although the correction had changed the vehicle to
        // 0061.
        so = tables::Table::open(st.ctx->folder.resolve(shell::waybillDayFile(st.clock.today())));
        so->goTop();
        QCOMPARE(so->integer(u"cono"), 7);
    }

    // The stored status in the day file decides, as on the shipment database: a deleted or
    // moved waybill is refused with the same messages and nothing is written; an allowed
    // change counts the plan afresh in the day plan file.
    void dayFileChangesFollowTheStatusRule_data()
    {
        QTest::addColumn<int>("chek");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("refusal");  // empty: allowed
        QTest::addColumn<int>("chekAfter");
        QTest::addColumn<QString>("planCh");
        using A = waybill::WaybillAction;
        const QString moved = waybill::kWordMoved, deleted = waybill::kWordDeleted;
        // On a refusal the plan keeps its 9.99, a figure no count here would give. An allowed
        // change counts anew: 6.00 for a restored load, 0.00 for a deleted one and 4.50 for a
        // corrected one.
        QTest::newRow("moved: restore") << 5 << moved << int(A::Restore) << "회차된 송장은 복구할 수 없습니다." << 5 << "9.99";
        QTest::newRow("moved: delete") << 5 << moved << int(A::Delete) << "회차된 송장은 삭제할 수 없습니다." << 5 << "9.99";
        QTest::newRow("moved: correct") << 5 << moved << int(A::Correct) << "회차된 송장은 수정할 수 없습니다." << 5 << "9.99";
        QTest::newRow("deleted: correct") << 1 << deleted << int(A::Correct) << "삭제된 송장은 수정할 수 없습니다." << 1 << "9.99";
        QTest::newRow("deleted: mark corrected")
            << 1 << deleted << int(A::MarkCorrected) << "삭제된 송장은 수정발행할 수 없습니다." << 1 << "9.99";
        QTest::newRow("deleted: return") << 1 << deleted << int(A::Return) << "삭제된 송장입니다." << 1 << "9.99";
        QTest::newRow("deleted: restore") << 1 << deleted << int(A::Restore) << "" << 0 << "6.00";
        QTest::newRow("live: delete") << 0 << QString() << int(A::Delete) << "" << 1 << "0.00";
        QTest::newRow("live: correct") << 0 << QString() << int(A::Correct) << "" << 0 << "4.50";
    }
    void dayFileChangesFollowTheStatusRule()
    {
        QFETCH(int, chek);
        QFETCH(QString, word);
        QFETCH(int, action);
        QFETCH(QString, refusal);
        QFETCH(int, chekAfter);
        QFETCH(QString, planCh);
        ConsoleStation st;
        st.issueOne("100001");
        st.waybills().goTop();
        std::optional<WaybillRowKey> key = waybill::waybillKeyOf(st.waybills());
        readymix::adHocCopy(*st.ctx, 2);  // the correction's buffer, from the live waybill
        tables::Cursor& buffer = *st.ctx->data().area(18);
        buffer.go(1);
        buffer.replace(u"lube", QStringLiteral("4.50"));
        // The status as another station left it; the plan's figure stale.
        st.waybills().goTop();
        // Key and buffer were taken while the waybill was live, so they know nothing of this
        // change; the status in the file has to decide.
        st.waybills().replace(u"chek", chek);
        st.waybills().replace(u"chek_cont", word);
        QVERIFY(st.plans().locate([](const tables::Cursor& p) { return p.integer(u"code") == 2; }));
        st.plans().replace(u"ch", QStringLiteral("9.99"));
        // Cleared so that the last message can only come from the change below.
        st.prompter.clear();

        const auto a = waybill::WaybillAction(action);
        QString message;
        bool done = false;
        // A refused correction shows its message in a box, while changeWaybill returns it; both
        // end up in message.
        if (a == waybill::WaybillAction::Correct) {
            const waybill::Correction out = waybill::storeCorrection(*st.ctx, buffer, key, 0);
            done = out.status == waybill::Corrected::Stored;
            if (out.status == waybill::Corrected::Refused) message = st.prompter.last().text;
        } else {
            // The remark is passed for a return alone; the other actions get null.
            const QString remark = QStringLiteral("반품");
            const waybill::WaybillChange out =
                waybill::changeWaybill(*st.ctx, *key, a, {}, a == waybill::WaybillAction::Return ? &remark : nullptr);
            done = out.outcome == waybill::WaybillChange::Done;
            message = out.message;
            // storedChek is the status found before the change, also when the change is made: 1
            // for a restored waybill that ends with 0.
            QCOMPARE(out.storedChek, chek);
        }
        QCOMPARE(done, refusal.isEmpty());
        QCOMPARE(message, refusal);

        auto so = tables::Table::open(st.ctx->folder.resolve(shell::waybillDayFile(st.clock.today())));
        so->goTop();
        QCOMPARE(so->integer(u"chek"), chekAfter);
        // The quantity changes with a correction that was stored; in the other cases the file
        // keeps 6.00.
        const bool corrected = done && a == waybill::WaybillAction::Correct;
        QCOMPARE(so->number(u"lube").toString(2), corrected ? QStringLiteral("4.50") : QStringLiteral("6.00"));
        auto ye = tables::Table::open(st.ye());
        QVERIFY(ye->locate([](const tables::Cursor& p) { return p.integer(u"code") == 2; }));
        QCOMPARE(ye->number(u"ch").toString(2), planCh);
    }

    // The day files and the queue as another program reads them (python3-dbf).
    void filesReadElsewhere()
    {
        ConsoleStation st;
        st.issueOne("100001");
        auto read = [](const QString& path) {
            QByteArray out, err;
            const int rc = testsupport::run(testsupport::systemPython(), {QStringLiteral(DBF_SCRIPT), "read", path}, &out, &err);
            // A failed script is warned of here and then shows up as missing rows below.
            if (rc != 0) qWarning() << "python3-dbf failed:" << err;
            QStringList rows = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
            // Record lines hold name=value parts; other output of the script is dropped.
            rows.removeIf([](const QString& l) { return !l.contains(u'='); });
            return rows;
        };
        const WorkFolder& f = st.ctx->folder;
        const QStringList so = read(f.resolve(shell::waybillDayFile(st.clock.today())));
        QCOMPARE(so.size(), 1);
        // The closing bar keeps CODE=2 from matching a longer number such as 21.
        for (const char* part : {"CODE=2|", "CNO=0057|", "LUBE=6.0|", "BNO=1|", "SAHO=한국건설|"})
            QVERIFY2(so[0].contains(QString::fromUtf8(part)), qPrintable(so[0]));
        const QStringList ye = read(f.resolve(shell::planDayFile(st.clock.today())));
        QCOMPARE(ye.size(), 2);
        QVERIFY2(ye[0].startsWith(QStringLiteral("CODE=1|")), qPrintable(ye[0]));
        QVERIFY2(ye[1].contains(QStringLiteral("CH=6.0|")) && ye[1].contains(QStringLiteral("NUGE=1|")), qPrintable(ye[1]));
        const QStringList q = read(f.resolve(u"MADBF\\CH_IP1.DBF"));
        // The queue file holds 12 records although one order was queued; the order sits in the
        // first, marked as printed after its issue.
        QCOMPARE(q.size(), 12);
        QVERIFY2(q[0].contains(QStringLiteral("CNO=0057|")) && q[0].contains(QStringLiteral("S_PRT=1")), qPrintable(q[0]));
        QCOMPARE(read(f.resolve(readymix::waterDayFile(st.clock.today()))).size(), 0);
    }

    void linkControlsAndPortsFollowTheSettings_data()
    {
        QTest::addColumn<QString>("bpan");
        QTest::addColumn<int>("failedPorts");
        QTest::addColumn<bool>("unitTwoShown");
        QTest::newRow("no panel") << "0" << 0 << false;
        QTest::newRow("one panel") << "1" << 1 << false;
        QTest::newRow("two panels") << "2" << 2 << true;
    }
    void linkControlsAndPortsFollowTheSettings()
    {
        QFETCH(QString, bpan);
        QFETCH(int, failedPorts);
        QFETCH(bool, unitTwoShown);
        ConsoleStation st;
        st.ctx->state.bpan = bpan;
        // No port is mapped here: every port opened fails and goes to the error box.
        for (int i = 0; i < failedPorts; ++i) st.prompter.yes();
        // Built directly with null ports, so the console opens real ones itself while it is
        // constructed. The answers to the error boxes therefore have to be queued before.
        ReadymixConsole c(*st.ctx, {}, false);
        int boxes = 0;
        for (const auto& shown : st.prompter.shown()) boxes += shown.text.contains(QStringLiteral("계속 하시겠습니까?"));
        QCOMPARE(boxes, failedPorts);
        // isVisibleTo tells whether the control would show along with its window, which this test
        // does not show.
        QCOMPARE(c.findChild<QWidget*>("Optiongroup2")->isVisibleTo(&c), unitTwoShown);
        QCOMPARE(c.findChild<QWidget*>("Text6")->isVisibleTo(&c), bpan == u"2");
        QCOMPARE(c.findChild<QWidget*>("Label30")->isVisibleTo(&c), bpan == u"2");
        if (failedPorts > 0) {
            c.key_chk(Qt::Key_F11);
            QCOMPARE(c.row(1).msg->text(), QStringLiteral("1호기 통신 포트 열기 실패"));
        }
    }

    void printedFlagsComeBackFromAnyMark()
    {
        ConsoleStation st;
        tables::Cursor& q2 = *st.ctx->data().area(2);
        // Record 3 becomes entry 2 of the flag list. The mark is 2, not 1, and still counts as
        // printed. It is set before the console opens, because the flags are filled from the queue
        // at that point.
        q2.go(3);
        q2.replace(u"s_prt", 2);
        st.open();
        QCOMPARE(st.ctx->state.sj2_prt.mid(0, 4), (QList<bool>{false, false, true, false}));
    }

    void planGridOrdersColoursAndProposes()
    {
        ConsoleStation st;
        st.plan(2, "7.50", "0", 2);
        st.plan(3, "3.25", "0", 0);
        st.plan(4, "10", "12.5", 1);
        auto& c = st.open();
        // Ordered by status and then by number: 1 and 3 have chk 0, 4 has 1 and 2 has 2.
        QCOMPARE(st.gridCodes(), (QStringList{"1", "3", "4", "2"}));
        struct Case { int code; const char* proposed; };
        // The proposal is planned less shipped, at most 6.00: 7.50 gives 6.00, 3.25 stays, and 10
        // less 12.5 gives -2.50 without being raised to zero. Choosing a plan fills the rows of
        // both units.
        for (const Case& k : {Case{2, "6.00"}, Case{3, "3.25"}, Case{4, "-2.50"}, Case{1, "0.00"}}) {
            st.choose(k.code);
            QCOMPARE(st.ctx->state.yyecode, k.code);
            for (int u : {1, 2}) {
                QCOMPARE(c.row(u).print->text(), QString::fromLatin1(k.proposed));
                QCOMPARE(c.row(u).prod->text(), QString::fromLatin1(k.proposed));
                QCOMPARE(c.row(u).time->text(), QStringLiteral("-"));
                QCOMPARE(c.row(u).plan->text(), QString::number(k.code));
            }
        }
        // JAN is written on selection.
        st.choose(2);
        // Unlike the proposal, the stored rest isn't capped at 6.00.
        QCOMPARE(st.plans().number(u"jan").toString(2), QStringLiteral("7.50"));
        ui::CursorTableModel* m = c.planModel();
        const int row2 = st.gridCodes().indexOf("2"), row3 = st.gridCodes().indexOf("3");
        QCOMPARE(m->index(row2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 64, 0));
        QCOMPARE(m->index(row3, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
        QCOMPARE(m->index(row2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 128));
        QCOMPARE(m->index(row3, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 255));
        // 완결 moves the plan to the end, cyan.
        st.choose(3);
        c.findChild<QPushButton*>("Command4")->click();
        QCOMPARE(st.gridCodes().last(), QStringLiteral("3"));
        // The row is looked up again because the plan has moved.
        QCOMPARE(m->index(st.gridCodes().indexOf("3"), 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 255));
    }

    void planCellsGuardShippedPlansAndFormat()
    {
        ConsoleStation st;
        // A shipped quantity of 0.01 is enough to make this a plan whose client can't be changed.
        st.plan(2, "10", "0.01", 0, "100001");
        st.plan(3, "10", "0", 0, "");
        auto& c = st.open();
        ui::CursorTableModel* m = c.planModel();
        st.choose(2);
        c.cellDoubleClicked(ReadymixConsole::ColClient);
        QCOMPARE(st.prompter.last().text, readymix::kHasShipments);
        QVERIFY(st.opened.isEmpty());
        // Its code cells are skipped: to the right, or to the left on a move leftward.
        c.grid()->setCurrentIndex(m->index(st.gridCodes().indexOf("2"), ReadymixConsole::ColSiteCode));
        // The jump off a guarded cell happens in the event loop, so that has to run before the
        // column is read.
        QCoreApplication::processEvents();
        QCOMPARE(c.grid()->currentIndex().column(), int(ReadymixConsole::ColSite));
        // Coming from the site column, the same cell is now reached by a move to the left, and the
        // jump goes on to the client.
        c.grid()->setCurrentIndex(m->index(st.gridCodes().indexOf("2"), ReadymixConsole::ColSiteCode));
        QCoreApplication::processEvents();
        QCOMPARE(c.grid()->currentIndex().column(), int(ReadymixConsole::ColClient));
        // Typing another client code gives the old one back.
        const int r2 = st.gridCodes().indexOf("2");
        // setData reports success though the code is put back, so the return value doesn't tell
        // whether an edit was kept.
        QVERIFY(m->setData(m->index(r2, ReadymixConsole::ColClientCode), QStringLiteral("200002")));
        QCOMPARE(st.plans().trimmed(u"scode"), QStringLiteral("100001"));
        // 간격.
        QVERIFY(m->setData(m->index(r2, ReadymixConsole::ColInterval), QStringLiteral("12")));
        // The interval is stored right-aligned in three places.
        QCOMPARE(st.plans().text(u"spc_time").left(3), QStringLiteral(" 12"));
        // A known client code fills code and name without a dialog.
        {
            // Added after the console was opened, so the lookup has to read the table at the time
            // of typing.
            tables::Cursor& g = *st.ctx->data().area(7);
            g.appendBlank();
            g.replace(u"d11_code", QStringLiteral("300003"));
            g.replace(u"d11_cname", QStringLiteral("삼호건설"));
        }
        st.choose(3);
        const int r3 = st.gridCodes().indexOf("3");
        QVERIFY(m->setData(m->index(r3, ReadymixConsole::ColClientCode), QStringLiteral("300003")));
        QCOMPARE(st.plans().trimmed(u"saho"), QStringLiteral("삼호건설"));
        QVERIFY(st.opened.isEmpty());
        // An unknown one opens the client pick form with the text.
        QVERIFY(m->setData(m->index(r3, ReadymixConsole::ColClientCode), QStringLiteral("999")));
        // The pick form opens from the event loop, so the events have to run before the check. The
        // stub chooses nothing, and the plan keeps its former code 300003.
        QCoreApplication::processEvents();
        QCOMPARE(st.opened, QStringList{keys::clientDialog + " head=0 look=999"});
        QCOMPARE(st.plans().trimmed(u"scode"), QStringLiteral("300003"));
        // The view layout: the double-clicks do nothing but the specification's.
        st.opened.clear();
        // Setting work to 1 and applying the layout switches to viewing; work is set back to 0 for
        // the last check.
        st.ctx->state.work = 1;
        c.applyLayout();
        for (int col : {ReadymixConsole::ColClient, ReadymixConsole::ColSite, ReadymixConsole::ColMixCode,
                        ReadymixConsole::ColAggregate, ReadymixConsole::ColCement})
            c.cellDoubleClicked(col);
        QVERIFY(st.opened.isEmpty());
        c.cellDoubleClicked(ReadymixConsole::ColSpec);
        QCOMPARE(st.opened, QStringList{keys::mixPicker + " head=0 look=1-240"});
        QVERIFY(c.grid()->isColumnHidden(ReadymixConsole::ColClientCode));
        // Enter on a client name with a client: the summary goes to Text27, not Text8.
        st.ctx->state.work = 0;
        st.choose(3);
        c.cellKey(ReadymixConsole::ColClient, Qt::Key_Return);
        QVERIFY(st.text("Text27").startsWith(QStringLiteral("삼호건설-(300003  Tel :")));
        QCOMPARE(st.text("Text8"), QStringLiteral("3"));
    }

    void functionKeysResendTheirUnit()
    {
        ConsoleStation st;
        auto& c = st.open();
        c.key_chk(Qt::Key_F11);
        c.key_chk(Qt::Key_F12);
        // Each key sends one frame on its own unit's port: F11 on the first, F12 on the second.
        QCOMPARE(st.port1.frames.size(), 1);
        QCOMPARE(st.port2.frames.size(), 1);
        QCOMPARE(st.ctx->state.bp2_sele, 1);
    }

    void renumberingRefuses_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("refusal");
        // Plan 2 has 1 shipped and plan 4 stands in a queue, which bars both from a new number.
        // Plan 3 is free to move, but not to 0 or to a number in use.
        QTest::newRow("zero") << 3 << 0 << readymix::kBadPlanNumber;
        QTest::newRow("taken") << 3 << 2 << readymix::kBadPlanNumber;
        QTest::newRow("shipped") << 2 << 9 << readymix::kHasShipments;
        QTest::newRow("queued") << 4 << 9 << readymix::kPlanHasOrders;
        QTest::newRow("free") << 3 << 9 << QString();
    }
    void renumberingRefuses()
    {
        QFETCH(int, plan);
        QFETCH(int, to);
        QFETCH(QString, refusal);
        ConsoleStation st;
        st.plan(2, "10", "1");
        st.plan(3, "10");
        st.plan(4, "10");
        tables::Cursor& q = *st.ctx->data().area(2);
        // The order sits in slot 5 of unit 2, so a look at the first slot or at unit 1 alone would
        // miss it.
        q.go(5);
        q.replace(u"code", 4);
        st.plans().locate([plan](const tables::Cursor& c) { return c.integer(u"code") == plan; });
        // The plan is addressed by record number, which stays the same when its code changes; the
        // cursor is put back on it afterwards for the check.
        const int recno = st.plans().recno();
        QCOMPARE(readymix::renumberPlan(*st.ctx, recno, to), refusal);
        st.plans().go(recno);
        QCOMPARE(st.plans().integer(u"code"), refusal.isEmpty() ? to : plan);
    }

    void planDeletionAsksAndDropsItsWaybills()
    {
        ConsoleStation st;
        st.plan(3, "10", "6");
        // The 9.00 in Text2 below is the sum of these two waybills. The one of plan 2 has no plan
        // row here, and its 3.00 has to remain when plan 3 goes.
        st.waybill(3, 1, "6.00", "1");
        st.waybill(2, 2, "3.00", "1");
        auto& c = st.open();
        st.choose(3);
        QCOMPARE(st.text("Text2"), QStringLiteral("9.00"));
        // No at the first or the second question: nothing changes.
        st.prompter.no();
        c.deleteSelectedPlan();
        QCOMPARE(st.prompter.last().text, QStringLiteral("예정( 3)을 삭제합니까?\n\n예정 번호를 필히 확인하세요."));
        QCOMPARE(st.prompter.last().title, QStringLiteral("예정삭제확인"));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::Stop);
        // Two answers are queued because a shipped plan brings a second question; Yes and then No
        // must still change nothing.
        st.prompter.yes().no();
        c.deleteSelectedPlan();
        QCOMPARE(st.prompter.last().text, readymix::kDeleteShipped);
        QVERIFY(st.gridCodes().contains("3"));
        QCOMPARE(st.text("Text2"), QStringLiteral("9.00"));
        st.prompter.yes().yes();
        c.deleteSelectedPlan();
        QVERIFY(!st.gridCodes().contains("3"));
        QCOMPARE(st.text("Text2"), QStringLiteral("3.00"));
        QCOMPARE(st.text("Text27"), QStringLiteral("예정(3)을 삭제 했습니다."));
    }

    void adHocIssueCopiesTheLastWaybill()
    {
        ConsoleStation st;
        st.plan(2, "10");
        st.plan(3, "10");
        st.waybill(2, 4, "6.00", "1");
        st.waybill(2, 9, "2.50", "1");
        st.waybill(2, 11, "1.00", "1");
        // Record 3 is the waybill with cono 11. Once deleted it no longer counts as the last one,
        // so the copy has to come from cono 9.
        st.waybills().go(3);
        st.waybills().deleteRecord();
        auto& c = st.open();
        tables::Cursor& buffer = *st.ctx->data().area(18);
        st.choose(2);
        c.findChild<QPushButton*>("Command8")->click();
        buffer.go(1);
        QCOMPARE(buffer.integer(u"cono"), 9);
        QCOMPARE(buffer.number(u"lube").toString(2), QStringLiteral("2.50"));
        QVERIFY(st.opened.last().startsWith(keys::singleWaybill));
        QCOMPARE(st.ctx->state.임의발행, 0);
        // Plan 3 has no waybill, so the buffer must come out blank and not keep the row copied for
        // plan 2.
        st.choose(3);
        c.findChild<QPushButton*>("Command8")->click();
        buffer.go(1);
        QCOMPARE(buffer.integer(u"cono"), 0);
        QVERIFY(buffer.trimmed(u"cno").isEmpty());
    }

    void switches()
    {
        ConsoleStation st;
        auto& c = st.open();
        QPushButton* print = st.button("Optiongroup3");
        print->click();
        QCOMPARE(print->text(), QStringLiteral("인쇄안함"));
        QCOMPARE(st.ctx->state.송장인쇄, 0);
        print->click();
        QCOMPARE(print->text(), QStringLiteral("인쇄  함"));
        QPushButton* link1 = st.button("Optiongroup1");
        link1->click();
        QCOMPARE(link1->text(), QStringLiteral("연결안함"));
        QCOMPARE(st.ctx->state.bp1_on, 0);
        // Changed with the console already open: the setting is read at the click.
        st.ctx->state.yyejung = QStringLiteral("N");
        c.findChild<QCheckBox*>("Check4")->click();
        QCOMPARE(st.prompter.last().text, QStringLiteral("예정 입력은 영업부에서......"));
        QCOMPARE(st.ctx->state.work, 0);
    }

    void carLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("driver");
        // Four digits are taken as a full number: one match fills the driver, none keeps what was
        // typed. Fewer digits open the pick form even when one vehicle fits, as 12 does with 3412.
        QTest::newRow("4 digits, one match") << "0057" << int(readymix::CarLookup::Fill) << "김기사";
        QTest::newRow("4 digits, none") << "7777" << int(readymix::CarLookup::Typed) << "";
        QTest::newRow("12, one match") << "12" << int(readymix::CarLookup::Pick) << "";
        QTest::newRow("two matches") << "57" << int(readymix::CarLookup::Pick) << "";
        QTest::newRow("empty") << "" << int(readymix::CarLookup::Pick) << "";
    }
    void carLookup()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, driver);
        ConsoleStation st;
        tables::Cursor& cars = *st.ctx->data().area(5);
        for (auto [cno, name] : {std::pair{"0057", "김기사"}, std::pair{"1157", "박기사"}, std::pair{"3412", "이기사"}}) {
            cars.appendBlank();
            cars.replace(u"cno", QString::fromUtf8(cno));
            cars.replace(u"name", QString::fromUtf8(name));
        }
        const readymix::CarLookup r = readymix::carLookup(*st.ctx, typed);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.name, driver);
        if (kind == readymix::CarLookup::Typed) QCOMPARE(r.cno, typed);
    }

    void mortarRatioAndQuantity()
    {
        ConsoleStation st;
        tables::Cursor& mixes = *st.ctx->data().area(6);
        mixes.appendBlank();
        mixes.replace(u"d14_code", QStringLiteral("9-001"));
        mixes.replace(u"bhcgd", QStringLiteral("1:9"));
        mixes.replace(u"type", QStringLiteral("몰탈 1:9"));
        mixes.appendBlank();
        mixes.replace(u"d14_code", QStringLiteral("9-003"));
        mixes.replace(u"bhcgd", QStringLiteral("1:3"));
        mixes.replace(u"type", QStringLiteral("몰탈 1:3"));
        const readymix::MortarLookup three = readymix::mortarLookup(*st.ctx, QStringLiteral("3"));
        QVERIFY(!three.pick);
        QCOMPARE(three.bcode, QStringLiteral("9-003"));
        const readymix::MortarLookup nine = readymix::mortarLookup(*st.ctx, QStringLiteral("9"));
        // One product of 1:9 exists, yet a 9 asks for the pick form, while 3 is resolved at once.
        QVERIFY(nine.pick);
        QCOMPARE(nine.search, QStringLiteral("9"));
        st.plan(2, "10");
        auto& c = st.open();
        st.choose(2);
        ReadymixConsole::Row& r = c.row(1);
        // The mortar is taken off the proposed 6.00, not off the last result, so entering 0.50
        // twice gives 5.50 both times and 0.00 brings back 6.00.
        for (const char* mortar : {"0.50", "0.50", "0.00"}) {
            r.mm3->setText(QString::fromLatin1(mortar));
            c.mortarLeft(1);
            // The third character tells 0.00 from 0.50.
            QCOMPARE(r.prod->text(), QString::fromLatin1(*mortar == '0' && mortar[2] == '0' ? "6.00" : "5.50"));
        }
    }

    void planLookupAndRatioNine()
    {
        ConsoleStation st;
        st.plan(2, "2.50");
        tables::Cursor& mixes = *st.ctx->data().area(6);
        mixes.appendBlank();
        mixes.replace(u"d14_code", QStringLiteral("9-009"));
        mixes.replace(u"bhcgd", QStringLiteral("1:9"));
        auto& c = st.open();
        ReadymixConsole::Row& r = c.row(2);
        r.plan->setText(QStringLiteral("2"));
        c.planLeft(2);
        QCOMPARE(r.print->text(), QStringLiteral("2.50"));
        QCOMPARE(r.site->text(), QStringLiteral("한국건설시청현장"));
        // No plan has the number 0, so the row shows the message and a zero quantity instead of
        // the figures of plan 2.
        r.plan->setText(QStringLiteral("0"));
        c.planLeft(2);
        QCOMPARE(r.msg->text(), readymix::kNoPlan);
        QCOMPARE(r.time->text(), QStringLiteral("-"));
        QCOMPARE(r.prod->text(), QStringLiteral("0.00"));
        // "9" opens the product pick even with exactly one product of 1:9.
        bool picked = false;
        st.modals.on(keys::mixPicker, [&](QObject&) {
            picked = true;
            return 0;
        });
        c.ratioChosen(2, QStringLiteral("9"));
        QVERIFY(picked);
    }

    void handOverWithTheLinkOnAndOff()
    {
        ConsoleStation st;
        st.plan(2, "10");
        st.plan(3, "10");
        auto& c = st.open();
        // Both plans start with the same client, so plan 3 gets another one; else the checks could
        // not tell whose data went into the order.
        st.plans().locate([](const tables::Cursor& p) { return p.integer(u"code") == 3; });
        st.plans().replace(u"saho", QStringLiteral("다른건설"));
        st.choose(2);
        ReadymixConsole::Row& r = c.row(1);
        r.car->setText(QStringLiteral("0057"));
        // Another plan current in the grid: the row's plan gives client and site.
        r.plan->setText(QStringLiteral("3"));
        // Setting the plan box by code does not run planLeft, so the row still holds the 6.00
        // proposed for plan 2, while handOver takes client and site by the number in the box.
        c.handOver(1);
        QCOMPARE(r.msg->text(), QStringLiteral("1 호기 송장인쇄안함!"));
        tables::Cursor& q = *st.ctx->data().area(1);
        q.go(1);
        QCOMPARE(q.integer(u"code"), 3);
        QCOMPARE(q.trimmed(u"saho"), QStringLiteral("다른건설"));
        QVERIFY(c.link().bp1().신규입력);
        // The line's eight columns.
        QTableView* list = c.list(1);
        QStringList cells;
        for (int col = 0; col < 8; ++col) cells << list->model()->index(0, col).data().toString().trimmed();
        QCOMPARE(cells, (QStringList{"3", "1-240", "25-21-150", "6.00", "6.00", "0057", "-", "다른건설시청현장"}));
        // With the link off the print question follows; No keeps the order queued.
        st.button("Optiongroup1")->click();
        // The question comes inside handOver, so its answer is queued first. A No affects the
        // printing alone: the order still takes slot 2.
        st.prompter.no();
        r.car->setText(QStringLiteral("0058"));
        c.handOver(1);
        QCOMPARE(st.prompter.last().text, QStringLiteral("송장을 인쇄 합니까?"));
        QCOMPARE(r.msg->text(), QStringLiteral("1 호기 송장인쇄안함!"));
        q.go(2);
        QCOMPARE(q.trimmed(u"cno"), QStringLiteral("0058"));
        // Entering unit 2's car box clears unit 1's row.
        c.carEntered(2);
        // Unit 1's row goes back to plan 0 and 0.00 with an empty time, while unit 2's vehicle box
        // holds a single blank.
        QCOMPARE(r.plan->text(), QStringLiteral("0"));
        QCOMPARE(r.prod->text(), QStringLiteral("0.00"));
        QVERIFY(r.time->text().isEmpty());
        QCOMPARE(c.row(2).car->text(), QStringLiteral(" "));
    }

    void modifyRewritesItsSlotOnly()
    {
        ConsoleStation st;
        st.plan(2, "100");
        auto& c = st.open();
        st.choose(2);
        for (const char* car : {"0001", "0002", "0003", "0004", "0005"}) {
            c.row(1).car->setText(QString::fromLatin1(car));
            // The five orders fill slots 1 to 5 in turn.
            c.handOver(1);
        }
        c.list(1)->setCurrentIndex(c.list(1)->model()->index(3, 0));
        st.prompter.yes();
        c.modify(1, c.chosenLine(1));
        QCOMPARE(st.prompter.last().text, QStringLiteral(" 4번 생산지시를 수정 합니까?"));
        QCOMPARE(c.row(1).car->text(), QStringLiteral("0004"));
        c.row(1).car->setText(QStringLiteral("0044"));
        c.row(1).prod->setText(QStringLiteral("3.00"));
        // In a modify, handOver writes back to the chosen slot. Reading six slots shows that 0044
        // replaced 0004 and that nothing was added behind 0005.
        c.handOver(1);
        QStringList cars;
        tables::Cursor& q = *st.ctx->data().area(1);
        for (int i = 1; i <= 6; ++i) {
            q.go(i);
            cars << q.trimmed(u"cno");
        }
        QCOMPARE(cars, (QStringList{"0001", "0002", "0003", "0044", "0005", ""}));
        QCOMPARE(st.ctx->state.입력수정, 0);
        // A modify of slot 1 in production is refused in the message line.
        c.link().bp1().생산시작 = true;
        st.prompter.yes();
        c.modify(1, 1);
        QCOMPARE(c.row(1).msg->text(), readymix::kRefusedDelete);
        // The refusal must not leave the modify mode on, or the next order would overwrite a slot.
        QCOMPARE(st.ctx->state.입력수정, 0);
    }

    void dayTotals()
    {
        ConsoleStation st;
        st.plan(2, "10", "4", 0);
        st.plan(3, "5", "1", 0);
        st.plans().replace(u"nuge", 3);
        // Unit 1 gets the 4.00 with its odd number. Unit 2 gets the 2.00 with a blank one plus
        // 1.25 from the shipment database, 3.25 together. The loads with chek 5 and 1 add to
        // neither.
        st.waybill(2, 1, "4.00", "3");
        st.waybill(2, 2, "2.00", "");
        st.waybill(3, 3, "1.00", "2", 5);
        st.waybill(3, 4, "0.50", "1", 1);
        // A live unit-2 load of the day in the shipment database.
        QCOMPARE(st.shipment(QStringLiteral("insert into songjang (date, code, cono, lube, bno, chek, 법인코드, 공장코드) "
                                            "values (?d, 5, 1, 1.25, 2, 0, ?e, '001')"),
                             {{QStringLiteral("d"), st.clock.today()}, {QStringLiteral("e"), st.ctx->state.V_법인코드}}),
                 1);
        // A value this plan table doesn't reach, so the check below sees that the totals set
        // recpos to the record count, with the plan cursor on the last record.
        st.ctx->state.recpos = 99;
        readymix::ConsoleTotals t;
        QVERIFY(readymix::tot_yejung(*st.ctx, t));
        QCOMPARE(t.ye.toString(2), QStringLiteral("15.00"));
        QCOMPARE(t.unit1.toString(2), QStringLiteral("4.00"));
        QCOMPARE(t.unit2.toString(2), QStringLiteral("3.25"));
        // The rest comes from the plans: 10 less 4 and 5 less 1 make 10.00.
        QCOMPARE(t.rest.toString(2), QStringLiteral("10.00"));
        QCOMPARE(t.nuge, 3);
        QCOMPARE(st.ctx->state.recpos, st.plans().recordCount());
        QCOMPARE(st.plans().recno(), st.plans().recordCount());
        // A shipment database that cannot be read leaves the figures.
        auto& c = st.open();
        QCOMPARE(st.text("Text5"), QStringLiteral("3.25"));
        // Clearing the handle makes the database unreadable. The old 3.25 has to stay in the box,
        // since the day file alone would give 2.00.
        st.ctx->state.nhnd1 = 0;
        c.tot_yejung();
        QCOMPARE(st.text("Text5"), QStringLiteral("3.25"));
        QCOMPARE(st.text("Text27"), shipment::kDayReadFailed);
    }

    void escAsksBeforeEnding()
    {
        ConsoleStation st;
        auto& c = st.open();
        // With No the console goes on: its result is still 0 and the context still names it as the
        // main screen.
        st.prompter.no();
        c.quit(false);
        QCOMPARE(st.prompter.last().text, QStringLiteral("레미콘 출하 관리 프로그램 1.0\n을 모두 종료하시겠습니까?"));
        QCOMPARE(st.prompter.last().title, QStringLiteral("종료 확인"));
        QCOMPARE(st.prompter.last().icon, prompt::Icon::None);
        QCOMPARE(c.result(), 0);
        QCOMPARE(st.ctx->rodod, static_cast<MainScreen*>(&c));
    }
};

QTEST_MAIN(ConsoleTests)
#include "tst_console.moc"
