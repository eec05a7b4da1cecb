#pragma once
// The legal-entity choice of the installation (`company_jong`): a row filter on
// the current work area, the same restriction as condition text for callers'
// own queries, and the stamp on a new row.
#include "context/AppContext.h"

#include <QString>
#include <QVariantMap>

namespace shell {

// Entity code of the partner entity.
inline constexpr const char* kPartnerEntity = "002";

// Filters the current work area by `법인코드`: 1 the own entity, 2 the partner
// entity; 3 (all) clears an earlier filter; other values change nothing.
void 법인_filter(AppContext& ctx);

// Writes `swherecustcode` and `회사명구분` for a query of kind `gub` (1 to 4). The
// texts are SQL expressions for local queries; the codes they compare with are the named
// parameters ?entity_code and ?own_entity_code, which the caller binds from
// entityParameters. No code stands in the text.
void 법인구분_swhere(AppContext& ctx, int gub);

// Stamps the current row of the current work area: `법인코드` by the entity view
// (kept for 3) and `hon` = `jepum_jong` - 1.
void 법인_replace(AppContext& ctx);

// The pieces of 법인구분_swhere's text: an entity code is given; the row is of the entity in
// force (?entity_code); the row is of the own entity (?own_entity_code).
QString entityNotEmptyCondition();
QString entityCondition();
QString ownEntityCondition();
// The values of the parameters above for the state as it is now.
QVariantMap entityParameters(const ProgramState& state);

}  // namespace shell
