#pragma once
// What the three loading screens (Splash, Loading, loading1) share: a bar that fills a fifth at
// a time in three timed steps, then the asynchronous load of the next scene with its progress.
// They differ only in the wait per step, the build index they load and what happens as the
// load begins.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class TimedSceneLoader : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::Image> slider;
  engine::Ref<engine::Text> loadingText;

  // Starts Waitformain(sceneIndex) at once; for buttons.
  void LoadLevel(int sceneIndex);

  void Start() override;

 protected:
  // The three fields and LoadLevel, in order, for each screen's own registration.
  template <class T>
  static void ReflectShared(engine::TypeBuilder<T>& t) {
    t.template base<engine::Behaviour>()
        .field("LoadingScreen", &TimedSceneLoader::LoadingScreen)
        .field("slider", &TimedSceneLoader::slider)
        .field("loadingText", &TimedSceneLoader::loadingText)
        .method("LoadLevel", &TimedSceneLoader::LoadLevel);
  }

  virtual float StepSeconds() const = 0;  // game time per step of the bar
  virtual int NextBuildIndex() const = 0;
  // Called in the frame the load begins, right after it was asked for.
  virtual void OnLoadBegun() {}

 private:
  engine::Routine Delay();
  engine::Routine Waitformain(int sceneIndex);
  void ShowPercent(int percent);
};

// `fill` × 100 to the nearest whole number, halves to the even neighbour.
int NearestPercent(float fill);

}  // namespace game
