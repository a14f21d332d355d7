/*
 * Keeps a body's settings in fields and mirrors them onto a Bullet body while there is one. Most
 * setters store a value and then call ApplyMaterial, which pushes the whole set again, so a
 * setting made before the body exists is not lost. Velocity, force and sleep calls go through
 * Live(), which lets the physics world catch up first, and they leave a kinematic Bullet body
 * alone. Pose calls use the body directly and fall back to the Transform, while MovePosition and
 * MoveRotation only record a target for the next step.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_shapes.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {
// Bullet keeps (1 - damping)^dt of the speed per step; our drag keeps 1 / (1 + drag × dt).
btScalar DragToDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // Solves (1 - damping)^dt = 1 / (1 + drag × dt) for the damping. With drag 1 and dt 0.02 this is
  // 1 - 1.02^-50, about 0.63, and a step then keeps 0.37^0.02, about 0.98 of the speed, the same
  // as 1 / 1.02.
  return std::clamp<btScalar>(1 - std::pow(1 + drag * dt, -1 / dt), 0, 1);
}
btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  // Bullet multiplies by these factors per axis, so 0 freezes an axis and 1 leaves it free.
  return btVector3(HasAll(c, x) ? 0 : 1, HasAll(c, y) ? 0 : 1, HasAll(c, z) ? 0 : 1);
}
// Torque that gives the body angular acceleration `a` (rad/s²), about its current inertia.
btVector3 TorqueFor(const btRigidBody& b, const btVector3& a) {
  const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
  if (std::fabs(inv.determinant()) < 1e-12f) return btVector3(0, 0, 0);
  // Bullet stores only the inverse inertia; inverting it again gives the inertia, and torque =
  // inertia × angular acceleration.
  return inv.inverse() * a;
}
}  // namespace

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  // Properties go through the setters, so values set by reflection are clamped and reach a live
  // body like those set from code.
  t.base<Component>()
      .property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
      .property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
      .property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
      .property("collisionDetectionMode", &Rigidbody::collisionDetectionMode, &Rigidbody::SetCollisionDetectionMode)
      .property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
      .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
      .method("WakeUp", &Rigidbody::WakeUp)
      .method("Sleep", &Rigidbody::Sleep);
}

Rigidbody::~Rigidbody() {
  // Covers a component destroyed while still registered, which would otherwise leave the world
  // with a reference to a dead object.
  if (physics_) physics_->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

btRigidBody* Rigidbody::Live() const {
  if (!physics_) return nullptr;
  // Has to come before body_ is read, since bringing the world up to date may change which body
  // this component has.
  physics_->SyncStructure();
  return body_;
}

void Rigidbody::ApplyMaterial() {
  btRigidBody* b = body_;
  if (!b) return;
  // Damping is worked out for one step length, so it matches the drag only while steps keep that
  // length.
  const float dt = gameObject() ? world().time().fixedDeltaTime : 0.02f;
  b->setDamping(DragToDamping(drag_, dt), DragToDamping(angularDrag_, dt));
  using C = RigidbodyConstraints;
  b->setLinearFactor(Factor(constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
  b->setAngularFactor(Factor(constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
  // A kinematic body is moved by its pose, not by forces, so it gets no mass or inertia here.
  if (!b->isKinematicObject()) {
    btVector3 inertia(0, 0, 0);
    b->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    b->setMassProps(mass_, inertia);
    // setMassProps changes only the local inverse inertia; TorqueFor reads the world one, which
    // would stay out of date without this.
    b->updateInertiaTensor();
  }
  // Bullet sweeps only a body of one convex shape; a compound one stays discrete.
  btScalar thickness = 0;
  if (collisionDetectionMode_ == CollisionDetectionMode::Continuous && b->getCollisionShape()->isConvex()) {
    btVector3 lo, hi;
    b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // Half the thinnest side of the bounding box: a 0.2 × 1 × 1 m box gives 0.1, so a step longer
    // than 0.1 m is swept. A thickness left at 0 turns sweeping off in Bullet.
    thickness = size[size.minAxis()] * 0.5f;
  }
  b->setCcdMotionThreshold(thickness);
  b->setCcdSweptSphereRadius(thickness);
  if (useGravity_) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(ToBt(Physics::gravity()));
  } else {
    // Zero gravity alone would not last: without the flag, Bullet gives the body the world's
    // gravity again when it is added or the world's gravity is set.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::SetMass(float kg) {
  // Bullet treats mass 0 as a static body, so the floor keeps a dynamic one movable.
  mass_ = std::max(kg, 1e-7f);
  ApplyMaterial();
}
void Rigidbody::SetDrag(float d) {
  drag_ = std::max(d, 0.0f);
  ApplyMaterial();
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  ApplyMaterial();
}
void Rigidbody::SetUseGravity(bool v) {
  useGravity_ = v;
  ApplyMaterial();
  // A sleeping body is not integrated, so it would not react to the change until something else
  // woke it.
  WakeUp();
}
void Rigidbody::SetIsKinematic(bool v) {
  // Setting the same value again must not rebuild the body or clear its stored velocities.
  if (v == isKinematic_) return;
  isKinematic_ = v;
  if (!v) velocity_ = angularVelocity_ = Vec3(0.0f);
  if (physics_) physics_->Rebuild(*this);
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  ApplyMaterial();
  // The factors scale forces and impulses but not speed the body already has. Freezing Y at
  // velocity (3, -5, 0) leaves (3, 0, 0) only through this product, which needs the factors
  // ApplyMaterial has just set.
  if (body_) {
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
  }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  ApplyMaterial();
}
float Rigidbody::ccdMotionThreshold() const {
  btRigidBody* b = Live();
  return b ? b->getCcdMotionThreshold() : 0;
}
float Rigidbody::ccdSweptSphereRadius() const {
  btRigidBody* b = Live();
  return b ? b->getCcdSweptSphereRadius() : 0;
}

Vec3 Rigidbody::velocity() const { return body_ ? ToVec(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& v) {
  // Stored unmasked even when there is no body; the frozen axes are taken out only on the live
  // one.
  velocity_ = v;
  if (btRigidBody* b = Live(); b && !b->isKinematicObject()) {
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? ToVec(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* b = Live(); b && !b->isKinematicObject()) {
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
  }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
  // Adds spin × offset: at 2 rad/s about +Y, a point 3 m along +X gains (0, 0, -6) m/s.
  if (!body_) return velocity_ + glm::cross(angularVelocity_, p - position());
  // Bullet wants the offset from the body's origin in world axes. position() would not do here, as
  // it may report a move that has not happened yet.
  return ToVec(body_->getVelocityInLocalPoint(ToBt(p) - body_->getWorldTransform().getOrigin()));
}

Vec3 Rigidbody::position() const {
  if (hasMovePosition_) return movePosition_;  // where the next step puts it
  return body_ ? ToVec(body_->getWorldTransform().getOrigin()) : transform()->position();
}

void Rigidbody::SetPosition(const Vec3& p) {
  transform()->SetPosition(p);
  if (btRigidBody* b = body_) {
    btTransform pose = b->getWorldTransform();
    pose.setOrigin(ToBt(p));
    b->setWorldTransform(pose);
    // A dynamic body's interpolation pose moves along, so it is not blended from the old place.
    // Bullet derives a kinematic body's velocity from the gap between the two poses, so there it
    // is left alone.
    if (!b->isKinematicObject()) b->setInterpolationWorldTransform(pose);
    b->activate(true);
  }
}

Quat Rigidbody::rotation() const {
  if (hasMoveRotation_) return moveRotation_;
  return body_ ? physics_detail::ToQuat(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::SetRotation(const Quat& q) {
  transform()->SetRotation(q);
  if (btRigidBody* b = body_) {
    btTransform pose = b->getWorldTransform();
    pose.setRotation(ToBt(glm::normalize(q)));
    b->setWorldTransform(pose);
    if (!b->isKinematicObject()) b->setInterpolationWorldTransform(pose);
    b->activate(true);
  }
}

void Rigidbody::MovePosition(const Vec3& p) {
  // Nothing moves yet, and a later call in the same frame replaces this target.
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(q);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = Live();
  if (!b || b->isKinematicObject()) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying first cancels it: VelocityChange 3 on a 2 kg body
    // is an impulse of 6 N·s, again 3 m/s.
    case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass_); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  // rotation() includes a pending MoveRotation, so the force follows the orientation asked for.
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
  btRigidBody* b = Live();
  if (!b || b->isKinematicObject()) return;
  const btVector3 rel = ToBt(point) - b->getWorldTransform().getOrigin();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    // Scaling by mass makes only the linear part independent of it; the spin from the offset still
    // depends on the inertia.
    case ForceMode::Acceleration: b->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * mass_, rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = Live();
  if (!b || b->isKinematicObject()) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Turning is resisted by inertia rather than mass, so the mass-free modes convert through
    // TorqueFor.
    case ForceMode::Acceleration: b->applyTorque(TorqueFor(*b, t)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->applyTorqueImpulse(TorqueFor(*b, t)); break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vec3 p = position();
  const float distance = glm::length(p - center);
  if (radius > 0 && distance >= radius) return;
  const float share = radius > 0 ? 1 - distance / radius : 1;
  // The falloff used the true centre; only the direction uses the lowered one. For force 100,
  // radius 10, a body 4 m away along +X and modifier 3, the share is 0.6 and the direction (0.8,
  // 0.6, 0), giving (48, 36, 0).
  Vec3 dir = p - (center - Vec3(0, upwardsModifier, 0));
  const float len = glm::length(dir);
  // A body exactly at the lowered centre has no direction, so it is thrown straight up instead of
  // dividing by zero.
  dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
  AddForce(dir * (force * share), mode);
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
  if (btRigidBody* b = Live(); b && !b->isKinematicObject()) {
    // Cleared so that a later wake-up does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Live(); b && !b->isKinematicObject()) b->activate(true);
}

}  // namespace engine
