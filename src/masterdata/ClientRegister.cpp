/*
 * Keeps the clients (tovr110) and their sites (tovr165): it lists and reads them, proposes the
 * next code, and registers, changes and deletes them. Two column tables tie each database column
 * to a member of the value records, and trimming, checking and storing run over those tables.
 * Registering and modifying trim first, then refuse bad values, ask the operator and write; a
 * modification ends with the rename cascade. A new key is checked before the question and again in
 * the transaction of the insert. Client search results pass through the session cursor im_ger,
 * from which the chosen code is read back.
 */
#include "masterdata/ClientRegister.h"
#include "masterdata/FieldCheck.h"

#include "masterdata/AddressSearch.h"
#include "masterdata/RenameCascade.h"
#include "masterdata/StaffRegister.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"

#include <map>

namespace masterdata {

namespace {

using ClientMember = QString ClientValues::*;
using SiteMember = QString SiteValues::*;

// Pairs a column name with the member that holds its value. Names can be Korean, so they are
// turned into QString with fromUtf8 wherever they are used.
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
    // One entry here makes a column read, trimmed, checked, inserted and updated, with no other
    // place to change. The code must stay in the list, because the update takes its key value from
    // it.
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
    // A column outside this list, such as d16_여신액, keeps its stored value when a site is updated.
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

// Stands in for a list whose read failed: it has the field names but no rows, so callers can look
// fields up without testing for null.
std::unique_ptr<tables::MemoryCursor> emptyCursor(const QStringList& fields)
{
    tables::Structure s;
    for (const QString& f : fields) s.append({f, tables::FieldType::Character, 10});
    return std::make_unique<tables::MemoryCursor>(s);
}

const QStringList kClientListFields{"d11_code", "d11_cname", "d11_tel", "d11_name", "d11_cno", "d11_jmno",
                                    "d11_uptae", "d11_jong", "d15_code", "d15_name", "d11_mgcode"};

// A failed check also answers false. That is acceptable only for the early check before the
// question; the check inside the insert's transaction uses keyPresence, which tells a failure from
// a missing row.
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
    // Values travel as named parameters v0, v1 and so on, by position, so columns and values must
    // have the same length and order. With columns d11_code and d11_cname and key d11_code, an
    // update sets d11_cname from ?v1 where d11_code equals ?v0.
    QVariantMap bind;
    QStringList quoted, params, sets, where;
    for (int i = 0; i < columns.size(); ++i) {
        const QString p = QStringLiteral("v%1").arg(i);
        bind.insert(p, values[i]);
        const QString col = sql::Dialect::quoteIdentifier(columns[i]);
        quoted << col;
        params << u'?' + p;
        // The comparison is case-sensitive, so a key must be spelt as in the column list. An
        // update needs at least one match, or its where clause stays empty; inserts use neither
        // list and can pass no keys.
        if (keys.contains(columns[i]))
            where << col + QStringLiteral(" = ?") + p;
        else
            sets << col + QStringLiteral(" = ?") + p;
    }
    const QString stmt = update ? QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(u','), where.join(QStringLiteral(" and ")))
                                : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, quoted.join(u','), params.join(u','));
    // There is no begin or commit here: a caller that needs the write to form one unit with its
    // presence check opens the transaction itself.
    return shell::데이타처리(ctx, stmt, table, QString(), QString(), QStringLiteral("W"), sql::lookupFrom(bind));
}

void trimAll(ClientValues& v)
{
    for (const ClientColumn& c : clientColumns()) v.*c.member = (v.*c.member).trimmed();
    // The name keeps its first 30 characters, whatever their bytes.
    v.cname = v.cname.left(30).trimmed();
    // The default also reaches the site that registerClient creates, which copies this class.
    if (v.siteClass.isEmpty()) v.siteClass = QStringLiteral("거래처별");
}

void trimAll(SiteValues& v)
{
    for (const SiteColumn& c : siteColumns()) v.*c.member = (v.*c.member).trimmed();
    v.addr = v.addr.left(50);  // the client's address, as much as a site holds
}

// The first name longer than the register keeps (in characters), as the message;
// empty when all fit.
QString tooWide(std::initializer_list<std::tuple<const QString*, int, const char*>> checks)
{
    // The first value over its limit decides the message. Length is counted in characters, so with
    // a limit of 60 a name of 60 passes and one of 61 is refused.
    for (const auto& [value, characters, label] : checks)
        if (value->size() > characters)
            return QStringLiteral("%1은(는) %2자까지 입력 하세요!").arg(QString::fromUtf8(label)).arg(characters);
    return {};
}

// The insert of a new key in one write transaction with the check that no row holds
// it: Duplicate when another station stored the key since the first check.
StoreResult insertNew(AppContext& ctx, const QString& presence, const QVariantMap& key, const std::function<int()>& insert)
{
    return storeInTransaction(ctx, ctx.state.nhnd, [&] {
        // A check that failed says nothing about the key, so it ends as Failed without an insert.
        // Only a row really found gives Duplicate, which the callers answer with a message of its
        // own.
        const int present = keyPresence(ctx, ctx.state.nhnd, presence, key);
        if (present < 0) return StoreResult::Failed;
        if (present == 1) return StoreResult::Duplicate;
        return insert() == sql::Done ? StoreResult::Done : StoreResult::Failed;
    });
}

// The first column holding text no stored value may (a control character), as the
// message; empty when none.
template <class Values, class Column>
QString unsafeColumn(const Values& v, const std::vector<Column>& columns, const QString& label)
{
    for (const Column& c : columns)
        if (QString p = columnProblem(ColumnRule::text(0), v.*c.member, label); !p.isEmpty()) return p;
    return {};
}

// Expects values already trimmed by trimAll, since a code of blanks would otherwise count as
// filled in. It shows one message, for the first problem found, and true means the caller must
// stop.
bool clientRefused(AppContext& ctx, const ClientValues& v)
{
    if (const QString unsafe = unsafeColumn(v, clientColumns(), QStringLiteral("거래처 자료")); !unsafe.isEmpty()) {
        refuse(ctx, unsafe);
        return true;
    }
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

// The client's name comes as a separate argument because the site row does not store it; trimAll
// has not touched it, so it is trimmed in its own check.
bool siteRefused(AppContext& ctx, const SiteValues& v, const QString& clientName)
{
    if (const QString unsafe = unsafeColumn(v, siteColumns(), QStringLiteral("현장 자료")); !unsafe.isEmpty()) {
        refuse(ctx, unsafe);
        return true;
    }
    // The order is the order of the messages: when several fields are empty, the operator is told
    // of the first one here.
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
    const QString wide = tooWide({{&v.siteName, 60, "현장명"}});
    if (!wide.isEmpty()) {
        refuse(ctx, wide);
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
    // Starting values for columns the panel does not show. They are written on insert only, so a
    // later update leaves whatever has been stored in them since.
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
    // Read inside the transaction, so the choice between update and insert and the write that
    // follows belong to one unit. A failed read must not pass for a missing row, or it would lead
    // to an insert.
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
    // The commit is tried only after a successful write. A failed write and a failed commit both
    // fall through to the rollback, so no transaction is left open on the shared connection.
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
    // As with a new client, the amount starts at 0 and is not touched by updates.
    if (!update) {
        cols << "d16_여신액";
        vals << 0;
    }
    // Both columns are needed as the key: site codes start again for each client, so d16_code
    // alone would match sites of other clients.
    return storeRow(ctx, "tovr165", cols, vals, {"d11_code", "d16_code"}, update);
}

QString threeDigits(const QString& highest)
{
    if (highest.isEmpty()) return QStringLiteral("001");
    // Only the last three characters count: "A012" gives 012, then 13, then "013", and the caller
    // puts the prefix back. Three is the least width, so 999 gives the four characters 1000.
    const qint64 n = Decimal::leading(highest.right(3)).toInt() + 1;
    return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

}  // namespace

QString valueText(const tables::Cursor& c, const QString& field)
{
    const int i = c.fieldIndex(field);
    // A field the cursor does not have reads as empty text.
    if (i < 0) return {};
    const QVariant v = c.value(i);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    // Format 'f' keeps large numbers out of exponent form, which the default format would use:
    // 1500000 would become 1.5e+06. Six decimals are kept.
    if (v.typeId() == QMetaType::Double) return Decimal::parse(QString::number(v.toDouble(), 'f', 6)).toString();
    return v.toString().trimmed();
}

// ---------------------------------------------------------------- clients

QString clientOrderColumn(const QString& key)
{
    // A column name cannot be bound as a parameter, so it goes into the statement text. Only a
    // name from this list gets there, in the list's own spelling: " d11_tel " gives D11_TEL, and
    // anything unknown falls back to the code.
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
    // A failed read therefore looks like a register without clients, and the result is never null.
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
    // Filled in a local record and copied at the end, so the caller's values stay as they were
    // when the read fails or the code is not there.
    ClientValues v;
    for (const ClientColumn& col : clientColumns()) v.*col.member = valueText(*c, QString::fromUtf8(col.column));
    out = v;
    return true;
}

QString nextClientCode(AppContext& ctx, const QString& codeBox, bool automatic)
{
    if (!automatic) return codeBox.trimmed();
    // Only the first character of the box matters. "b12" gives prefix B; if the highest code from
    // B up to C is B047, the result is B048. An empty box takes the highest of all codes and gives
    // a number without a prefix.
    const QString prefix = codeBox.trimmed().left(1).toUpper();
    // The server finds the highest code; the codes that begin with the prefix are
    // those from the prefix up to, not including, the character after it.
    QString stmt = QStringLiteral("select max(d11_code) as highest from tovr110 where d11_code <> ''");
    QVariantMap bind;
    if (!prefix.isEmpty()) {
        stmt += QStringLiteral(" and d11_code >= ?low");
        bind.insert(QStringLiteral("low"), prefix);
        // The last possible character has no successor, so the upper bound is left out for it.
        if (prefix[0].unicode() < 0xFFFF) {
            stmt += QStringLiteral(" and d11_code < ?high");
            bind.insert(QStringLiteral("high"), QString(QChar(char16_t(prefix[0].unicode() + 1))));
        }
    }
    std::unique_ptr<tables::MemoryCursor> c;
    QString highest;
    // If the query fails, the highest code stays empty and the proposal is the prefix with 001. It
    // is only a proposal: registration still refuses a code that is taken.
    if (ctx.sql().select(ctx.state.nhnd, stmt, bind, c) == sql::Done && c && !c->eof()) highest = c->trimmed(u"highest");
    return prefix + threeDigits(highest);
}

bool registerClient(AppContext& ctx, ClientValues v, const tables::Cursor* list)
{
    trimAll(v);
    if (clientRefused(ctx, v)) return false;
    bool taken = exists(ctx, ctx.state.nhnd, "select d11_code from tovr110 where d11_code = ?code", {{"code", v.code}});
    // The list on the screen is a second source: a code shown there counts as taken even when the
    // server check did not find it or failed.
    if (list && !taken) {
        // Searching moves the cursor, hence the cast. The caller sees no change, because the
        // record number is saved first and restored afterwards.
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
    // Anything but an explicit Yes ends here with nothing stored.
    if (a != prompt::Answer::Yes) return false;
    const StoreResult stored = insertNew(ctx, "select d11_code from tovr110 where d11_code = ?code", {{"code", v.code}},
                                         [&] { return insertClient(ctx, v); });
    if (stored != StoreResult::Done) {
        refuse(ctx, stored == StoreResult::Duplicate ? QStringLiteral("기존 데이타가 있읍니다!") : QStringLiteral("입력 실패!"));
        return false;
    }
    // Each new client starts with site 000 under the client's own staff and class. The next code
    // proposed for that client is then 001.
    SiteValues site;
    site.clientCode = v.code;
    site.siteCode = QStringLiteral("000");
    site.siteName = QStringLiteral("현장통합");
    site.staffCode = v.staffCode;
    site.staffName = v.staffName;
    site.siteClass = v.siteClass;
    // Only these six columns are written; the rest of the site row is left to the table's defaults
    // instead of being filled with empty text.
    QStringList cols{"d11_code", "d16_code", "d16_cname", "d15_code", "d16_15name", "현장구분"};
    QVariantList vals{site.clientCode, site.siteCode, site.siteName, site.staffCode, site.staffName, site.siteClass};
    // A failed site is a failed registration for the screen: it keeps its form.
    if (storeRow(ctx, "tovr165", cols, vals, {}, false) != sql::Done) {
        refuse(ctx, QStringLiteral("입력 실패!"));
        return false;
    }
    ctx.prompter().tell(QString(), QStringLiteral("현장입력 성공!"));
    return true;
}

bool modifyClient(AppContext& ctx, ClientValues v)
{
    trimAll(v);
    if (clientRefused(ctx, v)) return false;
    if (!ctx.prompter().confirm(QStringLiteral("삭제 확인"), QStringLiteral("%1[%2] 를 수정 합니까?").arg(v.code, v.cname)))
        return false;
    // Succeeds as well for a code that is not in the table yet, because the change is then stored
    // as a new client.
    if (storeClientChange(ctx, v) != sql::Done) {
        refuse(ctx, QStringLiteral("수정 실패!"));
        return false;
    }
    // Runs after the change is committed, so a failure here is reported but does not undo it, and
    // the function still returns true.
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
    // The code to select next is worked out before the deletes, while the client's place in the
    // list is known. With A001, A002 and A003 listed, deleting A002 notes A001.
    QString noted;
    if (list) {
        auto* l = const_cast<tables::Cursor*>(list);
        const int saved = l->recno();
        QString previous, first;
        bool found = false;
        l->scan([&](tables::Cursor& r) {
            const QString rc = r.trimmed(u"d11_code");
            if (first.isNull()) first = rc;
            // The scan goes on to the end of the list; this keeps later rows from overwriting the
            // neighbour already found.
            if (found) return;
            if (rc == c) {
                found = true;
                return;
            }
            previous = rc;
        });
        // Without a row before it, or when the code is not in the list, the first code of the list
        // is taken.
        noted = found && !previous.isNull() ? previous : first;
        l->go(saved);
    }
    ctx.sql().execute(ctx.state.nhnd, "delete from tovr110 where d11_code = ?code", QVariantMap{{"code", c}});
    ctx.sql().execute(ctx.state.nhnd, "delete from tovr165 where d11_code = ?code", QVariantMap{{"code", c}});
    if (select) *select = noted;
    return true;
}

bool findClients(AppContext& ctx, const QString& text, tables::Cursor& list)
{
    const QString t = text.trimmed().toUpper();
    auto found = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {"d11_code", tables::FieldType::Character, 10}, {"d11_cname", tables::FieldType::Character, 60},
        {"d15_name", tables::FieldType::Character, 30}});
    // An empty text would match every name, so it is not searched and ends in the "no data"
    // message like a text without hits.
    if (!t.isEmpty()) {
        const int saved = list.recno();
        list.scan([&](tables::Cursor& r) {
            if (r.trimmed(u"d11_cname").contains(t, Qt::CaseInsensitive))
                found->appendRow({r.trimmed(u"d11_code"), r.trimmed(u"d11_cname"), r.trimmed(u"d15_name")});
        });
        list.go(saved);
    }
    // On this path the session's im_ger is not replaced, so the caller must look at the result
    // before reading a choice from it.
    if (found->recordCount() == 0) {
        ctx.prompter().tell(QString(), QStringLiteral("해당 데이타가 없읍니다!"));
        return false;
    }
    // Set to the first hit before the cursor is handed over, so chosenClient has a valid row even
    // if the operator never moves.
    found->goTop();
    sql::placeCursor(ctx.data(), QStringLiteral("im_ger"), std::move(found));
    return true;
}

QString chosenClient(AppContext& ctx)
{
    tables::Cursor* c = ctx.data().area(QStringLiteral("im_ger"));
    // No im_ger in the session and a position past its last row both give an empty code, which
    // callers can take as no choice.
    return c && !c->eof() ? c->trimmed(u"d11_code") : QString();
}

// ---------------------------------------------------------------- sites

std::unique_ptr<tables::MemoryCursor> readSiteList(AppContext& ctx, const QString& clientCode)
{
    std::unique_ptr<tables::MemoryCursor> c;
    // The inner join adds the client's name to each site row, and it also means that sites without
    // a client row are not listed.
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
            // Codes are compared as text, which ranks zero-filled codes of equal length by number:
            // 010 comes above 009.
            if (code > highest) highest = code;
        });
    return threeDigits(highest);
}

bool registerSite(AppContext& ctx, SiteValues v, const QString& clientName, const tables::Cursor* sites)
{
    trimAll(v);
    if (siteRefused(ctx, v, clientName)) return false;
    // The key is the pair of client and site code; the same site code under another client is no
    // duplicate.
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
    const StoreResult stored = insertNew(ctx, "select d16_code from tovr165 where d11_code = ?c and d16_code = ?s",
                                         {{"c", v.clientCode}, {"s", v.siteCode}}, [&] { return storeSiteRow(ctx, v, false); });
    if (stored != StoreResult::Done) {
        refuse(ctx, stored == StoreResult::Duplicate ? QStringLiteral("기존 데이타가 있읍니다!") : QStringLiteral("입력 실패!"));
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
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    // Starts as a failure, so a missing connection or a refused begin ends in the same message as
    // a failed write.
    int r = sql::Failed;
    if (c && c->begin()) {
        const int present = keyPresence(ctx, ctx.state.nhnd, "select d16_code from tovr165 where d11_code = ?c and d16_code = ?s",
                                        {{"c", v.clientCode}, {"s", v.siteCode}});
        // A failed check leaves the result as it is and writes nothing; a row found is updated,
        // and a missing one is inserted.
        if (present >= 0) r = storeSiteRow(ctx, v, present == 1);
        // The order matters: a failed commit is first turned into a failure, and the next line
        // then rolls it back together with failed writes.
        if (r == sql::Done && !c->commit()) r = sql::Failed;
        if (r != sql::Done) c->rollback();
    }
    if (r != sql::Done) {
        refuse(ctx, QStringLiteral("입력 실패!"));
        return false;
    }
    // The site's new name is passed on only once it is stored; failures are reported, and the
    // stored change stands.
    reportCascadeFailures(ctx, siteRenameCascade(ctx, v.clientCode, v.siteCode, v.siteName));
    return true;
}

bool deleteSite(AppContext& ctx, const QString& clientCode, const QString& siteCode)
{
    const QString c = clientCode.trimmed();
    const QString s = siteCode.trimmed();
    if (!ctx.prompter().confirm(QStringLiteral("수정 확인"), QStringLiteral("%1:%2를 삭제 합니까?").arg(c, s))) return false;
    // A key with an empty half deletes nothing, even after the operator has said yes.
    if (c.isEmpty() || s.isEmpty()) return false;
    ctx.sql().execute(ctx.state.nhnd, "delete from tovr165 where d11_code = ?c and d16_code = ?s", QVariantMap{{"c", c}, {"s", s}});
    return true;
}

void showShippedSites(AppContext& ctx, const QString& clientCode)
{
    // The server totals each site and hands back one row per site: the site's last
    // waybill (by date, then waybill number) with the site's total load.
    std::unique_ptr<tables::MemoryCursor> rows;
    // Each waybill first gets its site's total and its rank within the site, newest first. Three
    // waybills with loads 6, 5 and 6 all carry the total 17, and n = 1 keeps only the newest. The
    // filter has to stand outside the inner select, because a window function cannot be used in
    // the where clause of its own query.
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
        // Kept beside the display texts so that rows sort by the date itself and not by how it is
        // written.
        QDate date;
        QStringList cells;
    };
    QList<Line> found;
    rows->scan([&](tables::Cursor& w) {
        const QDate d = w.date(u"date");
        // A date that cannot be read is shown as its stored text, and its row sorts before the
        // dated ones. The mix name is cut to 12 characters and the total shown with two decimals.
        found.append({d, {d.isValid() ? dateText(d) : w.trimmed(u"date"), w.trimmed(u"scode"), w.trimmed(u"saho"), w.trimmed(u"hcode"),
                          w.trimmed(u"hyun"), w.trimmed(u"bcode"), w.trimmed(u"bhap").left(12), w.number(u"total").toString(2)}});
    });
    std::stable_sort(found.begin(), found.end(), [](const Line& a, const Line& b) {
        // Cells 1 and 3 are the client and site codes. These indexes depend on the order in which
        // the cells are filled above.
        return std::tie(a.date, a.cells[1], a.cells[3]) < std::tie(b.date, b.cells[1], b.cells[3]);
    });
    QList<QStringList> lines;
    for (const Line& l : found) lines.append(l.cells);
    prompt::PickList list;
    list.title = QStringLiteral(" > 거래처 자료  < ");
    // The eight headings match the eight cells by position, so a column must be added or moved in
    // both places.
    list.headers = QStringList{" 출하일자 ", " 거래처코드 ", " 거래처명 ", " 현장코드 ", " 현장명 ", " 배합코드 ", " 배합명 ", " 출하량 "};
    list.rows = lines;
    // The pick is for viewing only: what the operator chooses is not used.
    ctx.prompter().pick(list);
}

QString heldPriceCutUnit(const QString& stored, const QString& before)
{
    const QString t = stored.trimmed();
    // An empty value counts as unit 1. The comparison is by number, so "1.0" gives "1" as well.
    if (t.isEmpty() || Decimal::parse(t) == Decimal::fromInt(1)) return QStringLiteral("1");
    // Returns the plain digit whatever the stored spelling: "3.00" gives "3".
    for (int n : {2, 3, 4})
        if (Decimal::parse(t) == Decimal::fromInt(n)) return QString::number(n);
    // A value other than 1 to 4, such as 5, leaves the previous choice in place.
    return before;
}

}  // namespace masterdata
