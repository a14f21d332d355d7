#pragma once
// Node: one point of the road graph. Traffic drives from node to node along `nextNode` (the
// direction of travel of its lane) and back along `previousNode`; either may be a junction
// (an object with a WaysControl) or absent at a dead end. Road nodes carry a trigger collider
// on the "Node" layer so that the police path finder can find them.
//
//   {"type": "Node", "fields": {"previousNode": {"ref": "n3"}, "nextNode": {"ref": "j1"}}}
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace kit {

class Node : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Node>& t);

  engine::Ref<engine::Transform> previousNode;
  engine::Ref<engine::Transform> nextNode;
};

}  // namespace kit
