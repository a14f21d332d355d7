#pragma once
// Internal: the joints of one physics world and the Bullet constraints made for them. A joint
// waits in a short list until both of its bodies are simulated; the constraint goes the moment
// either body leaves the simulation, and the joint waits again.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.h"

class btDynamicsWorld;
class btTypedConstraint;

namespace engine {
class Joint;
}

namespace engine::physics_detail {

struct BodyEntry;

class JointSet {
 public:
  JointSet();
  ~JointSet();
  void Add(Joint& j);
  void Remove(Joint& j, btDynamicsWorld& world);
  // Drops the joint's constraint; it is made again when next possible.
  void Reset(Joint& j, btDynamicsWorld& world);
  // Before the body is freed or changes: its constraints leave Bullet, their joints wait again.
  void BodyGone(const BodyEntry* body, btDynamicsWorld& world);
  // Makes the constraints of waiting joints whose bodies are both simulated.
  void Sync(PhysicsWorld::Impl& m);
  void Clear(btDynamicsWorld& world);
  size_t simulatedCount() const;

 private:
  struct Entry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    const BodyEntry* a = nullptr;
    const BodyEntry* b = nullptr;  // null: the world
    bool waiting = false;
  };
  Entry* Find(const Joint& j) const;
  void Drop(Entry& e, btDynamicsWorld& world);
  void Wait(Entry& e);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<const Joint*, Entry*> index_;
  std::vector<Entry*> waiting_;
  std::unordered_map<const BodyEntry*, std::vector<Entry*>> byBody_;
};

}  // namespace engine::physics_detail
