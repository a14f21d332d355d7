/*
 * Keeps the population's caps and counts, and answers the spawner's question of whether one more
 * person or vehicle may appear. Awake publishes the instance and sets the caps; Update resets them
 * every frame from the wanted level and, with the status shown, measures the frame rate that
 * LateUpdate draws. CountIn raises a count and marks the object, and DistanceCleanup later lowers
 * the same count through the static manager.
 */
#include "game/city/ai_controller.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"
#include "game/city/distance_cleanup.h"
#include "game/city/wanted_level_manager.h"

namespace game {
using namespace engine;

Ref<AIContoller> AIContoller::manager;

void AIContoller::Reflect(TypeBuilder<AIContoller>& t) {
  t.base<Behaviour>()
      .field("showStatus", &AIContoller::showStatus)
      .field("maxPeople", &AIContoller::maxPeople)
      .field("maxCars", &AIContoller::maxCars)
      .field("maxVehicles", &AIContoller::maxVehicles)
      .field("maxHumans", &AIContoller::maxHumans)
      .field("vehicleCamera", &AIContoller::vehicleCamera)
      .field("playerCamera", &AIContoller::playerCamera)
      .field("vehiclesPrefabs", &AIContoller::vehiclesPrefabs)
      .field("humansPrefabs", &AIContoller::humansPrefabs)
      .field("currentVehicles", &AIContoller::currentVehicles)
      .field("currentHumans", &AIContoller::currentHumans)
      .field("player", &AIContoller::player)
      .field("frameCount", &AIContoller::frameCount)
      .field("dt", &AIContoller::dt)
      .field("fps", &AIContoller::fps)
      .field("updateRate", &AIContoller::updateRate)
      .field("wantedLevelManager", &AIContoller::wantedLevelManager);
}

void AIContoller::Awake() {
  manager = this;
  if (playerCamera) player = playerCamera->transform();
  wantedLevelManager = GetComponent<WantedLevelManager>();
  // The working caps are replaced here and again in every Update, so lasting changes belong in
  // maxPeople and maxCars.
  maxHumans = maxPeople;
  maxVehicles = maxCars;
}

bool AIContoller::HeroWanted() const { return wantedLevelManager && wantedLevelManager->currentWantedLevel > 0; }

bool AIContoller::HasRoom(bool human) const {
  // The comparison is strict: 8 people under a cap of 8 leave no room. A cap that falls below the
  // count only stops new arrivals.
  return human ? currentHumans < maxHumans : currentVehicles < maxVehicles;
}

void AIContoller::CountIn(GameObject& object, bool human) {
  DistanceCleanup* cleanup = object.GetComponent<DistanceCleanup>();
  if (!cleanup) {
    cleanup = object.AddComponent<DistanceCleanup>();
    cleanup->myRoot = &object;
  }
  // Exactly one of the two flags ends up true, so a later removal lowers the same count that is
  // raised below.
  cleanup->human = human;
  cleanup->vehicle = !human;
  DistanceCleanup::MarkCounted(object);
  // The conditional yields the counter itself, not a copy, so the increment reaches the member.
  ++(human ? currentHumans : currentVehicles);
}

void AIContoller::Update() {
  // A scene that keeps the wanted level on another object still has one.
  if (!wantedLevelManager) wantedLevelManager = WantedLevelManager::Instance();
  if (HeroWanted()) {
    maxVehicles = 0;
    maxHumans = 0;
  } else {
    maxVehicles = maxCars;
    maxHumans = maxPeople;
  }
  if (!showStatus) return;
  ++frameCount;
  dt += Time::deltaTime();
  // A rate of 10 gives a window of 0.1 s. A rate of 0 or less gives 0, which measures on every
  // frame that takes time.
  float window = updateRate > 0 ? 1.0f / updateRate : 0.0f;
  if (dt > window) {
    fps = static_cast<float>(frameCount) / dt;
    frameCount = 0;
    // Only the window is subtracted, so the excess carries over: four frames of 0.03 s give 4 /
    // 0.12, about 33.3, and leave 0.02 s.
    dt -= window;
  }
}

void AIContoller::LateUpdate() {
  if (!showStatus) return;
  UiSystem& ui = UiSystem::Of(world());
  const Color black(0, 0, 0, 1);
  auto at = [](float x, float y) { return UiRect{{x, y}, {x + 200, y + 20}}; };
  ui.DrawLabel(at(10, 30), "Max Vehicles: " + std::to_string(currentVehicles) + "/" + std::to_string(maxVehicles), black);
  ui.DrawLabel(at(10, 60), "Max Humans: " + std::to_string(currentHumans) + "/" + std::to_string(maxHumans), black);
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(fps));
  ui.DrawLabel(at(10, 100), std::string("FPS: ") + rate, black);
}

void AIContoller::OnDestroy() {
  // If a newer manager has already taken the slot, the old one's destruction must not clear it.
  if (manager.get() == this) manager = nullptr;
}

}  // namespace game
