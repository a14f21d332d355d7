/*
 * Tests each active tagged player against a world-space box on every physics step and moves those
 * outside back to a home point.
 */
#include "game/props/play_area.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {
using namespace engine;

void PlayArea::Reflect(TypeBuilder<PlayArea>& t) {
  t.field("min", &PlayArea::min)
      .field("max", &PlayArea::max)
      .field("respawnPoint", &PlayArea::respawnPoint)
      .field("playerTag", &PlayArea::playerTag);
}

bool PlayArea::Contains(const Vec3& p) const {
  // The faces belong to the box: a player exactly at min or max is inside.
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

void PlayArea::FixedUpdate() {
  // The list is looked up again only when playerTag has changed.
  if (!players_ || playersTag_ != playerTag) {
    players_ = &world().TaggedWith(playerTag);
    playersTag_ = playerTag;
  }
  players_->Walk([&](GameObject* player) {
    if (player->activeInHierarchy() && !Contains(player->transform()->position())) BringBack(*player);
    return false;
  });
}

void PlayArea::BringBack(GameObject& player) {
  // This point must lie inside the box, or the player is brought back on every step.
  const Vec3 home = respawnPoint ? respawnPoint->position() : transform()->position();
  player.transform()->SetPosition(home);
  if (auto* body = player.GetComponent<Rigidbody>()) {
    body->SetPosition(home);
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  ++respawns_;
}

}  // namespace game
