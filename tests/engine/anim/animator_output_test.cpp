// What an animator produces: root motion, the pose on the bones, layer weights, look-at,
// the callbacks, and the bones found by name.
#include "anim_test_support.h"

namespace anim_test {
namespace {

TEST_F(AnimTest, BlendTreeRootMotionMovesTheObject) {
  MakeHero();
  hero->transform()->SetRotation(math::Euler(0, 90, 0));  // facing +X
  animator->Play("Move", 0, 0);
  animator->SetBool("Go", true);
  animator->SetFloat("Forward", 0.75f);  // half walk (2 m/s), half run (4 m/s, 90°/s)
  tw.Step();
  EXPECT_NEAR(animator->deltaPosition().x, 3 * 0.05f, 1e-4f);
  EXPECT_NEAR(animator->deltaPosition().z, 0, 1e-4f);
  EXPECT_NEAR(math::Angle(animator->deltaRotation(), math::Identity()), 45 * 0.05f, 1e-3f);
  EXPECT_NEAR(hero->transform()->position().x, 0.15f, 1e-4f);
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 90 + 2.25f, 1e-2f);

  animator->speed = 2;  // twice the rate: twice the distance per frame
  tw.Step();
  EXPECT_NEAR(math::Magnitude(animator->deltaPosition()), 0.3f, 1e-4f);
  animator->applyRootMotion = false;
  Vec3 before = hero->transform()->position();
  tw.Step();
  EXPECT_EQ(hero->transform()->position(), before);
  EXPECT_GT(math::Magnitude(animator->deltaPosition()), 0);  // still reported
}

TEST_F(AnimTest, OnAnimatorMoveHandlerTakesOverRootMotion) {
  MakeHero();
  auto* mover = hero->AddComponent<MoveProbe>();
  animator->Play("Walk", 0, 0);
  tw.Step(4);
  EXPECT_EQ(mover->moves, 4);
  EXPECT_NEAR(mover->lastDelta.z, 2 * 0.05f, 1e-4f);
  EXPECT_EQ(hero->transform()->position(), Vec3(0.0f));
  // Switched off it is not called, and the animator still leaves the transform alone.
  mover->SetEnabled(false);
  tw.Step(2);
  EXPECT_EQ(mover->moves, 4);
  EXPECT_EQ(hero->transform()->position(), Vec3(0.0f));
}

TEST_F(AnimTest, PoseGoesOnTheBonesOverTheirBindRotation) {
  MakeHero();
  Transform* spine = hero->transform()->Find("Hips/Spine");
  Transform* head = hero->transform()->Find("Hips/Spine/Head");
  spine->SetLocalRotation(math::Euler(0, 0, 5));
  head->SetLocalRotation(math::Euler(0, 20, 0));
  tw.Step();
  EXPECT_LT(math::Angle(spine->localRotation(), math::Euler(0, 0, 5) * math::Euler(10, 0, 0)), 0.01f);
  EXPECT_LT(math::Angle(head->localRotation(), math::Euler(0, 20, 0)), 0.01f);  // not keyed: bind kept
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), head);
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftFoot), nullptr);
}

TEST_F(AnimTest, LayerWeightBlendsItsBonesOverTheBaseLayer) {
  MakeHero();
  Transform* arm = hero->transform()->Find("Hips/Spine/RightUpperArm");
  struct Row {
    float set, weight, armRoll;
  } rows[] = {{0, 0, 0}, {0.5f, 0.5f, 45}, {1, 1, 90}, {2, 1, 90}, {-1, 0, 0}};
  for (const Row& r : rows) {
    animator->SetLayerWeight(1, r.set);
    tw.Step();
    EXPECT_EQ(animator->GetLayerWeight(1), r.weight) << r.set;
    EXPECT_NEAR(math::Angle(arm->localRotation(), math::Identity()), r.armRoll, 0.05f) << r.set;
  }
  // The base layer always weighs 1; an unknown layer is refused.
  animator->SetLayerWeight(0, 0.2f);
  EXPECT_EQ(animator->GetLayerWeight(0), 1);
  animator->SetLayerWeight(7, 1);
  EXPECT_EQ(animator->GetLayerWeight(7), 0);
  EXPECT_EQ(animator->GetLayerIndex("Arms"), 1);
}

TEST_F(AnimTest, LookAtTurnsTheHeadInTheIKPass) {
  MakeHero();
  Transform* head = hero->transform()->Find("Hips/Spine/Head");
  tw.Step();  // the pose leans the spine, which moves the head
  probe->lookAtTarget = true;
  probe->target = head->position() + Vec3(10, 0, 0);  // straight to the right
  struct Row {
    float weight, clamp, turned;
  } rows[] = {{1, 0, 90}, {0.5f, 0, 45}, {1, 0.75f, 45}, {0, 0, 0}};
  for (const Row& r : rows) {
    probe->weight = r.weight;
    probe->clamp = r.clamp;
    tw.Step();
    // The head starts at right angles to the target and turns `turned` degrees toward it.
    float left = math::Angle(head->forward(), probe->target - head->position());
    EXPECT_NEAR(left, 90 - r.turned, 0.1f) << r.weight << " " << r.clamp;
  }
  EXPECT_EQ(probe->ikLayers.back(), 0);  // the base layer's pass only
  // Look-at goals last one pass: without the IK handler the head returns to its pose.
  probe->SetEnabled(false);
  probe->weight = 1;
  tw.Step();
  EXPECT_NEAR(math::Angle(head->forward(), probe->target - head->position()), 90, 0.1f);
}

TEST_F(AnimTest, DisabledAnimatorStandsStill) {
  MakeHero();
  animator->Play("Walk", 0, 0);
  tw.Step(2);
  animator->SetEnabled(false);
  tw.Step(10);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
  animator->SetEnabled(true);
  tw.Step(2);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
  tw.world().time().timeScale = 0;  // paused game: no animation time
  tw.Step(3);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

}  // namespace
}  // namespace anim_test
