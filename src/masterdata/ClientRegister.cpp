#include "masterdata/ClientRegister.h"

#include "masterdata/AddressSearch.h"
#include "masterdata/PickLists.h"
#include "masterdata/RenameCascade.h"
#include "masterdata/TextBox.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyledGrid.h"
#include "platform/ui/TitleBar.h"
#include "shell/DataRouting.h"
#include "shell/screens/FormLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace masterdata {

namespace {

using ClientMember = QString ClientValues::*;
using SiteMember = QString SiteValues::*;

struct ClientColumn {
    const char* column;
    ClientMember member;
};
struct SiteColumn {
    const char* column;
    SiteMember member;
};

// The client columns the panel shows and stores.
const std::vector<ClientColumn>& clientColumns()
{
    static const std::vector<ClientColumn> cols{
        {"d11_code", &ClientValues::code},       {"d11_cname", &ClientValues::cname},
        {"d11_mgcode", &ClientValues::mgcode},   {"d11_cno", &ClientValues::cno},
        {"d11_name", &ClientValues::name},       {"d11_jmno", &ClientValues::jmno},
        {"d11_addr", &ClientValues::addr},       {"d11_uptae", &ClientValues::uptae},
        {"d11_jong", &ClientValues::jong},       {"d11_tel", &ClientValues::tel},
        {"d11_hp", &ClientValues::hp},           {"d11_fax", &ClientValues::fax},
        {"d11_email", &ClientValues::email},     {"d11_remk", &ClientValues::remk},
        {"d15_code", &ClientValues::staffCode},  {"d15_name", &ClientValues::staffName},
        {"d11_부가세구분", &ClientValues::vat},  {"d11_cgubun", &ClientValues::cgubun},
        {"d11_관리번호", &ClientValues::siteClass}, {"d11_post", &ClientValues::post},
    };
    return cols;
}

// The site columns the panel stores (d11_code and d16_code are the key).
const std::vector<SiteColumn>& siteColumns()
{
    static const std::vector<SiteColumn> cols{
        {"d11_code", &SiteValues::clientCode}, {"d16_code", &SiteValues::siteCode},
        {"d16_cname", &SiteValues::siteName},  {"d15_code", &SiteValues::staffCode},
        {"d16_15name", &SiteValues::staffName}, {"d16_tele", &SiteValues::tele},
        {"d16_posi", &SiteValues::posi},       {"d16_remk", &SiteValues::remk},
        {"d16_post", &SiteValues::post},       {"d16_addr", &SiteValues::addr},
        {"현장구분", &SiteValues::siteClass},  {"d31_priper", &SiteValues::priper},
        {"d17_jogun", &SiteValues::jogun},     {"d16_time", &SiteValues::time},
        {"d16_kiro", &SiteValues::kiro},       {"d31_code", &SiteValues::priceClass},
    };
    return cols;
}

std::unique_ptr<tables::MemoryCursor> emptyCursor(const QStringList& fields)
{
    tables::Structure s;
    for (const QString& f : fields) s.append({f, tables::FieldType::Character, 10});
    return std::make_unique<tables::MemoryCursor>(s);
}

const QStringList kClientListFields{"d11_code", "d11_cname", "d11_tel", "d11_name", "d11_cno", "d11_jmno",
                                    "d11_uptae", "d11_jong", "d15_code", "d15_name", "d11_mgcode"};

QString valueText(const tables::Cursor& c, const QString& field)
{
    const int i = c.fieldIndex(field);
    if (i < 0) return {};
    const QVariant v = c.value(i);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    if (v.typeId() == QMetaType::Double) return Decimal::parse(QString::number(v.toDouble(), 'f', 6)).toString();
    return v.toString().trimmed();
}

bool exists(AppContext& ctx, int handle, const QString& stmt, const QVariantMap& v)
{
    std::unique_ptr<tables::MemoryCursor> c;
    return ctx.sql().select(handle, stmt, v, c) == sql::Done && c && c->visibleCount() > 0;
}

// 1 when the key's row is there, 0 when it is not, negative when the check failed.
int keyPresence(AppContext& ctx, int handle, const QString& stmt, const QVariantMap& v)
{
    std::unique_ptr<tables::MemoryCursor> c;
    if (ctx.sql().select(handle, stmt, v, c) != sql::Done || !c) return sql::Failed;
    return c->visibleCount() > 0 ? 1 : 0;
}

void refuse(AppContext& ctx, const QString& text) { ctx.prompter().tell(QString(), text); }

// Inserts or updates one row through the routing routine, inside a transaction
// when `asUnit`. `keys` are the columns of the key.
int storeRow(AppContext& ctx, const QString& table, const QStringList& columns, const QVariantList& values,
             const QStringList& keys, bool update)
{
    QVariantMap bind;
    QStringList quoted, params, sets, where;
    for (int i = 0; i < columns.size(); ++i) {
        const QString p = QStringLiteral("v%1").arg(i);
        bind.insert(p, values[i]);
        const QString col = sql::Dialect::quoteIdentifier(columns[i]);
        quoted << col;
        params << u'?' + p;
        if (keys.contains(columns[i]))
            where << col + QStringLiteral(" = ?") + p;
        else
            sets << col + QStringLiteral(" = ?") + p;
    }
    const QString stmt = update ? QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(u','), where.join(QStringLiteral(" and ")))
                                : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, quoted.join(u','), params.join(u','));
    return shell::데이타처리(ctx, stmt, table, QString(), QString(), QStringLiteral("W"), sql::lookupFrom(bind));
}

void trimAll(ClientValues& v)
{
    for (const ClientColumn& c : clientColumns()) v.*c.member = (v.*c.member).trimmed();
    v.cname = v.cname.left(30);
    if (v.siteClass.isEmpty()) v.siteClass = QStringLiteral("거래처별");
}

void trimAll(SiteValues& v)
{
    for (const SiteColumn& c : siteColumns()) v.*c.member = (v.*c.member).trimmed();
    v.siteName = v.siteName.left(60);
    v.addr = v.addr.left(50);
}

bool clientRefused(AppContext& ctx, const ClientValues& v)
{
    if (v.code.isEmpty()) {
        refuse(ctx, QStringLiteral("거래처코드를 입력 하세요!"));
        return true;
    }
    if (v.cname.isEmpty()) {
        refuse(ctx, QStringLiteral("거래처명을 입력 하세요!"));
        return true;
    }
    return false;
}

bool siteRefused(AppContext& ctx, const SiteValues& v, const QString& clientName)
{
    const std::pair<bool, const char*> checks[] = {
        {v.clientCode.isEmpty(), "거래처코드를 입력 하세요!"},
        {clientName.trimmed().isEmpty(), "거래처명을 입력 하세요!"},
        {v.siteCode.isEmpty(), "현장코드를 입력 하세요!"},
        {v.siteName.isEmpty(), "현장명을 입력 하세요!"},
    };
    for (const auto& [failed, text] : checks)
        if (failed) {
            refuse(ctx, QString::fromUtf8(text));
            return true;
        }
    return false;
}

int insertClient(AppContext& ctx, const ClientValues& v)
{
    QStringList cols;
    QVariantList vals;
    for (const ClientColumn& c : clientColumns()) {
        cols << QString::fromUtf8(c.column);
        vals << v.*c.member;
    }
    cols << "d11_여신액" << "D11_시공구분" << "d11_거래구분";
    vals << 0 << QString() << QStringLiteral("매출");
    return storeRow(ctx, "tovr110", cols, vals, {}, false);
}

// Update of the shown columns when the code is there, else an insert; one unit.
int storeClientChange(AppContext& ctx, const ClientValues& v)
{
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    if (!c || !c->begin()) return sql::Failed;
    int r;
    const int present = keyPresence(ctx, ctx.state.nhnd, "select d11_code from tovr110 where d11_code = ?code", {{"code", v.code}});
    if (present < 0) {
        r = sql::Failed;
    } else if (present == 1) {
        QStringList cols;
        QVariantList vals;
        for (const ClientColumn& col : clientColumns()) {
            cols << QString::fromUtf8(col.column);
            vals << v.*col.member;
        }
        r = storeRow(ctx, "tovr110", cols, vals, {"d11_code"}, true);
    } else {
        r = insertClient(ctx, v);
    }
    if (r == sql::Done && c->commit()) return sql::Done;
    c->rollback();
    return sql::Failed;
}

int storeSiteRow(AppContext& ctx, const SiteValues& v, bool update)
{
    QStringList cols;
    QVariantList vals;
    for (const SiteColumn& c : siteColumns()) {
        cols << QString::fromUtf8(c.column);
        vals << v.*c.member;
    }
    if (!update) {
        cols << "d16_여신액";
        vals << 0;
    }
    return storeRow(ctx, "tovr165", cols, vals, {"d11_code", "d16_code"}, update);
}

QString threeDigits(const QString& highest)
{
    if (highest.isEmpty()) return QStringLiteral("001");
    const qint64 n = Decimal::leading(highest.right(3)).toInt() + 1;
    return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

}  // namespace

void ensureRegisterColumns(AppContext& ctx)
{
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    if (!c || !c->dialect().isSqlite()) return;
    std::unique_ptr<tables::MemoryCursor> info;
    if (c->select("SELECT name FROM pragma_table_info('tovr165') WHERE name = ?n", QVariantMap{{"n", QStringLiteral("현장구분")}}, info) != sql::Done)
        return;
    if (info->visibleCount() == 0)
        c->execute(QStringLiteral("ALTER TABLE tovr165 ADD COLUMN \"현장구분\" TEXT COLLATE RTRIM DEFAULT ''"));
}

// ---------------------------------------------------------------- clients

QString clientOrderColumn(const QString& key)
{
    static const QStringList allowed{"d11_code", "d11_cname", "D11_TEL", "D11_Name", "D11_CNo", "D11_JmNo", "D11_Uptae"};
    for (const QString& a : allowed)
        if (a.compare(key.trimmed(), Qt::CaseInsensitive) == 0) return a;
    return QStringLiteral("d11_code");
}

std::unique_ptr<tables::MemoryCursor> readClientList(AppContext& ctx, const QString& orderKey)
{
    const QString stmt = QStringLiteral("select %1 from tovr110 order by %2, d11_code")
                             .arg(kClientListFields.join(QStringLiteral(", ")), clientOrderColumn(orderKey));
    std::unique_ptr<tables::MemoryCursor> c;
    if (ctx.sql().select(ctx.state.nhnd, stmt, QVariantMap{}, c) != sql::Done || !c) return emptyCursor(kClientListFields);
    c->goTop();
    return c;
}

bool readClient(AppContext& ctx, const QString& code, ClientValues& out)
{
    std::unique_ptr<tables::MemoryCursor> c;
    if (ctx.sql().select(ctx.state.nhnd, "select * from tovr110 where d11_code = ?code", QVariantMap{{"code", code.trimmed()}}, c) != sql::Done
        || !c || c->eof())
        return false;
    ClientValues v;
    for (const ClientColumn& col : clientColumns()) v.*col.member = valueText(*c, QString::fromUtf8(col.column));
    out = v;
    return true;
}

QString nextClientCode(AppContext& ctx, const QString& codeBox, bool automatic)
{
    if (!automatic) return codeBox.trimmed();
    const QString prefix = codeBox.trimmed().left(1).toUpper();
    // The server finds the highest code; the codes that begin with the prefix are
    // those from the prefix up to, not including, the character after it.
    QString stmt = QStringLiteral("select max(d11_code) as highest from tovr110 where d11_code <> ''");
    QVariantMap bind;
    if (!prefix.isEmpty()) {
        stmt += QStringLiteral(" and d11_code >= ?low");
        bind.insert(QStringLiteral("low"), prefix);
        if (prefix[0].unicode() < 0xFFFF) {
            stmt += QStringLiteral(" and d11_code < ?high");
            bind.insert(QStringLiteral("high"), QString(QChar(char16_t(prefix[0].unicode() + 1))));
        }
    }
    std::unique_ptr<tables::MemoryCursor> c;
    QString highest;
    if (ctx.sql().select(ctx.state.nhnd, stmt, bind, c) == sql::Done && c && !c->eof()) highest = c->trimmed(u"highest");
    return prefix + threeDigits(highest);
}

bool registerClient(AppContext& ctx, ClientValues v, const tables::Cursor* list)
{
    trimAll(v);
    if (clientRefused(ctx, v)) return false;
    bool taken = exists(ctx, ctx.state.nhnd, "select d11_code from tovr110 where d11_code = ?code", {{"code", v.code}});
    if (list && !taken) {
        auto* l = const_cast<tables::Cursor*>(list);
        const int saved = l->recno();
        taken = l->locate([&](const tables::Cursor& r) { return r.trimmed(u"d11_code") == v.code; });
        l->go(saved);
    }
    if (taken) {
        refuse(ctx, QStringLiteral("기존 데이타가 있읍니다!"));
        return false;
    }
    const prompt::Answer a = ctx.prompter().ask({QStringLiteral("입력 확인"), QStringLiteral("%1[%2] 를 입력 합니까?").arg(v.code, v.cname),
                                                 prompt::Buttons::YesNo, prompt::Icon::Question, 3000});
    if (a != prompt::Answer::Yes) return false;
    if (insertClient(ctx, v) != sql::Done) {
        refuse(ctx, QStringLiteral("입력 실패!"));
        return false;
    }
    ensureRegisterColumns(ctx);
    SiteValues site;
    site.clientCode = v.code;
    site.siteCode = QStringLiteral("000");
    site.siteName = QStringLiteral("현장통합");
    site.staffCode = v.staffCode;
    site.staffName = v.staffName;
    site.siteClass = v.siteClass;
    QStringList cols{"d11_code", "d16_code", "d16_cname", "d15_code", "d16_15name", "현장구분"};
    QVariantList vals{site.clientCode, site.siteCode, site.siteName, site.staffCode, site.staffName, site.siteClass};
    if (storeRow(ctx, "tovr165", cols, vals, {}, false) != sql::Done)
        refuse(ctx, QStringLiteral("입력 실패!"));
    else
        ctx.prompter().tell(QString(), QStringLiteral("현장입력 성공!"));
    return true;
}

bool modifyClient(AppContext& ctx, ClientValues v)
{
    trimAll(v);
    if (clientRefused(ctx, v)) return false;
    if (!ctx.prompter().confirm(QStringLiteral("삭제 확인"), QStringLiteral("%1[%2] 를 수정 합니까?").arg(v.code, v.cname)))
        return false;
    if (storeClientChange(ctx, v) != sql::Done) {
        refuse(ctx, QStringLiteral("수정 실패!"));
        return false;
    }
    reportCascadeFailures(ctx, clientRenameCascade(ctx, v.code, v.cname, v.staffCode, v.staffName));
    return true;
}

bool deleteClient(AppContext& ctx, const QString& code, const QString& name, const tables::Cursor* list, QString* select)
{
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    if (!ctx.prompter().confirm(QStringLiteral("삭제 확인"),
                                QStringLiteral("%1[%2] 를 삭제 합니까?\n(관련 현장도 모두 삭제 됩니다!)").arg(c, n)))
        return false;
    QString noted;
    if (list) {
        auto* l = const_cast<tables::Cursor*>(list);
        const int saved = l->recno();
        QString previous, first;
        bool found = false;
        l->scan([&](tables::Cursor& r) {
            const QString rc = r.trimmed(u"d11_code");
            if (first.isNull()) first = rc;
            if (found) return;
            if (rc == c) {
                found = true;
                return;
            }
            previous = rc;
        });
        noted = found && !previous.isNull() ? previous : first;
        l->go(saved);
    }
    ctx.sql().execute(ctx.state.nhnd, "delete from tovr110 where d11_code = ?code", QVariantMap{{"code", c}});
    ctx.sql().execute(ctx.state.nhnd, "delete from tovr165 where d11_code = ?code", QVariantMap{{"code", c}});
    if (select) *select = noted;
    return true;
}

QString searchClient(AppContext& ctx, const QString& text, tables::Cursor& list, QWidget* host, RibbonStyle* style)
{
    const QString t = text.trimmed().toUpper();
    auto found = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {"d11_code", tables::FieldType::Character, 10}, {"d11_cname", tables::FieldType::Character, 60},
        {"d15_name", tables::FieldType::Character, 30}});
    if (!t.isEmpty()) {
        const int saved = list.recno();
        list.scan([&](tables::Cursor& r) {
            if (r.trimmed(u"d11_cname").contains(t, Qt::CaseInsensitive))
                found->appendRow({r.trimmed(u"d11_code"), r.trimmed(u"d11_cname"), r.trimmed(u"d15_name")});
        });
        list.go(saved);
    }
    if (found->recordCount() == 0) {
        ctx.prompter().tell(QString(), QStringLiteral("해당 데이타가 없읍니다!"));
        return {};
    }
    found->goTop();
    sql::placeCursor(ctx.data(), QStringLiteral("im_ger"), std::move(found));
    openPickList(ctx, QStringLiteral("browse1"), host, style);
    tables::Cursor* c = ctx.data().area(QStringLiteral("im_ger"));
    return c && !c->eof() ? c->trimmed(u"d11_code") : QString();
}

// ---------------------------------------------------------------- sites

std::unique_ptr<tables::MemoryCursor> readSiteList(AppContext& ctx, const QString& clientCode)
{
    ensureRegisterColumns(ctx);
    std::unique_ptr<tables::MemoryCursor> c;
    if (ctx.sql().select(ctx.state.nhnd,
                         "select h.*, g.d11_cname as d11_cname from tovr165 h join tovr110 g on g.d11_code = h.d11_code "
                         "where h.d11_code = ?code order by h.d16_code",
                         QVariantMap{{"code", clientCode.trimmed()}}, c) != sql::Done
        || !c) {
        QStringList fields;
        for (const SiteColumn& s : siteColumns()) fields << QString::fromUtf8(s.column);
        fields << "d11_cname" << "d16_여신액" << "d16_급지";
        return emptyCursor(fields);
    }
    c->goTop();
    return c;
}

QString nextSiteCode(AppContext& ctx, const QString& clientCode)
{
    std::unique_ptr<tables::MemoryCursor> c;
    QString highest;
    if (ctx.sql().select(ctx.state.nhnd, "select d16_code from tovr165 where d11_code = ?code",
                         QVariantMap{{"code", clientCode.trimmed()}}, c) == sql::Done && c)
        c->scan([&](tables::Cursor& r) {
            const QString code = r.trimmed(u"d16_code");
            if (code > highest) highest = code;
        });
    return threeDigits(highest);
}

bool registerSite(AppContext& ctx, SiteValues v, const QString& clientName, const tables::Cursor* sites)
{
    trimAll(v);
    if (siteRefused(ctx, v, clientName)) return false;
    ensureRegisterColumns(ctx);
    bool taken = exists(ctx, ctx.state.nhnd, "select d16_code from tovr165 where d11_code = ?c and d16_code = ?s",
                        {{"c", v.clientCode}, {"s", v.siteCode}});
    if (sites && !taken) {
        auto* l = const_cast<tables::Cursor*>(sites);
        const int saved = l->recno();
        taken = l->locate([&](const tables::Cursor& r) {
            return r.trimmed(u"d11_code") == v.clientCode && r.trimmed(u"d16_code") == v.siteCode;
        });
        l->go(saved);
    }
    if (taken) {
        refuse(ctx, QStringLiteral("기존 데이타가 있읍니다!"));
        return false;
    }
    if (!ctx.prompter().confirm(QStringLiteral("입력 확인"), QStringLiteral("%1[%2] 를 입력 합니까?").arg(v.siteCode, v.siteName)))
        return false;
    if (storeSiteRow(ctx, v, false) != sql::Done) {
        refuse(ctx, QStringLiteral("입력 실패!"));
        return false;
    }
    return true;
}

bool modifySite(AppContext& ctx, SiteValues v, const QString& clientName)
{
    trimAll(v);
    if (siteRefused(ctx, v, clientName)) return false;
    if (!ctx.prompter().confirm(QStringLiteral("삭제 확인"), QStringLiteral("%1[%2] 를 수정 합니까?").arg(v.siteCode, v.siteName)))
        return false;
    ensureRegisterColumns(ctx);
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    int r = sql::Failed;
    if (c && c->begin()) {
        const int present = keyPresence(ctx, ctx.state.nhnd, "select d16_code from tovr165 where d11_code = ?c and d16_code = ?s",
                                        {{"c", v.clientCode}, {"s", v.siteCode}});
        if (present >= 0) r = storeSiteRow(ctx, v, present == 1);
        if (r == sql::Done && !c->commit()) r = sql::Failed;
        if (r != sql::Done) c->rollback();
    }
    if (r != sql::Done) {
        refuse(ctx, QStringLiteral("입력 실패!"));
        return false;
    }
    reportCascadeFailures(ctx, siteRenameCascade(ctx, v.clientCode, v.siteCode, v.siteName));
    return true;
}

bool deleteSite(AppContext& ctx, const QString& clientCode, const QString& siteCode)
{
    const QString c = clientCode.trimmed();
    const QString s = siteCode.trimmed();
    if (!ctx.prompter().confirm(QStringLiteral("수정 확인"), QStringLiteral("%1:%2를 삭제 합니까?").arg(c, s))) return false;
    if (c.isEmpty() || s.isEmpty()) return false;
    ctx.sql().execute(ctx.state.nhnd, "delete from tovr165 where d11_code = ?c and d16_code = ?s", QVariantMap{{"c", c}, {"s", s}});
    return true;
}

void showShippedSites(AppContext& ctx, const QString& clientCode)
{
    // The server totals each site and hands back one row per site: the site's last
    // waybill (by date, then waybill number) with the site's total load.
    std::unique_ptr<tables::MemoryCursor> rows;
    const int r = ctx.sql().select(ctx.state.nhnd1,
                                   "select date, scode, saho, hcode, hyun, bcode, bhap, total from ("
                                   "select date, scode, saho, hcode, hyun, bcode, bhap, "
                                   "sum(lube) over (partition by scode, hcode) as total, "
                                   "row_number() over (partition by scode, hcode order by date desc, code desc) as n "
                                   "from songjang where scode = ?code) g where n = 1",
                                   QVariantMap{{"code", clientCode.trimmed()}}, rows);
    if (r != sql::Done || !rows || rows->visibleCount() == 0) {
        ctx.prompter().tell(QString(), QStringLiteral("해당 거래처 출하량이 없읍니다!"));
        return;
    }
    struct Line {
        QDate date;
        QStringList cells;
    };
    QList<Line> found;
    rows->scan([&](tables::Cursor& w) {
        const QDate d = w.date(u"date");
        found.append({d, {d.isValid() ? dateText(d) : w.trimmed(u"date"), w.trimmed(u"scode"), w.trimmed(u"saho"), w.trimmed(u"hcode"),
                          w.trimmed(u"hyun"), w.trimmed(u"bcode"), w.trimmed(u"bhap").left(12), w.number(u"total").toString(2)}});
    });
    std::stable_sort(found.begin(), found.end(), [](const Line& a, const Line& b) {
        return std::tie(a.date, a.cells[1], a.cells[3]) < std::tie(b.date, b.cells[1], b.cells[3]);
    });
    QList<QStringList> lines;
    for (const Line& l : found) lines.append(l.cells);
    prompt::PickList list;
    list.title = QStringLiteral(" > 거래처 자료  < ");
    list.headers = QStringList{" 출하일자 ", " 거래처코드 ", " 거래처명 ", " 현장코드 ", " 현장명 ", " 배합코드 ", " 배합명 ", " 출하량 "};
    list.rows = lines;
    ctx.prompter().pick(list);
}

QString heldPriceCutUnit(const QString& stored, const QString& before)
{
    const QString t = stored.trimmed();
    if (t.isEmpty() || Decimal::parse(t) == Decimal::fromInt(1)) return QStringLiteral("1");
    for (int n : {2, 3, 4})
        if (Decimal::parse(t) == Decimal::fromInt(n)) return QString::number(n);
    return before;
}

}  // namespace masterdata

// ---------------------------------------------------------------- screen

namespace masterdata {

namespace {

const QColor kBoxFocus(128, 255, 255);

struct GridColumn {
    const char* header;
    const char* field;
    int width;
};

const std::vector<GridColumn> kClientGrid{
    {"코드", "d11_code", 50},     {"상호", "d11_cname", 180}, {"전화번호", "d11_tel", 90},  {"대표자", "d11_name", 90},
    {"사업번호", "d11_cno", 90},  {"주민번호", "d11_jmno", 90}, {"업태", "d11_uptae", 90}, {"종목", "d11_jong", 120},
};

const std::vector<GridColumn> kSiteGrid{
    {"코드", "D16_CODE", 35},        {"현장명", "D16_CName", 150},   {"코드", "D11_CODE", 40},
    {"거래처명", "D11_CName", 120},  {"담당코드", "D15_CODE", 30},   {"담당자명", "D16_15Name", 60},
    {"단가율(%)", "D31_priper", 60}, {"주소", "D16_ADDR", 170},      {"전화번호", "D16_TELE", 100},
    {"현장위치", "D16_POSI", 90},    {"비 고", "D16_REMK", 90},      {"단가구분", "D17_jogun", 80},
    {"여신금액", "D16_여신액", 80},  {"왕복시간", "D16_TIME", 80},   {"왕복거리", "D16_KIRO", 80},
    {"급지", "D16_급지", 40},
};

const QStringList kSortColumns{"d11_code", "d11_cname", "D11_TEL", "D11_Name", "D11_CNo", "D11_JmNo", "D11_Uptae"};

QTableWidget* makeGrid(QWidget* parent, const std::vector<GridColumn>& cols, RibbonStyle* style, const QString& name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    styleGrid(g, style, 20);
    g->setColumnCount(int(cols.size()));
    QStringList headers;
    for (const GridColumn& c : cols) headers << QString::fromUtf8(c.header);
    g->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < int(cols.size()); ++i) g->setColumnWidth(i, cols[i].width);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    return g;
}

std::vector<int> fillGrid(QTableWidget* g, tables::Cursor& c, const std::vector<GridColumn>& cols)
{
    std::vector<int> recnos;
    QList<QStringList> rows;
    const int saved = c.recno();
    c.scan([&](tables::Cursor& r) {
        recnos.push_back(r.recno());
        QStringList cells;
        for (const GridColumn& col : cols) cells << valueText(r, QString::fromUtf8(col.field));
        rows.append(cells);
    });
    c.go(saved);
    g->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < rows[i].size(); ++j) g->setItem(i, j, new QTableWidgetItem(rows[i][j]));
    return recnos;
}

QString lastChar(const QString& s) { return s.isEmpty() ? QString() : s.right(1); }

}  // namespace

ClientRegisterScreen::ClientRegisterScreen(AppContext& ctx, RibbonStyle* style, QWidget* parent)
    : QDialog(parent), ctx_(ctx), style_(style)
{
    setObjectName(QStringLiteral("현장기초"));
    setWindowTitle(QStringLiteral("거래처/현장 관리"));
    setModal(true);
    buildUi();
    move(ctx_.state.vleft, ctx_.state.vtop);
    ctx_.state.form_name = QStringLiteral("현장기초");
    shell::text_backcol(ctx_, this);
    if (style_) style_->apply(this);
    ensureRegisterColumns(ctx_);
    loadStaff();
    reloadClients(QStringLiteral("d11_code"), QString());
}

ClientRegisterScreen::~ClientRegisterScreen() = default;

void ClientRegisterScreen::buildUi()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto* top = new QVBoxLayout(this);
    auto* bar = new TitleBar(style_, this, TitleBar::Controls(TitleBar::Maximize | TitleBar::Close));
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setCaption(QStringLiteral("거래처/현장 관리"));
    // The title bar's close control closes without the steps of the screen's own 닫기.
    connect(bar, &TitleBar::closeRequested, this, &QDialog::reject);
    top->addWidget(bar);
    auto* title = new QLabel(QStringLiteral("거래처 / 현장관리"), this);
    title->setObjectName(QStringLiteral("logo"));
    auto* firm = new QLabel(ctx_.state.tform7, this);
    firm->setObjectName(QStringLiteral("tform7"));
    auto* head = new QHBoxLayout;
    head->addWidget(title);
    head->addStretch();
    head->addWidget(firm);
    top->addLayout(head);

    auto* halves = new QHBoxLayout;
    top->addLayout(halves);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    halves->addLayout(left, 1);
    halves->addLayout(right, 1);

    auto addBox = [this](QGridLayout* g, int row, int col, const QString& name, const QString& caption, bool korean) {
        auto* b = new TextBox(name, this);
        b->setFocusColor(kBoxFocus);
        b->setKoreanInput(korean);
        g->addWidget(new QLabel(caption, this), row, col);
        g->addWidget(b, row, col + 1);
        return b;
    };
    auto addCombo = [this](QGridLayout* g, int row, int col, const QString& name, const QString& caption, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        g->addWidget(new QLabel(caption, this), row, col);
        g->addWidget(c, row, col + 1);
        return c;
    };
    auto addCheck = [this](QLayout* l, const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        l->addWidget(c);
        return c;
    };
    auto addButton = [this](QLayout* l, const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };

    // ---- client half
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("거래처검색"), this));
    auto* search = new TextBox(QStringLiteral("거래처검색"), this);
    search->setFocusColor(kBoxFocus);
    search->setKoreanInput(true);
    searchRow->addWidget(search);
    left->addLayout(searchRow);
    connect(search, &QLineEdit::returnPressed, this, &ClientRegisterScreen::search);

    clientGrid_ = makeGrid(this, kClientGrid, style_, QStringLiteral("거래처목록"));
    clientGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    left->addWidget(clientGrid_, 1);
    connect(clientGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev, int) {
        if (!filling_ && row >= 0 && row != prev) selectClientRow(row);
    });
    connect(clientGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ClientRegisterScreen::sortBy);

    auto* panel = new QGridLayout;
    left->addLayout(panel);
    addBox(panel, 0, 0, "거래처코드", "거래처코드", false);
    addBox(panel, 0, 2, "거래처명", "거래처명", true);
    addCombo(panel, 1, 0, "민관구분", "민관구분", {"민수:1", "관수:2"});
    addBox(panel, 1, 2, "사업자번호", "등록번호", false);
    addBox(panel, 2, 0, "대표자명", "대표자명", true);
    addBox(panel, 2, 2, "주민번호", "주민번호", false);
    addBox(panel, 3, 0, "주소", "주      소", true);
    addBox(panel, 3, 2, "업태", "업      태", true);
    addBox(panel, 4, 0, "종목", "종       목", true);
    addBox(panel, 4, 2, "거래처전화번호", "전화 번호", true);
    addBox(panel, 5, 0, "핸드폰번호", "휴대전화", false);
    addBox(panel, 5, 2, "팩스", "팩      스", false);
    addBox(panel, 6, 0, "이메일", "이 메 일", false);
    addBox(panel, 6, 2, "비고2", "비       고", true);
    auto* staff = addCombo(panel, 7, 0, "담당자코드", "담당자명", {});
    addBox(panel, 7, 2, "담당자명", "", true);
    addCombo(panel, 8, 0, "구분코드", "업체구분", {"정상:1", "관리:2", "장기:3", "신용의뢰:4"});
    auto* siteClass = addCombo(panel, 8, 2, "현장구분", "현장처리구분", {"거래처별", "현장별"});
    siteClass->setStyleSheet(QStringLiteral("QComboBox:focus { background-color: rgb(128,255,128); }"));
    auto* vat = new QGroupBox(QStringLiteral("VAT 구 분"), this);
    vat->setObjectName(QStringLiteral("부가세구분"));
    auto* vatRow = new QHBoxLayout(vat);
    auto* v1 = new QRadioButton(QStringLiteral("별도"), vat);
    v1->setObjectName(QStringLiteral("부가세구분1"));
    auto* v2 = new QRadioButton(QStringLiteral("포함"), vat);
    v2->setObjectName(QStringLiteral("부가세구분2"));
    vatRow->addWidget(v1);
    vatRow->addWidget(v2);
    v1->setChecked(true);
    panel->addWidget(vat, 9, 0, 1, 2);
    auto* post = new TextBox(QStringLiteral("우편번호"), this);
    post->hide();
    auto* postButton = new QPushButton(QStringLiteral("우편번호검색"), this);
    postButton->setObjectName(QStringLiteral("우편번호검색"));
    postButton->hide();
    connect(postButton, &QPushButton::clicked, this, [this] {
        AddressSearchScreen search(ctx_, this);
        search.exec();
    });
    connect(staff, qOverload<int>(&QComboBox::activated), this, [this, staff](int i) {
        clientStaffCode_ = staff->itemData(i).toString();
        box("담당자명")->setText(staff->itemData(i, Qt::UserRole + 1).toString());
    });

    auto* clientButtons = new QHBoxLayout;
    left->addLayout(clientButtons);
    auto* fresh = addCheck(clientButtons, "신규입력", "신규입력");
    auto* autoNo = addCheck(clientButtons, "자동번호부여", "자동번호부여");
    autoNo->setChecked(true);
    connect(fresh, &QCheckBox::clicked, this, [this, fresh] {
        newClient();
        fresh->setChecked(false);
    });
    connect(autoNo, &QCheckBox::toggled, this, [autoNo](bool on) { autoNo->setText(on ? QStringLiteral("자동번호부여") : QStringLiteral("수동번호부여")); });
    connect(addButton(clientButtons, "거래처등록", "등록"), &QPushButton::clicked, this, &ClientRegisterScreen::registerClientClicked);
    connect(addButton(clientButtons, "거래처수정", "수정"), &QPushButton::clicked, this, &ClientRegisterScreen::modifyClientClicked);
    connect(addButton(clientButtons, "거래처삭제", "삭제"), &QPushButton::clicked, this, &ClientRegisterScreen::deleteClientClicked);
    connect(addButton(clientButtons, "닫기", "닫기"), &QPushButton::clicked, this, &ClientRegisterScreen::closeScreen);

    // ---- site half
    siteGrid_ = makeGrid(this, kSiteGrid, style_, QStringLiteral("현장목록"));
    siteGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    siteGrid_->horizontalHeader()->setSectionsClickable(false);
    right->addWidget(siteGrid_, 1);
    connect(siteGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev, int) {
        if (!filling_ && row >= 0 && row != prev) selectSiteRow(row);
    });

    auto* sp = new QGridLayout;
    right->addLayout(sp);
    addBox(sp, 0, 0, "현장_거래처코드", "거래처코드", false)->setEnabled(false);
    addBox(sp, 0, 2, "현장_거래처명", "거래처명", false)->setEnabled(false);
    addBox(sp, 1, 0, "현장코드", "현장 코드", false)->setMaxLength(4);
    addBox(sp, 1, 2, "현장명", "현  장  명", true);
    auto* siteStaff = addCombo(sp, 2, 0, "text11", "담당자명", {});
    siteStaff->setEnabled(false);
    addBox(sp, 2, 2, "현장_담당자명", "", false)->setReadOnly(true);
    addBox(sp, 3, 0, "현장연락처1", "현장연락처1", true);
    addBox(sp, 3, 2, "현장연락처2", "현장연락처2", true);
    addBox(sp, 4, 0, "특기사항1", "특 기 사 항1", true);
    addBox(sp, 4, 2, "특기사항2", "특 기 사 항2", true);
    addCombo(sp, 5, 0, "현장구분1", "현장처리구분", {"거래처별", "현장별"});

    auto* siteButtons = new QHBoxLayout;
    right->addLayout(siteButtons);
    auto* siteFresh = addCheck(siteButtons, "현장신규입력", "신규입력");
    auto* siteAuto = addCheck(siteButtons, "현장자동번호부여", "자동번호부여");
    siteAuto->setChecked(true);
    auto* shipped = addCheck(siteButtons, "송장거래현장조회", "송장거래현장조회");
    connect(siteFresh, &QCheckBox::clicked, this, [this, siteFresh] {
        newSite();
        siteFresh->setChecked(false);
    });
    connect(siteAuto, &QCheckBox::toggled, this, [siteAuto](bool on) { siteAuto->setText(on ? QStringLiteral("자동번호부여") : QStringLiteral("수동번호부여")); });
    connect(shipped, &QCheckBox::clicked, this, &ClientRegisterScreen::shippedSitesClicked);
    connect(addButton(siteButtons, "현장등록", "등록"), &QPushButton::clicked, this, &ClientRegisterScreen::registerSiteClicked);
    connect(addButton(siteButtons, "현장수정", "수정"), &QPushButton::clicked, this, &ClientRegisterScreen::modifySiteClicked);
    connect(addButton(siteButtons, "현장삭제", "삭제"), &QPushButton::clicked, this, &ClientRegisterScreen::deleteSiteClicked);
    connect(addButton(siteButtons, "현장닫기", "닫기"), &QPushButton::clicked, this, &ClientRegisterScreen::closeScreen);
    resize(1230, 760);
}

TextBox* ClientRegisterScreen::box(const QString& name) const { return findChild<TextBox*>(name); }
QComboBox* ClientRegisterScreen::combo(const QString& name) const { return findChild<QComboBox*>(name); }
QCheckBox* ClientRegisterScreen::check(const QString& name) const { return findChild<QCheckBox*>(name); }
QPushButton* ClientRegisterScreen::button(const QString& name) const { return findChild<QPushButton*>(name); }
QRadioButton* ClientRegisterScreen::vatOption(int n) const { return findChild<QRadioButton*>(QStringLiteral("부가세구분%1").arg(n)); }

void ClientRegisterScreen::loadStaff()
{
    std::unique_ptr<tables::MemoryCursor> staff;
    if (ctx_.sql().select(ctx_.state.nhnd, "select d15_code, d15_name from tovr150 order by d15_code", QVariantMap{}, staff) != sql::Done)
        return;
    for (QComboBox* c : {combo("담당자코드"), combo("text11")}) {
        c->clear();
        staff->scan([&](tables::Cursor& r) {
            c->addItem(r.trimmed(u"d15_code") + QStringLiteral("  ") + r.trimmed(u"d15_name"), r.trimmed(u"d15_code"));
            c->setItemData(c->count() - 1, r.trimmed(u"d15_name"), Qt::UserRole + 1);
        });
    }
    if (combo("담당자코드")->count() > 0) {
        combo("담당자코드")->setCurrentIndex(0);
        clientStaffCode_ = combo("담당자코드")->itemData(0).toString();
        box("담당자명")->setText(combo("담당자코드")->itemData(0, Qt::UserRole + 1).toString());
    }
}

void ClientRegisterScreen::markRow(QTableWidget* grid, int row)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem* it = grid->item(r, c)) it->setBackground(r == row ? QColor(0, 255, 255) : QColor(Qt::white));
}

void ClientRegisterScreen::fillClientGrid()
{
    filling_ = true;
    clientRecnos_ = fillGrid(clientGrid_, *clients_, kClientGrid);
    filling_ = false;
}

int ClientRegisterScreen::clientRowOf(const QString& code) const
{
    const QString c = code.trimmed();
    for (int r = 0; r < int(clientRecnos_.size()); ++r) {
        clients_->go(clientRecnos_[r]);
        if (clients_->trimmed(u"d11_code") == c) return r;
    }
    return -1;
}

void ClientRegisterScreen::reloadClients(const QString& orderKey, const QString& selectCode)
{
    ctx_.state.order_key = orderKey;
    clients_ = readClientList(ctx_, orderKey);
    fillClientGrid();
    if (clientRecnos_.empty()) {
        sites_ = readSiteList(ctx_, QString());
        fillSiteGrid();
        return;
    }
    int row = clientRowOf(selectCode);
    if (row < 0) row = 0;
    selectClientRow(row);
    clientGrid_->setFocus();
}

void ClientRegisterScreen::selectClientRow(int row)
{
    if (row < 0 || row >= int(clientRecnos_.size())) return;
    const int recno = clientRecnos_[row];
    filling_ = true;
    clientGrid_->setCurrentCell(row, qMax(0, clientGrid_->currentColumn()));
    filling_ = false;
    ctx_.state.now_recno = recno;
    markRow(clientGrid_, row);
    clients_->go(recno);
    ClientValues v;
    if (!readClient(ctx_, clients_->trimmed(u"d11_code"), v)) {
        v.code = clients_->trimmed(u"d11_code");
        v.cname = clients_->trimmed(u"d11_cname");
    }
    fillClientPanel(v);
    selectedClient_ = v.code;
    selectedMg_ = v.mgcode;
    box("현장_거래처코드")->setText(v.code);
    box("현장_거래처명")->setText(v.cname);
    loadSites(v.code);
    siteGrid_->setFocus();
    if (siteGrid_->rowCount() > 0) selectSiteRow(0);
}

void ClientRegisterScreen::fillClientPanel(const ClientValues& v)
{
    const std::pair<const char*, QString> boxes[] = {
        {"거래처코드", v.code}, {"거래처명", v.cname},   {"사업자번호", v.cno}, {"대표자명", v.name},
        {"주민번호", v.jmno},   {"주소", v.addr},        {"업태", v.uptae},     {"종목", v.jong},
        {"거래처전화번호", v.tel}, {"핸드폰번호", v.hp}, {"팩스", v.fax},       {"이메일", v.email},
        {"비고2", v.remk},      {"담당자명", v.staffName}, {"우편번호", v.post},
    };
    for (const auto& [name, value] : boxes) box(QString::fromUtf8(name))->setText(value);
    combo("민관구분")->setCurrentIndex(v.mgcode == u"1" ? 0 : 1);
    (v.vat == u"별도" ? vatOption(1) : vatOption(2))->setChecked(true);
    const int grade = v.cgubun == u"4" ? 3 : v.cgubun == u"3" ? 2 : v.cgubun == u"2" ? 1 : 0;
    combo("구분코드")->setCurrentIndex(grade);
    combo("현장구분")->setCurrentIndex(combo("현장구분")->findText(v.siteClass.trimmed()));
    combo("담당자코드")->setCurrentIndex(combo("담당자코드")->findData(v.staffCode));
    clientStaffCode_ = v.staffCode;
}

ClientValues ClientRegisterScreen::panelValues() const
{
    ClientValues v;
    v.code = box("거래처코드")->text();
    v.cname = box("거래처명")->text();
    v.mgcode = lastChar(combo("민관구분")->currentText());
    v.cno = box("사업자번호")->text();
    v.name = box("대표자명")->text();
    v.jmno = box("주민번호")->text();
    v.addr = box("주소")->text();
    v.uptae = box("업태")->text();
    v.jong = box("종목")->text();
    v.tel = box("거래처전화번호")->text();
    v.hp = box("핸드폰번호")->text();
    v.fax = box("팩스")->text();
    v.email = box("이메일")->text();
    v.remk = box("비고2")->text();
    v.staffCode = clientStaffCode_;
    v.staffName = box("담당자명")->text();
    v.vat = vatOption(1)->isChecked() ? QStringLiteral("별도") : QStringLiteral("포함");
    v.cgubun = lastChar(combo("구분코드")->currentText());
    v.siteClass = combo("현장구분")->currentIndex() >= 0 ? combo("현장구분")->currentText() : QStringLiteral("거래처별");
    v.post = box("우편번호")->text();
    return v;
}

void ClientRegisterScreen::loadSites(const QString& clientCode)
{
    sites_ = readSiteList(ctx_, clientCode);
    fillSiteGrid();
}

void ClientRegisterScreen::fillSiteGrid()
{
    filling_ = true;
    fillGrid(siteGrid_, *sites_, kSiteGrid);
    filling_ = false;
}

void ClientRegisterScreen::selectSiteRow(int row)
{
    if (!sites_ || row < 0 || row >= siteGrid_->rowCount()) return;
    filling_ = true;
    siteGrid_->setCurrentCell(row, qMax(0, siteGrid_->currentColumn()));
    filling_ = false;
    sites_->goTop();
    sites_->skip(row);
    ctx_.state.now_recno_2 = sites_->recno();
    markRow(siteGrid_, row);
    const tables::Cursor& s = *sites_;
    box("현장_거래처코드")->setText(valueText(s, "d11_code"));
    box("현장_거래처명")->setText(valueText(s, "d11_cname"));
    if (check("현장자동번호부여")->isChecked()) {
        box("현장코드")->setText(valueText(s, "d16_code"));
        box("현장명")->setText(valueText(s, "d16_cname"));
    }
    siteStaffCode_ = valueText(s, "d15_code");
    combo("text11")->setCurrentIndex(combo("text11")->findData(siteStaffCode_));
    box("현장_담당자명")->setText(valueText(s, "d16_15name"));
    box("현장연락처1")->setText(valueText(s, "d16_tele"));
    box("현장연락처2")->setText(valueText(s, "d16_posi"));
    box("특기사항1")->setText(valueText(s, "d16_remk"));
    combo("현장구분1")->setCurrentIndex(combo("현장구분1")->findText(valueText(s, "현장구분")));
    held_.priper = valueText(s, "d31_priper");
    held_.time = valueText(s, "d16_time");
    held_.kiro = valueText(s, "d16_kiro");
    held_.jogun = heldPriceCutUnit(valueText(s, "d17_jogun"), held_.jogun);
    held_.priceClass = selectedMg_ == ctx_.state.MG_관수 && !selectedMg_.isEmpty() ? QStringLiteral("2") : QStringLiteral("1");
}

void ClientRegisterScreen::sortBy(int column)
{
    if (column < 0 || column >= kSortColumns.size()) return;
    ctx_.state.order_key = kSortColumns[column];
    clients_ = readClientList(ctx_, ctx_.state.order_key);
    fillClientGrid();
    for (int r = 0; r < int(clientRecnos_.size()); ++r) {
        clients_->go(clientRecnos_[r]);
        if (clients_->trimmed(u"d11_code") == selectedClient_) markRow(clientGrid_, r);
    }
}

void ClientRegisterScreen::search()
{
    const QString code = searchClient(ctx_, box("거래처검색")->text(), *clients_, this, style_);
    if (code.isEmpty()) return;
    const int row = clientRowOf(code);
    if (row >= 0) selectClientRow(row);
    clientGrid_->setFocus();
}

void ClientRegisterScreen::clearSitePanel(bool withClient)
{
    for (const char* name : {"현장코드", "현장명", "현장_담당자명", "현장연락처1", "현장연락처2", "특기사항1", "특기사항2"})
        box(QString::fromUtf8(name))->clear();
    combo("text11")->setCurrentIndex(-1);
    siteStaffCode_.clear();
    held_ = SiteValues();
    held_.jogun.clear();
    if (withClient) {
        box("현장_거래처코드")->clear();
        box("현장_거래처명")->clear();
        combo("현장구분1")->setCurrentIndex(-1);
        selectedClient_.clear();
    }
}

void ClientRegisterScreen::newClient()
{
    for (const char* name : {"거래처명", "대표자명", "주민번호", "사업자번호", "핸드폰번호", "우편번호", "주소", "업태", "종목", "팩스",
                             "담당자명", "거래처전화번호", "이메일", "비고2"})
        box(QString::fromUtf8(name))->clear();
    combo("담당자코드")->setCurrentIndex(-1);
    clientStaffCode_.clear();
    combo("민관구분")->setCurrentIndex(0);
    combo("구분코드")->setCurrentIndex(0);
    vatOption(1)->setChecked(true);
    clearSitePanel(true);
    selectedMg_.clear();
    box("거래처코드")->setText(nextClientCode(ctx_, box("거래처코드")->text(), check("자동번호부여")->isChecked()));
    box("거래처명")->clear();
}

void ClientRegisterScreen::registerClientClicked()
{
    const ClientValues v = panelValues();
    if (registerClient(ctx_, v, clients_.get())) reloadClients(QStringLiteral("d11_code"), v.code.trimmed());
}

void ClientRegisterScreen::modifyClientClicked()
{
    const ClientValues v = panelValues();
    if (modifyClient(ctx_, v)) reloadClients(QStringLiteral("d11_code"), v.code.trimmed());
}

void ClientRegisterScreen::deleteClientClicked()
{
    QString select;
    if (deleteClient(ctx_, box("거래처코드")->text(), box("거래처명")->text(), clients_.get(), &select))
        reloadClients(QStringLiteral("d11_code"), select);
}

SiteValues ClientRegisterScreen::siteValues(bool modification) const
{
    SiteValues v = held_;
    v.clientCode = selectedClient_;
    v.siteCode = box("현장코드")->text();
    v.siteName = box("현장명")->text();
    if (modification) {
        v.staffCode = siteStaffCode_;
        v.staffName = box("현장_담당자명")->text();
        v.siteClass = combo("현장구분1")->currentIndex() >= 0 ? combo("현장구분1")->currentText() : QString();
    } else {
        v.staffCode = clientStaffCode_;
        v.staffName = box("담당자명")->text();
        v.siteClass = combo("현장구분1")->currentIndex() >= 0 ? combo("현장구분1")->currentText()
                                                             : panelValues().siteClass;
    }
    v.tele = box("현장연락처1")->text();
    v.posi = box("현장연락처2")->text();
    v.remk = box("특기사항1")->text();
    v.post = box("우편번호")->text();
    v.addr = box("주소")->text();
    v.priceClass = !selectedMg_.isEmpty() && selectedMg_ == ctx_.state.MG_관수 ? QStringLiteral("2") : QStringLiteral("1");
    return v;
}

void ClientRegisterScreen::newSite()
{
    clearSitePanel(false);
    box("현장코드")->setText(nextSiteCode(ctx_, selectedClient_));
}

void ClientRegisterScreen::registerSiteClicked()
{
    const SiteValues v = siteValues(false);
    if (!registerSite(ctx_, v, box("현장_거래처명")->text(), sites_.get())) return;
    ctx_.state.order_key = QStringLiteral("d16_code");
    const int row = clientRowOf(v.clientCode);
    if (row >= 0) {
        filling_ = true;
        clientGrid_->setCurrentCell(row, 0);
        filling_ = false;
        ctx_.state.now_recno = clientRecnos_[row];
        markRow(clientGrid_, row);
    }
    loadSites(v.clientCode);
    siteGrid_->setFocus();
    selectSiteRow(0);
}

void ClientRegisterScreen::modifySiteClicked()
{
    const SiteValues v = siteValues(true);
    if (!modifySite(ctx_, v, box("현장_거래처명")->text())) return;
    ctx_.state.order_key = QStringLiteral("d16_code");
    loadSites(v.clientCode);
    siteGrid_->setFocus();
    selectSiteRow(0);
}

void ClientRegisterScreen::deleteSiteClicked()
{
    const QString client = box("현장_거래처코드")->text().trimmed();
    if (!deleteSite(ctx_, client, box("현장코드")->text())) return;
    loadSites(client);
    siteGrid_->setFocus();
    selectSiteRow(0);
}

void ClientRegisterScreen::shippedSitesClicked() { showShippedSites(ctx_, box("거래처코드")->text()); }

void ClientRegisterScreen::closeScreen() { accept(); }

void ClientRegisterScreen::done(int r)
{
    if (!closed_) {
        closed_ = true;
        ctx_.state.work = 0;
        ctx_.state.finame.clear();
    }
    QDialog::done(r);
}

void ClientRegisterScreen::focusInEvent(QFocusEvent* e)
{
    if (style_) style_->apply(this);
    QDialog::focusInEvent(e);
}

}  // namespace masterdata
