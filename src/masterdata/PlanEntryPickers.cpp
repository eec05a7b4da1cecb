/*
 * Turns part of a client or site name into one chosen row, by two routes. 출하예정입력 selects the
 * matches into a named work area, opens a list screen over it and takes the answer from wherever
 * the cursor stands when the screen returns. 출하예정입력1 filters a combined client-and-site list in
 * memory, copies the distinct rows to a work table and asks the prompter for an index into them.
 * In both, the mode "hyun" means sites and other modes mean clients, and no match gives nullopt.
 */
#include "masterdata/PlanEntryPickers.h"

#include "masterdata/Lookups.h"
#include "context/RegistryKeys.h"
#include "masterdata/PickLists.h"

#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DataRouting.h"

#include <map>

namespace masterdata {

namespace {

// Makes a cursor with the named columns and no rows, so the list screen and the later reads find
// their fields even when the query failed. The width of 10 is nominal, since no row is added here.
std::unique_ptr<tables::MemoryCursor> emptyOf(const QStringList& fields)
{
    tables::Structure s;
    for (const QString& f : fields) s.append({f, tables::FieldType::Character, 10});
    return std::make_unique<tables::MemoryCursor>(s);
}

}  // namespace

std::optional<PlanEntryPick> 출하예정입력(AppContext& ctx, const QString& mode, const QString& typed, const QString& clientCode)
{
    const bool sites = mode.trimmed().compare(QStringLiteral("hyun"), Qt::CaseInsensitive) == 0;
    // The pattern is bound as a value, and both statements below declare '!' as its escape
    // character; the two have to stay in step.
    const QString pattern = containsPattern(typed.trimmed());

    const QString alias = sites ? QStringLiteral("im_hyun") : QStringLiteral("im_ger");
    const int r = sites ? sql::selectInto(ctx.sql(), ctx.state.nhnd,
                                          "select * from tovr165 where d11_code = ?code and d16_cname like ?pat escape '!' order by d16_code desc",
                                          sql::lookupFrom({{"code", clientCode.trimmed()}, {"pat", pattern}}), ctx.data(), alias)
                        : sql::selectInto(ctx.sql(), ctx.state.nhnd, "select * from tovr110 where d11_cname like ?pat escape '!' order by d11_code",
                                          sql::lookupFrom({{"pat", pattern}}), ctx.data(), alias);
    // A failed query is turned into an empty list under the same alias, so it takes the same path
    // as a search without matches: the screen opens and nullopt is returned.
    if (r != sql::Done)
        sql::placeCursor(ctx.data(), alias,
                         emptyOf(sites ? QStringList{"d11_code", "d16_code", "d16_cname", "d16_tele", "d16_addr", "d16_15name", "d16_kiro"}
                                       : QStringList{"d11_code", "d11_cname", "d15_name"}));
    tables::Cursor* c = ctx.data().area(alias);
    // Taken before the screen opens, so it tells what the query found and not where the operator
    // left the cursor.
    const bool empty = !c || c->visibleCount() == 0;
    ctx.screens.open(keys::pickList(sites ? QStringLiteral("browse2") : QStringLiteral("browse1")), ctx);

    // An empty list chooses nothing.
    if (empty || !c || c->eof()) return std::nullopt;
    if (!sites) return PlanEntryPick{c->trimmed(u"d11_code"), c->trimmed(u"d11_cname"), {}};
    return PlanEntryPick{c->trimmed(u"d16_code"), c->trimmed(u"d16_cname"), c->trimmed(u"d16_tele")};
}

std::optional<PlanEntryPick> 출하예정입력1(AppContext& ctx, const QString& search, const QString& mode)
{
    const QString text = search.trimmed();
    const bool sites = mode.trimmed().compare(QStringLiteral("hyun"), Qt::CaseInsensitive) == 0;
    // Success is judged by the area im_ger and not by this call's result: without the area or its
    // 업체코드 column the scan is skipped, and the operator is told that nothing was found.
    shell::데이타처리(ctx, QStringLiteral("\"업체코드\", \"거래처명\", \"현장코드\", \"현장명\", \"전화번호\", \"주소\""), QStringLiteral("거래처정보"),
                      QString(), QStringLiteral("im_ger"), QStringLiteral("R"));

    struct Row {
        QString code, client, siteCode, site, tel, addr;
    };
    // The key also sets the order of the list: by client name, then by site name. When a pair
    // occurs twice, try_emplace keeps the row met first.
    std::map<std::pair<QString, QString>, Row> rows;  // by client name and site name
    tables::Cursor* all = ctx.data().area(QStringLiteral("im_ger"));
    // The fallback also guards the filter below: every text starts with an empty prefix, so an
    // empty class would leave out all rows.
    const QString publicClass = ctx.state.MG_관수.isEmpty() ? QStringLiteral("2") : ctx.state.MG_관수;
    if (all && all->fieldIndex(u"업체코드") >= 0) {
        all->scan([&](tables::Cursor& r) {
            Row row{r.trimmed(u"업체코드"), r.trimmed(u"거래처명"), r.trimmed(u"현장코드"), r.trimmed(u"현장명"), r.trimmed(u"전화번호"),
                    r.trimmed(u"주소")};
            // A plain, case-sensitive substring test; a blank search text is contained in every
            // name and so keeps all rows.
            if (!(sites ? row.site : row.client).contains(text)) return;
            if (row.code.startsWith(publicClass) || row.site.contains(QStringLiteral("NULL"))) return;
            rows.try_emplace({row.client, row.site}, row);
        });
        all->goTop();
    }

    const tables::Structure s{{"d11_code", tables::FieldType::Character, 10}, {"d11_cname", tables::FieldType::Character, 60},
                              {"현장코드", tables::FieldType::Character, 10},  {"현장명", tables::FieldType::Character, 100},
                              {"전화번호", tables::FieldType::Character, 30},  {"주소", tables::FieldType::Character, 100}};
    ctx.folder.makeFolder(u"temp");
    // Closes the table a former search may have left open under this alias before its file is
    // created anew.
    ctx.data().close(QStringLiteral("imhyun_disp"));
    const QString path = ctx.folder.resolve(u"temp\\imhyun_disp.dbf");
    try {
        // The table is written before the check for no matches, so an unsuccessful search leaves
        // it empty instead of holding the rows of the search before.
        tables::Table::create(path, s);
        tables::Table& t = ctx.data().openTable(0, QStringLiteral("imhyun_disp"), path);
        for (const auto& [key, r] : rows)
            t.appendRecord({{"d11_code", r.code}, {"d11_cname", r.client}, {"현장코드", r.siteCode}, {"현장명", r.site},
                            {"전화번호", r.tel}, {"주소", r.addr}});
        t.goTop();
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return std::nullopt;
    }
    if (rows.empty()) {
        ctx.prompter().tell(QStringLiteral("확인"), QStringLiteral("찾는거래처가 없습니다!"), prompt::Icon::Question);
        return std::nullopt;
    }
    prompt::PickList list;
    list.title = QStringLiteral(" > 거래처 자료  < ");
    list.headers = QStringList{" 거래처코드 ", " 거래처 명 "};
    list.place = screenCells(21, 45, 55, 180);
    // List rows, these pointers and the records of imhyun_disp all follow the map's order, so one
    // index serves for all three. The pointers stay valid because the map is not changed any more.
    std::vector<const Row*> order;
    for (const auto& [key, r] : rows) {
        list.rows.append({r.code, r.client});
        order.push_back(&r);
    }
    int chosen = ctx.prompter().pick(list);
    // Index 0 exists here, as an empty result has already returned.
    if (chosen < 0 || chosen >= int(order.size())) chosen = 0;  // closing the window is a choice too
    tables::Cursor* t = ctx.data().area(QStringLiteral("imhyun_disp"));
    if (t) {
        t->goTop();
        // The index counts from 0 and the table starts at its first record: choice 2 skips two and
        // lands on the third.
        t->skip(chosen);
    }
    // A site pick gives the chosen row's site, a client pick its client.
    if (sites) return PlanEntryPick{order[chosen]->siteCode, order[chosen]->site, order[chosen]->tel};
    return PlanEntryPick{order[chosen]->code, order[chosen]->client, {}};
}

}  // namespace masterdata
