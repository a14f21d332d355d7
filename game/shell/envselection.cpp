#include "game/shell/envselection.h"

#include "engine/core/game_object.h"
#include "game/shell/show_panel.h"
#include "engine/core/scene.h"

namespace game {
using namespace engine;

void envselection::Reflect(TypeBuilder<envselection>& t) {
  t.base<Behaviour>()
      .field("Modeselection", &envselection::Modeselection)
      .field("Diff", &envselection::Diff)
      .field("waitforad", &envselection::waitforad)
      .method("modeselectionoff", &envselection::modeselectionoff)
      .method("Difficuliyoff", &envselection::Difficuliyoff)
      .method("Nextscreen", &envselection::Nextscreen)
      .method("backscene", &envselection::backscene);
}

void envselection::modeselectionoff() { StartCoroutine(waitforloadingad()); }

Routine envselection::waitforloadingad() {
  ShowPanel(waitforad, true);
  co_await WaitForSeconds{2.0f};
  co_await WaitForSeconds{0.5f};
  ShowPanel(waitforad, false);
  ShowPanel(Diff, true);
}

void envselection::Difficuliyoff() {
  ShowPanel(Modeselection, true);
  ShowPanel(Diff, false);
}

void envselection::Nextscreen() { SceneManager::LoadScene("Loading 1"); }

void envselection::backscene() { SceneManager::LoadScene("MainMenu"); }

}  // namespace game
