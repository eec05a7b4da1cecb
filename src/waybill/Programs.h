#pragma once
// Puts the waybill programs into the context's program registry, so that the
// console and the panel routines run them by name.
#include "context/AppContext.h"
#include "shipment/PlanRecord.h"

#include <QStringList>

#include <optional>

namespace waybill {

void registerPrograms(AppContext& ctx);

// A plan key as the registry passes it: date yyyy.mm.dd, kind, number, entity, plant code.
QStringList planKeyTexts(const shipment::PlanKey& key);
std::optional<shipment::PlanKey> planKeyFromTexts(const QStringList& texts);

}  // namespace waybill
