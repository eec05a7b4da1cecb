// Two stations on one working folder storing the same register key: one row, and
// the station that comes second is told the key is taken.
#include "RegisterFixture.h"
#include "platform/sql/Embedded.h"

#include "masterdata/ClientRegister.h"
#include "masterdata/ProductRegister.h"
#include "masterdata/RenameCascade.h"
#include "masterdata/StaffRegister.h"
#include "masterdata/VehicleRegister.h"

#include <thread>

using namespace masterdata;

namespace {

// A prompter that lets another station act while this one's question is open.
class HookedPrompter : public ScriptedPrompter {
public:
    std::function<void()> onAsk;
    prompt::Answer ask(const prompt::Box& box) override
    {
        if (onAsk) std::exchange(onAsk, nullptr)();
        return ScriptedPrompter::ask(box);
    }
};

// One station: its own context and connections on the shared folder.
struct Station {
    HookedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 26), QTime(9, 0))};
    std::unique_ptr<AppContext> ctx;

    explicit Station(const QString& folder)
    {
        ctx = std::make_unique<AppContext>(folder, prompter, clock);
        initialize(ctx->state, Edition::Ribbon, clock.today(), 1);
        ctx->state.nhnd = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Sales);
        ctx->state.nhnd1 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Shipment);
    }
    QStringList rows(int handle, const QString& stmt)
    {
        std::unique_ptr<tables::MemoryCursor> c;
        if (ctx->sql().select(handle, stmt, QVariantMap{}, c) != 1) return {"<error>"};
        QStringList out;
        c->scan([&](tables::Cursor& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.value(i).toString().trimmed();
            out << cells.join(u'|');
        });
        return out;
    }
};

ClientValues client(const QString& code, const QString& name)
{
    ClientValues v;
    v.code = code;
    v.cname = name;
    return v;
}

}  // namespace

class UniqueCodeTests : public QObject {
    Q_OBJECT
private slots:
    // The second station passes the first check while the first is still asking;
    // the insert finds the key taken.
    void clientOrSiteStoredMeanwhile_data()
    {
        QTest::addColumn<bool>("site");
        QTest::newRow("client") << false;
        QTest::newRow("site") << true;
    }
    void clientOrSiteStoredMeanwhile()
    {
        QFETCH(bool, site);
        QTemporaryDir dir;
        Station a(dir.path()), b(dir.path());
        if (site) {
            a.ctx->sql().execute(a.ctx->state.nhnd, "insert into tovr110 (d11_code, d11_cname) values ('C001', '가나건설')");
            SiteValues s;
            s.clientCode = "C001";
            s.siteCode = "005";
            s.siteName = "가현장";
            b.prompter.yes();
            a.prompter.onAsk = [&b, s] { QVERIFY(registerSite(*b.ctx, s, "가나건설", nullptr)); };
            a.prompter.yes();
            s.siteName = "나현장";
            QVERIFY(!registerSite(*a.ctx, s, "가나건설", nullptr));
            QCOMPARE(a.rows(a.ctx->state.nhnd, "select d16_code, d16_cname from tovr165 where d16_code = '005'"),
                     QStringList{"005|가현장"});
        } else {
            b.prompter.yes();
            a.prompter.onAsk = [&] { QVERIFY(registerClient(*b.ctx, client("C001", "나중건설"), nullptr)); };
            a.prompter.yes();
            QVERIFY(!registerClient(*a.ctx, client("C001", "먼저건설"), nullptr));
            QCOMPARE(a.rows(a.ctx->state.nhnd, "select d11_code, d11_cname from tovr110"), QStringList{"C001|나중건설"});
        }
        QCOMPARE(a.prompter.texts().last(), QString("기존 데이타가 있읍니다!"));
    }

    // Two stations register the same staff codes and the same vehicle pairs at
    // once, each on its own thread and connections: every key is stored once,
    // and exactly one station is told Done for it.
    void simultaneousRegistrations_data()
    {
        QTest::addColumn<bool>("vehicles");
        QTest::newRow("staff codes") << false;
        QTest::newRow("vehicle code and driver") << true;
    }
    void simultaneousRegistrations()
    {
        QFETCH(bool, vehicles);
        QTemporaryDir dir;
        { Station setup(dir.path()); }  // the schema made once, before the race
        constexpr int kKeys = 40;
        QList<StoreResult> results[2];
        auto run = [&](int side) {
            Station s(dir.path());
            for (int i = 0; i < kKeys; ++i) {
                const QString code = QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
                if (vehicles) {
                    const CarEntry e = carEntry(QString::number(i + 1), "홍길동", "10", {}, {}, "0");
                    results[side] << insertCar(*s.ctx, e.columns());
                } else {
                    results[side] << insertStaff(*s.ctx, code, QStringLiteral("담당%1").arg(side), {});
                }
            }
        };
        std::thread other(run, 1);
        run(0);
        other.join();
        Station check(dir.path());
        const QStringList stored = vehicles ? check.rows(check.ctx->state.nhnd1, "select cno from car")
                                            : check.rows(check.ctx->state.nhnd, "select d15_code from tovr150");
        QCOMPARE(stored.size(), kKeys);
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()).size(), kKeys);
        for (int i = 0; i < kKeys; ++i) {
            const QList<StoreResult> both{results[0][i], results[1][i]};
            QCOMPARE(both.count(StoreResult::Done), 1);
            QCOMPARE(both.count(StoreResult::Duplicate), 1);
        }
    }

    // Where the engine takes no write lock before the check, the unique key is what
    // refuses the second row: its violation reads as Duplicate, rolled back.
    void uniqueKeyViolationIsDuplicate()
    {
        RegisterFixture f;
        addClient(f, "C001", "가나건설");
        const StoreResult r = storeInTransaction(*f.ctx, f.ctx->state.nhnd, [&] {
            f.sales("insert into tovr150 (d15_code) values ('777')");
            return f.sales("insert into tovr110 (d11_code, d11_cname) values ('C001', '또')") == 1 ? StoreResult::Done
                                                                                                  : StoreResult::Failed;
        });
        QCOMPARE(r, StoreResult::Duplicate);
        QCOMPARE(f.salesValue("select count(*) from tovr150"), QString("0"));
    }

    // The older client dialog's code edit: the new code reaches every table that
    // held the old one; a code another client has is refused and nothing moves.
    void clientCodeChangeCascades()
    {
        RegisterFixture f;
        f.ctx->state.nhnd2 = sql::connectEmbedded(f.ctx->sql(), f.ctx->folder, sql::Database::Quality);
        const int quality = f.ctx->state.nhnd2;
        addClient(f, "C001", "가나건설");
        addClient(f, "C002", "다라건설");
        addSite(f, "C001", "001", "현장");
        QStringList tables;
        for (const auto& [table, column] : clientCodeSalesTables()) {
            if (table == u"tovr165") continue;
            QCOMPARE(f.sales(QStringLiteral("insert into %1 (%2) values ('C001')").arg(table, column)), 1);
        }
        for (const auto& [table, column] : clientCodeShipmentTables())
            QCOMPARE(f.shipment(QStringLiteral("insert into %1 (%2) values ('C001')").arg(table, column)), 1);
        for (const auto& [table, column] : clientCodeQualityTables())
            QCOMPARE(f.exec(quality, QStringLiteral("insert into %1 (%2, GUBUN) values ('C001', 0), ('C001', 1)").arg(table, column)), 1);
        auto holding = [&](const QString& code) {
            int n = 0;
            for (const auto& [table, column] : clientCodeSalesTables())
                n += f.salesValue(QStringLiteral("select count(*) from %1 where %2 = ?c").arg(table, column), {{"c", code}}).toInt();
            for (const auto& [table, column] : clientCodeShipmentTables())
                n += f.shipmentRows(QStringLiteral("select count(*) from %1 where %2 = ?c").arg(table, column), {{"c", code}})
                         .value(0).toInt();
            for (const auto& [table, column] : clientCodeQualityTables())
                n += f.rows(quality, QStringLiteral("select count(*) from %1 where %2 = ?c").arg(table, column), {{"c", code}})
                         .value(0).toInt();
            return n;
        };
        const int all = holding("C001");
        QCOMPARE(all, int(clientCodeSalesTables().size() + clientCodeShipmentTables().size() + 2 * clientCodeQualityTables().size()));

        QStringList failed;
        QCOMPARE(changeClientCode(*f.ctx, "C001", "C002", &failed), CodeChange::Exists);
        QCOMPARE(holding("C001"), all);
        QCOMPARE(changeClientCode(*f.ctx, "C009", "C010", &failed), CodeChange::NotFound);

        QCOMPARE(changeClientCode(*f.ctx, "C001", "C005", &failed), CodeChange::Done);
        QVERIFY(failed.isEmpty());
        QCOMPARE(holding("C001"), 0);
        QCOMPARE(holding("C005"), all);
        QCOMPARE(f.salesRows("select d11_code from tovr110 order by d11_code"), (QStringList{"C002", "C005"}));

        // A quality database that refuses the change is rolled back whole and named;
        // the other databases keep the new code.
        QCOMPARE(f.exec(quality, "create trigger no_move before update on ds2000000 begin select raise(abort, 'locked'); end"), 1);
        QCOMPARE(changeClientCode(*f.ctx, "C005", "C006", &failed), CodeChange::Done);
        QCOMPARE(failed, (QStringList{"ds1000000", "ds2000000"}));
        QCOMPARE(f.rows(quality, "select count(*) from ds1000000 where scode = 'C005'", {}).value(0), QString("2"));
        QCOMPARE(f.salesValue("select count(*) from tovr110 where d11_code = 'C006'"), QString("1"));
    }
};

QTEST_GUILESS_MAIN(UniqueCodeTests)
#include "tst_uniquecodes.moc"
