/*
 * Keeps the Bullet constraints in step with the registered joints and the bodies they need. A
 * joint starts as a waiting entry; Sync builds its constraint once the required bodies are
 * simulated, and a reset or a departing body drops the constraint and sends the entry back to
 * wait. The entries are owned by entries_, while index_, waiting_ and byBody_ hold plain pointers
 * that must go before an entry is freed.
 */
#include "engine/physics/joint_set.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

JointSet::JointSet() = default;
JointSet::~JointSet() = default;

JointSet::Entry* JointSet::Find(const Joint& j) const {
  auto it = index_.find(&j);
  return it == index_.end() ? nullptr : it->second;
}

void JointSet::Wait(Entry& e) {
  // Several resets between two Syncs must queue the entry once, or Sync would build its constraint
  // twice.
  if (e.waiting) return;
  e.waiting = true;
  waiting_.push_back(&e);
}

void JointSet::Drop(Entry& e, btDynamicsWorld& world) {
  if (e.constraint) {
    // Bullet keeps a plain pointer to the constraint, so it leaves the world before reset() frees
    // it.
    world.removeConstraint(e.constraint.get());
    for (const BodyEntry* body : {e.a, e.b})
      if (body) {
        auto it = byBody_.find(body);
        if (it != byBody_.end()) {
          std::erase(it->second, &e);
          if (it->second.empty()) byBody_.erase(it);
        }
      }
    e.constraint.reset();
  }
  e.a = e.b = nullptr;
  e.joint->constraint_ = nullptr;
}

void JointSet::Add(Joint& j) {
  if (Find(j)) return;
  auto e = std::make_unique<Entry>();
  e->joint = &j;
  index_[&j] = e.get();
  Wait(*e);
  entries_.push_back(std::move(e));
}

void JointSet::Remove(Joint& j, btDynamicsWorld& world) {
  Entry* e = Find(j);
  if (!e) return;
  Drop(*e, world);
  std::erase(waiting_, e);
  index_.erase(&j);
  std::erase_if(entries_, [e](const std::unique_ptr<Entry>& x) { return x.get() == e; });
}

void JointSet::Reset(Joint& j, btDynamicsWorld& world) {
  if (Entry* e = Find(j)) {
    Drop(*e, world);
    Wait(*e);
  }
}

// Call this while the Bullet body still exists, since removing a constraint also updates the
// bodies it links.
void JointSet::BodyGone(const BodyEntry* body, btDynamicsWorld& world) {
  auto it = byBody_.find(body);
  if (it == byBody_.end()) return;
  std::vector<Entry*> touched = it->second;  // Drop edits the list
  for (Entry* e : touched) {
    Drop(*e, world);
    Wait(*e);
  }
}

void JointSet::Sync(PhysicsWorld::Impl& m) {
  if (waiting_.empty()) return;
  std::vector<Entry*> still;
  for (Entry* e : waiting_) {
    Joint& j = *e->joint;
    auto simulated = [&m](Rigidbody* rb) -> BodyEntry* {
      BodyEntry* b = rb ? m.Find(*rb) : nullptr;
      return b && b->body && b->inWorld ? b : nullptr;
    };
    BodyEntry* a = simulated(j.gameObject()->GetComponent<Rigidbody>());
    BodyEntry* b = j.connected_ ? simulated(j.connectedBody_.get()) : nullptr;
    // An entry that can't be built yet keeps its waiting flag and is tried again next Sync. The a
    // == b test holds back a joint connected to its own body; for a world joint b is null and a is
    // not, so it passes.
    if (!a || (j.connected_ && !b) || a == b || !j.hasRest_) {
      still.push_back(e);
      continue;
    }
    e->waiting = false;
    e->constraint = j.Build(*a->body, b ? *b->body : btTypedConstraint::getFixedBody(), j.frameA_, j.frameB_);
    e->a = a;
    e->b = b;
    j.constraint_ = e->constraint.get();
    // Bullet's second argument disables collisions between the linked bodies, hence the negation.
    m.world.addConstraint(e->constraint.get(), !j.enableCollision_);
    byBody_[a].push_back(e);
    if (b) byBody_[b].push_back(e);
  }
  waiting_.swap(still);
}

void JointSet::Clear(btDynamicsWorld& world) {
  for (auto& e : entries_) {
    Drop(*e, world);
    // With this cleared, a joint that outlives the set won't call back into it when disabled or
    // destroyed.
    e->joint->physics_ = nullptr;
  }
  entries_.clear();
  index_.clear();
  waiting_.clear();
  byBody_.clear();
}

size_t JointSet::simulatedCount() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e->constraint != nullptr;
  return n;
}

}  // namespace physics_detail

void PhysicsWorld::Add(Joint& j) {
  if (j.physics_) return;
  j.physics_ = this;
  impl_->joints.Add(j);
}

void PhysicsWorld::Remove(Joint& j) {
  j.physics_ = nullptr;
  impl_->joints.Remove(j, impl_->world);
}

void PhysicsWorld::Reset(Joint& j) { impl_->joints.Reset(j, impl_->world); }

size_t PhysicsWorld::jointCount() const { return impl_->joints.simulatedCount(); }

}  // namespace engine
