// The City's chain of five missions played through in this process: each objective shows its
// text and, alone, its marker on the minimap; the hero reaches the trigger volumes, takes the
// gang down and waits the police out; every level pays its reward and moves "CurrentLevel" on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "game/city/npc_health_manager.h"
#include "game/city/wanted_level_manager.h"
#include "game/hero/player_health_manager.h"
#include "game/hud/minimap.h"
#include "game/missions/level.h"
#include "game/missions/level_manager.h"
#include "game/missions/objective_manager.h"
#include "game/missions/objective_marker.h"
#include "tests/integration/program.h"

namespace game {
namespace {
using namespace engine;

// One step is 0.05 s, so twenty steps make a second of game time, and the waits below all count in
// the same frames.
constexpr float kFrame = 1.0f / 20.0f;

// Follows the live objective through the manager's own indices, looked up afresh at each call, so
// a change of objective or level shows in the next answer. The manager and the hero must be set
// before the helpers that use them run.
struct Chain {
  World& world;
  LevelManager* manager = nullptr;
  GameObject* hero = nullptr;

  void Step(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Step(kFrame);
  }
  std::string Text() { return manager->objectiveUIText ? manager->objectiveUIText->text : "<no text>"; }
  // Null once the index leaves the list: after the fifth of five levels the index is 5, equal to
  // the size, and the play loop ends.
  Level* LiveLevel() {
    if (manager->currentLevelIndex < 0 || manager->currentLevelIndex >= static_cast<int>(manager->levels.size()))
      return nullptr;
    return manager->levels[manager->currentLevelIndex]->GetComponent<Level>();
  }
  // Callers compare the returned pointer with the one they hold to see that the objective has
  // moved on. Null means that the level has no further objective, or that its object or component
  // is missing.
  ObjectiveManager* LiveObjective() {
    Level* level = LiveLevel();
    if (!level || level->currentObjectiveIndex >= static_cast<int>(level->objectives.size())) return nullptr;
    GameObject* o = level->objectives[level->currentObjectiveIndex].get();
    return o ? o->GetComponent<ObjectiveManager>() : nullptr;
  }
  void Put(const Vec3& p) {
    hero->transform()->SetPosition(p);
    // The body is moved along with the transform and its speed is zeroed, so a fall before the
    // move does not carry on at the new place.
    if (auto* body = hero->GetComponent<Rigidbody>()) {
      body->SetPosition(p);
      body->SetVelocity(Vec3(0.0f));
    }
  }
  // The hero in the middle of the objective's trigger volume, until the objective moves on.
  void Reach(ObjectiveManager* objective) {
    auto* box = objective->GetComponent<BoxCollider>();
    // A failed ASSERT leaves only this helper; the caller then notices through its own check that
    // the objective is still the same.
    ASSERT_NE(box, nullptr) << objective->gameObject()->name << " has no trigger volume";
    Put(objective->transform()->position() + Vec3(0, 0.2f, 0));
    for (int i = 0; i < 10 && LiveObjective() == objective; ++i) world.Step(kFrame);
  }
};

TEST(CityMissions, TheChainPlaysThroughFromTheFirstMissionToTheLast) {
  skyhook_test::LayOutScene("City", 960, 540, [](World& world) {
    Chain c{world};
    world.Step(kFrame);
    c.manager = world.FindObjectOfType<LevelManager>();
    ASSERT_NE(c.manager, nullptr);
    ASSERT_EQ(c.manager->levels.size(), 5u);
    c.hero = world.FindWithTag("Player");
    ASSERT_NE(c.hero, nullptr);
    auto* map = world.FindObjectOfType<Minimap>();
    ASSERT_NE(map, nullptr);
    auto* wanted = WantedLevelManager::Instance();
    ASSERT_NE(wanted, nullptr);

    int coins = 0;
    std::vector<std::string> texts;
    for (int level = 0; level < 5; ++level) {
      SCOPED_TRACE("mission " + std::to_string(level + 1));
      Level* live = c.LiveLevel();
      ASSERT_NE(live, nullptr);
      EXPECT_EQ(c.manager->currentLevelIndex, level);
      EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), level);
      EXPECT_GT(live->completionReward, 0);
      // The level is compared with the one the mission began with, so the loop stops at the first
      // objective of the next level instead of playing it under this mission's number.
      while (ObjectiveManager* objective = c.LiveLevel() == live ? c.LiveObjective() : nullptr) {
        const std::string name = objective->gameObject()->name;
        SCOPED_TRACE(name);
        c.Step(0.2f);
        texts.push_back(c.Text());
        EXPECT_FALSE(texts.back().empty());
        // The minimap shows this objective's marker, and no other objective's: a pink diamond.
        std::vector<ObjectiveMarker*> marks = world.FindObjectsOfType<ObjectiveMarker>();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->transform()->parent()->gameObject(), objective->gameObject());
        const Vec2 at = map->PictureOf(marks[0]->MinimapPosition());
        const float half = map->resolution / 2.0f;
        const Vec2 d = at - Vec2(half);
        const float r2 = d.x * d.x + d.y * d.y;
        // Distances are compared squared. With a picture of 256 texels half is 128, so the colour
        // is read only for a marker more than 12 and less than 120 texels from the centre.
        if (r2 < (half - 8) * (half - 8) && r2 > 12 * 12) {  // clear of the rim and the hero's arrow
          const Color pink = map->Texel(static_cast<int>(at.x), static_cast<int>(at.y));
          EXPECT_GT(pink.r, 0.9f);
          EXPECT_LT(pink.g, 0.4f);
          EXPECT_GT(pink.b, 0.6f);
        }

        if (name.rfind("M3_Gang", 0) == 0) {  // one of the thugs goes down
          // One living thug per pass: the break leaves the others for later objectives, and
          // alive() passes over those already down. The check after the branches asks that this
          // one kill ends the objective.
          for (NPCHealthManager* thug : world.FindObjectsOfType<NPCHealthManager>())
            if (thug->gameObject()->name.rfind("Thug", 0) == 0 && thug->alive()) {
              thug->GetDamage(10000, c.hero->transform());
              break;
            }
          c.Step(0.1f);
        } else if (objective->GetComponent<BoxCollider>()) {
          c.Reach(objective);
        } else {  // losing the police: wait on a roof, out of their reach, for the stars to go
          EXPECT_GT(wanted->currentWantedLevel, 0) << "the alarm brought the police";
          Level* roof = c.manager->levels[3]->GetComponent<Level>();
          GameObject* roofObjective = roof->objectives[0].get();
          c.Put(roofObjective->transform()->position() + Vec3(0, 0.2f, 0));
          // Up to 240 waits of 0.5 s, two minutes of game time, cut short as soon as the objective
          // changes.
          for (int i = 0; i < 240 && c.LiveObjective() == objective; ++i) c.Step(0.5f);
          EXPECT_EQ(wanted->currentWantedLevel, 0);
        }
        // This also ends the loop: without the fatal check, an objective that stays would be
        // played again and again.
        ASSERT_NE(c.LiveObjective(), objective) << "the objective did not move on";
        ASSERT_TRUE(c.hero->GetComponent<PlayerHealthManager>()->isAlive);
      }
      coins += live->completionReward;
      EXPECT_EQ(PlayerPrefs::GetInt("Coins"), coins);
    }
    EXPECT_EQ(c.manager->currentLevelIndex, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 5);
    EXPECT_TRUE(world.FindObjectsOfType<ObjectiveMarker>().empty()) << "nothing left to mark";
    EXPECT_EQ(c.Text(), "Every job in the city is done. Well played!");
    EXPECT_GE(texts.size(), 10u);
  }, [](World&) {});
}

}  // namespace
}  // namespace game
