// The vehicle trip screens offscreen: the day's trips, one vehicle's loads and the
// vehicle day list hosted in a small form with the host's totals row.
#include "support/ContextFixture.h"
#include "support/GridCells.h"

#include "context/RegistryKeys.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/screens/TripScreens.h"
#include "shell/LocalData.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"
#include "platform/tables/Table.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using testsupport::ContextFixture;

namespace {

const QDate kDay(2026, 12, 26);

struct Plant : ContextFixture {
    explicit Plant(Edition e) : ContextFixture(e) {}
    void car(const QString& cno, const QString& name, const QString& phone = {})
    {
        QCOMPARE(shipment("insert into car (cno, name, belong, cellphone, bincar) values (?c, ?n, 10, ?p, 12)",
                          {{"c", cno}, {"n", name}, {"p", phone}}),
                 1);
    }
    void load(const QString& cno, const QString& lube, int chek = 0, int bno = 1)
    {
        static int cono = 0;
        QCOMPARE(shipment("insert into songjang (date, cono, cno, name, lube, chek, bno, time, 법인코드, 공장코드)"
                          " values (?d, ?n, ?c, '김기사', ?l, ?k, ?b, ?t, ?e, ?f)",
                          {{"d", kDay}, {"n", ++cono}, {"c", cno}, {"l", lube}, {"k", chek}, {"b", bno},
                           {"t", QStringLiteral("%1").arg(800 + cono, 4, 10, QChar(u'0'))},
                           {"e", ctx->state.V_법인코드.trimmed()}, {"f", ctx->state.V_공장코드.trimmed()}}),
                 1);
    }
    void openViews()
    {
        for (const char* a : {"im_car", "chul_song", "A_송장누계"}) shell::openView(*ctx, *shell::viewByAlias(QString::fromUtf8(a)));
    }
};

// The small host form: the panel and the totals row under it.
struct Host : QWidget {
    Host(AppContext& ctx)
    {
        resize(600, 800);
        panel = new readymix::CarReviewPanel(ctx, this);
        panel->move(0, 0);
        for (const char* n : {"Text19", "Text21", "Text22"}) {
            auto* b = new QLineEdit(this);
            b->setObjectName(QString::fromLatin1(n));
            b->move(10 + int(boxes.size()) * 100, panel->height() + 4);
            boxes << b;
        }
        ctx.state.main_form = QStringLiteral("NOLO");
    }
    readymix::CarReviewPanel* panel;
    QList<QLineEdit*> boxes;
};

}  // namespace

class TripScreensTest : public QObject {
    Q_OBJECT

private slots:
    void dayTripsCountBox()
    {
        Plant p(Edition::Status);
        p.car("0001", "가기사");
        p.load("0001", "6.00");
        p.load("0001", "2.00", 5);
        p.load("0001", "3.00", 1);
        p.load("0002", "4.00");
        p.load("0003", "4.00");
        p.openViews();
        readymix::VehicleTripsDialog d(*p.ctx);
        QCOMPARE(d.countBox()->text(), QStringLiteral("   3 대"));
        QCOMPARE(gridcells::cell(d.grid(), 0, 2), QStringLiteral("2"));
        QCOMPARE(gridcells::cell(d.grid(), 0, 3), QStringLiteral("8.00"));
        d.grid()->setCurrentIndex(d.model()->index(1, 0));
        QCOMPARE(p.ctx->state.no_recno, 2);
        d.markHeader(1);
        QCOMPARE(d.markedHeader(), 1);
        QCOMPARE(d.model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(d.model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
        QVERIFY(d.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(d.model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QVERIFY(!d.model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(d.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("기사명"));
    }

    void oneVehicleLoads()
    {
        Plant p(Edition::Status);
        p.car("0057", "박기사");
        p.load("0057", "6.00");
        p.load("0057", "0.00");
        p.load("0057", "1234.50");
        p.openViews();
        p.ctx->state.binsong = 1;
        QLineEdit focusBack;
        readymix::VehicleLoadsDialog d(*p.ctx, "0057", &focusBack);
        QCOMPARE(d.titleBox()->text(), QStringLiteral("0057호()"));
        QCOMPARE(d.tripBox()->text(), QStringLiteral("총 2 회"));
        QCOMPARE(d.totalBox()->text(), QStringLiteral("1,240.50"));
        QCOMPARE(d.model()->rowCount(), 3);
        QCOMPARE(d.model()->columnCount(), 7);
        d.accept();
        QCOMPARE(p.ctx->state.binsong, 0);
    }

    void dayListInItsHost()
    {
        Plant p(Edition::Status);
        p.ctx->state.jepum_jong = 1;
        p.car("0001", "가기사");
        p.car("0002", "나기사");
        p.car("0003", "다기사");
        p.car("0004", "라기사");
        p.load("0001", "6.00");
        p.load("0002", "6.00");
        p.load("0003", "6.00");
        p.load("0004", "6.00", 5);
        p.openViews();
        Host host(*p.ctx);
        host.panel->init();
        QCOMPARE(host.panel->countBox()->text(), QStringLiteral("운행:  3대"));
        QCOMPARE(host.panel->model()->rowCount(), 3);
        QVERIFY(host.panel->grid()->isColumnHidden(5));
        QVERIFY(host.panel->grid()->isColumnHidden(6));
        const int y = host.boxes[0]->y();
        host.panel->sizeButton()->click();
        QCOMPARE(host.panel->sizeButton()->text(), QStringLiteral("축소"));
        QCOMPARE(host.boxes[0]->y(), y + 350);
        QCOMPARE(host.panel->countBox()->text(), QStringLiteral("운행: 3대"));
        host.panel->sizeButton()->click();
        QCOMPARE(host.boxes[2]->y(), y);
        QCOMPARE(host.panel->sizeButton()->text(), QStringLiteral("확대"));

        // A right-click on a car number opens that vehicle's loads.
        host.panel->grid()->setCurrentIndex(host.panel->model()->index(1, 0));
        QCOMPARE(host.panel->carBox()->text().trimmed(), QStringLiteral("0002"));
        QString shown;
        p.modals.on(keys::vehicleDayLoads, [&](QObject& w) {
            shown = static_cast<readymix::VehicleLoadsDialog&>(w).titleBox()->text();
            return 0;
        });
        host.panel->openLoads(true);
        QCOMPARE(shown, QStringLiteral("0002호()"));
        QVERIFY(host.panel->carBox()->text().isEmpty());
    }

    void kindTwoShowsAllColumns()
    {
        Plant p(Edition::Status);
        p.ctx->state.jepum_jong = 2;
        p.openViews();
        Host host(*p.ctx);
        host.panel->init();
        QCOMPARE(host.panel->countBox()->text(), QStringLiteral("운행:  0대"));
        QVERIFY(!host.panel->grid()->isColumnHidden(5));
    }
};

QTEST_MAIN(TripScreensTest)
#include "tst_trip_screens.moc"
