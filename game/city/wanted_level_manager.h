#pragma once
// WantedLevelManager: one per gameplay scene. Every death of a person and every destroyed
// vehicle is reported here as one kill (`UpdateWantedLevel`); enough kills at a level raise the
// wanted level by one star, and `coolDownTime` seconds of the level's row without a counted kill
// lower it by one. While the hero is wanted, dispatcher routines place officers 20 m behind the
// camera and police cars on the roads, up to the numbers of the current row.
//
// The table `wantedLevelData` holds one row per level (row i is level i + 1). A level outside
// the table has no row: it raises nothing, keeps no police and runs no row's events. A
// dispatcher run that finds the hero no longer wanted ends; the next rise starts a new one.
// The dispatcher marks every officer and car it counts on its DistanceCleanup (`counted`), so
// only those count down again when they die or are cleaned up.
//
// `my_level_manager` and `my_level` belong to the level mode: `my_level` is the object of the
// level whose second objective the fifth level's rules (`check_level_4`, `check_cool_down`)
// assign again and complete; it is reached through LevelObjectives. Elsewhere it stays empty.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "game/city/wanted_level_data.h"

namespace game {

class GameplayUIHandler;

class WantedLevelManager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<WantedLevelManager>& t);

  // The wanted level of the loaded scenes, found again after a scene change; may be null.
  static WantedLevelManager* Instance();

  int current_level_index = 0;                       // stored "CurrentLevel" at creation
  engine::Ref<engine::GameObject> my_level_manager;  // level mode; not read here
  engine::Ref<engine::GameObject> my_level;          // the level mode's My_Level
  std::vector<WantedLevelData> wantedLevelData;
  int maxWantedLevel = 0;
  int maxCopVehiclesInScene = 0;
  int maxCopNpcsInScene = 0;
  float copGenerationWaitTime = 1;  // seconds after each spawn
  std::vector<engine::AssetRef<engine::Template>> copVehicles;
  std::vector<engine::AssetRef<engine::Template>> copNpc;
  int currentNumberOfCopVehiclesInScene = 0;
  int currentNumberOfCopNpcsInScene = 0;
  int currentWantedLevel = 0;

 private:
  int currentKillCount = 0;
  float coolDownTimer = 0;
  float counter = 0;
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Transform> cameraTransform;
  engine::Ref<GameplayUIHandler> ui;

 public:
  bool is_cool_down = false;

  // Counts one kill toward the next level.
  void UpdateWantedLevel();
  // Rules of the fifth level of the level mode (index 4), bound in its scene.
  void check_level_4();
  void check_cool_down();

  void Awake() override;
  // Finds the hero; the cool-down.
  void Update() override;

  // The row of wanted level `level` (row level - 1), or null outside the table.
  const WantedLevelData* RowOf(int level) const;

  // For tests and reports.
  int killCount() const { return currentKillCount; }
  float coolDownTime() const { return coolDownTimer; }
  float sinceLastKill() const { return counter; }
  int dispatchers() const;  // dispatcher routines running now
  engine::Transform* hero() const { return playerTransform.get(); }

  // Offsets of an officer's spawn point from the hero: behind the view and up.
  static constexpr float kSpawnBehind = 20;
  static constexpr float kSpawnAbove = 5;
  static constexpr float kDispatchPause = 10;  // seconds between two runs of a dispatcher

 private:
  static engine::Ref<WantedLevelManager> instance_;
  std::vector<engine::RoutineHandle> runs_;  // dispatcher routines started

  engine::Routine Generate();
  void GenerateNPC();
  void GenerateVehicle();
};

}  // namespace game
