// The navigation-mesh walker on the real pedestrian templates: people wander (a new destination
// whenever the agent comes to rest) and keep to the mesh; an aggressive one goes after its
// target only outside state Normal; a random point with no mesh near keeps the destination;
// a vehicle kills only above 10 m/s.
#include <cmath>
#include <set>

#include "city_fixture.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/city/ai_behaviour.h"
#include "game/city/ai_character_control.h"

namespace game::city_test {
namespace {

// The fixture lays no ground itself. Tests that need a mesh lay their slabs before calling
// Population or creating a pedestrian, and the last test leaves them out on purpose.
class Walker : public CityTest {
 protected:
  Walker() : CityTest(0.05f) {}

  // A static slab whose top is at `top`, spanning x0..x1 and z0..z1.
  void Slab(float x0, float x1, float z0, float z1, float top = 0, float thickness = 0.5f) {
    // The centre lies half the thickness below the top: with the defaults it is at -0.25 and the
    // slab fills -0.5 to 0.
    GameObject* go = tw.Create("Slab");
    go->layer = LayerMask::NameToLayer("Ground");
    go->transform()->SetPosition({(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2});
    go->AddComponent<BoxCollider>()->SetSize({x1 - x0, thickness, z1 - z0});
  }

  // Gives null when the template cannot be instantiated or carries no AICharacterControl, so
  // callers assert on the result before using it.
  AICharacterControl* Pedestrian(const Vec3& at, const std::string& look = "casual") {
    GameObject* go = Instantiate(Asset<Template>("templates/people/pedestrian_" + look + ".json"), at, Quat(1, 0, 0, 0));
    return go ? go->GetComponent<AICharacterControl>() : nullptr;
  }

  // Height is left out because the body and the mesh may differ a little in y without the walker
  // being in the wrong place.
  static float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }
};

TEST_F(Walker, APedestrianWandersFromPointToPointAndStaysOnTheMesh) {
  Slab(-12, 12, -12, 12);
  Population();
  AICharacterControl* walker = Pedestrian({0, 0, 0});
  ASSERT_NE(walker, nullptr);
  tw.Step();
  ASSERT_TRUE(walker->agent);
  // The agent sits on an object of its own, apart from the body. It plans the path while the body
  // does the walking, which is why the loop below checks that the two stay together.
  EXPECT_EQ(walker->agent->gameObject()->name, "Navigator");
  EXPECT_FALSE(walker->agent->updateRotation);
  EXPECT_TRUE(walker->aiBehaviour);
  EXPECT_EQ(walker->aiBehaviour->agentBehaviour, AgentBehaviour::Normal);

  std::set<std::pair<int, int>> destinations;
  float farthest = 0;
  Transform* body = walker->transform();
  // 1200 frames of 0.05 s make 60 s.
  for (int i = 0; i < 1200; ++i) {  // a minute
    tw.Step();
    const Vec3 p = body->position();
    ASSERT_LT(std::abs(p.x), 12.0f) << "walked off the slab at frame " << i;
    ASSERT_LT(std::abs(p.z), 12.0f) << "walked off the slab at frame " << i;
    ASSERT_GT(p.y, -0.5f);
    EXPECT_LT(Flat(walker->agent->transform()->position(), p), 0.15f) << "the agent left the body";  // a frame's step at most
    farthest = std::max(farthest, Flat(p, Vec3(0.0f)));
    if (walker->agent->hasPath()) {
      const Vec3 d = walker->agent->destination();
      EXPECT_LT(std::abs(d.x), 12.0f);
      EXPECT_LT(std::abs(d.z), 12.0f);
      // Rounded to 0.1 m so that one destination counts once despite float noise: x = 3.42 is
      // stored as 34.
      destinations.insert({static_cast<int>(std::round(d.x * 10)), static_cast<int>(std::round(d.z * 10))});
    }
  }
  EXPECT_FALSE(walker->handledByExternalScript);
  EXPECT_GE(destinations.size(), 3u) << "a new destination each time it came to rest";
  EXPECT_GT(farthest, 3.0f) << "it walked";
  // The box of the mesh: the slab's top, short of its edges by about the agents' width.
  EXPECT_NEAR(walker->minBoundsPoint.x, -12, 1.0f);
  // The mesh stops short of the slab's edge, so a metre of slack is allowed on 12.
  EXPECT_NEAR(walker->maxBoundsPoint.z, 12, 1.0f);
  EXPECT_NEAR(walker->minBoundsPoint.y, 0, 0.5f);
  // boundsSize is the diagonal of the box. A flat square of 23 m would give about 32.5.
  EXPECT_NEAR(walker->boundsSize, glm::length(walker->maxBoundsPoint - walker->minBoundsPoint), 1e-4f);
}

TEST_F(Walker, RandomPointsLieOnTheWalkableMeshOrKeepTheDestination) {
  // A wide ground and a tall tower top far above it: most points drawn in the mesh's box lie
  // in the air, far from any of the mesh.
  Slab(-10, 10, -10, 10);
  // Top 40 and thickness 40 make a column from y = 0 to 40 on one corner of the ground. It
  // stretches the mesh's box to 40 m in height, nearly all of it empty air.
  Slab(6, 10, 6, 10, 40, 40);
  Population();
  AICharacterControl* walker = Pedestrian({-5, 0, -5});
  ASSERT_NE(walker, nullptr);
  tw.Step(2);
  ASSERT_TRUE(walker->agent);
  // Keeps the walker from picking destinations of its own, so any change to the destination during
  // the loop would come from GetRandomTargetPoint.
  walker->doNotMove = true;
  ASSERT_TRUE(walker->agent->SetDestination({-4, 0, 4}));
  tw.Step();
  // Read back from the agent rather than taken as (-4, 0, 4), since the comparison below allows a
  // difference of just 1e-5.
  const Vec3 kept = walker->agent->destination();
  int onMesh = 0, keptCount = 0;
  for (int i = 0; i < 300; ++i) {
    const Vec3 p = walker->GetRandomTargetPoint();
    ASSERT_GE(p.x, walker->minBoundsPoint.x - 0.01f);
    ASSERT_LE(p.x, walker->maxBoundsPoint.x + 0.01f);
    ASSERT_GE(p.z, walker->minBoundsPoint.z - 0.01f);
    ASSERT_LE(p.z, walker->maxBoundsPoint.z + 0.01f);
    // A miss is recognised by the current destination coming back. A random point landing this
    // close to it by chance is practically ruled out.
    if (glm::length(p - kept) < 1e-5f) {
      ++keptCount;
      continue;
    }
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.05f, 1)) << "off the walkable mesh";
    ++onMesh;
  }
  EXPECT_GT(walker->maxBoundsPoint.y, 39.0f);
  EXPECT_GT(onMesh, 0);
  EXPECT_GT(keptCount, 0);
  // After 300 calls the destination is unchanged: GetRandomTargetPoint returns a point and leaves
  // setting it to the caller.
  EXPECT_NEAR(glm::length(walker->agent->destination() - kept), 0, 1e-5f);

  // MuckAbout at rest: a miss leaves the destination as it was, a hit replaces it.
  walker->agent->ResetPath();
  walker->doNotMove = false;
  // 200 frames give room for many misses before a point is found.
  tw.StepSeconds(10);
  EXPECT_TRUE(walker->agent->hasPath()) << "tried again until a point was found";
}

TEST_F(Walker, ItGoesAfterItsTargetOnlyWhenAggressiveAndNotNormal) {
  Slab(-15, 15, -15, 15);
  Population();
  Transform* hero = Attacker({8, 0, 8});
  struct Case {
    AgentBehaviour disposition;
    AgentState state;
    bool goesToTarget;
  };
  // Both conditions have to hold. The Normal disposition with RunTowards shows that the state
  // alone is not enough, and the first row shows the same for the disposition.
  const Case cases[] = {
      {AgentBehaviour::Aggressive, AgentState::Normal, false},
      {AgentBehaviour::Aggressive, AgentState::RunTowards, true},
      {AgentBehaviour::Aggressive, AgentState::Insane, true},
      {AgentBehaviour::Normal, AgentState::RunTowards, false},
      {AgentBehaviour::Normal, AgentState::Normal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.disposition) * 10 + static_cast<int>(c.state));
    AICharacterControl* walker = Pedestrian({-8, 0, -8});
    ASSERT_NE(walker, nullptr);
    // The walker looks up its AIBehaviour when it starts, so the pointer can be read after this
    // step and not before.
    tw.Step();
    AIBehaviour* behaviour = walker->aiBehaviour.get();
    ASSERT_NE(behaviour, nullptr);
    behaviour->agentBehaviour = c.disposition;
    behaviour->agentCurrentState = c.state;
    // Set in the negative cases too, so that they wander because of their disposition or state and
    // not for want of a target.
    behaviour->target = hero;
    tw.Step(3);
    EXPECT_EQ(walker->handledByExternalScript, c.goesToTarget);
    ASSERT_TRUE(walker->agent->hasPath());
    const float toHero = Flat(walker->agent->destination(), hero->position());
    if (c.goesToTarget) {
      EXPECT_LT(toHero, 0.3f);
      EXPECT_NEAR(walker->agent->stoppingDistance, AICharacterControl::kStoppingDistance, 1e-6f);
    } else {
      // A random point could fall this close by chance, but the circle covers about 0.28 of some
      // 900 square metres, roughly 1 in 3000.
      EXPECT_GT(toHero, 0.3f) << "wanders like a pedestrian";
    }
    tw.Step(60);
    if (c.goesToTarget) {
      // From (-8, -8) to (8, 8) is 22.6 m, so being under 17 means it has covered more than 5 m
      // towards the hero.
      EXPECT_LT(Flat(walker->transform()->position(), hero->position()), 17.0f);
    }
    // Takes this walker out of the way of the next, which starts in the same corner.
    walker->gameObject()->SetActive(false);
  }
}

TEST_F(Walker, AVehicleKillsItOnlyFasterThanTenMetresASecond) {
  Slab(-10, 10, -10, 10);
  Population();
  // Exactly 10 is not above the limit and 10.05 is, which pins the comparison as strict.
  for (float speed : {10.0f, 10.05f}) {
    SCOPED_TRACE(speed);
    AICharacterControl* walker = Pedestrian({0, 0, 0});
    ASSERT_NE(walker, nullptr);
    tw.Step();
    GameObject* person = walker->gameObject();
    Ref<AICharacterControl> alive = walker;
    Ref<NavMeshAgent> agent = walker->agent;
    GameObject* car = tw.Create("Car");
    car->tag = "Vehicle";
    // Held 5 m up and without gravity, the car never touches the person. The hit that counts is
    // the one handed over by hand below.
    car->transform()->SetPosition({0, 5, 0});
    auto* box = car->AddComponent<BoxCollider>();
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({speed, 0, 0});
    Collision hit;
    hit.collider = box;
    hit.rigidbody = body;
    hit.transform = car->transform();
    hit.gameObject = car;
    walker->OnCollisionEnter(hit);
    // Destroyed components go at the end of a frame, so the Refs are tested after a step.
    tw.Step();
    const bool dies = speed > 10;
    // Death removes the walker component and its agent, while the person stays in the world as a
    // body. That is why its other components can still be read.
    EXPECT_EQ(static_cast<bool>(alive), !dies);
    EXPECT_EQ(static_cast<bool>(agent), !dies);
    // The main body freezes as the ragdoll's hips are released. Alive, it is the other way round.
    EXPECT_EQ(person->GetComponent<Rigidbody>()->isKinematic(), dies);
    EXPECT_EQ(person->GetComponent<Animator>()->enabled(), !dies);
    EXPECT_EQ(person->GetComponent<ThirdPersonCharacter>()->enabled(), !dies);
    auto* hips = person->GetComponent<NPCHealthManager>()->root.get();
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->GetComponent<Rigidbody>()->isKinematic(), !dies) << "the ragdoll goes free";
    person->SetActive(false);
    car->SetActive(false);
  }
}

TEST_F(Walker, AWalkerWithoutAgentBehaviourOrMeshStands) {
  Population();  // no ground: no mesh
  AICharacterControl* noMesh = Pedestrian({0, 0, 0});
  ASSERT_NE(noMesh, nullptr);
  // With no ground underneath, a body left to physics would fall and the position checks would
  // fail for the wrong reason.
  noMesh->GetComponent<Rigidbody>()->SetIsKinematic(true);
  tw.Step();
  const Vec3 at = noMesh->transform()->position();
  EXPECT_NEAR(glm::length(noMesh->GetRandomTargetPoint() - noMesh->agent->destination()), 0, 1e-5f);
  // The size stays negative until a mesh has been measured, which tells "no mesh" apart from a
  // real box.
  EXPECT_LT(noMesh->boundsSize, 0) << "nothing measured without a mesh";

  AICharacterControl* noAgent = Pedestrian({5, 0, 0});
  AICharacterControl* noBehaviour = Pedestrian({-5, 0, 0});
  ASSERT_TRUE(noAgent && noBehaviour);
  for (AICharacterControl* w : {noAgent, noBehaviour}) w->GetComponent<Rigidbody>()->SetIsKinematic(true);
  // Both parts are removed before these two walkers see their first frame, so they have to start
  // up without them as well as run without them.
  DestroyImmediate(noAgent->transform()->Find("Navigator")->gameObject());
  DestroyImmediate(noBehaviour->GetComponent<AIBehaviour>());
  tw.StepSeconds(2);
  EXPECT_NEAR(glm::length(noMesh->transform()->position() - at), 0, 1e-4f);
  EXPECT_NEAR(noAgent->transform()->position().x, 5, 1e-4f);
  EXPECT_NEAR(noBehaviour->transform()->position().x, -5, 1e-4f);
}

}  // namespace
}  // namespace game::city_test
