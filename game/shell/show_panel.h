#pragma once
// The menus show and hide their panels by the references the scene gives them; a panel the
// scene leaves unset is skipped.
#include "engine/core/game_object.h"

namespace game {

inline void ShowPanel(const engine::Ref<engine::GameObject>& panel, bool on) {
  if (panel) panel->SetActive(on);
}

}  // namespace game
