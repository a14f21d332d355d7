#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform (scale included).
// Objects in a hierarchy draw at their world pose, so a character's bones, each carrying a
// capsule, draw the character.
//
// Scene form:
//   {"type": "MeshRenderer", "fields": {"mesh": "box",
//     "sharedMaterial": {"color": [0.8, 0.1, 0.1, 1]}, "castShadows": true, "enabled": true}}
// "mesh" is a primitive name or a mesh file (mesh_asset.h); "sharedMaterial" an inline
// material or a material file (material.h). Without a material the mesh draws white.
#include <memory>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  static void Reflect(TypeBuilder<MeshRenderer>& t);

  std::shared_ptr<Mesh> mesh;
  // Shared with every other holder; assigning another material swaps the look at once.
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;

  void SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }
  // This renderer's own material: the shared one is copied the first time, so changing the
  // result touches no other renderer.
  Material& material();

  // The mesh's bounds in world space (a box around the transformed bounds).
  Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> ownCopy_;  // what material() handed out, while still in use
};

}  // namespace engine
