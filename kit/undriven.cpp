/*
 * Marks a struck car or bike as undriven in two places, its fixtures and its traffic agent.
 */
#include "kit/undriven.h"

#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/bike_control.h"
#include "kit/car_components.h"
#include "kit/vehicle_control.h"

namespace kit {

bool LeaveUndriven(engine::GameObject& vehicle) {
  if (vehicle.GetComponent<VehicleControl>()) {
    if (auto* fixtures = vehicle.GetComponent<CarComponents>()) fixtures->driving = false;
  } else if (vehicle.GetComponent<BikeControl>()) {
    if (auto* fixtures = vehicle.GetComponent<BikeComponents>()) fixtures->driving = false;
  } else {
    return false;
  }
  // Fixtures and agent are both optional: a car that has neither still counts and returns true.
  if (auto* agent = vehicle.GetComponent<AIVehicle>()) agent->vehicleStatus = VehicleStatus::EmptyOn;
  return true;
}

}  // namespace kit
