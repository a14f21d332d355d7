#include "game/city/wanted_level_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "game/city/ai_behaviour.h"
#include "game/city/distance_cleanup.h"
#include "game/city/level_objectives.h"
#include "game/city/vehicle_boarding.h"
#include "game/hud/gameplay_ui_handler.h"

namespace game {
using namespace engine;

Ref<WantedLevelManager> WantedLevelManager::instance_;

void WantedLevelManager::Reflect(TypeBuilder<WantedLevelManager>& t) {
  t.base<Behaviour>()
      .field("current_level_index", &WantedLevelManager::current_level_index)
      .field("my_level_manager", &WantedLevelManager::my_level_manager)
      .field("my_level", &WantedLevelManager::my_level)
      .field("wantedLevelData", &WantedLevelManager::wantedLevelData)
      .field("maxWantedLevel", &WantedLevelManager::maxWantedLevel)
      .field("maxCopVehiclesInScene", &WantedLevelManager::maxCopVehiclesInScene)
      .field("maxCopNpcsInScene", &WantedLevelManager::maxCopNpcsInScene)
      .field("copGenerationWaitTime", &WantedLevelManager::copGenerationWaitTime)
      .field("copVehicles", &WantedLevelManager::copVehicles)
      .field("copNpc", &WantedLevelManager::copNpc)
      .field("currentNumberOfCopVehiclesInScene", &WantedLevelManager::currentNumberOfCopVehiclesInScene)
      .field("currentNumberOfCopNpcsInScene", &WantedLevelManager::currentNumberOfCopNpcsInScene)
      .field("currentWantedLevel", &WantedLevelManager::currentWantedLevel)
      .field("is_cool_down", &WantedLevelManager::is_cool_down)
      .method("UpdateWantedLevel", &WantedLevelManager::UpdateWantedLevel)
      .method("check_level_4", &WantedLevelManager::check_level_4)
      .method("check_cool_down", &WantedLevelManager::check_cool_down);
}

WantedLevelManager* WantedLevelManager::Instance() {
  if (!instance_) instance_ = FindObjectOfType<WantedLevelManager>();
  return instance_.get();
}

const WantedLevelData* WantedLevelManager::RowOf(int level) const {
  if (level < 1 || level > static_cast<int>(wantedLevelData.size())) return nullptr;
  return &wantedLevelData[level - 1];
}

void WantedLevelManager::Awake() {
  current_level_index = PlayerPrefs::GetInt("CurrentLevel");
  if (Camera* cam = Camera::main()) cameraTransform = cam->transform();
  ui = GameplayUIHandler::Instance();
}

void WantedLevelManager::UpdateWantedLevel() {
  const int W = currentWantedLevel;
  if (W >= maxWantedLevel) return;  // at the top kills are not counted
  const WantedLevelData* next = RowOf(W + 1);
  if (!next) return;  // no row to rise to
  const int R = next->killsRequiredToGainThisLevel;
  if (currentKillCount < R) {
    ++currentKillCount;
    if (const WantedLevelData* now = RowOf(W)) coolDownTimer = static_cast<float>(now->coolDownTime);
    counter = 0;
  }
  if (currentKillCount < R) return;

  currentWantedLevel = W + 1;
  if (!ui) ui = GameplayUIHandler::Instance();
  if (ui) ui->UpdateWantedLevelStars(W + 1);
  currentKillCount = 0;
  runs_.push_back(StartCoroutine(Generate()));
  coolDownTimer = static_cast<float>(next->coolDownTime);
  next->OnLevelReached.Invoke();
}

void WantedLevelManager::Update() {
  if (!playerTransform)
    if (GameObject* hero = world().FindWithTag("Player")) playerTransform = hero->transform();
  if (currentWantedLevel < 0) return;
  if (counter < coolDownTimer) counter += Time::deltaTime();
  if (counter < coolDownTimer) return;
  counter = 0;
  if (currentWantedLevel <= 0) return;

  const int L = currentWantedLevel;
  const WantedLevelData* left = RowOf(L);
  if (left) coolDownTimer = static_cast<float>(left->coolDownTime);  // also times the next drop
  currentWantedLevel = L - 1;
  if (!ui) ui = GameplayUIHandler::Instance();
  if (ui) ui->UpdateWantedLevelStars(L - 1);
  if (left) left->OnLevelDropped.Invoke();
}

int WantedLevelManager::dispatchers() const {
  int running = 0;
  for (RoutineHandle h : runs_) running += h.IsRunning();
  return running;
}

Routine WantedLevelManager::Generate() {
  // A run that finds the hero no longer wanted ends here; the next rise starts a new one.
  if (currentWantedLevel <= 0) co_return;
  if (currentNumberOfCopNpcsInScene < maxCopNpcsInScene && !copNpc.empty()) {
    for (;;) {
      if (currentWantedLevel <= 0) co_return;
      const WantedLevelData* row = RowOf(currentWantedLevel);
      if (!row || currentNumberOfCopNpcsInScene >= row->numberOfCopNpcs) break;
      GenerateNPC();
      co_await WaitForSeconds{copGenerationWaitTime};
    }
  }
  if (currentWantedLevel <= 0) co_return;
  if (currentNumberOfCopVehiclesInScene < maxCopVehiclesInScene && !copVehicles.empty()) {
    for (;;) {
      if (currentWantedLevel <= 0) co_return;
      const WantedLevelData* row = RowOf(currentWantedLevel);
      if (!row || currentNumberOfCopVehiclesInScene >= row->numberOfCopVehicles) break;
      GenerateVehicle();
      co_await WaitForSeconds{copGenerationWaitTime};
    }
  }
  co_await WaitForSeconds{kDispatchPause};
  std::erase_if(runs_, [](RoutineHandle h) { return !h.IsRunning(); });
  runs_.push_back(StartCoroutine(Generate()));
}

void WantedLevelManager::GenerateNPC() {
  Transform* hero = playerTransform.get();
  if (!hero) return;  // nowhere to send them yet; the loop tries again after its wait
  if (!cameraTransform)
    if (Camera* cam = Camera::main()) cameraTransform = cam->transform();
  const AssetRef<Template>& original = copNpc[Random::Range(0, static_cast<int>(copNpc.size()))];
  if (!original) return;
  GameObject* cop = Instantiate(original);
  Vec3 behind = cameraTransform ? cameraTransform->forward() : hero->forward();
  cop->transform()->SetPosition(hero->position() - kSpawnBehind * behind + Vec3(0, kSpawnAbove, 0));
  if (auto* behaviour = cop->GetComponent<AIBehaviour>()) behaviour->agentCurrentState = AgentState::Insane;
  for (VehicleBoarding* boarding : cop->GetComponents<VehicleBoarding>()) boarding->SetBoardingEnabled(false);
  ++currentNumberOfCopNpcsInScene;
  DistanceCleanup::MarkCounted(*cop);
}

void WantedLevelManager::GenerateVehicle() {
  const AssetRef<Template>& original = copVehicles[Random::Range(0, static_cast<int>(copVehicles.size()))];
  if (!original) return;
  GameObject* car = Instantiate(original);  // the police car finds its own place on the roads near the hero
  ++currentNumberOfCopVehiclesInScene;
  ++currentNumberOfCopNpcsInScene;  // its driver is an officer too
  // The car and the officer in it count down by themselves: the car when it is destroyed or
  // cleaned up, the officer when it dies.
  if (car)
    for (DistanceCleanup* cleanup : car->GetComponentsInChildren<DistanceCleanup>(true)) cleanup->counted = true;
}

// The level mode's level is found through what it offers the wanted level (LevelObjectives),
// since the level mode builds on the city and not the other way round.
static LevelObjectives* LevelOf(const Ref<GameObject>& level) {
  GameObject* go = level.get();
  return go ? go->GetComponent<LevelObjectives>() : nullptr;
}

void WantedLevelManager::check_level_4() {
  if (currentWantedLevel <= 3 || current_level_index != 4) return;
  // The game stops for the second objective's briefing; without that objective nothing would
  // ever start it again.
  LevelObjectives* level = LevelOf(my_level);
  GameObject* objective = level ? level->ObjectiveObject(1) : nullptr;
  if (!objective) return;
  objective->SetActive(false);
  objective->SetActive(true);  // assigned again
  Time::SetTimeScale(0);
  is_cool_down = true;
}

void WantedLevelManager::check_cool_down() {
  if (!is_cool_down || current_level_index != 4) return;
  if (LevelObjectives* level = LevelOf(my_level)) level->CompleteObjective(1);
}

}  // namespace game
