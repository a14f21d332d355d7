/*
 * Exposes a bike's parts to reflection and, on each update, orders a driver other than the hero
 * out when the bike is not `driving`.
 */
#include "kit/bike_components.h"

#include "engine/core/game_object.h"
#include "kit/vehicle_driver.h"

namespace kit {
using namespace engine;

void BikeComponents::Reflect(TypeBuilder<BikeComponents>& t) {
  t.base<Behaviour>()
      .field("handleTrigger", &BikeComponents::handleTrigger)
      .field("sitPoint", &BikeComponents::sitPoint)
      .field("driver", &BikeComponents::driver)
      .field("cameraViewSetting", &BikeComponents::cameraViewSetting)
      .field("driving", &BikeComponents::driving);
}

void BikeComponents::Update() {
  if (!driver || driving) return;
  if (driver->gameObject()->CompareTag("Player")) return;  // the hero gets off by itself
  // Repeated on every update for as long as `driver` stays set and `driving` false.
  OrderDriverOut(driver);
}

}  // namespace kit
