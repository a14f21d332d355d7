/*
 * Registers the three effect components under the names that scene files give in their "type"
 * entries.
 */
#include "engine/fx/fx_types.h"

#include "engine/fx/laser_beam.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"

namespace engine {

void RegisterFxTypes() {
  auto& r = TypeRegistry::Get();
  r.Register<LineRenderer>("LineRenderer");
  r.Register<ParticleSystem>("ParticleSystem");
  r.Register<LaserBeam>("LaserBeam");
}

}  // namespace engine
