/*
 * Steps small scenes and checks which contact callbacks arrive, how often and with what data.
 * ContactLog components sit on the objects and record the calls made during a step, and the tests
 * compare those records afterwards. The cases run from trigger counts and the two views of one
 * collision to colliders grouped under a parent body. The last one has a listener that alters the
 * scene while it is being called.
 */
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

TEST_F(PhysicsTest, TriggerEnterStayAndExitAreCountedOverSteps) {
  GameObject* zone = Box("zone", {0, 0, 0}, Vec3(2), 0, /*trigger=*/true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* mover = Ball("mover", {-3.2f, 0, 0});
  // Without gravity and kinematic, the ball moves only where the loop puts it.
  Body(mover, false, /*kinematic=*/true);
  auto* moverLog = mover->AddComponent<ContactLog>();

  // The ball overlaps the 2 m box while |x| < 1.5: at x = -1.2, -0.7, -0.2, 0.3, 0.8 and 1.3.
  struct Expect {
    int enter, stay, exit;
  };
  // One row for each step, as running totals. The fifth row is x = -1.2 and gives the enter, the
  // next five give stays up to x = 1.3, and x = 1.8 gives the exit. The last row shows that the
  // exit isn't repeated.
  const Expect after[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0},
                          {1, 3, 0}, {1, 4, 0}, {1, 5, 0}, {1, 5, 1}, {1, 5, 1}};
  float x = -3.2f;
  for (const Expect& e : after) {
    SCOPED_TRACE(x);
    mover->transform()->SetPosition({x, 0, 0});
    tw.Step();
    for (ContactLog* log : {zoneLog, moverLog}) {
      EXPECT_EQ(log->triggerEnter, e.enter);
      EXPECT_EQ(log->triggerStay, e.stay);
      EXPECT_EQ(log->triggerExit, e.exit);
      // A trigger overlap must not also be reported as a solid collision.
      EXPECT_EQ(log->enter, 0);
    }
    x += 0.5f;
  }
  EXPECT_EQ(zoneLog->triggerOthers, std::vector<std::string>{"mover"});
  EXPECT_EQ(moverLog->triggerOthers, std::vector<std::string>{"zone"});
}

TEST_F(PhysicsTest, CollisionEnterReportsTheOtherPartyAndTheRelativeSpeed) {
  GameObject* wall = Box("wall", {3, 0, 0}, {1, 4, 4});
  auto* wallLog = wall->AddComponent<ContactLog>();
  GameObject* ball = Ball("ball", {0, 0, 0});
  Rigidbody* rb = Body(ball, /*gravity=*/false);
  auto* ballLog = ball->AddComponent<ContactLog>();
  rb->SetVelocity({8, 0, 0});
  // The gap is 2 m, from the ball's surface at 0.5 to the wall's face at 2.5. At 0.16 m a step
  // that takes about 13 steps, so 20 is enough, and the loop ends at the first contact.
  for (int i = 0; i < 20 && ballLog->enter == 0; ++i) tw.Step();

  ASSERT_EQ(ballLog->enter, 1);
  const Collision& seenByBall = ballLog->entered[0];
  EXPECT_EQ(seenByBall.gameObject.get(), wall);
  EXPECT_EQ(seenByBall.collider.get(), wall->GetComponent<BoxCollider>());
  // The wall has a collider but no body, so this reference is empty.
  EXPECT_FALSE(seenByBall.rigidbody);
  // Seen from the ball this is the other party's velocity minus its own, 0 - 8. It is the speed of
  // approach, not what is left after the impact.
  EXPECT_NEAR(seenByBall.relativeVelocity.x, -8.0f, 1e-3f);
  ASSERT_GT(seenByBall.contactCount(), 0u);
  EXPECT_NEAR(seenByBall.GetContact(0).normal.x, -1.0f, 1e-3f);  // from the wall towards the ball
  EXPECT_NEAR(seenByBall.GetContact(0).point.x, 2.5f, 0.05f);
  EXPECT_EQ(seenByBall.GetContact(0).thisCollider.get(), ball->GetComponent<SphereCollider>());

  ASSERT_EQ(wallLog->enter, 1);
  const Collision& seenByWall = wallLog->entered[0];
  EXPECT_EQ(seenByWall.rigidbody.get(), rb);
  EXPECT_EQ(seenByWall.transform.get(), ball->transform());
  EXPECT_NEAR(glm::length(seenByWall.relativeVelocity), 8.0f, 1e-3f);
  // The same contact as seen by the wall, so the normal is reversed.
  EXPECT_NEAR(seenByWall.GetContact(0).normal.x, 1.0f, 1e-3f);
  // The wall stopped the ball.
  EXPECT_LT(rb->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheNearestBodyAboveThem) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* cart = Object("cart", {0, 1, 0});
  // The cart has no collider of its own; its shape comes from "left" and "right".
  Rigidbody* rb = Body(cart);
  auto* cartLog = cart->AddComponent<ContactLog>();
  GameObject* left = Object("left", {-2, 1, 0}, cart->transform());
  left->AddComponent<BoxCollider>();
  auto* leftLog = left->AddComponent<ContactLog>();
  GameObject* right = Object("right", {2, 1, 0}, cart->transform());
  right->AddComponent<BoxCollider>();
  // A child with its own body is a body of its own.
  GameObject* loose = Object("loose", {0, 1, 5}, cart->transform());
  loose->AddComponent<BoxCollider>();
  Rigidbody* looseRb = Body(loose, false, true);

  EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), looseRb);
  RaycastHit hit;
  // No step has run yet, so the query has to find colliders that were only just added.
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), right);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  // The hit's transform is that of the body, while its collider still tells which child was
  // struck.
  EXPECT_EQ(hit.transform.get(), cart->transform());
  ASSERT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.get(), looseRb);

  // One second of simulated time, enough for the half metre fall: the boxes' undersides start at
  // 0.5 and the ground's top is at 0.
  tw.Step(50);
  // The cart landed on both children: its own object hears both, each child its own.
  EXPECT_NEAR(cart->transform()->position().y, 0.5f, 0.03f);
  // The cart gets one enter for each child collider that lands, not one for the whole body.
  ASSERT_EQ(cartLog->enter, 2);
  EXPECT_EQ(cartLog->entered[0].contacts[0].thisCollider->gameObject(), left);
  EXPECT_EQ(cartLog->entered[1].contacts[0].thisCollider->gameObject(), right);
  EXPECT_EQ(leftLog->enter, 1);
  EXPECT_EQ(leftLog->entered[0].gameObject->name, "ground");
}

// On its first landing it switches off what it hit and puts a new floor lower down.
class FloorSwapper : public ContactLog {
 public:
  void OnCollisionEnter(const Collision& c) override {
    ContactLog::OnCollisionEnter(c);
    // The base call above has already counted this collision, so 1 means the first landing. Later
    // landings stop here and build no more floors.
    if (enter != 1) return;
    // This removes the other party of the contact that is being reported at this moment.
    c.gameObject->SetActive(false);
    GameObject* lower = GameObject::Create("lower");
    lower->transform()->SetPosition({0, -5.5f, 0});
    lower->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  }
};

TEST_F(PhysicsTest, ListenersMayChangeTheWorldFromInsideContactCalls) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Ball("ball", {0, 1, 0});
  Body(ball);
  auto* log = ball->AddComponent<FloorSwapper>();
  // Three seconds cover both falls. The lower floor's top is at -5.5 + 0.5 = -5, so the ball's
  // centre rests at -4.5.
  tw.Step(150);
  EXPECT_FALSE(ground->activeSelf());
  ASSERT_EQ(log->enter, 2);
  EXPECT_EQ(log->entered[1].gameObject->name, "lower");
  // Switching the ground off still ends its contact with one exit call.
  EXPECT_EQ(log->exit, 1);
  EXPECT_NEAR(ball->transform()->position().y, -4.5f, 0.02f);
}

}  // namespace
}  // namespace engine::physics_test
