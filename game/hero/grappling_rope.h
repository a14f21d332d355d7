#pragma once
// GrapplingRope: draws the grapple's rope as a poly-line from the hero's hand to the grapple
// point after every frame's updates. The far end travels out from the hand, and a damped
// spring drives a sideways wave that settles into a straight line.
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/fx/line_renderer.h"
#include "engine/reflect/type_registry.h"
#include "game/hero/spring.h"

namespace game {

class GrappleSystem;

class GrapplingRope : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<GrapplingRope>& t);

  void Start() override;
  void LateUpdate() override;

  // For tests and reports.
  engine::Vec3 farEnd() const { return currentGrapplePosition; }
  const Spring& waveSpring() const { return spring; }

 private:
  Spring spring;
  engine::Ref<engine::LineRenderer> lr;
  engine::Vec3 currentGrapplePosition{0.0f};
  engine::Ref<GrappleSystem> grappleSystem;

 public:
  int quality = 20;  // rope segments; the line has quality + 1 points
  float damper = 14;
  float strength = 800;
  float velocity = 15;  // the spring's kick in the first frame of a pull
  float waveCount = 3;
  float waveHeight = 1;
  engine::AnimationCurve affectCurve;  // 0 at the hand .. 1 at the grapple point

 private:
  void DrawRope();
};

}  // namespace game
