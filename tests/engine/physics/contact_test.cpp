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

// Every side that can hear a contact: the collider's own object, and for a collider under a
// body, the body's object. Each case is added before the contact, or only once the two touch.
TEST_F(PhysicsTest, ContactsReachEveryListenerFromEnterToExit) {
  enum class Where { Ball, Ground, BodyOfChild, Zone };
  struct Case {
    const char* name;
    Where where;
    bool addedWhileTouching;
  };
  const Case cases[] = {
      {"ball", Where::Ball, false},         {"ball, added late", Where::Ball, true},
      {"ground", Where::Ground, false},     {"ground, added late", Where::Ground, true},
      {"body", Where::BodyOfChild, false},  {"body, added late", Where::BodyOfChild, true},
      {"zone", Where::Zone, false},         {"zone, added late", Where::Zone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TestWorld world(0.02f);
    const bool trigger = c.where == Where::Zone;
    GameObject* ground = world.Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    auto* groundBox = ground->AddComponent<BoxCollider>();
    groundBox->SetSize({10, 1, 10});
    groundBox->SetIsTrigger(trigger);
    // The ball is a child collider of a body one metre above it.
    GameObject* body = world.Create("body");
    body->transform()->SetPosition({0, 1.5f, 0});
    GameObject* ball = world.Create("ball", body->transform());
    ball->transform()->SetLocalPosition({0, -1, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(trigger);  // a kinematic ball rests in the zone without falling through
    GameObject* listener = c.where == Where::Ball ? ball : c.where == Where::BodyOfChild ? body : ground;

    ContactLog* log = c.addedWhileTouching ? nullptr : listener->AddComponent<ContactLog>();
    world.Step(60);  // landed and at rest (or sitting in the zone)
    if (c.addedWhileTouching) {
      log = listener->AddComponent<ContactLog>();
      world.Step(5);
    }
    const int enter = trigger ? log->triggerEnter : log->enter;
    const int stay = trigger ? log->triggerStay : log->stay;
    EXPECT_EQ(enter, c.addedWhileTouching ? 0 : 1);  // late: it was touching before it listened
    EXPECT_GE(stay, 5);
    if (!trigger && !c.addedWhileTouching) {
      const Collision& first = log->entered.at(0);
      EXPECT_EQ(first.gameObject.get(), listener == ground ? ball : ground);
      ASSERT_GT(first.contactCount(), 0u);
      // Normals point from the other party towards the one that hears.
      EXPECT_NEAR(first.GetContact(0).normal.y, listener == ground ? -1.0f : 1.0f, 1e-3f);
    }

    // Lifted clear: one exit, and nothing more after it.
    rb->SetIsKinematic(true);
    body->transform()->SetPosition({0, 5, 0});
    world.Step(3);
    EXPECT_EQ(trigger ? log->triggerExit : log->exit, 1);
    const int stayAfter = trigger ? log->triggerStay : log->stay;
    world.Step(3);
    EXPECT_EQ(trigger ? log->triggerStay : log->stay, stayAfter);
    EXPECT_EQ(trigger ? log->triggerEnter : log->enter, enter);
  }
}

// A listener that arrives while two colliders touch hears what has been touching all along:
// stays from its first step, then the exit, even when they part on that very step.
TEST_F(PhysicsTest, AListenerAddedWhileTouchingHearsStayThenExitButNoEnter) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* early = Ball("early", {-2, 0.5f, 0});
  GameObject* late = Ball("late", {2, 0.5f, 0});
  Rigidbody* earlyBody = Body(early);
  Rigidbody* lateBody = Body(late);
  tw.Step(40);
  auto* earlyLog = early->AddComponent<ContactLog>();
  tw.Step();
  EXPECT_EQ(earlyLog->enter, 0);
  EXPECT_EQ(earlyLog->stay, 1);

  // Heard of for the first time on the step the two part.
  auto* lateLog = late->AddComponent<ContactLog>();
  for (Rigidbody* rb : {earlyBody, lateBody}) {
    rb->SetIsKinematic(true);
    rb->transform()->SetPosition(rb->transform()->position() + Vec3(0, 5, 0));
  }
  tw.Step();
  EXPECT_EQ(earlyLog->exit, 1);
  EXPECT_EQ(earlyLog->stay, 1);
  EXPECT_EQ(lateLog->exit, 1);
  EXPECT_EQ(lateLog->enter + lateLog->stay, 0);
}

// A body asleep on the ground keeps touching it: stays go on, and moving the ground away ends them.
TEST_F(PhysicsTest, ContactsWithASleepingBodyLastUntilTheStaticColliderMoves) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Ball("ball", {0, 0.6f, 0});
  Rigidbody* rb = Body(ball);
  auto* log = ball->AddComponent<ContactLog>();
  for (int i = 0; i < 300 && !rb->IsSleeping(); ++i) tw.Step();
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_EQ(log->enter, 1);
  const int stay = log->stay;
  tw.Step(10);
  EXPECT_EQ(log->stay, stay + 10);
  EXPECT_EQ(log->exit, 0);

  ground->transform()->SetPosition({0, -10, 0});
  tw.Step(2);
  EXPECT_EQ(log->exit, 1);
  EXPECT_EQ(log->stay, stay + 10);
  // A ray still finds the ground where it was moved to.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), ground);
  EXPECT_NEAR(hit.point.y, -9.5f, 1e-3f);

  // The ball still sleeps where it was. Static colliders put against it, one moved there and one
  // made there, are touched from their first step on, and stay touching while nothing moves.
  ASSERT_TRUE(rb->IsSleeping());
  GameObject* moved = Box("moved", {20, 0, 0}, {1, 1, 1});
  auto* movedLog = moved->AddComponent<ContactLog>();
  tw.Step(3);
  moved->transform()->SetPosition({0.95f, 0.6f, 0});
  GameObject* made = Box("made", {-0.95f, 0.6f, 0}, {1, 1, 1});
  auto* madeLog = made->AddComponent<ContactLog>();
  tw.Step();
  EXPECT_EQ(log->enter, 3);
  EXPECT_EQ(movedLog->enter, 1);
  EXPECT_EQ(madeLog->enter, 1);
  tw.Step(5);
  EXPECT_EQ(movedLog->stay, 5);
  EXPECT_EQ(madeLog->stay, 5);
  EXPECT_EQ(log->exit, 1);
}

// Layers that ignore each other pass through, from the start or from the moment the table says
// so (a ball already resting falls, and hears the exit).
TEST_F(PhysicsTest, BodiesPassThroughLayersThatIgnoreEachOther) {
  struct Case {
    const char* name;
    bool ignoredFromStart, ignoredWhileResting;
  };
  const Case cases[] = {{"colliding", false, false}, {"ignored", true, false}, {"ignored later", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TestWorld world(0.02f);
    Physics::IgnoreLayerCollision(3, 4, c.ignoredFromStart);
    GameObject* ground = world.Create("ground");
    ground->layer = 4;
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    GameObject* ball = world.Create("ball");
    ball->layer = 3;
    ball->transform()->SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>();
    auto* log = ball->AddComponent<ContactLog>();
    world.Step(60);
    if (c.ignoredWhileResting) {
      EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
      Physics::IgnoreLayerCollision(3, 4, true);
      world.Step(60);
    }
    const bool through = c.ignoredFromStart || c.ignoredWhileResting;
    EXPECT_EQ(ball->transform()->position().y < -1, through);
    EXPECT_EQ(log->enter, c.ignoredFromStart ? 0 : 1);
    EXPECT_EQ(log->exit, c.ignoredWhileResting ? 1 : 0);
    Physics::IgnoreLayerCollision(3, 4, false);
  }
}

// Only pairs that can report anything are looked at: a trigger needs a body on one side, and a
// trigger that belongs to a body does not hear that body's own colliders.
TEST_F(PhysicsTest, TriggersHearBodiesButNotStaticCollidersOrTheirOwnBody) {
  GameObject* zone = Box("zone", {0, 0, 0}, Vec3(4), 0, /*trigger=*/true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Box("crate", {0, 0, 0});  // static, inside the zone
  GameObject* cart = Ball("cart", {1, 0, 0});
  Body(cart, /*gravity=*/false);
  GameObject* sensor = Object("sensor", {1, 0, 0}, cart->transform());
  auto* sensorBox = sensor->AddComponent<BoxCollider>();
  sensorBox->SetSize(Vec3(2));
  sensorBox->SetIsTrigger(true);
  auto* sensorLog = sensor->AddComponent<ContactLog>();
  tw.Step(3);
  EXPECT_EQ(zoneLog->triggerOthers, (std::vector<std::string>{"cart", "sensor"}));
  // The sensor hears the zone and the crate, never the cart's own ball.
  EXPECT_EQ(sensorLog->triggerOthers, (std::vector<std::string>{"zone", "crate"}));
  EXPECT_EQ(sensorLog->triggerStay, 2 * 2);
}

}  // namespace
}  // namespace engine::physics_test
