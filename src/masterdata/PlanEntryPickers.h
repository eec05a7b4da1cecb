#pragma once
// Client and site pickers of the plan entry: part of a name and Enter lists the
// matching clients or sites in browse1 or browse2 and writes the choice into the
// caller's plan-entry fields (found by name in the container).
#include "context/AppContext.h"

#include <QString>

class QWidget;
class RibbonStyle;

namespace masterdata {

// mode 'ger' (clients) or 'hyun' (sites of `clientCode`); `edition` is not used.
// A list that shows no row writes nothing back.
void 출하예정입력(AppContext& ctx, QWidget* form, QWidget* container, QWidget* box, const QString& mode,
                  const QString& edition = {}, const QString& clientCode = {}, RibbonStyle* style = nullptr);

// The ready-mix client picker over the client-and-site list 거래처정보: rows whose
// client name ('ger') or site name ('hyun') contains the text, public-sector
// clients and "NULL" sites left out, one row per client and site name, into
// temp\imhyun_disp; the choice goes to the target's 거래처코드 and 거래처명 (or,
// on the ready-mix plan panel, Text18 and Text19). False when nothing matched.
bool 출하예정입력1(AppContext& ctx, const QString& search, QWidget* target, const QString& mode = QStringLiteral("ger"));

// Creates the client-and-site view 거래처정보 in the embedded sales database.
void ensureClientSiteView(AppContext& ctx);

}  // namespace masterdata
