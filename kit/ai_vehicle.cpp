#include "kit/ai_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/node.h"
#include "kit/vehicle_route.h"
#include "kit/ways_control.h"

namespace kit {
using namespace engine;

namespace {
// The ball swept ahead for obstacles, and where it starts in the vehicle's frame: above the
// bonnet, so the road and kerbs pass beneath it.
constexpr float kSensorRadius = 0.8f;
constexpr float kSensorHeight = 1.0f;
// How far ahead along the lane the agent aims, at least and per m/s of speed.
constexpr float kAimMin = 4.0f;
constexpr float kAimPerSpeed = 0.5f;
// Steering: full lock at this many degrees off the aim point.
constexpr float kFullLockDegrees = 30.0f;
// Slow into sharp turns: at a right angle ahead, this share of the cruise speed.
constexpr float kTurnSpeedShare = 0.35f;
// Into a junction: turnSpeed at the junction, this much more per metre before it (m/s per m).
constexpr float kJunctionBrake = 0.5f;
// Before a junction: the band, beyond its reach, where an agent waits for those already in it.
constexpr float kYieldBand = 4.0f;
// An exit whose direction from the junction is this close to straight back is a U-turn.
constexpr float kBackRoad = -0.7f;

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }

// The direction a road runs at `node` when driven away from `away` (flat, unit), from its
// neighbour on the far side; none when it has no such neighbour.
bool RoadDirection(const Transform& node, const Transform* away, Vec3& dir) {
  const Node* n = node.gameObject()->GetComponent<Node>();
  if (!n) return false;
  const Transform* other = n->nextNode.get() == away ? n->previousNode.get() : n->nextNode.get();
  if (!other || other == away) return false;
  dir = Flat(other->position() - node.position());
  const float l = math::Magnitude(dir);
  if (l < 1e-3f) return false;
  dir /= l;
  return true;
}

// Where the lane coming in through `from` (driven towards `junction`) and the lane going out
// through `exit` meet: the corner a turn is driven round, so that it keeps to the roads rather
// than cutting across the pavement at the junction's corner. False when the two run straight
// on (or the roads' directions are not known).
bool TurnCorner(const Transform& from, const Transform& junction, const Transform& exit, Vec3& corner) {
  Vec3 in, out;
  const Node* f = from.gameObject()->GetComponent<Node>();
  if (!f || !RoadDirection(exit, &junction, out)) return false;
  // Coming in: along the road from the node before `from`.
  const Transform* before = f->nextNode.get() == &junction ? f->previousNode.get() : f->nextNode.get();
  if (!before) return false;
  in = Flat(from.position() - before->position());
  const float l = math::Magnitude(in);
  if (l < 1e-3f) return false;
  in /= l;
  const float cross = in.x * out.z - in.z * out.x;
  if (std::abs(cross) < 0.2f) return false;  // within some 12 degrees of straight on
  // from + in * a = exit + out * b, solved in the ground plane.
  const Vec3 d = Flat(exit.position() - from.position());
  const float a = (d.x * out.z - d.z * out.x) / cross;
  if (a < 0) return false;
  corner = Flat(from.position()) + in * a;
  corner.y = from.position().y;
  return true;
}
}  // namespace

void AIVehicle::Reflect(TypeBuilder<AIVehicle>& t) {
  t.base<Behaviour>()
      .field("vehicleStatus", &AIVehicle::vehicleStatus)
      .field("currentNode", &AIVehicle::currentNode)
      .field("forceBrake", &AIVehicle::forceBrake)
      .field("maxSpeed", &AIVehicle::maxSpeed)
      .field("laneOffset", &AIVehicle::laneOffset)
      .field("nodeReachDistance", &AIVehicle::nodeReachDistance)
      .field("junctionReachDistance", &AIVehicle::junctionReachDistance)
      .field("lookAhead", &AIVehicle::lookAhead)
      .field("followGap", &AIVehicle::followGap)
      .field("turnSpeed", &AIVehicle::turnSpeed)
      .field("obstacleLayers", &AIVehicle::obstacleLayers)
      .field("horn", &AIVehicle::horn);
}

void AIVehicle::Start() {
  route_ = GetComponent<VehicleRoute>();
  if (route_ && route_->LoopsHorn())
    if (AudioSource* h = horn.get()) {
      h->loop = true;
      h->Play();
    }
}

Ref<Transform> AIVehicle::NextNode(Transform& reached, const Ref<Transform>& from) {
  GameObject* go = reached.gameObject();
  if (Node* n = go->GetComponent<Node>()) return alongNext_ ? n->nextNode : n->previousNode;
  WaysControl* j = go->GetComponent<WaysControl>();
  if (!j) return {};
  // The exits present, and of them those that do not lead back the way the agent came: not
  // the node it came from, nor one that lies back behind the junction from where it arrived.
  Vec3 arrived(0.0f);
  if (const Transform* f = from.get()) arrived = math::Normalized(Flat(reached.position() - f->position()));
  std::vector<Ref<Transform>> exits, onward;
  for (int k = 1; k <= std::clamp(j->ways, 0, 4); ++k) {
    Ref<Transform> w = j->Way(k);
    if (!w) continue;
    exits.push_back(w);
    const Vec3 leaving = math::Normalized(Flat(w->position() - reached.position()));
    if (w != from && glm::dot(leaving, arrived) > kBackRoad) onward.push_back(w);
  }
  const auto& pool = onward.empty() ? exits : onward;
  if (pool.empty()) return {};
  return pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
}

Ref<Transform> AIVehicle::Choose(Transform& reached, const Ref<Transform>& from) {
  Ref<Transform> next;
  if (!(route_ && route_->ChooseNextNode(reached, next))) next = NextNode(reached, from);
  return next;
}

void AIVehicle::Advance() {
  Transform* reached = currentNode.get();
  if (!reached) return;
  // Leaving a junction by the exit chosen on the way in.
  Ref<Transform> next = reached->gameObject()->GetComponent<WaysControl>() && plannedExit_
                            ? plannedExit_
                            : Choose(*reached, lastNode);
  plannedExit_.Reset();
  lastNode = reached;
  currentNode = next;
  Transform* n = next.get();
  if (!n) return;
  // A road is driven away from where the agent comes from: along nextNode unless that leads
  // straight back (a road leaving a junction whose nextNode points into it).
  if (Node* node = n->gameObject()->GetComponent<Node>()) alongNext_ = node->nextNode != lastNode;
  // Into a junction: the exit is chosen now, so that the turn can head for it.
  if (n->gameObject()->GetComponent<WaysControl>()) plannedExit_ = Choose(*n, lastNode);
}

bool AIVehicle::Reached(const Transform& node, const Vec3& position) const {
  const float d = math::Distance(position, node.position());
  if (!node.gameObject()->GetComponent<WaysControl>()) return d < nodeReachDistance;
  if (d < junctionReachDistance) return true;
  // Or half way along the turn from the road's last node to the exit.
  const Transform* from = lastNode.get();
  const Transform* exit = plannedExit_.get();
  if (!from || !exit) return false;
  const Vec3 a = Flat(from->position()), b = Flat(exit->position());
  const float length = math::Distance(a, b);
  return length > 1e-3f && glm::dot(Flat(position) - a, (b - a) / length) >= 0.5f * length;
}

float AIVehicle::ObstacleSpeed(const Vec3& position, const Vec3& forward, float speed, float cruise) {
  blocked_ = Blocked::None;
  blocker_.Reset();
  const float range = std::max(lookAhead, speed * 2.0f + followGap);
  const Vec3 origin = position + Vec3(0, kSensorHeight, 0);
  RaycastHit hit;
  // The agent's own colliders hold the ball at its start and are passed through.
  if (!Physics::SphereCast(origin, kSensorRadius, forward, hit, range, obstacleLayers, QueryTriggerInteraction::Ignore))
    return cruise;
  // Only what moves holds it up (a vehicle, a person, the hero: the object of the body
  // struck); fixed things beside the road (a lamp at a corner it turns round) do not.
  const Rigidbody* body = hit.rigidbody.get();
  if (!body) return cruise;
  GameObject* other = body->gameObject();
  if (other == gameObject()) return cruise;
  const bool vehicle = other->CompareTag("Vehicle");
  blocked_ = vehicle ? Blocked::Vehicle : Blocked::Other;
  blocker_ = other->transform();
  if (!vehicle) return 0.0f;  // people and the hero: stop and wait
  // Two agents waiting for each other (nose to nose in a junction): the younger one goes on.
  if (const AIVehicle* them = other->GetComponent<AIVehicle>())
    if (them->blocked_ == Blocked::Vehicle && them->blocker_.get() == transform() &&
        GetInstanceID() > them->GetInstanceID())
      return std::min(cruise, turnSpeed * 0.5f);
  // Behind a vehicle: the speed that still stops `followGap` short of it.
  const float room = hit.distance - followGap;
  if (room <= 0) return 0.0f;
  return std::min(cruise, cruise * room / (range - followGap));
}

bool AIVehicle::MustYield(const Transform& junction, const Vec3& position) const {
  const Vec3 centre = junction.position();
  const float mine = math::Distance(Flat(position), Flat(centre));
  // Inside, or still far: it goes on. It waits on the threshold.
  if (mine < junctionReachDistance || mine > junctionReachDistance + kYieldBand) return false;
  for (Collider* c : Physics::OverlapSphere(centre, junctionReachDistance + kYieldBand, obstacleLayers,
                                            QueryTriggerInteraction::Ignore)) {
    const Rigidbody* body = c->attachedRigidbody();
    if (!body || body->gameObject() == gameObject()) continue;
    const AIVehicle* other = body->GetComponent<AIVehicle>();
    if (!other || other->vehicleStatus != VehicleStatus::AI) continue;
    const float theirs = math::Distance(Flat(body->transform()->position()), Flat(centre));
    // In the junction, on its way out of it.
    if (other->lastNode.get() == &junction && theirs < junctionReachDistance + kYieldBand) return true;
    // On its way in and nearer (the one made first when as near).
    if (other->currentNode.get() == &junction &&
        (theirs < mine - 0.01f || (theirs < mine + 0.01f && other->GetInstanceID() < GetInstanceID())))
      return true;
  }
  return false;
}

DriveInput AIVehicle::Drive(const Vec3& position, const Vec3& forward, float forwardSpeed) {
  Transform* target = currentNode.get();
  if (target && Reached(*target, position)) {
    Advance();
    target = currentNode.get();
  }
  if (!target || forceBrake) {
    blocked_ = Blocked::None;
    blocker_.Reset();
    return DriveInput::Stop();
  }

  // Aim at a point ahead on the lane: the line from the last node to the current one, moved
  // `laneOffset` to the right. Through a junction the line runs on to the exit chosen: straight
  // on, or round the corner where the two lanes meet when it turns.
  const bool junction = target->gameObject()->GetComponent<WaysControl>() != nullptr;
  const Vec3 end = junction && plannedExit_ ? plannedExit_->position() : target->position();
  const Vec3 start = lastNode ? lastNode->position() : position;
  Vec3 corner(0.0f);
  const bool turning = junction && plannedExit_ && lastNode && TurnCorner(*lastNode, *target, *plannedExit_, corner);
  const float ahead = kAimMin + kAimPerSpeed * std::max(forwardSpeed, 0.0f);
  Vec3 aim;
  if (turning) {
    // The lanes' two legs: into the corner, and out of it to the exit.
    const Vec3 legs[2][2] = {{start, corner}, {corner, end}};
    Vec3 dir[2];
    float len[2];
    for (int k = 0; k < 2; ++k) {
      dir[k] = Flat(legs[k][1] - legs[k][0]);
      len[k] = math::Magnitude(dir[k]);
      dir[k] = len[k] > 1e-3f ? dir[k] / len[k] : Vec3(0.0f);
    }
    // How far along the two legs the vehicle is: short of the corner on the first, else past it.
    const float before = glm::dot(Flat(position - corner), dir[0]);
    float t = before < 0 ? len[0] + before : len[0] + std::max(glm::dot(Flat(position - corner), dir[1]), 0.0f);
    t = std::clamp(t + ahead, 0.0f, len[0] + len[1]);
    aim = t <= len[0] ? start + (corner - start) * (len[0] > 1e-3f ? t / len[0] : 1.0f)
                      : corner + dir[1] * std::min(t - len[0], len[1]);
    aim += Vec3(dir[t <= len[0] ? 0 : 1].z, 0, -dir[t <= len[0] ? 0 : 1].x) * laneOffset;
  } else {
    Vec3 along = end - start;
    along.y = 0;
    const float length = math::Magnitude(along);
    along = length > 1e-3f ? along / length : math::Normalized(Vec3(end.x - position.x, 0, end.z - position.z));
    const Vec3 right(along.z, 0, -along.x);
    const Vec3 laneStart = start + right * laneOffset;
    float t = glm::dot(position - laneStart, along) + ahead;
    t = std::clamp(t, 0.0f, length);
    aim = laneStart + along * t;
  }

  Vec3 flatForward(forward.x, 0, forward.z);
  flatForward = math::Normalized(flatForward);
  Vec3 toAim(aim.x - position.x, 0, aim.z - position.z);
  const float off = math::SignedAngle(flatForward, math::Normalized(toAim), Vec3(0, 1, 0));

  DriveInput in;
  in.steer = std::clamp(off / kFullLockDegrees, -1.0f, 1.0f);
  // Slow while turning (the further off the aim point, the slower) and into a junction, where
  // the road turns.
  float cruise = maxSpeed * (1.0f - (1.0f - kTurnSpeedShare) * std::min(std::abs(off) / 90.0f, 1.0f));
  if (junction) {
    const float left = math::Distance(position, target->position()) - junctionReachDistance;
    cruise = std::min(cruise, turnSpeed + kJunctionBrake * std::max(left, 0.0f));
  }
  if (junction && MustYield(*target, position)) cruise = 0;
  cruise = ObstacleSpeed(position, flatForward, forwardSpeed, cruise);

  if (cruise <= 0.05f) return DriveInput::Stop();
  const float error = cruise - forwardSpeed;
  if (error >= 0) {
    in.throttle = std::clamp(error / 2.0f, 0.0f, 1.0f);
    in.brake = 0;
  } else {
    in.throttle = 0;
    in.brake = std::clamp(-error / 3.0f, 0.0f, 1.0f);
  }
  return in;
}

}  // namespace kit
