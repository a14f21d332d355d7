/*
 * Binds a character's shop facts to scene field names; there is no logic here, and the shop reads
 * the values.
 */
#include "game/shell/character_details.h"

namespace game {

void CharacterDetails::Reflect(engine::TypeBuilder<CharacterDetails>& t) {
  t.base<engine::Behaviour>()
      .field("owned", &CharacterDetails::owned)
      .field("price", &CharacterDetails::price)
      .field("speed", &CharacterDetails::speed)
      .field("strength", &CharacterDetails::strength)
      .field("height", &CharacterDetails::height);
}

}  // namespace game
