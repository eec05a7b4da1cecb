#pragma once
// The transport-firm list 운반회사: the clients of class 6 in an editable list in
// which F1 adds a firm; the choice goes into the form's Text10 and Text9.
#include "context/AppContext.h"

class QObject;

namespace masterdata {

// Runs the list through the context's modal runner under 운반회사.
void 운반회사(AppContext& ctx, QObject* form);

}  // namespace masterdata
