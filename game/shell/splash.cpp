/*
 * Adds two link buttons to TimedSceneLoader, which does the timed loading; each asks StoreLinks
 * for its address when pressed, and an empty one opens nothing.
 */
#include "game/shell/splash.h"

#include "engine/app/application.h"
#include "game/shell/store_links.h"

namespace game {
using namespace engine;

void Splash::Reflect(TypeBuilder<Splash>& t) {
  ReflectShared(t);
  t.method("PrivacyPolicy", &Splash::PrivacyPolicy).method("Termsandcondiction", &Splash::Termsandcondiction);
}

void Splash::PrivacyPolicy() {
  const std::string url = StoreLinks::PrivacyPolicy();
  if (!url.empty()) Application::OpenURL(url);
}

void Splash::Termsandcondiction() {
  const std::string url = StoreLinks::TermsAndConditions();
  if (!url.empty()) Application::OpenURL(url);
}

}  // namespace game
