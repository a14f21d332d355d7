#pragma once
// ParticleSystem: emits camera-facing billboard particles (wind, sparks, smoke, explosions).
// Particles live in world space once emitted and are simulated by FxSystem every frame with
// the scaled frame time, headless or not. Switching the component or its object off stops it
// and clears its particles.
//
// Scene form: {"type": "ParticleSystem", "fields": {"duration": 1, "looping": false,
//   "playOnAwake": true, "emissionRate": 20, "burstCount": 30, "startSpeed": 4, "startSize": 0.3,
//   "startLifetime": 1.5, "startColor": [1, 0.6, 0.2, 1], "gravityModifier": 0.5,
//   "coneAngle": 25, "maxParticles": 500, "endSizeMultiplier": 2, "fadeOut": true,
//   "additive": true}}
// Particles leave along the object's forward (+Z) inside a cone of `coneAngle` degrees
// (180 for every direction).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

struct Particle {
  Vec3 position{0.0f};  // world space
  Vec3 velocity{0.0f};  // metres per second
  float size = 1;       // metres, at birth
  float lifetime = 1;   // seconds it lives
  float age = 0;        // seconds lived
  Color color;
};

class ParticleSystem : public Behaviour {
 public:
  static void Reflect(TypeBuilder<ParticleSystem>& t);

  float duration = 5;        // seconds of one emission cycle
  bool looping = true;       // start the next cycle when one ends
  bool playOnAwake = true;   // Play whenever switched on (object activated, component enabled)
  float emissionRate = 10;   // particles per second while emitting
  int burstCount = 0;        // particles emitted at once at the start of each cycle
  float startSpeed = 5;      // metres per second
  float startSize = 1;       // metres
  float startLifetime = 5;   // seconds
  Color startColor = Color::White();
  float gravityModifier = 0;  // multiples of 9.81 m/s² downward
  float coneAngle = 25;       // degrees off forward, 0..180
  int maxParticles = 1000;    // emission pauses at this many live particles
  float endSizeMultiplier = 1;  // size at the end of life relative to birth
  bool fadeOut = true;          // alpha falls to 0 over the life
  bool additive = false;        // drawn glowing (added) rather than alpha blended

  // Starts emitting from the beginning of a cycle; nothing happens when already playing.
  void Play();
  // Stops emitting; live particles finish their lives unless `clear` removes them now.
  void Stop(bool clear);
  void Stop() { Stop(false); }
  // Removes every live particle.
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  // True from Play until emission has ended (Stop, or the end of a cycle that does not loop)
  // and the last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_; }
  float time() const { return time_; }  // seconds into the current cycle
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by `dt` seconds of game time (FxSystem calls it once per frame).
  void Simulate(float dt);

  // Size and colour of a particle now, as drawn.
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();

  std::vector<Particle> particles_;
  float time_ = 0;
  float emitCarry_ = 0;  // fraction of a particle owed by the emission rate
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDue_ = false;
};

}  // namespace engine
