/*
 * Builds a small hero with named bones and an Animator, and supplies a JSON controller with round
 * numbers that tests can check by hand. AnimTest registers the probe types, MakeHero assembles the
 * objects and installs the controller, and clip events then reach EventProbe by method name and
 * are recorded. Tests read the results from the probe's lists and from State, which needs MakeHero
 * to have run first.
 */
#pragma once
// Shared fixture of the animator tests: a test world, a hero object with an Animator and a
// probe that records animation events and IK calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_callbacks.h"
#include "engine/core/log.h"
#include "engine/testing/test_world.h"

namespace anim_test {

using namespace engine;

// Receives the animation events of the small controller below.
class EventProbe : public Behaviour, public AnimatorIKHandler {
 public:
  static void Reflect(TypeBuilder<EventProbe>& t) {
    // The clips' "function" entries refer to these names, so a rename here must be matched in the
    // JSON.
    t.base<Behaviour>().method("Step", &EventProbe::Step).method("Hit", &EventProbe::Hit);
  }
  struct Call {
    std::string name;
    float argument;
    float stateTime;  // normalised time of the base layer when it arrived
  };
  std::vector<Call> calls;
  std::vector<int> ikLayers;
  bool lookAtTarget = false;
  Vec3 target{0.0f};
  float weight = 1, clamp = 0;

  // Converted to float so that one Call type holds both kinds of event: the walk's first footstep
  // is recorded with argument 1.
  void Step(int foot) { Record("Step", static_cast<float>(foot)); }
  void Hit(float damage) { Record("Hit", damage); }
  void OnAnimatorIK(int layer) override {
    // Logged before the early return, so a test can count IK calls without turning the look-at on.
    ikLayers.push_back(layer);
    if (!lookAtTarget) return;
    auto* a = GetComponent<Animator>();
    a->SetLookAtPosition(target);
    a->SetLookAtWeight(weight, 0, 1, 0, clamp);
  }
  int Count(const std::string& n) const {
    int c = 0;
    for (const Call& x : calls) c += x.name == n;
    return c;
  }

 private:
  void Record(const std::string& n, float arg) {
    // Layer 0 is read whichever layer raised the event, and the probe needs an Animator on its own
    // object.
    calls.push_back({n, arg, GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime});
  }
};

// Takes over root motion.
class MoveProbe : public Behaviour, public AnimatorMoveHandler {
 public:
  static void Reflect(TypeBuilder<MoveProbe>& t) { t.base<Behaviour>(); }
  int moves = 0;
  Vec3 lastDelta{0.0f};
  void OnAnimatorMove() override {
    ++moves;
    // Keeps only the latest delta and does not move the object; a test that wants the whole
    // distance must add the deltas up itself.
    lastDelta = GetComponent<Animator>()->deltaPosition();
  }
};

// Idle, a 1D locomotion blend, a looping walk with two footsteps, a one-shot punch from
// Any State, and an arms layer.
inline const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "Bool"}, {"name": "Forward", "type": "Float"}, {"name": "Speed", "type": "Float", "default": 3},
    {"name": "Attack", "type": "Trigger"}
  ],
  "clips": {
    "Idle": {"length": 1, "bones": {"Spine": [[0, [10, 0, 0]]]}},
    "Walk": {"length": 1, "rootMotion": {"velocity": [0, 0, 2]},
             "events": [{"time": 0.25, "function": "Step", "argument": 1}, {"time": 0.75, "function": "Step", "argument": 2}]},
    "Run": {"length": 1, "rootMotion": {"velocity": [0, 0, 4], "yaw": 90}},
    "Punch": {"length": 0.5, "loop": false, "events": [{"time": 0.5, "function": "Hit", "argument": 7.5}]},
    "Wave": {"length": 1, "bones": {"RightUpperArm": [[0, [0, 0, 90]]]}}
  },
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle", "states": [
      {"name": "Idle", "motion": "Idle", "transitions": [{"to": "Move", "conditions": [{"parameter": "Go"}], "duration": 0.2}]},
      {"name": "Move", "motion": {"blend": "1D", "parameter": "Forward", "children": [
         {"threshold": 0, "motion": "Idle"}, {"threshold": 1, "motion": "Run"}, {"threshold": 0.5, "motion": "Walk"}]},
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Go", "mode": "IfNot"}]}]},
      {"name": "Walk", "motion": "Walk"},
      {"name": "Punch", "motion": "Punch", "transitions": [{"to": "Idle", "exitTime": 1}]}
    ], "anyState": [{"to": "Punch", "conditions": [{"parameter": "Attack", "mode": "Trigger"}], "canTransitionToSelf": false}]},
    {"name": "Arms", "weight": 0, "states": [{"name": "Wave", "motion": "Wave"}]}
  ]
})";

class AnimTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so these registrations are repeated within one
  // run and have to tolerate that.
  AnimTest() {
    RegisterAnimTypes();
    TypeRegistry::Get().Register<EventProbe>("AnimEventProbe");
    TypeRegistry::Get().Register<MoveProbe>("AnimMoveProbe");
  }
  // A hero with bones Hips/Spine/Head/RightUpperArm, a probe and an animator on `json`.
  Animator* MakeHero(const char* json = kController) {
    // A second call points the members at the new hero, while the earlier one stays in the world.
    hero = tw.Create("Hero");
    Transform* hips = tw.Create("Hips", hero->transform())->transform();
    hips->SetLocalPosition({0, 1, 0});
    Transform* spine = tw.Create("Spine", hips)->transform();
    // Local offsets add up: Spine gets none of its own, so the head sits 1 + 0.7 = 1.7 above the
    // hero's origin.
    tw.Create("Head", spine)->transform()->SetLocalPosition({0, 0.7f, 0});
    tw.Create("RightUpperArm", spine)->transform()->SetLocalPosition({0.2f, 0.5f, 0});
    probe = hero->AddComponent<EventProbe>();
    animator = hero->AddComponent<Animator>();
    // Passing null leaves the animator without a controller.
    if (json) animator->SetController(AnimatorController::Parse(json, "test.json"));
    return animator;
  }
  // In `kController`, layer 0 is "Base Layer" and layer 1 is "Arms".
  std::string State(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).name; }

  // At 0.05 s a step, the walk's first footstep at 0.25 s is about five steps in, and its speed of
  // 2 gives 0.1 of travel per step.
  engine::testing::TestWorld tw{0.05f};  // 20 frames a second
  GameObject* hero = nullptr;
  EventProbe* probe = nullptr;
  Animator* animator = nullptr;
};

}  // namespace anim_test
