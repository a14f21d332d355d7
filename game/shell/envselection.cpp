/*
 * Switches the mode and difficulty panels and loads the neighbouring scenes by name; the way to
 * the difficulty panel runs through a coroutine that holds the ad pause.
 */
#include "game/shell/envselection.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/ads/loading_ad_pause.h"
#include "game/shell/show_panel.h"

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
  // This is a plain function that fills in the pause and hands back its routine; modeselectionoff
  // has to pass that to StartCoroutine.
  LoadingAdPause pause;
  pause.waitPanel = waitforad;
  pause.adCall = LoadingAdCall::ShowInterstitialAds;
  // Modeselection stays active underneath, so Difficuliyoff can return to it by hiding Diff.
  pause.finalStep = [this] { ShowPanel(Diff, true); };
  return RunLoadingAdPause(std::move(pause));
}

void envselection::Difficuliyoff() {
  ShowPanel(Modeselection, true);
  ShowPanel(Diff, false);
}

void envselection::Nextscreen() { SceneManager::LoadScene("Loading 1"); }

void envselection::backscene() { SceneManager::LoadScene("MainMenu"); }

}  // namespace game
