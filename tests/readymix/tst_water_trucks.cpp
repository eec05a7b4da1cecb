// The water-truck lists offscreen: the day list o_chul over the day file WA<yymmdd> and
// the list wator over the shipment database's water records.
#include "support/ContextFixture.h"

#include "context/RegistryKeys.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "readymix/Console.h"
#include "readymix/WaterTrucks.h"
#include "readymix/screens/HeaderMark.h"
#include "readymix/screens/WaterTruckScreens.h"
#include "shell/LocalTables.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using testsupport::ContextFixture;

namespace {

// A ready-mix station whose water day file is made and open in its own work area. yydate is set to
// the day of the fixture's clock, in the form the standby update later receives it.
struct Station : ContextFixture {
    QString picked;  // what the vehicle pick form hands back
    Station() : ContextFixture(Edition::ReadyMix)
    {
        ctx->state.yydate = QStringLiteral("2026.12.26");
        shell::ensureLocalTables(ctx->folder);
        // The day file has to be made before it can be opened in its area below.
        readymix::makeWaterDayFile(ctx->folder, clock.today());
        ctx->data().openTable(readymix::kWaterDayArea, QStringLiteral("chul_wator"),
                              ctx->folder.resolve(readymix::waterDayFile(clock.today())), tables::OpenMode::Shared);
        // Stands in for the pick form: it hands back whatever picked holds when the form opens, so
        // a test sets picked first.
        ctx->screens.add(keys::vehicleDialog, [this](AppContext& c) { c.dialogs.retval = picked; });
    }
    tables::Cursor& day() { return *ctx->data().area(readymix::kWaterDayArea); }
    void dayRow(const char* cno, const char* name)
    {
        day().appendRecord({{QStringLiteral("CNO"), QString::fromUtf8(cno)}, {QStringLiteral("NAME"), QString::fromUtf8(name)}});
    }
    QStringList dayRows()
    {
        QStringList out;
        for (int r : day().visibleRecords())
            day().readRecord(r, [&](const tables::Cursor& c) {
                // A row without a date ends in an empty third part, since an invalid QDate turns
                // into empty text.
                out << c.trimmed(u"CNO") + u'|' + c.trimmed(u"NAME") + u'|' + c.date(u"DATE").toString(Qt::ISODate);
            });
        return out;
    }
    void water(int cono, const char* wtime, const char* cno, const char* name)
    {
        QCOMPARE(shipment("INSERT INTO water (cono, wtime, cno, name, saho, hyun, wdate, chek) VALUES (?k, ?t, ?c, ?n, '한국건설', '시청', ?d, 0)",
                          {{"k", cono}, {"t", QString::fromLatin1(wtime)}, {"c", QString::fromLatin1(cno)},
                           {"n", QString::fromUtf8(name)}, {"d", QDate(2026, 12, 26)}}),
                 1);
    }
};

}  // namespace

class WaterTrucksTest : public QObject {
    Q_OBJECT

private slots:
    void dayListRegistersOnceAndStampsOnHiding()
    {
        Station st;
        readymix::WaterDayList list(*st.ctx);
        st.picked = QStringLiteral("0057 김기사");
        // Answers are queued ahead of the call that asks. The picked text is split into vehicle
        // number and driver, as the question shows.
        st.prompter.yes();
        list.registerVehicle();
        QCOMPARE(st.prompter.shown().last().text, QStringLiteral("차번호:0057 운전자:김기사\r\r등록 하시겠슴니까?"));
        st.prompter.yes();
        // Registering the same vehicle again ends in a notice with a timeout of one second, and
        // the list still holds one row.
        list.registerVehicle();
        QCOMPARE(st.prompter.shown().last().text, QStringLiteral("이미 존재함니다."));
        QCOMPARE(st.prompter.shown().last().timeoutMs, 1000);
        QCOMPARE(st.dayRows(), QStringList({"0057|김기사|2026-12-26"}));

        list.insertBlank();  // Ins: no date until 감추기
        QCOMPARE(st.dayRows().last(), QStringLiteral("||"));
        list.addRow();       // 추가: dated at once
        QCOMPARE(st.dayRows().last(), QStringLiteral("||2026-12-26"));
        // Moving the clock to the next day makes the stamp visible: hiding dates the rows anew,
        // the blank one and those dated the 26th alike.
        st.clock.advanceSecs(24 * 3600);
        list.show();
        list.hideList();
        QVERIFY(list.isHidden());
        for (const QString& r : st.dayRows()) QVERIFY2(r.endsWith(u"2026-12-27"), qPrintable(r));
    }

    void dayListSearchesAndDeletes()
    {
        Station st;
        st.dayRow("0212", "박기사");
        st.dayRow("0112", "이기사");
        st.dayRow("0031", "김기사");
        readymix::WaterDayList list(*st.ctx);
        // The digits 12 fit both 0112 and 0212; the list runs in number order, so 0112 is found
        // although 0212 was entered first. Blanks around the digits don't count. The empty box
        // leaves 0031, which is both the last hit and the first row. No match leaves the cursor at
        // its end.
        const struct {
            const char* digits;
            const char* car;
        } cases[] = {{"12", "0112"}, {" 31 ", "0031"}, {"", "0031"}, {"9", nullptr}};
        for (const auto& c : cases) {
            list.numberBox()->setText(QString::fromLatin1(c.digits));
            list.searchNumber();
            if (c.car) QCOMPARE(st.day().trimmed(u"CNO"), QString::fromLatin1(c.car));
            else QVERIFY(st.day().eof());
        }
        list.nameBox()->setText(QStringLiteral("이"));
        list.searchName();
        QCOMPARE(st.day().trimmed(u"CNO"), QStringLiteral("0112"));

        st.prompter.no();
        // With true the question names vehicle and driver, with false it is the short one. No
        // leaves the three rows.
        list.deleteRow(true);
        QCOMPARE(st.prompter.shown().last().text, QStringLiteral("차번호:0112 운전자:이기사\r\r자료를 정말로 지움니까?"));
        QCOMPARE(st.dayRows().size(), 3);
        st.prompter.yes();
        list.deleteRow(false);
        QCOMPARE(st.prompter.shown().last().text, QStringLiteral("자료를 지움니까?"));
        QCOMPARE(st.dayRows(), QStringList({"0031|김기사|", "0212|박기사|"}));

        QVERIFY(st.day().locate([](const tables::Cursor& r) { return r.trimmed(u"CNO") == u"0212"; }));
        list.headerClicked(1);  // 운전자
        // The click came for column 1, and section 2 of the model carries the mark, yellow with
        // red text, while section 1 stays white.
        QCOMPARE(list.model()->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
        QCOMPARE(list.model()->headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(st.day().trimmed(u"CNO"), QStringLiteral("0212"));  // the current row kept
        // save fails when its directory is missing, so it is made first.
        QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/screenshots"));
        QVERIFY(list.grab().save(QStringLiteral(TEST_BUILD_DIR "/screenshots/o_chul.png")));
    }

    void recordListOrdersDeletesAndUpdatesTheStandbyQueue()
    {
        Station st;
        st.water(1, "0930", "0057", "김기사");
        st.water(2, "0815", "0012", "이기사");
        st.water(3, "1040", "0033", "박기사");
        QStringList calls;
        // The recorder takes the place of the program that updates the standby queue and keeps the
        // arguments it is called with: the day and the vehicle of the deleted record.
        st.ctx->programs.add(keys::standbyUpdate, [&](AppContext&, const QStringList& args) {
            calls << args.join(u'|');
            return QVariant(true);
        });
        readymix::WaterRecordList list(*st.ctx);
        ui::CursorTableModel* m = list.model();
        QCOMPARE(m->rowCount(), 3);
        QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/screenshots"));
        QVERIFY(list.grab().save(QStringLiteral(TEST_BUILD_DIR "/screenshots/wator.png")));
        QCOMPARE(m->index(0, 2).data().toString().trimmed(), QStringLiteral("0012"));  // car number, then time
        // Vehicle 0057 stands last by number (0012, 0033, 0057) and second by time (0815, 0930,
        // 1040), so the sort moves it and the check below shows that it stays current.
        list.grid()->setCurrentIndex(m->index(2, 0));  // 0057
        list.headerClicked(1);                           // 시간
        QCOMPARE(m->index(0, 1).data().toString().trimmed(), QStringLiteral("0815"));
        QCOMPARE(readymix::waterView(*st.ctx)->trimmed(u"cno"), QStringLiteral("0057"));  // the same row stays current

        st.prompter.yes();
        list.deleteRecord();
        QCOMPARE(st.prompter.shown().last().text, QStringLiteral("0057 호 (김기사)\r\r물차정보를 지우시겠습니까?"));
        QCOMPARE(calls, QStringList({"2026.12.26|0057"}));
        QCOMPARE(st.shipmentRows("SELECT cono FROM water ORDER BY cono"), QStringList({"2", "3"}));
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(0, 1).data().toString().trimmed(), QStringLiteral("0815"));  // read again, still by time

        // A corrected time is stored with its row; a row changed elsewhere is reported.
        QVERIFY(m->setData(m->index(0, 1), QStringLiteral("0820")));
        QCOMPARE(st.shipmentRows("SELECT wtime FROM water WHERE cono = 2"), QStringList({"0820"}));
        // This changes the row behind the list's back. The edit that follows finds other values
        // than the list read, reports the record by its key and leaves 0099 in the database.
        QCOMPARE(st.shipment("UPDATE water SET cno = '0099' WHERE cono = 3"), 1);
        m->setData(m->index(1, 2), QStringLiteral("0034"));
        QVERIFY(st.prompter.shown().last().text.contains(QStringLiteral("cono=3")));
        QCOMPARE(st.shipmentRows("SELECT cno FROM water WHERE cono = 3"), QStringList({"0099"}));
    }
};

// Widgets are created and drawn here, so a full application is needed, unlike in a test of data
// alone.
QTEST_MAIN(WaterTrucksTest)
#include "tst_water_trucks.moc"
