// State machines: conditions, exit time, cross-fades, triggers, Any State, events, Play,
// damped floats and replaced controllers.
#include <cmath>

#include "anim_test_support.h"

namespace anim_test {
namespace {

TEST_F(AnimTest, ConditionsDecideTransitions) {
  struct Row {
    const char* type;
    const char* mode;
    float threshold;
    float value;  // set as the parameter's type; triggers are set when non-zero
    bool fires;
  } rows[] = {
      {"Float", "Greater", 1, 1.5f, true}, {"Float", "Greater", 1, 1, false}, {"Float", "Less", 1, 0.5f, true},
      {"Float", "Less", 1, 1, false},      {"Int", "Equals", 2, 2, true},     {"Int", "Equals", 2, 3, false},
      {"Int", "NotEqual", 2, 3, true},     {"Int", "Greater", 2, 2, false},   {"Bool", "If", 0, 1, true},
      {"Bool", "If", 0, 0, false},         {"Bool", "IfNot", 0, 0, true},     {"Bool", "IfNot", 0, 1, false},
      {"Trigger", "Trigger", 0, 1, true},  {"Trigger", "If", 0, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.type << " " << r.mode << " " << r.threshold << " with " << r.value);
    std::string json = std::string(R"({"parameters": [{"name": "p", "type": ")") + r.type + R"("}],
      "clips": {"c": {}}, "layers": [{"name": "Base Layer", "states": [
        {"name": "A", "motion": "c", "transitions": [{"to": "B", "conditions": [{"parameter": "p", "mode": ")" +
                       r.mode + R"(", "threshold": )" + std::to_string(r.threshold) + R"(}]}]},
        {"name": "B", "motion": "c"}]}]})";
    MakeHero(nullptr);
    animator->SetController(AnimatorController::Parse(json, "row.json"));
    std::string type = r.type;
    if (type == "Float") animator->SetFloat("p", r.value);
    if (type == "Int") animator->SetInteger("p", static_cast<int>(r.value));
    if (type == "Bool") animator->SetBool("p", r.value != 0);
    if (type == "Trigger" && r.value != 0) animator->SetTrigger("p");
    tw.Step();
    EXPECT_EQ(State(), r.fires ? "B" : "A");
  }
}

TEST_F(AnimTest, CrossFadeLastsItsDurationAndBlendsThePose) {
  MakeHero();
  Transform* spine = hero->transform()->Find("Hips/Spine");
  tw.Step();
  EXPECT_NEAR(math::Angle(spine->localRotation(), math::Euler(10, 0, 0)), 0, 0.01f);  // Idle
  animator->SetFloat("Forward", 1);  // Move plays Run, which keys no spine: rest
  animator->SetBool("Go", true);
  tw.Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(State(), "Idle");  // the source stays current until the fade ends
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Move"));
  tw.Step(2);  // 0.1 s of 0.2
  EXPECT_NEAR(math::Angle(spine->localRotation(), math::Identity()), 5, 0.05f);
  tw.Step(3);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(State(), "Move");
  EXPECT_NEAR(math::Angle(spine->localRotation(), math::Identity()), 0, 0.01f);
}

TEST_F(AnimTest, ExitTimeEndsAOneShotAndATriggerFiresOnce) {
  MakeHero();
  animator->SetTrigger("Attack");
  tw.Step();
  EXPECT_EQ(State(), "Punch");
  EXPECT_FALSE(animator->GetBool("Attack"));  // consumed by the transition
  tw.Step(8);  // 0.4 s of the 0.5 s punch
  EXPECT_EQ(State(), "Punch");
  tw.Step(2);
  EXPECT_EQ(State(), "Idle");
  tw.Step(20);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(probe->Count("Hit"), 1);

  // Set again during the punch: no restart (no self-transition), so it stays pending and
  // gives exactly one more punch once this one is over.
  animator->SetTrigger("Attack");
  tw.Step();
  animator->SetTrigger("Attack");
  tw.Step();
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
  EXPECT_TRUE(animator->GetBool("Attack"));
  tw.Step(40);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(probe->Count("Hit"), 3);

  animator->SetTrigger("Attack");
  animator->ResetTrigger("Attack");
  tw.Step();
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimTest, AnyStateTransitionLeavesEveryState) {
  MakeHero();
  for (const char* from : {"Idle", "Move", "Walk"}) {
    animator->Play(from, 0, 0);
    animator->SetTrigger("Attack");
    tw.Step();
    EXPECT_EQ(State(), "Punch") << from;
  }
}

TEST_F(AnimTest, EventsFireOncePerPassAtTheirTimeWithTheirArgument) {
  MakeHero();
  animator->Play("Walk", 0, 0);
  tw.Step(20);  // one pass of the 1 s walk
  ASSERT_EQ(probe->calls.size(), 2u);
  EXPECT_EQ(probe->calls[0].argument, 1);
  EXPECT_EQ(probe->calls[1].argument, 2);
  // Delivered in the frame that reached the event's time.
  EXPECT_GE(probe->calls[0].stateTime, 0.25f - 1e-4f);
  EXPECT_LT(probe->calls[0].stateTime, 0.30f);
  EXPECT_GE(probe->calls[1].stateTime, 0.75f - 1e-4f);
  EXPECT_LT(probe->calls[1].stateTime, 0.80f);
  tw.Step(40);  // two more passes
  EXPECT_EQ(probe->Count("Step"), 6);
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.9f);  // grows past 1

  // A one-shot fires once however long it is held past its end; a huge frame still fires
  // each pass of a loop once.
  probe->calls.clear();
  animator->Play("Punch", 0, 0);
  animator->Evaluate(5.0f);
  EXPECT_EQ(probe->Count("Hit"), 1);
  EXPECT_EQ(probe->calls[0].argument, 7.5f);
  animator->Play("Walk", 0, 0);
  animator->Evaluate(3.0f);
  EXPECT_EQ(probe->Count("Step"), 6);
}

TEST_F(AnimTest, PlayJumpsToAStateAtTheGivenTime) {
  MakeHero();
  animator->Play("Walk", 0, 0);
  tw.Step(10);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  animator->Play("Walk");  // no time: already playing, keeps its time
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  animator->Play("Base Layer.Walk", 0, 0);  // the full path, restarting
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Walk"));
  EXPECT_EQ(info.normalizedTime, 0);
  EXPECT_EQ(info.length, 1);
  EXPECT_EQ(info.fullPathHash, AnimatorStringToHash("Base Layer.Walk"));
  tw.Step(6);
  EXPECT_EQ(probe->Count("Step"), 2);  // the 0.25 footstep came round again

  animator->Play("Nowhere", 0, 0);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_TRUE(LogSink::Contains("Animator on 'Hero': state 'Nowhere' not found in layer 0"));
}

TEST_F(AnimTest, DampedFloatFollowsCriticalDamping) {
  MakeHero();
  // x(t) = target + (e0 + (v0 + w e0) t) e^(-w t), w = 2 / dampTime, starting at rest.
  const float damp = 0.3f, dt = 0.05f, target = 1, w = 2 / damp;
  float previous = 0;
  for (int i = 1; i <= 40; ++i) {
    animator->SetFloat("Forward", target, damp, dt);
    float t = i * dt, e0 = -target;
    float expected = target + (e0 + w * e0 * t) * std::exp(-w * t);
    float got = animator->GetFloat("Forward");
    EXPECT_NEAR(got, expected, 2e-3f) << "step " << i;
    EXPECT_GE(got, previous);  // no overshoot, no turning back
    EXPECT_LE(got, target);
    previous = got;
  }
  EXPECT_NEAR(previous, target, 1e-3f);
  animator->SetFloat("Forward", 0.25f);  // a plain set jumps and forgets the damping speed
  animator->SetFloat("Forward", 0.25f, damp, dt);
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.25f);
}

TEST_F(AnimTest, ReplacedOrRemovedControllerStartsFromItsDefaults) {
  MakeHero();
  animator->SetFloat("Speed", 9);
  animator->Play("Walk", 0, 0);
  auto other = AnimatorController::Parse(R"({"parameters": [{"name": "Speed", "type": "Float", "default": 1}],
      "clips": {"c": {}}, "layers": [{"name": "Base Layer", "states": [{"name": "Only", "motion": "c"}]}]})",
                                         "other.json");
  // Assigning the field is enough; the animator notices on its next use.
  animator->runtimeAnimatorController = AssetRef<AnimatorController>("other.json", other);
  EXPECT_EQ(animator->GetFloat("Speed"), 1);
  EXPECT_EQ(State(), "Only");
  EXPECT_FALSE(animator->HasParameter("Go"));

  animator->SetController(nullptr);
  EXPECT_EQ(animator->GetFloat("Speed"), 0);
  EXPECT_EQ(State(), "");
  EXPECT_EQ(animator->layerCount(), 0);
  animator->SetBool("Go", true);  // ignored, with one warning
  tw.Step(3);
  EXPECT_EQ(animator->deltaPosition(), Vec3(0.0f));
  EXPECT_EQ(LogSink::Count("Animator on 'Hero': no controller"), 1u);

  animator->SetController(AnimatorController::Parse(kController, "again.json"));
  EXPECT_EQ(animator->GetFloat("Speed"), 3);
  EXPECT_EQ(State(), "Idle");
}

}  // namespace
}  // namespace anim_test
