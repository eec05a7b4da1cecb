// Daily report benchmark: a month of 100,000 waybills (fixed seed). Times the bare
// SELECT * of the period through a forward-only QSqlQuery with every column read, and,
// for kinds 1, 6 and 81, the way from the report button to the first preview page drawn.
// report_bench [rounds]
#include "BenchSupport.h"
#include "context/AppContext.h"
#include "context/ModalRunner.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "reports/screens/ReportScreen.h"
#include "shell/LocalTables.h"

#include <QApplication>
#include <QDateEdit>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using bench::fail;

namespace {

// Writes a synthetic January 2024 into the embedded shipment and sales databases through the
// SQLite C API, then measures two paths over the same data. baseline() reads the raw rows through
// its own Qt connection, while main() clicks a report button and calls print() on the real screen.
// Control comes back through the modal runner, whose script receives the preview window, draws a
// page and reads the timer that is still running. The best round of each kind is divided by the
// best baseline round. The connections have to be opened before fill(), which inserts into tables
// it does not create.
constexpr int kWaybills = 100000;

// Takes the place of an interactive modal loop: run() calls the script at once and returns its
// result, or 0 when none is set, so no user has to close a window.
class Runner : public ModalRunner {
public:
    // main() puts a new lambda here for each round. It captures that round's variables by
    // reference, so it may run only while the round lasts.
    std::function<int(QObject&, const QString&)> script;
    int run(QObject& window, const QString& name) override { return script ? script(window, name) : 0; }
};

bool exec(sqlite3* db, const char* sql)
{
    // SQLite allocates the message on failure, and the caller has to release it with
    // sqlite3_free().
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
    return false;
}

// The month's waybills, clients and vehicles, written straight through the C API.
bool fill(const QString& shipmentFile, const QString& salesFile)
{
    // The standard fixes the output of mt19937, so a seed gives the same rows on each run. The
    // order of the pick() calls is part of the data: one more call shifts the values drawn after
    // it.
    std::mt19937 random(34);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    sqlite3* db = nullptr;
    if (sqlite3_open(shipmentFile.toUtf8().constData(), &db) != SQLITE_OK) return false;
    // One transaction spans the inserts. Without it SQLite would commit each row separately, and
    // filling the file would take far longer.
    exec(db, "begin");
    sqlite3_stmt* st = nullptr;
    // The 21 markers are bound by position below. Columns with a literal, such as hon, take no
    // marker, so a change to this list must be matched in the order of the binds.
    sqlite3_prepare_v2(db,
                       "insert into songjang (date, code, cono, hon, 법인코드, 공장코드, scode, saho, hcode, hyun, bcode,"
                       " bhap, time, cno, name, nuge1, nuge2, lube, bincar, temp, chulman, chkman, bno, gol, mg, chek,"
                       " chek_cont, remk, s_tel, h_tel) values (?,?,?,0,'179','001',?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                       "'출하담당','12가3456',1,?,?,?,?,'비고란','031-123-4567','010-1234-5678')",
                       -1, &st, nullptr);
    // The added 1 keeps the last day at 31: 100000 / 31 + 1 is 3226, and row 99999 gives 1 + 99999
    // / 3226 = 31. With 3225 the last 25 rows would fall on day 32.
    const int perDay = kWaybills / 31 + 1;
    for (int i = 0; i < kWaybills; ++i) {
        // The number starts again with each day: row 3225 is day 1, number 3226, and row 3226 is
        // day 2, number 1.
        const int day = 1 + i / perDay, cono = 1 + i % perDay;
        // A load belongs to one of the day's 60 plans, each for one client, site and product.
        const int code = 1 + pick(60);
        // Hashing day and code gives equal plans the same client, site and product without a
        // lookup table. Codes stay below 1000, so no two plans share an input, and unsigned
        // arithmetic wraps by definition.
        const unsigned plan = unsigned(day * 1000 + code) * 2654435761u;
        // The vehicle is drawn per waybill, so one plan is served by many vehicles.
        const int client = int(plan % 300), site = int((plan >> 9) % 40), product = int((plan >> 17) % 20), car = pick(150);
        // The day is padded to two digits so that dates compared as text sort in calendar order,
        // which the range in baseline() relies on.
        const QByteArray date = QStringLiteral("2024-01-%1").arg(day, 2, 10, QChar(u'0')).toUtf8();
        const QByteArray scode = QStringLiteral("C%1").arg(client, 3, 10, QChar(u'0')).toUtf8();
        const QByteArray saho = QStringLiteral("거래처%1 건설").arg(client).toUtf8();
        const QByteArray hcode = QStringLiteral("%1").arg(site, 3, 10, QChar(u'0')).toUtf8();
        const QByteArray hyun = QStringLiteral("현장 %1 공구").arg(site).toUtf8();
        const QByteArray bcode = QStringLiteral("01%1").arg(product, 2, 10, QChar(u'0')).toUtf8();
        const QByteArray bhap = QStringLiteral("밀입도 %1mm 표층용").arg(product).toUtf8();
        // Numbers run to 3226, so hours go from 06 to 16. Number 3226 gives 6 + 10 = 16 and 3226 %
        // 60 = 46, written as 1646.
        const QByteArray time = QStringLiteral("%1%2").arg(6 + cono / 300, 2, 10, QChar(u'0')).arg(cono % 60, 2, 10, QChar(u'0')).toUtf8();
        const QByteArray cno = QStringLiteral("%1").arg(1000 + car).toUtf8();
        const QByteArray name = QStringLiteral("기사%1").arg(car).toUtf8();
        // About one row in five gets an amount from 50000 to 59990 in steps of 10. The inner
        // pick() is drawn only for those rows.
        const QByteArray gol = QByteArray::number(pick(5) == 0 ? 50000 + pick(1000) * 10 : 0);
        const QByteArray mg = client % 4 == 0 ? "2" : "1";
        // The second draw happens only when the first misses, so about 2.5% of the rows get 1 and
        // just under 2% get 5.
        const int chek = pick(40) == 0 ? 1 : pick(50) == 0 ? 5 : 0;
        int k = 1;
        // k moves on with each bind, so the calls must follow the marker order. SQLITE_TRANSIENT
        // makes SQLite copy the bytes, which is needed because some arguments are temporaries gone
        // before the step.
        auto text = [&](const QByteArray& v) { sqlite3_bind_text(st, k++, v.constData(), int(v.size()), SQLITE_TRANSIENT); };
        text(date);
        sqlite3_bind_int(st, k++, code);
        sqlite3_bind_int(st, k++, cono);
        text(scode);
        text(saho);
        text(hcode);
        text(hyun);
        text(bcode);
        text(bhap);
        text(time);
        text(cno);
        text(name);
        sqlite3_bind_int(st, k++, 1 + cono / 60);
        sqlite3_bind_double(st, k++, 100 + cono % 500);
        sqlite3_bind_double(st, k++, (1500 + pick(1200)) / 100.0);
        sqlite3_bind_double(st, k++, 10.5);
        sqlite3_bind_int(st, k++, 150 + pick(30));
        text(gol);
        text(mg);
        sqlite3_bind_int(st, k++, chek);
        // A null QByteArray still returns a valid pointer to an empty string, so unmarked rows
        // hold empty text and not NULL.
        text(chek ? QByteArray("삭제") : QByteArray());
        if (sqlite3_step(st) != SQLITE_DONE) return false;
        // A statement must be reset before it can be bound again. Old bindings survive the reset,
        // but each row overwrites all 21.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "insert into car (cno, name, belong) values (?, ?, ?)", -1, &st, nullptr);
    // The 150 numbers from 1000 to 1149 cover the range of pick(150), so each waybill finds its
    // vehicle.
    for (int car = 0; car < 150; ++car) {
        const QByteArray cno = QByteArray::number(1000 + car), name = "기사" + QByteArray::number(car);
        sqlite3_bind_text(st, 1, cno.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, 15 + car % 12);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "commit");
    sqlite3_close(db);

    if (sqlite3_open(salesFile.toUtf8().constData(), &db) != SQLITE_OK) return false;
    exec(db, "begin");
    sqlite3_prepare_v2(db, "insert into tovr110 (d11_code, d11_cname, d11_mgcode, d15_name) values (?, ?, ?, '담당')", -1, &st, nullptr);
    for (int client = 0; client < 300; ++client) {
        // Code, name and the 2-or-1 choice below repeat the formulas used for the waybills, so
        // both databases agree on each client.
        const QByteArray code = QStringLiteral("C%1").arg(client, 3, 10, QChar(u'0')).toUtf8();
        const QByteArray name = QStringLiteral("거래처%1 건설").arg(client).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, client % 4 == 0 ? "2" : "1", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "commit");
    sqlite3_close(db);
    return true;
}

// The Part's statement as it stands: every column of the period, every value read.
double baseline(const QString& file)
{
    double sum = 0;
    {
        // The inner block destroys the query and the database handle before removeDatabase(),
        // which would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select * from songjang where date >= ? and date <= ?"));
        q.addBindValue(QStringLiteral("2024-01-01"));
        q.addBindValue(QStringLiteral("2024-01-31"));
        q.exec();
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) sum += q.value(i).toString().size();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return sum;
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this has to come first. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir station;
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    AppContext ctx(station.path(), prompter, clock);
    Runner runner;
    ctx.setModalRunner(runner);
    initialize(ctx.state, Edition::Ribbon, clock.today(), 1);
    ctx.state.jepum_jong = 1;
    ctx.state.yydate = QStringLiteral("2024.01.31");
    // The approval-box table, as the installation lays it out.
    shell::ensureLocalTable(ctx.folder, *shell::localTable(QStringLiteral("TDBF\\SEO")));
    ctx.state.nhnd = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Sales);
    ctx.state.nhnd1 = sql::connectEmbedded(ctx.sql(), ctx.folder, sql::Database::Shipment);
    if (ctx.state.nhnd <= 0 || ctx.state.nhnd1 <= 0) return fail(ctx.sql().lastError());
    const QString shipmentFile = ctx.folder.resolve(sql::embeddedFileName(sql::Database::Shipment));
    if (!fill(shipmentFile, ctx.folder.resolve(sql::embeddedFileName(sql::Database::Sales))))
        return fail(QStringLiteral("the month could not be written"));

    QElapsedTimer t;
    // The checksum adds up over the rounds, so it grows with their number, while the huge start
    // value lets the first round set the best time.
    double bare = 1e18, checksum = 0;
    for (int i = 0; i < rounds; ++i) {
        t.restart();
        checksum += baseline(shipmentFile);
        bare = std::min(bare, t.nsecsElapsed() / 1e6);
    }
    std::printf("daily reports over %d waybills of one month (best of %d)\n", kWaybills, rounds);
    std::printf("  baseline: select * of the period, forward-only, every column read: %.0f ms (checksum %.0f)\n", bare, checksum);

    reports::ReportScreen screen(ctx);
    screen.startDate()->setDate(QDate(2024, 1, 1));
    screen.leaveStartDate();
    screen.endDate()->setDate(QDate(2024, 1, 31));
    ctx.state.end_date.assign(QDate(2024, 1, 31));
    // The button name selects what is clicked, the kind number only labels the output, and the
    // last value is the highest accepted ratio.
    const QList<std::tuple<int, const char*, double>> kinds{{1, "Command11", 2.0}, {6, "Command7", 3.0}, {81, "Command14", 3.0}};
    bool ok = true;
    for (const auto& [kind, button, target] : kinds) {
        double best = 1e18;
        int pages = 0, rows = 0;
        for (int i = 0; i < rounds; ++i) {
            // Stays negative unless a preview window appears and yields an image, which is how a
            // round without a page is noticed after print().
            double drawn = -1;
            runner.script = [&](QObject& window, const QString&) {
                auto* preview = qobject_cast<report::PreviewWindow*>(&window);
                if (!preview) return 0;
                // The time is taken once the image exists, so drawing counts, but the page count
                // on the next line does not.
                if (!preview->pageImage(3.0).isNull()) drawn = t.nsecsElapsed() / 1e6;
                pages = preview->pageCount();
                return 0;
            };
            t.restart();
            screen.button(QString::fromLatin1(button))->click();
            screen.print();
            if (drawn < 0) return fail(QStringLiteral("kind %1: no preview page (%2)").arg(kind).arg(prompter.shown().isEmpty() ? QString() : prompter.last().text));
            best = std::min(best, drawn);
            rows = reports::shownTable(ctx) ? reports::shownTable(ctx)->recordCount() : 0;
        }
        const double ratio = best / bare;
        ok = ok && ratio <= target;
        std::printf("  kind %-2d button to first preview page: %.0f ms, %.2fx the baseline (target %.0fx) - %d rows, %d pages\n",
                    kind, best, ratio, target, rows, pages);
    }
    std::printf("  %s\n", ok ? "all within their targets" : "NOT all within their targets");
    return 0;
}
