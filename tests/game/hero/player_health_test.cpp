/*
 * Drives PlayerHealthManager in a small world and checks which hero survives the character choice,
 * how damage and energy change, and what the HUD bars and the OnDie list receive. The fixture
 * wires the managers, a camera, two bars and a death counter before a hero exists. Each test then
 * adds heroes, steps the world so that they start, and calls them directly. The bars show a
 * fraction of the maximum, not the raw amount.
 */
#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/player_health_manager.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/shell/game_manager.h"
#include "game/shell/player_prefs_manager.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// Counts the calls an OnDie list makes.
struct DeathCounter : Behaviour {
  int deaths = 0;
  void Died() { ++deaths; }
  static void Reflect(TypeBuilder<DeathCounter>& t) { t.base<Behaviour>().method("Died", &DeathCounter::Died); }
};

class Health : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    // OnDie entries name their component and method as text, so the type is registered under the
    // same name that Hero() writes into its call.
    TypeRegistry::Get().Register<DeathCounter>("DeathCounter");
    GameObject* managers = tw.Create("Managers");
    managers->AddComponent<PlayerPrefsManager>();
    gm = managers->AddComponent<GameManager>();
    camera = tw.Create("Camera")->AddComponent<kit::PlayerCamera>();
    gm->playercamera = camera;
    GameObject* hudObject = tw.Create("HUD");
    hud = hudObject->AddComponent<GameplayUIHandler>();
    hud->playerHealthBar = tw.Create("HealthBar", hudObject->transform())->AddComponent<Slider>();
    // Reaches below zero so that the bar can hold the -0.2 of an overkill; the energy bar's
    // maximum of 2 likewise leaves room for 1.2.
    hud->playerHealthBar->minValue = -10;
    hud->playerEnergyBar = tw.Create("EnergyBar", hudObject->transform())->AddComponent<Slider>();
    hud->playerEnergyBar->maxValue = 2;
    counter = tw.Create("Counter")->AddComponent<DeathCounter>();
  }
  // Fills in the hero while its object is inactive and activates it last, so index, maxima and the
  // OnDie call are set before the component goes live.
  PlayerHealthManager* Hero(int index, float maxHealth = 100, float maxEnergy = 10) {
    GameObject* go = tw.Create("Hero" + std::to_string(index));
    go->tag = "Player";
    go->SetActive(false);
    auto* h = go->AddComponent<PlayerHealthManager>();
    h->characterIndex = index;
    h->maxHealth = maxHealth;
    h->maxEnergy = maxEnergy;
    h->regainAfterSeconds = 1;
    h->OnDie.calls.push_back({Ref<GameObject>(counter->gameObject()), "DeathCounter", "Died", Value::None()});
    go->SetActive(true);
    return h;
  }
  TestWorld tw;
  GameManager* gm = nullptr;
  kit::PlayerCamera* camera = nullptr;
  GameplayUIHandler* hud = nullptr;
  DeathCounter* counter = nullptr;
};

TEST_F(Health, OnlyTheSelectedHeroStaysAndBecomesTheCameraTarget) {
  // The stored choice counts from one: 2 keeps the hero with index 1.
  PlayerPrefs::SetInt("SelectedCharacter", 2);
  // Refs and not plain pointers, because the heroes not chosen are gone after the steps and their
  // Refs then test false.
  Ref<PlayerHealthManager> a(Hero(0)), b(Hero(1)), c(Hero(2));
  tw.Step(2);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(c);
  EXPECT_EQ(camera->target.get(), b->transform());
  EXPECT_FLOAT_EQ(hud->playerHealthBar->value(), 1.0f);
  EXPECT_FLOAT_EQ(hud->playerEnergyBar->value(), 1.0f);
}

TEST_F(Health, NothingChosenYetCountsAsTheFirstCharacter) {
  Ref<PlayerHealthManager> a(Hero(0)), b(Hero(1));
  tw.Step(2);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(camera->target.get(), a->transform());
}

TEST_F(Health, DamageKillsExactlyOnceAndTheBarTakesANegativeFraction) {
  PlayerHealthManager* h = Hero(0, 50);
  tw.Step();
  h->GetDamage(20, nullptr);
  EXPECT_FLOAT_EQ(h->GetCurrentHealth(), 30);
  EXPECT_FLOAT_EQ(hud->playerHealthBar->value(), 0.6f);
  // 30 - 40 = -10 is kept unclamped, and the bar gets -10 / 50 = -0.2.
  h->GetDamage(40, nullptr);  // more than is left
  EXPECT_FLOAT_EQ(h->GetCurrentHealth(), -10);
  EXPECT_FLOAT_EQ(hud->playerHealthBar->value(), -0.2f);
  EXPECT_FALSE(h->isAlive);
  EXPECT_EQ(counter->deaths, 1);
  h->GetDamage(5, nullptr);
  EXPECT_FLOAT_EQ(h->GetCurrentHealth(), -10) << "the dead take no more damage";
  EXPECT_EQ(counter->deaths, 1);
}

TEST_F(Health, ZeroMaximumDiesOnTheFirstHitWithoutABarUpdate) {
  PlayerHealthManager* h = Hero(0, 0);
  tw.Step();
  // A marker value: a maximum of 0 gives no fraction to show, so the hit must leave 0.5 standing.
  hud->playerHealthBar->SetValue(0.5f);
  h->GetDamage(0.001f, nullptr);
  EXPECT_FALSE(h->isAlive);
  EXPECT_EQ(counter->deaths, 1);
  EXPECT_FLOAT_EQ(hud->playerHealthBar->value(), 0.5f);
}

TEST_F(Health, EnergyDrainsBelowZeroOnceThenClampsAndRegainWaitsForTheDelay) {
  PlayerHealthManager* h = Hero(0, 100, 1);
  tw.Step();
  h->currentEnergy = 0.01f;
  h->ConsumeEnergy(0.03f);
  EXPECT_NEAR(h->GetEnergy(), -0.02f, 1e-6);
  h->ConsumeEnergy(0.03f);
  EXPECT_FLOAT_EQ(h->GetEnergy(), 0) << "a use that finds no energy sets it to 0";
  EXPECT_FALSE(h->canRegainNow());

  h->RegainEnergy(0.5f);
  EXPECT_FLOAT_EQ(h->GetEnergy(), 0) << "no regain before the delay";
  tw.StepSeconds(0.95f);
  h->RegainEnergy(0.5f);
  EXPECT_FLOAT_EQ(h->GetEnergy(), 0);
  tw.Step(2);  // counter reaches 1 s, then the next frame allows regain
  EXPECT_TRUE(h->canRegainNow());
  // From 0 the calls give 0.4, 0.8 and 1.2: the third still starts below the maximum of 1, so it
  // adds its full step.
  h->RegainEnergy(0.4f);
  h->RegainEnergy(0.4f);
  h->RegainEnergy(0.4f);
  EXPECT_FLOAT_EQ(h->GetEnergy(), 1.2f) << "the step that crosses the maximum is not clamped";
  h->RegainEnergy(0.4f);
  EXPECT_FLOAT_EQ(h->GetEnergy(), 1.0f) << "a call at or above the maximum sets it to the maximum";
  EXPECT_FLOAT_EQ(hud->playerEnergyBar->value(), 1.0f);
}

}  // namespace
}  // namespace game
