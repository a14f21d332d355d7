#include "kit/player_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/bike_control.h"
#include "kit/car_components.h"
#include "kit/game_control.h"
#include "kit/node.h"
#include "kit/spawner.h"
#include "kit/vehicle_camera.h"
#include "kit/vehicle_control.h"
#include "kit/ways_control.h"

namespace kit {
using namespace engine;

namespace {

// Straight up or down the look-at has no heading; stay a degree short of it.
constexpr float kPitchLimit = 89.0f;
// Ignored colliders (the target's own) are stepped past and the sweep goes on; a handful is
// plenty for a character with a few body parts.
constexpr int kMaxSkippedHits = 8;
constexpr float kSkipMargin = 1e-3f;

Vec3 ViewForward(float pitch, float yaw) { return math::Euler(pitch, yaw, 0) * Vec3(0, 0, 1); }

// Heading of a transform's forward, degrees; its roll and pitch (wall crawling) do not count.
float Heading(const Transform& t) {
  Vec3 f = t.forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return t.eulerAngles().y;
  return std::atan2(f.x, f.z) * kRad2Deg;
}

// The target's own colliders: those on it or below it, and those of a body that carries it.
bool IsOwn(const Transform& target, const Collider* c) {
  if (!c) return false;
  if (c->transform()->IsChildOf(target)) return true;
  const Rigidbody* body = c->attachedRigidbody();
  return body && target.IsChildOf(*body->transform());
}

// Halving steps for the ball that fits at the pivot: a millimetre or so of a 0.3 m ball.
constexpr int kFitSteps = 8;

// How far the corners of the near plane are from the eye: a ball of this radius holds the whole
// near plane.
float NearPlaneReach(const Camera& c) {
  const float n = std::max(c.nearClipPlane, 0.0f);
  const float t = std::tan(std::clamp(c.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
  const float a = c.aspect();
  return n * std::sqrt(1.0f + t * t * (1.0f + a * a));
}

}  // namespace

void PlayerCamera::Reflect(TypeBuilder<PlayerCamera>& t) {
  t.base<Behaviour>()
      .field("target", &PlayerCamera::target)
      .field("targetOffset", &PlayerCamera::targetOffset)
      .field("pivotHeight", &PlayerCamera::pivotHeight)
      .field("touchField", &PlayerCamera::touchField)
      .field("touchSensitivity", &PlayerCamera::touchSensitivity)
      .field("mouseSensitivity", &PlayerCamera::mouseSensitivity)
      .field("minPitch", &PlayerCamera::minPitch)
      .field("maxPitch", &PlayerCamera::maxPitch)
      .field("smoothing", &PlayerCamera::smoothing)
      .field("collisionMask", &PlayerCamera::collisionMask)
      .field("collisionRadius", &PlayerCamera::collisionRadius)
      .field("lockCursorOnClick", &PlayerCamera::lockCursorOnClick);
}

Vec3 PlayerCamera::pivot() const {
  const Transform* t = target.get();
  return t ? t->position() + Vec3(0, pivotHeight, 0) : transform()->position();
}

void PlayerCamera::OnEnable() {
  reseed_ = true;
  // The input system captures the cursor on the click itself, before anything reads the
  // buttons, so that click fires no grapple or laser.
  engine::Ref<PlayerCamera> self(this);
  // While the play is stopped (a menu is up) a click belongs to the menus.
  Input::SetClickCaptureTest([self] { return self && self->lockCursorOnClick && Time::timeScale() > 0; });
}

void PlayerCamera::OnDisable() { Input::SetClickCaptureTest({}); }

void PlayerCamera::Seed(Transform& t) {
  followed_ = &t;
  reseed_ = false;
  yaw_ = Heading(t);
  pitchTurn_ = 0;
}

void PlayerCamera::LateUpdate() {
  if (lockCursorOnClick && Input::cursorLocked() && Input::GetKeyDown(KeyCode::Escape)) Input::SetCursorLocked(false);
  Transform* t = target.get();
  if (!t) {
    followed_.Reset();
    return;
  }
  const bool snap = reseed_ || followed_.get() != t;
  if (snap) Seed(*t);

  // The resting view: from the offset's end towards the pivot.
  const Vec3 arm = targetOffset - Vec3(0, pivotHeight, 0);
  const float length = math::Magnitude(arm);
  float restPitch = 0;
  restYaw_ = 0;
  if (length > 1e-4f) {
    const Vec3 look = -arm / length;
    restPitch = std::asin(math::Clamp(-look.y, -1.0f, 1.0f)) * kRad2Deg;
    if (look.x * look.x + look.z * look.z > 1e-8f) restYaw_ = std::atan2(look.x, look.z) * kRad2Deg;
  }

  // Turning this frame.
  if (!snap && Time::timeScale() > 0) {
    Vec2 turn(0.0f);
    TouchField* field = touchField.get();
    if (field && field->isActiveAndEnabled() && field->Pressed()) {
      turn = field->TouchDist() * touchSensitivity;
    } else {
      turn = Vec2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")) * mouseSensitivity;
    }
    if (std::isfinite(turn.x) && std::isfinite(turn.y)) {
      yaw_ = math::Repeat(yaw_ + turn.x, 360.0f);
      pitchTurn_ -= turn.y;
    }
  }
  const float lo = math::Clamp(std::min(minPitch, maxPitch), -kPitchLimit, kPitchLimit);
  const float hi = math::Clamp(std::max(minPitch, maxPitch), -kPitchLimit, kPitchLimit);
  pitch_ = math::Clamp(restPitch + pitchTurn_, lo, hi);
  pitchTurn_ = pitch_ - restPitch;  // no winding up past the limits

  const Vec3 forward = ViewForward(pitch_, yaw_ + restYaw_);
  const Vec3 from = pivot();
  const float clear = ClearDistance(*t, from, -forward, length);
  const float dt = Time::deltaTime();
  if (snap || clear <= distance_ || !(smoothing > 0)) {
    distance_ = clear;
  } else {
    distance_ += (clear - distance_) * (1.0f - std::exp(-smoothing * dt));
  }
  transform()->SetPositionAndRotation(from - forward * distance_, math::LookRotation(forward));
}

float PlayerCamera::BallRadius() const {
  float radius = collisionRadius > 0 ? collisionRadius : 0;
  if (const Camera* view = GetComponent<Camera>()) {
    const float reach = NearPlaneReach(*view);
    if (std::isfinite(reach)) radius = std::max(radius, reach);
  }
  return radius;
}

float PlayerCamera::FreeRadius(const Transform& t, const Vec3& at, float radius) const {
  auto touches = [&](float r) {
    for (Collider* c : Physics::OverlapSphere(at, r, collisionMask, QueryTriggerInteraction::Ignore))
      if (!IsOwn(t, c)) return true;
    return false;
  };
  if (!(radius > 0) || !touches(radius)) return radius;
  float lo = 0, hi = radius;
  for (int i = 0; i < kFitSteps; ++i) {
    const float mid = 0.5f * (lo + hi);
    (touches(mid) ? hi : lo) = mid;
  }
  return lo;
}

float PlayerCamera::ClearDistance(const Transform& t, const Vec3& from, const Vec3& direction, float wanted) const {
  if (!(wanted > 1e-4f)) return 0;
  // A sweep passes through whatever its ball already touches where it starts, so the ball is
  // made no larger than fits at the pivot.
  const float radius = FreeRadius(t, from, BallRadius());
  float travelled = 0;
  for (int i = 0; i <= kMaxSkippedHits && travelled < wanted; ++i) {
    RaycastHit hit;
    const Vec3 origin = from + direction * travelled;
    if (!Physics::SphereCast(origin, radius, direction, hit, wanted - travelled, collisionMask,
                             QueryTriggerInteraction::Ignore))
      return wanted;
    const float stop = std::clamp(travelled + hit.distance, 0.0f, wanted);
    if (!IsOwn(t, hit.collider.get())) return stop;
    // Step just past the point where the ball meets the target's collider: a ball that
    // already touches a collider passes through it. Something else touching the ball there
    // (a wall against the hero's back) would be passed through too, so it stops the camera.
    travelled = stop + kSkipMargin;
    for (Collider* other : Physics::OverlapSphere(from + direction * travelled, radius, collisionMask,
                                                  QueryTriggerInteraction::Ignore))
      if (!IsOwn(t, other)) return stop;
  }
  return wanted;
}

void RegisterKitTypes() {
  TypeRegistry::Get().Register<PlayerCamera>("PlayerCamera");
  RegisterEnum<ControlMode>({{"simple", ControlMode::simple}, {"touch", ControlMode::touch}});
  TypeRegistry::Get().Register<GameControl>("GameControl");
  TypeRegistry::Get().Register<VehicleCamera>("VehicleCamera");
  TypeRegistry::Get().Register<Node>("Node");
  TypeRegistry::Get().Register<WaysControl>("WaysControl");
  RegisterEnum<VehicleStatus>({{"EmptyOff", VehicleStatus::EmptyOff},
                               {"EmptyOn", VehicleStatus::EmptyOn},
                               {"AI", VehicleStatus::AI},
                               {"Player", VehicleStatus::Player}});
  TypeRegistry::Get().Register<AIVehicle>("AIVehicle");
  TypeRegistry::Get().Register<CarComponents>("CarComponents");
  TypeRegistry::Get().Register<BikeComponents>("BikeComponents");
  TypeRegistry::Get().Register<WheeledControl>("WheeledControl");
  TypeRegistry::Get().Register<VehicleControl>("VehicleControl");
  TypeRegistry::Get().Register<BikeControl>("BikeControl");
  TypeRegistry::Get().Register<Spawner>("Spawner");
}

}  // namespace kit
