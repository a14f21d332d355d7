#pragma once
// Loading: the loading screen before a level of the level mode. Its bar fills in three steps
// of 2.5 s, then it loads build index 7 and, in the frame that load begins, asks the ad
// manager (when there is one) for an interstitial.
#include "game/shell/timed_scene_loader.h"

namespace game {

class Loading : public TimedSceneLoader {
 public:
  static void Reflect(engine::TypeBuilder<Loading>& t);

 protected:
  float StepSeconds() const override { return 2.5f; }
  int NextBuildIndex() const override { return 7; }
  void OnLoadBegun() override;
};

}  // namespace game
