#pragma once
// ContactListener: implemented by components that want to hear about contacts of their
// object's colliders (and, on a body's object, of every collider of the body):
//
//   class Bullet : public Behaviour, public ContactListener {
//     void OnCollisionEnter(const Collision& c) override;
//   };
//
// Calls come after each physics step, never from inside the simulation, in a stable order.
// They reach every component of the object that implements this, enabled or not.
#include "engine/physics/contact.h"

namespace engine {

class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}  // every step while touching
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}  // every step while inside
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
