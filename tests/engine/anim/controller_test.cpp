// Controller files: the shipped locomotion controller and skeleton, and refusals of bad data.
#include "anim_test_support.h"
#include "engine/data/content.h"

namespace anim_test {
namespace {

// The Animator sits on the hero while its bones come from the skeleton template loaded as a child,
// so this covers the controller file, the skeleton file and the binding between them. Root motion
// is off, so the head and hip heights below come from the pose alone.
TEST_F(AnimTest, ShippedLocomotionControllerRunsOnTheBindSkeleton) {
  tw.Load(R"({"objects": [{"id": "hero", "name": "Hero", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/locomotion.json", "applyRootMotion": false}}],
      "children": [{"template": "animators/humanoid_skeleton.json", "id": "skeleton"}]}]})");
  auto* a = FindObjectOfType<Animator>();
  ASSERT_NE(a, nullptr);
  for (const char* p : {"Forward", "Turn", "Crouch", "OnGround", "isSprinting", "Jump", "flip", "JumpLeg", "isCrawling",
                        "isHoldingWeapon"})
    EXPECT_TRUE(a->HasParameter(p)) << p;
  // The same state must answer both to its short name and to the path that starts with its layer.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Grounded"));
  EXPECT_EQ(a->layerCount(), 3);
  EXPECT_EQ(a->GetLayerName(0), "Base Layer");

  Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(head->position().y, 1.65f, 1e-4f);
  EXPECT_NE(a->GetBoneTransform(HumanBodyBones::RightIndexIntermediate), nullptr);
  // Walks each enum value below LastBone, so a bone left out of the skeleton file fails with its
  // index printed.
  for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b)
    EXPECT_NE(a->GetBoneTransform(static_cast<HumanBodyBones>(b)), nullptr) << b;

  // Walking swings the legs; leaving the ground and crouching change state.
  a->SetFloat("Forward", 0.5f);
  // The first steps let the walk take hold before the leg is sampled. The rotation is copied, so
  // the comparison after three more steps measures the swing of the walk itself and not the change
  // from standing to walking.
  tw.Step(5);
  Transform* leg = a->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
  Quat before = leg->localRotation();
  tw.Step(3);
  EXPECT_GT(math::Angle(before, leg->localRotation()), 5.0f);

  a->SetBool("OnGround", false);
  tw.Step(4);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Airborne"));
  a->SetBool("OnGround", true);
  a->SetBool("Crouch", true);
  // A fade keeps its source state current until it ends, so the wait must outlast the fades out of
  // Airborne and into Crouching. With fewer steps the name check could still see the old state.
  tw.Step(10);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Crouching"));
  EXPECT_LT(a->GetBoneTransform(HumanBodyBones::Hips)->position().y, 0.7f);  // hips drop
  a->SetBool("Crouch", false);
  tw.Step(10);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
  // The tight tolerance holds only once the crouch pose has faded out completely.
  EXPECT_NEAR(a->GetBoneTransform(HumanBodyBones::Hips)->position().y, 1.0f, 1e-4f);
}

TEST_F(AnimTest, GroundedRootMotionFollowsForwardAndTurn) {
  MakeHero(nullptr);
  animator->SetController(AnimatorController::Load("animators/locomotion.json"));
  // Speeds of 0, 1.5, 4 and 7 belong to Forward 0, 0.5, 1 and 2. Forward 0.75 lies halfway between
  // 0.5 and 1, so it must give (1.5 + 4) / 2 = 2.75. The last two rows add a turn and expect the
  // same speed as going straight.
  struct Row {
    float forward, turn, speed, yawSign;
  } rows[] = {{0, 0, 0, 0}, {0.5f, 0, 1.5f, 0}, {1, 0, 4, 0}, {2, 0, 7, 0}, {0.75f, 0, 2.75f, 0},
              {0.5f, 1, 1.5f, 1}, {1, -1, 4, -1}};
  for (const Row& r : rows) {
    animator->SetFloat("Forward", r.forward);
    animator->SetFloat("Turn", r.turn);
    // Advances the animator alone by 0.1 s, so dividing the movement by 0.1 gives a speed: 0.15
    // units moved is 1.5 per second.
    animator->Evaluate(0.1f);
    SCOPED_TRACE(::testing::Message() << "forward " << r.forward << " turn " << r.turn);
    EXPECT_NEAR(math::Magnitude(animator->deltaPosition()) / 0.1f, r.speed, 0.05f);
    // DeltaAngle makes the yaw signed around zero, so a left turn read as 350 degrees counts as
    // -10.
    float yaw = math::DeltaAngle(0, math::ToEuler(animator->deltaRotation()).y);
    // Multiplying by the sign lets one check serve both directions: a yaw of -8 with sign -1 gives
    // 8, which passes, while a turn the wrong way comes out negative.
    if (r.yawSign == 0) EXPECT_NEAR(yaw, 0, 1e-3f);
    else EXPECT_GT(yaw * r.yawSign, 5.0f);
  }
}

TEST_F(AnimTest, BadControllersAreRefusedWithTheFileAndPlace) {
  // Wraps the given parameters and states in an otherwise complete controller with one clip, "c",
  // so a row that uses it breaks one thing only.
  auto doc = [](const std::string& params, const std::string& states) {
    return R"({"parameters": [)" + params + R"(], "clips": {"c": {}}, "layers": [{"name": "Base Layer", "states": [)" +
           states + "]}]}";
  };
  const std::string b = R"({"name": "b", "type": "Bool"})";
  // Each message is a fragment that must appear in the error. The numeric rows overflow different
  // types: 1e40 and -1e39 exceed a float, 5000000000 exceeds a 32-bit int, and 1e400 exceeds even
  // a double, so that row expects a position in the text instead of a state name.
  struct Row {
    std::string text, message;
  } rows[] = {
      {"{\"layers\": [", "bad.json"},
      {doc(b, R"({"name": "A", "motion": "c", "transitions": [{"to": "Nowhere", "conditions": [{"parameter": "b"}]}]})"),
       "no state named \"Nowhere\""},
      {doc(b, R"({"name": "A", "motion": "c", "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]})"),
       "no parameter named \"x\""},
      {doc(b, R"({"name": "A", "motion": "c", "transitions": [{"to": "A", "conditions": [{"parameter": "b", "mode": "Greater", "threshold": 1}]}]})"),
       "does not fit parameter \"b\""},
      {doc(b, R"({"name": "A", "motion": "c", "transitions": [{"to": "A"}]})"), "needs conditions or an exit time"},
      {doc(b, R"({"name": "A", "motion": "missing"})"), "no clip named \"missing\""},
      {doc(b, R"({"name": "A", "motion": "c", "speeed": 2})"), "unknown key \"speeed\""},
      {doc(R"({"name": "f", "type": "Vector"})", R"({"name": "A", "motion": "c"})"), "is not one of Float, Int"},
      {doc(b, R"({"name": "A", "motion": "c", "speed": 1e40})"), "state \"A\": the number 1e+40 is out of range"},
      {doc(R"({"name": "f", "type": "Float", "default": -1e39})", R"({"name": "A", "motion": "c"})"), "out of range"},
      {doc(R"({"name": "i", "type": "Int", "default": 5000000000})", R"({"name": "A", "motion": "c"})"),
       "the default must be a whole number"},
      {doc(b, R"({"name": "A", "motion": "c", "transitions": [{"to": "A", "exitTime": 1e400}]})"), "bad.json:1:"},
      {doc(b, R"({"name": "A", "motion": 5})"), "a motion is a clip name or a blend tree"},
  };
  for (const Row& r : rows) {
    try {
      AnimatorController::Parse(r.text, "bad.json");
      // Reached only when Parse returned normally. It records the failure without leaving the
      // loop, so the remaining rows still run.
      ADD_FAILURE() << "accepted: " << r.text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

// Besides throwing, the refused load must leave no Animator behind in the world.
TEST_F(AnimTest, SceneNamingAMissingControllerIsRefused) {
  EXPECT_THROW(tw.Load(R"({"objects": [{"name": "Hero", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/none.json"}}]}]})"),
               DataError);
  EXPECT_EQ(FindObjectOfType<Animator>(), nullptr);
}

}  // namespace
}  // namespace anim_test
