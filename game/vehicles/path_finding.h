#pragma once
// PathFinding: one in a scene with a road graph. FindNode finds the road node nearest a point
// that can be seen from it; GetPathNodes walks the road graph outward from there for
// `pathLength` steps, taking a random exit at each junction. A police car (CopVehicleAI) starts
// at the far end of such a path and drives it back to the hero.
//
// The search starts at `nodeDetectionRadius` and doubles while it finds no node collider on
// `nodeLayer`, up to kLargestRadius (farther than any scene reaches): a scene without nodes
// gives none. A walk ends at an absent link, and at a junction without an exit to take (none
// present, or only the way it came when it has more than one).
//
//   {"type": "PathFinding", "fields": {"nodeDetectionRadius": 20, "pathLength": 14, "nodeLayer": ["Node"]}}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

class PathFinding : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PathFinding>& t);

  float nodeDetectionRadius = 10;  // metres: the first search
  int pathLength = 10;             // steps of a walk
  engine::LayerMask nodeLayer;

 private:
  float radius = 0;  // metres: the last search's, after any doubling
  engine::Ref<engine::Transform> nearestNode;

 public:
  // Metres: the search stops doubling here.
  static constexpr float kLargestRadius = 20000;

  // The first node near `_from` with nothing else on the line of sight to it (null: none).
  engine::Transform* FindNode(engine::Transform* _from);
  // The path from the node nearest `_target`: along nextNode links when `_otherSide`, else
  // along previousNode links; out of each junction away from it. May hold junctions.
  std::vector<engine::Ref<engine::Transform>> GetPathNodes(engine::Transform* _target, bool _otherSide);

  float lastRadius() const { return radius; }
  engine::Transform* lastNearestNode() const { return nearestNode.get(); }
};

}  // namespace game
