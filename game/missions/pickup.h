#pragma once
// Pickup: a trigger that swaps two figures for a third. Both figures are shown when it is
// created; when a collider of an object tagged "pick" enters the trigger, both are hidden and
// the first child of the pickup's own object is shown instead.
#include "engine/core/component.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_registry.h"

namespace game {

class My_Level_Manager;

class Pickup : public engine::Behaviour, public engine::ContactListener {
 public:
  static void Reflect(engine::TypeBuilder<Pickup>& t);

 private:
  engine::Ref<My_Level_Manager> my_Level_Manager;  // not used

 public:
  engine::Ref<engine::GameObject> ch1;
  engine::Ref<engine::GameObject> ch2;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
