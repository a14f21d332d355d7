/*
 * Runs the pull as a small state machine over two clocks. Update turns the stored press into a ray
 * and sets isGrappling; FixedUpdate moves the hero while that flag is set. wasGrappling outlives
 * it, so the first physics step after the pull ends runs the clean-up once. Start has to gather
 * the references and starting values first, since the clean-up restores from them.
 */
#include "game/hero/grapple_system.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/hero/third_person_user_control.h"
#include "game/hero/wall_crawling_system.h"

namespace game {
using namespace engine;

namespace {
constexpr float kArrivalDistance = 5;  // a pull ends this close to the grapple point
}  // namespace

void GrappleSystem::Reflect(TypeBuilder<GrappleSystem>& t) {
  t.base<Behaviour>()
      .field("grapple", &GrappleSystem::grapple)
      .field("cancleGrapple", &GrappleSystem::cancleGrapple)
      .field("wasGrappling", &GrappleSystem::wasGrappling)
      .field("cancledByJump", &GrappleSystem::cancledByJump)
      .field("canGrapple", &GrappleSystem::canGrapple)
      .field("isGrappling", &GrappleSystem::isGrappling)
      .field("grappleHelper", &GrappleSystem::grappleHelper)
      .field("originalRotation", &GrappleSystem::originalRotation)
      .field("grappledTransform", &GrappleSystem::grappledTransform)
      .field("ropeStartPoint", &GrappleSystem::ropeStartPoint)
      .field("grappleMoveSpeed", &GrappleSystem::grappleMoveSpeed)
      .field("grappleRange", &GrappleSystem::grappleRange)
      .field("detectableLayers", &GrappleSystem::detectableLayers)
      .field("grappleCameraOffset", &GrappleSystem::grappleCameraOffset)
      .field("originalCameraOffset", &GrappleSystem::originalCameraOffset)
      .field("camera", &GrappleSystem::camera)
      .field("playerCamScript", &GrappleSystem::playerCamScript)
      .field("rb", &GrappleSystem::rb)
      .field("animator", &GrappleSystem::animator)
      .field("capCollider", &GrappleSystem::capCollider)
      .field("thirdPersonControls", &GrappleSystem::thirdPersonControls)
      .method("CancleGrapple", &GrappleSystem::CancleGrapple);
}

// Neither flag is cleared after use, so the caller has to pass false again on the next frame; a
// press left true would start and drop the line on alternate Updates.
void GrappleSystem::SetGrappleInput(bool _grapple, bool _cancle) {
  cancleGrapple = _cancle;
  grapple = _grapple;
}

Vec3 GrappleSystem::GetGrapplePoint() const {
  if (GameObject* marker = grappleHelper.get()) return marker->transform()->position();
  return transform()->position();
}

void GrappleSystem::Start() {
  grappleHelper = GameObject::Create("Grapple Helper");

  camera = Camera::main();
  rb = GetComponent<Rigidbody>();
  animator = GetComponent<Animator>();
  capCollider = GetComponent<CapsuleCollider>();
  thirdPersonControls = GetComponent<ThirdPersonUserControl>();

  if (camera) playerCamScript = camera->GetComponent<kit::PlayerCamera>();
  // Sampled once: a targetOffset that other code sets later is replaced by this value when a pull
  // ends.
  if (playerCamScript) originalCameraOffset = playerCamScript->targetOffset;

  originalRotation = transform()->eulerAngles();

  if (animator)
    if (Transform* finger = animator->GetBoneTransform(HumanBodyBones::RightIndexIntermediate)) ropeStartPoint = finger;
  // A hero without that bone lets the rope leave from its own origin.
  if (!ropeStartPoint) ropeStartPoint = transform();
}

void GrappleSystem::Update() {
  if (canGrapple && grapple) {
    if (isGrappling) {
      isGrappling = false;  // a second press lets go; no new ray
    } else {
      RaycastHit hit;
      if (CastAim(hit)) {
        isGrappling = true;
        grappledTransform = hit.transform;
        if (GameObject* marker = grappleHelper.get()) marker->transform()->SetPosition(hit.point);
        // This may pitch the hero up or down towards the point; CancleGrapple levels it again.
        transform()->LookAt(hit.point);
      }
    }
  }
  // Written on each Update, not just on a press, so the bool also drops after FixedUpdate has
  // ended the pull.
  if (Animator* a = animator.get()) a->SetBool("grapple", isGrappling);
}

bool GrappleSystem::CanFire() const { return isActiveAndEnabled() && canGrapple && !isGrappling && camera; }

bool GrappleSystem::CastAim(RaycastHit& hit) const {
  return CastAlongView(camera.get(), grappleRange, detectableLayers, hit);
}

void GrappleSystem::FixedUpdate() {
  if (isGrappling) {
    wasGrappling = true;
    if (Animator* a = animator.get()) a->SetBool("OnGround", false);
    // A jump still gets this step's move. If that move also arrives, MoveTowards clears
    // cancledByJump and the end counts as an arrival.
    if (cancleGrapple) {
      isGrappling = false;
      cancledByJump = true;
    }
    MoveTowards(GetGrapplePoint(), grappleMoveSpeed);
    // From here on the settings are applied even on the step that ends the pull; the next physics
    // step undoes them through CancleGrapple.
    if (Rigidbody* body = rb.get()) body->SetIsKinematic(true);
    if (CapsuleCollider* capsule = capCollider.get()) capsule->SetDirection(CapsuleCollider::kAlongZ);
    if (kit::PlayerCamera* follow = playerCamScript.get()) follow->targetOffset = grappleCameraOffset;
    if (ThirdPersonUserControl* controls = thirdPersonControls.get()) controls->SetEnabled(false);
  } else if (wasGrappling) {
    // The clean-up comes before the hand-over, so it cannot overwrite what StartCrawling sets on
    // the controls, body or capsule.
    CancleGrapple();
    Transform* struck = grappledTransform.get();
    if (!cancledByJump && struck && struck->gameObject()->layer == LayerMask::NameToLayer("Impact"))
      if (WallCrawlingSystem* crawling = GetComponent<WallCrawlingSystem>()) crawling->StartCrawling(true);
    grappledTransform.Reset();
  }
}

void GrappleSystem::MoveTowards(const Vec3& point, float speed) {
  Transform* self = transform();
  Vec3 direction = math::Normalized(point - self->position());
  Vec3 position = self->position() + direction * speed;  // per physics step, not scaled by time
  self->SetPosition(position);
  // Tested on the new position. From 10 units away at speed 1 the distances run 9, 8, 7, 6, 5, 4;
  // 5 is not below the limit, so the sixth step ends the pull.
  if (math::Distance(position, point) < kArrivalDistance) {
    cancledByJump = false;
    isGrappling = false;
  }
}

// Undoes what FixedUpdate applied during the pull. isGrappling must already be false, as this
// leaves it alone and the next physics step would otherwise apply everything again.
void GrappleSystem::CancleGrapple() {
  if (kit::PlayerCamera* follow = playerCamScript.get()) follow->targetOffset = originalCameraOffset;
  if (ThirdPersonUserControl* controls = thirdPersonControls.get()) controls->SetEnabled(true);
  if (Rigidbody* body = rb.get()) body->SetIsKinematic(false);
  Vec3 euler = transform()->eulerAngles();
  // Keeps the heading but takes pitch and roll from Start: with a starting rotation of (0, 0, 0),
  // (20, 90, 0) becomes (0, 90, 0).
  transform()->SetEulerAngles(Vec3(originalRotation.x, euler.y, originalRotation.z));
  if (CapsuleCollider* capsule = capCollider.get()) capsule->SetDirection(CapsuleCollider::kAlongY);
  // Marks the clean-up as done, so later physics steps skip it until another pull has run.
  wasGrappling = false;
}

}  // namespace game
