#pragma once
// AIContoller: the population manager of a city scene (static `manager`). It holds the caps on
// how many pedestrians and traffic vehicles may exist, and their counts, for the traffic kit's
// spawner: the caps are `maxPeople` and `maxCars` while the hero is not wanted and 0 while it
// is, so no new people or traffic appear then (those already there stay until cleaned up or
// killed). `player`, the player camera's transform, is the centre of the population; the
// clean-up component removes what gets too far from it. With `showStatus` on (the default) it
// also measures the frame rate, `updateRate` times a second, and draws its status overlay in
// black at the top left: the vehicles and people alive against their caps, and the frame rate.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "kit/player_camera.h"
#include "kit/population.h"

namespace game {

class WantedLevelManager;

class AIContoller : public engine::Behaviour, public kit::Population {
 public:
  static void Reflect(engine::TypeBuilder<AIContoller>& t);

  // The live population manager, or empty.
  static engine::Ref<AIContoller> manager;

  bool showStatus = true;
  int maxPeople = 0;
  int maxCars = 0;
  int maxVehicles = 8;
  int maxHumans = 8;
  engine::Ref<engine::GameObject> vehicleCamera;  // follows a driven vehicle
  engine::Ref<kit::PlayerCamera> playerCamera;    // follows the hero on foot
  std::vector<engine::AssetRef<engine::Template>> vehiclesPrefabs;
  std::vector<engine::AssetRef<engine::Template>> humansPrefabs;
  int currentVehicles = 0;
  int currentHumans = 0;
  engine::Ref<engine::Transform> player;
  int frameCount = 0;
  float dt = 0;
  float fps = 0;
  float updateRate = 10;  // measurements a second
  engine::Ref<WantedLevelManager> wantedLevelManager;  // on the same object, else the scene's

  void Awake() override;
  void Update() override;
  void LateUpdate() override;  // the status overlay, once this frame's counts are in
  void OnDestroy() override;

  // The hero is wanted: the scene's wanted level is above 0.
  bool HeroWanted() const;

  // kit::Population, for the spawner: the caps and counts above; what it creates gets a
  // DistanceCleanup (human or vehicle) marked counted, and one more in the count.
  engine::Transform* PopulationCentre() const override { return player.get(); }
  bool HasRoom(bool human) const override;
  const std::vector<engine::AssetRef<engine::Template>>& Templates(bool human) const override {
    return human ? humansPrefabs : vehiclesPrefabs;
  }
  void CountIn(engine::GameObject& object, bool human) override;
};

}  // namespace game
