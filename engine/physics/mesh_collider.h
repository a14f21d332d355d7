#pragma once
// MeshCollider: a static triangle mesh (CollisionMesh) in the object's frame. It never joins a
// moving body: under a Rigidbody it still stands alone, following its transform.
#include "engine/physics/collider.h"
#include "engine/physics/collision_mesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<MeshCollider>& t);

  const AssetRef<CollisionMesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(const AssetRef<CollisionMesh>& mesh);
  // A mesh built in code (tools, generated props).
  void SetMesh(std::shared_ptr<CollisionMesh> mesh);
  ColliderShape shape() const override;

 private:
  AssetRef<CollisionMesh> mesh_;
};

}  // namespace engine
