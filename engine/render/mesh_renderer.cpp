/*
 * Keeps a renderer registered with its world's RenderSystem from OnEnable to OnDisable, and works
 * out its private material and its world bounds on demand.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.base<Behaviour>()
      .field("mesh", &MeshRenderer::mesh)
      .field("sharedMaterial", &MeshRenderer::sharedMaterial)
      .field("castShadows", &MeshRenderer::castShadows);
}

Material& MeshRenderer::material() {
  // A mismatch means sharedMaterial was reassigned since the last call, so the old copy is dropped
  // and the new material cloned.
  if (!ownCopy_ || ownCopy_ != sharedMaterial) {
    ownCopy_ = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    sharedMaterial = ownCopy_;
  }
  return *ownCopy_;
}

Bounds MeshRenderer::worldBounds() const {
  const Vec3 p = transform()->position();
  if (!mesh) return {p, p};
  const Mat4 m = transform()->localToWorldMatrix();
  const Bounds& b = mesh->bounds();
  Vec3 c = Vec3(m * Vec4(b.center(), 1.0f));
  Vec3 e = b.extents();
  // Extents of the rotated box: sum of the absolute axis contributions.
  Vec3 ext(0.0f);
  // A box with extents 1, 1, 1 turned 45 degrees about y gets about 1.414 in x and z.
  for (int i = 0; i < 3; ++i) ext += glm::abs(Vec3(m[i]) * e[i]);
  return {c - ext, c + ext};
}

void MeshRenderer::OnEnable() { RenderSystem::Of(world()).Add(this); }
void MeshRenderer::OnDisable() { RenderSystem::Of(world()).Remove(this); }

}  // namespace engine
