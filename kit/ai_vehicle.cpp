#include "kit/ai_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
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
}  // namespace

void AIVehicle::Reflect(TypeBuilder<AIVehicle>& t) {
  t.base<Behaviour>()
      .field("vehicleStatus", &AIVehicle::vehicleStatus)
      .field("currentNode", &AIVehicle::currentNode)
      .field("forceBrake", &AIVehicle::forceBrake)
      .field("maxSpeed", &AIVehicle::maxSpeed)
      .field("laneOffset", &AIVehicle::laneOffset)
      .field("nodeReachDistance", &AIVehicle::nodeReachDistance)
      .field("lookAhead", &AIVehicle::lookAhead)
      .field("followGap", &AIVehicle::followGap)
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
  // The exits present, and of them those that are not the road it came in by.
  std::vector<Ref<Transform>> exits, onward;
  for (int k = 1; k <= std::clamp(j->ways, 0, 4); ++k) {
    Ref<Transform> w = j->Way(k);
    if (!w) continue;
    exits.push_back(w);
    if (w != from) onward.push_back(w);
  }
  const auto& pool = onward.empty() ? exits : onward;
  if (pool.empty()) return {};
  Ref<Transform> pick = pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
  return pick;
}

void AIVehicle::Advance() {
  Transform* reached = currentNode.get();
  if (!reached) return;
  Ref<Transform> from = lastNode;
  Ref<Transform> next;
  if (!(route_ && route_->ChooseNextNode(*reached, next))) next = NextNode(*reached, from);
  lastNode = reached;
  currentNode = next;
  // A road is driven away from where the agent comes from: along nextNode unless that leads
  // straight back (a road leaving a junction whose nextNode points into it).
  if (Transform* n = next.get())
    if (Node* node = n->gameObject()->GetComponent<Node>()) alongNext_ = node->nextNode != lastNode;
}

float AIVehicle::ObstacleSpeed(const Vec3& position, const Vec3& forward, float speed, float cruise) {
  blocked_ = Blocked::None;
  const float range = std::max(lookAhead, speed * 2.0f + followGap);
  const Vec3 origin = position + Vec3(0, kSensorHeight, 0);
  RaycastHit hit;
  // The agent's own colliders hold the ball at its start and are passed through.
  if (!Physics::SphereCast(origin, kSensorRadius, forward, hit, range, obstacleLayers, QueryTriggerInteraction::Ignore))
    return cruise;
  Transform* struck = hit.transform.get();
  if (struck && struck->root() == transform()->root()) return cruise;
  GameObject* other = struck ? struck->root()->gameObject() : nullptr;
  const bool vehicle = other && other->CompareTag("Vehicle");
  blocked_ = vehicle ? Blocked::Vehicle : Blocked::Other;
  if (!vehicle) return 0.0f;  // people and the hero: stop and wait
  // Behind a vehicle: the speed that still stops `followGap` short of it.
  const float room = hit.distance - followGap;
  if (room <= 0) return 0.0f;
  return std::min(cruise, cruise * room / (range - followGap));
}

DriveInput AIVehicle::Drive(const Vec3& position, const Vec3& forward, float forwardSpeed) {
  Transform* target = currentNode.get();
  if (target && math::Distance(position, target->position()) < nodeReachDistance) {
    Advance();
    target = currentNode.get();
  }
  if (!target || forceBrake) {
    blocked_ = Blocked::None;
    return DriveInput::Stop();
  }

  // Aim at a point ahead on the lane: the line from the last node to the current one, moved
  // `laneOffset` to the right.
  const Vec3 end = target->position();
  const Vec3 start = lastNode ? lastNode->position() : position;
  Vec3 along = end - start;
  along.y = 0;
  const float length = math::Magnitude(along);
  along = length > 1e-3f ? along / length : math::Normalized(Vec3(end.x - position.x, 0, end.z - position.z));
  const Vec3 right(along.z, 0, -along.x);
  const Vec3 laneStart = start + right * laneOffset;
  float t = glm::dot(position - laneStart, along) + kAimMin + kAimPerSpeed * std::max(forwardSpeed, 0.0f);
  t = std::clamp(t, 0.0f, length);
  const Vec3 aim = laneStart + along * t;

  Vec3 flatForward(forward.x, 0, forward.z);
  flatForward = math::Normalized(flatForward);
  Vec3 toAim(aim.x - position.x, 0, aim.z - position.z);
  const float off = math::SignedAngle(flatForward, math::Normalized(toAim), Vec3(0, 1, 0));

  DriveInput in;
  in.steer = std::clamp(off / kFullLockDegrees, -1.0f, 1.0f);
  // Slow while turning: the further off the aim point, the slower.
  float cruise = maxSpeed * (1.0f - (1.0f - kTurnSpeedShare) * std::min(std::abs(off) / 90.0f, 1.0f));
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
