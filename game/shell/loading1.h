#pragma once
// loading1: the loading screen after the mode selection. Its bar fills in three steps of
// 2.5 s, then it loads build index 5, the open world.
#include "game/shell/timed_scene_loader.h"

namespace game {

class loading1 : public TimedSceneLoader {
 public:
  static void Reflect(engine::TypeBuilder<loading1>& t);

 protected:
  float StepSeconds() const override { return 2.5f; }
  int NextBuildIndex() const override { return 5; }
};

}  // namespace game
