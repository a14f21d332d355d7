/*
 * Emits particles from the object's transform and then ages, moves and removes them in Simulate.
 * Play and Stop mostly set flags, and the scheduled emission happens in the next Simulate. Two
 * flags describe the state: emitting_ means new particles are due, while playing_ also covers the
 * time in which the last ones die out. Emission of either kind, timed or by burst, goes through
 * Emit, which enforces maxParticles.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.base<Behaviour>()
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
      .field("fadeOut", &ParticleSystem::fadeOut)
      .field("additive", &ParticleSystem::additive)
      .method("Play", &ParticleSystem::Play)
      .method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
      .method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::OnEnable() {
  FxSystem::Add(FxSystem::Of(world()).particles_, this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Clearing empties the list, which also lets Stop reset playing_, so a later Play starts afresh.
  Stop(true);
  FxSystem::Remove(FxSystem::Of(world()).particles_, this);
}

void ParticleSystem::Play() {
  // A system that has stopped emitting but still has live particles passes this test, so Play can
  // restart it without removing them.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  burstDue_ = true;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  burstDue_ = false;
  if (clear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  RandomGenerator& rng = world().random();
  const Transform* t = transform();
  // A direction inside the cone around forward: uniform over the cap's solid angle.
  float cone = math::Clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad;
  // Drawing the cosine evenly avoids crowding near the axis. An angle of 0 gives cosTheta 1,
  // straight forward; 180 gives 1 - 2u, the whole sphere.
  float cosTheta = 1.0f - rng.Value() * (1.0f - std::cos(cone));
  // Rounding can push the difference slightly below zero, which would make the root NaN.
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = rng.Value() * 2.0f * kPi;
  Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  Particle p;
  p.position = t->position();
  p.velocity = t->TransformDirection(local) * startSpeed;
  p.size = startSize;
  // The minimum keeps the age / lifetime divisions in CurrentSize and CurrentColor away from zero.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.color = startColor;
  particles_.push_back(p);
}

// Existing particles move before new ones are emitted, so a new particle is first drawn at its
// birth position with age 0.
void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the particles already alive.
  const Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (emitting_) {
    if (burstDue_) {
      Emit(burstCount);
      burstDue_ = false;
    }
    const float cycle = std::max(duration, 1e-3f);
    float emitTime = dt;
    float newTime = time_ + dt;
    // The last step of a single cycle emits just for the time left: at time 0.95 of duration 1, a
    // dt of 0.1 counts as 0.05.
    if (!looping && newTime >= cycle) emitTime = std::max(0.0f, cycle - time_);
    // Carries the fraction between frames. At rate 20 and dt 0.03, the first step owes 0.6 and
    // emits nothing; the second reaches 1.2, emits one and keeps 0.2.
    emitCarry_ += emitTime * std::max(emissionRate, 0.0f);
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (newTime >= cycle) {
      if (looping) {
        // Keeps the overshoot, so cycles do not drift: 1.02 with a cycle of 1 continues at 0.02.
        newTime = std::fmod(newTime, cycle);
        if (burstCount > 0) Emit(burstCount);
      } else {
        newTime = cycle;
        emitting_ = false;
      }
    }
    time_ = newTime;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  float t = math::Clamp01(p.age / p.lifetime);
  // Size 0.3 with multiplier 2 is 0.45 at half life.
  return p.size * math::LerpUnclamped(1.0f, endSizeMultiplier, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.color;
  if (fadeOut) c.a *= 1.0f - math::Clamp01(p.age / p.lifetime);
  return c;
}

}  // namespace engine
