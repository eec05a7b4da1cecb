/*
 * Reads, checks and stores the products of tovr140. The ordered table productFields drives the
 * rest: it names the columns and parameters of the statements, selects the rule a value is checked
 * by and decides how it is converted for storing. Registering and modifying check all values
 * first, then look up the key and write within one transaction. Deleting works from the list the
 * caller holds and restores its position afterwards. Codes are compared without blanks, so spacing
 * in a typed or listed code does not matter.
 */
#include "masterdata/ProductRegister.h"

#include "masterdata/StaffRegister.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"

#include <algorithm>

namespace masterdata {

namespace {

// Drops spaces inside the text as well as around it: " 00 12" becomes "0012".
QString noBlanks(const QString& s)
{
    QString t = s;
    t.remove(u' ');
    return t;
}

// Expects `code` without blanks, since only the listed side is stripped here. The search moves the
// cursor, so the caller's current row is put back; a null list holds no code.
bool codeInList(tables::Cursor* list, const QString& code)
{
    if (!list) return false;
    const int saved = list->recno();
    const bool found = list->locate([&](const tables::Cursor& r) { return noBlanks(r.text(u"d14_code")) == code; });
    list->go(saved);
    return found;
}

// Builds the insert or the update from productFields. Value i is bound as v followed by i, so the
// names in the statement and in the map agree as long as productRowValues returns one value per
// field in the same order.
int storeProduct(AppContext& ctx, const ProductValues& v, bool update)
{
    const QVariantList values = productRowValues(v);
    QVariantMap bind;
    QStringList cols, params, sets;
    for (int i = 0; i < int(productFields().size()); ++i) {
        const QString p = QStringLiteral("v%1").arg(i);
        bind.insert(p, values[i]);
        const QString col = sql::Dialect::quoteIdentifier(productFields()[i].column);
        cols << col;
        params << u'?' + p;
        // Field 0 is the key: the insert stores it, but the update uses v0 only in its where
        // clause and therefore cannot rename a product.
        if (i > 0) sets << col + QStringLiteral(" = ?") + p;
    }
    const QString stmt = update ? QStringLiteral("update tovr140 set %1 where d14_code = ?v0").arg(sets.join(u','))
                                : QStringLiteral("insert into tovr140 (%1) values (%2)").arg(cols.join(u','), params.join(u','));
    return shell::데이타처리(ctx, stmt, QStringLiteral("tovr140"), QString(), QString(), QStringLiteral("W"), sql::lookupFrom(bind));
}

}  // namespace

Decimal readNumber(const QString& text)
{
    QString t = text.trimmed();
    t.remove(u',');
    return Decimal::leading(t);
}

// The code must stay first: storeProduct takes v0 as the key and productRowValues strips the
// blanks of entry 0. The other fields may move, because statements and values are both built from
// this order.
const std::vector<ProductField>& productFields()
{
    using K = ProductField;
    static const std::vector<ProductField> f{
        {"d14_code", "규격코드", K::Text, 4},      {"d14_name", "규격명", K::Text, 20},
        {"D14_MINSU1", "민수단가", K::Price},      {"D14_GOAN1", "관수단가", K::Price},
        {"MISIZE", "입도", K::Text, 10},           {"MIMATE", "아스팔트종류", K::Text, 50},
        {"HONHWA", "채움재종류", K::Text, 30},     {"MINONDO1", "최저온도값", K::Number},
        {"MAXONDO1", "최고온도값", K::Number},     {"순환사용1", "순환골재량1", K::Text, 20},
        {"순환사용2", "순환골재량2", K::Text, 20}, {"혼합물종류", "혼합물종류", K::Text, 30},
        {"박리방지제", "박리방지제", K::Text, 20}, {"구제asp", "구제아스팔트", K::Text, 20},
        {"신제asp", "신제아스팔트", K::Text, 20},  {"재생첨가제", "재생첨가제", K::Text, 25},
        {"g1", "g1", K::Number}, {"g2", "g2", K::Number}, {"g3", "g3", K::Number}, {"g4", "g4", K::Number},
        {"g5", "g5", K::Number}, {"s1", "s1", K::Number}, {"s2", "s2", K::Number}, {"c1", "c1", K::Number},
        {"c2", "c2", K::Number}, {"채움", "채움", K::Number}, {"asp", "asp", K::Number}, {"박리", "박리", K::Number},
        {"재생", "재생", K::Number}, {"ks구분", "ks구분", K::Ks},
    };
    return f;
}

std::unique_ptr<tables::MemoryCursor> readProductList(AppContext& ctx)
{
    std::unique_ptr<tables::MemoryCursor> c;
    // A failed select yields an empty cursor with the same columns, so the result is never null
    // and callers see it as a table without products.
    if (ctx.sql().select(ctx.state.nhnd, "select * from tovr140 order by d14_code", QVariantMap{}, c) != sql::Done || !c) {
        tables::Structure s;
        for (const ProductField& f : productFields()) s.append({f.column, tables::FieldType::Character, 10});
        return std::make_unique<tables::MemoryCursor>(s);
    }
    c->goTop();
    return c;
}

QString nextProductCode(tables::Cursor& list)
{
    QString highest;
    const int saved = list.recno();
    list.scan([&](tables::Cursor& r) {
        const QString code = r.trimmed(u"d14_code");
        // Codes are compared as text, which agrees with their numeric order as long as they have
        // the same length, like the zero-filled ones made below.
        if (code > highest) highest = code;
    });
    list.go(saved);
    if (highest.isEmpty()) highest = QStringLiteral("0001");
    // A highest code of 0041 is read as 41 and gives 0042.
    return QStringLiteral("%1").arg(Decimal::leading(highest).toInt() + 1, 4, 10, QChar(u'0'));
}

// The order of the arguments matters: listed 0012 matches typed 00, but not the reverse. An empty
// typed code matches every row, which is why deleteProduct makes an exact check as well.
bool productCodeMatches(const QString& listed, const QString& typed) { return noBlanks(listed).startsWith(noBlanks(typed)); }

QString ksText(const QVariant& stored)
{
    // Decimal is a custom type to QVariant, whose own toString gives an empty text for it unless a
    // converter is registered. Without this branch a stored 1 could then read as KS.
    const QString t = stored.metaType() == QMetaType::fromType<Decimal>() ? stored.value<Decimal>().toString()
                                                                           : stored.toString().trimmed();
    // Zero stands for KS, the same coding that productRowValues writes: 0 or no value shows KS, 1
    // shows 비KS.
    return t.isEmpty() || readNumber(t).isZero() ? QStringLiteral("KS") : QStringLiteral("비KS");
}

ColumnRule productRule(const ProductField& f)
{
    switch (f.kind) {
    case ProductField::Text: return ColumnRule::text(f.width);
    case ProductField::Price: return ColumnRule::number(6);
    case ProductField::Number:
        // The two temperatures share the kind Number with the material quantities and are told
        // apart by column name alone; under another name they would get the quantity rule below.
        if (f.column.startsWith(u"MINONDO", Qt::CaseInsensitive) || f.column.startsWith(u"MAXONDO", Qt::CaseInsensitive))
            return ColumnRule::number(3, 0, true);
        return ColumnRule::number(8, 2, true);
    case ProductField::Ks: break;
    }
    return ColumnRule::text(0);
}

QString productProblem(const ProductValues& v)
{
    for (const ProductField& f : productFields()) {
        // The flag needs no check, since productRowValues turns whatever text it holds into 0 or
        // 1.
        if (f.kind == ProductField::Ks) continue;
        const QString typed = f.column == u"d14_code" ? noBlanks(v.value(f.column)) : v.value(f.column);
        const QString problem = columnProblem(productRule(f), typed, f.box);
        if (!problem.isEmpty()) return problem;
    }
    return {};
}

// Converts the texts of the boxes into one value per field, in the order of productFields. It does
// not refuse anything: what does not fit is cut, clamped or read as far as it goes, so callers
// that must reject bad input run productProblem first.
QVariantList productRowValues(const ProductValues& v)
{
    QVariantList out;
    for (const ProductField& f : productFields()) {
        const QString raw = v.value(f.column);
        switch (f.kind) {
        case ProductField::Text: out << raw.trimmed().left(f.width); break;
        case ProductField::Number:
            // Text that passes its rule is read in full, otherwise its leading digits are taken.
            // Registering and modifying have refused such text before, so the second reading
            // matters to direct callers.
            out << (columnProblem(productRule(f), raw, f.box).isEmpty() ? columnNumber(raw) : readNumber(raw)).toString();
            break;
        case ProductField::Price: {
            std::int64_t n = (columnProblem(productRule(f), raw, f.box).isEmpty() ? columnNumber(raw) : readNumber(raw)).toInt();
            // Keeps the price within 0 to 999999: 1250000 becomes 999999 and a negative number
            // becomes 0.
            out << qlonglong(std::clamp<std::int64_t>(n, 0, 999999));
            break;
        }
        // Only KS in capitals, blanks ignored, gives 0. An empty box therefore stores 1, although
        // ksText shows a missing stored value as KS.
        case ProductField::Ks: out << (noBlanks(raw) == u"KS" ? 0 : 1); break;
        }
    }
    out[0] = noBlanks(out[0].toString());
    return out;
}

bool registerProduct(AppContext& ctx, const ProductValues& v, tables::Cursor* list)
{
    const QString code = noBlanks(v.value("d14_code"));
    if (code.isEmpty()) {
        ctx.prompter().tell(QString(), QStringLiteral("규격코드를 입력 하세요!"));
        return false;
    }
    if (const QString problem = productProblem(v); !problem.isEmpty()) {
        ctx.prompter().tell(QString(), problem, prompt::Icon::Stop);
        return false;
    }
    const QString duplicate = QStringLiteral(" 기존 배합코드가 이미 있습니다!");
    // An early refusal from the rows already read. It cannot replace the check in the transaction
    // below, because another station may have added the code since the list was loaded.
    if (codeInList(list, code)) {
        ctx.prompter().tell(QString(), duplicate);
        return false;
    }
    // Duplicate is kept apart from Failed so that a code found in the database gets the same
    // message as one found in the list, and not the general failure text.
    const StoreResult r = storeInTransaction(ctx, ctx.state.nhnd, [&] {
        std::unique_ptr<tables::MemoryCursor> present;
        if (ctx.sql().select(ctx.state.nhnd, "select d14_code from tovr140 where d14_code = ?c", QVariantMap{{"c", code}}, present)
            != sql::Done)
            return StoreResult::Failed;
        if (present->visibleCount() > 0) return StoreResult::Duplicate;
        return storeProduct(ctx, v, false) == sql::Done ? StoreResult::Done : StoreResult::Failed;
    });
    if (r != StoreResult::Done) {
        ctx.prompter().tell(QString(), r == StoreResult::Duplicate ? duplicate : QStringLiteral("입력 실패!"));
        return false;
    }
    return true;
}

bool modifyProduct(AppContext& ctx, const ProductValues& v)
{
    const QString code = noBlanks(v.value("d14_code"));
    if (code.isEmpty()) {
        ctx.prompter().tell(QString(), QStringLiteral("규격코드를 입력 하세요!"));
        return false;
    }
    if (const QString problem = productProblem(v); !problem.isEmpty()) {
        ctx.prompter().tell(QString(), problem, prompt::Icon::Stop);
        return false;
    }
    if (!ctx.prompter().confirm(QStringLiteral("삭제 확인"), code + QStringLiteral("를 수정 합니까?"))) return false;
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    // Starts as failed, so a missing connection or a refused begin reaches the failure message
    // below without a commit or rollback.
    int r = sql::Failed;
    if (c && c->begin()) {
        // A key check that fails is a failed store, not a missing row.
        std::unique_ptr<tables::MemoryCursor> present;
        // A row with this code is updated, and without one the product is inserted. If the select
        // fails, nothing is written and r stays failed.
        if (c->select("select d14_code from tovr140 where d14_code = ?c", QVariantMap{{"c", code}}, present) == sql::Done)
            r = storeProduct(ctx, v, present->visibleCount() > 0);
        // The order matters: a commit that fails turns r into a failure, and the next line then
        // rolls back.
        if (r == sql::Done && !c->commit()) r = sql::Failed;
        if (r != sql::Done) c->rollback();
    }
    if (r != sql::Done) {
        ctx.prompter().tell(QString(), QStringLiteral("수정 실패!"));
        return false;
    }
    return true;
}

bool deleteProduct(AppContext& ctx, const QString& typedCode, tables::Cursor* list, QString* select)
{
    const QString code = noBlanks(typedCode);
    // Set first, so that a refusal, a cancelled question or a failed delete leaves the typed code
    // as the one to make current.
    if (select) *select = code;
    if (!list) return false;
    const int saved = list->recno();
    QString previous, matched;
    bool first = true, found = false;
    // Finds the first row that begins with the code and remembers the row before it, as the place
    // to go once the product is gone. With 0001, 0002 and 0003 listed, 0002 gives 0001; the first
    // row has no predecessor and gives its own code. The `found` flag makes the remaining rows
    // pass without effect.
    list->scan([&](tables::Cursor& r) {
        if (found) return;
        const QString listed = r.trimmed(u"d14_code");
        if (productCodeMatches(listed, code)) {
            found = true;
            matched = first ? listed : previous;
            return;
        }
        previous = listed;
        first = false;
    });
    list->go(saved);
    if (!found) return false;
    // A prefix or an empty code matches a row of the list but names none to delete.
    const bool exact = !code.isEmpty() && codeInList(list, code);
    if (!exact) {
        ctx.prompter().tell(QString(), QStringLiteral("삭제된 자료가 없습니다!"), prompt::Icon::Stop);
        return false;
    }
    if (!ctx.prompter().confirm(QStringLiteral("삭제 확인"), code + QStringLiteral("를 삭제 합니까?"))) return false;
    // Removes the product from the database alone; `list` still holds the row until the caller
    // reads it again.
    if (ctx.sql().execute(ctx.state.nhnd, "delete from tovr140 where d14_code = ?c", QVariantMap{{"c", code}}) != sql::Done) {
        ctx.prompter().tell(QString(), QStringLiteral("삭제 실패!"), prompt::Icon::Stop);
        return false;
    }
    if (select) *select = matched;
    return true;
}

}  // namespace masterdata
