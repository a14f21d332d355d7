#pragma once
// PlayArea: the part of a scene the player may be in. A player object (by tag) that ends up
// outside the box, carried over a wall by a climb or fallen off the edge of the world, is put
// back at the respawn point, at rest, facing as it was. Checked on every physics step, against
// the world's list of objects with the player tag (kept up to date by the world, so a hero who
// turns up later, or another hero taking over the tag, is seen at the next step).
//
// Scene form: {"type": "PlayArea", "fields": {"min": [-30, -10, -30], "max": [30, 400, 90],
//   "respawnPoint": {"ref": "respawn", "component": "Transform"}}}
// Without a respawn point the player goes back to this object's position.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_index.h"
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
  void BringBack(engine::GameObject& player);

  int respawns_ = 0;
  const engine::TaggedObjects* players_ = nullptr;  // the world's list for playersTag_
  std::string playersTag_;
};

}  // namespace game
