/*
 * Gives the world-aligned box in which a volume sets the area, and requests a bake when enabled.
 */
#include "engine/nav/nav_mesh_modifier_volume.h"

#include "engine/core/transform.h"
#include "engine/nav/nav_world.h"

namespace engine {

void NavMeshModifierVolume::Reflect(TypeBuilder<NavMeshModifierVolume>& t) {
  t.field("center", &NavMeshModifierVolume::center)
      .field("size", &NavMeshModifierVolume::size)
      .field("area", &NavMeshModifierVolume::area);
}

void NavMeshModifierVolume::OnEnable() { NavWorld::Of(world()).BakeAtNextFrame(); }

void NavMeshModifierVolume::WorldBounds(Vec3& min, Vec3& max) const {
  const Mat4 frame = transform()->localToWorldMatrix();
  // A negative size gives the same box as a positive one.
  const Vec3 h = glm::abs(size) * 0.5f;
  // Starts inside out, so the first corner sets both bounds. A 2 m cube turned 45 degrees about y
  // comes out 2.83 m wide in x and z.
  min = Vec3(INFINITY);
  max = Vec3(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    const Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const Vec3 p(frame * glm::vec4(local, 1.0f));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

}  // namespace engine
