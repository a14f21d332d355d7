#include "game/city/police_animation_set.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace game {
using namespace engine;

void police_animation_set::Reflect(TypeBuilder<police_animation_set>& t) {
  t.base<Behaviour>().field("m_animation", &police_animation_set::m_animation);
}

void police_animation_set::Start() {
  if (Animator* animator = GetComponent<Animator>()) animator->Play(m_animation);
}

}  // namespace game
