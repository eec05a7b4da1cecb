#pragma once
// SONG_PRT: issues the waybill of the load in the unit-1 queue row at `ip_pos`
// (the console's issue buffer, row 1): counts it on its plan, numbers and stores
// the waybill in one transaction on the shipment connection, fills song_prt and
// prints it.
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QString>

#include <optional>

namespace waybill {

inline const QString kSameCarAndTime = QStringLiteral("차번호와 시간이 동일 하면 안됩니다!");
inline const QString kStoredNotPrinted =
    QStringLiteral("송장 %1 번은 저장되었으나 인쇄하지 못했습니다. 재발행으로 다시 인쇄하십시오.");

struct IssueRequest {
    // The plan chosen in the console. Without it the queue row's plan number
    // under the station's entity is meant.
    std::optional<shipment::PlanKey> plan;
    // The plan's running collected amount `gol` (the ribbon edition); the
    // ready-mix edition keeps the aggregate name there.
    bool writePlanGol = true;
};

enum class IssueStatus { Issued, Duplicate, Failed };

struct IssueResult {
    IssueStatus status = IssueStatus::Failed;
    int cono = 0;
    shipment::PlanKey plan;    // the plan the load was counted on
    bool planCreated = false;
    bool printed = false;      // printed or previewed
    bool printFailed = false;  // stored, but the buffer fill or the print failed (the operator is told)
    QString error;             // the message shown on failure
};

IssueResult SONG_PRT(AppContext& ctx, const IssueRequest& request = {});

}  // namespace waybill
