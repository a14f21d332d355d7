/*
 * Switches the bodies and colliders found under a root together, giving bodies their new mode
 * first and enabling or disabling colliders after.
 */
#include "engine/physics/ragdoll.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void SetRagdollFree(Transform& root, bool free) {
  GameObject& go = *root.gameObject();
  for (Rigidbody* rb : go.GetComponentsInChildren<Rigidbody>()) rb->SetIsKinematic(!free);
  for (Collider* c : go.GetComponentsInChildren<Collider>()) c->SetEnabled(free);
}

}  // namespace engine
