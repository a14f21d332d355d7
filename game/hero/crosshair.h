#pragma once
// Crosshair: the HUD mark on the screen point that the hero's aim would strike. Each frame,
// after the hero and the camera have moved, it asks the hero's aimers (the gun in hand first,
// then the grapple and the laser in component order); the first one that can fire casts its own ray, once,
// and the mark moves to the screen point of what that ray strikes, tinted `onTargetColor` when
// it strikes within reach and `outOfReachColor` at the end of reach when it does not. With no
// aimer able to fire (none on the hero, the hero gone or in a vehicle (on its seat, from the door
// opening until it is out), game time stopped for a menu, pulling on the line, the laser blocked) the mark is hidden.
//
// Scene form: on a full-screen object under the HUD's canvas, with the mark as a child anchored
// at the bottom-left corner ("anchorMin"/"anchorMax" [0, 0]) and its graphics in `tinted`:
//   {"type": "Crosshair", "fields": {"mark": {"ref": "crosshairMark"}, "hero": {"ref": "hero"},
//     "tinted": [{"ref": "crosshairDot", "component": "Image"}, ...],
//     "onTargetColor": [0.3, 1, 0.45, 0.95], "outOfReachColor": [1, 0.35, 0.3, 0.9]}}
// An empty `hero` is found again by the tag "Player".
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_index.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {

class Aimer;

class Crosshair : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Crosshair>& t);

  engine::Ref<engine::GameObject> mark;
  engine::Ref<engine::GameObject> hero;
  std::vector<engine::Ref<engine::Graphic>> tinted;
  engine::Color onTargetColor = engine::Color(0.3f, 1, 0.45f, 0.95f);
  engine::Color outOfReachColor = engine::Color(1, 0.35f, 0.3f, 0.9f);

  void LateUpdate() override;

  // For tests and reports: what the last frame showed.
  bool shown() const { return shown_; }
  bool onTarget() const { return onTarget_; }
  // Screen pixels, origin at the bottom-left corner (as Camera::WorldToScreenPoint).
  engine::Vec2 screenPoint() const { return screenPoint_; }
  engine::Vec3 aimPoint() const { return aimPoint_; }

 private:
  bool shown_ = false;
  bool onTarget_ = false;
  engine::Vec2 screenPoint_{0.0f};
  engine::Vec3 aimPoint_{0.0f};
  engine::Ref<engine::Canvas> canvas_;
  const engine::TaggedObjects* players_ = nullptr;  // the world's list of "Player" objects

  Aimer* ReadyAimer();
  void Show(bool visible);
};

}  // namespace game
