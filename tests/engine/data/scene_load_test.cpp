/*
 * Tests what happens to objects, the active scene and the log when one scene replaces another in a
 * running test world. Each test begins with the scene First already loaded from the fixture
 * content, asks for another by name or index, then steps the world, because the switch takes place
 * in the steps and not in the call. The outcome is read back mostly through the names of the
 * objects alive, in the world's own order, and through the scene manager. Two small behaviours act
 * in their last callbacks, one by making an object and one by taking notes, which shows what
 * teardown looks like from inside.
 */
#include <gtest/gtest.h>

#include "engine/data/scene_builder.h"
#include "engine/testing/test_world.h"
#include "probe.h"

namespace engine::testing {
namespace {

class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/content");
    // The scenes name their component types as text, so Probe has to be registered before the
    // first load.
    RegisterProbe();
    tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    // The entry is dereferenced at once, so the build list in the fixtures must hold a scene named
    // First.
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry("First"));
  }
  void TearDown() override { Content::SetRoot(""); }
  // The order is the world's own and is not sorted, so comparing with this list checks the order
  // as well as the members.
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (GameObject* go : World::Current().AllGameObjects()) out.push_back(go->name);
    return out;
  }
  TestWorld tw;
};

TEST_F(SceneLoad, ByNameOrIndexAtTheEndOfTheFrameKeepingObjectsMarkedToSurvive) {
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  GameObject* keeper = tw.Create("Keeper");
  DontDestroyOnLoad(keeper);

  SceneManager::LoadScene("Second");
  EXPECT_EQ(Names(), (std::vector<std::string>{"FirstThing", "Keeper"})) << "nothing changes before the frame ends";
  tw.Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Keeper", "SecondThing", "Helper"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  // Build indices count from zero: Second is 1 here, and index 0 below brings First back.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  auto* probe = GameObject::Find("SecondThing")->GetComponent<Probe>();
  // The link between the two objects has been resolved to the live component on Helper, not to a
  // copy.
  EXPECT_EQ(probe->other.get(), GameObject::Find("Helper")->GetComponent<Probe>());

  SceneManager::LoadScene(0);
  tw.Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Keeper", "FirstThing"}));
  // Keeper is still alive, yet the scene that holds kept objects is not counted.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// Something that leaves a thing behind when it goes (a rocket's explosion, say).
struct LeavesATrace : Behaviour {
  void OnDestroy() override { World::Current().CreateGameObject("Trace"); }
};

// Tells, as it goes, whether its scene is being unloaded.
struct KnowsWhyItGoes : Behaviour {
  // Static, so the notes outlive the objects that wrote them; a test has to clear the list before
  // it starts.
  static inline std::vector<std::string> seen;
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void Note(const char* what) {
    Scene* s = gameObject()->scene();
    // An object may have no scene, so the pointer is tested first; none reads as an ordinary
    // destroy.
    seen.push_back(gameObject()->name + " " + what + (s && s->isUnloading ? " unloading" : ""));
  }
};

TEST_F(SceneLoad, AnObjectCanTellItsSceneIsUnloadingFromAnOrdinaryDestroy) {
  KnowsWhyItGoes::seen.clear();
  tw.Create("Shot")->AddComponent<KnowsWhyItGoes>();
  tw.Create("Rocket")->AddComponent<KnowsWhyItGoes>();
  GameObject* keeper = tw.Create("Keeper");
  keeper->AddComponent<KnowsWhyItGoes>();
  DontDestroyOnLoad(keeper);
  // Shot goes in a step of its own before any load is asked for, so its two notes come first and
  // carry no suffix.
  Destroy(GameObject::Find("Shot"));
  tw.Step();
  EXPECT_FALSE(SceneManager::GetActiveScene().isUnloading);
  SceneManager::LoadScene("Second");
  tw.Step();
  EXPECT_FALSE(SceneManager::GetActiveScene().isUnloading);
  Destroy(keeper);  // the kept scene is not unloading
  tw.Step();
  EXPECT_EQ(KnowsWhyItGoes::seen, (std::vector<std::string>{"Shot disable", "Shot destroy", "Rocket disable unloading",
                                                            "Rocket destroy unloading", "Keeper disable",
                                                            "Keeper destroy"}));
}

TEST_F(SceneLoad, WhatAnObjectMakesAsItGoesWithItsSceneGoesToo) {
  tw.Create("Rocket")->AddComponent<LeavesATrace>();
  SceneManager::LoadScene("Second");
  tw.Step();
  // Trace was made in the middle of the unload; it neither slips into Second nor keeps the old
  // scene counted.
  EXPECT_EQ(Names(), (std::vector<std::string>{"SecondThing", "Helper"}));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneLoad, AsyncProgressRestsAtNineTenthsUntilActivated) {
  auto op = SceneManager::LoadSceneAsync(1);
  ASSERT_TRUE(op);
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  tw.Step();
  EXPECT_FLOAT_EQ(op->progress(), 0.45f) << "the file is read and parsed";
  tw.Step();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First") << "built but not yet active";
  EXPECT_EQ(FindObjectOfType<Probe>()->label, "first") << "the new scene's objects are not awake yet";
  tw.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");

  // An unknown name gives no operation at all, unlike a scene that is found but cannot be built,
  // which gives one that ends as failed.
  EXPECT_FALSE(SceneManager::LoadSceneAsync("Nowhere"));
  EXPECT_EQ(LogSink::Lines().back().level, LogLevel::Error);
}

TEST_F(SceneLoad, ABrokenSceneIsRefusedWithOneClearErrorAndNothingChanges) {
  auto op = SceneManager::LoadSceneAsync("Broken");
  tw.Step(2);
  // Done means finished, not succeeded; only failed() tells the two apart.
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(Names(), (std::vector<std::string>{"FirstThing"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  // An assert, because the next line indexes the log and needs the entry to be there.
  ASSERT_EQ(LogSink::Lines().size(), 1u);
  const std::string& msg = LogSink::Lines()[0].text;
  EXPECT_NE(msg.find("scenes/broken.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find("Gauge"), std::string::npos) << msg;
  EXPECT_NE(msg.find("Probe.speed"), std::string::npos) << msg;
  EXPECT_NE(msg.find("expected a number"), std::string::npos) << msg;
}

}  // namespace
}  // namespace engine::testing
