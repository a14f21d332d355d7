/*
 * Swaps figures by switching objects active or inactive; nothing is destroyed, so a second
 * matching contact repeats the same calls.
 */
#include "game/missions/pickup.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/missions/my_level_manager.h"

namespace game {
using namespace engine;

void Pickup::Reflect(TypeBuilder<Pickup>& t) {
  t.base<Behaviour>()
      .field("my_Level_Manager", &Pickup::my_Level_Manager)
      .field("ch1", &Pickup::ch1)
      .field("ch2", &Pickup::ch2);
}

void Pickup::Awake() {
  if (GameObject* go = ch1.get()) go->SetActive(true);
  if (GameObject* go = ch2.get()) go->SetActive(true);
}

void Pickup::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("pick")) return;
  if (GameObject* go = ch1.get()) go->SetActive(false);
  if (GameObject* go = ch2.get()) go->SetActive(false);
  // A childless object has no child 0 to fetch. Awake leaves this child alone, so the scene must
  // start it inactive.
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}

}  // namespace game
