#pragma once
// PlayerCamera: the on-foot follow camera. It orbits a pivot above its target (the target's
// position plus `pivotHeight` metres up), always looks at that pivot, and keeps out of walls.
//
// `targetOffset` says where the camera sits when nobody has turned it: in the frame of the
// target's heading, relative to the target's position ((0, 2, -4): 2 m up, 4 m behind). Its
// length from the pivot is the orbit distance and its direction the resting view; abilities
// change it at run time to pull the view back or closer, and the camera follows the change.
//
// Turning: the drag of the HUD's touch field (canvas units per frame) and the desktop axes
// "Mouse X" / "Mouse Y" (mouse and right pad stick, per frame) add yaw and pitch. Right turns
// right, up looks up. Pitch is clamped to [minPitch, maxPitch] degrees (positive looks down).
// While the touch field is held its drag alone turns the camera, so a mouse dragging the field
// on a desktop does not turn it twice. Nothing turns it while game time is stopped.
//
// Walls: a ball is swept from the pivot towards the wanted position against `collisionMask`
// (triggers and the target's own colliders are skipped); the camera stops where the ball first
// touches something, so it stays in front of the wall. The ball is `collisionRadius`, or larger
// when the Camera on the same object has a near plane that reaches further from the eye, so the
// near plane never cuts into a wall. Where the pivot itself is closer to a wall than that (the
// hero pressed against it, gliding or climbing), the ball shrinks to what fits at the pivot
// rather than pass through the wall it starts against. When the way clears the camera moves
// back out at `smoothing` (1/s; 0 jumps straight out).
//
// A new target, or enabling the camera again, puts the view behind the target at once.
//
// Scene JSON:
//   {"type": "PlayerCamera", "fields": {"target": {"ref": "hero"}, "targetOffset": [0, 2, -4],
//     "touchField": {"ref": "look", "component": "TouchField"}, "collisionMask": ["Default", "Ground"]}}
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/touch_field.h"

namespace kit {

class PlayerCamera : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PlayerCamera>& t);

  engine::Ref<engine::Transform> target;
  engine::Vec3 targetOffset{0.0f, 2.0f, -4.0f};  // in the target's yaw frame, metres
  float pivotHeight = 1.5f;                       // metres above the target's position

  engine::Ref<engine::TouchField> touchField;  // the HUD's look area; none: mouse and pad only
  float touchSensitivity = 0.2f;               // degrees per canvas unit dragged
  float mouseSensitivity = 2.0f;               // degrees per unit of "Mouse X" / "Mouse Y"
  float minPitch = -30.0f;                     // degrees; negative looks up
  float maxPitch = 70.0f;                      // degrees; positive looks down

  float smoothing = 10.0f;  // 1/s, how fast the camera moves back out after a wall; 0 jumps
  engine::LayerMask collisionMask = engine::Physics::kDefaultRaycastLayers;
  float collisionRadius = 0.2f;  // metres; at least the near plane's reach (see above)
  // Desktop mouse look: a click into the view (not on an on-screen control) captures the
  // cursor, Escape lets it go.
  bool lockCursorOnClick = true;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Where the camera looks, the heading (degrees, 0 along +Z) and pitch (degrees, positive
  // down) of its view, and its current distance from the pivot after wall clipping.
  engine::Vec3 pivot() const;
  float yaw() const { return yaw_ + restYaw_; }
  float pitch() const { return pitch_; }
  float distance() const { return distance_; }

 private:
  void Seed(engine::Transform& t);
  // The radius of the swept ball: `collisionRadius`, or the near plane's reach when larger.
  float BallRadius() const;
  // The largest ball up to `radius` about `at` that touches nothing but the target's own colliders.
  float FreeRadius(const engine::Transform& t, const engine::Vec3& at, float radius) const;
  // How far from the pivot along `direction` the camera may sit, at most `wanted`.
  float ClearDistance(const engine::Transform& t, const engine::Vec3& from, const engine::Vec3& direction,
                      float wanted) const;

  engine::Ref<engine::Transform> followed_;  // the target the view was last set up for
  bool reseed_ = true;
  float yaw_ = 0;      // heading of the offset's frame, degrees
  float restYaw_ = 0;  // heading of the offset itself within that frame
  float pitchTurn_ = 0;  // pitch added by turning, on top of the offset's own
  float pitch_ = 0;
  float distance_ = 0;
};

// Registers the kit's components (cameras, driving input, vehicles, the road graph) and their
// enums; called once at start-up.
void RegisterKitTypes();

}  // namespace kit
