/*
 * Exercises coroutines and calls delayed by name on a component that logs its progress in steps
 * and calls. Each test starts routines, advances the test world by whole frames and compares the
 * log, so both order and timing are pinned. Waits are checked against scaled and real time, and
 * routineCount shows whether ended routines have left the world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reflect/type_registry.h"
#include "engine/testing/test_world.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

struct Sequencer : Behaviour {
  std::vector<std::string> steps;
  int calls = 0;
  bool flag = false;

  Routine Scaled() {
    steps.push_back("begin");
    co_await WaitForSeconds{1.0f};
    steps.push_back("scaled");
  }
  Routine Real() {
    co_await WaitForSecondsRealtime{1.0f};
    steps.push_back("real");
  }
  // Has no exit of its own, so it ends only when stopped from outside or when its object is
  // deactivated or destroyed.
  Routine EveryFrame() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Until() {
    // The lambda captures this and reads flag at each evaluation, so a value set after the routine
    // started is still seen.
    co_await WaitUntil{[this] { return flag; }};
    steps.push_back("until");
  }
  Routine Outer() {
    // Starting the inner routine runs its first stretch at once, so "begin" is logged before this
    // one suspends; "outer" has to wait for "scaled".
    co_await StartCoroutine(Scaled());
    steps.push_back("outer");
  }
  void Ping() { ++calls; }

  // Invoke finds its method by string, so Ping has to be listed here under that name.
  static void Reflect(TypeBuilder<Sequencer>& t) { t.base<Behaviour>().method("Ping", &Sequencer::Ping); }
};

TEST(Routines, RunAtOnceUpToTheFirstWait) {
  TestWorld tw;
  auto* s = tw.Create()->AddComponent<Sequencer>();
  s->StartCoroutine(s->EveryFrame());
  EXPECT_THAT(s->steps, ElementsAre("tick")) << "the first stretch runs inside StartCoroutine";
  tw.Step(2);
  // One tick came from the start and one from each of the two frames.
  EXPECT_EQ(s->steps.size(), 3u);
}

TEST(Routines, ScaledWaitsStopAtTimeScaleZeroAndRealWaitsRun) {
  TestWorld tw(0.1f);
  auto* s = tw.Create()->AddComponent<Sequencer>();
  Time::SetTimeScale(0);
  s->StartCoroutine(s->Scaled());
  s->StartCoroutine(s->Real());
  tw.Step(30);  // 3 s of real time, no game time
  EXPECT_THAT(s->steps, ElementsAre("begin", "real"));
  Time::SetTimeScale(1);
  // Nine frames of 0.1 s give 0.9 s of game time, short of the 1 s wait. Two more give 1.1 s,
  // which avoids testing a rounded sum right at the boundary.
  tw.Step(9);
  EXPECT_THAT(s->steps, ElementsAre("begin", "real"));
  tw.Step(2);
  EXPECT_THAT(s->steps, ElementsAre("begin", "real", "scaled"));
}

TEST(Routines, EndSilentlyWithTheirOwnerButNotWhenOnlyDisabled) {
  TestWorld tw;
  GameObject* go = tw.Create();
  auto* s = go->AddComponent<Sequencer>();
  s->StartCoroutine(s->EveryFrame());
  s->SetEnabled(false);
  tw.Step();
  // The first tick ran inside StartCoroutine and the second in the frame after disabling.
  EXPECT_EQ(s->steps.size(), 2u) << "a disabled component's routines keep running";
  go->SetActive(false);
  go->SetActive(true);
  tw.Step(3);
  EXPECT_EQ(s->steps.size(), 2u) << "deactivation ended the routine for good";
  EXPECT_EQ(tw.world().routineCount(), 0u);

  s->StartCoroutine(s->EveryFrame());
  Destroy(go);
  tw.Step(3);
  EXPECT_EQ(tw.world().routineCount(), 0u);
  EXPECT_TRUE(LogSink::Lines().empty());
}

TEST(Routines, StartRefusedOnInactiveObject) {
  TestWorld tw;
  GameObject* go = tw.Create();
  auto* s = go->AddComponent<Sequencer>();
  go->SetActive(false);
  // Calling EveryFrame only creates the routine. The empty steps list shows that a refused start
  // does not run even the first stretch.
  RoutineHandle h = s->StartCoroutine(s->EveryFrame());
  EXPECT_FALSE(h);
  EXPECT_TRUE(s->steps.empty());
  ASSERT_EQ(LogSink::Lines().size(), 1u);
}

TEST(Routines, StopOneOrAllWaitUntilAndNesting) {
  TestWorld tw;
  auto* s = tw.Create()->AddComponent<Sequencer>();
  RoutineHandle ticking = s->StartCoroutine(s->EveryFrame());
  s->StartCoroutine(s->Until());
  EXPECT_TRUE(ticking.IsRunning());
  s->StopCoroutine(ticking);
  EXPECT_FALSE(ticking.IsRunning());
  tw.Step(2);
  s->flag = true;
  tw.Step();
  EXPECT_THAT(s->steps, ElementsAre("tick", "until"));

  s->steps.clear();
  s->StartCoroutine(s->Outer());
  // The 0.2 s beyond the inner wait leaves room for the outer routine to resume as well.
  tw.StepSeconds(1.2f);
  EXPECT_THAT(s->steps, ElementsAre("begin", "scaled", "outer"));

  s->StartCoroutine(s->EveryFrame());
  s->StartCoroutine(s->EveryFrame());
  s->StopAllCoroutines();
  EXPECT_EQ(tw.world().routineCount(), 0u);
}

TEST(DelayedCalls, InvokeByNameInScaledTime) {
  TestWorld tw(0.1f);
  // Registration comes before Invoke, because the name "Ping" is resolved through the type's
  // reflected methods.
  TypeRegistry::Get().Register<Sequencer>("Sequencer");
  auto* s = tw.Create()->AddComponent<Sequencer>();
  s->Invoke("Ping", 0.5f);
  EXPECT_TRUE(s->IsInvoking("Ping"));
  EXPECT_TRUE(s->IsInvoking());
  Time::SetTimeScale(0);
  tw.Step(10);
  EXPECT_EQ(s->calls, 0);
  Time::SetTimeScale(1);
  // The ten frames at time scale zero added nothing, so four frames reach 0.4 s and the fifth
  // reaches the 0.5 s delay.
  tw.Step(4);
  EXPECT_EQ(s->calls, 0);
  tw.Step(1);
  EXPECT_EQ(s->calls, 1);
  EXPECT_FALSE(s->IsInvoking());

  s->Invoke("Ping", 0.2f);
  s->CancelInvoke("Ping");
  tw.Step(5);
  EXPECT_EQ(s->calls, 1);

  // An unknown name must not throw; it shows up as an error in the log, checked after a frame has
  // passed.
  s->Invoke("NoSuchOperation", 0);
  tw.Step();
  ASSERT_FALSE(LogSink::Lines().empty());
  EXPECT_EQ(LogSink::Lines().back().level, LogLevel::Error);
}

}  // namespace
}  // namespace engine::testing
