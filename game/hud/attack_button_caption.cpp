#include "game/hud/attack_button_caption.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {
using namespace engine;

void AttackButtonCaption::Reflect(TypeBuilder<AttackButtonCaption>& t) {
  t.base<Behaviour>()
      .field("caption", &AttackButtonCaption::caption)
      .field("handsText", &AttackButtonCaption::handsText)
      .field("gunText", &AttackButtonCaption::gunText);
}

void AttackButtonCaption::LateUpdate() {
  Text* label = caption.get();
  if (!label) return;
  Animator* a = heroAnimator.get();
  if (!a || !a->gameObject()->activeInHierarchy()) {
    heroAnimator = nullptr;
    // The world keeps the list of tagged objects up to date; it is made once and then only read.
    if (!players_) players_ = &world().TaggedWith("Player");
    players_->Walk([&](GameObject* player) {
      if (player->activeInHierarchy()) heroAnimator = player->GetComponent<Animator>();
      return static_cast<bool>(heroAnimator);
    });
    a = heroAnimator.get();
  }
  const std::string& wanted = a && a->GetBool("isHoldingWeapon") ? gunText : handsText;
  if (label->text != wanted) label->text = wanted;
}

}  // namespace game
