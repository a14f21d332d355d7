#pragma once
// BikeControl: the bike controller (see WheeledControl for how it drives). The bike's
// RaycastVehicle keeps it upright and leans it into turns.
#include "kit/wheeled_control.h"

namespace kit {

class BikeControl : public WheeledControl {
 public:
  static void Reflect(engine::TypeBuilder<BikeControl>& t);

 protected:
  bool Driving() const override;
};

}  // namespace kit
