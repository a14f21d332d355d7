// Police pursuit: the path finder on road graphs built here (the search widening until it meets a
// node, a node hidden behind a wall passed over, walks through junctions, a walk that ends at a
// missing link or a junction with no way on), and the police car of make_police_car.py on a
// block of roads round the hero: placed at the far end of a path, its officer boarding at once,
// driving the path back, braking within 15 m of the node nearest the hero and letting the officer
// out to fight; the driver rule handing a struck car's agent driver back to its feet.
#include <algorithm>
#include <cmath>
#include <set>

#include "../city/city_fixture.h"
#include "engine/core/random.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/city/ai_agent.h"
#include "game/city/ai_behaviour.h"
#include "game/hero/player_health_manager.h"
#include "game/vehicles/cop_vehicle_ai.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/vehicles/path_finding.h"
#include "game/vehicles/siren_lights.h"
#include "kit/ai_vehicle.h"
#include "kit/car_components.h"
#include "kit/node.h"
#include "kit/ways_control.h"

namespace game::city_test {
namespace {

class Pursuit : public CityTest {
 protected:
  Pursuit() : CityTest(0.05f) {}

  Transform* NodeAt(const std::string& name, const Vec3& at) {
    GameObject* n = tw.Create(name);
    n->layer = LayerMask::NameToLayer("Node");
    n->transform()->SetPosition(at);
    auto* sphere = n->AddComponent<SphereCollider>();
    sphere->SetRadius(0.75f);
    sphere->SetIsTrigger(true);
    n->AddComponent<kit::Node>();
    return n->transform();
  }
  static kit::Node* N(Transform* t) { return t->gameObject()->GetComponent<kit::Node>(); }
  kit::WaysControl* JunctionAt(const std::string& name, const Vec3& at) {
    GameObject* j = tw.Create(name);
    j->transform()->SetPosition(at);
    auto* ways = j->AddComponent<kit::WaysControl>();
    ways->ways = 0;
    return ways;
  }
  static void AddWay(kit::WaysControl* j, Transform* exit) {
    Ref<Transform>* slot[] = {&j->way1, &j->way2, &j->way3, &j->way4};
    *slot[j->ways++] = exit;
  }
  // A chain of `count` nodes from `from` to `to` (ends included), linked along nextNode.
  std::vector<Transform*> Chain(const std::string& name, const Vec3& from, const Vec3& to, int count) {
    std::vector<Transform*> out;
    for (int k = 0; k < count; ++k)
      out.push_back(NodeAt(name + std::to_string(k), from + (to - from) * (static_cast<float>(k) / (count - 1))));
    for (int k = 0; k < count; ++k) {
      if (k > 0) N(out[k])->previousNode = out[k - 1];
      if (k + 1 < count) N(out[k])->nextNode = out[k + 1];
    }
    return out;
  }
  PathFinding* Finder(float radius, int steps) {
    auto* f = tw.Create("PathFinding")->AddComponent<PathFinding>();
    f->nodeDetectionRadius = radius;
    f->pathLength = steps;
    f->nodeLayer = LayerMask::GetMask({"Node"});
    return f;
  }
  // Something to search from: at `at`, facing `facing`.
  Transform* Looker(const Vec3& at, float yaw = 0) {
    GameObject* go = tw.Create("Looker");
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(math::Euler(0, yaw, 0));
    return go->transform();
  }
  static std::vector<std::string> Names(const std::vector<Ref<Transform>>& path) {
    std::vector<std::string> out;
    for (const Ref<Transform>& t : path) out.push_back(t ? t->gameObject()->name : "(none)");
    return out;
  }

  // The hero: a kinematic capsule tagged "Player" with a health that lasts the test.
  GameObject* Hero(const Vec3& at, float yaw) {
    GameObject* hero = tw.Create("Hero");
    hero->SetActive(false);
    hero->tag = "Player";
    hero->layer = LayerMask::NameToLayer("Player");
    hero->transform()->SetPosition(at);
    hero->transform()->SetRotation(math::Euler(0, yaw, 0));
    auto* capsule = hero->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    hero->AddComponent<PlayerHealthManager>()->maxHealth = 100000;
    hero->SetActive(true);
    return hero;
  }

  // A block of roads: four corner junctions, a lane each way along every side (three nodes,
  // keeping right), each junction's exits the first nodes of the lanes leaving it.
  void Block(float halfX, float halfZ) {
    const Vec3 at[] = {{-halfX, 0.5f, -halfZ}, {halfX, 0.5f, -halfZ}, {halfX, 0.5f, halfZ}, {-halfX, 0.5f, halfZ}};
    for (int i = 0; i < 4; ++i) corners.push_back(JunctionAt("Junction" + std::to_string(i), at[i]));
    for (int i = 0; i < 4; ++i) {
      Lane(i, (i + 1) % 4);
      Lane((i + 1) % 4, i);
    }
  }
  void Lane(int a, int b) {
    Transform* ja = corners[a]->transform();
    Transform* jb = corners[b]->transform();
    const Vec3 along = glm::normalize(jb->position() - ja->position());
    const Vec3 right(along.z, 0, -along.x);
    const float clear = 9;
    auto lane = Chain("Lane" + std::to_string(a) + std::to_string(b) + "_", ja->position() + along * clear + right * 2.0f,
                      jb->position() - along * clear + right * 2.0f, 3);
    N(lane.front())->previousNode = ja;
    N(lane.back())->nextNode = jb;
    AddWay(corners[a], lane.front());
  }

  template <class F>
  bool StepUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.05f); ++i) {
      if (done()) return true;
      tw.Step();
    }
    return done();
  }

  std::vector<kit::WaysControl*> corners;
};

TEST_F(Pursuit, TheSearchWidensUntilItMeetsANodeAndPassesOverOneOutOfSight) {
  Ground(400);
  PathFinding* finder = Finder(1, 5);
  Transform* from = Looker({0, 0, 0});
  EXPECT_EQ(finder->FindNode(from), nullptr) << "no node in the scene";
  EXPECT_EQ(finder->lastRadius(), PathFinding::kLargestRadius) << "it widened as far as it goes, and stopped";
  EXPECT_TRUE(finder->GetPathNodes(from, true).empty());

  // 30 m ahead: 1, 2, 4, 8, 16 m meet nothing, 32 m does.
  Transform* far = NodeAt("Far", {0, 0.5f, 30});
  tw.Step();
  EXPECT_EQ(finder->FindNode(from), far);
  EXPECT_FLOAT_EQ(finder->lastRadius(), 32);

  // Two nodes in reach, one of them behind a wall: whichever the query meets first, the one in
  // sight is taken.
  Transform* hidden = NodeAt("Hidden", {-6, 0.5f, 4});
  GameObject* wall = tw.Create("Wall");
  wall->transform()->SetPosition({-3, 2, 3});
  wall->AddComponent<BoxCollider>()->SetSize({0.5f, 4, 4});
  Transform* seen = NodeAt("Seen", {6, 0.5f, 4});
  finder->nodeDetectionRadius = 9;
  tw.Step();
  EXPECT_EQ(finder->FindNode(from), seen);
  (void)hidden;
}

TEST_F(Pursuit, WalksFollowTheRoadOutOfJunctionsAndEndWhereThereIsNoWayOn) {
  Ground(400);
  // Road A runs east from junction J0 to a dead end; road D leaves J0 north.
  kit::WaysControl* j0 = JunctionAt("J0", {0, 0.5f, 0});
  auto a = Chain("A", {10, 0.5f, 0}, {40, 0.5f, 0}, 4);
  auto d = Chain("D", {0, 0.5f, 10}, {0, 0.5f, 40}, 4);
  N(a.front())->previousNode = j0->transform();
  N(d.front())->previousNode = j0->transform();
  PathFinding* finder = Finder(1.5f, 10);
  Transform* atA3 = Looker({40, 0, -2});  // at the far end of A, looking at it
  Transform* atA0 = Looker({10, 0, -2});
  tw.Step();

  struct Case {
    const char* what;
    std::vector<Transform*> ways;  // of J0
    Transform* from;
    bool otherSide;
    std::vector<std::string> path;
  };
  const Case cases[] = {
      {"back along A, out of J0 by the other way, and on away from it", {a[0], d[0]}, atA3, false,
       {"A3", "A2", "A1", "A0", "J0", "D0", "D1", "D2", "D3"}},
      {"a junction of one way takes it, even back where the walk came from", {a[0]}, atA3, false,
       {"A3", "A2", "A1", "A0", "J0", "A0"}},
      {"with more ways, none but the way back: the path ends", {a[0], nullptr}, atA3, false,
       {"A3", "A2", "A1", "A0", "J0"}},
      {"along A to its dead end: an absent link ends the path", {a[0], d[0]}, atA0, true, {"A0", "A1", "A2", "A3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    j0->ways = 0;
    j0->way1 = j0->way2 = j0->way3 = j0->way4 = nullptr;
    for (Transform* w : c.ways) {
      if (w) {
        AddWay(j0, w);
      } else {
        ++j0->ways;  // a way that is not there
      }
    }
    for (int draw = 0; draw < 12; ++draw) {  // the exits are drawn: never the way back
      Random::InitState(100 + draw);
      std::vector<std::string> path = Names(finder->GetPathNodes(c.from, c.otherSide));
      if (c.path.size() > 6 && path.size() > c.path.size()) path.resize(c.path.size());  // D's dead end
      EXPECT_EQ(path, c.path);
    }
  }
}

TEST_F(Pursuit, APoliceCarDrivesThePathBackToTheHeroBrakesAndLetsItsOfficerOut) {
  Random::InitState(5);
  Ground(400);
  Population({0, 3, -60});
  GameObject* view = tw.Create("View");
  view->tag = "MainCamera";
  view->AddComponent<Camera>();
  Block(55, 40);
  // On the pavement south of the block's south side, facing the road.
  GameObject* hero = Hero({0, 0, -46}, 0);
  PathFinding* finder = Finder(8, 12);
  tw.Step();

  GameObject* car = Instantiate(Asset<Template>("templates/vehicles/police_car.json"));
  auto* cop = car->GetComponent<CopVehicleAI>();
  auto* agent = car->GetComponent<kit::AIVehicle>();
  auto* fixtures = car->GetComponent<kit::CarComponents>();
  ASSERT_TRUE(cop && agent && fixtures);
  Transform* first = finder->lastNearestNode();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cop->first(), first) << "the path starts at the node nearest the hero";
  EXPECT_LT(math::Distance(first->position(), hero->transform()->position()), 10.0f);
  ASSERT_NE(agent->currentNode.get(), nullptr);
  const Vec3 offset = car->transform()->position() - agent->currentNode->position();
  EXPECT_FLOAT_EQ(offset.y, 2) << "dropped onto the path's far end";
  for (float v : {offset.x, offset.z}) {
    EXPECT_EQ(v, std::round(v));
    EXPECT_GE(v, -2);
    EXPECT_LE(v, 1);
  }
  EXPECT_GT(math::Distance(car->transform()->position(), first->position()), 3 * CopVehicleAI::kStopDistance)
      << "down the road";
  const size_t pathLeft = cop->nodes.size();
  ASSERT_GT(pathLeft, 4u);

  // Its officer boards at once and drives; the siren loops and the lamps flash in turn.
  auto* officer = cop->driver->GetComponent<DriveVehicle>();
  auto* behaviour = cop->driver->GetComponent<AIBehaviour>();
  ASSERT_TRUE(officer && behaviour);
  for (Transform* t : {car->transform(), cop->driver.get()})
    EXPECT_GT(t->GetComponent<DistanceCleanup>()->clearDistance, 200.0f) << "not cleaned up before its path is driven";
  ASSERT_TRUE(StepUntil([&] { return officer->seated(); }, 10)) << "boarded through the car's steps";
  EXPECT_TRUE(fixtures->driving);
  EXPECT_EQ(fixtures->driver.get(), cop->driver.get());
  EXPECT_TRUE(agent->horn->loop && agent->horn->isPlaying());
  auto* lamps = car->GetComponent<SirenLights>();
  int flashes = 0;
  for (int frame = 0; frame < 40; ++frame) {  // 2 s
    const bool even = lamps->evenLit();
    tw.Step();
    flashes += lamps->evenLit() != even;
  }
  EXPECT_NEAR(flashes, 2 / lamps->interval, 1);

  // It drives the path back, taking the nodes off it, until it is within 15 m of the first.
  ASSERT_TRUE(StepUntil([&] { return agent->forceBrake; }, 60)) << "never came near the hero";
  EXPECT_LT(math::Distance(car->transform()->position(), first->position()), CopVehicleAI::kStopDistance);
  EXPECT_LT(cop->nodes.size(), pathLeft);
  EXPECT_TRUE(cop->stopping());
  EXPECT_EQ(behaviour->agentCurrentState, AgentState::Normal);

  // Braked: 2 s, then 1 s more, and the officer is ordered out.
  tw.StepSeconds(2.9f);
  EXPECT_TRUE(officer->seated()) << "still in the car after 2.9 s";
  tw.StepSeconds(0.3f);
  EXPECT_FALSE(officer->seated()) << "ordered out at 3 s";
  EXPECT_EQ(agent->vehicleStatus, kit::VehicleStatus::EmptyOn);
  // 3 s later it goes for the hero, out of the car with its parts on again.
  tw.StepSeconds(2.6f);
  EXPECT_EQ(behaviour->agentCurrentState, AgentState::Normal);
  tw.StepSeconds(0.3f);
  EXPECT_NE(behaviour->agentCurrentState, AgentState::Normal) << "sent after the hero at 6 s";
  ASSERT_TRUE(StepUntil([&] { return !officer->gettingOnCar; }, 6));
  EXPECT_EQ(cop->driver->parent(), nullptr);
  EXPECT_FALSE(cop->driver->GetComponent<Rigidbody>()->isKinematic());
  auto* v = car->GetComponent<RaycastVehicle>();
  EXPECT_LT(std::abs(v->forwardSpeed()), 0.3f) << "the car stays braked";
  const float before = math::Distance(cop->driver->position(), hero->transform()->position());
  tw.StepSeconds(3);
  // It walks up to its pistol's reach, where it stops to shoot.
  const float after = math::Distance(cop->driver->position(), hero->transform()->position());
  EXPECT_LT(after, before - 0.3f) << "the officer comes for the hero";
  EXPECT_LT(after, std::max(before - 1.0f, behaviour->minDistanceForWeaponAttack)) << "as far as its pistol's reach";
}

TEST_F(Pursuit, WithoutAPathFinderTheCarStaysAndABrokenDriverIsPassedOver) {
  Ground(400);
  Hero({0, 0, -46}, 0);
  tw.Step();
  // No path finder: where the template put it, no first node, never braking.
  GameObject* car = Instantiate(Asset<Template>("templates/vehicles/police_car.json"), Vec3(50, 0.05f, 50),
                                Quat(1, 0, 0, 0));
  auto* cop = car->GetComponent<CopVehicleAI>();
  EXPECT_EQ(cop->first(), nullptr);
  EXPECT_TRUE(cop->nodes.empty());
  tw.StepSeconds(1);
  EXPECT_NEAR(car->transform()->position().x, 50, 0.5f);
  EXPECT_FALSE(car->GetComponent<kit::AIVehicle>()->forceBrake);

  // A path finder and a node by the hero, and a car whose officer is gone by the time it stops,
  // and one whose driver has no behaviour: each runs its stop sequence to the end.
  NodeAt("ByTheHero", {0, 0.5f, -40});
  Finder(8, 4);
  tw.Step();
  for (bool gone : {true, false}) {
    SCOPED_TRACE(gone ? "officer gone" : "no behaviour");
    GameObject* other = Instantiate(Asset<Template>("templates/vehicles/police_car.json"));
    auto* c = other->GetComponent<CopVehicleAI>();
    ASSERT_NE(c->first(), nullptr);
    GameObject* driver = c->driver->gameObject();
    if (gone)
      Destroy(driver);
    else
      Destroy(driver->GetComponent<AIBehaviour>());
    tw.StepSeconds(8);
    EXPECT_TRUE(c->stopping());
    EXPECT_TRUE(other->GetComponent<kit::AIVehicle>()->forceBrake);
    Destroy(other);
    tw.Step();
  }
  Destroy(car);
}

TEST_F(Pursuit, TheDriverRuleHandsAStruckCarsAgentDriverBackToItsFeet) {
  Ground(400);
  Population({0, 3, -60});
  Hero({0, 0, -60}, 0);
  tw.Step();
  GameObject* car = Instantiate(Asset<Template>("templates/vehicles/police_car.json"), Vec3(0, 0.05f, 0),
                                Quat(1, 0, 0, 0));
  auto* cop = car->GetComponent<CopVehicleAI>();
  auto* officer = cop->driver->GetComponent<DriveVehicle>();
  auto* behaviour = cop->driver->GetComponent<AIBehaviour>();
  auto* fixtures = car->GetComponent<kit::CarComponents>();
  auto* agent = car->GetComponent<kit::AIVehicle>();
  ASSERT_TRUE(StepUntil([&] { return officer->seated(); }, 10)) << "an agent boards at once";
  tw.Step(2);
  EXPECT_EQ(agent->vehicleStatus, kit::VehicleStatus::AI);
  Transform* driver = cop->driver.get();

  car->GetComponent<VehicleHealthManager>()->GetDamage(1, nullptr);  // a hit: no longer driven
  EXPECT_FALSE(fixtures->driving);
  ASSERT_TRUE(StepUntil([&] { return !fixtures->driver; }, 1)) << "the fixtures forget their driver";
  EXPECT_NE(behaviour->agentCurrentState, AgentState::Normal) << "sent after the hero";
  EXPECT_TRUE(StepUntil([&] { return !officer->seated(); }, 3)) << "ordered out, once seated";
  ASSERT_TRUE(StepUntil([&] { return !officer->gettingOnCar; }, 6));
  EXPECT_EQ(driver->parent(), nullptr);
  EXPECT_FALSE(driver->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(driver->GetComponent<AIAgent>()->enabled());
}

TEST_F(Pursuit, TheDispatchSendsThePoliceCarAndItsWreckCountsDownThePoliceCars) {
  Ground(400);
  Population({0, 3, -60});
  Hero({0, 0, -46}, 0);
  WantedLevelData row;
  row.killsRequiredToGainThisLevel = 1;
  row.numberOfCopVehicles = 1;
  row.coolDownTime = 1000;
  wanted->wantedLevelData = {row};
  wanted->maxWantedLevel = 1;
  wanted->maxCopVehiclesInScene = 1;
  wanted->copVehicles = {Asset<Template>("templates/vehicles/police_car.json")};
  tw.Step();
  wanted->UpdateWantedLevel();
  tw.Step();
  std::vector<CopVehicleAI*> cars = tw.world().FindObjectsOfType<CopVehicleAI>();
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_EQ(wanted->currentNumberOfCopVehiclesInScene, 1);
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 1);
  const int traffic = population->currentVehicles;
  tw.StepSeconds(1);
  cars[0]->GetComponent<VehicleHealthManager>()->GetDamage(1000, nullptr);
  EXPECT_EQ(wanted->currentNumberOfCopVehiclesInScene, 0);
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 0) << "its officer died in it";
  EXPECT_EQ(population->currentVehicles, traffic);
}

}  // namespace
}  // namespace game::city_test
