/*
 * Fills a bar in timed steps, then loads a scene while showing its progress. Start runs Delay,
 * which ends by starting Waitformain; LoadLevel goes to Waitformain directly. From then on the bar
 * follows the load, so it can drop back from where the steps left it.
 */
#include "game/shell/timed_scene_loader.h"

#include <cmath>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace game {
using namespace engine;

int NearestPercent(float fill) { return static_cast<int>(std::nearbyint(fill * 100.0f)); }

void TimedSceneLoader::Start() {
  ShowPercent(0);
  StartCoroutine(Delay());
}

void TimedSceneLoader::LoadLevel(int sceneIndex) { StartCoroutine(Waitformain(sceneIndex)); }

void TimedSceneLoader::ShowPercent(int percent) {
  if (loadingText) loadingText->text = std::to_string(percent) + "%";
}

Routine TimedSceneLoader::Delay() {
  for (int step = 0; step < 3; ++step) {
    co_await WaitForSeconds{StepSeconds()};
    float fill = 0;
    if (slider) {
      // From an empty bar the three steps show 20%, 40% and 60%; without a slider the text stays
      // at 0%.
      slider->SetFillAmount(slider->fillAmount() + 0.2f);
      fill = slider->fillAmount();
    }
    ShowPercent(NearestPercent(fill));
  }
  StartCoroutine(Waitformain(NextBuildIndex()));
}

Routine TimedSceneLoader::Waitformain(int sceneIndex) {
  if (LoadingScreen) LoadingScreen->SetActive(true);
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneIndex);
  OnLoadBegun();
  for (;;) {
    // An index outside the build list gives no load at all: nothing more to show.
    if (!op || op->isDone()) co_return;
    // Progress 0.9 counts as full, so 0.45 shows as 50%.
    const float p = math::Clamp01(op->progress() / 0.9f);
    if (slider) slider->SetFillAmount(p);
    ShowPercent(static_cast<int>(std::floor(p * 100.0f)));
    co_await NextFrame();
  }
}

}  // namespace game
