#pragma once
// FxSystem: the effects of a world (line renderers, particle systems, laser beams).
// Particles are game state: they are simulated here in every world, headless or not, with
// the frame's scaled time. The renderer only reads what this system holds.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class LineRenderer;
class ParticleSystem;
class LaserBeam;

// Distance along a ray to the first surface, or `maxDistance` when nothing is struck.
// origin and direction in world space; direction has unit length.
using BeamRaycaster = std::function<float(const Vec3& origin, const Vec3& direction, float maxDistance)>;

class FxSystem : public Subsystem {
 public:
  // The effects of `world`, created on first use.
  static FxSystem& Of(World& world);

  void Animate(float dt) override;

  // Live, enabled effects in the order they were switched on.
  std::vector<LineRenderer*> Lines() const;
  std::vector<ParticleSystem*> ParticleSystems() const;
  std::vector<LaserBeam*> Beams() const;

  // Lets beams stop at the first surface (the app installs a physics ray cast); without one
  // a beam is always drawn at its maximum length.
  static void SetBeamRaycaster(BeamRaycaster raycaster);
  static const BeamRaycaster& beamRaycaster();

 private:
  friend class LineRenderer;
  friend class ParticleSystem;
  friend class LaserBeam;
  template <class T>
  static void Add(std::vector<Ref<T>>& list, T* item);
  template <class T>
  static void Remove(std::vector<Ref<T>>& list, T* item);

  std::vector<Ref<LineRenderer>> lines_;
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Ref<LaserBeam>> beams_;
};

}  // namespace engine
