#pragma once
// Registration of the effect components (LineRenderer, ParticleSystem, LaserBeam).
namespace engine {

// Registers the effect components with the type registry; called once at start-up.
void RegisterFxTypes();

}  // namespace engine
