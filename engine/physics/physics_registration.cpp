/*
 * Ties the physics C++ types to the engine's registries in one free function that keeps no state
 * of its own. Enum values go to RegisterEnum and component classes to the shared TypeRegistry,
 * both under text names, while AssetLoaders receives the function that loads a CollisionMesh.
 */
#include "engine/physics/physics_registration.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsTypes() {
  // Each string is paired by hand with its value, so a new enumerator needs its own entry here.
  RegisterEnum<ForceMode>({{"Force", ForceMode::Force},
                           {"Acceleration", ForceMode::Acceleration},
                           {"Impulse", ForceMode::Impulse},
                           {"VelocityChange", ForceMode::VelocityChange}});
  RegisterEnum<CollisionDetectionMode>(
      {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
  auto& r = TypeRegistry::Get();
  r.Register<Rigidbody>("Rigidbody");
  r.Register<Collider>("Collider");
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<MeshCollider>("MeshCollider");
  r.Register<Joint>("Joint");
  r.Register<HingeJoint>("HingeJoint");
  r.Register<CharacterJoint>("CharacterJoint");
  r.Register<RaycastVehicle>("RaycastVehicle");
  // MeshCollider refers to its mesh through an AssetRef of this type.
  AssetLoaders::Register<CollisionMesh>(&CollisionMesh::Load);
}

}  // namespace engine
