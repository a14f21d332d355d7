/*
 * Empties a seat in a fixed order: callbacks, unparenting, then the reference.
 */
#include "kit/vehicle_driver.h"

#include "engine/core/game_object.h"

namespace kit {
using namespace engine;

void OrderDriverOut(Ref<Transform>& driver) {
  Transform* d = driver.get();
  if (!d) return;
  for (VehicleDriver* v : d->gameObject()->GetComponents<VehicleDriver>()) v->AbandonVehicle();
  // Read again, because an AbandonVehicle implementation may have destroyed the driver.
  if (Transform* still = driver.get()) still->SetParent(nullptr, true);
  driver.Reset();
}

}  // namespace kit
