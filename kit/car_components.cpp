/*
 * Once a frame decides whether the character in the seat must get out, from the car's own fixtures
 * and the AIVehicle beside them.
 */
#include "kit/car_components.h"

#include "kit/ai_vehicle.h"
#include "kit/vehicle_driver.h"

namespace kit {
using namespace engine;

void CarComponents::Reflect(TypeBuilder<CarComponents>& t) {
  t.base<Behaviour>()
      .field("handleTrigger", &CarComponents::handleTrigger)
      .field("door", &CarComponents::door)
      .field("sitPoint", &CarComponents::sitPoint)
      .field("driver", &CarComponents::driver)
      .field("cameraViewSetting", &CarComponents::cameraViewSetting)
      .field("driving", &CarComponents::driving);
}

void CarComponents::Update() {
  if (!driver || driving) return;
  const AIVehicle* agent = GetComponent<AIVehicle>();
  // A car without an agent, or with one in another status such as `Player`, keeps its driver.
  if (agent && agent->vehicleStatus == VehicleStatus::AI) OrderDriverOut(driver);
}

}  // namespace kit
