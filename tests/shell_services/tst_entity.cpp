/*
 * Checks how the chosen company view restricts work-area rows, SQL conditions and newly written
 * rows. The same five codes fill a memory cursor and an in-memory SQLite table, so the area's
 * filter and the generated condition can be compared by plan number. The view travels through
 * ctx_->state: a test sets company_jong, calls a shell function, then reads the result from the
 * current area or from the text fields of the state. Conditions carry named parameters, whose
 * values entityParameters supplies at query time.
 */
#include "context/AppContext.h"
#include "platform/sql/NamedStatement.h"
#include "platform/tables/DataSession.h"
#include "shell/EntityFilter.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using tables::Field;
using tables::FieldType;

namespace {

// Codes of the fixture rows: own entity, partner, empty, a third entity.
const QStringList kCodes = {QStringLiteral("179"), QStringLiteral("002"), QString(), QStringLiteral("105"),
                            QStringLiteral("179")};

// The code column is the row's index plus one, so a list such as 1, 5 names the two rows of 179.
// hon starts at 3, and the cursor is left on the first row.
std::unique_ptr<tables::MemoryCursor> plans()
{
    auto c = std::make_unique<tables::MemoryCursor>(
        tables::Structure{{QStringLiteral("법인코드"), FieldType::Character, 3, 0},
                          {QStringLiteral("code"), FieldType::Numeric, 2, 0},
                          {QStringLiteral("hon"), FieldType::Numeric, 1, 0}});
    for (int i = 0; i < kCodes.size(); ++i) c->appendRow({kCodes[i], i + 1, 3});
    c->goTop();
    return c;
}

QList<int> visibleCodes(tables::Cursor& c)
{
    QList<int> out;
    c.scan([&](tables::Cursor& r) { out.append(r.integer(u"code")); });
    return out;
}

// Binds the named parameters of `statement` from `values`, as the SQL layer does.
bool prepareNamed(QSqlQuery& q, const QString& statement, const QVariantMap& values)
{
    // addBindValue is positional, so the values go in by the order of ns.names. A statement that
    // fails to parse or prepare gives false with nothing bound.
    const sql::NamedStatement ns = sql::parseNamed(statement);
    if (!ns.ok() || !q.prepare(ns.text)) return false;
    const sql::Lookup lookup = sql::lookupFrom(values);
    for (const QString& name : ns.names) q.addBindValue(lookup(name));
    return true;
}

// Plan numbers that a local query with the condition, its parameters bound from `values`,
// selects from the fixture rows.
QList<int> selected(const QString& condition, const QVariantMap& values)
{
    QList<int> out;
    {
        // The inner block destroys the query and the database handle before removeDatabase, which
        // requires that nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("entity"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) return {-1};
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE t (\"법인코드\" TEXT, code INTEGER)"));
        for (int i = 0; i < kCodes.size(); ++i) {
            q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
            q.addBindValue(kCodes[i]);
            q.addBindValue(i + 1);
            q.exec();
        }
        // -1 is no plan number, so a statement that fails to prepare or run makes the caller's
        // comparison fail instead of looking like an empty result.
        if (!prepareNamed(q, QStringLiteral("SELECT code FROM t WHERE %1 ORDER BY code").arg(condition), values) || !q.exec())
            out.append(-1);
        while (q.next()) out.append(q.value(0).toInt());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("entity"));
    return out;
}

}  // namespace

class EntityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { ctx_.reset(); }
    void views_data();
    void views();
    void allViewClearsAnEarlierFilter();
    void repeatedConditionsSelectTheSameRows();
    void companyColumn();

private:
    QTemporaryDir dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 3, 5), QTime(7, 0))};
    std::unique_ptr<AppContext> ctx_;
};

// Area 10 is made current because the filter and replace calls get no area number and work on the
// current one.
void EntityTest::init()
{
    ctx_ = std::make_unique<AppContext>(dir_.path(), prompter_, clock_);
    ctx_->state.V_법인코드 = QStringLiteral("179");
    ctx_->data().open(10, QStringLiteral("chul_yejung"), plans());
    ctx_->data().select(10);
}

void EntityTest::views_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QList<int>>("filtered");   // rows the work area shows
    QTest::addColumn<QList<int>>("queried");    // rows the gub-2 condition selects
    QTest::addColumn<QString>("stamped");       // 법인코드 of a new row written "105"
    QTest::newRow("own") << 1 << QList<int>{1, 5} << QList<int>{1, 5} << QStringLiteral("179");
    QTest::newRow("partner") << 2 << QList<int>{2} << QList<int>{2} << QStringLiteral("002");
    // Row 3 has an empty code: the area shows it in the all view, while the query condition leaves
    // it out. A code of 105 is kept when a row is written in this view.
    QTest::newRow("all") << 3 << QList<int>{1, 2, 3, 4, 5} << QList<int>{1, 2, 4, 5} << QStringLiteral("105");
}

void EntityTest::views()
{
    QFETCH(int, view);
    QFETCH(QList<int>, filtered);
    QFETCH(QList<int>, queried);
    QFETCH(QString, stamped);
    ctx_->state.company_jong = view;
    ctx_->state.jepum_jong = 1;

    shell::법인_filter(*ctx_);
    QCOMPARE(visibleCodes(*ctx_->data().current()), filtered);

    // Gub 2 starts the text afresh, so these words must disappear; had they stayed, the query
    // would fail and give -1.
    ctx_->state.swherecustcode = QStringLiteral("ignored earlier text");
    shell::법인구분_swhere(*ctx_, 2);
    const QVariantMap values = shell::entityParameters(ctx_->state);
    QCOMPARE(selected(ctx_->state.swherecustcode, values), queried);

    // Gub 1 adds to the text that is there, so it is cleared first; the rows must match those of
    // gub 2.
    ctx_->state.swherecustcode.clear();
    shell::법인구분_swhere(*ctx_, 1);
    QCOMPARE(selected(ctx_->state.swherecustcode, values), queried);
    // The code is bound, never written into the text.
    QVERIFY2(!(ctx_->state.swherecustcode + ctx_->state.회사명구분).contains(u"179"), qPrintable(ctx_->state.swherecustcode));

    // A new row as the caller wrote it: another entity and product kind.
    tables::Cursor& area = *ctx_->data().current();
    area.clearFilter();
    area.appendRecord({{QStringLiteral("법인코드"), QStringLiteral("105")}, {QStringLiteral("hon"), 4}});
    shell::법인_replace(*ctx_);
    // The code follows the view, for example 105 becomes 179 in the own view, while hon goes from
    // 4 to 0 with jepum_jong at 1.
    QCOMPARE(area.trimmed(u"법인코드"), stamped);
    QCOMPARE(area.integer(u"hon"), 0);
}

void EntityTest::allViewClearsAnEarlierFilter()
{
    ctx_->state.company_jong = 1;
    shell::법인_filter(*ctx_);
    QCOMPARE(ctx_->data().current()->visibleCount(), 2);
    ctx_->state.company_jong = 3;
    shell::법인_filter(*ctx_);
    QCOMPARE(ctx_->data().current()->visibleCount(), 5);
    QVERIFY(!ctx_->data().current()->hasFilter());

    // An unknown view leaves the area as it is.
    ctx_->state.company_jong = 1;
    shell::법인_filter(*ctx_);
    ctx_->state.company_jong = 7;
    shell::법인_filter(*ctx_);
    QCOMPARE(ctx_->data().current()->visibleCount(), 2);
}

void EntityTest::repeatedConditionsSelectTheSameRows()
{
    ctx_->state.company_jong = 1;
    shell::법인구분_swhere(*ctx_, 1);
    const QString once = ctx_->state.swherecustcode;
    shell::법인구분_swhere(*ctx_, 1);
    const QString twice = ctx_->state.swherecustcode;
    // Two calls with gub 1 put both conditions in twice. Repeating them narrows nothing, yet the
    // second copy needs its parameters bound as well.
    QCOMPARE(twice.count(shell::entityNotEmptyCondition()), 2);
    QCOMPARE(twice.count(shell::entityCondition()), 2);
    const QVariantMap values = shell::entityParameters(ctx_->state);
    QCOMPARE(selected(twice, values), selected(once, values));
    // A fresh start with gub 2 or 4.
    shell::법인구분_swhere(*ctx_, 4);
    // Gub 4 drops both earlier copies and leaves the entity condition alone, without the not-empty
    // part.
    QCOMPARE(ctx_->state.swherecustcode, shell::entityCondition());
}

void EntityTest::companyColumn()
{
    ctx_->state.company_jong = 2;
    shell::법인구분_swhere(*ctx_, 2);
    QList<QString> names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("names"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (\"법인코드\" TEXT, n INTEGER)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES ('179', 1), ('002', 2)")));
        // The inner SELECT supplies the two name columns the expression chooses from. Row 179
        // yields comname1 and 002 yields comname2 although the view is the partner's; ORDER BY n
        // fixes the order.
        QVERIFY(prepareNamed(q,
                             QStringLiteral("SELECT %1 FROM (SELECT *, 'A' AS comname1, 'B' AS comname2 FROM t) ORDER BY n")
                                 .arg(ctx_->state.회사명구분),
                             shell::entityParameters(ctx_->state)));
        QVERIFY(q.exec());
        while (q.next()) names.append(q.value(QStringLiteral("회사구분")).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("names"));
    QCOMPARE(names, (QList<QString>{QStringLiteral("A"), QStringLiteral("B")}));
}

QTEST_GUILESS_MAIN(EntityTest)
#include "tst_entity.moc"
