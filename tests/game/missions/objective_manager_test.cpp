// Objectives: their contact rules with the tag filters, the assigned and completed lists, and
// the delayed completion that dies with the objective's deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/missions/objective_manager.h"
#include "tests/game/missions/mission_probe.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;
using missions_test::MissionProbe;
using missions_test::Notes;

using Words = std::vector<std::string>;

// A world with a probe and one objective: a trigger box of 4 m at the origin.
struct Field {
  TestWorld tw{0.05f};
  ObjectiveManager* objective = nullptr;

  explicit Field(const std::string& rules, const std::string& lists = "") {
    RegisterAllTypes();
    missions_test::RegisterProbe();
    MissionProbe::notes().clear();
    LogSink::Clear();
    tw.Load(R"({"objects": [
      {"id": "probe", "name": "Probe", "components": [{"type": "MissionProbe", "fields": {"watch": {"ref": "goal"}}}]},
      {"id": "goal", "name": "Goal", "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 4, 4], "isTrigger": true}},
        {"type": "ObjectiveManager", "fields": {"objectiveTriggerEvents": )" +
            rules + lists + "}}]}]}");
    objective = FindObjectOfType<ObjectiveManager>();
  }
  Words& notes() { return MissionProbe::notes(); }

  // A ball with a body, 30 m from the box until moved in.
  Rigidbody* Visitor(const std::string& tag) {
    GameObject* go = tw.Load(R"({"objects": [{"name": "Visitor", "tag": ")" + tag + R"(", "position": [0, 0, 30],
      "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                     {"type": "Rigidbody", "fields": {"useGravity": false}}]}]})")
                         .at(0);
    return go->GetComponent<Rigidbody>();
  }
  void MoveTo(Rigidbody* body, Vec3 p) {
    body->transform()->SetPosition(p);
    body->SetPosition(p);
  }
};

std::string Rule(bool checkTags, const std::string& tags, const std::string& name, bool destroy = false) {
  const std::string e = name + ".enter", s = name + ".stay", x = name + ".exit";
  return std::string(R"({"checkTags": )") + (checkTags ? "true" : "false") + R"(, "tagsInvolved": )" + tags +
         R"(, "destroyThisOnTrigger": )" + (destroy ? "true" : "false") + R"(, "OnTriggerEnter": )" +
         Notes({e.c_str()}) + R"(, "OnTriggerStay": )" + Notes({s.c_str()}) + R"(, "OnTriggerExit": )" +
         Notes({x.c_str()}) + "}";
}

// Which rules count a visitor: every one without a tag filter; one with a filter only on an
// exact, case-sensitive match. Enter, each physics step inside, and exit follow the same rules,
// in array order.
TEST(ObjectiveRules, CountVisitorsByTheirTagsOnEnterStayAndExit) {
  struct Case {
    const char* tag;
    Words counted;  // the rules that fire, in array order
  };
  const Case cases[] = {
      {"Player", {"any", "player"}},
      {"Untagged", {"any"}},
      {"player", {"any"}},
      {"Vehicle", {"any", "vehicle"}},
  };
  const std::string rules = "[" + Rule(false, "[]", "any") + ", " + Rule(true, R"(["Player"])", "player") + ", " +
                            Rule(true, R"(["Heli", "Vehicle"])", "vehicle") + ", " + Rule(true, "[]", "none") + "]";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Field f(rules);
    Rigidbody* visitor = f.Visitor(c.tag);
    f.tw.Step(2);
    ASSERT_TRUE(f.notes().empty());

    auto expect = [&](const char* what) {
      Words w;
      for (const std::string& r : c.counted) w.push_back(r + "." + what);
      return w;
    };
    f.MoveTo(visitor, {0, 0, 0});
    f.tw.Step(3);  // the first step inside enters, every later one stays
    const Words entered = expect("enter"), stayed = expect("stay");
    ASSERT_GE(f.notes().size(), entered.size() + 4 * stayed.size());
    EXPECT_EQ(Words(f.notes().begin(), f.notes().begin() + entered.size()), entered);
    for (size_t i = entered.size(); i < f.notes().size(); ++i)
      EXPECT_EQ(f.notes()[i], stayed[(i - entered.size()) % stayed.size()]);
    EXPECT_EQ((f.notes().size() - entered.size()) % stayed.size(), 0u);

    f.notes().clear();
    f.MoveTo(visitor, {0, 0, 30});
    f.tw.Step();
    EXPECT_EQ(f.notes(), expect("exit"));
    EXPECT_TRUE(f.objective->gameObject()->activeInHierarchy());
  }
}

// Both rules that match one contact fire, in array order, even when the first asks for the
// objective's destruction; the object goes at the end of the frame. A rule with a tag filter
// asks before running its list, one without asks after.
TEST(ObjectiveRules, DestructionIsAskedInTheRulesOrderAndEveryMatchStillFires) {
  struct Case {
    bool checkTags;
    Words notes;  // "*": the objective was already on its way out when the list ran
  };
  const Case cases[] = {
      {true, {"first.enter*", "second.enter*"}},
      {false, {"first.enter", "second.enter*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkTags);
    const std::string tags = R"(["Player"])";
    Field f("[" + Rule(c.checkTags, tags, "first", /*destroy=*/true) + ", " + Rule(true, tags, "second") + "]");
    Ref<GameObject> goal(f.objective->gameObject());
    Rigidbody* hero = f.Visitor("Player");
    f.tw.Step();
    f.MoveTo(hero, {0, 0, 0});
    f.tw.Step();
    Words enters;
    for (const std::string& n : f.notes())
      if (n.find(".enter") != std::string::npos) enters.push_back(n);
    EXPECT_EQ(enters, c.notes);
    EXPECT_FALSE(goal) << "destroyed at the end of the frame of the contact";
  }
}

TEST(ObjectiveLists, EveryActivationAssignsTheObjectiveAndCompletionLogsOnlyWithItsList) {
  Field f("[]", R"(, "OnObjectiveAssigned": )" + Notes({"assigned"}) + R"(, "OnObjectiveComplete": )" +
                    Notes({"complete"}));
  EXPECT_EQ(f.notes(), Words{"assigned"}) << "active from the load";
  GameObject* goal = f.objective->gameObject();
  goal->SetActive(false);
  goal->SetActive(true);
  f.objective->StartObjective();
  EXPECT_EQ(f.notes(), (Words{"assigned", "assigned", "assigned"}));
  goal->SetActive(false);
  EXPECT_EQ(f.notes().size(), 3u) << "nothing happens on deactivation";

  f.objective->ObjectiveCompleted();  // works on an inactive objective too
  EXPECT_EQ(f.notes().back(), "complete");
  EXPECT_EQ(LogSink::Count("b_ok"), 1u);

  Field bare("[]");
  bare.objective->ObjectiveCompleted();
  EXPECT_EQ(LogSink::Count("b_ok"), 0u) << "no completion list: nothing at all";
}

TEST(ObjectiveLists, DelayedCompletionWaitsGameTimeAndDiesWithTheObjective) {
  Field f("[]", R"(, "OnObjectiveCompleteWithDelay": )" + Notes({"late"}));
  ObjectiveManager* o = f.objective;
  GameObject* goal = o->gameObject();

  // Two calls wait side by side; each fires once.
  o->InvokeWithDelay(1.0f);
  o->InvokeWithDelay(2.0f);
  EXPECT_EQ(LogSink::Count("DELAY"), 2u) << "logged at the call";
  f.tw.StepSeconds(0.9f);
  EXPECT_TRUE(f.notes().empty());
  Time::SetTimeScale(0);
  f.tw.StepSeconds(3.0f);
  EXPECT_TRUE(f.notes().empty()) << "stopped game time does not count";
  Time::SetTimeScale(1);
  f.tw.StepSeconds(0.2f);
  EXPECT_EQ(f.notes(), Words{"late"});
  f.tw.StepSeconds(1.0f);
  EXPECT_EQ(f.notes(), (Words{"late", "late"}));
  EXPECT_EQ(o->pendingDelays(), 0);

  // Deactivated before the end: never fires, not even once active again.
  f.notes().clear();
  o->InvokeWithDelay(0.5f);
  f.tw.Step();
  goal->SetActive(false);
  goal->SetActive(true);
  f.tw.StepSeconds(1.0f);
  EXPECT_TRUE(f.notes().empty());

  // On an inactive objective: nothing, not even the log line.
  LogSink::Clear();
  goal->SetActive(false);
  o->InvokeWithDelay(0.1f);
  EXPECT_EQ(LogSink::Count("DELAY"), 0u);
  goal->SetActive(true);
  f.tw.StepSeconds(0.5f);
  EXPECT_TRUE(f.notes().empty());

  // Destroyed before the end: the routine ends with it.
  o->InvokeWithDelay(0.5f);
  Destroy(goal);
  f.tw.StepSeconds(1.0f);
  EXPECT_TRUE(f.notes().empty());
}

}  // namespace
}  // namespace game
