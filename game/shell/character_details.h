#pragma once
// CharacterDetails: the shop's facts about one playable character, on its object under the
// shop's characters parent: whether it is owned (set by the shop from the stored flag), its
// price in coins and its three stats (0 to 100) shown as bars.
//
// Scene form: {"type": "CharacterDetails", "fields": {"price": 2500, "speed": 70,
//   "strength": 55, "height": 60}}
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class CharacterDetails : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<CharacterDetails>& t);

  bool owned = false;
  int price = 0;
  float speed = 0;
  float strength = 0;
  float height = 0;
};

}  // namespace game
