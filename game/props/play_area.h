#pragma once
// PlayArea: the part of a scene the player may be in. A player object (by tag) that ends up
// outside the box, carried over a wall by a climb or fallen off the edge of the world, is put
// back at the respawn point, at rest, facing as it was. Checked on every physics step.
//
// Scene form: {"type": "PlayArea", "fields": {"min": [-30, -10, -30], "max": [30, 400, 90],
//   "respawnPoint": {"ref": "respawn", "component": "Transform"}}}
// Without a respawn point the player goes back to this object's position.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

class PlayArea : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PlayArea>& t);

  engine::Vec3 min{-100.0f};
  engine::Vec3 max{100.0f};
  engine::Ref<engine::Transform> respawnPoint;
  std::string playerTag = "Player";

  bool Contains(const engine::Vec3& p) const;
  int respawns() const { return respawns_; }  // how often someone was brought back

  void FixedUpdate() override;

 private:
  int respawns_ = 0;
};

}  // namespace game
