#pragma once
// 미수금계산: a client's credit figures of the working year and its sales staff
// member's name, written into one plan (여신금액, 여신잔액, chkman).
#include "context/AppContext.h"

#include <QString>

namespace shipment {

// The plan is that of the working date with number `ccode` and kind `hhon`. The
// figures come from the quality database (nhnd2). When any read fails nothing is
// written; returns 1 when the plan was written, negative otherwise.
int 미수금계산(AppContext& ctx, const QString& clientCode);

}  // namespace shipment
