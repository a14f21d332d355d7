#include <cmath>

#include "nav_fixture.h"

namespace engine::nav_test {
namespace {

TEST_F(NavTest, AnAgentWalksAroundAWallToItsDestinationAndStaysOnTheMesh) {
  Slab(-15, 15, -15, 15);
  Wall(-8, 8, -0.5f, 0.5f);  // across the straight line
  NavMeshAgent* a = Agent(Vec3(0, 0, -6));
  const Vec3 target(0, 0, 6);
  tw.Step();
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination(target));
  EXPECT_TRUE(a->pathPending());
  EXPECT_TRUE(std::isinf(a->remainingDistance()));
  tw.Step();
  EXPECT_FALSE(a->pathPending());
  // Around the wall's end: farther than the straight 12 m.
  EXPECT_GT(a->remainingDistance(), 2 * std::sqrt(8.0f * 8.0f + 6.0f * 6.0f) - 1.0f);
  EXPECT_GT(glm::length(a->desiredVelocity()), 1.0f);

  float maxSide = 0;
  for (int i = 0; i < 200 && glm::length(a->transform()->position() - target) > 0.3f; ++i) {
    tw.Step();
    const Vec3 p = a->transform()->position();
    maxSide = std::max(maxSide, std::abs(p.x));
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_FALSE(std::abs(p.z) < 0.5f && std::abs(p.x) < 8.0f) << "walked through the wall at " << p.x;
    ASSERT_NEAR(p.y, 0.0f, 0.25f);
  }
  EXPECT_LT(glm::length(a->transform()->position() - target), 0.3f);
  EXPECT_GT(maxSide, 8.0f);
  EXPECT_LT(a->remainingDistance(), 0.3f);
  EXPECT_NEAR(glm::length(a->destination() - target), 0.0f, 0.25f);
}

TEST_F(NavTest, StoppingDistanceHoldsTheAgentShortAndAPushSendsItOnAgain) {
  Slab(-15, 15, -15, 15);
  NavMeshAgent* a = Agent(Vec3(0, 0, -8));
  a->stoppingDistance = 2.0f;
  tw.Step();
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
  tw.StepSeconds(10);
  const float d = glm::length(a->transform()->position() - Vec3(0, 0, 8));
  EXPECT_GT(d, 1.0f);
  EXPECT_LT(d, 2.6f);
  EXPECT_LE(a->remainingDistance(), 2.6f);
  EXPECT_LT(glm::length(a->desiredVelocity()), 0.1f);
  EXPECT_TRUE(a->hasPath());

  a->transform()->SetPosition(Vec3(0, 0, -4));  // pushed back by something else
  tw.StepSeconds(6);
  EXPECT_LT(glm::length(a->transform()->position() - Vec3(0, 0, 8)), 2.6f);
}

TEST_F(NavTest, UpdateSwitchesAndEnablingDecideWhatTheAgentMoves) {
  Slab(-15, 15, -15, 15);
  NavMeshAgent* a = Agent(Vec3(0, 0, 0));
  tw.Step();
  ASSERT_TRUE(a->SetDestination(Vec3(10, 0, 0)));

  // Position off: the agent walks on the mesh, the transform stays.
  a->updatePosition = false;
  a->updateRotation = false;
  const Quat facing = a->transform()->rotation();
  tw.StepSeconds(1);
  EXPECT_NEAR(a->transform()->position().x, 0.0f, 1e-4f);
  EXPECT_GT(a->nextPosition().x, 1.0f);
  EXPECT_GT(a->velocity().x, 1.0f);
  EXPECT_EQ(a->transform()->rotation(), facing);

  // On again, and the transform follows the agent, turning to where it goes (+X: yaw 90).
  a->Warp(Vec3(0, 0, 0));
  a->updatePosition = true;
  a->updateRotation = true;
  tw.StepSeconds(1);
  EXPECT_GT(a->transform()->position().x, 1.0f);
  EXPECT_NEAR(a->transform()->forward().x, 1.0f, 0.05f);

  // Disabled: off the mesh, asks for nothing, and stands still.
  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination(Vec3(-10, 0, 0)));
  const Vec3 at = a->transform()->position();
  tw.StepSeconds(1);
  EXPECT_EQ(a->transform()->position(), at);
  a->SetEnabled(true);
  tw.Step();
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->SetDestination(Vec3(-10, 0, 0)));
  tw.StepSeconds(1);
  EXPECT_LT(a->transform()->position().x, at.x - 1.0f);
}

TEST_F(NavTest, AnotherMoverWinsAndTheAgentSteersFromWhereTheBodyIs) {
  Slab(-15, 15, -15, 15);
  NavMeshAgent* a = Agent(Vec3(0, 0, 0));
  tw.Step();
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 12)));
  tw.Step(2);
  // A mover walks the body at half the desired velocity, as the city's walkers do.
  for (int i = 0; i < 40; ++i) {
    Transform* t = a->transform();
    t->SetPosition(t->position() + a->desiredVelocity() * 0.5f * tw.frameTime());
    tw.Step();
    ASSERT_LT(glm::length(a->nextPosition() - a->transform()->position()), 1e-3f);
  }
  // About half the agent's own pace: 40 frames of 2 s at 1.75 m/s.
  EXPECT_NEAR(a->transform()->position().z, 3.5f, 0.8f);
  // A jump of the body (a warp by other code) is followed too.
  a->transform()->SetPosition(Vec3(8, 0, 0));
  tw.Step();
  EXPECT_LT(glm::length(a->nextPosition() - Vec3(8, 0, 0)), 0.5f);
  EXPECT_TRUE(a->hasPath());
}

TEST_F(NavTest, TheCrowdGrowsPastItsFirstSizeAndEveryAgentKeepsItsDestination) {
  Slab(-40, 40, -40, 40);
  std::vector<NavMeshAgent*> agents;
  auto add = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const int k = static_cast<int>(agents.size());
      agents.push_back(Agent(Vec3(-30.0f + (k % 20) * 3.0f, 0, -30.0f + (k / 20) * 3.0f)));
    }
  };
  add(60);
  tw.Step();
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination(a->transform()->position() + Vec3(0, 0, 20)));
  add(100);  // past the crowd's first 64 places
  tw.Step();
  for (size_t i = 0; i < agents.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(agents[i]->isOnNavMesh());
    EXPECT_EQ(agents[i]->hasPath(), i < 60);
  }
  const float before = agents[0]->transform()->position().z;
  tw.StepSeconds(2);
  EXPECT_GT(agents[0]->transform()->position().z, before + 2.0f);
}

TEST_F(NavTest, ACarvedObstacleIsWalkedAroundAndAMovingOneIsSteeredAround) {
  Slab(-15, 15, -4, 4);  // a street-wide strip
  GameObject* car = tw.Create("car");
  car->transform()->SetPosition(Vec3(0, 0.75f, 0));
  car->transform()->SetEulerAngles(Vec3(0, 90, 0));  // lying along X
  auto* ob = car->AddComponent<NavMeshObstacle>();
  ob->size = Vec3(2.0f, 1.5f, 4.5f);
  ob->carving = true;
  tw.StepSeconds(1);
  EXPECT_TRUE(ob->isCarved());
  // The car covers x -2.25..2.25, z -1..1: a path along z = 0 goes around it.
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(1.5f, 0, 0), hit, 0.5f));
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0, 0, 0.6f), hit, 2.0f));
  EXPECT_GT(std::abs(hit.position.z), 1.0f);

  NavMeshAgent* a = Agent(Vec3(-8, 0, 0));
  tw.Step();
  ASSERT_TRUE(a->SetDestination(Vec3(8, 0, 0)));
  for (int i = 0; i < 200 && a->transform()->position().x < 7.7f; ++i) {
    tw.Step();
    const Vec3 p = a->transform()->position();
    ASSERT_FALSE(std::abs(p.x) < 2.25f && std::abs(p.z) < 1.0f) << "walked into the car at " << p.x << ", " << p.z;
  }
  EXPECT_GT(a->transform()->position().x, 7.7f);

  // Driving off takes the cut away; it is back once the car rests again.
  car->transform()->SetPosition(Vec3(0, 0.75f, 2.0f));
  tw.Step();
  EXPECT_FALSE(ob->isCarved());
  tw.StepSeconds(1);
  EXPECT_TRUE(ob->isCarved());
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(1.5f, 0, -1.5f), hit, 0.2f));

  // Not carving, it is steered around as a body of its size.
  car->transform()->SetPosition(Vec3(0, 0.75f, 0));
  ob->carving = false;
  tw.Step();
  EXPECT_FALSE(ob->isCarved());
  ASSERT_TRUE(a->SetDestination(Vec3(-8, 0, 0)));
  float closest = INFINITY;
  for (int i = 0; i < 200 && a->transform()->position().x > -7.7f; ++i) {
    tw.Step();
    const Vec3 p = a->transform()->position();
    closest = std::min(closest, glm::length(Vec3(p.x, 0, p.z)));
  }
  EXPECT_LT(a->transform()->position().x, -7.7f);
  EXPECT_GT(closest, 2.0f);
}

}  // namespace
}  // namespace engine::nav_test
