/*
 * Supplies the car's part of WheeledControl: its door sounds as reflected fields and its source
 * for the driven state.
 */
#include "kit/vehicle_control.h"

#include "engine/core/game_object.h"
#include "kit/car_components.h"

namespace kit {
using namespace engine;

void CarSounds::Reflect(TypeBuilder<CarSounds>& t) {
  t.field("openDoor", &CarSounds::openDoor).field("closeDoor", &CarSounds::closeDoor);
}

void VehicleControl::Reflect(TypeBuilder<VehicleControl>& t) {
  t.base<WheeledControl>().field("carSounds", &VehicleControl::carSounds);
}

// Without CarComponents the car counts as undriven, so an agent in `AI` gets the stop request.
bool VehicleControl::Driving() const {
  const CarComponents* c = GetComponent<CarComponents>();
  return c && c->driving;
}

}  // namespace kit
