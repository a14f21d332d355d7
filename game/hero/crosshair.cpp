#include "game/hero/crosshair.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/hero/aimer.h"

namespace game {
using namespace engine;

void Crosshair::Reflect(TypeBuilder<Crosshair>& t) {
  t.base<Behaviour>()
      .field("mark", &Crosshair::mark)
      .field("hero", &Crosshair::hero)
      .field("tinted", &Crosshair::tinted)
      .field("onTargetColor", &Crosshair::onTargetColor)
      .field("outOfReachColor", &Crosshair::outOfReachColor)
      .field("shown", &Crosshair::shown_)
      .field("onTarget", &Crosshair::onTarget_)
      .field("screenPoint", &Crosshair::screenPoint_)
      .field("aimPoint", &Crosshair::aimPoint_);
}

Aimer* Crosshair::ReadyAimer() {
  if (Time::timeScale() <= 0) return nullptr;  // a menu holds the game: nothing fires
  if (!hero) {
    // The world keeps the list of tagged objects up to date; it is made once and then only read.
    if (!players_) players_ = &world().TaggedWith("Player");
    players_->Walk([&](GameObject* player) {
      if (player->activeInHierarchy()) hero = player;
      return static_cast<bool>(hero);
    });
  }
  GameObject* owner = hero.get();
  if (!owner || !owner->activeInHierarchy()) return nullptr;
  // Boarding parents the hero to the vehicle's seat from the door opening until it is out
  // again (its mover detaches it from anything else): no aim while it rides.
  if (owner->transform()->parent()) return nullptr;
  // A gun in hand (under the hero) comes first, then the hero's own abilities. Only active
  // objects are walked, so just the gun in hand is asked.
  for (Aimer* aimer : owner->GetComponentsInChildren<Aimer>())
    if (dynamic_cast<Component*>(aimer)->gameObject() != owner && aimer->CanFire()) return aimer;
  for (Aimer* aimer : owner->GetComponents<Aimer>())
    if (aimer->CanFire()) return aimer;
  return nullptr;
}

void Crosshair::LateUpdate() {
  Aimer* aimer = ReadyAimer();
  Camera* cam = aimer ? Camera::main() : nullptr;
  if (!cam) return Show(false);

  RaycastHit hit;
  onTarget_ = aimer->CastAim(hit);
  aimPoint_ = hit.point;
  Vec3 screen = cam->WorldToScreenPoint(hit.point);
  if (screen.z <= 0) return Show(false);
  screenPoint_ = Vec2(screen.x, screen.y);

  if (!canvas_) canvas_ = GetComponentInParent<Canvas>();
  float scale = canvas_ && canvas_->scaleFactor() > 0 ? canvas_->scaleFactor() : 1.0f;
  if (GameObject* shownMark = mark.get())
    if (auto* rect = shownMark->GetComponent<RectTransform>()) {
      Vec2 at = screenPoint_ / scale;  // canvas units from the bottom-left corner
      if (rect->anchoredPosition != at) rect->anchoredPosition = at;
    }
  const Color& look = onTarget_ ? onTargetColor : outOfReachColor;
  for (const Ref<Graphic>& g : tinted)
    if (Graphic* graphic = g.get(); graphic && graphic->color != look) graphic->color = look;
  Show(true);
}

void Crosshair::Show(bool visible) {
  shown_ = visible;
  if (GameObject* shownMark = mark.get(); shownMark && shownMark->activeSelf() != visible) shownMark->SetActive(visible);
}

}  // namespace game
