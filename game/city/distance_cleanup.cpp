#include "game/city/distance_cleanup.h"

#include "engine/core/game_object.h"
#include "game/city/ai_controller.h"

namespace game {
using namespace engine;

void DecrementCount(int& count) {
  if (count > 0) --count;
}

void DistanceCleanup::Reflect(TypeBuilder<DistanceCleanup>& t) {
  t.base<Behaviour>()
      .field("clearDistance", &DistanceCleanup::clearDistance)
      .field("myRoot", &DistanceCleanup::myRoot)
      .field("myBody", &DistanceCleanup::myBody)
      .field("human", &DistanceCleanup::human)
      .field("vehicle", &DistanceCleanup::vehicle)
      .field("cop", &DistanceCleanup::cop)
      .field("counted", &DistanceCleanup::counted);
}

void DistanceCleanup::Update() {
  AIContoller* manager = AIContoller::manager.get();
  if (!manager || !manager->player || IsDestroying()) return;
  if (math::Distance(transform()->position(), manager->player->position()) <= clearDistance) return;
  Destroy(gameObject());
  CountDownRemoved();
}

bool DistanceCleanup::TakeCount() {
  if (!counted || countedDown_) return false;
  countedDown_ = true;
  counted = false;
  return true;
}

void DistanceCleanup::CountDownPerson() {
  if (!TakeCount()) return;
  if (cop) return;  // the police count is the wanted level's
  if (AIContoller* manager = AIContoller::manager.get()) DecrementCount(manager->currentHumans);
}

void DistanceCleanup::CountDownVehicle() {
  if (!TakeCount()) return;
  if (cop) return;  // the police-car count is the wanted level's
  if (AIContoller* manager = AIContoller::manager.get()) DecrementCount(manager->currentVehicles);
}

void DistanceCleanup::CountDownRemoved() {
  if (!TakeCount()) return;
  if (cop) return;  // the police counts are the wanted level's
  AIContoller* manager = AIContoller::manager.get();
  if (!manager) return;
  if (human) DecrementCount(manager->currentHumans);
  if (vehicle) DecrementCount(manager->currentVehicles);
}

}  // namespace game
