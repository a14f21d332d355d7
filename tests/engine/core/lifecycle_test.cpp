/*
 * Steps a small world frame by frame and checks when components get their callbacks, when
 * destroyed objects disappear, how fixed steps follow the time scale, and that seeded random
 * numbers repeat. Recorder components write entries such as "a.Start" to a shared journal, and
 * TakeJournal returns the entries and empties it. A test therefore takes the journal once before
 * the part it measures, to drop what the setup or an earlier test wrote.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

TEST(Lifecycle, FirstFrameRunsCallbacksInFrameOrder) {
  TestWorld tw(0.02f);  // one physics step per frame
  TakeJournal();
  GameObject* go = tw.Create("a");
  AddRecorder(go, "a");
  // Both callbacks run while the component is being added, before any frame is stepped.
  EXPECT_THAT(TakeJournal(), ElementsAre("a.Awake", "a.OnEnable"));
  tw.Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
  tw.Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST(Lifecycle, InactiveObjectsAndDisabledBehavioursAreSilent) {
  TestWorld tw;
  GameObject* parent = tw.Create("parent");
  GameObject* child = tw.Create("child", parent->transform());
  parent->SetActive(false);
  TakeJournal();
  // Added while the parent is already off, so even Awake has to wait until the parent is switched
  // on.
  Recorder* r = AddRecorder(child, "c");
  tw.Step(3);
  EXPECT_TRUE(TakeJournal().empty()) << "a child of an inactive parent gets nothing, not even Awake";

  parent->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("c.Awake", "c.OnEnable"));
  // Switched off before its first frame, so Start is still owed when it comes back on.
  r->SetEnabled(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("c.OnDisable"));
  tw.Step(2);
  EXPECT_TRUE(TakeJournal().empty()) << "a disabled behaviour never starts or updates";
  r->SetEnabled(true);
  tw.Step();
  auto j = TakeJournal();
  // Stops the test before the two index reads below if the journal is too short.
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[0], "c.OnEnable");
  EXPECT_EQ(j[1], "c.Start") << "Start waits for the first frame the component is on";
}

TEST(Lifecycle, DeactivationReachesDescendantsOnceAndReactivationSkipsAwake) {
  TestWorld tw;
  GameObject* root = tw.Create("root");
  GameObject* mid = tw.Create("mid", root->transform());
  GameObject* leaf = tw.Create("leaf", mid->transform());
  AddRecorder(mid, "m");
  AddRecorder(leaf, "l");
  tw.Step();
  TakeJournal();
  mid->SetActive(false);  // leaf stays activeSelf
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_THAT(TakeJournal(), ElementsAre("m.OnDisable", "l.OnDisable"));
  // Only root's own flag changes: mid is already off, so nothing below it is left to disable.
  root->SetActive(false);
  EXPECT_TRUE(TakeJournal().empty()) << "already inactive below: no second OnDisable";
  root->SetActive(true);
  // While mid's own flag is off, switching root on is not enough; both have to be on before the
  // recorders are active again.
  mid->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("m.OnEnable", "l.OnEnable"));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  TestWorld tw;
  GameObject* go = tw.Create("doomed");
  GameObject* child = tw.Create("child", go->transform());
  AddRecorder(go, "d");
  AddRecorder(child, "k");
  tw.Step();
  // A Ref tests false once its object is gone, whereas the raw pointers would dangle after the
  // step.
  Ref<GameObject> ref(go);
  Ref<GameObject> childRef(child);
  TakeJournal();

  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  // The whole frame still runs with both objects in it; they are removed only at its end.
  tw.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
  auto j = TakeJournal();
  // This frame's callbacks ran, then OnDisable and OnDestroy for both.
  EXPECT_THAT(std::vector<std::string>(j.end() - 4, j.end()),
              ElementsAre("d.OnDisable", "k.OnDisable", "d.OnDestroy", "k.OnDestroy"));
}

TEST(Lifecycle, DelayedDestroyUsesScaledTime) {
  TestWorld tw(0.1f);
  Ref<GameObject> go(tw.Create("later"));
  Destroy(go.get(), 0.5f);
  // Four steps of 0.1 s are 0.4 s, short of the 0.5 s delay. The 20 steps at time scale 0 add
  // nothing, and the single step after them completes it.
  tw.Step(4);
  EXPECT_TRUE(go);
  Time::SetTimeScale(0);
  tw.Step(20);
  EXPECT_TRUE(go) << "no game time passes at time scale 0";
  Time::SetTimeScale(1);
  tw.Step(1);
  EXPECT_FALSE(go);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
  TestWorld tw;
  GameObject* go = tw.Create("host");
  Recorder* r = AddRecorder(go, "x");
  Ref<Recorder> rr(r);
  tw.Step();
  TakeJournal();
  Destroy(r);
  tw.Step();
  EXPECT_FALSE(rr);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  auto j = TakeJournal();
  // Only the last two entries are compared, as the component still gets its normal callbacks in
  // the frame that removes it.
  EXPECT_THAT(std::vector<std::string>(j.end() - 2, j.end()), ElementsAre("x.OnDisable", "x.OnDestroy"));
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Behaviour {
    bool done = false;
    void Update() override {
      // Without this guard each frame would spawn another object, and the journal of the second
      // step would hold more than the first one's callbacks.
      if (done) return;
      done = true;
      GameObject* go = GameObject::Create("spawned");
      auto* r = go->AddComponent<Recorder>();
      // Set only after AddComponent has returned, when Awake and OnEnable are already logged under
      // the default label; from Start on the entries carry "s".
      r->label = "s";
    }
  };
  TestWorld tw;
  tw.Create("spawner")->AddComponent<Spawner>();
  TakeJournal();
  tw.Step();
  // Awake and OnEnable ran with the default label at once; Start and Update wait.
  EXPECT_THAT(TakeJournal(), ElementsAre("r.Awake", "r.OnEnable"));
  tw.Step();
  auto j = TakeJournal();
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j[0], "s.Start");
}

TEST(Time, FixedStepsFollowScaledTime) {
  struct Counter : Behaviour {
    int fixed = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++fixed;
      seenDelta = Time::deltaTime();
    }
  };
  TestWorld tw(0.05f);
  auto* c = tw.Create()->AddComponent<Counter>();
  tw.Step(20);  // 1 s of game time
  // 1 s of game time / 0.02 s = 50 steps. A frame of 0.05 s holds 2.5 of them, so the remainder
  // must carry over to the next frame. At half speed the next 20 frames add 0.5 s, or 25 steps,
  // and at scale 0 none.
  EXPECT_EQ(c->fixed, 50);
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f) << "inside FixedUpdate deltaTime is the fixed step";
  Time::SetTimeScale(0.5f);
  tw.Step(20);
  EXPECT_EQ(c->fixed, 75);
  Time::SetTimeScale(0);
  tw.Step(20);
  EXPECT_EQ(c->fixed, 75);
  // Scaled time is 1 + 0.5 + 0 s, while unscaled time counts all 60 frames of 0.05 s.
  EXPECT_NEAR(Time::time(), 1.5f, 1e-4);
  EXPECT_NEAR(Time::unscaledTime(), 3.0f, 1e-4);
  EXPECT_EQ(Time::frameCount(), 60);
}

TEST(Random, RangesAndSeeds) {
  TestWorld tw;
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(100, 500));
  bool sawTop = false;
  // Integer draws cover 400 values, so 2000 draws are very likely to hit 499 at least once. The
  // fixed seed makes the outcome the same on each run.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(100, 500);
    ASSERT_GE(v, 100);
    ASSERT_LT(v, 500) << "the top of an integer range is excluded";
    float f = Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    sawTop |= v == 499;
  }
  EXPECT_TRUE(sawTop);
  // An empty integer range gives its lower bound, although the top is otherwise excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  // Reseeding starts the sequence over, whatever was drawn in between.
  Random::InitState(42);
  for (int v : first) EXPECT_EQ(Random::Range(100, 500), v) << "same seed, same sequence";
  RandomGenerator g(7);
  EXPECT_FLOAT_EQ(g.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The seeker comes before the manager in the hierarchy and looks for it in Awake. This works only
// if finishing the root activates the whole hierarchy before it wakes the first component; doing
// both object by object would leave found null.
TEST(Lifecycle, EveryObjectOfAFinishedHierarchyIsFindableFromAwake) {
  struct Manager : Behaviour {};
  struct Seeker : Behaviour {
    Manager* found = nullptr;
    void Awake() override { found = FindObjectOfType<Manager>(); }
  };
  TestWorld tw;
  World& w = tw.world();
  GameObject* root = w.CreateUnderConstruction("root", 0, nullptr);
  GameObject* first = w.CreateUnderConstruction("seeker", 0, root->transform());
  GameObject* second = w.CreateUnderConstruction("manager", 0, root->transform());
  auto* seeker = first->AddComponent<Seeker>();
  second->AddComponent<Manager>();
  // Adding a component normally runs Awake at once; here it is held back until FinishConstruction.
  EXPECT_FALSE(seeker->awakened()) << "no callbacks while under construction";
  w.FinishConstruction(root);
  EXPECT_NE(seeker->found, nullptr) << "the manager, later in order, is already active when the seeker wakes";
}

}  // namespace
}  // namespace engine::testing
