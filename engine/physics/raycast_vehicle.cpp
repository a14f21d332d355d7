/*
 * Drives wheeled vehicles with Bullet's raycast vehicle, which replaces wheels by rays cast down
 * from the body. An enabled component is registered with the physics world and waits in VehicleSet
 * until Sync finds its Rigidbody's body in the world and builds a BulletVehicle. Steering, engine
 * force and brake are kept in the component and pushed by Apply, so they outlive a rebuild. During
 * a step updateAction runs the suspension and the upright control; PlaceWheels then moves the
 * wheel meshes. While no Bullet vehicle exists, vehicle_ is null and the queries return zero or
 * false.
 */
#include "engine/physics/raycast_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

namespace {
// Dividing by it gives radians: 45 degrees / 57.2958 is about 0.785.
constexpr float kDegrees = 57.29577951f;
// Bullet caps each wheel's spring force; ours is bounded by stiffness and travel instead.
constexpr float kMaxSuspensionForce = 1e9f;
}  // namespace

// Finds the nearest ground along a wheel's ray. A null result tells Bullet the wheel is in the
// air.
void* GroundRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& a, const btVector3& b, const BodyEntry& self, uint32_t layers)
        : ClosestRayResultCallback(a, b), self(self), layers(layers) {}
    // Filters objects before their shapes are tested, so a rejected one cannot hide the ground
    // behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const int flags = o->getUserIndex3();
      // Bullet starts this index at -1, so an object that was never published is skipped.
      if (flags < 0 || (flags & kTriggerObject)) return false;
      if (!(static_cast<uint32_t>(o->getUserIndex()) & layers)) return false;
      auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
      // Standalone colliders attached to the vehicle carry the same body in their info, so the ray
      // ignores them too.
      return !(info && info->body == &self);
    }
    const BodyEntry& self;
    uint32_t layers;
  } cb(from, to, self_, layers_);
  world_.rayTest(from, to, cb);
  if (!cb.hasHit()) return nullptr;
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

BulletVehicle::BulletVehicle(RaycastVehicle& owner, const BodyEntry& body, btDynamicsWorld& world)
    : btRaycastVehicle(tuning_, body.body.get(), &raycaster_),
      owner_(owner),
      body_(body),
      raycaster_(world, body, owner.groundLayers.value) {
  // Right is x, up is y and forward is z, which is why forward is read from basis column 2
  // elsewhere.
  setCoordinateSystem(0, 1, 2);
  const Quat bodyRotation = body.rb->rotation();
  for (const VehicleWheel& w : owner.wheels) {
    btVehicleTuning t;
    t.m_suspensionStiffness = w.suspensionStiffness;
    t.m_suspensionCompression = w.dampingCompression;
    t.m_suspensionDamping = w.dampingRelaxation;
    t.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100.0f;
    t.m_frictionSlip = w.frictionSlip;
    t.m_maxSuspensionForce = kMaxSuspensionForce;
    // Bullet hangs the wheel from the top of its suspension. With the centre at y = 0.4 and a rest
    // length of 0.3, the top is at 0.7 and the wheel at rest length is back at 0.4.
    const btVector3 top = ToBt(w.position) + btVector3(0, w.suspensionRestLength, 0);
    btWheelInfo& info = addWheel(top, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength, w.radius, t,
                                 w.steered);
    info.m_rollInfluence = w.rollInfluence;
    // Called for its side effect: the mesh's rest rotation is recorded before PlaceWheels first
    // turns the mesh.
    owner.RestOf(static_cast<size_t>(getNumWheels() - 1), bodyRotation);
  }
  resetSuspension();
  // Gives the wheels valid poses before the first step has run.
  for (int i = 0; i < getNumWheels(); ++i) updateWheelTransform(i, false);
}

void BulletVehicle::updateAction(btCollisionWorld* world, btScalar step) {
  btRigidBody* body = getRigidBody();
  if (body->isStaticOrKinematicObject()) return;
  // Asleep it stays asleep, unless someone drives it (held against a wall, say).
  if (!body->isActive()) {
    // The brake is not looked at, so braking alone does not wake a parked vehicle.
    if (owner_.engineForce_ == 0 && owner_.steering_ == 0) return;
    body->activate();
  }
  btRaycastVehicle::updateAction(world, step);
  if (owner_.uprightStrength > 0) KeepUpright(step);
}

// A damped spring about the horizontal forward direction, pulling the body's up towards the wanted
// lean. It changes angular velocity directly, so its strength does not depend on mass or inertia.
void BulletVehicle::KeepUpright(btScalar step) {
  btRigidBody* body = getRigidBody();
  const btMatrix3x3& basis = body->getWorldTransform().getBasis();
  btVector3 forward = basis.getColumn(2);
  forward.setY(0);
  if (forward.length2() < 1e-6f) return;  // standing on its nose: nothing sensible to do
  forward.normalize();
  // The lean a steady turn asks for: tan(lean) = speed × turn rate / g, inward.
  const btVector3 velocity = body->getLinearVelocity();
  // Signed: it is negative in reverse, which keeps the lean towards the inside of the turn.
  const btScalar speed = velocity.dot(forward);
  const btScalar turnRate = body->getAngularVelocity().y();  // radians/s; positive turns right
  // The floor avoids dividing by zero when gravity is off or points up.
  const btScalar g = std::max(btScalar(0.1), -body->getGravity().y());
  const btScalar maxLean = owner_.maxLean / kDegrees;
  // Turning right leans the top to the right: a positive lean tips it towards `right`.
  const btScalar lean = std::clamp(std::atan(speed * turnRate / g), -maxLean, maxLean);
  const btVector3 right = btVector3(0, 1, 0).cross(forward).normalized();
  const btVector3 wanted = (btVector3(0, 1, 0) * std::cos(lean) + right * std::sin(lean)).normalized();
  const btVector3 up = basis.getColumn(1);
  // Signed angle from up to wanted about forward.
  const btVector3 upFlat = (up - forward * up.dot(forward));
  if (upFlat.length2() < 1e-6f) return;
  // atan2 covers the full circle, so the error keeps its direction even when the body is upside
  // down.
  const btScalar error = std::atan2(upFlat.normalized().cross(wanted).dot(forward), upFlat.normalized().dot(wanted));
  btVector3 w = body->getAngularVelocity();
  const btScalar rollRate = w.dot(forward);
  const btScalar accel = owner_.uprightStrength * error - owner_.uprightDamping * rollRate;
  // With strength 50, damping 10, an error of 0.1 and a roll rate of 0.2, accel is 5 - 2 = 3,
  // which adds 0.06 radians/s in a 0.02 s step. Rotation about the other axes is kept.
  body->setAngularVelocity(w + forward * (accel * step));
}

void BulletVehicle::PlaceWheels() {
  // A body at rest leaves its wheels where they were last placed.
  const bool awake = getRigidBody()->isActive();
  if (!awake && placedAtRest_) return;
  // The first call after the body falls asleep still places the wheels, to catch its last
  // movement; later ones return early until it wakes.
  placedAtRest_ = !awake;
  const Quat bodyRotation = ToQuat(getRigidBody()->getWorldTransform().getRotation());
  for (int i = 0; i < getNumWheels(); ++i) {
    // The wheel list may have been shortened since the vehicle was built, so the index is checked.
    Transform* mesh = i < static_cast<int>(owner_.wheels.size()) ? owner_.wheels[static_cast<size_t>(i)].wheel.get()
                                                                 : nullptr;
    if (!mesh) continue;
    // Placing the wheel clears its contact flag; the flag is the last step's and stays.
    btWheelInfo& info = getWheelInfo(i);
    const bool contact = info.m_raycastInfo.m_isInContact;
    updateWheelTransform(i, false);
    info.m_raycastInfo.m_isInContact = contact;
    // The right-hand rotation applies first: the wheel spins about its axle, then the spinning
    // wheel is steered. The mesh's rest rotation goes in before both.
    const Quat turn = math::AngleAxis(info.m_steering * kDegrees, Vec3(0, 1, 0)) *
                      math::AngleAxis(info.m_rotation * kDegrees, Vec3(1, 0, 0));
    mesh->SetPositionAndRotation(ToVec(info.m_worldTransform.getOrigin()),
                                 bodyRotation * turn * owner_.RestOf(static_cast<size_t>(i), bodyRotation));
  }
}

VehicleSet::VehicleSet() = default;
VehicleSet::~VehicleSet() = default;

VehicleSet::Entry* VehicleSet::Find(const RaycastVehicle& v) const {
  auto it = index_.find(&v);
  return it == index_.end() ? nullptr : it->second;
}

void VehicleSet::Wait(Entry& e) {
  if (e.waiting) return;
  e.waiting = true;
  waiting_.push_back(&e);
}

// Bullet keeps a plain pointer to the action, so it is removed from the world before being freed.
// The entry itself stays; callers choose whether it waits for a new vehicle.
void VehicleSet::Drop(Entry& e, btDynamicsWorld& world) {
  if (e.bullet) {
    world.removeAction(e.bullet.get());
    std::erase(live_, &e);
    e.bullet.reset();
  }
  e.vehicle->vehicle_ = nullptr;
}

// Adding twice does nothing. Entries are allocated separately, so pointers to them in the index
// and lists stay valid as entries_ grows.
void VehicleSet::Add(RaycastVehicle& v) {
  if (Find(v)) return;
  auto e = std::make_unique<Entry>();
  e->vehicle = &v;
  index_[&v] = e.get();
  Wait(*e);
  entries_.push_back(std::move(e));
}

void VehicleSet::Remove(RaycastVehicle& v, btDynamicsWorld& world) {
  Entry* e = Find(v);
  if (!e) return;
  Drop(*e, world);
  std::erase(waiting_, e);
  index_.erase(&v);
  std::erase_if(entries_, [e](const std::unique_ptr<Entry>& x) { return x.get() == e; });
}

void VehicleSet::Reset(RaycastVehicle& v, btDynamicsWorld& world) {
  if (Entry* e = Find(v)) {
    Drop(*e, world);
    Wait(*e);
  }
}

void VehicleSet::BodyGone(const BodyEntry* body, btDynamicsWorld& world) {
  // Walks a copy, because Drop erases from live_.
  for (Entry* e : std::vector<Entry*>(live_))
    if (&e->bullet->bodyEntry() == body) {
      Drop(*e, world);
      Wait(*e);
    }
}

// Builds vehicles for waiting entries whose own object has a Rigidbody already in the world. The
// rest stay queued and are tried again on the next call.
void VehicleSet::Sync(PhysicsWorld::Impl& m) {
  if (waiting_.empty()) return;
  std::vector<Entry*> still;
  for (Entry* e : waiting_) {
    Rigidbody* rb = e->vehicle->gameObject()->GetComponent<Rigidbody>();
    BodyEntry* b = rb ? m.Find(*rb) : nullptr;
    if (!b || !b->body || !b->inWorld) {
      still.push_back(e);
      continue;
    }
    e->waiting = false;
    e->bullet = std::make_unique<BulletVehicle>(*e->vehicle, *b, m.world);
    e->vehicle->vehicle_ = e->bullet.get();
    m.world.addAction(e->bullet.get());
    live_.push_back(e);
    // Needs vehicle_ set above; it hands over any controls given while there was no Bullet
    // vehicle.
    e->vehicle->Apply();
  }
  waiting_.swap(still);
}

void VehicleSet::PlaceWheels() {
  for (Entry* e : live_) e->bullet->PlaceWheels();
}

void VehicleSet::Clear(btDynamicsWorld& world) {
  for (auto& e : entries_) {
    Drop(*e, world);
    // Keeps the component's later disable or destruction from calling back into this world.
    e->vehicle->physics_ = nullptr;
  }
  entries_.clear();
  index_.clear();
  waiting_.clear();
  live_.clear();
}

}  // namespace physics_detail

using physics_detail::BulletVehicle;

void VehicleWheel::Reflect(TypeBuilder<VehicleWheel>& t) {
  t.field("wheel", &VehicleWheel::wheel)
      .field("position", &VehicleWheel::position)
      .field("radius", &VehicleWheel::radius)
      .field("suspensionRestLength", &VehicleWheel::suspensionRestLength)
      .field("maxSuspensionTravel", &VehicleWheel::maxSuspensionTravel)
      .field("suspensionStiffness", &VehicleWheel::suspensionStiffness)
      .field("dampingCompression", &VehicleWheel::dampingCompression)
      .field("dampingRelaxation", &VehicleWheel::dampingRelaxation)
      .field("frictionSlip", &VehicleWheel::frictionSlip)
      .field("rollInfluence", &VehicleWheel::rollInfluence)
      .field("steered", &VehicleWheel::steered)
      .field("powered", &VehicleWheel::powered);
}

void RaycastVehicle::Reflect(TypeBuilder<RaycastVehicle>& t) {
  t.base<Component>()
      .field("wheels", &RaycastVehicle::wheels)
      .field("groundLayers", &RaycastVehicle::groundLayers)
      .field("uprightStrength", &RaycastVehicle::uprightStrength)
      .field("uprightDamping", &RaycastVehicle::uprightDamping)
      .field("maxLean", &RaycastVehicle::maxLean);
}

RaycastVehicle::RaycastVehicle() = default;

RaycastVehicle::~RaycastVehicle() {
  if (physics_) physics_->Remove(*this);
}

void RaycastVehicle::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void RaycastVehicle::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

// Returns the mesh's rotation relative to the body, recorded once per mesh. Rebuilds reuse it, so
// a wheel that has already spun is not taken for its rest pose; assigning another mesh records
// anew. `wheel` must be a valid index into wheels.
const Quat& RaycastVehicle::RestOf(size_t wheel, const Quat& bodyRotation) {
  if (meshRest_.size() <= wheel) meshRest_.resize(wheel + 1);
  MeshRest& rest = meshRest_[wheel];
  const Ref<Transform>& mesh = wheels[wheel].wheel;
  if (rest.mesh != mesh) {
    rest.mesh = mesh;
    rest.rotation = mesh ? glm::inverse(bodyRotation) * mesh->rotation() : Quat(1, 0, 0, 0);
  }
  return rest.rotation;
}

// Wheel settings and ground layers are copied when the Bullet vehicle is built, so edits to them
// need this call. The new vehicle appears at the next Sync. The upright settings are read live.
void RaycastVehicle::Rebuild() {
  if (physics_) physics_->Reset(*this);
}

void RaycastVehicle::SetSteering(float degrees) {
  // Repeating the same value does not reach Apply, so it does not wake the body.
  if (degrees == steering_) return;
  steering_ = degrees;
  Apply();
}
void RaycastVehicle::SetEngineForce(float newtons) {
  if (newtons == engineForce_) return;
  engineForce_ = newtons;
  Apply();
}
void RaycastVehicle::SetBrake(float newtons) {
  // Negative brakes count as zero: -50 is stored as 0.
  if (std::max(0.0f, newtons) == brake_) return;
  brake_ = std::max(0.0f, newtons);
  Apply();
}

void RaycastVehicle::Apply() {
  BulletVehicle* v = vehicle_;
  if (!v) return;
  int powered = 0;
  // The engine force is shared evenly: 4000 N over two powered wheels is 2000 N each. With none
  // powered, no force is applied and the division is skipped.
  for (const VehicleWheel& w : wheels) powered += w.powered;
  const int n = std::min(v->getNumWheels(), static_cast<int>(wheels.size()));
  // Bullet takes the brake as the largest rolling impulse of one step.
  const float brakeImpulse = brake_ * Time::fixedDeltaTime();
  for (int i = 0; i < n; ++i) {
    const VehicleWheel& w = wheels[static_cast<size_t>(i)];
    v->setSteeringValue(w.steered ? steering_ / physics_detail::kDegrees : 0.0f, i);
    v->applyEngineForce(w.powered && powered ? engineForce_ / static_cast<float>(powered) : 0.0f, i);
    v->setBrake(brakeImpulse, i);
  }
  if (steering_ != 0 || engineForce_ != 0) v->getRigidBody()->activate();
}

// Metres per second along the body's z axis, negative when rolling backwards.
float RaycastVehicle::forwardSpeed() const {
  if (!vehicle_) return 0;
  const btRigidBody* body = vehicle_->getRigidBody();
  return body->getLinearVelocity().dot(body->getWorldTransform().getBasis().getColumn(2));
}

// Reports the last step's contact, which PlaceWheels takes care to preserve.
bool RaycastVehicle::IsGrounded(size_t i) const {
  if (!vehicle_ || i >= static_cast<size_t>(vehicle_->getNumWheels())) return false;
  return vehicle_->getWheelInfo(static_cast<int>(i)).m_raycastInfo.m_isInContact;
}

float RaycastVehicle::SuspensionLength(size_t i) const {
  if (!vehicle_ || i >= static_cast<size_t>(vehicle_->getNumWheels())) return 0;
  return vehicle_->getWheelInfo(static_cast<int>(i)).m_raycastInfo.m_suspensionLength;
}

void PhysicsWorld::Add(RaycastVehicle& v) {
  if (v.physics_) return;
  v.physics_ = this;
  impl_->vehicles.Add(v);
}

void PhysicsWorld::Remove(RaycastVehicle& v) {
  v.physics_ = nullptr;
  impl_->vehicles.Remove(v, impl_->world);
}

void PhysicsWorld::Reset(RaycastVehicle& v) { impl_->vehicles.Reset(v, impl_->world); }

}  // namespace engine
