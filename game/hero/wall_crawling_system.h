#pragma once
// WallCrawlingSystem: puts the hero on a wall and lets it crawl over it, the movement stick
// mapped onto the wall (stick up climbs, stick right crawls to the hero's right). A crawl
// starts when the grounded hero walks into a wall, or when a grapple ends at an "Impact"
// surface (StartCrawling(true)). While crawling the hero is out of the physics and out of its
// locomotion, pressed against the wall and turned to face it. Jump pushes off; the wall
// ending under the hero makes it climb over the edge; a grapple ends the crawl too.
// Everything happens in the per-frame update.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "kit/player_camera.h"

namespace game {

class ThirdPersonUserControl;
class ThirdPersonCharacter;
class GlidingSystem;

class WallCrawlingSystem : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<WallCrawlingSystem>& t);

  // The crawl direction (horizontal, 0, vertical), stored normalised, and the jump pulse.
  void SetCrawlInput(engine::Vec3 _move, bool _cancle);
  // Tries to put the hero on the wall in front of it. After a grapple the ray reaches 100
  // times as far.
  void StartCrawling(bool _wasGappling);

  void Start() override;
  void Update() override;

  // For tests and reports.
  bool crawling() const { return isCrawling; }
  bool leavingWall() const { return wasCrawling; }
  bool endedByJump() const { return cancledWithJump; }
  engine::Vec3 crawlInput() const { return move; }
  engine::Vec3 smoothedInput() const { return smoothMove; }
  engine::Vec3 settlingTarget() const { return newPosition; }

 private:
  bool canCrawl = true;
  engine::Vec3 move{0.0f};
  bool isCrawling = false;
  bool cancleCrawl = false;
  bool wasCrawling = false;
  bool cancledWithJump = false;

 public:
  float crawlSpeed = 2;            // units per second at full input
  float wallDetectionRange = 1;    // units ahead to find a wall to start on
  engine::LayerMask wallLayer = engine::Physics::kDefaultRaycastLayers;
  engine::Vec3 crawlingCamOffset{0.0f, 1.0f, -5.0f};

 private:
  engine::Vec3 originalCamOffset{0.0f};
  engine::Vec3 newPosition{0.0f};  // zero: no settling pending
  engine::Quat newRotation{1, 0, 0, 0};
  engine::Vec3 smoothMove{0.0f};
  engine::Vec3 colliderOriginalOffset{0.0f};
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<ThirdPersonUserControl> thirdPersonControls;
  engine::Ref<ThirdPersonCharacter> thirdPersonCharacter;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CapsuleCollider> capCollider;
  engine::Ref<kit::PlayerCamera> playerCam;
  engine::Ref<GlidingSystem> gliding;

  void CancleCrawl();
};

}  // namespace game
