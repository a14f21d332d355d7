#pragma once
// VehicleDriver: what the kit asks of a character sitting in one of its vehicles. Game
// components on the driver's object implement it; the kit calls every one of them, and
// nothing happens when there is none (a plain object on the seat).
//
// AbandonVehicle: the vehicle is no longer driven (a hit stopped it) while its traffic agent
// still drives it, so the driver gets out; the game's agents then go for the hero.
#include "engine/core/transform.h"

namespace kit {

class VehicleDriver {
 public:
  virtual ~VehicleDriver() = default;
  virtual void AbandonVehicle() = 0;
};

// The driver rule's last step: every VehicleDriver on `driver`'s object is told to get out,
// the driver is unparented (keeping where it is) and the fixtures forget it (`driver` empties).
void OrderDriverOut(engine::Ref<engine::Transform>& driver);

}  // namespace kit
