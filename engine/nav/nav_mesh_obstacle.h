#pragma once
// NavMeshObstacle: a box or an upright capsule that agents keep out of. Without `carving`,
// agents steer around it as they do around each other. With `carving`, once it has stood
// still for `carveTimeToStationary` seconds it is cut out of the mesh (Detour's tile cache),
// so paths go around it (a parked car); moving more than `carveMoveThreshold` takes the cut
// away again until it rests, and agents steer around it meanwhile.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class NavWorld;

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

class NavMeshObstacle : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NavMeshObstacle>& t);
  ~NavMeshObstacle() override;

  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vec3 center{0.0f};      // in the object's frame
  Vec3 size{1.0f};        // box: full edge lengths, in the object's frame
  float radius = 0.5f;    // capsule
  float height = 2.0f;    // capsule
  bool carving = false;
  float carveMoveThreshold = 0.1f;   // metres
  float carveTimeToStationary = 0.5f;  // seconds

  bool isCarved() const { return carved_ != 0; }  // cut into the mesh now

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  NavWorld* nav_ = nullptr;
  unsigned int carved_ = 0;  // the tile cache's obstacle, 0 for none
  int crowdIndex_ = -1;      // the stand-in agent that others steer around
  Vec3 carvedAt_{0.0f};
  float carvedYaw_ = 0;
  Vec3 lastPosition_{NAN};
  float stillFor_ = 0;
};

}  // namespace engine
