/*
 * Polls the reachability every frame and sets the alert canvas to match, so the alert appears and
 * goes away by itself; without a canvas nothing happens.
 */
#include "game/shell/internet_checker.h"

#include "engine/app/application.h"

namespace game {
using namespace engine;

void internetChecker::Reflect(TypeBuilder<internetChecker>& t) {
  t.base<Behaviour>().field("AlertCanvas", &internetChecker::AlertCanvas).method("Quit", &internetChecker::Quit);
}

void internetChecker::Update() {
  if (AlertCanvas) AlertCanvas->SetActive(Application::internetReachability() == NetworkReachability::NotReachable);
}

void internetChecker::Quit() { Application::Quit(); }

}  // namespace game
