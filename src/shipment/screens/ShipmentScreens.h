#pragma once
// The shipment screens the registry opens: the console FORMS\rodod.
class ScreenRegistry;

namespace shipment {

void registerShipmentScreens(ScreenRegistry& screens);

}  // namespace shipment
