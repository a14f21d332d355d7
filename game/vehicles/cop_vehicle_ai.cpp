#include "game/vehicles/cop_vehicle_ai.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/city/ai_behaviour.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/vehicles/path_finding.h"
#include "kit/ai_vehicle.h"
#include "kit/car_components.h"
#include "kit/node.h"
#include "kit/ways_control.h"

namespace game {
using namespace engine;

namespace {
constexpr float kFirstWait = 2;   // seconds braked before anything happens
constexpr float kDoorWait = 1;    // seconds more for a car before the officer is ordered out
constexpr float kOutWait = 3;     // seconds for the officer to get out before it fights
constexpr float kDropHeight = 2;  // metres above the path's far end
}  // namespace

void CopVehicleAI::Reflect(TypeBuilder<CopVehicleAI>& t) {
  t.base<Behaviour>()
      .field("nodes", &CopVehicleAI::nodes)
      .field("stopCheck", &CopVehicleAI::stopCheck)
      .field("firstNode", &CopVehicleAI::firstNode)
      .field("driver", &CopVehicleAI::driver)
      .field("playerTransform", &CopVehicleAI::playerTransform)
      .field("aiBehaviour", &CopVehicleAI::aiBehaviour)
      .field("aiVehicle", &CopVehicleAI::aiVehicle)
      .field("pathFinding", &CopVehicleAI::pathFinding);
}

void CopVehicleAI::Awake() {
  if (GameObject* hero = world().FindWithTag("Player")) playerTransform = hero->transform();
  pathFinding = world().FindObjectOfType<PathFinding>();
  aiVehicle = GetComponent<kit::AIVehicle>();
  if (Transform* d = driver.get()) aiBehaviour = d->GetComponent<AIBehaviour>();

  PathFinding* finder = pathFinding.get();
  Transform* hero = playerTransform.get();
  if (!finder || !hero) return;  // nowhere to go: it stays where its template put it
  const bool otherSide = Random::Range(0, 10) > 4;
  nodes = finder->GetPathNodes(hero, otherSide);
  if (nodes.empty() || !nodes.back()) {
    nodes.clear();
    return;
  }
  const int x = Random::Range(-2, 2);
  const int z = Random::Range(-2, 2);
  transform()->SetPosition(nodes.back()->position() + Vec3(x, kDropHeight, z));
  firstNode = nodes.front();
  if (kit::AIVehicle* agent = aiVehicle.get()) agent->currentNode = nodes.back();
  nodes.pop_back();
}

void CopVehicleAI::Update() {
  Transform* first = firstNode.get();
  if (!first) return;
  if (math::Distance(transform()->position(), first->position()) >= kStopDistance) return;
  if (kit::AIVehicle* agent = aiVehicle.get()) agent->forceBrake = true;
  if (!stopCheck) StartCoroutine(Stop());
}

Routine CopVehicleAI::Stop() {
  stopCheck = true;
  co_await WaitForSeconds{kFirstWait};
  if (GetComponent<kit::CarComponents>()) {
    co_await WaitForSeconds{kDoorWait};
    kit::CarComponents* car = GetComponent<kit::CarComponents>();
    if (Transform* d = driver.get())
      if (DriveVehicle* boarding = d->GetComponent<DriveVehicle>(); boarding && car) boarding->drive = car->driving;
    co_await WaitForSeconds{kOutWait};
  } else {
    co_await WaitForSeconds{kOutWait};
  }
  if (AIBehaviour* behaviour = aiBehaviour.get()) behaviour->agentCurrentState = AgentState::Insane;
}

bool CopVehicleAI::OnPath(const Transform* node) const {
  return node && std::any_of(nodes.begin(), nodes.end(), [node](const Ref<Transform>& n) { return n.get() == node; });
}

void CopVehicleAI::Take(const Transform* node) {
  auto at = std::find_if(nodes.begin(), nodes.end(), [node](const Ref<Transform>& n) { return n.get() == node; });
  if (at != nodes.end()) nodes.erase(at);
}

bool CopVehicleAI::ChooseNextNode(Transform& reached, Ref<Transform>& next) {
  GameObject* go = reached.gameObject();
  if (kit::Node* node = go->GetComponent<kit::Node>()) {
    if (OnPath(node->nextNode.get()))
      next = node->nextNode;
    else if (OnPath(node->previousNode.get()))
      next = node->previousNode;
    else
      return false;  // off the path: the traffic's own choice stands
    Take(next.get());
    return true;
  }
  if (kit::WaysControl* junction = go->GetComponent<kit::WaysControl>()) {
    for (int k = 1; k <= std::clamp(junction->ways, 0, 4); ++k) {
      Ref<Transform> way = junction->Way(k);
      if (!OnPath(way.get())) continue;
      next = way;
      Take(way.get());
      return true;
    }
    // None of its exits is on the path: the path came into this junction along a road of the
    // other way (a junction's exits are the roads leaving it). The path's far end still to
    // drive is where it goes on.
    if (!nodes.empty() && nodes.back()) {
      next = nodes.back();
      nodes.pop_back();
      return true;
    }
  }
  return false;
}

}  // namespace game
