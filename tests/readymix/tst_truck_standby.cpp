// The truck standby queue on the embedded truck database: re-sequencing all or nothing,
// the edit panels, standbyupdate, the waiting list hosted in a small form, the start
// truck read that retries without blocking, and the truck database through ODBC.
#include "support/ContextFixture.h"

#include "../shell_startup/OdbcSetup.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Embedded.h"
#include "platform/sql/Schema.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/BrowseWindow.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/TruckStandby.h"
#include "readymix/screens/TruckStandbyPanels.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using testsupport::ContextFixture;

namespace {

struct Main : QWidget, MainScreen {
    QString text27;
    void tot_yejung() override {}
    void 그리드_ini() override {}
    void setEnabled(bool e) override { QWidget::setEnabled(e); }
    QString Text88() const override { return {}; }
    QString Text99() const override { return {}; }
    void setText27(const QString& t) override { text27 = t; }
    QString Text27() const override { return text27; }
};

// The host the panels ask for: text100, tmrStandby and the list car_standby1.
struct Host {
    Main main;
    QLineEdit* text100;
    QTimer* timer;
    int ticks = 0;
    readymix::CarStandbyPanel* list;
    explicit Host(AppContext& ctx)
    {
        ctx.rodod = &main;
        text100 = new QLineEdit(&main);
        text100->setObjectName(QStringLiteral("text100"));
        timer = new QTimer(&main);
        timer->setObjectName(QStringLiteral("tmrStandby"));
        timer->setInterval(60000);
        QObject::connect(timer, &QTimer::timeout, [this] { ++ticks; });
        list = new readymix::CarStandbyPanel(ctx, &main);
        list->setObjectName(QStringLiteral("car_standby1"));
    }
};

struct Trucks : ContextFixture {
    Trucks() : ContextFixture(Edition::ReadyMix)
    {
        ctx->state.yydate = QStringLiteral("2026.12.26");
        readymix::registerStandbyUpdate(ctx->programs);
        QVERIFY(readymix::truckHandle(*ctx) > 0);
    }
    int truck(const QString& stmt, const QVariantMap& v = {}) { return exec(ctx->state.nhndtruck, stmt, v); }
    QStringList truckRows(const QString& stmt, const QVariantMap& v = {}) { return rows(ctx->state.nhndtruck, stmt, v); }
    void car(const QString& cno, int index)
    {
        QCOMPARE(truck("INSERT INTO Car (CarNo, GroupID, CarIndex, PriorOrder) VALUES (?c, 'A', ?i, 0)", {{"c", cno}, {"i", index}}), 1);
    }
    void work(const QString& day, const QString& cno, int order, const QString& status = QStringLiteral("10"), int dayTotal = 0,
              int month = 0, int year = 0)
    {
        QCOMPARE(truck("INSERT INTO CarWork (PlanDate, CarNo, DriverName, StandbyOrder, CarStatus, TagTime, DayReal, DayAdjust,"
                       " DayTotal, MonthTotal, YearTotal, InvoiceNo, InvoiceTime, PlanNo)"
                       " VALUES (?d, ?c, '김기사', ?o, ?s, ?t, ?dt, 0, ?dt, ?m, ?y, 'W1', '08:00:00', 'P1')",
                       {{"d", day}, {"c", cno}, {"o", order}, {"s", status}, {"t", QStringLiteral("08:%1").arg(order % 60, 2, 10, QChar(u'0'))},
                        {"dt", dayTotal}, {"m", month}, {"y", year}}),
                 1);
    }
    QString snapshot()
    {
        QStringList all;
        for (const char* t : {"Car", "CarWork", "Conf_Config", "DataUpdated"})
            all << truckRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(t)));
        return all.join(u'\n');
    }
};

const QString kToday = QStringLiteral("2026-12-26");

}  // namespace

class TruckStandbyTest : public QObject {
    Q_OBJECT

private slots:
    void embeddedFileHasItsOwnSteps()
    {
        Trucks t;
        sql::Connection* c = t.ctx->sql().connection(t.ctx->state.nhndtruck);
        QCOMPARE(sql::schemaStep(*c), sql::lastSchemaStep(sql::Database::Truck));
        QVERIFY(QFileInfo::exists(sql::embeddedPath(t.ctx->folder, sql::Database::Truck)));
        for (const char* table : {"Car", "CarWork", "Conf_Config", "DataUpdated"}) QVERIFY(c->holdsTable(QString::fromLatin1(table)));
        QVERIFY(!c->holdsTable(QStringLiteral("songjang")));  // none of the plant's tables
        // Connected once: a second use takes the same handle.
        QCOMPARE(readymix::truckHandle(*t.ctx), t.ctx->state.nhndtruck);
    }

    void resequenceRotatesTheRingAndKeepsDispatchedTrucks()
    {
        Trucks t;
        for (int i = 1; i <= 10; ++i) {
            t.car(QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')), i);
            t.work(kToday, QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')), 50 + i);
        }
        QCOMPARE(t.truck("UPDATE CarWork SET StandbyOrder = 990 WHERE CarNo = '0002'"), 1);
        t.work(QStringLiteral("2026-12-25"), QStringLiteral("0005"), 77);  // another day stays
        t.clock.set(QDateTime(QDate(2026, 12, 26), QTime(10, 11, 12)));

        QCOMPARE(int(readymix::resequence(*t.ctx, QStringLiteral(" 0004 "))), int(readymix::Resequence::Done));
        QCOMPARE(t.truckRows("SELECT CarIndex, PriorOrder FROM Car ORDER BY CarIndex"),
                 QStringList({"1|8", "2|9", "3|10", "4|1", "5|2", "6|3", "7|4", "8|5", "9|6", "10|7"}));
        QCOMPARE(t.truckRows("SELECT CarNo, StandbyOrder FROM CarWork WHERE PlanDate = ?d ORDER BY CarNo", {{"d", kToday}}),
                 QStringList({"0001|8", "0002|990", "0003|10", "0004|1", "0005|2", "0006|3", "0007|4", "0008|5", "0009|6", "0010|7"}));
        QCOMPARE(t.truckRows("SELECT StandbyOrder FROM CarWork WHERE PlanDate = '2026-12-25'"), QStringList({"77"}));
        QCOMPARE(t.truckRows("SELECT ItemValue FROM Conf_Config WHERE SectionKey = 'CarStandby'"), QStringList({"0004"}));
        QVERIFY(!t.truckRows("SELECT EditDate FROM Conf_Config WHERE SectionKey = 'CarStandby'").value(0).isEmpty());
        QCOMPARE(t.truckRows("SELECT UpdateTime FROM DataUpdated WHERE TableName = 'CarWork'"), QStringList({"10:11:12"}));
    }

    void resequenceRefusesAndFailsWithoutWriting()
    {
        Trucks t;
        for (int i = 1; i <= 3; ++i) {
            t.car(QStringLiteral("000%1").arg(i), i);
            t.work(kToday, QStringLiteral("000%1").arg(i), i);
        }
        const QString before = t.snapshot();
        QCOMPARE(int(readymix::resequence(*t.ctx, QString())), int(readymix::Resequence::Nothing));
        QCOMPARE(int(readymix::resequence(*t.ctx, QStringLiteral("9999"))), int(readymix::Resequence::Unknown));
        QCOMPARE(t.prompter.shown().last().text, QStringLiteral("등록되지 않은 차량번호 입니다."));
        QCOMPARE(t.snapshot(), before);

        // The last statement fails: the earlier three are taken back with it.
        QCOMPARE(t.truck("CREATE TRIGGER no_marker BEFORE UPDATE ON DataUpdated BEGIN SELECT RAISE(ABORT, 'marker locked'); END"), 1);
        QCOMPARE(int(readymix::resequence(*t.ctx, QStringLiteral("0002"))), int(readymix::Resequence::Failed));
        QVERIFY2(t.prompter.shown().last().text.contains(QStringLiteral("marker locked")), qPrintable(t.prompter.shown().last().text));
        QCOMPARE(t.prompter.shown().last().icon, prompt::Icon::Stop);
        QCOMPARE(t.snapshot(), before);
    }

    void statusPanelCodes()
    {
        Trucks t;
        t.work(kToday, QStringLiteral("0007"), 3, QStringLiteral("30"));
        Host host(*t.ctx);
        readymix::TruckEditPanel panel(*t.ctx, readymix::TruckEditPanel::Mode::Status, &host.main);
        host.text100->setText(QStringLiteral("7"));  // not the truck's number
        panel.load();
        QCOMPARE(t.prompter.shown().last().text, QStringLiteral("금일 운행 차량이 아님니다."));
        QCOMPARE(panel.box(1)->text(), QStringLiteral("7"));
        host.text100->setText(QStringLiteral(" 0007"));
        panel.load();
        QVERIFY(panel.option(4)->isChecked());  // a stored "30" loads option 4
        QCOMPARE(panel.box(3)->text(), QStringLiteral("3"));
        panel.option(3)->setChecked(true);
        panel.box(3)->setText(QStringLiteral("12"));
        panel.save();
        QCOMPARE(t.prompter.shown().last().text, QStringLiteral("수정 저장되었습니다."));
        QCOMPARE(t.truckRows("SELECT CarStatus, StandbyOrder FROM CarWork"), QStringList({"20|12"}));  // option 3 saves "20"
    }

    void editPanelCarriesTheDayTotalIntoTheMonth()
    {
        Trucks t;
        t.work(kToday, QStringLiteral("0007"), 3, QStringLiteral("10"), 4, 40, 400);
        t.work(QStringLiteral("2026-12-27"), QStringLiteral("0007"), 3, QStringLiteral("10"), 0, 44, 404);
        t.work(QStringLiteral("2026-12-31"), QStringLiteral("0007"), 3, QStringLiteral("10"), 0, 50, 410);
        t.work(QStringLiteral("2027-01-02"), QStringLiteral("0007"), 3, QStringLiteral("10"), 0, 0, 0);
        t.work(QStringLiteral("2026-12-20"), QStringLiteral("0007"), 3, QStringLiteral("10"), 0, 30, 390);
        t.work(QStringLiteral("2026-12-27"), QStringLiteral("0008"), 3, QStringLiteral("10"), 0, 9, 9);
        Host host(*t.ctx);
        readymix::TruckEditPanel panel(*t.ctx, readymix::TruckEditPanel::Mode::Edit, &host.main);
        host.text100->setText(QStringLiteral("0007"));
        panel.load();
        QCOMPARE(panel.box(4)->text(), QStringLiteral("4"));
        panel.box(5)->setText(QStringLiteral("5"));
        panel.box(6)->setText(QStringLiteral("2"));
        QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/screenshots"));
        panel.adjustSize();
        QVERIFY(panel.grab().save(QStringLiteral(TEST_BUILD_DIR "/screenshots/car_edit.png")));
        panel.box(1)->setText(QStringLiteral("0070"));  // renames the row text100 finds
        panel.save();
        QCOMPARE(t.prompter.shown().last().text, QStringLiteral("수정 저장되었습니다."));
        QCOMPARE(t.truckRows("SELECT PlanDate, CarNo, DayReal, DayAdjust, DayTotal, MonthTotal, YearTotal FROM CarWork ORDER BY PlanDate, CarNo"),
                 QStringList({"2026-12-20|0007|0|0|0|30|390", "2026-12-26|0070|5|2|7|40|400", "2026-12-27|0007|0|0|0|47|407",
                              "2026-12-27|0008|0|0|0|9|9", "2026-12-31|0007|0|0|0|53|413", "2027-01-02|0007|0|0|0|0|0"}));

        // Empty car and driver: one refusal naming both, nothing written.
        panel.box(1)->clear();
        panel.box(2)->clear();
        panel.save();
        QCOMPARE(t.prompter.shown().last().text, QStringLiteral("차량번호를 입력 하세요.\r이름을 입력 하세요."));
    }

    void standbyUpdateMarksTheTruckDispatched()
    {
        Trucks t;
        t.work(kToday, QStringLiteral("0001"), 1);
        t.work(kToday, QStringLiteral("0002"), 2);
        t.work(kToday, QStringLiteral("0003"), 3);
        Host host(*t.ctx);
        host.list->open();
        QCOMPARE(host.list->countBox()->text(), QStringLiteral("   3 대"));
        QCOMPARE(t.ctx->programs.run(keys::standbyUpdate, *t.ctx,
                                     {"2026.12.26", "0001", "14", "305", "0905", ""}).toBool(), true);
        QCOMPARE(t.truckRows("SELECT CarStatus, StandbyOrder, InvoiceNo, InvoiceTime, PlanNo FROM CarWork WHERE CarNo = '0001'"),
                 QStringList({"20|990|305|09:05:00|14"}));
        // The list shows the waiting trucks; the first of them is the start truck now.
        QCOMPARE(host.list->countBox()->text(), QStringLiteral("   2 대"));
        QCOMPARE(host.list->startBox()->text(), QStringLiteral("0002"));

        // From the water-truck list: date and car only, the last waybill kept, no time.
        QVERIFY(t.ctx->programs.run(keys::standbyUpdate, *t.ctx, {"2026.12.26", "0002"}).toBool());
        QCOMPARE(t.truckRows("SELECT CarStatus, StandbyOrder, InvoiceNo, InvoiceTime, PlanNo FROM CarWork WHERE CarNo = '0002'"),
                 QStringList({"20|990|W1||P1"}));

        const QString before = t.snapshot();
        QVERIFY(!t.ctx->programs.run(keys::standbyUpdate, *t.ctx, {"2026.12.26", "0999"}).toBool());
        QCOMPARE(host.main.text27, QStringLiteral("금일 운행 차량이 아님니다"));
        QCOMPARE(t.snapshot(), before);
    }

    void rowChangedElsewhereIsReportedNotOverwritten()
    {
        Trucks t;
        t.work(kToday, QStringLiteral("0001"), 1);
        Host host(*t.ctx);
        readymix::TruckEditPanel panel(*t.ctx, readymix::TruckEditPanel::Mode::Status, &host.main);
        host.text100->setText(QStringLiteral("0001"));
        panel.load();
        QCOMPARE(t.truck("UPDATE CarWork SET CarStatus = '00' WHERE CarNo = '0001'"), 1);  // another station
        panel.box(3)->setText(QStringLiteral("5"));
        panel.save();
        QVERIFY(t.prompter.shown().last().text.contains(QStringLiteral("CarNo=0001")));
        QCOMPARE(t.truckRows("SELECT CarStatus, StandbyOrder FROM CarWork"), QStringList({"00|1"}));
    }

    void listPanelEditsMarkerAndResequence()
    {
        Trucks t;
        for (int i = 1; i <= 3; ++i) {
            t.car(QStringLiteral("000%1").arg(i), i);
            t.work(kToday, QStringLiteral("000%1").arg(i), 4 - i);
        }
        t.work(kToday, QStringLiteral("0009"), 1, QStringLiteral("20"));  // on the road: not listed
        QCOMPARE(t.truck("UPDATE Conf_Config SET ItemValue = '0002'"), 1);
        Host host(*t.ctx);
        host.list->open();
        QCOMPARE(host.main.windowTitle(), QStringLiteral("레미콘 출하 관리"));  // back from "차량대기 정리중..."
        QCOMPARE(host.list->startBox()->text(), QStringLiteral("0002"));
        ui::CursorTableModel* m = host.list->model();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->index(0, 0).data().toString().trimmed(), QStringLiteral("0003"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("0"));
        // An edit of 순번 is stored at once.
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("7")));
        QCOMPARE(t.truckRows("SELECT StandbyOrder FROM CarWork WHERE CarNo = '0003'"), QStringList({"7"}));

        host.list->startBox()->setText(QStringLiteral("0003"));
        host.list->findChild<QPushButton*>(QStringLiteral("cmd시작차량정렬"))->click();
        QCOMPARE(host.ticks, 1);  // the host's timer ran once and runs on
        QVERIFY(host.timer->isActive());
        QCOMPARE(t.truckRows("SELECT CarNo, StandbyOrder FROM CarWork WHERE CarStatus = '10' ORDER BY CarNo"),
                 QStringList({"0001|2", "0002|3", "0003|1"}));

        t.clock.set(QDateTime(QDate(2026, 12, 26), QTime(14, 0, 5)));
        host.list->markChanged();
        QCOMPARE(t.truckRows("SELECT UpdateTime FROM DataUpdated"), QStringList({"14:00:05"}));
        QCOMPARE(host.ticks, 2);

        // The right-click: every row of every date in a browse window; an edit there is stored.
        t.modals.on(QStringLiteral("c_TCarWork"), [](QObject& w) {
            auto& browse = static_cast<ui::BrowseWindow&>(w);
            ui::CursorTableModel* bm = browse.model();
            int tag = -1;
            for (int col = 0; col < bm->columnCount(); ++col)
                if (bm->headerData(col, Qt::Horizontal).toString().compare(u"TagTime", Qt::CaseInsensitive) == 0) tag = col;
            if (bm->rowCount() != 4 || tag < 0) return 1;
            bm->setData(bm->index(3, tag), QStringLiteral("12:34"));  // 0009, on the road
            return 0;
        });
        host.list->maintenance();
        QCOMPARE(t.modals.pending(), 0);
        QCOMPARE(t.truckRows("SELECT TagTime FROM CarWork WHERE CarNo = '0009'"), QStringList({"12:34"}));
        QCOMPARE(host.list->model()->rowCount(), 3);  // the waiting list again

        host.main.resize(260, 420);
        host.list->resize(250, 400);
        QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/screenshots"));
        QVERIFY(host.list->grab().save(QStringLiteral(TEST_BUILD_DIR "/screenshots/car_standby.png")));
        host.list->toggleSize();
        QCOMPARE(host.list->sizeButton()->text(), QStringLiteral("축소"));
        host.list->toggleSize();
        QCOMPARE(host.list->sizeButton()->text(), QStringLiteral("확대"));
    }

    void startTruckReadRetriesWithoutBlocking()
    {
        Trucks t;
        QCOMPARE(t.truck("ALTER TABLE Conf_Config RENAME TO Conf_Old"), 1);
        Host host(*t.ctx);
        host.list->open();
        QVERIFY(host.list->reading());  // the console goes on while it retries
        // Put back meanwhile: the next try reads it.
        QCOMPARE(t.truck("ALTER TABLE Conf_Old RENAME TO Conf_Config"), 1);
        QCOMPARE(t.truck("UPDATE Conf_Config SET ItemValue = '0044'"), 1);
        QTRY_VERIFY(!host.list->reading());
        QCOMPARE(host.list->startBox()->text(), QStringLiteral("0044"));

        QCOMPARE(t.truck("DROP TABLE Conf_Config"), 1);
        host.list->open();
        QVERIFY(host.list->reading());
        t.clock.advanceSecs(4);
        QTRY_VERIFY(!host.list->reading());
        QCOMPARE(t.prompter.shown().last().text, QStringLiteral("SQL ERROR "));
        QCOMPARE(t.prompter.shown().last().title, QStringLiteral("확인"));
    }

    void missingTableOrServerShowsNothing()
    {
        Trucks t;
        t.work(kToday, QStringLiteral("0001"), 1);
        QCOMPARE(t.truck("DROP TABLE CarWork"), 1);
        Host host(*t.ctx);
        host.list->buildList();
        QCOMPARE(t.prompter.shown().last().title, QStringLiteral("Server Connect Error"));
        QCOMPARE(host.list->model()->rowCount(), 0);
        QCOMPARE(host.list->countBox()->text(), QStringLiteral("   0 대"));

        // A server that cannot be reached: the one message, titled as the dispatch system does.
        ContextFixture other(Edition::ReadyMix);
        testsupport::writeFile(other.dir.filePath(QStringLiteral("connection.ini")),
                               "[nhndTruck]\ndriver=No Such Driver\nserver=truck-host\ndatabase=dispatch\nlogin=u\npassword=secret1\n");
        QCOMPARE(readymix::truckHandle(*other.ctx), 0);
        const auto& box = other.prompter.shown().last();
        QCOMPARE(box.title, QStringLiteral("Server Connect Error"));
        QVERIFY(box.text.startsWith(QStringLiteral("배차 서버에 연결할 수 없습니다.")));
        QVERIFY(!box.text.contains(QStringLiteral("secret1")));
        QCOMPARE(other.ctx->state.nhndtruck, 0);
    }

    void truckDatabaseThroughOdbc()
    {
        Trucks t;  // makes the working folder's truck.db with its tables
        t.work(kToday, QStringLiteral("0001"), 5);
        t.car(QStringLiteral("0001"), 1);
        const QString odbc = startuptest::setUpOdbc(t.dir.path());
        if (!odbc.isEmpty()) QFAIL(qPrintable(odbc));
        // A second station reaching the same file through the [nhndTruck] section.
        ContextFixture station(Edition::ReadyMix);
        station.ctx->state.yydate = QStringLiteral("2026.12.26");
        testsupport::writeFile(station.dir.filePath(QStringLiteral("connection.ini")),
                               QStringLiteral("[nhndTruck]\ndriver=SQLite3\nserver=local\ndatabase=%1\nlogin=u\npassword=p\n")
                                   .arg(sql::embeddedPath(t.ctx->folder, sql::Database::Truck))
                                   .toUtf8());
        const int h = readymix::truckHandle(*station.ctx);
        QVERIFY2(h > 0, qPrintable(station.ctx->sql().lastError()));
        QCOMPARE(station.ctx->sql().connection(h)->database().driverName(), QStringLiteral("QODBC"));
        QCOMPARE(int(readymix::resequence(*station.ctx, QStringLiteral("0001"))), int(readymix::Resequence::Done));
        QCOMPARE(t.truckRows("SELECT StandbyOrder FROM CarWork"), QStringList({"1"}));
        QVERIFY(readymix::standbyupdate(*station.ctx, {"2026.12.26", "0001", "3", "88", "1130", "", false}));
        QCOMPARE(t.truckRows("SELECT CarStatus, StandbyOrder, InvoiceTime FROM CarWork"), QStringList({"20|990|11:30:00"}));
    }
};

QTEST_MAIN(TruckStandbyTest)
#include "tst_truck_standby.moc"
