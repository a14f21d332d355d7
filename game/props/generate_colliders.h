#pragma once
// GenerateColliders: a scene-building tool. GanerateColliders gives every active mesh renderer
// of its hierarchy (its own object included) whose object has no collider a mesh collider of
// the renderer's mesh, logging "Add MeshCollider To Object Named <name>" for each; then the
// tool removes itself at once. RemoveColliders takes the first collider off the object of every
// active collider of the hierarchy, then removes itself. Both walk what they found before they
// started, and pass over what is already gone. Run from content tools, never during play
// (they destroy at once).
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class GenerateColliders : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<GenerateColliders>& t);

  void GanerateColliders();
  void RemoveColliders();
};

}  // namespace game
