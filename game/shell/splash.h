#pragma once
// Splash: the splash screen after the consent gate. Its bar fills in three steps of 5 s, then
// it loads build index 2. Its two links open the privacy-policy and terms pages.
#include "game/shell/timed_scene_loader.h"

namespace game {

class Splash : public TimedSceneLoader {
 public:
  static void Reflect(engine::TypeBuilder<Splash>& t);

  void PrivacyPolicy();
  void Termsandcondiction();

 protected:
  float StepSeconds() const override { return 5.0f; }
  int NextBuildIndex() const override { return 2; }
};

}  // namespace game
