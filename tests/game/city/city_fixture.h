#pragma once
// A small city for the tests of people, vehicles and the population: the game's types and
// layers, the real content, a population manager, and people and vehicles built in code with
// their fields set before they wake (as a template's are).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/data/content.h"
#include "engine/data/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"
#include "game/city/ai_controller.h"
#include "game/city/distance_cleanup.h"
#include "game/city/npc_health_manager.h"
#include "game/city/vehicle_health_manager.h"
#include "game/city/wanted_level_manager.h"
#include "game/game_types.h"
#include "game/hero/third_person_character.h"
#include "kit/player_camera.h"

namespace game::city_test {

using namespace engine;

template <class T>
AssetRef<T> Asset(const std::string& path) {
  return {path, AssetLoaders::Load<T>(path)};
}

class CityTest : public ::testing::Test {
 protected:
  explicit CityTest(float frameTime = 0.05f) : tw(frameTime) {
    RegisterAllTypes();
    oldRoot_ = Content::Root();
    const char* content = std::getenv("SKYHOOK_CONTENT");
    Content::SetRoot(content ? content : "content");
    std::array<std::string, 32> names{};
    Json table = Json::parse(Content::ReadText("layers.json"));
    for (size_t i = 0; i < table.size() && i < names.size(); ++i) names[i] = table[i].get<std::string>();
    Layers::SetNames(names);
    CollisionMatrix::Load();
  }
  ~CityTest() override {
    CollisionMatrix::Reset();
    Content::SetRoot(oldRoot_);
  }

  // The population manager, centred on a camera at `centre`, with its caps and counts, and the
  // wanted level beside it: three levels of two kills each, sending no police.
  AIContoller* Population(const Vec3& centre = Vec3(0.0f), int people = 5, int cars = 4) {
    GameObject* cam = tw.Create("Main Camera");
    cam->transform()->SetPosition(centre);
    camera = cam->AddComponent<kit::PlayerCamera>();
    GameObject* go = tw.Create("Population");
    go->SetActive(false);
    wanted = go->AddComponent<WantedLevelManager>();
    wanted->maxWantedLevel = 3;
    wanted->wantedLevelData.resize(3);
    for (WantedLevelData& row : wanted->wantedLevelData) {
      row.killsRequiredToGainThisLevel = 2;
      row.coolDownTime = 100;
    }
    population = go->AddComponent<AIContoller>();
    population->playerCamera = camera;
    population->maxPeople = people;
    population->maxCars = cars;
    go->SetActive(true);
    return population;
  }

  // A person standing at `position`: capsule and body, the hero's animator controller, an audio
  // source, the mover, its health and clean-up, and a two-bone ragdoll under "Hips".
  NPCHealthManager* Person(const Vec3& position, float maxHealth = 60, bool counted = true, bool cop = false) {
    GameObject* go = tw.Create("Person");
    go->SetActive(false);
    go->layer = LayerMask::NameToLayer("NPC");
    go->transform()->SetPosition(position);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(70);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* animator = go->AddComponent<Animator>();
    animator->applyRootMotion = false;
    animator->SetController(AnimatorController::Load("animators/hero.json"));
    go->AddComponent<AudioSource>()->playOnAwake = false;
    go->AddComponent<ThirdPersonCharacter>();
    GameObject* hips = tw.Create("Hips", go->transform());
    hips->transform()->SetLocalPosition({0, 1, 0});
    GameObject* chest = tw.Create("Chest", hips->transform());
    chest->transform()->SetLocalPosition({0, 0.3f, 0});
    for (GameObject* bone : {hips, chest}) {
      bone->layer = LayerMask::NameToLayer("Ragdoll");
      bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
      auto* box = bone->AddComponent<BoxCollider>();
      box->SetSize({0.3f, 0.3f, 0.2f});
      box->SetEnabled(false);
    }
    auto* health = go->AddComponent<NPCHealthManager>();
    health->maxHealth = maxHealth;
    health->root = hips->transform();
    auto* cleanup = go->AddComponent<DistanceCleanup>();
    cleanup->human = true;
    cleanup->cop = cop;
    cleanup->counted = counted;
    go->SetActive(true);
    return health;
  }

  GameObject* Ground(float size = 200) {
    GameObject* ground = tw.Create("Ground");
    ground->layer = LayerMask::NameToLayer("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({size, 1, size});
    return ground;
  }

  // Kills the wanted level has counted so far (two a level), up to its top.
  int KillsCounted() const { return 2 * wanted->currentWantedLevel + wanted->killCount(); }

  Transform* Attacker(const Vec3& position) {
    GameObject* go = tw.Create("Attacker");
    go->transform()->SetPosition(position);
    return go->transform();
  }

  engine::testing::TestWorld tw;
  kit::PlayerCamera* camera = nullptr;
  AIContoller* population = nullptr;
  WantedLevelManager* wanted = nullptr;

 private:
  std::filesystem::path oldRoot_;
};

inline bool Alive(const Ref<GameObject>& go) { return go && !go->IsDestroying(); }

}  // namespace game::city_test
