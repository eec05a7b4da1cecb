#pragma once
// The update check at start-up: when the published version differs from the one
// recorded in SampleApp.ini, record it, tell the operator, start the updater and
// end; after an update, show the updater's notes in update.dat once.
#include "context/AppContext.h"

#include <QString>

// Settings of the build: the supplier's firm name and support telephone number.
#ifndef SUPPLIER_FIRM_NAME
#define SUPPLIER_FIRM_NAME "(주)한결정보시스템"
#endif
#ifndef SUPPLIER_SUPPORT_TEL
#define SUPPLIER_SUPPORT_TEL "고객지원 031-000-0000"
#endif

namespace shell {

QString supplierFirmName();
QString supplierSupportTel();

inline constexpr const char* kVersionFile = "SampleApp.ini";
inline constexpr const char* kUpdateNotes = "update.dat";
inline constexpr const char* kUpdater = "appupdate.exe";

// The step the start-ups call. False when the updater was started and the program
// is to end now.
bool sampleappmain(AppContext& ctx, int timeoutMs = 10000);
// Compares the versions; false when the program is to end for the update.
bool checkfornewversion(AppContext& ctx, int timeoutMs = 10000);

}  // namespace shell
