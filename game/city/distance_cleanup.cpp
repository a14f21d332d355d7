/*
 * Removes objects that are too far from the population's centre and gives back the place each one
 * held in a count. Death, destruction and removal by distance enter through three different
 * methods, but all pass through TakeCount first, which lets one of them through per object. The
 * counts themselves live in AIContoller and WantedLevelManager, so nothing is lowered when the one
 * concerned is absent.
 */
#include "game/city/distance_cleanup.h"

#include "engine/core/game_object.h"
#include "game/city/ai_controller.h"
#include "game/city/wanted_level_manager.h"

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
  // An object at exactly clearDistance stays.
  if (math::Distance(transform()->position(), manager->player->position()) <= clearDistance) return;
  Destroy(gameObject());
  // The place is freed in the same frame as the removal is requested.
  CountDownRemoved();
}

void DistanceCleanup::MarkCounted(GameObject& object) {
  if (auto* cleanup = object.GetComponent<DistanceCleanup>()) cleanup->counted = true;
}

bool DistanceCleanup::TakeCount() {
  // countedDown_ is never reset, so marking an object again after it has counted down has no
  // effect.
  if (!counted || countedDown_) return false;
  countedDown_ = true;
  counted = false;
  return true;
}

void DistanceCleanup::CountDownPerson() {
  if (!TakeCount()) return;
  if (cop) {
    if (WantedLevelManager* wanted = WantedLevelManager::Instance()) DecrementCount(wanted->currentNumberOfCopNpcsInScene);
  } else if (AIContoller* manager = AIContoller::manager.get()) {
    DecrementCount(manager->currentHumans);
  }
}

// The caller says whether this was a police car; the cop field is not consulted here, unlike in
// the other two methods.
void DistanceCleanup::CountDownVehicle(bool police) {
  if (!TakeCount()) return;
  if (police) {
    if (WantedLevelManager* wanted = WantedLevelManager::Instance())
      DecrementCount(wanted->currentNumberOfCopVehiclesInScene);
  } else if (AIContoller* manager = AIContoller::manager.get()) {
    DecrementCount(manager->currentVehicles);
  }
}

// Removal does not know what kind of object it has, so the human and vehicle flags choose the
// count.
void DistanceCleanup::CountDownRemoved() {
  if (!TakeCount()) return;
  if (cop) {
    WantedLevelManager* wanted = WantedLevelManager::Instance();
    if (!wanted) return;
    if (human) DecrementCount(wanted->currentNumberOfCopNpcsInScene);
    if (vehicle) DecrementCount(wanted->currentNumberOfCopVehiclesInScene);
    return;
  }
  AIContoller* manager = AIContoller::manager.get();
  if (!manager) return;
  if (human) DecrementCount(manager->currentHumans);
  if (vehicle) DecrementCount(manager->currentVehicles);
}

}  // namespace game
