#pragma once
// Puts the console's parts together: the issue panel beside the plan list, the
// plan-entry page, the display-texts page, the vehicle pages and the status group,
// and the refresh turn of the plan-list page.
namespace shipment {

class ShipmentConsole;

void assembleConsole(ShipmentConsole& console);

}  // namespace shipment
