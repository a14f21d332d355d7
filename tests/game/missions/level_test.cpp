// Levels and the chain of them: objectives in order, completion with its reward, the completion
// reached again from inside itself, and the manager's choice of the live level from the stored
// "CurrentLevel".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/missions/level.h"
#include "game/missions/level_manager.h"
#include "game/missions/objective_manager.h"
#include "game/shell/coins.h"
#include "tests/game/missions/mission_probe.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;
using missions_test::MissionProbe;
using missions_test::Notes;

using Words = std::vector<std::string>;

// The objects of a level "L<level>" with `count` objectives, all noting what they do.
// `objectiveComplete` replaces the objectives' completion lists when given.
std::string LevelObjects(int level, int count, int reward, const std::string& objectiveComplete = "") {
  const std::string L = "L" + std::to_string(level);
  std::string refs, objs;
  for (int i = 0; i < count; ++i) {
    const std::string id = L + "o" + std::to_string(i);
    refs += (i ? ", " : "") + std::string(R"({"ref": ")") + id + "\"}";
    const std::string assigned = id + ".assigned", done = id + ".complete";
    objs += R"(, {"id": ")" + id + R"(", "name": ")" + id + R"(", "active": false, "components": [
      {"type": "ObjectiveManager", "fields": {"OnObjectiveAssigned": )" + Notes({assigned.c_str()}) +
            R"(, "OnObjectiveComplete": )" +
            (objectiveComplete.empty() ? Notes({done.c_str()}) : objectiveComplete) + "}}]}";
  }
  const std::string start = L + ".start", complete = L + ".complete", disable = L + ".disable";
  return R"({"id": ")" + L + R"(", "name": ")" + L + R"(", "components": [{"type": "Level", "fields": {
      "completionReward": )" + std::to_string(reward) + R"(, "objectives": [)" + refs + R"(],
      "OnLevelStart": )" + Notes({start.c_str()}) + R"(, "OnLevelComplete": )" + Notes({complete.c_str()}) +
         R"(, "OnLevelDisable": )" + Notes({disable.c_str()}) + "}}]}" + objs;
}

struct MissionWorld {
  TestWorld tw{0.05f};
  MissionWorld() {
    RegisterAllTypes();
    missions_test::RegisterProbe();
    MissionProbe::notes().clear();
    LogSink::Clear();
  }
  void Load(const std::string& objects) {
    for (GameObject* go : tw.Load(R"({"objects": [{"id": "probe", "name": "Probe", "components": [{"type": "MissionProbe"}]}, )" +
                                  objects + "]}"))
      byName[go->name] = Ref<GameObject>(go);
  }
  std::map<std::string, Ref<GameObject>> byName;
  Words& notes() { return MissionProbe::notes(); }
  Level* level(int i) { return FindGameObject("L" + std::to_string(i))->GetComponent<Level>(); }
  GameObject* objective(int level, int i) { return FindGameObject("L" + std::to_string(level) + "o" + std::to_string(i)); }
  GameObject* FindGameObject(const std::string& name) { return byName.count(name) ? byName[name].get() : nullptr; }
  // The names of the objectives of `level` that are active now.
  Words Active(int level) {
    Words w;
    for (int i = 0; i < static_cast<int>(this->level(level)->objectives.size()); ++i)
      if (GameObject* o = objective(level, i); o && o->activeSelf()) w.push_back(o->name);
    return w;
  }
};

// From index 0, the N-th update completes the level; each update before it activates the next
// objective alone. Completion pays first, then runs the level's list, every objective's
// completion (with "b_ok" each), and leaves all objectives inactive. Another update completes
// the level again.
TEST(Level, UpdatesWalkTheObjectivesAndTheLastCompletesTheLevelAgainAndAgain) {
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    MissionWorld w;
    w.Load(LevelObjects(1, n, 120));
    PlayerPrefs::SetInt("Coins", 30);
    Level* level = w.level(1);
    int coinsAtComplete = -1;
    level->OnLevelComplete.AddListener([&] { coinsAtComplete = StoredCoins(); });

    level->StartLevel();
    EXPECT_EQ(w.notes(), (Words{"L1.start", "L1o0.assigned"}));
    EXPECT_EQ(w.Active(1), Words{"L1o0"});
    for (int i = 1; i < n; ++i) {
      w.notes().clear();
      level->UpdateObjective();
      EXPECT_EQ(w.notes(), Words{"L1o" + std::to_string(i) + ".assigned"});
      EXPECT_EQ(w.Active(1), Words{"L1o" + std::to_string(i)});
      EXPECT_EQ(StoredCoins(), 30);
    }
    w.notes().clear();
    level->UpdateObjective();
    Words completion{"L1.complete"};
    for (int i = 0; i < n; ++i) completion.push_back("L1o" + std::to_string(i) + ".complete");
    EXPECT_EQ(w.notes(), completion);
    EXPECT_EQ(coinsAtComplete, 150) << "the reward is paid before the level's list runs";
    EXPECT_EQ(LogSink::Count("b_ok"), static_cast<size_t>(n));
    EXPECT_TRUE(w.Active(1).empty());
    EXPECT_EQ(level->currentObjectiveIndex, n);

    w.notes().clear();
    level->UpdateObjective();
    EXPECT_EQ(w.notes(), completion) << "a completed level completes again";
    EXPECT_EQ(StoredCoins(), 270);
    EXPECT_EQ(level->currentObjectiveIndex, n) << "the index never passes the count";
  }
}

// An objective whose completion list is bound back to its level's update would complete the
// level from inside its own completion without end. The inner update is ignored; a later one,
// outside the completion, completes the level again as usual.
TEST(Level, AnUpdateReachedFromInsideTheCompletionIsIgnored) {
  MissionWorld w;
  const std::string back = R"([{"target": {"ref": "L1"}, "component": "Level", "method": "UpdateObjective"},
                               {"target": {"ref": "L1"}, "component": "Level", "method": "LevelCompleted"}])";
  w.Load(LevelObjects(1, 2, 100, back));
  Level* level = w.level(1);
  level->StartLevel();
  level->UpdateObjective();
  level->UpdateObjective();
  EXPECT_EQ(StoredCoins(), 100);
  EXPECT_EQ(LogSink::Count("b_ok"), 2u);
  EXPECT_FALSE(level->completing());
  level->UpdateObjective();
  EXPECT_EQ(StoredCoins(), 200);
}

// Starting again re-activates the objective at the current index, not the first; an index the
// list does not hold activates nothing; an objective that is gone is passed over.
TEST(Level, StartingActivatesOnlyTheObjectiveAtTheCurrentIndex) {
  MissionWorld w;
  w.Load(LevelObjects(1, 3, 0));
  Level* level = w.level(1);
  level->StartLevel();
  level->UpdateObjective();
  w.notes().clear();
  level->Init();
  EXPECT_EQ(w.notes(), (Words{"L1.start", "L1o1.assigned"}));
  EXPECT_EQ(w.Active(1), Words{"L1o1"});

  for (int index : {3, 7, -1}) {
    level->currentObjectiveIndex = index;
    level->StartLevel();
    EXPECT_TRUE(w.Active(1).empty()) << index;
  }

  level->currentObjectiveIndex = 0;
  level->StartLevel();
  w.tw.world().DestroyImmediate(w.objective(1, 0));
  level->UpdateObjective();  // the gone one is skipped when all are put out
  EXPECT_EQ(w.Active(1), Words{"L1o1"});
  level->currentObjectiveIndex = 0;
  level->StartLevel();
  EXPECT_TRUE(w.Active(1).empty());
  level->currentObjectiveIndex = 2;
  level->UpdateObjective();  // completes; the gone objective has no completion to run
  EXPECT_EQ(LogSink::Count("b_ok"), 2u);
}

// The manager starts the level under the stored "CurrentLevel" and disables the others in list
// order; an index outside the list starts none.
TEST(LevelManager, StartsTheStoredLevelAndDisablesTheRestInOrder) {
  struct Case {
    int stored;
    Words notes;
  };
  const Case cases[] = {
      {0, {"L0.start", "L0o0.assigned", "L1.disable", "L2.disable"}},
      {1, {"L0.disable", "L1.start", "L1o0.assigned", "L2.disable"}},
      {2, {"L0.disable", "L1.disable", "L2.start", "L2o0.assigned"}},
      {3, {"L0.disable", "L1.disable", "L2.disable"}},
      {9, {"L0.disable", "L1.disable", "L2.disable"}},
      {-2, {"L0.disable", "L1.disable", "L2.disable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MissionWorld w;
    PlayerPrefs::SetInt("CurrentLevel", c.stored);
    w.Load(LevelObjects(0, 1, 10) + ", " + LevelObjects(1, 1, 10) + ", " + LevelObjects(2, 1, 10) +
           R"(, {"id": "text", "name": "ObjectiveText", "components": [{"type": "Text", "fields": {"text": ""}}]},
           {"name": "Levels", "components": [{"type": "LevelManager", "fields": {
             "levels": [{"ref": "L0"}, {"ref": "L1"}, {"ref": "L2"}],
             "objectiveUIText": {"ref": "text", "component": "Text"}}}]})");
    EXPECT_EQ(w.notes(), c.notes);
    EXPECT_EQ(FindObjectOfType<LevelManager>()->currentLevelIndex, c.stored);
  }
}

// UpdateLevel(true) moves on and stores the index; at the end of the chain the index and the
// stored value stay, and every level is disabled again. UpdateLevel(false) restarts the live one.
TEST(LevelManager, UpdatingMovesTheChainOnAndStopsAtItsEnd) {
  MissionWorld w;
  w.Load(LevelObjects(0, 2, 10) + ", " + LevelObjects(1, 1, 10) +
         R"(, {"id": "text", "name": "ObjectiveText", "components": [{"type": "Text", "fields": {"text": ""}}]},
         {"name": "Levels", "components": [{"type": "LevelManager", "fields": {
           "levels": [{"ref": "L0"}, {"ref": "L1"}], "objectiveUIText": {"ref": "text", "component": "Text"}}}]})");
  auto* manager = FindObjectOfType<LevelManager>();
  w.level(0)->UpdateObjective();
  w.notes().clear();
  manager->UpdateLevel(false);
  EXPECT_EQ(w.notes(), (Words{"L0.start", "L0o1.assigned", "L1.disable"}));

  manager->SetObjectiveText("Reach the roof");
  EXPECT_EQ(FindObjectOfType<Text>()->text, "Reach the roof");

  manager->UpdateLevel(true);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 1);
  manager->UpdateLevel(true);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2);
  w.notes().clear();
  manager->UpdateLevel(true);
  EXPECT_EQ(manager->currentLevelIndex, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2);
  EXPECT_EQ(w.notes(), (Words{"L0.disable", "L1.disable"}));

  manager->objectiveUIText = {};
  manager->SetObjectiveText("nothing to write on");
  EXPECT_EQ(FindObjectOfType<Text>()->text, "Reach the roof");
}

}  // namespace
}  // namespace game
