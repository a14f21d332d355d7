#pragma once
// VehicleControl: the car controller (see WheeledControl for how it drives). Its sound set
// `carSounds` holds the door sounds the boarding code plays.
#include "kit/wheeled_control.h"

namespace kit {

struct CarSounds {
  static void Reflect(engine::TypeBuilder<CarSounds>& t);

  engine::Ref<engine::AudioSource> openDoor;
  engine::Ref<engine::AudioSource> closeDoor;
};

class VehicleControl : public WheeledControl {
 public:
  static void Reflect(engine::TypeBuilder<VehicleControl>& t);

  CarSounds carSounds;

 protected:
  bool Driving() const override;
};

}  // namespace kit
