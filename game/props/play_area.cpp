/*
 * Compares each tagged object's position directly with `min` and `max`, so the box stays put when
 * this object moves. Points exactly on a face count as inside.
 */
#include "game/props/play_area.h"

#include "engine/core/game_object.h"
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
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

void PlayArea::FixedUpdate() {
  for (GameObject* player : GameObject::FindGameObjectsWithTag(playerTag)) {
    Transform* t = player->transform();
    if (Contains(t->position())) continue;
    const Vec3 home = respawnPoint ? respawnPoint->position() : transform()->position();
    t->SetPosition(home);
    if (auto* body = player->GetComponent<Rigidbody>()) {
      // The body gets the same place as the transform and loses its motion; otherwise a falling
      // player would arrive with its fall speed.
      body->SetPosition(home);
      body->SetVelocity(Vec3(0.0f));
      body->SetAngularVelocity(Vec3(0.0f));
    }
    ++respawns_;
  }
}

}  // namespace game
