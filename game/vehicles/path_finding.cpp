/*
 * FindNode picks the starting node by an overlap search and a sight test, and GetPathNodes follows
 * the graph's links from it. The walk's state is the current transform and a direction flag, which
 * is chosen afresh after a junction whose exit is a node. radius and nearestNode keep the latest
 * search's results for the accessors.
 */
#include "game/vehicles/path_finding.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "kit/node.h"
#include "kit/ways_control.h"

namespace game {
using namespace engine;

namespace {
bool IsJunction(const Ref<Transform>& t) { return t && t->gameObject()->GetComponent<kit::WaysControl>(); }
bool Holds(const std::vector<Ref<Transform>>& list, const Transform* t) {
  return std::any_of(list.begin(), list.end(), [t](const Ref<Transform>& e) { return e.get() == t; });
}
}  // namespace

void PathFinding::Reflect(TypeBuilder<PathFinding>& t) {
  t.base<Behaviour>()
      .field("nodeDetectionRadius", &PathFinding::nodeDetectionRadius)
      .field("pathLength", &PathFinding::pathLength)
      .field("nodeLayer", &PathFinding::nodeLayer)
      .field("radius", &PathFinding::radius)
      .field("nearestNode", &PathFinding::nearestNode);
}

Transform* PathFinding::FindNode(Transform* _from) {
  if (!_from) return nullptr;
  const Vec3 at = _from->position();
  radius = nodeDetectionRadius;
  std::vector<Collider*> found = Physics::OverlapSphere(at, radius, nodeLayer);
  while (found.empty() && radius < kLargestRadius) {
    // From 10 the radius goes 20, 40 and so on to 10240, then is capped at 20000; a starting
    // radius of 0 goes to 1 first, since doubling it would never grow.
    radius = radius > 0 ? std::min(radius * 2, kLargestRadius) : 1.0f;
    found = Physics::OverlapSphere(at, radius, nodeLayer);
  }
  // The line starts 2 metres ahead of _from and 1.5 above it, so its facing affects which nodes
  // count as visible.
  const Vec3 sight = at + 2.0f * _from->forward() + Vec3(0, 1.5f, 0);
  const int nodeLayerIndex = LayerMask::NameToLayer("Node");
  for (Collider* candidate : found) {
    RaycastHit hit;
    // A line that hits nothing rejects the candidate. Candidates are tried in the overlap's order,
    // and if all are hidden the result is null, with no wider search.
    if (!Physics::Linecast(sight, candidate->transform()->position(), hit)) continue;
    const Collider* first = hit.collider.get();
    if (first && first->gameObject()->layer == nodeLayerIndex) return candidate->transform();
  }
  return nullptr;
}

std::vector<Ref<Transform>> PathFinding::GetPathNodes(Transform* _target, bool _otherSide) {
  Ref<Transform> current = FindNode(_target);
  nearestNode = current;
  std::vector<Ref<Transform>> list;
  bool alongNext = _otherSide;
  for (int step = 0; step < pathLength; ++step) {
    Transform* here = current.get();
    if (!here) break;  // an absent link: the path ends where it is
    GameObject* go = here->gameObject();
    if (kit::Node* node = go->GetComponent<kit::Node>()) {
      // A node already listed, such as the exit a junction has just added, is not added twice but
      // still uses up a step.
      if (!Holds(list, here)) list.emplace_back(here);
      current = alongNext ? node->nextNode : node->previousNode;
      continue;
    }
    kit::WaysControl* junction = go->GetComponent<kit::WaysControl>();
    if (!junction) break;  // neither a node nor a junction: nothing more to walk
    // Must be read before the junction is appended, because the exit test below needs the place
    // the walk came from.
    const Transform* last = list.empty() ? nullptr : list.back().get();
    list.emplace_back(here);
    // The draw is among the exits there are; with one way, that one, even back where it came
    // from; with more, not that one. None to take ends the path.
    const int ways = std::clamp(junction->ways, 0, 4);
    std::vector<Ref<Transform>> exits;
    for (int k = 1; k <= ways; ++k) {
      Ref<Transform> w = junction->Way(k);
      if (w && (ways == 1 || w.get() != last)) exits.push_back(w);
    }
    if (exits.empty()) break;
    Ref<Transform> exit = exits[static_cast<size_t>(Random::Range(0, static_cast<int>(exits.size())))];
    list.push_back(exit);
    // Points the walk away from the junction just left: an exit whose previousNode is a junction
    // and whose nextNode is not is followed along nextNode for either value of _otherSide. If
    // neither link is a junction, the direction falls back to _otherSide.
    if (kit::Node* next = exit->gameObject()->GetComponent<kit::Node>())
      alongNext = _otherSide ? !IsJunction(next->nextNode) : IsJunction(next->previousNode);
    current = exit;
  }
  return list;
}

}  // namespace game
