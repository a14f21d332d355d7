/*
 * Wraps a triangle mesh asset as a collider shape; both setters end in SetSharedMesh, which
 * reports the change.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.base<Collider>().property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::SetSharedMesh);
}

void MeshCollider::SetSharedMesh(const AssetRef<CollisionMesh>& mesh) {
  mesh_ = mesh;
  ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<CollisionMesh> mesh) {
  // The path is copied out before mesh is moved from; a null mesh gets an empty path.
  std::string path = mesh ? mesh->path : std::string();
  SetSharedMesh(AssetRef<CollisionMesh>(std::move(path), std::move(mesh)));
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = mesh_.asset;
  return s;
}

}  // namespace engine
