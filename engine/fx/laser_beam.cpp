/*
 * Keeps a beam's length and flicker up to date and derives its end points and width from them.
 * OnEnable adds the beam to its world's FxSystem list and OnDisable takes it out. Tick stores the
 * measured length, so EndPoint and length() report the value from the latest Tick, not a fresh ray
 * cast.
 */
#include "engine/fx/laser_beam.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/fx/fx_system.h"

namespace engine {

void LaserBeam::Reflect(TypeBuilder<LaserBeam>& t) {
  t.base<Behaviour>()
      .property("maxLength", &LaserBeam::maxLength, &LaserBeam::SetMaxLength)
      .field("width", &LaserBeam::width)
      .field("color", &LaserBeam::color)
      .field("coreColor", &LaserBeam::coreColor)
      .field("pulse", &LaserBeam::pulse);
}

void LaserBeam::OnEnable() {
  // The list holds a plain pointer to this beam, so OnDisable has to remove it again.
  FxSystem::Add(FxSystem::Of(world()).beams_, this);
  // Forgets a length measured before the beam was switched off, so it starts at full length until
  // the next Tick.
  length_ = maxLength_;
}
void LaserBeam::OnDisable() { FxSystem::Remove(FxSystem::Of(world()).beams_, this); }

Vec3 LaserBeam::StartPoint() const { return transform()->position(); }
Vec3 LaserBeam::EndPoint() const { return StartPoint() + transform()->forward() * length_; }

float LaserBeam::CurrentWidth() const {
  float p = math::Clamp01(pulse);
  // Two incommensurate waves, so the flicker does not look periodic.
  float wave = 0.5f * (std::sin(phase_ * 31.0f) + std::sin(phase_ * 47.0f + 1.3f));
  // The wave stays within -1..1, so width 0.12 with pulse 0.15 varies between 0.102 and 0.138.
  return width * (1.0f + p * wave);
}

void LaserBeam::Tick(float dt) {
  phase_ += dt;
  // Keeps the phase small, because a large float could no longer resolve the small dt steps.
  if (phase_ > 1000.0f) phase_ -= 1000.0f;
  length_ = maxLength_;
  if (const BeamRaycaster& cast = FxSystem::beamRaycaster()) {
    Vec3 dir = transform()->forward();
    float d = cast(StartPoint(), dir, maxLength_);
    // A non-finite distance, such as infinity for no hit, leaves the full length set above.
    if (std::isfinite(d)) length_ = math::Clamp(d, 0.0f, maxLength_);
  }
}

}  // namespace engine
