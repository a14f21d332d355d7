/*
 * Update gathers frame time in since_ and flips evenLit_, which Show then applies to the lamps.
 */
#include "game/vehicles/siren_lights.h"

#include "engine/core/time.h"

namespace game {
using namespace engine;

void SirenLights::Reflect(TypeBuilder<SirenLights>& t) {
  t.base<Behaviour>().field("lamps", &SirenLights::lamps).field("interval", &SirenLights::interval);
}

void SirenLights::Start() { Show(); }

void SirenLights::Update() {
  since_ += Time::deltaTime();
  if (interval <= 0 || since_ < interval) return;
  // Removes all whole intervals but flips once: 0.6 at an interval of 0.25 keeps 0.1.
  since_ -= interval * static_cast<float>(static_cast<int>(since_ / interval));
  evenLit_ = !evenLit_;
  Show();
}

void SirenLights::Show() {
  for (size_t k = 0; k < lamps.size(); ++k)
    if (GameObject* lamp = lamps[k].get()) lamp->SetActive((k % 2 == 0) == evenLit_);
}

}  // namespace game
