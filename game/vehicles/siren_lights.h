#pragma once
// SirenLights: the flashing lamps on a police car's roof. The lamps take turns: every
// `interval` seconds of game time the even-numbered ones and the odd-numbered ones of `lamps`
// swap between shown and hidden. A lamp that is gone is passed over.
//
//   {"type": "SirenLights", "fields": {"lamps": [{"ref": "red"}, {"ref": "blue"}], "interval": 0.25}}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace game {

class SirenLights : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<SirenLights>& t);

  std::vector<engine::Ref<engine::GameObject>> lamps;
  float interval = 0.25f;  // seconds each half is lit

  void Start() override;
  void Update() override;

  bool evenLit() const { return evenLit_; }

 private:
  void Show();
  float since_ = 0;
  bool evenLit_ = true;
};

}  // namespace game
