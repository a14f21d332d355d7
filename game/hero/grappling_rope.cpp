/*
 * Rebuilds the rope's points each frame from the state of GrappleSystem. While no pull is on, the
 * line is emptied, the spring reset and the far end held at the hand, so the next pull starts from
 * there. During a pull the spring's value scales a sine wave laid over the straight line from the
 * hand to the travelling far end.
 */
#include "game/hero/grappling_rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/hero/grapple_system.h"

namespace game {
using namespace engine;

namespace {
constexpr float kFarEndSpeed = 12;  // share of the remaining gap closed per second of frame time
}  // namespace

void GrapplingRope::Reflect(TypeBuilder<GrapplingRope>& t) {
  t.base<Behaviour>()
      .field("lr", &GrapplingRope::lr)
      .field("currentGrapplePosition", &GrapplingRope::currentGrapplePosition)
      .field("grappleSystem", &GrapplingRope::grappleSystem)
      .field("quality", &GrapplingRope::quality)
      .field("damper", &GrapplingRope::damper)
      .field("strength", &GrapplingRope::strength)
      .field("velocity", &GrapplingRope::velocity)
      .field("waveCount", &GrapplingRope::waveCount)
      .field("waveHeight", &GrapplingRope::waveHeight)
      .field("affectCurve", &GrapplingRope::affectCurve);
}

void GrapplingRope::Start() {
  grappleSystem = GetComponent<GrappleSystem>();
  lr = GetComponent<LineRenderer>();
  spring = Spring();
  spring.SetTarget(0);
}

void GrapplingRope::LateUpdate() { DrawRope(); }

void GrapplingRope::DrawRope() {
  GrappleSystem* grapple = grappleSystem.get();
  LineRenderer* line = lr.get();
  if (!grapple || !line) return;
  Transform* start = grapple->ropeStartPoint ? grapple->ropeStartPoint.get() : grapple->transform();
  Vec3 hand = start->position();

  if (!grapple->isGrappling) {
    currentGrapplePosition = hand;
    spring.Reset();
    if (line->positionCount() > 0) line->SetPositionCount(0);
    return;
  }

  // A rope of no segments has no length to divide; it is drawn as one straight segment.
  int segments = std::max(quality, 1);
  // An empty line marks the first frame of a pull, so the spring gets its kick once. A later
  // change of quality resizes the line without kicking it again.
  if (line->positionCount() == 0) {
    spring.SetVelocity(velocity);
    line->SetPositionCount(segments + 1);
  } else if (line->positionCount() != segments + 1) {
    line->SetPositionCount(segments + 1);  // quality changed during the pull
  }

  float dt = Time::deltaTime();
  spring.SetDamper(damper);
  spring.SetStrength(strength);
  spring.Update(dt);

  Vec3 grapplePoint = grapple->GetGrapplePoint();
  Vec3 along = math::Normalized(grapplePoint - hand);
  // The wave's direction: at right angles to the line from the hand to the grapple point.
  Vec3 up = math::LookRotation(along) * Vec3(0, 1, 0);

  // At 60 frames per second the share is 12 / 60 = 0.2, so a gap of 10 units shrinks to 8, then to
  // 6.4.
  currentGrapplePosition = math::Lerp(currentGrapplePosition, grapplePoint, dt * kFarEndSpeed);

  for (int i = 0; i <= segments; ++i) {
    float delta = static_cast<float>(i) / static_cast<float>(segments);
    // waveCount counts half waves. With 3 and a quality of 20, point 10 has delta 0.5 and sin(1.5
    // pi) = -1, a full swing against up. A whole number keeps the sine at zero at both ends, so
    // the rope stays attached there.
    Vec3 offset = up * waveHeight * std::sin(delta * waveCount * kPi) * spring.Value() * affectCurve.Evaluate(delta);
    line->SetPosition(i, math::Lerp(hand, currentGrapplePosition, delta) + offset);
  }
}

}  // namespace game
