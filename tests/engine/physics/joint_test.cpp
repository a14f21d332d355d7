// Joints: a hinge turns a body about its axis within its limits, a cone keeps a chain's links
// within their swing and twist, and a joint goes (without a crash) when either of its bodies goes.
#include <algorithm>

#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A bar along X, `length` long, whose body turns about its own origin (the bar's centre).
  Rigidbody* Bar(const std::string& name, const Vec3& pos, float length = 1) {
    return Body(Box(name, pos, {length, 0.1f, 0.1f}));
  }
  static Vec3 WorldAnchor(const Joint& j) { return j.transform()->TransformPoint(j.anchor()); }
};

TEST_F(JointTest, HingeSwingsABarAboutItsAxisWithinItsLimits) {
  struct Case {
    float side;      // bar to the right (+1) or left (-1) of the hinge
    bool useLimits;  // limits -40 to 60 degrees
    float lowest, highest;  // the angles it must reach (and, with limits, not pass)
  };
  const Case cases[] = {
      {+1, true, -40, 0},    // falls clockwise seen from +Z: negative, held at -40
      {-1, true, 0, 60},     // falls the other way: held at +60
      {+1, false, -150, 0},  // free: swings down and past the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "side " << c.side << (c.useLimits ? " limited" : " free"));
    Rigidbody* bar = Bar("bar", {c.side, 5, 0}, 2);
    auto* hinge = bar->gameObject()->AddComponent<HingeJoint>();
    hinge->SetAnchor({-c.side, 0, 0});  // the bar's inner end, at (0, 5, 0)
    hinge->SetAxis({0, 0, 1});
    hinge->SetUseLimits(c.useLimits);
    hinge->SetMinAngle(-40);
    hinge->SetMaxAngle(60);
    float lo = 0, hi = 0;
    for (int i = 0; i < 150; ++i) {
      tw.Step();
      ASSERT_TRUE(hinge->IsSimulated());
      lo = std::min(lo, hinge->angle());
      hi = std::max(hi, hinge->angle());
      EXPECT_LT(glm::length(WorldAnchor(*hinge) - Vec3(0, 5, 0)), 0.04f);  // the pin holds (it gives a little when the bar hits a limit)
      EXPECT_GT(glm::dot(bar->transform()->rotation() * Vec3(0, 0, 1), Vec3(0, 0, 1)), 0.999f);  // about Z only
    }
    EXPECT_LE(lo, c.lowest + 3);
    EXPECT_GE(hi, c.highest - 3);
    if (c.useLimits) {
      EXPECT_GE(lo, -40 - 3.0f);
      EXPECT_LE(hi, 60 + 3.0f);
    }
    Destroy(bar->gameObject());
    tw.Step();
  }
}

TEST_F(JointTest, ConeChainHangsWithinItsSwingAndTwistLimits) {
  // Four links laid out level along +X from a pin in the world; each may swing 30 degrees from
  // the one before and twist 15, so the chain curls down no further than that.
  std::vector<CharacterJoint*> joints;
  Rigidbody* previous = nullptr;
  for (int i = 0; i < 4; ++i) {
    Rigidbody* link = Bar("link" + std::to_string(i), {0.5f + i, 5, 0});
    link->SetAngularDrag(2);
    auto* j = link->gameObject()->AddComponent<CharacterJoint>();
    j->SetAnchor({-0.5f, 0, 0});
    j->SetAxis({1, 0, 0});
    j->SetSwingAxis({0, 1, 0});
    j->SetSwing1Limit(30);
    j->SetSwing2Limit(30);
    j->SetTwistLimit(15);
    j->SetConnectedBody(previous);
    joints.push_back(j);
    previous = link;
  }
  Rigidbody* last = previous;
  float maxSwing = 0, maxTwist = 0;
  for (int i = 0; i < 300; ++i) {
    if (i == 100) last->SetAngularVelocity(last->rotation() * Vec3(8, 0, 0));  // spin it about its length
    tw.Step();
    for (CharacterJoint* j : joints) {
      ASSERT_TRUE(j->IsSimulated());
      float swing = 0, twist = 0;
      j->SwingTwist(&swing, &twist);
      maxSwing = std::max(maxSwing, swing);
      maxTwist = std::max(maxTwist, std::fabs(twist));
    }
  }
  // While the chain whips about the limits give a little; at rest they hold.
  EXPECT_GT(maxSwing, 25.0f);  // it did hang down as far as the cones let it
  EXPECT_LT(maxSwing, 30 + 10.0f);
  EXPECT_GT(maxTwist, 10.0f);
  EXPECT_LT(maxTwist, 15 + 10.0f);
  for (CharacterJoint* j : joints) {
    float swing = 0, twist = 0;
    j->SwingTwist(&swing, &twist);
    EXPECT_LT(swing, 30 + 2.0f);
    EXPECT_LT(std::fabs(twist), 15 + 2.0f);
  }
  // The links stay joined end to end, and the first link tilts by its cone and no more.
  for (size_t i = 1; i < joints.size(); ++i)
    EXPECT_LT(glm::length(WorldAnchor(*joints[i]) - joints[i - 1]->transform()->TransformPoint({0.5f, 0, 0})), 0.03f);
  const Vec3 along = joints[0]->transform()->rotation() * Vec3(1, 0, 0);
  EXPECT_NEAR(glm::degrees(std::acos(std::clamp(along.x, -1.0f, 1.0f))), 30, 4);
  // Each further link drops lower: the chain curls.
  EXPECT_LT(last->position().y, 5 - 2.0f);
}

TEST_F(JointTest, AJointGoesWithEitherBodyAndComesBackWithIt) {
  Rigidbody* a = Bar("a", {0.5f, 5, 0});
  Rigidbody* b = Bar("b", {1.5f, 5, 0});
  Rigidbody* c = Bar("c", {2.5f, 5, 0});
  auto join = [](Rigidbody* body, Rigidbody* to) {
    auto* j = body->gameObject()->AddComponent<HingeJoint>();
    j->SetAnchor({-0.5f, 0, 0});
    j->SetAxis({0, 0, 1});
    j->SetConnectedBody(to);
    return j;
  };
  HingeJoint* ja = join(a, nullptr);
  HingeJoint* jb = join(b, a);
  HingeJoint* jc = join(c, b);
  PhysicsWorld& physics = *PhysicsWorld::Find(tw.world());
  tw.Step();
  EXPECT_EQ(physics.jointCount(), 3u);

  // The middle link's object switched off: both joints that touch its body go, and come back.
  b->gameObject()->SetActive(false);
  tw.Step();
  EXPECT_TRUE(ja->IsSimulated());
  EXPECT_FALSE(jc->IsSimulated());
  EXPECT_EQ(physics.jointCount(), 1u);
  b->gameObject()->SetActive(true);
  tw.Step();
  EXPECT_EQ(physics.jointCount(), 3u);

  // Destroyed: its joints go for good; the last link falls free rather than holding to the world.
  Destroy(b->gameObject());
  tw.Step();
  EXPECT_EQ(physics.jointCount(), 1u);
  EXPECT_FALSE(jc->IsSimulated());
  const float y = c->position().y;
  tw.Step(25);
  EXPECT_LT(c->position().y, y - 1);
  EXPECT_TRUE(ja->IsSimulated());

  // A joint removed on its own, and a world torn down with joints in it, are fine too.
  Destroy(ja);
  tw.Step();
  EXPECT_EQ(physics.jointCount(), 0u);
  join(c, a);
  tw.Step();
  EXPECT_EQ(physics.jointCount(), 1u);
  (void)jb;
}

TEST_F(JointTest, ScenesJoinBodiesByReference) {
  auto roots = tw.Load(R"({"objects": [
      {"id": "arm", "name": "UpperArm", "position": [0, 5, 0], "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.05, "height": 0.3, "direction": 1}}],
       "children": [{"name": "LowerArm", "position": [0, -0.3, 0], "components": [
        {"type": "Rigidbody"},
        {"type": "BoxCollider", "fields": {"size": [0.1, 0.3, 0.1], "center": [0, -0.15, 0]}},
        {"type": "HingeJoint", "fields": {"connectedBody": {"ref": "arm"}, "axis": [1, 0, 0],
                                           "useLimits": true, "minAngle": 0, "maxAngle": 140}}]}]}]})");
  GameObject* lower = roots.at(0)->transform()->GetChild(0)->gameObject();
  auto* hinge = lower->GetComponent<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(hinge->connectedBody().get(), roots.at(0)->GetComponent<Rigidbody>());
  EXPECT_EQ(hinge->axis(), Vec3(1, 0, 0));
  EXPECT_EQ(hinge->maxAngle(), 140);
  tw.Step();
  EXPECT_TRUE(hinge->IsSimulated());
  // Pushed back at the hand it will not bend (the limit starts at 0); pushed forward it bends.
  // Throughout it hangs from the elbow.
  auto* body = lower->GetComponent<Rigidbody>();
  float lo = 0, hi = 0;
  for (float push : {0.1f, -0.1f}) {
    body->AddForceAtPosition({0, 0, push}, lower->transform()->TransformPoint({0, -0.3f, 0}), ForceMode::Impulse);
    for (int i = 0; i < 25; ++i) {
      tw.Step();
      lo = std::min(lo, hinge->angle());
      hi = std::max(hi, hinge->angle());
      EXPECT_LT(glm::length(lower->transform()->position() - Vec3(0, 4.7f, 0)), 0.03f);
    }
  }
  EXPECT_GT(lo, -5.0f);
  EXPECT_GT(hi, 20.0f);
}

}  // namespace
}  // namespace engine::physics_test
