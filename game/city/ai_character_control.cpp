/*
 * Walks a person by letting a navigation agent plan and a character mover carry out the steps.
 * Start collects the components. Update first deals with death and hit reactions, then takes the
 * behaviour's state to choose between chasing through GotoTarget and wandering through MuckAbout,
 * and finally hands the mover a velocity or a stop. Wandering draws its points from a mesh box
 * that is measured on first use and then kept. Die ends all this and turns the body over to the
 * ragdoll.
 */
#include "game/city/ai_character_control.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"

namespace game {
using namespace engine;

namespace {
// Area masks hold one bit per area, so area 0 is bit 0.
constexpr int kWalkableArea = 1 << 0;  // area 0, the pavements
}  // namespace

void AICharacterControl::Reflect(TypeBuilder<AICharacterControl>& t) {
  t.base<Behaviour>()
      .field("doNotMove", &AICharacterControl::doNotMove)
      .field("handledByExternalScript", &AICharacterControl::handledByExternalScript)
      .field("agent", &AICharacterControl::agent)
      .field("character", &AICharacterControl::character)
      .field("playerRoot", &AICharacterControl::playerRoot)
      .field("deathSoundClips", &AICharacterControl::deathSoundClips)
      .field("minBoundsPoint", &AICharacterControl::minBoundsPoint)
      .field("maxBoundsPoint", &AICharacterControl::maxBoundsPoint)
      .field("boundsSize", &AICharacterControl::boundsSize)
      .field("findTarget", &AICharacterControl::findTarget)
      .field("animator", &AICharacterControl::animator)
      .field("aiBehaviour", &AICharacterControl::aiBehaviour)
      .method("Die", &AICharacterControl::Die);
}

void AICharacterControl::Start() {
  agent = GetComponentInChildren<NavMeshAgent>();
  character = GetComponent<ThirdPersonCharacter>();
  animator = GetComponent<Animator>();
  if (NavMeshAgent* a = agent.get()) {
    a->updateRotation = false;  // the mover turns the body
    a->updatePosition = true;
  }
  aiBehaviour = GetComponent<AIBehaviour>();
}

void AICharacterControl::Update() {
  NavMeshAgent* a = agent.get();
  AIBehaviour* behaviour = aiBehaviour.get();
  ThirdPersonCharacter* mover = character.get();
  if (dead_ || !a || !behaviour || !mover || !behaviour->Alive()) return;
  // An agent on a child stays with the body: the mover walks the body, and the agent takes the
  // body's place on the mesh each frame rather than running ahead on its own.
  if (a->transform() != transform()) a->transform()->SetLocalPosition(Vec3(0.0f));

  Animator* anim = animator.get();
  // During a hit reaction the agent must not drag the body along. The position updates switched
  // off here come back on through GotoTarget or the wandering branch once the reaction is over.
  if ((anim && anim->GetCurrentAnimatorStateInfo(0).IsName("HitReaction")) || doNotMove) {
    a->updatePosition = false;
    return;
  }

  bool running = false;
  // People of Normal disposition never chase: a state other than Normal only makes them wander at
  // a run.
  if (behaviour->agentBehaviour == AgentBehaviour::Normal) {
    handledByExternalScript = false;
    running = behaviour->agentCurrentState != AgentState::Normal;
  } else if (behaviour->agentCurrentState == AgentState::RunTowards) {
    running = true;
    handledByExternalScript = true;
    GotoTarget();
  } else if (behaviour->agentCurrentState == AgentState::Insane) {
    handledByExternalScript = true;
    GotoTarget();
  } else {
    handledByExternalScript = false;
  }

  if (handledByExternalScript) {
    // With the default weapon distance, a person holding a gun stops 10 m from the target, while
    // one with empty hands closes to 0.2 m.
    a->stoppingDistance = anim && anim->GetBool("isHoldingWeapon") ? behaviour->minDistanceForWeaponAttack
                                                                    : kStoppingDistance;
  } else {
    a->stoppingDistance = kStoppingDistance;
    a->updatePosition = true;
    if (!a->isActiveAndEnabled() || !a->isOnNavMesh()) return;
    // While a path is being computed the agent may still be at rest, and MuckAbout could take that
    // for arrival and replace the destination again.
    if (a->pathPending()) return;
    MuckAbout();
  }

  // The mover gets a Move in both cases, with a zero vector on arrival, so that it is told to
  // stop. A desired velocity of 2 m/s goes in as a vector of length 1.
  if (a->remainingDistance() > a->stoppingDistance)
    mover->Move(0.5f * a->desiredVelocity(), false, false, running, true, false);
  else
    mover->Move(Vec3(0.0f), false, false, false, true, false);
}

void AICharacterControl::MuckAbout() {
  NavMeshAgent* a = agent.get();
  if (!a || !(glm::length(a->desiredVelocity()) < kRestingSpeed)) return;
  Vec3 point;
  if (RandomTargetPoint(point)) a->SetDestination(point);
}

bool AICharacterControl::MeasureBounds() {
  // The starting value is negative infinity, so any size from 0 up counts as measured. The box is
  // not measured again if the mesh changes later.
  if (boundsSize >= 0) return true;
  NavMeshTriangulation mesh = NavMesh::CalculateTriangulation();
  if (mesh.vertices.empty()) return false;
  // Starting from a real vertex keeps the origin out of the box: a mesh spanning x 50 to 80 would
  // otherwise get a minimum of 0.
  Vec3 lo = mesh.vertices.front(), hi = lo;
  for (const Vec3& v : mesh.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  minBoundsPoint = lo;
  maxBoundsPoint = hi;
  boundsSize = glm::length(hi - lo);
  return true;
}

bool AICharacterControl::RandomTargetPoint(Vec3& point) {
  if (!MeasureBounds()) return false;
  Vec3 drawn(Random::Range(minBoundsPoint.x, maxBoundsPoint.x), Random::Range(minBoundsPoint.y, maxBoundsPoint.y),
             Random::Range(minBoundsPoint.z, maxBoundsPoint.z));
  NavMeshHit hit;
  // The search radius grows with the mesh: a box of 300 by 0 by 400 has a diagonal of 500, so the
  // mesh must lie within 5 of the drawn point. Failure leaves point untouched.
  if (!NavMesh::SamplePosition(drawn, hit, boundsSize / 100, kWalkableArea)) return false;
  point = hit.position;
  return true;
}

// Always yields a usable position: a fresh point, else the agent's destination, else the place
// where the person stands.
Vec3 AICharacterControl::GetRandomTargetPoint() {
  Vec3 point;
  if (RandomTargetPoint(point)) return point;
  if (NavMeshAgent* a = agent.get()) return a->destination();
  return transform()->position();
}

void AICharacterControl::GotoTarget() {
  NavMeshAgent* a = agent.get();
  AIBehaviour* behaviour = aiBehaviour.get();
  if (!a || !behaviour) return;
  a->updatePosition = true;
  // Set again on each chasing frame, so the path follows a moving target. With no target the
  // earlier destination stays.
  if (Transform* target = behaviour->target.get()) a->SetDestination(target->position());
}

void AICharacterControl::OnCollisionEnter(const Collision& collision) {
  if (dead_ || !collision.collider || !collision.collider->CompareTag("Vehicle")) return;
  // This is the vehicle's own speed, not the closing speed, so walking into a parked car does no
  // harm. Exactly 10 m/s is survived.
  if (!collision.rigidbody || !(glm::length(collision.rigidbody->velocity()) > kDeadlyVehicleSpeed)) return;
  Die();
}

void AICharacterControl::Die() {
  // A collision and a bound death event can both arrive here; the flag lets just the first one
  // through.
  if (dead_) return;
  dead_ = true;
  // Removes this component and not the person. The lines below still use its members, so they rely
  // on it staying usable until this call ends.
  Destroy(this);
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  if (Collider* collider = GetComponent<Collider>()) collider->SetIsTrigger(true);
  // A running animator would go on posing the bones that the ragdoll is about to move.
  if (Animator* anim = animator.get()) anim->SetEnabled(false);
  if (NavMeshAgent* a = agent.get()) Destroy(a);
  if (ThirdPersonCharacter* mover = character.get()) mover->SetEnabled(false);
  DisableRagdoll(true);
  if (!deathSoundClips.empty()) {
    if (AudioSource* source = GetComponent<AudioSource>()) {
      source->clip = deathSoundClips[Random::Range(0, static_cast<int>(deathSoundClips.size()))];
      source->Play();
    }
  }
}

void AICharacterControl::DisableRagdoll(bool active) {
  // The bones below the person; the person's own body stays as Die left it (kinematic, its
  // collider a trigger) so that it does not drop through the ground.
  for (Transform* child : transform()->children()) SetRagdollFree(*child, active);
}

}  // namespace game
