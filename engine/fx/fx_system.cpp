/*
 * Keeps the lists of a world's line renderers, particle systems and laser beams and advances the
 * latter two each time Animate runs. The lists hold handles, not owners, and Live turns them into
 * plain pointers, leaving out components that are gone.
 */
#include "engine/fx/fx_system.h"

#include <algorithm>

#include "engine/fx/laser_beam.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"

namespace engine {

namespace {
// One ray caster serves all worlds. As a local static it is created on first use, so it does not
// depend on the order in which globals are set up.
BeamRaycaster& RaycasterSlot() {
  static BeamRaycaster r;
  return r;
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (const Ref<T>& r : list)
    if (T* t = r.get()) out.push_back(t);
  return out;
}
}  // namespace

FxSystem& FxSystem::Of(World& world) {
  auto* s = world.GetSubsystem<FxSystem>();
  return s ? *s : *world.AddSubsystem<FxSystem>();
}

// Adding an item twice keeps its first place, so an effect is not advanced twice per call.
template <class T>
void FxSystem::Add(std::vector<Ref<T>>& list, T* item) {
  // Drop handles of components that went away without switching off (world teardown).
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(Ref<T>(item));
}

template <class T>
void FxSystem::Remove(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r == item; });
}

// The template bodies are visible only in this source file, so each effect type needs its
// instances here, or calls from other sources would not link.
template void FxSystem::Add(std::vector<Ref<LineRenderer>>&, LineRenderer*);
template void FxSystem::Remove(std::vector<Ref<LineRenderer>>&, LineRenderer*);
template void FxSystem::Add(std::vector<Ref<ParticleSystem>>&, ParticleSystem*);
template void FxSystem::Remove(std::vector<Ref<ParticleSystem>>&, ParticleSystem*);
template void FxSystem::Add(std::vector<Ref<LaserBeam>>&, LaserBeam*);
template void FxSystem::Remove(std::vector<Ref<LaserBeam>>&, LaserBeam*);

void FxSystem::Animate(float dt) {
  // Copies: an effect's code never changes these lists, but a copy costs nothing here.
  for (ParticleSystem* p : Live(particles_)) p->Simulate(dt);
  for (LaserBeam* b : Live(beams_)) b->Tick(dt);
}

std::vector<LineRenderer*> FxSystem::Lines() const { return Live(lines_); }
std::vector<ParticleSystem*> FxSystem::ParticleSystems() const { return Live(particles_); }
std::vector<LaserBeam*> FxSystem::Beams() const { return Live(beams_); }

void FxSystem::SetBeamRaycaster(BeamRaycaster raycaster) { RaycasterSlot() = std::move(raycaster); }
const BeamRaycaster& FxSystem::beamRaycaster() { return RaycasterSlot(); }

}  // namespace engine
