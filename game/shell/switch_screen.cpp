/*
 * Waits in a coroutine begun by Start, then switches scene directly; Reflect adds no fields, so
 * scenes cannot change the wait or the target.
 */
#include "game/shell/switch_screen.h"

#include "engine/core/scene.h"

namespace game {
using namespace engine;

void switchScreen::Reflect(TypeBuilder<switchScreen>& t) { t.base<Behaviour>(); }

void switchScreen::Start() { StartCoroutine(SwitchAfterWait()); }

Routine switchScreen::SwitchAfterWait() {
  co_await WaitForSeconds{5.0f};
  SceneManager::LoadScene(2);
}

}  // namespace game
