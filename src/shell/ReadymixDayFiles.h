#pragma once
// The ready-mix edition's day files: their names for a date, and making them from the
// templates that the local-table definitions hold.
#include "common/WorkFolder.h"

#include <QDate>
#include <QString>

namespace shell {

// The templates and fixed files (definitions in localTables()).
inline constexpr const char* kWaybillDayTemplate = "SODBF\\SONGJANG.DBF";
inline constexpr const char* kPlanDayTemplate = "YEDBF\\YEJUNG.DBF";
inline constexpr const char* kWorkingCopyTemplate = "SEDBF\\IM_SONG.DBF";
inline constexpr const char* kWorkingCopy = "SODBF\\IM_SONG.DBF";
inline constexpr const char* kReadymixCars = "MADBF\\CARNO.DBF";

// SODBF\SO<yymmdd>.DBF and YEDBF\YE<yymmdd>.DBF.
QString waybillDayFile(const QDate& day);
QString planDayFile(const QDate& day);

// Makes the day's files that are missing: the waybill file empty, the plan file with one
// blank plan numbered 1; a missing template is first made from its definition. Existing
// files are left as they are. Throws tables::Error when a file cannot be made.
void makeReadymixDayFiles(const WorkFolder& folder, const QDate& day);
// Puts a fresh copy of the working-copy template over SODBF\IM_SONG.
void renewWorkingCopy(const WorkFolder& folder);

}  // namespace shell
