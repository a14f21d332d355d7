/*
 * Exposes a road node's two links to reflection.
 */
#include "kit/node.h"

namespace kit {
using namespace engine;

void Node::Reflect(TypeBuilder<Node>& t) {
  t.base<Behaviour>().field("previousNode", &Node::previousNode).field("nextNode", &Node::nextNode);
}

}  // namespace kit
