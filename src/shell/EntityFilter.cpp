/*
 * Restricts rows to one legal entity in two parallel forms: a callback filter on the current work
 * area, and SQL condition text with named parameters. Both take their code from codeInForce, so
 * they follow the same `company_jong`. Callers of the SQL form bind entityParameters along with
 * the text.
 */
#include "shell/EntityFilter.h"

#include "platform/tables/DataSession.h"

namespace shell {

namespace {

// The entity code in force for views 1 and 2; empty for any other view.
QString codeInForce(const ProgramState& s)
{
    if (s.company_jong == 1) return s.V_법인코드;
    if (s.company_jong == 2) return QString::fromLatin1(kPartnerEntity);
    return {};
}

}  // namespace

QString entityNotEmptyCondition() { return QStringLiteral("TRIM(COALESCE(\"법인코드\", '')) <> ''"); }

QString entityCondition() { return QStringLiteral("\"법인코드\" = ?entity_code"); }

QString ownEntityCondition() { return QStringLiteral("\"법인코드\" = ?own_entity_code"); }

QVariantMap entityParameters(const ProgramState& state)
{
    return {{QStringLiteral("entity_code"), codeInForce(state).trimmed()},
            {QStringLiteral("own_entity_code"), state.V_법인코드.trimmed()}};
}

void 법인_filter(AppContext& ctx)
{
    tables::Cursor* area = ctx.data().current();
    if (!area) return;
    const int view = ctx.state.company_jong;
    if (view == 3) {
        area->clearFilter();
        return;
    }
    if (view != 1 && view != 2) return;
    const int field = area->field(u"법인코드");  // a clear error before the filter is set
    const QString code = codeInForce(ctx.state).trimmed();
    // The code is captured by value, so a later change of state takes effect when the filter is
    // set again.
    area->setFilter([code, field](const tables::Cursor& c) { return c.value(field).toString().trimmed() == code; });
}

void 법인구분_swhere(AppContext& ctx, int gub)
{
    ProgramState& s = ctx.state;
    const QString notEmpty = entityNotEmptyCondition();
    const bool oneEntity = s.company_jong == 1 || s.company_jong == 2;

    if (s.swherecustcode.isEmpty()) s.swherecustcode = notEmpty;
    else s.swherecustcode += QStringLiteral(" AND ") + notEmpty;

    if (gub == 1 || gub == 3) {
        // With `swherecustcode` empty and view 1, kind 1 gives the not-empty test AND the entity
        // test. Kinds 2 and 4 below assign instead of append, leaving the entity test alone.
        if (oneEntity) s.swherecustcode += QStringLiteral(" AND ") + entityCondition();
    } else if (gub == 2 || gub == 4) {
        if (oneEntity) s.swherecustcode = entityCondition();
        else if (s.company_jong == 3) s.swherecustcode = notEmpty;
    }
    // This text also uses ?own_entity_code, whatever the view, so that parameter has to be bound
    // whenever the column is selected.
    s.회사명구분 = QStringLiteral("CASE WHEN %1 THEN comname1 ELSE comname2 END AS \"회사구분\"")
                     .arg(ownEntityCondition());
}

void 법인_replace(AppContext& ctx)
{
    tables::Cursor* area = ctx.data().current();
    if (!area || area->eof()) return;
    const ProgramState& s = ctx.state;
    if (s.company_jong == 1 || s.company_jong == 2) area->replace(u"법인코드", codeInForce(s));
    // `hon` counts from 0 while `jepum_jong` counts from 1: 1 is stored as 0, 2 as 1.
    area->replace(u"hon", s.jepum_jong - 1);
}

}  // namespace shell
