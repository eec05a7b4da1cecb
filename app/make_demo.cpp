// Fills a demo working folder (the current directory): the embedded databases with
// a few clients, sites, products, sales staff and vehicles, and the installation
// tables the start-ups open (which the program itself never makes). Runs once: a folder that already holds clients is left alone.
#include "common/WorkFolder.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/Table.h"
#include "shell/LocalTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

// One row to insert: the database it belongs to, the SQL text and the values. The keys of values
// are the parameter names without their question mark, so "code" fills ?code. The text holds
// Korean column names in UTF-8 and is converted with fromUtf8 before it runs.
struct Insert {
    sql::Database db;
    const char* statement;
    QVariantMap values;
};

// Lists the rows in the order main inserts them: sales staff, clients, sites and products for the
// Sales database, then vehicles for Shipment. Rows refer to each other by plain codes, so a
// changed code must be changed wherever it is repeated: staff "001" is named by client A001 and by
// its three sites.
QList<Insert> samples()
{
    using sql::Database;
    const char* client =
        "insert into tovr110 (d11_code, d11_cname, d11_mgcode, d11_name, d11_tel, d15_code, d15_name, d11_cgubun,"
        " d11_관리번호) values (?code, ?cname, ?mg, ?name, ?tel, ?staff, ?staffname, '1', ?site_class)";
    // A site code is unique only within its client: both A001 and B001 have a site "000" and a
    // site "001", so the pair of client and code identifies the row.
    const char* site =
        "insert into tovr165 (d11_code, d16_code, d16_cname, d15_code, d16_15name, d16_tele, d16_addr, d31_code)"
        " values (?client, ?code, ?cname, ?staff, ?staffname, ?tel, ?addr, ?price)";
    // ?name appears twice, so one value fills both d14_name and type. The numbers 140 and 180 are
    // fixed in the text and thus the same for each product.
    const char* product =
        "insert into tovr140 (d14_code, d14_name, 혼합물종류, MISIZE, MINONDO1, MAXONDO1, type)"
        " values (?code, ?name, ?kind, ?size, 140, 180, ?name)";
    const char* staff = "insert into tovr150 (d15_code, d15_name) values (?code, ?name)";
    const char* car =
        "insert into car (cno, name, bincar, rem, cellphone, belong, carno) values (?cno, ?name, ?tare, ?rem, ?phone,"
        " ?cap, ?no)";
    return {
        {Database::Sales, staff, {{"code", "001"}, {"name", "김영업"}}},
        {Database::Sales, staff, {{"code", "002"}, {"name", "이판매"}}},
        {Database::Sales, client,
         {{"code", "A001"}, {"cname", "한빛건설(주)"}, {"mg", "1"}, {"name", "박한빛"}, {"tel", "031-555-0101"},
          {"staff", "001"}, {"staffname", "김영업"}, {"site_class", "현장별"}}},
        {Database::Sales, client,
         {{"code", "B001"}, {"cname", "미래시청"}, {"mg", "2"}, {"name", "도로과"}, {"tel", "031-555-0202"},
          {"staff", "002"}, {"staffname", "이판매"}, {"site_class", "거래처별"}}},
        {Database::Sales, site,
         {{"client", "A001"}, {"code", "000"}, {"cname", "현장통합"}, {"staff", "001"}, {"staffname", "김영업"},
          {"tel", ""}, {"addr", ""}, {"price", "1"}}},
        {Database::Sales, site,
         {{"client", "A001"}, {"code", "001"}, {"cname", "북부 순환도로 포장"}, {"staff", "001"},
          {"staffname", "김영업"}, {"tel", "010-1234-0001"}, {"addr", "북부로 12"}, {"price", "1"}}},
        {Database::Sales, site,
         {{"client", "A001"}, {"code", "002"}, {"cname", "산업단지 진입로"}, {"staff", "001"},
          {"staffname", "김영업"}, {"tel", "010-1234-0002"}, {"addr", "공단로 7"}, {"price", "1"}}},
        {Database::Sales, site,
         {{"client", "B001"}, {"code", "000"}, {"cname", "현장통합"}, {"staff", "002"}, {"staffname", "이판매"},
          {"tel", ""}, {"addr", ""}, {"price", "2"}}},
        {Database::Sales, site,
         {{"client", "B001"}, {"code", "001"}, {"cname", "시청 앞 보수공사"}, {"staff", "002"},
          {"staffname", "이판매"}, {"tel", "031-555-0203"}, {"addr", "시청로 1"}, {"price", "2"}}},
        {Database::Sales, product, {{"code", "0001"}, {"name", "밀입도 13mm"}, {"kind", "표층"}, {"size", "13"}}},
        {Database::Sales, product, {{"code", "0002"}, {"name", "밀입도 20mm"}, {"kind", "표층"}, {"size", "20"}}},
        {Database::Sales, product, {{"code", "0003"}, {"name", "기층 25mm"}, {"kind", "기층"}, {"size", "25"}}},
        {Database::Shipment, car,
         {{"cno", "1234"}, {"name", "최운전"}, {"tare", "12.50"}, {"rem", "경기12가1234"}, {"phone", "010-2222-1234"},
          {"cap", "15.00"}, {"no", 1}}},
        {Database::Shipment, car,
         {{"cno", "5678"}, {"name", "정기사"}, {"tare", "13.20"}, {"rem", "경기34나5678"}, {"phone", "010-3333-5678"},
          {"cap", "18.00"}, {"no", 2}}},
    };
}

// Sample values of the installation tables, written into the tables just made.
void fillLocal(const WorkFolder& folder, const QStringList& made)
{
    // The names double as keys into the list of tables just made. That comparison is
    // case-sensitive, so they must be spelled as ensureLocalTables returns them, mixed case
    // included.
    const QList<std::pair<const char*, QVariantMap>> rows{
        {"madbf\\etc.dbf",
         {{"NAME_TEL", "TEL 031-555-0100"}, {"EDIT1", "N"}, {"YEJUNG", "N"}, {"DONG", "본사"}, {"COM_NAME", "출하"},
          {"SHA_NAME", "C"}, {"PRT_INI", "WIN"}}},
        {"MADBF\\HOCHING.DBF",
         {{"배치수1", "2.50"}, {"배치수2", "2.50"}, {"출하자", "김출하"}, {"MixOld", "신재 100%"}, {"MixNew", "신재"},
          {"RecycleQty", "0%"}, {"MixRecycle", "순환골재"}, {"시멘c", "보통 포틀랜드"}, {"골재c", "쇄석"},
          {"잔골c", "석분"}, {"혼화c", "없음"}}},
        {"TDBF\\SEO.DBF", {{"seo", "DEFAULT"}, {"no1", 3}, {"man1", "담당"}, {"man2", "과장"}, {"man3", "공장장"}}},
    };
    for (const auto& [name, values] : rows) {
        const QString n = QString::fromUtf8(name);
        // A table that existed before this run is passed over, which keeps values someone has
        // since entered in it.
        if (!made.contains(n)) continue;
        auto t = tables::Table::open(folder.resolve(n), tables::OpenMode::Exclusive);
        t->goTop();
        // The values go into the first record. A table that was made with a record has that one
        // filled, and an empty one gets a blank record first, so either way no second row appears.
        if (t->eof()) t->appendBlank();
        for (auto it = values.begin(); it != values.end(); ++it) t->replace(it.key(), it.value());
    }
}

// Production data of mixer units 1 and 2: the settings rows a unit's folder comes with,
// and two mix designs of set 1; only into tables just made.
void fillProduction(const WorkFolder& folder, const QStringList& made)
{
    // Unlike fillLocal, this appends a record for each map and does not look for one already
    // there. The check against made therefore also keeps a repeated run from adding the same rows
    // again.
    const auto fill = [&](const QString& name, const QList<QVariantMap>& rows) {
        if (!made.contains(name)) return;
        auto t = tables::Table::open(folder.resolve(name), tables::OpenMode::Exclusive);
        for (const QVariantMap& r : rows) t->appendRecord(r);
    };
    // Two rows for the RAND table. The loop gives both rows 2 in each named field, but only plus
    // gets the fields with an "e" in front, set to 1: for "g40" that is g40 = 2 in both and eg40 =
    // 1 in plus alone. kan, bno and batch are also in plus only.
    QVariantMap plus{{"kan", 60}, {"bno", 1}, {"batch", 3}}, minus;
    for (const char* f : {"g40", "g25", "g19", "g13", "g9", "sand", "fill", "fill2", "dust", "ap", "fa", "ae", "vt", "w1"}) {
        plus.insert(QString::fromLatin1(f), 2);
        minus.insert(QString::fromLatin1(f), 2);
        plus.insert(QLatin1Char('e') + QString::fromLatin1(f), 1);
    }
    // Both units get identical rows; only the folder differs, as in dat1\SDBF\RAND.DBF and
    // dat2\SDBF\RAND.DBF.
    for (const char* unit : {"dat1", "dat2"}) {
        const QString u = QString::fromLatin1(unit);
        // The order matters to whoever reads the rows by position: plus becomes the first record
        // and minus the second.
        fill(u + QStringLiteral("\\SDBF\\RAND.DBF"), {plus, minus});
        fill(u + QStringLiteral("\\SDBF\\PP.DBF"), {{{"sx", "1"}, {"spc_time", 47}, {"TIME", "0000"}}});
        fill(u + QStringLiteral("\\SDBF\\ETC.DBF"), {{{"stime", "0000"}, {"etime", "2359"}, {"pg", 1}}});
        fill(u + QStringLiteral("\\SDBF\\DAYHAB.DBF"), {{{"tm3", 0}}});
        fill(u + QStringLiteral("\\SDBF\\MONHAB.DBF"), {{{"mtm3", 0}}});
    }
    const QVariantMap limits{{"dry1", 150}, {"dry2", 170}, {"hot1", 150}, {"hot2", 165}, {"ap1", 150}, {"ap2", 160}};
    // Both designs start as copies of the shared limits, and the inserts below add what differs.
    // Their codes 0001 and 0003 are also codes of sample products.
    QVariantMap surface = limits, base = limits;
    // The amounts add up to 1000: 150 + 300 + 250 + 200 + 40 + 60, with the rest zero. The base
    // design below keeps the same sum with 300 + 250 + 150 + 100 + 150 + 10 + 40, so a change to
    // one amount needs a matching change to another.
    surface.insert({{"code", "0001"}, {"gugyk", "밀입도13mm"}, {"m40", 0}, {"m25", 0}, {"m19", 150}, {"m13", 300},
                    {"m9", 250}, {"sand", 200}, {"filler", 40}, {"dust", 0}, {"ap3", 60}});
    base.insert({{"code", "0003"}, {"gugyk", "기층25mm"}, {"m40", 0}, {"m25", 300}, {"m19", 250}, {"m13", 150},
                 {"m9", 100}, {"sand", 150}, {"filler", 10}, {"dust", 0}, {"ap3", 40}});
    // Written once, outside the unit loop, because this table does not lie in a unit's folder.
    fill(QStringLiteral("MDBF\\ASCON1.DBF"), {surface, base});
}

}  // namespace

// Connects the three databases, makes and fills the local tables, then inserts the sample rows.
// The first failure is written to stderr and ends the program with 1; a finished run, or one that
// finds clients, ends with 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const WorkFolder folder(QDir::currentPath());
    sql::Connections reg;
    // Indexed by the numeric value of sql::Database, so the three values used here must stay
    // within 0 to 2.
    int handles[3] = {};
    for (sql::Database db : {sql::Database::Sales, sql::Database::Shipment, sql::Database::Quality}) {
        const int h = sql::connectEmbedded(reg, folder, db);
        // A usable handle is above zero; zero or less means the connection failed and the registry
        // holds the reason.
        if (h <= 0) {
            err << "make_demo: " << reg.lastError() << '\n';
            return 1;
        }
        handles[int(db)] = h;
    }
    try {
        // This comes before the check for clients, so a later run still makes a local table that
        // has gone missing and fills just that one.
        const QStringList made = shell::ensureLocalTables(folder);
        fillLocal(folder, made);
        fillProduction(folder, made);
    } catch (const tables::Error& e) {
        err << "make_demo: " << e.message() << '\n';
        return 1;
    }

    std::unique_ptr<tables::MemoryCursor> count;
    const int sales = handles[int(sql::Database::Sales)];
    if (reg.select(sales, QStringLiteral("select count(*) as n from tovr110"), QVariantMap{}, count) != sql::Done) {
        err << "make_demo: " << reg.lastError(sales) << '\n';
        return 1;
    }
    // The clients alone decide whether the samples go in; rows in the other tables are not looked
    // at.
    if (count->integer(u"n") > 0) return 0;
    for (const Insert& row : samples()) {
        // Each row carries its own database, so sales rows and vehicles can share one list and one
        // loop.
        const int h = handles[int(row.db)];
        if (reg.execute(h, QString::fromUtf8(row.statement), row.values) != sql::Done) {
            err << "make_demo: " << reg.lastError(h) << '\n';
            return 1;
        }
    }
    return 0;
}
