/*
 * Places the camera once per LateUpdate, either behind the target along a smoothed heading or at
 * one of the switchable view transforms. OnEnable only sets a flag; LateUpdate sees it, or a
 * changed target, and then resets `yaw_` and `view_`. The heading keeps being smoothed while a
 * fixed view is shown, so going back to the follow view needs no catching up.
 */
#include "kit/vehicle_camera.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace kit {
using namespace engine;

namespace {
constexpr float kRad2Deg = 57.29577951f;

float Heading(const Transform& t) {
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

// The shortest turn from `from` to `to`, degrees in (-180, 180].
float DeltaAngle(float from, float to) {
  // From 350 to 10, fmod gives -340 and the last step makes it 20, a short turn through north.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
}  // namespace

void VehicleCamera::Reflect(TypeBuilder<VehicleCamera>& t) {
  t.base<Behaviour>()
      .field("target", &VehicleCamera::target)
      .field("distance", &VehicleCamera::distance)
      .field("height", &VehicleCamera::height)
      .field("Angle", &VehicleCamera::Angle)
      .field("rotationDamping", &VehicleCamera::rotationDamping)
      .field("cameraSwitchView", &VehicleCamera::cameraSwitchView)
      .method("SwitchView", &VehicleCamera::SwitchView);
}

void VehicleCamera::OnEnable() { reseed_ = true; }

void VehicleCamera::SwitchView() {
  const int views = static_cast<int>(cameraSwitchView.size()) + 1;
  view_ = (view_ + 1) % views;
}

void VehicleCamera::LateUpdate() {
  Transform* t = target.get();
  if (!t) {
    followed_.Reset();
    return;
  }
  if (reseed_ || followed_.get() != t) {
    followed_ = t;
    reseed_ = false;
    view_ = 0;
    yaw_ = Heading(*t);
  } else {
    const float dt = Time::deltaTime();
    // The exponential keeps the turn rate independent of the frame length: at damping 3 a 0.1 s
    // frame closes about 26% of the gap, and so do two frames of 0.05 s.
    const float share = rotationDamping > 0 ? 1.0f - std::exp(-rotationDamping * dt) : 1.0f;
    yaw_ += DeltaAngle(yaw_, Heading(*t)) * share;
  }
  // The list is public and may have shrunk since SwitchView ran, so the index is checked before it
  // is used.
  if (view_ > static_cast<int>(cameraSwitchView.size())) view_ = 0;
  if (view_ > 0)
    if (Transform* fixed = cameraSwitchView[static_cast<size_t>(view_ - 1)].get()) {
      transform()->SetPositionAndRotation(fixed->position(), fixed->rotation());
      return;
    }
  const Vec3 behind = math::Euler(0, yaw_, 0) * Vec3(0, 0, -distance);
  transform()->SetPositionAndRotation(t->position() + behind + Vec3(0, height, 0), math::Euler(Angle, yaw_, 0));
}

}  // namespace kit
