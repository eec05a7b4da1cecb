#include "platform/sql/Schema.h"

#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"

#include <QSet>

#include <iterator>

namespace sql {

namespace {

// Column lists are written compactly: "name type" pairs separated by commas, one
// table per entry. Types:
//   C       text; trailing blanks do not count in comparisons (RTRIM)
//   Np      whole number of p digits        Np.s  number of p digits, s decimals
//   D       date (ISO text yyyy-mm-dd)      T     date and time
//   L       logical (0/1)                   M     long text
QString declaration(const QString& code)
{
    if (code == u"C" || code == u"M") return QStringLiteral("TEXT COLLATE RTRIM DEFAULT ''");
    if (code == u"D") return QStringLiteral("DATE");
    if (code == u"T") return QStringLiteral("DATETIME");
    if (code == u"L") return QStringLiteral("BOOLEAN DEFAULT 0");
    if (code.startsWith(u'N')) {
        QStringList ps = code.mid(1).split(u'.');
        int p = ps.value(0).toInt();
        int s = ps.size() > 1 ? ps[1].toInt() : 0;
        return QStringLiteral("NUMERIC(%1,%2) DEFAULT 0").arg(p).arg(s);
    }
    qFatal("schema: unknown column type %s", qPrintable(code));
    return {};
}

QList<ColumnDef> columns(const char* spec)
{
    QList<ColumnDef> out;
    const QString text = QString::fromUtf8(spec);
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        QStringList parts = item.simplified().split(u' ');
        if (parts.size() != 2) qFatal("schema: bad column entry '%s'", qPrintable(item));
        out.append({parts[0], declaration(parts[1])});
    }
    return out;
}

QStringList keys(const char* list) { return QString::fromUtf8(list).split(u',', Qt::SkipEmptyParts).replaceInStrings(QStringLiteral(" "), QString()); }

const char* kNames = "d11_code C, d11_cname C, d16_code C, d16_cname C";

QList<TableDef> buildSales()
{
    QList<TableDef> t;
    t.append({Database::Sales, QStringLiteral("tovr110"),
              columns("d11_code C, d11_cname C, d11_mgcode C, d11_cno C, d11_name C, d11_jmno C, d11_addr C,"
                      "d11_uptae C, d11_jong C, d11_tel C, d11_hp C, d11_fax C, d11_email C, d11_remk C,"
                      "d15_code C, d15_name C, d11_부가세구분 C, d11_cgubun C, d11_관리번호 C, d11_post C,"
                      "d11_여신액 N12, d11_거래구분 C, d11_시공구분 C, d11_sdate D, OLD N1, REMK C, Y11_CNAME C,"
                      "Y11_NAME C, Y11_JMNO C, Y11_CNO C, Y11_POST C, Y11_ADDR C, Y11_TEL C, Y11_UPTAE C,"
                      "Y11_JONG C, Y11_SURYU C, Y11_FAX C, Y11_HP C"),
              {}, {keys("d11_code")}});
    t.append({Database::Sales, QStringLiteral("tovr165"),
              columns("d11_code C, d16_code C, d16_cname C, d15_code C, d16_15name C, d16_tele C, d16_remk C,"
                      "d16_post C, d16_addr C, d17_jogun C, d16_time N3, d16_kiro N5.2, d31_code C,"
                      "d31_priper N4.1, d16_여신액 N12, d16_posi C, d16_급지 C, d16_g C, d16_billremk C, 현장구분 C"),
              {}, {keys("d11_code, d16_code")}});
    t.append({Database::Sales, QStringLiteral("tovr140"),
              columns("d14_code C, d14_name C, 혼합물종류 C, MISIZE C, MIMATE C, HONHWA C, 박리방지제 C,"
                      "구제asp C, 신제asp C, 재생첨가제 C, 순환사용1 C, 순환사용2 C, MINONDO1 N3, MAXONDO1 N3,"
                      "ks구분 N1, D14_GOAN0 N6, D14_GOAN1 N6, D14_GOAN3 N6, D14_MINSU0 N6, D14_MINSU1 N6,"
                      "D14_MINSU3 N6, D14_SANG0 N6, D14_SANG1 N6, D14_SANG3 N6, D14_IMGA0 N6, D14_IMGA1 N6,"
                      "D14_IMGA3 N6, D14_IMSAN0 N6, D14_IMSAN3 N6,"
                      "g1 N8.2, g2 N8.2, g3 N8.2, g4 N8.2, g5 N8.2, s1 N8.2, s2 N8.2, c1 N8.2, c2 N8.2,"
                      "채움 N8.2, asp N8.2, 박리 N8.2, 재생 N8.2, d14_bunno C, s_date D, type C, 비고1 C,"
                      "D14_MINSU2 N6, D14_SANG2 N6, D14_IMGA2 N6, D14_IMSAN1 N6, D14_IMSAN2 N6, D14_GOAN2 N6,"
                      "c3 N8.2, WATER1 N8.2, WATER2 N8.2, AD1 N8.2, AD2 N8.2, AD3 N8.2, AD4 N8.2"),
              {}, {keys("d14_code")}});
    t.append({Database::Sales, QStringLiteral("tovr150"),
              columns("d15_code C, d15_name C, d15_swno C, d15_remk C"), {}, {keys("d15_code")}});
    t.append({Database::Sales, QStringLiteral("tovr310"),
              columns("d31_date D, d31_code C, d31_mgcode C, d31_priper N4.1, d11_code C, d11_cname C,"
                      "d16_code C, d16_cname C, d14_code C, ORDER_NO C"),
              {}, {keys("d31_date")}});
    for (const char* name : {"tovr320", "tovr18a", "tovr17a", "tovr560", "tovr561"})
        t.append({Database::Sales, QString::fromUtf8(name), columns(kNames), {}, {keys("d11_code, d16_code")}});
    t.append({Database::Sales, QStringLiteral("K18A"),
              columns("D18_ORDER C, 법인코드 C, 공장코드 C, D11_CODE C, D11_CNAME C, D16_CODE C, D16_CNAME C,"
                      "D14_CODE C, D14_NAME C, D14_HONHWA C, D18_GUBUN C, D15_CODE C, D15_NAME C,"
                      "D18_QTY N10.2, D18_PRI N10, D18_NAPDAY D, D18_FSTDAY D, D18_CGEDAY D, D18_TOTOUT N12.2,"
                      "D18_TOTGUM N12.2, D18_NOTGUM N12.2, ORDER_NO C, 매입코드 C, 매출코드 C, 여신금액 N12,"
                      "여신잔액 N12, YE_DATE D"),
              {}, {keys("D18_ORDER"), keys("D18_FSTDAY")}});
    t.append({Database::Sales, QStringLiteral("K17A"),
              columns("DATE D, D17_ORDER C, 법인코드 C, 공장코드 C, D11_CODE C, D11_CNAME C, D16_CODE C,"
                      "D16_CNAME C, D14_CODE C, D14_NAME C, D14_HONHWA C, D17_GUBUN C, D15_CODE C, D15_NAME C,"
                      "D17_CODE C, D17_NAME C, D17_GBPRI N10, D17_HBPRI N10, D17_QTY N10.2, D17_PRIPER N4.1,"
                      "D17_JOGUN C, D17_PRI N10, D17_REMK C, CH_LUBE N10.2, D17_NO C, ORDER_NO C, 매입코드 C,"
                      "매출코드 C, 여신금액 N12, 여신잔액 N12, YE_DATE D"),
              {}, {keys("D17_ORDER"), keys("DATE")}});
    t.append({Database::Sales, QStringLiteral("GOLJAE"), columns("GNO C, GOL C"), {}, {}});
    // Suppliers of materials, read by the supplier lookup.
    t.append({Database::Sales, QStringLiteral("ger_jaje"), columns("k2_code C, k2_company C"), {}, {keys("k2_code")}});
    t.append({Database::Sales, QStringLiteral("SIMENT"),
              columns("SNO C, SIMENT C, FLY N5.1, SLAG N5.1, sc N5.1, silc N5.1"), {}, {}});
    t.append({Database::Sales, QStringLiteral("HONHWA"), columns("hNO C, HONHWA C, remk C"), {}, {}});
    return t;
}

QList<TableDef> buildShipment()
{
    QList<TableDef> t;
    // Plans are numbered per date and product kind; the key keeps two stations
    // from storing the same number.
    t.append({Database::Shipment, QStringLiteral("yejung"),
              columns("법인코드 C, 공장코드 C, code N3, scode C, saho C, hcode C, hyun C, 매출코드 C, 매입코드 C,"
                      "여신금액 N10, 여신잔액 N10, bcode C, bhap C, hon N1, ye N6.2, ch N6.2, jan N7.2, nuge N3,"
                      "danga C, mg C, honhwa C, slmp N2, gno C, gol C, sno C, simen C, sc N3, silc N3,"
                      "b_ch N6.2, b_nuge N3, f_time C, f_ch N6.2, f_nuge N3, prt N1, STA_TIME C, spc_time C,"
                      "jagup C, remk C, date D, f_carno C, s_ger C, s_hyun C, s_tel C, h_tel C, fly C, slag C,"
                      "chk N1, chkman C, order_no C"),
              {keys("date, code, hon, 법인코드, 공장코드")}, {keys("date, hon")}});
    // Waybills are numbered per date and product kind (unit 2 across kinds, which
    // the same key also covers).
    t.append({Database::Shipment, QStringLiteral("songjang"),
              columns("date D, code N3, cono N4, scode C, saho C, hcode C, hyun C, bcode C, bhap C, time C,"
                      "cno C, name C, nuge1 N3, nuge2 N7.2, lube N6.2, moltal C, m_bcode C, m_bhap C,"
                      "mollube N6.2, bincar N6.2, temp N3, mixold C, mixnew C, mixrecycle C, recycleqty C,"
                      "chulman C, chkman C, bno N1, honhwa C, gol C, simen C, fly C, slag C, prt N1, s_tel C,"
                      "h_tel C, s_ger C, s_hyun C, hon N1, order_no C, mg C, 법인코드 C, 공장코드 C, chek N1,"
                      "chek_cont C, remk C, 매입코드 C, 매출코드 C, ye N6.2, danga C, f_carnol C"),
              {keys("date, cono, hon, 법인코드, 공장코드")}, {keys("date, code")}});
    t.append({Database::Shipment, QStringLiteral("car"),
              columns("cno C, name C, bincar N6.2, rem C, cellphone C, belong N6.2, carno N4"), {}, {keys("cno")}});
    return t;
}

QList<TableDef> buildQuality()
{
    QList<TableDef> t;
    const char* batch =
        "법인코드 C, 공장코드 C, date C, time C, bno C, sno N4, cno C, m3 N8.3, ff N10.2, dd N10.2, ssa N10.2,"
        "rc N10.2, aa N10.2, don N10.2, hon N10.2, ron N10.2, aon N10.2, rhon N10.2, rdon N10.2, tot N10.2,"
        "type C, g1 N10.2, g2 N10.2, g3 N10.2, g4 N10.2, g5 N10.2, msx C, sl N10.2, p N10.2, BCNT N6, BP N1,"
        "GUBUN N1, hcode C, scode C, saho C, on1 N10.2, on2 N10.2, on3 N10.2, on4 N10.2, on5 N10.2,"
        "fa N10.2, ae N10.2, vt N10.2";
    t.append({Database::Quality, QStringLiteral("ds1000000"), columns(batch), {}, {keys("date")}});
    t.append({Database::Quality, QStringLiteral("ds2000000"), columns(batch), {}, {keys("date")}});
    t.append({Database::Quality, QStringLiteral("wBatcher"), columns("법인코드 C, datex D, gubun C"), {}, {}});
    t.append({Database::Quality, QStringLiteral("wBatcher2"), columns("법인코드 C, datex D, gubun C"), {}, {}});
    t.append({Database::Quality, QStringLiteral("Mdesign"),
              columns("법인코드 C, 공장코드 C, msx N3, code C, g40 N10.2, g25 N10.2, g19 N10.2, g13 N10.2,"
                      "g05 N10.2, sand N10.2, ff N10.2, ap N10.2, dd N10.2, ddc N10.2, hhb N10.2, aap N10.2,"
                      "type C, vt N10.2, ae N10.2, ap1 N10.2, ap2 N10.2, ae1 N10.2, ae2 N10.2, dry1 N10.2,"
                      "dry2 N10.2, hot1 N10.2, hot2 N10.2, rdc1 N10.2, rdc2 N10.2, rhb1 N10.2, rhb2 N10.2"),
              {}, {keys("msx")}});
    return t;
}

QString indexName(const QString& table, const QStringList& cols, bool unique)
{
    QString n = (unique ? QStringLiteral("ux_") : QStringLiteral("ix_")) + table;
    for (const QString& c : cols) n += u'_' + c;
    return n;
}

}  // namespace

const QList<TableDef>& schemaTables(Database db)
{
    static const QList<TableDef> sales = buildSales();
    static const QList<TableDef> shipment = buildShipment();
    static const QList<TableDef> quality = buildQuality();
    switch (db) {
    case Database::Sales: return sales;
    case Database::Shipment: return shipment;
    case Database::Quality: return quality;
    case Database::Truck: {
        static const QList<TableDef> none;
        return none;  // its tables are its own steps' (truckTables)
    }
    case Database::Inventory: {
        static const QList<TableDef> none;
        return none;  // its tables are its own steps' (inventoryTables)
    }
    }
    return sales;
}

const TableDef* findTable(const QString& name)
{
    for (Database db : {Database::Sales, Database::Shipment, Database::Quality})
        for (const TableDef& t : schemaTables(db))
            if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

namespace {

const QString kStepTable = QStringLiteral("schema_step");

// Strips the connection's label from its last error, for a message of our own.
QString reason(Connection& c)
{
    QString why = c.lastError();
    const QString label = QStringLiteral("[%1] ").arg(c.label());
    if (why.startsWith(label)) why = why.mid(label.size());
    return why;
}

int tableFailed(Connection& c, const QString& table)
{
    return c.fail(QStringLiteral("표 %1 을 만들 수 없습니다: %2").arg(table, reason(c)));
}

// Step 1: the tables as the first release made them. A file made before the
// steps were counted has no step table; this step then completes it (tables and
// columns it lacks, keys and indexes) and leaves its rows as they are.
int firstTables(Connection& c, Database db, QStringList&, QStringList*)
{
    if (!c.dialect().makesTables()) return Done;  // a server's tables are its own
    const auto q = &Dialect::quoteIdentifier;
    for (const TableDef& t : schemaTables(db)) {
        QStringList defs;
        for (const ColumnDef& col : t.columns) defs.append(q(col.name) + u' ' + col.type);
        if (c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(q(t.name), defs.join(QStringLiteral(", ")))) != Done)
            return tableFailed(c, t.name);
        // Columns added to the schema after the file was made.
        std::unique_ptr<tables::MemoryCursor> info;
        if (c.select(QStringLiteral("SELECT name FROM pragma_table_info(?t)"), QVariantMap{{QStringLiteral("t"), t.name}}, info) != Done)
            return tableFailed(c, t.name);
        QSet<QString> have;
        info->scan([&](tables::Cursor& r) { have.insert(r.trimmed(u"name").toLower()); });
        for (const ColumnDef& col : t.columns) {
            if (have.contains(col.name.toLower())) continue;
            if (c.execute(c.dialect().addColumnStatement(t.name, col.name, col.type)) != Done) return tableFailed(c, t.name);
        }
        for (const QStringList& k : t.uniqueKeys)
            if (c.execute(c.dialect().createIndexStatement(indexName(t.name, k, true), t.name, k, true)) != Done)
                return tableFailed(c, t.name);
        for (const QStringList& k : t.indexes)
            if (c.execute(c.dialect().createIndexStatement(indexName(t.name, k, false), t.name, k, false)) != Done)
                return tableFailed(c, t.name);
    }
    return Done;
}

bool hasColumn(Connection& c, const QString& table, const QString& column, bool* ok)
{
    std::unique_ptr<tables::MemoryCursor> r;
    *ok = c.select(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Dialect::quoteIdentifier(table)), QVariantMap{}, r) == Done;
    return *ok && r->fieldIndex(column) >= 0;
}

// Step 2: the site kind column and the client-and-site view that the client
// register and the plan-entry pickers read.
int siteKindAndClientView(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Sales) return Done;
    if (c.dialect().makesTables()) {
        bool ok = false;
        const bool have = hasColumn(c, QStringLiteral("tovr165"), QStringLiteral("현장구분"), &ok);
        if (!ok) return tableFailed(c, QStringLiteral("tovr165"));
        if (!have && c.execute(c.dialect().addColumnStatement(QStringLiteral("tovr165"), QStringLiteral("현장구분"),
                                                              QStringLiteral("TEXT COLLATE RTRIM DEFAULT ''"))) != Done)
            return tableFailed(c, QStringLiteral("tovr165"));
    }
    const QString view = c.dialect().createViewStatement(
        QStringLiteral("거래처정보"),
        QStringLiteral("SELECT g.d11_code AS \"업체코드\", g.d11_cname AS \"거래처명\", h.d16_code AS \"현장코드\", "
                       "h.d16_cname AS \"현장명\", h.d16_tele AS \"전화번호\", g.d11_addr AS \"주소\" "
                       "FROM tovr110 g LEFT JOIN tovr165 h ON h.d11_code = g.d11_code"));
    if (c.execute(view) != Done) return tableFailed(c, QStringLiteral("거래처정보"));
    return Done;
}

struct RegisterKey {
    Database database;
    const char* table;
    const char* columns;
};

// What each register treats as one record.
const RegisterKey kRegisterKeys[] = {
    {Database::Sales, "tovr110", "d11_code"},            // clients
    {Database::Sales, "tovr165", "d11_code, d16_code"},  // sites of a client
    {Database::Sales, "tovr140", "d14_code"},            // products and mixes
    {Database::Sales, "tovr150", "d15_code"},            // sales staff
    {Database::Sales, "GOLJAE", "GNO"},                  // aggregates
    {Database::Sales, "SIMENT", "SNO"},                  // cements
    {Database::Sales, "HONHWA", "hNO"},                  // admixtures
    {Database::Shipment, "car", "cno, name"},            // a vehicle with one of its drivers
};

QString keyName(const RegisterKey& k) { return indexName(QString::fromUtf8(k.table), keys(k.columns), true); }

// Makes the key unless rows already share it; then the message names the table
// and the codes, the rows stay, and the key is left for a later start.
int addRegisterKey(Connection& c, const RegisterKey& k, QStringList& pending, QStringList* notices)
{
    const QString table = QString::fromUtf8(k.table);
    const QStringList cols = keys(k.columns);
    QStringList quoted, present;
    for (const QString& col : cols) {
        quoted.append(Dialect::quoteIdentifier(col));
        present.append(Dialect::quoteIdentifier(col) + QStringLiteral(" IS NOT NULL"));
    }
    const QString list = quoted.join(QStringLiteral(", "));
    std::unique_ptr<tables::MemoryCursor> twice;
    if (c.select(QStringLiteral("SELECT %1, COUNT(*) AS rows_ FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1")
                     .arg(list, Dialect::quoteIdentifier(table), present.join(QStringLiteral(" AND "))),
                 QVariantMap{}, twice) != Done)
        return tableFailed(c, table);
    if (twice->recordCount() == 0) {
        if (c.execute(c.dialect().createIndexStatement(keyName(k), table, cols, true)) != Done) return tableFailed(c, table);
        return Done;
    }
    constexpr int kShown = 20;
    QStringList codes;
    int n = 0;
    twice->scan([&](tables::Cursor& r) {
        if (n++ >= kShown) return;
        QStringList parts;
        for (const QString& col : cols) parts.append(r.trimmed(col));
        codes.append(QStringLiteral("%1 (%2행)").arg(parts.join(u'/')).arg(r.integer(u"rows_")));
    });
    QString text = QStringLiteral("표 %1 에 %2 이(가) 같은 행이 있어 그 고유 키 없이 시작합니다: %3")
                       .arg(table, cols.join(u'/'), codes.join(QStringLiteral(", ")));
    if (n > kShown) text += QStringLiteral(" 외 %1건").arg(n - kShown);
    text += QStringLiteral(". 중복된 행을 정리하면 다음 시작 때 키를 만듭니다.");
    const QString label = c.label().isEmpty() ? QString() : QStringLiteral("[%1] ").arg(c.label());
    qWarning("schema: %s", qPrintable(label + text));
    if (notices) notices->append(label + text);
    pending.append(keyName(k));
    return Done;
}

// Step 3: unique keys on what each register treats as one record.
int registerKeys(Connection& c, Database db, QStringList& pending, QStringList* notices)
{
    for (const RegisterKey& k : kRegisterKeys)
        if (k.database == db && addRegisterKey(c, k, pending, notices) != Done) return Failed;
    return Done;
}

// A table a later step adds: its name and its columns in the short notation.
struct NewTable {
    const char* name;
    const char* columns;
};

template <std::size_t N>
int createTables(Connection& c, const NewTable (&list)[N])
{
    const auto q = &Dialect::quoteIdentifier;
    for (const NewTable& t : list) {
        const QString name = QString::fromUtf8(t.name);
        QStringList defs;
        for (const ColumnDef& col : columns(t.columns)) defs.append(q(col.name) + u' ' + col.type);
        if (c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(q(name), defs.join(QStringLiteral(", ")))) != Done)
            return tableFailed(c, name);
    }
    return Done;
}

// An index a later step adds: its table and its columns ("a, b").
struct NewIndex {
    const char* table;
    const char* columns;
};

template <std::size_t N>
int createIndexes(Connection& c, const NewIndex (&list)[N], bool unique)
{
    for (const NewIndex& i : list) {
        const QString table = QString::fromUtf8(i.table);
        const QStringList k = keys(i.columns);
        if (c.execute(c.dialect().createIndexStatement(indexName(table, k, unique), table, k, unique)) != Done)
            return tableFailed(c, table);
    }
    return Done;
}

// Step 5: the quality database's credit tables (year carry-overs of private
// clients, sales and collection entries, sales staff).
int creditTables(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Quality || !c.dialect().makesTables()) return Done;
    const NewTable tablesOf[] = {
        {"민수년이월", "년도 C, 업체코드 C, 이월금액 N15, 영업담당 C"},
        {"영업정보", "처리일자 C, 업체코드 C, 영업담당 C, 현금수금 N15, 어음수금 N15, 공급가액 N15, 부가세 N15,"
                     "결손금액 N15, 제품구분 C"},
        {"담당자정보", "담당코드 C, 담당자 C"},
    };
    return createTables(c, tablesOf);
}

// Step 6: the tables of the other sales system that the day transfer writes
// (worksheet, invoice) and reads (customer, products). On a server they are
// that system's own; the embedded sales file holds them for the second handle.
int transferTables(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Sales || !c.dialect().makesTables()) return Done;
    const NewTable tablesOf[] = {
        {"worksheet", "work_date D, work_cnt C, cust_cd C, site_cd C, prod_cd C, work_qty N10.2, bnote C,"
                      "invoice_qty N10.2"},
        {"invoice", "work_date D, work_cnt C, invoice_cnt C, cust_cd C, site_cd C, prod_cd C, invoice_qty N12,"
                    "invoice_time C, truck_cd C, pannel_no C, resolve_no C, manager_cd C, truck_qty N12, temp N3"},
        {"customer", "cust_cd C, cust_reg C, cust_name C"},
        {"products", "prod_cd C, prod_reg C, prod_name C"},
    };
    return createTables(c, tablesOf);
}

// Step 7: indexes that answer the waybill issue's reads of the day from the index
// alone, so that an issue costs the same early and late in the day: the plan's
// waybills (duplicate car and time, live loads, the previous trip), the loads of one
// product, and those of one client, site and product.
int issueIndexes(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Shipment || !c.dialect().makesTables()) return Done;
    const NewIndex indexes[] = {
        {"songjang", "date, hon, code, 법인코드, 공장코드, time, chek, cno, nuge1, lube"},
        {"songjang", "date, hon, bcode"},
        {"songjang", "date, hon, scode, hcode, bcode, chek, gol"},
    };
    return createIndexes(c, indexes, false);
}

// Step 8: the shipment database's water-truck runs, one row per trip.
int waterTable(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Shipment || !c.dialect().makesTables()) return Done;
    const NewTable tablesOf[] = {
        {"water", "cono N4, wtime C, cno C, name C, saho C, hyun C, wdate D, chek N1"},
    };
    return createTables(c, tablesOf);
}

// Step 9: the older waybill layout SONGJANG that the shipped insert script report2
// writes. The sales file needs its own: an unqualified name the main file lacks would
// reach the attached shipment file's songjang.
int olderWaybillTable(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Sales || !c.dialect().makesTables()) return Done;
    const NewTable tablesOf[] = {
        {"SONGJANG", "YDATE T, CODE N10, CONO N10, SONO N10, SCODE C, SAHO C, HCODE C, HYUN C, HTEL C, BCODE C, BHAP C,"
                     "BNO C, HONHWA C, KS C, HON N10, SODATE T, SOTIME C, CNO C, NAME C, CELLPHONE C, F_CARNO C,"
                     "LUBE N12.2, YE N12.2, NUGE1 N10, NUGE2 N12.2, CHEK N10, CHEK_CONT C, DANGA C, MG C, MOLTAL C,"
                     "M_BCODE C, M_BHAP C, M_LUBE N12.2, MOLLUBE N12.2, GNO C, GOL C, SNO C, SIMEN C, FLY N10,"
                     "SLAG N10, SC N10, SILC N10, PRT N10, S_GER C, S_HYUN C, S_TEL C, TASUL_CD C, TASUL_NM C,"
                     "I_SCODE C, I_DATE T, I_SEQ N10, JAGUP C, CHKMAN C, H_TEL C, TIME C"},
    };
    return createTables(c, tablesOf);
}

// The truck dispatch database's steps, numbered on their own.
// Step 1: the trucks, the day's standby queue, the settings and the change marker,
// with the settings row of the start truck and the marker row of the queue.
int truckTables(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Truck || !c.dialect().makesTables()) return Done;
    const NewTable tablesOf[] = {
        {"Car", "CarNo C, GroupID C, CarIndex N4, PriorOrder N4"},
        {"CarWork", "PlanDate C, CarNo C, DriverName C, StandbyOrder N4, CarStatus C, TagTime C, DayReal N4,"
                    "DayAdjust N4, DayTotal N4, MonthTotal N6, YearTotal N7, InvoiceNo C, InvoiceTime C, PlanNo C"},
        {"Conf_Config", "SectionKey C, ItemKey C, ItemValue C, EditDate T"},
        {"DataUpdated", "TableName C, UpdateTime C"},
    };
    if (createTables(c, tablesOf) != Done) return Failed;
    const NewIndex uniques[] = {
        {"Car", "CarNo"}, {"CarWork", "PlanDate, CarNo"}, {"Conf_Config", "SectionKey, ItemKey"}, {"DataUpdated", "TableName"}};
    if (createIndexes(c, uniques, true) != Done) return Failed;
    if (c.execute(QStringLiteral("INSERT INTO Conf_Config (SectionKey, ItemKey, ItemValue) VALUES ('CarStandby', 'StartCarNo', '')")) != Done ||
        c.execute(QStringLiteral("INSERT INTO DataUpdated (TableName, UpdateTime) VALUES ('CarWork', '')")) != Done)
        return tableFailed(c, QStringLiteral("Conf_Config"));
    return Done;
}

// Step 14: order numbers are unique, so that two stations never store one number
// twice. A file that already holds one number twice keeps its rows and starts
// without the key (the same notice and later tries as the register keys).
const RegisterKey kOrderKeys[] = {
    {Database::Sales, "K18A", "D18_ORDER"},  // public-sector orders
    {Database::Sales, "K17A", "D17_ORDER"},  // private-sector orders
};

int orderKeys(Connection& c, Database db, QStringList& pending, QStringList* notices)
{
    for (const RegisterKey& k : kOrderKeys)
        if (k.database == db && addRegisterKey(c, k, pending, notices) != Done) return Failed;
    return Done;
}

// Step 11: the sales database's delivery orders of a client's sites, and the copies of
// the production orders registered on the ready-mix entry panel, one table per unit.
int deliveryTables(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Sales || !c.dialect().makesTables()) return Done;
    const NewTable tablesOf[] = {
        {"delivery", "deli_ymd C, deli_seq N3, gubun C, scode C, tasul_cd C, tasul_nm C"},
        {"ch_ip1", "code N2, saho C, hyun C, bhap C, slmp N2, bno C, cno C, lube N6.2, s_lube N6.2, t_bcode C, t_bhap C"},
        {"ch_ip2", "code N2, saho C, hyun C, bhap C, slmp N2, bno C, cno C, lube N6.2, s_lube N6.2, t_bcode C, t_bhap C"},
    };
    return createTables(c, tablesOf);
}

// The inventory database's steps, numbered on their own.
// Step 1: the item master, the voucher lines and the settings row.
int inventoryTables(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Inventory || !c.dialect().makesTables()) return Done;
    const NewTable tablesOf[] = {
        {"jego110", "법인코드 C, k1_code1 C, k1_code2 C, k1_code3 C, k1_inven C, k1_size C, k1_unit C, k1_pri N12.2,"
                    "K1_QTY00 N14.3"},
        {"jego210", "법인코드 C, K21_DATE D, K21_11CODE C, K21_11INVE C, K21_11SIZE C, K21_UNIT C, K21_PRI N12.2,"
                    "K21_IO_TAG C, K21_QTY N14.3, K21_AMT N15.2, K21_VAT N15.2, comname1 C, comname2 C"},
        {"g1_data", "g1_gunit N10.3, g2_gunit N10.3, g3_gunit N10.3, g4_gunit N10.3, g5_gunit N10.3, s1_gunit N10.3,"
                    "S1_code C, S2_code C, S3_code C, c1_code C, c2_code C, c3_code C, a1_code C, a2_code C, a3_code C"},
    };
    if (createTables(c, tablesOf) != Done) return Failed;
    // The report reads an entity's master and a period's lines.
    const NewIndex indexes[] = {{"jego110", "법인코드, k1_code1, k1_code2, k1_code3"}, {"jego210", "K21_DATE, K21_11CODE"}};
    return createIndexes(c, indexes, false);
}

// Step 10: indexes in the order the period and day views read their rows (waybills by
// date, unit and number; plans by date, unit and code), so that no read sorts them.
int periodReadIndexes(Connection& c, Database db, QStringList&, QStringList*)
{
    if (db != Database::Shipment || !c.dialect().makesTables()) return Done;
    const NewIndex indexes[] = {{"songjang", "date, hon, cono"}, {"yejung", "date, hon, code"}};
    return createIndexes(c, indexes, false);
}

struct Step {
    int number;
    int (*apply)(Connection& c, Database db, QStringList& pending, QStringList* notices);
};

const Step kTruckSteps[] = {
    {1, truckTables},
};

const Step kInventorySteps[] = {
    {1, inventoryTables},
};

const Step kSteps[] = {
    {1, firstTables},
    {2, siteKindAndClientView},
    {3, registerKeys},
    {5, creditTables},
    {6, transferTables},
    {7, issueIndexes},
    {8, waterTable},
    {9, olderWaybillTable},
    {10, periodReadIndexes},
    {11, deliveryTables},
    {14, orderKeys},
};

// The step the database is at and the keys left for later; false when unreadable.
bool readStep(Connection& c, int* step, QStringList* pending, bool* hasRow = nullptr)
{
    std::unique_ptr<tables::MemoryCursor> r;
    if (c.select(QStringLiteral("SELECT step, pending FROM %1").arg(Dialect::quoteIdentifier(kStepTable)), QVariantMap{}, r) != Done)
        return false;
    *step = r->eof() ? 0 : int(r->integer(u"step"));
    *pending = r->eof() ? QStringList() : r->trimmed(u"pending").split(u' ', Qt::SkipEmptyParts);
    if (hasRow) *hasRow = !r->eof();
    return true;
}

int writeStep(Connection& c, int step, const QStringList& pending, bool hadRow)
{
    const QString table = Dialect::quoteIdentifier(kStepTable);
    const QVariantMap v{{QStringLiteral("step"), step}, {QStringLiteral("pending"), pending.join(u' ')}};
    return c.execute(hadRow ? QStringLiteral("UPDATE %1 SET step = ?step, pending = ?pending").arg(table)
                            : QStringLiteral("INSERT INTO %1 (step, pending) VALUES (?step, ?pending)").arg(table),
                     v);
}

}  // namespace

int lastSchemaStep() { return kSteps[std::size(kSteps) - 1].number; }
int lastSchemaStep(Database db)
{
    return db == Database::Truck       ? kTruckSteps[std::size(kTruckSteps) - 1].number
           : db == Database::Inventory ? kInventorySteps[std::size(kInventorySteps) - 1].number
                                       : lastSchemaStep();
}

int schemaStep(Connection& c)
{
    int step = 0;
    QStringList pending;
    return readStep(c, &step, &pending) ? step : 0;
}

int applySchema(Connection& c, Database db, QStringList* notices)
{
    // Each step in a transaction of its own; the step is read again inside it, so
    // that two stations starting at once apply it once.
    // Keys made or left out by a step applied now are not tried a second time below.
    QSet<QString> triedNow;
    auto noteTried = [&](const Step& step) {
        auto note = [&](const auto& list) {
            for (const RegisterKey& k : list)
                if (k.database == db) triedNow.insert(keyName(k));
        };
        if (step.apply == registerKeys) note(kRegisterKeys);
        if (step.apply == orderKeys) note(kOrderKeys);
    };
    const bool truck = db == Database::Truck, inventory = db == Database::Inventory;
    const Step* first = truck ? std::begin(kTruckSteps) : inventory ? std::begin(kInventorySteps) : std::begin(kSteps);
    const Step* last = truck ? std::end(kTruckSteps) : inventory ? std::end(kInventorySteps) : std::end(kSteps);
    for (const Step* it = first; it != last; ++it) {
        const Step& step = *it;
        const int r = withWriteTransaction(c, [&] {
            if (c.execute(c.dialect().createStepTableStatement(kStepTable)) != Done) return tableFailed(c, kStepTable);
            int at = 0;
            QStringList pending;
            bool hasRow = false;
            if (!readStep(c, &at, &pending, &hasRow)) return tableFailed(c, kStepTable);
            if (at >= step.number) return int(Done);
            if (step.apply(c, db, pending, notices) != Done) return int(Failed);
            noteTried(step);
            return writeStep(c, step.number, pending, hasRow);
        });
        if (r != Done) return r;
    }
    // Keys left out at an earlier start, once their duplicates are gone.
    return withWriteTransaction(c, [&] {
        int at = 0;
        QStringList pending;
        if (!readStep(c, &at, &pending)) return tableFailed(c, kStepTable);
        if (pending.isEmpty()) return int(Done);
        QStringList still, known;
        for (const RegisterKey& k : kRegisterKeys) known.append(keyName(k));
        for (const RegisterKey& k : kOrderKeys) known.append(keyName(k));
        for (const QString& name : pending)
            if (!known.contains(name)) still.append(name);  // a key of a step this build does not know
        auto retry = [&](const auto& list) {
            for (const RegisterKey& k : list) {
                if (k.database != db || !pending.contains(keyName(k))) continue;
                if (triedNow.contains(keyName(k))) still.append(keyName(k));
                else if (addRegisterKey(c, k, still, notices) != Done) return false;
            }
            return true;
        };
        if (!retry(kRegisterKeys) || !retry(kOrderKeys)) return int(Failed);
        if (still == pending) return int(Done);
        return writeStep(c, at, still, true);
    });
}

}  // namespace sql
