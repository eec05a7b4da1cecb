// The past-day viewer offscreen over day files that another program wrote.
#include "support/ContextFixture.h"
#include "support/GridCells.h"
#include "support/TestSupport.h"

#include "context/MainScreen.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/screens/PastDayViewer.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QtTest>

using testsupport::ContextFixture;

namespace {

struct FakeMain : MainScreen {
    bool enabled = true;
    void tot_yejung() override {}
    void 그리드_ini() override {}
    void setEnabled(bool e) override { enabled = e; }
    QString Text88() const override { return {}; }
    QString Text99() const override { return {}; }
    void setText27(const QString&) override {}
    QString Text27() const override { return {}; }
};

// Ready-mix context with a fixed idea of today. The dates come from the fixture's clock, and
// yesterday is computed from today, so today has to stay declared before it.
struct Yard : ContextFixture {
    QDate today = clock.today();
    QDate yesterday = today.addDays(-1);
    FakeMain main;

    Yard() : ContextFixture(Edition::ReadyMix) { ctx->rodod = &main; }

    // Appends records to a day file through python3-dbf; false when it is not installed.
    bool appendWithPython(const QString& name, const QString& rows)
    {
        // The table must exist before this runs, since the script opens it for read and write and
        // appends one record per JSON object. Fields missing from an object stay blank.
        const QString script = QStringLiteral(
            "import dbf,sys,json\n"
            "t=dbf.Table(sys.argv[1], codepage='cp949'); t.open(dbf.READ_WRITE)\n"
            "for r in json.loads(sys.argv[2]): t.append(r)\n"
            "t.close()\n");
        QByteArray out, err;
        const int rc = testsupport::run(testsupport::systemPython(), {"-c", script, ctx->folder.resolve(name), rows}, &out, &err);
        // A missing dbf module returns false without a warning; other failures print Python's
        // error text and return false as well.
        if (rc != 0 && err.contains("No module named")) return false;
        if (rc != 0) qWarning("%s", err.constData());
        return rc == 0;
    }
    // Digest of the whole file, header included, so that any changed byte shows when two calls are
    // compared.
    QByteArray hashOf(const QString& name)
    {
        return QCryptographicHash::hash(testsupport::readFile(ctx->folder.resolve(name)), QCryptographicHash::Sha1);
    }
    // Adds a load to the shipment database, not to the day file, dated yesterday with plan code 1
    // and unit 2 fixed.
    void stored(const QString& cno, const QString& lube, int chek, const QString& name = "김기사")
    {
        // Static, so the waybill number goes on rising across calls and fixtures and no two stored
        // loads share one.
        static int cono = 0;
        QCOMPARE(shipment("insert into songjang (date, code, cono, cno, name, lube, chek, bno, saho) values (?d, 1, ?n, ?c, ?m, ?l, ?k, 2, 'x')",
                          {{"d", yesterday}, {"n", ++cono}, {"c", cno}, {"m", name}, {"l", lube}, {"k", chek}}),
                 1);
    }
};

}  // namespace

class PastDayTest : public QObject {
    Q_OBJECT

private slots:
    void viewerReadsAnEarlierDay()
    {
        Yard y;
        // Creates both day files, which the Python appends need in place.
        shell::makeReadymixDayFiles(y.ctx->folder, y.yesterday);
        const QString ye = shell::planDayFile(y.yesterday), so = shell::waybillDayFile(y.yesterday);
        // The engine makes the blank plan 1; the plant's plans follow it.
        if (!y.appendWithPython(ye, R"([{"code": 2, "ye": 10, "ch": 12, "prt": 0, "saho": "한국건설", "scode": "1001"},
                                        {"code": 3, "ye": 20, "ch": 5, "prt": 3, "scode": "2001"},
                                        {"code": 4, "ye": 8, "ch": 0, "nuge": 2, "prt": 2}])"))
            QSKIP("python3-dbf is not installed");
        // A plain check rather than a skip, because the append above has already shown that the
        // module is there.
        QVERIFY(y.appendWithPython(so, R"([{"code": 2, "cono": 1, "cno": "0001", "lube": 6, "bno": "1", "chek": 0},
                                           {"code": 3, "cono": 2, "cno": "0002", "lube": 4, "bno": "2", "chek": 0},
                                           {"code": 3, "cono": 3, "cno": "0002", "lube": 3, "bno": "", "chek": 5},
                                           {"code": 4, "cono": 4, "cno": "0003", "lube": 2, "bno": "3", "chek": 1}])"));
        // Both loads belong to truck 0001, so the totals panel has one row. The chek 5 load is
        // left out of Text10 (6.00) but counted in Text14 (6.00 + 2.00 = 8.00).
        y.stored("0001", "6.00", 0);
        y.stored("0001", "2.00", 5);
        // Taken after the appends and before the viewer exists, so the comparison at the end
        // covers everything the viewer does, closing included.
        const QByteArray yeBefore = y.hashOf(ye), soBefore = y.hashOf(so);

        y.ctx->state.company = 0;
        readymix::PastDayViewer v(*y.ctx);
        QVERIFY(!y.main.enabled);
        QCOMPARE(v.dateBox()->text(), y.yesterday.toString("yyyy.MM.dd"));

        QVERIFY(!v.readDay(y.today));
        QCOMPARE(y.prompter.last().title, QStringLiteral("날짜 확인"));
        QCOMPARE(y.prompter.last().text, QStringLiteral("금일작업은 안됩니다"));
        QCOMPARE(y.prompter.last().icon, prompt::Icon::Stop);

        QVERIFY(v.readDay(y.yesterday));
        QCOMPARE(v.planModel()->rowCount(), 4);
        // Sums over the four plans: ye is 10 + 20 + 8 = 38, ch is 12 + 5 + 0 = 17, Text3 is the
        // difference 21, and Text4 is the nuge of the last plan, 2.
        QCOMPARE(v.box("Text1")->text(), QStringLiteral("38.00"));
        QCOMPARE(v.box("Text3")->text(), QStringLiteral("21.00"));
        QCOMPARE(v.box("Text4")->text(), QStringLiteral("2"));
        // This width goes with company 0; the other layout test sets company 1 and gets 110.
        QCOMPARE(v.planLayoutShown().columns[13].width, 128);

        // The totals panel: the shipment database's loads of the month to that day.
        QCOMPARE(v.vehiclePanel()->model()->rowCount(), 1);
        QCOMPARE(v.vehiclePanel()->box("Text10")->text(), QStringLiteral("6.00"));
        QCOMPARE(v.vehiclePanel()->box("Text14")->text(), QStringLiteral("8.00"));

        // Entering a row with prt 0: the whole day; jan recomputed in the copy.
        v.planGrid()->setCurrentIndex(v.planModel()->index(1, 0));
        QCOMPARE(v.waybillModel()->rowCount(), 4);
        QCOMPARE(v.waybillModel()->columnCount(), 20);
        tables::Cursor* copy = v.planModel()->cursor();
        QCOMPARE(copy->number(u"jan").toString(), QStringLiteral("-2.00"));
        QCOMPARE(v.planModel()->data(v.planModel()->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 255));
        // Unit 1 '1' and '3' (chek 1: no m3, no trip); unit 2 '2' and '' (chek 5: a trip, no m3).
        QCOMPARE(v.box("Text5")->text(), QStringLiteral("6.00"));
        QCOMPARE(v.box("Text16")->text(), QStringLiteral("1"));
        QCOMPARE(v.box("Text30")->text(), QStringLiteral("4.00"));
        QCOMPARE(v.box("Text31")->text(), QStringLiteral("2"));
        QCOMPARE(v.box("Text8")->text(), QStringLiteral("3"));

        // prt 3: the plan's loads in the short layout, the last row current in amber.
        v.planGrid()->setCurrentIndex(v.planModel()->index(2, 0));
        QCOMPARE(v.waybillModel()->rowCount(), 2);
        QCOMPARE(v.waybillModel()->columnCount(), 6);
        QVERIFY(v.amberRows());
        QCOMPARE(v.waybillModel()->cursorRow(), 1);
        QCOMPARE(v.waybillModel()->data(v.waybillModel()->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(240, 208, 48));

        // prt 2: the plan's loads in the full layout.
        v.planGrid()->setCurrentIndex(v.planModel()->index(3, 0));
        QCOMPARE(v.waybillModel()->rowCount(), 1);
        QCOMPARE(v.waybillModel()->columnCount(), 20);

        // 차량현황 stores 3 in the copy only; reading the day again restores 2.
        v.chooseMode(3);
        QCOMPARE(v.planModel()->cursor()->integer(u"prt"), 3);
        QCOMPARE(v.waybillModel()->columnCount(), 6);
        QVERIFY(v.readDay(y.yesterday));
        // A fresh read leaves the waybill grid empty until a plan row is entered.
        QCOMPARE(v.waybillModel()->rowCount(), 0);
        v.planGrid()->setCurrentIndex(v.planModel()->index(3, 0));
        QCOMPARE(v.planModel()->cursor()->integer(u"prt"), 2);

        // A truck's day from the totals panel: its loads of the day file, per unit.
        v.vehiclePanel()->showTruckDay(0);
        QCOMPARE(v.waybillModel()->columnCount(), 9);
        QCOMPARE(v.waybillModel()->rowCount(), 1);
        QCOMPARE(v.box("Text5")->text(), QStringLiteral("6.00"));
        QCOMPARE(v.box("Text30")->text(), QStringLiteral("0.00"));

        // A refused today keeps later loads on the day last read.
        QVERIFY(!v.readDay(y.today));
        v.planGrid()->setCurrentIndex(v.planModel()->index(1, 0));
        QCOMPARE(v.waybillModel()->rowCount(), 4);

        v.close();
        QVERIFY(y.main.enabled);
        QCOMPARE(y.hashOf(ye), yeBefore);
        QCOMPARE(y.hashOf(so), soBefore);
    }

    // No files were made for this day, yet the read succeeds and shows the blank plan 1 with zero
    // totals.
    void missingDayAndLayoutWidth()
    {
        Yard y;
        y.ctx->state.company = 1;
        readymix::PastDayViewer v(*y.ctx);
        QVERIFY(v.readDay(y.today.addDays(-30)));
        QCOMPARE(v.planModel()->rowCount(), 1);
        QCOMPARE(v.planModel()->cursor()->integer(u"code"), 1);
        QCOMPARE(v.box("Text1")->text(), QStringLiteral("0.00"));
        QCOMPARE(v.box("Text8")->text(), QStringLiteral("0"));
        QCOMPARE(v.planLayoutShown().columns[13].width, 110);
        QCOMPARE(v.vehiclePanel()->box("Text23")->text(), QStringLiteral("0"));
    }

    void secondViewerGetsTheEngineError()
    {
        Yard y;
        const QString plans = QStringLiteral("YEDBF\\o_yejung.DBF");
        // The work table has to exist before the helper process can open and hold it.
        shell::ensureLocalTable(y.ctx->folder, *shell::localTable(plans));
        // Another station's viewer holds the work tables.
        QProcess holder;
        holder.start(QStringLiteral(TABLE_HELPER), {QStringLiteral("hold"), y.ctx->folder.resolve(plans)});
        QVERIFY(holder.waitForReadyRead(10000));
        // The helper reports ready once it holds the table; opening the viewer earlier would race
        // with it.
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        readymix::openPastDayViewer(*y.ctx);
        QCOMPARE(y.prompter.last().icon, prompt::Icon::Stop);
        QVERIFY2(y.prompter.last().text.contains(u"o_yejung", Qt::CaseInsensitive), qPrintable(y.prompter.last().text));
        // A viewer that fails to open must leave the main screen usable.
        QVERIFY(y.main.enabled);
        // Closing its input lets the helper end, and waiting for that releases the table before
        // the fixture is torn down.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
    }
};

// The viewer is a widget, so this needs the main that creates a full application object rather
// than the guiless one.
QTEST_MAIN(PastDayTest)
#include "tst_past_day.moc"
