/*
 * Turns an object's pose and the joint's settings into a pair of matching frames, one per side,
 * and measures the present pose against them. Changes to the connection, anchors or axis go
 * through SetUp, which takes the rest pose afresh, while LimitsChanged has the constraint rebuilt
 * around the frames already taken. Both end in PhysicsWorld::Reset, and both do nothing until
 * OnEnable has registered the joint.
 */
#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Joint::Reflect(TypeBuilder<Joint>& t) {
  t.base<Component>()
      .property("connectedBody", &Joint::connectedBody, &Joint::SetConnectedBody)
      .property("anchor", &Joint::anchor, &Joint::SetAnchor)
      .property("axis", &Joint::axis, &Joint::SetAxis)
      .property("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor,
                &Joint::SetAutoConfigureConnectedAnchor)
      .property("connectedAnchor", &Joint::connectedAnchor, &Joint::SetConnectedAnchor)
      .property("enableCollision", &Joint::enableCollision, &Joint::SetEnableCollision);
}

Joint::~Joint() {
  if (physics_) physics_->Remove(*this);
}

void Joint::OnEnable() {
  // Registration comes first: it sets physics_, without which SetUp returns before taking any
  // frames.
  PhysicsWorld::Of(world()).Add(*this);
  SetUp();
}

void Joint::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
  connectedBody_ = body;
  connected_ = static_cast<bool>(body);
  SetUp();
}
void Joint::SetAnchor(const Vec3& p) {
  anchor_ = p;
  SetUp();
}
void Joint::SetAxis(const Vec3& a) {
  axis_ = a;
  SetUp();
}
void Joint::SetAutoConfigureConnectedAnchor(bool v) {
  autoConfigure_ = v;
  SetUp();
}
void Joint::SetConnectedAnchor(const Vec3& p) {
  connectedAnchor_ = p;
  SetUp();
}
void Joint::SetEnableCollision(bool v) {
  enableCollision_ = v;
  // The flag is handed to Bullet only when the constraint is added, so a live joint must be
  // rebuilt to pick it up.
  LimitsChanged();
}

void Joint::LimitsChanged() {
  if (physics_) physics_->Reset(*this);
}

Quat Joint::AxisRotation(const Vec3& secondary) const {
  const float len = glm::length(axis_);
  const Vec3 x = len > 1e-6f ? axis_ / len : Vec3(1, 0, 0);
  Vec3 y = secondary - x * glm::dot(secondary, x);
  // With axis (0, 2, 0) and secondary (0, 1, 0), x is (0, 1, 0) and y shrinks to zero; x.y is then
  // 1, so +Z stands in and y becomes (0, 0, 1).
  if (glm::length(y) < 1e-4f) {  // parallel to the axis (or zero): any perpendicular will do
    const Vec3 other = std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    y = other - x * glm::dot(other, x);
  }
  y = glm::normalize(y);
  const Vec3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

void Joint::SetUp() {
  if (!physics_) return;  // taken when the joint is enabled
  const Transform* t = transform();
  const Vec3 posA = t->position();
  const Quat rotA = t->rotation();
  frameA_.origin = anchor_ * t->lossyScale();
  frameA_.rotation = FrameRotation();
  const Vec3 worldOrigin = posA + rotA * frameA_.origin;
  const Quat worldRotation = rotA * frameA_.rotation;
  hasRest_ = true;
  if (Rigidbody* other = connectedBody_.get()) {
    const Transform* tb = other->transform();
    const Quat inv = glm::inverse(tb->rotation());
    frameB_.origin = autoConfigure_ ? inv * (worldOrigin - tb->position()) : connectedAnchor_ * tb->lossyScale();
    // Taken from the present pose even when connectedAnchor places the origin, so RelativeRotation
    // starts at identity either way.
    frameB_.rotation = inv * worldRotation;
  } else if (!connected_) {
    frameB_.origin = autoConfigure_ ? worldOrigin : connectedAnchor_;
    frameB_.rotation = worldRotation;
  } else {
    hasRest_ = false;  // the connected body is gone: nothing to hold
  }
  physics_->Reset(*this);
}

Quat Joint::RelativeRotation() const {
  const Quat a = transform()->rotation() * frameA_.rotation;
  Quat b = frameB_.rotation;
  if (Rigidbody* other = connectedBody_.get())
    b = other->transform()->rotation() * frameB_.rotation;
  else if (connected_)
    return Quat(1, 0, 0, 0);
  return glm::normalize(glm::inverse(b) * a);
}

void Joint::SwingTwist(float* swingDegrees, float* twistDegrees) const {
  Quat q = RelativeRotation();
  // q and -q are the same rotation; the one with w >= 0 keeps the twist within ±180. A 270 degree
  // turn about +X has w = -0.71, x = 0.71; negated, it reads -90.
  if (q.w < 0) q = -q;
  const float twist = 2 * std::atan2(q.x, q.w);  // about the frame's +X, within ±π
  // q is the twist followed by the swing, so undoing the twist on the right leaves the swing
  // alone.
  const Quat swing = q * glm::inverse(glm::angleAxis(twist, Vec3(1, 0, 0)));
  // Rounding can push w just past 1, where acos would give NaN.
  if (swingDegrees) *swingDegrees = glm::degrees(2 * std::acos(std::clamp(std::fabs(swing.w), 0.0f, 1.0f)));
  if (twistDegrees) *twistDegrees = glm::degrees(twist);
}

}  // namespace engine
