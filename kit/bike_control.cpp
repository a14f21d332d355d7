/*
 * Ties a bike's controller to the `driving` flag of the BikeComponents on the same object.
 */
#include "kit/bike_control.h"

#include "engine/core/game_object.h"
#include "kit/bike_components.h"

namespace kit {
using namespace engine;

void BikeControl::Reflect(TypeBuilder<BikeControl>& t) { t.base<WheeledControl>(); }

bool BikeControl::Driving() const {
  const BikeComponents* c = GetComponent<BikeComponents>();
  // A bike without BikeComponents counts as undriven.
  return c && c->driving;
}

}  // namespace kit
