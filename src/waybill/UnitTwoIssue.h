#pragma once
// song2_prt: issues the waybill of the load in the unit-2 queue row at `ip_pos2`.
// The plan update, the number and the songjang row are one write transaction on
// the shipment connection; then SONG2_PRT is filled and printed, and the row is
// handed over in temp\tsong_prt.
#include "context/AppContext.h"

#include <QString>
#include <QTime>

namespace waybill {

inline const QString kUnitTwoIssued = QStringLiteral("2 호기 이미 발행되었습니다.");
// The handover table, written afresh at each issue.
inline const QString kHandoverTable = QStringLiteral("temp\\tsong_prt.dbf");

enum class UnitTwoStatus { Issued, AlreadyIssued, NoLoad, Failed };

struct UnitTwoResult {
    UnitTwoStatus status = UnitTwoStatus::Failed;
    int cono = 0;
    bool planFound = false;
    bool printed = false;  // printed, previewed or sent as plain text
    QString error;         // the message shown on failure
};

// The load's time for an empty or '-' queue time: `now` plus `spc_time` minutes
// (leading digits; none gives 0) as HHMM, the hour not wrapped at midnight.
QString unitTwoTime(const QTime& now, const QString& spc_time);

UnitTwoResult song2_prt(AppContext& ctx);

}  // namespace waybill
