#pragma once
// police_animation_set: puts a posed police figure's animator in the state `m_animation` once,
// when it starts.
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class police_animation_set : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<police_animation_set>& t);

  std::string m_animation;

  void Start() override;
};

}  // namespace game
