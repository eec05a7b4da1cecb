#pragma once
// The plan-entry boxes the client and site pickers read and fill (found by name in
// the container).
#include "masterdata/PlanEntryPickers.h"

#include <QString>

class QWidget;

namespace masterdata {

// Picks with the text of the container's 거래처명 (mode 'ger') or 현장명 ('hyun'), or
// of `box`, while the form's Timer3 is stopped, and writes the choice into the
// container's boxes; `edition` is not used. A list that shows no row writes nothing back.
void 출하예정입력(AppContext& ctx, QWidget* form, QWidget* container, QWidget* box, const QString& mode,
                  const QString& edition = {}, const QString& clientCode = {});

// Picks as 출하예정입력1 above; a client goes to the target's 거래처코드 and 거래처명 (on
// the ready-mix plan panel Text18 and Text19), a site to 현장코드 and 현장명 (Text20 and
// Text21). False when nothing matched.
bool 출하예정입력1(AppContext& ctx, const QString& search, QWidget* target, const QString& mode = QStringLiteral("ger"));

}  // namespace masterdata
