#pragma once
// Client and site pickers of the plan entry: part of a name lists the matching
// clients or sites and the operator chooses one. The plan-entry boxes they fill are
// in screens/PlanEntryBoxes.h.
#include "context/AppContext.h"

#include <QString>

#include <optional>

namespace masterdata {

// The row chosen: the client's or the site's code and name, and for a site its phone.
struct PlanEntryPick {
    QString code, name, tel;
};

// mode 'ger': the clients whose name holds `typed`, in browse1; 'hyun': the sites of
// `clientCode` whose name holds it, in browse2. The list opens through the context's
// screen registry (FORMS\browse1, FORMS\browse2). None when the list showed no row.
std::optional<PlanEntryPick> 출하예정입력(AppContext& ctx, const QString& mode, const QString& typed,
                                          const QString& clientCode = {});

// The ready-mix client picker over the client-and-site list 거래처정보: rows whose
// client name ('ger') or site name ('hyun') contains the text, public-sector
// clients and "NULL" sites left out, one row per client and site name, into
// temp\imhyun_disp, chosen in the prompter's pick list. The choice is the row's client
// ('ger') or its site code, site name and phone ('hyun'). None when nothing matched.
std::optional<PlanEntryPick> 출하예정입력1(AppContext& ctx, const QString& search, const QString& mode = QStringLiteral("ger"));


}  // namespace masterdata
