// The ready-mix edition's older waybill list over its day files: the load correction's
// carry-forward and the plan totals at closing, the typed-cell checks, the time and car
// corrections, the delete, an empty day, and day files it cannot open. The day files are
// made from their definitions and read back with python3-dbf.
#include "context/RegistryKeys.h"
#include "masterdata/screens/DialogScreens.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalTables.h"
#include "shell/ReadymixDayFiles.h"
#include "waybill/screens/OlderWaybillListScreen.h"

#include "support/ContextFixture.h"
#include "support/GridCells.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace waybill;
namespace col = olderlist;

namespace {

// The python3-dbf view of a table: one map of field to value per record.
QList<QMap<QString, QString>> dbfRecords(const QString& path, QStringList* order = nullptr)
{
    QByteArray out, err;
    const int rc = testsupport::run(testsupport::systemPython(), {INTEROP_SCRIPT, "read", path}, &out, &err);
    if (rc != 0) qWarning() << err;
    QList<QMap<QString, QString>> records;
    for (const QString& line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        QMap<QString, QString> r;
        const QStringList parts = line.split(u'|');
        r.insert(QStringLiteral("*"), parts.value(0).trimmed());
        QStringList names;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString name = parts[i].section(u'=', 0, 0);
            r.insert(name, parts[i].section(u'=', 1));
            names << name;
        }
        if (order) *order = names;
        records << r;
    }
    return records;
}

// A ready-mix station with today's day files made from their definitions, four vehicles,
// and the key program del_input scripted as the list calls it.
struct Station : testsupport::ContextFixture {
    QStringList keyCodes;

    Station() : ContextFixture(Edition::ReadyMix)
    {
        shell::makeReadymixDayFiles(ctx->folder, clock.today());
        shell::ensureLocalTable(ctx->folder, *shell::localTable(shell::kReadymixCars));
        registerOlderWaybillListScreen(ctx->screens);
        masterdata::registerDialogScreens(ctx->screens);
        ctx->programs.add(keys::deleteInput, [this](AppContext& c, const QStringList& args) -> QVariant {
            keyCodes << args.value(0);
            if (args.value(0) != u"7") return {};
            if (!c.prompter().confirm(QStringLiteral("아니오 예"), QStringLiteral("삭제 하시겠습니까?"))) return 0;
            c.data().current()->deleteRecord();
            return true;
        });
        ctx->state.yyecode = 1;
        auto cars = table(shell::kReadymixCars);
        const std::pair<const char*, const char*> vehicles[] = {
            {"1234", "김기사"}, {"5512", "박기사"}, {"6612", "최기사"}, {"7777", "이기사"}};
        for (const auto& [cno, name] : vehicles) cars->appendRecord({{"cno", cno}, {"name", name}});
    }

    QString soPath() const { return ctx->folder.resolve(shell::waybillDayFile(clock.today())); }
    QString yePath() const { return ctx->folder.resolve(shell::planDayFile(clock.today())); }
    std::unique_ptr<tables::Table> table(const QString& name) const
    {
        return tables::Table::open(ctx->folder.resolve(name), tables::OpenMode::Shared);
    }

    void waybill(int cono, int code, const char* lube, const char* nuge2, int trip, const char* time,
                 const char* cno = "1234", const char* name = "김기사", int chek = 0)
    {
        auto so = tables::Table::open(soPath());
        so->appendRecord({{"code", code}, {"cono", cono}, {"lube", lube}, {"nuge2", nuge2}, {"nuge1", trip},
                          {"time", time}, {"cno", cno}, {"name", name}, {"chek", chek}, {"bno", "1"},
                          {"법인코드", "001"}, {"공장코드", "001"}, {"date", clock.today()}});
    }
    // Plan 1 is the blank plan the day file starts with.
    void plan(int code, const char* ye, const char* ch, int trips)
    {
        auto ye_ = tables::Table::open(yePath());
        if (!ye_->locate([code](const tables::Cursor& c) { return c.integer(u"code") == code; })) ye_->appendBlank();
        ye_->replace(u"code", code);
        ye_->replace(u"ye", ye);
        ye_->replace(u"ch", ch);
        ye_->replace(u"jan", QVariant::fromValue(Decimal::parse(QString::fromLatin1(ye)) - Decimal::parse(QString::fromLatin1(ch))));
        ye_->replace(u"nuge", trips);
    }
    // Plan 1 of 30 m3 with three live loads of 6, one load marked deleted and plan 2's load.
    void day()
    {
        plan(1, "30", "18", 3);
        plan(2, "20", "5", 1);
        waybill(1, 1, "6", "6", 1, "0900");
        waybill(2, 1, "6", "12", 2, "0800", "5512", "박기사");
        waybill(3, 1, "6", "18", 3, "0700", "6612", "최기사");
        waybill(4, 2, "5", "5", 1, "1100", "7777", "이기사");
        waybill(5, 1, "6", "24", 4, "0600", "1234", "김기사", 1);
    }

    // Runs `body` while the list is open, then closes it with the quit button.
    void withList(const std::function<void(OlderWaybillListForm&)>& body, bool quit = true)
    {
        modals.on(keys::olderWaybillList, [&](QObject& w) {
            auto& f = static_cast<OlderWaybillListForm&>(w);
            f.show();
            gridcells::test(f.grid());
            body(f);
            if (quit) f.quitButton()->click();
            return 0;
        });
        ctx->screens.open(keys::olderWaybillList, *ctx);
        QCOMPARE(modals.pending(), 0);
    }

    QStringList plans()
    {
        QStringList out;
        for (const auto& r : dbfRecords(yePath())) out << r["CODE"] + u':' + r["CH"] + u'/' + r["NUGE"] + u'/' + r["JAN"];
        return out;
    }
    QStringList waybills(const QStringList& fields)
    {
        QStringList out;
        for (const auto& r : dbfRecords(soPath())) {
            QStringList cells{r["*"]};
            for (const QString& f : fields) cells << r.value(f);
            out << cells.join(u'|');
        }
        return out;
    }
};

int rowOf(const OlderWaybillListForm& f, int cono)
{
    for (int r = 0; r < gridcells::rows(f.grid()); ++r)
        if (gridcells::cell(f.grid(), r, col::Cono) == QString::number(cono)) return r;
    return -1;
}

QLineEdit* editor(const OlderWaybillListForm& f)
{
    return qobject_cast<QLineEdit*>(f.grid()->indexWidget(f.grid()->currentIndex()));
}

// Moves into a cell and types into its editor.
void type(OlderWaybillListForm& f, int row, int column, const QString& text)
{
    gridcells::setCurrent(f.grid(), row, column);
    QLineEdit* e = editor(f);
    QVERIFY(e);
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, text);
}

void enter(OlderWaybillListForm& f)
{
    if (QLineEdit* e = editor(f)) QTest::keyClick(e, Qt::Key_Return);
    else QTest::keyClick(f.grid(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

QStringList copyRows(AppContext& ctx)
{
    QStringList out;
    tables::Cursor* c = ctx.data().area(kCopyArea);
    for (int r : c->visibleRecords())
        c->readRecord(r, [&](const tables::Cursor& rec) {
            out << QStringLiteral("%1|%2|%3|%4").arg(rec.integer(u"cono")).arg(rec.number(u"lube").toString(2),
                                                     rec.number(u"nuge2").toString(2))
                       .arg(rec.integer(u"chek"));
        });
    return out;
}

}  // namespace

class Sujung1Test : public QObject {
    Q_OBJECT

private slots:
    // The day files as the definitions make them, field by field in the positions the
    // grids address, as python3-dbf reads them; the plan file starts with plan 1.
    void dayFilesFromDefinitions()
    {
        Station s;
        s.waybill(7, 1, "6.5", "6.5", 1, "0930");
        QStringList order;
        const auto so = dbfRecords(s.soPath(), &order);
        QCOMPARE(so.size(), 1);
        const QMap<int, QString> waybillAt{{1, "CODE"},  {3, "SAHO"},  {5, "HYUN"},     {6, "BCODE"},   {7, "BHAP"},
                                           {9, "TIME"},  {11, "CNO"},  {12, "NAME"},    {13, "CONO"},   {14, "LUBE"},
                                           {16, "NUGE2"}, {18, "NUGE1"}, {21, "MOLTAL"}, {22, "MOLLUBE"}, {23, "BNO"},
                                           {25, "GOL"},  {26, "SIMEN"}, {28, "M_BCODE"}, {29, "M_BHAP"}, {30, "CHEK_CONT"}};
        for (auto it = waybillAt.cbegin(); it != waybillAt.cend(); ++it) QCOMPARE(order.value(it.key() - 1), it.value());
        QCOMPARE(so[0]["CONO"], "7");
        QCOMPARE(so[0]["LUBE"], "6.50");
        QCOMPARE(so[0]["TIME"], "0930");
        QCOMPARE(so[0]["NAME"], "김기사");

        const auto ye = dbfRecords(s.yePath(), &order);
        QCOMPARE(ye.size(), 1);
        QCOMPARE(ye[0]["CODE"], "1");
        const QMap<int, QString> planAt{{1, "CODE"}, {3, "SAHO"},    {5, "HYUN"},  {6, "BCODE"},     {7, "BHAP"},
                                        {9, "YE"},   {10, "CH"},     {11, "JAN"},  {12, "NUGE"},     {18, "GOL"},
                                        {20, "SIMEN"}, {23, "F_TIME"}, {26, "PRT"}, {28, "SPC_TIME"}, {30, "REMK"}};
        for (auto it = planAt.cbegin(); it != planAt.cend(); ++it) QCOMPARE(order.value(it.key() - 1), it.value());

        // Made once: a second call keeps the day's rows.
        shell::makeReadymixDayFiles(s.ctx->folder, s.clock.today());
        QCOMPARE(dbfRecords(s.soPath()).size(), 1);
        shell::renewWorkingCopy(s.ctx->folder);
        QVERIFY(s.ctx->folder.exists(QString::fromLatin1(shell::kWorkingCopy)));
        QVERIFY(dbfRecords(s.ctx->folder.resolve(QString::fromLatin1(shell::kWorkingCopy))).isEmpty());
    }

    // A load of 6 corrected to 4 on the plan's first trip: the copy and the later waybills
    // carry the running total forward in trip order, whatever order the grid shows, and
    // closing recomputes plan 1 from its live loads (the deleted one left out) while plan 2,
    // whose waybill the sort puts last, keeps its totals.
    void loadCorrectionCarriesForward_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::newRow("console order") << -1;
        QTest::newRow("sorted by time") << col::Time;
    }
    void loadCorrectionCarriesForward()
    {
        QFETCH(int, sortColumn);
        Station s;
        s.day();
        s.withList([&](OlderWaybillListForm& f) {
            QCOMPARE(copyRows(*s.ctx), (QStringList{"1|6.00|6.00|0", "2|6.00|12.00|0", "3|6.00|18.00|0"}));
            if (sortColumn >= 0) {
                f.sortBy(sortColumn);
                QCOMPARE(gridcells::cell(f.grid(), 0, col::Cono), "5");
                QCOMPARE(gridcells::cell(f.grid(), 4, col::Cono), "4");
                QCOMPARE(f.headingColour(col::Time), QColor(255, 0, 0));
                QCOMPARE(f.headingColour(col::Cono), QColor(0, 0, 0));
                QCOMPARE(f.cellBackground(1, col::Time), QColor(255, 255, 0));
            }
            const int row = rowOf(f, 1);
            type(f, row, col::Lube, "4");
            gridcells::setCurrent(f.grid(), row, col::Nuge2);
            QCOMPARE(gridcells::cell(f.grid(), row, col::Nuge2), "4.00");
            gridcells::setCurrent(f.grid(), row, col::Time);
            QCOMPARE(f.cellBackground(row, col::Time), QColor(0, 255, 255));
            QCOMPARE(copyRows(*s.ctx), (QStringList{"1|4.00|4.00|3", "2|6.00|10.00|0", "3|6.00|16.00|0"}));
            QVERIFY(f.list().rememberedLoad().isZero());
        });
        QCOMPARE(s.waybills({"CONO", "LUBE", "NUGE2", "NUGE1", "CHEK", "CHEK_CONT"}),
                 (QStringList{"|1|4.00|4.00|1|3|수정", "|2|6.00|10.00|2|0|", "|3|6.00|16.00|3|0|", "|4|5.00|5.00|1|0|",
                              "|5|6.00|24.00|4|1|"}));
        QCOMPARE(s.plans(), (QStringList{"1:16.00/3/14.00", "2:5.00/1/15.00"}));
        QCOMPARE(s.ctx->state.수정발행, 0);
        QVERIFY(!s.ctx->state.binsong1 && !s.ctx->state.binsong2);
    }

    // A load whose old value was 0 changes the waybill through the grid but carries
    // nothing forward; closing still recomputes its plan from the loads.
    void loadCorrectionFromZero()
    {
        Station s;
        s.plan(1, "30", "12", 2);
        s.waybill(1, 1, "0", "0", 1, "0900");
        s.waybill(2, 1, "6", "6", 2, "0930");
        s.withList([&](OlderWaybillListForm& f) {
            type(f, 0, col::Lube, "5");
            gridcells::setCurrent(f.grid(), 0, col::Nuge2);
            gridcells::setCurrent(f.grid(), 0, col::Time);
            QCOMPARE(copyRows(*s.ctx), (QStringList{"1|5.00|0.00|0", "2|6.00|6.00|0"}));
        });
        QCOMPARE(s.waybills({"CONO", "LUBE", "NUGE2", "CHEK"}), (QStringList{"|1|5.00|0.00|0", "|2|6.00|6.00|0"}));
        QCOMPARE(s.plans(), QStringList{"1:11.00/2/19.00"});
    }

    // Waybills the copy does not hold: a load marked deleted takes a new time but keeps its
    // status; another plan's load is marked and its plan recomputed, with no carry-forward;
    // a load remembered on one waybill does not move another waybill's total.
    void correctionsOutsideTheCopy()
    {
        Station s;
        s.day();
        s.withList([&](OlderWaybillListForm& f) {
            type(f, rowOf(f, 5), col::Time, "0615");
            enter(f);
            gridcells::setCurrent(f.grid(), rowOf(f, 4), col::Lube);
            gridcells::setCurrent(f.grid(), rowOf(f, 2), col::Nuge2);
            gridcells::setCurrent(f.grid(), rowOf(f, 2), col::Time);
            type(f, rowOf(f, 4), col::Lube, "3");
            gridcells::setCurrent(f.grid(), rowOf(f, 4), col::Nuge2);
            gridcells::setCurrent(f.grid(), rowOf(f, 4), col::Time);
            QCOMPARE(copyRows(*s.ctx), (QStringList{"1|6.00|6.00|0", "2|6.00|12.00|0", "3|6.00|18.00|0"}));
        });
        QCOMPARE(s.waybills({"CONO", "LUBE", "NUGE2", "TIME", "CHEK", "CHEK_CONT"}),
                 (QStringList{"|1|6.00|6.00|0900|0|", "|2|6.00|12.00|0800|0|", "|3|6.00|18.00|0700|0|",
                              "|4|3.00|5.00|1100|3|수정", "|5|6.00|24.00|0615|1|"}));
        QCOMPARE(s.plans(), (QStringList{"1:18.00/3/12.00", "2:3.00/1/17.00"}));
    }

    // Typed cells are checked: a bad value gives a stop box, the cell keeps its stored
    // value and Enter marks nothing; a good time is stored and marked on Enter, and so is
    // the time left as it was.
    void typedCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("marked");
        const QString loadBox = QStringLiteral("출하량은 숫자로 입력하세요!");
        const QString timeBox = QStringLiteral("시간은 4자리 숫자(HHMM)로 입력하세요!");
        QTest::newRow("load not a number") << col::Lube << "6x" << loadBox << "6.00" << false;
        QTest::newRow("time with letters") << col::Time << "9h30" << timeBox << "0900" << false;
        QTest::newRow("time of 3 digits") << col::Time << "930" << timeBox << "0900" << false;
        QTest::newRow("hour 25") << col::Time << "2510" << timeBox << "0900" << false;
        QTest::newRow("minute 60") << col::Time << "0960" << timeBox << "0900" << false;
        QTest::newRow("time corrected") << col::Time << "0945" << QString() << "0945" << true;
        QTest::newRow("time unchanged") << col::Time << "0900" << QString() << "0900" << true;
    }
    void typedCells()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, stored);
        QFETCH(bool, marked);
        Station s;
        s.day();
        s.withList([&](OlderWaybillListForm& f) {
            type(f, 0, column, typed);
            enter(f);
            QCOMPARE(gridcells::cell(f.grid(), 0, column), stored);
            QCOMPARE(copyRows(*s.ctx).value(0), marked ? "1|6.00|6.00|3" : "1|6.00|6.00|0");
        });
        if (box.isEmpty()) {
            QVERIFY(s.prompter.shown().isEmpty());
        } else {
            QCOMPARE(s.prompter.shown().size(), 1);
            QCOMPARE(s.prompter.last().text, box);
            QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
        }
        const QString field = column == col::Lube ? "LUBE" : "TIME";
        QCOMPARE(s.waybills({"CONO", field, "CHEK", "CHEK_CONT"}).value(0),
                 QStringLiteral("|1|%1|%2").arg(stored, marked ? "3|수정" : "0|"));
    }

    // Enter in the car cell: a unique match takes its number and driver; a 4-character
    // number no vehicle bears is taken with no driver; a 3-character one and an empty
    // cell open the pick list on the first vehicle; two vehicles ending in the digits open
    // it on the first of them; the same car is written and marks nothing; a pick that
    // gives nothing leaves the car.
    void carCorrection_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");  // "-": no pick list; "": closed without a choice
        QTest::addColumn<QString>("car");
        QTest::addColumn<bool>("marked");
        QTest::newRow("one match") << "77" << "-" << "7777|이기사" << true;
        QTest::newRow("unknown 4 characters") << "9999" << "-" << "9999|" << true;
        QTest::newRow("unknown 3 characters") << "999" << "1234 김기사" << "1234|김기사" << false;
        QTest::newRow("empty") << "" << "1234 김기사" << "1234|김기사" << false;
        QTest::newRow("two matches") << "12" << "5512 박기사" << "5512|박기사" << true;
        QTest::newRow("same car") << "1234" << "-" << "1234|김기사" << false;
        QTest::newRow("pick closed") << "12" << "" << "1234|김기사" << false;
    }
    void carCorrection()
    {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, car);
        QFETCH(bool, marked);
        Station s;
        s.day();
        QString startedOn;
        auto pick = [&](QObject& w) {
            auto& d = static_cast<masterdata::VehicleDialog&>(w);
            startedOn = s.ctx->data().area(kCarArea)->text(u"cno");
            QCOMPARE(s.ctx->state.look_code, typed);
            QVERIFY(!s.ctx->state.isediting);
            if (!picked.isEmpty()) d.pickButton()->click();
        };
        if (picked != u"-")
            s.modals.on(keys::vehicleDialog, [&](QObject& w) {
                pick(w);
                return 0;
            });
        s.withList([&](OlderWaybillListForm& f) {
            type(f, 0, col::Cno, typed);
            enter(f);
            QCOMPARE(gridcells::cell(f.grid(), 0, col::Cno) + u'|' + gridcells::cell(f.grid(), 0, col::Name), car);
            const QStringList copy = copyRows(*s.ctx);
            QCOMPARE(copy.value(0).section(u'|', 3), marked ? "3" : "0");
            tables::Cursor* c = s.ctx->data().area(kCopyArea);
            c->go(1);
            QCOMPARE(c->trimmed(u"cno") + u'|' + c->trimmed(u"name"), car);
        });
        if (!picked.isEmpty() && picked != u"-") QCOMPARE(startedOn, picked.left(4));
        QCOMPARE(s.waybills({"CONO", "CNO", "NAME", "CHEK_CONT"}).value(0),
                 QStringLiteral("|1|%1|%2").arg(car, marked ? "수정" : ""));
    }

    // 삭  제 asks through the key program and deletes the waybill: its later waybills keep
    // their running totals and trips, the copy drops it, and closing recomputes the plan
    // from what is left. No keeps it; 회차발행 and 재 발 행 hand their codes over and
    // change nothing.
    void deleteWaybill()
    {
        Station s;
        s.day();
        s.prompter.no().yes();
        s.withList([&](OlderWaybillListForm& f) {
            gridcells::setCurrent(f.grid(), rowOf(f, 2), col::Cono);
            f.deleteButton()->click();
            QCOMPARE(gridcells::rows(f.grid()), 5);
            f.returnButton()->click();
            f.reissueButton()->click();
            gridcells::setCurrent(f.grid(), rowOf(f, 2), col::Cono);
            f.deleteButton()->click();
            QCOMPARE(gridcells::rows(f.grid()), 4);
            QCOMPARE(rowOf(f, 2), -1);
            QCOMPARE(copyRows(*s.ctx), (QStringList{"1|6.00|6.00|0", "3|6.00|18.00|0"}));
        });
        QCOMPARE(s.keyCodes, (QStringList{"7", "-1", "-2", "7"}));
        QCOMPARE(s.prompter.shown().size(), 2);
        QCOMPARE(s.prompter.last().text, QStringLiteral("삭제 하시겠습니까?"));
        QCOMPARE(s.waybills({"CONO", "NUGE2", "NUGE1"}),
                 (QStringList{"|1|6.00|1", "*|2|12.00|2", "|3|18.00|3", "|4|5.00|1", "|5|24.00|4"}));
        QCOMPARE(s.plans(), (QStringList{"1:12.00/2/18.00", "2:5.00/1/15.00"}));
    }

    // A day without waybills opens an empty list and closes writing nothing; Esc closes
    // as the quit button does. The console's button sets 수정발행 while the list is open.
    void closingWithNoRows()
    {
        Station s;
        s.plan(1, "30", "7", 1);
        const QByteArray before = testsupport::readFile(s.yePath());
        auto whileOpen = [&](QObject& w) {
            auto& f = static_cast<OlderWaybillListForm&>(w);
            f.show();
            QCOMPARE(gridcells::rows(f.grid()), 0);
            QCOMPARE(s.ctx->state.수정발행, 1);
            QVERIFY(s.ctx->state.binsong1 && s.ctx->state.binsong2);
            QCOMPARE(s.ctx->state.sujung_name.data(), &w);
            QTest::keyClick(&f, Qt::Key_Escape);
            QVERIFY(f.isHidden());
        };
        s.modals.on(keys::olderWaybillList, [&](QObject& w) {
            whileOpen(w);
            return 0;
        });
        거래처송장관리(*s.ctx);
        QCOMPARE(s.modals.pending(), 0);
        QCOMPARE(s.ctx->state.수정발행, 0);
        QVERIFY(!s.ctx->state.binsong1);
        QVERIFY(s.ctx->state.sujung_name.isNull());
        QCOMPARE(s.ctx->data().currentArea(), kWaybillArea);
        QCOMPARE(testsupport::readFile(s.yePath()), before);
        QVERIFY(s.prompter.shown().isEmpty());
    }

    // A day file that is missing, damaged, lacks a field the list needs or is held by
    // another station: a stop box naming it, the form does not open, nothing is written.
    void dayFileRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("damaged") << "damaged";
        QTest::newRow("field missing") << "field";
        QTest::newRow("held elsewhere") << "held";
    }
    void dayFileRefused()
    {
        QFETCH(QString, kind);
        Station s;
        s.day();
        const QString so = s.soPath();
        if (kind == u"missing") QVERIFY(QFile::remove(so));
        if (kind == u"damaged") testsupport::writeFile(so, QByteArray("\x03not a table at all", 19));
        if (kind == u"field") tables::Table::create(so, {{QStringLiteral("code"), tables::FieldType::Numeric, 3, 0}});
        QProcess holder;
        if (kind == u"held") {
            holder.start(QStringLiteral(TABLE_HELPER), {"hold", so});
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        }
        const QByteArray plans = testsupport::readFile(s.yePath());
        s.ctx->screens.open(keys::olderWaybillList, *s.ctx);
        if (kind == u"held") {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
        }
        QVERIFY(s.modals.ran().isEmpty());
        QCOMPARE(s.prompter.shown().size(), 1);
        QVERIFY2(s.prompter.last().text.contains(shell::waybillDayFile(s.clock.today())),
                 qPrintable(s.prompter.last().text));
        QCOMPARE(s.prompter.last().icon, prompt::Icon::Stop);
        QCOMPARE(testsupport::readFile(s.yePath()), plans);
        QVERIFY(!s.ctx->folder.exists(QString::fromLatin1(shell::kWorkingCopy)));
        QVERIFY(!s.ctx->data().area(kWaybillArea));
        QVERIFY(!s.ctx->state.binsong1);
    }
};

QTEST_MAIN(Sujung1Test)
#include "tst_sujung1.moc"
