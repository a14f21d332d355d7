#include "game/hero/wall_crawling_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/hero/gliding_system.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"

namespace game {
using namespace engine;

namespace {
constexpr float kRadToDeg = 57.29578f;

// The orientation that faces into a wall with this normal.
Quat FacingWall(const Vec3& normal) { return math::FromToRotation(Vec3(0, 0, 1), -normal); }

template <class T>
void Switch(const Ref<T>& ref, bool on) {
  if (ref) ref->SetEnabled(on);
}

// How far the hero's upright capsule can move from where it is along `direction` (unit) before
// it meets something solid, at most `distance`. The capsule is swept as a row of balls along
// its axis; a ray down the middle of each ball catches what the ball already touches (the wall
// the hero hangs on), which a sweep alone would pass through. The hero's own colliders do not
// count.
float FreeDistance(Transform* hero, const CapsuleCollider* capsule, const Vec3& direction, float distance) {
  const float radius = capsule ? capsule->radius() : 0.3f;
  const float height = capsule ? std::max(capsule->height(), 2 * radius) : 1.8f;
  const Vec3 centre = hero->TransformPoint(capsule ? capsule->center() : Vec3(0, 0.9f, 0));
  const Vec3 up = hero->up();
  const float half = height / 2 - radius;  // from the centre to the centre of either cap
  const int balls = std::max(1, static_cast<int>(std::ceil(2 * half / radius)) + 1);
  const auto own = [hero](const RaycastHit& h) {
    return h.collider && h.collider->transform()->IsChildOf(*hero);
  };
  float free = distance;
  for (int i = 0; i < balls; ++i) {
    const float along = balls == 1 ? 0 : -half + 2 * half * static_cast<float>(i) / static_cast<float>(balls - 1);
    const Vec3 from = centre + along * up;
    RaycastHit hit;
    if (Physics::SphereCast(from, radius, direction, hit, free, Physics::kDefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore) &&
        !own(hit))
      free = std::min(free, hit.distance);
    for (const RaycastHit& h : Physics::RaycastAll(from, direction, free + radius, Physics::kDefaultRaycastLayers,
                                                   QueryTriggerInteraction::Ignore)) {
      if (own(h)) continue;
      free = std::min(free, std::max(0.0f, h.distance - radius));
      break;
    }
  }
  return std::max(0.0f, free);
}
}  // namespace

void WallCrawlingSystem::Reflect(TypeBuilder<WallCrawlingSystem>& t) {
  t.base<Behaviour>()
      .field("canCrawl", &WallCrawlingSystem::canCrawl)
      .field("move", &WallCrawlingSystem::move)
      .field("isCrawling", &WallCrawlingSystem::isCrawling)
      .field("cancleCrawl", &WallCrawlingSystem::cancleCrawl)
      .field("wasCrawling", &WallCrawlingSystem::wasCrawling)
      .field("cancledWithJump", &WallCrawlingSystem::cancledWithJump)
      .field("crawlSpeed", &WallCrawlingSystem::crawlSpeed)
      .field("wallDetectionRange", &WallCrawlingSystem::wallDetectionRange)
      .field("wallLayer", &WallCrawlingSystem::wallLayer)
      .field("crawlingCamOffset", &WallCrawlingSystem::crawlingCamOffset)
      .field("originalCamOffset", &WallCrawlingSystem::originalCamOffset)
      .field("newPosition", &WallCrawlingSystem::newPosition)
      .field("newRotation", &WallCrawlingSystem::newRotation)
      .field("smoothMove", &WallCrawlingSystem::smoothMove)
      .field("colliderOriginalOffset", &WallCrawlingSystem::colliderOriginalOffset)
      .method("StartCrawling", &WallCrawlingSystem::StartCrawling);
}

void WallCrawlingSystem::SetCrawlInput(Vec3 _move, bool _cancle) {
  move = math::Normalized(_move);
  cancleCrawl = _cancle;
}

void WallCrawlingSystem::Start() {
  rb = GetComponent<Rigidbody>();
  thirdPersonControls = GetComponent<ThirdPersonUserControl>();
  thirdPersonCharacter = GetComponent<ThirdPersonCharacter>();
  animator = GetComponent<Animator>();
  gliding = GetComponent<GlidingSystem>();
  capCollider = GetComponent<CapsuleCollider>();
  if (capCollider) colliderOriginalOffset = capCollider->center();
  if (Camera* main = Camera::main()) playerCam = main->GetComponent<kit::PlayerCamera>();
  if (playerCam) originalCamOffset = playerCam->targetOffset;
}

void WallCrawlingSystem::StartCrawling(bool _wasGappling) {
  if (isCrawling) return;
  Transform* t = transform();
  Vec3 forward = t->forward();
  Vec3 origin = t->position() + t->up() - 0.2f * forward;
  float length = _wasGappling ? wallDetectionRange * 100 : wallDetectionRange;
  RaycastHit hit;
  if (Physics::Raycast(origin, forward, hit, length, wallLayer)) {
    isCrawling = true;
    newPosition = hit.point - 0.3f * forward;
    newRotation = FacingWall(hit.normal);
  }
  move = Vec3(0.0f);
  Vec3 e = t->eulerAngles();
  t->SetEulerAngles(Vec3(e.x, e.y, 0));
}

void WallCrawlingSystem::Update() {
  Animator* a = animator.get();
  bool grappling = a && a->GetBool("grapple");
  canCrawl = a && !a->GetBool("isGliding") && !grappling && a->GetBool("OnGround");

  if (grappling && wasCrawling) CancleCrawl();

  if (canCrawl && math::SqrMagnitude(move) > 0) StartCrawling(false);

  Transform* t = transform();
  if (isCrawling) {
    if (rb) rb->SetUseGravity(false);
    Switch(thirdPersonControls, false);
    Switch(thirdPersonCharacter, false);
    Switch(gliding, false);
    wasCrawling = true;

    // The jump lets go, but this frame still runs to its end.
    if (cancleCrawl) {
      cancledWithJump = true;
      isCrawling = false;
    }

    // Settling onto the wall: 70 percent of the remaining way per frame.
    if (math::SqrMagnitude(newPosition) >= 1e-10f) {
      t->SetPosition(math::Lerp(t->position(), newPosition, 0.7f));
      t->SetRotation(math::Slerp(t->rotation(), newRotation, 0.7f));
      if (glm::length(t->position() - newPosition) < 0.1f) {
        t->SetPositionAndRotation(newPosition, newRotation);
        newPosition = Vec3(0.0f);
      }
    }

    // Still a wall ahead? Without one the hero climbs over the edge, jump or not.
    RaycastHit hit;
    if (!Physics::Raycast(t->position(), t->forward(), hit, 2 * wallDetectionRange, wallLayer)) {
      isCrawling = false;
      cancledWithJump = false;
    } else {
      t->SetRotation(FacingWall(hit.normal));
    }

    // The facing follows the stick slowly (per frame); the motion uses the stick at once.
    smoothMove = smoothMove + (move - smoothMove) * 0.05f;
    if (glm::length(smoothMove) != 0) {
      float roll = std::atan2(-smoothMove.x, smoothMove.z) * kRadToDeg;
      t->Rotate(Vec3(0, 0, roll - t->eulerAngles().z));
    }

    float amount = glm::length(move);
    if (rb) {
      // Without input the hero hangs still.
      rb->SetIsKinematic(amount == 0);
      // On the wall the hero moves only by the position set below. A velocity left over from
      // the run-up or from being pushed out of the wall would otherwise carry it off the wall,
      // since nothing (no gravity, no ground) takes it away again.
      rb->SetVelocity(Vec3(0.0f));
      rb->SetAngularVelocity(Vec3(0.0f));
      // From the transform: the body has not yet seen this frame's settling.
      rb->SetPosition(t->position() + t->up() * crawlSpeed * amount * Time::deltaTime());
    }
    if (a) {
      a->SetFloat("Forward", amount);
      a->SetBool("OnGround", true);
    }
    if (capCollider) capCollider->SetCenter(Vec3(0.0f));
    if (playerCam) playerCam->targetOffset = crawlingCamOffset;
  } else if (wasCrawling) {
    CancleCrawl();
  }

  if (a) a->SetBool("isCrawling", isCrawling);
}

void WallCrawlingSystem::CancleCrawl() {
  if (rb) {
    rb->SetUseGravity(true);
    rb->SetIsKinematic(false);
  }
  Switch(thirdPersonControls, true);
  Switch(thirdPersonCharacter, true);
  Switch(gliding, true);

  Transform* t = transform();
  t->SetEulerAngles(Vec3(0, t->eulerAngles().y, 0));
  if (capCollider) capCollider->SetCenter(colliderOriginalOffset);
  if (playerCam) playerCam->targetOffset = originalCamOffset;

  if (cancledWithJump) {
    t->SetPosition(t->position() - t->forward());  // push off the wall
  } else {
    // Over the top edge: half a unit up, then one forward, each only as far as nothing solid is
    // in the way, so a fence or a wall beyond the edge (or the wall itself, when a grapple takes
    // the hero off it half-way up) stops the hero instead of letting it through.
    Physics::SyncTransforms();
    const Vec3 up = t->up();
    t->SetPosition(t->position() + FreeDistance(t, capCollider.get(), up, 0.5f) * up);
    Physics::SyncTransforms();
    const Vec3 forward = t->forward();
    t->SetPosition(t->position() + FreeDistance(t, capCollider.get(), forward, 1.0f) * forward);
  }
  wasCrawling = false;
}

}  // namespace game
