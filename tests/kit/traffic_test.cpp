// Traffic on a small road network built here: a loop of two-way roads with a road across its
// middle (four corners, two T-junctions), every road a lane each way. The game's car templates
// drive it: they follow the nodes, leave junctions by real exits (never back the way they
// came), keep to their lane, keep out of each other, stop for people in front and behind a
// stopped car, and stand still when braked, parked or no longer driven.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/data/content.h"
#include "engine/data/instantiate.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/render_types.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/car_components.h"
#include "kit/node.h"
#include "kit/player_camera.h"
#include "kit/vehicle_control.h"
#include "kit/vehicle_route.h"
#include "kit/ways_control.h"

namespace kit {
namespace {
using namespace engine;

constexpr float kLane = 2.0f;       // lane centre right of the road's centre line
constexpr float kClearance = 8.0f;  // first and last node this far from a junction

class TrafficTest : public ::testing::Test {
 protected:
  TrafficTest() : tw(0.02f) {}

  void SetUp() override {
    oldRoot_ = Content::Root();
    Content::SetRoot(std::getenv("SKYHOOK_CONTENT") ? std::getenv("SKYHOOK_CONTENT") : "content");
    LoadLayerNames();
    game::RegisterAllTypes();  // the cars are the game's templates, which burn as well
    Random::InitState(7);
    GameObject* ground = tw.Create("Ground");
    ground->layer = LayerMask::NameToLayer("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({300, 1, 300});
  }
  void TearDown() override { Content::SetRoot(oldRoot_); }

  // The network: junctions, and per road a lane each way of three nodes.
  void BuildLoop() {
    const Vec3 at[] = {{-40, 0.5f, -30}, {40, 0.5f, -30}, {40, 0.5f, 30}, {-40, 0.5f, 30}, {0, 0.5f, -30}, {0, 0.5f, 30}};
    for (int i = 0; i < 6; ++i) {
      GameObject* j = tw.Create("Junction" + std::to_string(i));
      j->transform()->SetPosition(at[i]);
      junctions.push_back(j->AddComponent<WaysControl>());
      junctions.back()->ways = 0;
    }
    for (auto& r : roads_) {
      Lane(r[0], r[1]);
      Lane(r[1], r[0]);
    }
  }

  // How far `p` is from the centre line of the nearest road, flat.
  float FromRoads(const Vec3& p) const {
    float best = 1e9f;
    for (const auto& r : roads_) {
      const Vec3 a = junctions[r[0]]->transform()->position(), b = junctions[r[1]]->transform()->position();
      const Vec3 ab(b.x - a.x, 0, b.z - a.z), ap(p.x - a.x, 0, p.z - a.z);
      const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      best = std::min(best, glm::length(ap - ab * t));
    }
    return best;
  }

  void Lane(int a, int b) {
    Transform* ja = junctions[a]->transform();
    Transform* jb = junctions[b]->transform();
    const Vec3 pa = ja->position(), pb = jb->position();
    const float length = glm::length(pb - pa);
    const Vec3 along = (pb - pa) / length;
    const Vec3 right(along.z, 0, -along.x);
    std::vector<Node*> lane;
    for (int k = 0; k < 3; ++k) {
      const float t = kClearance + (length - 2 * kClearance) * k / 2.0f;
      GameObject* n = tw.Create("Node" + std::to_string(a) + "_" + std::to_string(b) + "_" + std::to_string(k));
      n->layer = LayerMask::NameToLayer("Node");
      n->transform()->SetPosition(pa + along * t + right * kLane);
      auto* sphere = n->AddComponent<SphereCollider>();
      sphere->SetRadius(0.75f);
      sphere->SetIsTrigger(true);
      lane.push_back(n->AddComponent<Node>());
    }
    for (int k = 0; k < 3; ++k) {
      lane[k]->previousNode = k > 0 ? lane[k - 1]->transform() : ja;
      lane[k]->nextNode = k < 2 ? lane[k + 1]->transform() : jb;
      lanes[lane[k]->transform()] = lane;
    }
    WaysControl* leaving = junctions[a];
    leaving->ways += 1;
    (leaving->ways == 1 ? leaving->way1 : leaving->ways == 2 ? leaving->way2 : leaving->ways == 3 ? leaving->way3
                                                                                                 : leaving->way4) =
        lane[0]->transform();
    firstNodes.push_back(lane[0]);
  }

  // A car of the game's templates on `lane`, between its nodes k and k + 1, sent off as traffic.
  GameObject* Car(const std::string& look, Node* onLane, int k, bool drive = true,
                  VehicleStatus status = VehicleStatus::AI) {
    const std::vector<Node*>& lane = lanes.at(onLane->transform());
    const Vec3 from = lane[k]->transform()->position(), to = lane[k + 1]->transform()->position();
    const Vec3 dir = glm::normalize(to - from);
    const std::string path = "templates/vehicles/" + look + ".json";
    GameObject* car = Instantiate(AssetRef<Template>(path, AssetLoaders::Load<Template>(path)),
                                  Vec3(from.x, 0.05f, from.z) + dir * 2.0f,
                                  math::LookRotation(dir));
    auto* agent = car->GetComponent<AIVehicle>();
    agent->vehicleStatus = status;
    agent->currentNode = lane[k + 1]->transform();
    agent->lastNode = lane[k]->transform();
    if (auto* f = car->GetComponent<CarComponents>()) f->driving = drive;
    if (auto* f = car->GetComponent<BikeComponents>()) f->driving = drive;
    return car;
  }

  void Run(float seconds) { tw.Step(static_cast<int>(std::lround(seconds / 0.02f))); }

  static bool IsExitOf(const WaysControl& j, const Transform* t) {
    for (int k = 1; k <= j.ways; ++k)
      if (j.Way(k).get() == t) return true;
    return false;
  }

  static constexpr int roads_[7][2] = {{0, 4}, {4, 1}, {1, 2}, {2, 5}, {5, 3}, {3, 0}, {4, 5}};
  engine::testing::TestWorld tw;
  std::vector<WaysControl*> junctions;
  std::vector<Node*> firstNodes;
  std::map<const Transform*, std::vector<Node*>> lanes;
  std::filesystem::path oldRoot_;
};

TEST_F(TrafficTest, CarsFollowTheRoadsTakeRealExitsKeepToTheirLanesAndKeepApart) {
  BuildLoop();
  const char* looks[] = {"car_sedan_red", "car_sedan_blue", "car_sedan_white", "car_van_yellow"};
  std::vector<GameObject*> cars;
  for (size_t i = 0; i < 6; ++i) cars.push_back(Car(looks[i % 4], firstNodes[i * 2 % firstNodes.size()], 0));

  struct Track {
    Ref<Transform> current;
    Ref<Transform> previous;
    int nodes = 0;
    std::set<const Transform*> exitsTaken;
  };
  std::vector<Track> tracks(cars.size());
  for (size_t i = 0; i < cars.size(); ++i) tracks[i].current = cars[i]->GetComponent<AIVehicle>()->currentNode;
  std::set<const WaysControl*> junctionsPassed;
  float worstLane = 0, closest = 1e9f, worstRoad = 0;

  for (int step = 0; step < 90 * 50; ++step) {
    tw.Step();
    for (size_t i = 0; i < cars.size(); ++i) {
      auto* agent = cars[i]->GetComponent<AIVehicle>();
      Track& tr = tracks[i];
      Transform* now = agent->currentNode.get();
      ASSERT_NE(now, nullptr) << cars[i]->name << " lost its way at step " << step;
      if (now != tr.current.get()) {
        // The step from the node reached to the new one is a link of the graph.
        Transform* reached = tr.current.get();
        if (Node* n = reached->gameObject()->GetComponent<Node>()) {
          EXPECT_EQ(now, n->nextNode.get()) << "from " << reached->gameObject()->name;
        } else {
          WaysControl* j = reached->gameObject()->GetComponent<WaysControl>();
          ASSERT_NE(j, nullptr);
          EXPECT_TRUE(IsExitOf(*j, now)) << now->gameObject()->name << " is no exit of " << j->gameObject()->name;
          // Not back the way it came: the exit's lane does not end where the car came from.
          const Transform* cameFrom = lanes.at(tr.previous.get()).front()->previousNode.get();
          EXPECT_NE(lanes.at(now).back()->nextNode.get(), cameFrom) << "U-turn at " << j->gameObject()->name;
          junctionsPassed.insert(j);
          tr.exitsTaken.insert(now);
        }
        tr.previous = tr.current;
        tr.current = now;
        ++tr.nodes;
      }
      // Within its lane between two nodes of one road (junction turns aside).
      Transform* last = agent->lastNode.get();
      if (last && last->gameObject()->GetComponent<Node>() && now->gameObject()->GetComponent<Node>()) {
        const Vec3 a = last->position(), b = now->position(), p = cars[i]->transform()->position();
        const Vec3 d = glm::normalize(Vec3(b.x - a.x, 0, b.z - a.z));
        const Vec3 off = Vec3(p.x - a.x, 0, p.z - a.z);
        const float lateral = std::abs(off.x * d.z - off.z * d.x);
        const float along = glm::dot(off, d);
        if (along > 3 && along < glm::length(Vec3(b.x - a.x, 0, b.z - a.z)) - 3) worstLane = std::max(worstLane, lateral);
      }
      // On the roads: through a turn too, never far off the centre line of one of them (a turn
      // cut straight across would cross the corner between them).
      worstRoad = std::max(worstRoad, FromRoads(cars[i]->transform()->position()));
      // On its wheels.
      ASSERT_GT(glm::dot(cars[i]->transform()->up(), Vec3(0, 1, 0)), 0.9f) << cars[i]->name << " overturned";
      for (size_t k = i + 1; k < cars.size(); ++k)
        closest = std::min(closest, glm::length(cars[i]->transform()->position() - cars[k]->transform()->position()));
    }
  }
  for (size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE(cars[i]->name);
    EXPECT_GE(tracks[i].nodes, 40);  // round the network at a fair pace, not stuck
    EXPECT_GE(tracks[i].exitsTaken.size(), 5u);
  }
  EXPECT_GE(junctionsPassed.size(), 5u);
  EXPECT_LT(worstLane, 0.8f);
  // Lanes 2 m either side of the centre line on roads 9 m wide: a right turn cut straight
  // from the lane's last node to the exit's first comes some 5 m off the nearest centre line.
  EXPECT_LT(worstRoad, 4.5f) << "kept to the roads through the turns";
  EXPECT_GT(closest, 2.5f);  // bodies 1.8 to 2 m wide: never touching side by side, never inside one another
}

TEST_F(TrafficTest, JunctionExitsAreDrawnAmongThoseThatDoNotTurnBack) {
  BuildLoop();
  // Junction 4 (a T on the south road) has three exits: west, east and north.
  WaysControl* t = junctions[4];
  ASSERT_EQ(t->ways, 3);
  GameObject* car = Car("car_sedan_red", firstNodes[0], 1);  // on the lane from junction 0 towards 4
  auto* agent = car->GetComponent<AIVehicle>();
  Transform* arriving = lanes.at(firstNodes[0]->transform()).back()->transform();
  std::map<const Transform*, int> picks;
  for (int i = 0; i < 300; ++i) ++picks[agent->NextNode(*t->transform(), arriving).get()];
  EXPECT_EQ(picks.size(), 2u);  // east and north, never the lane back west
  for (auto& [exit, n] : picks) {
    EXPECT_TRUE(IsExitOf(*t, exit));
    EXPECT_GT(n, 100);
    EXPECT_NE(lanes.at(exit).back()->nextNode.get(), junctions[0]->transform());
  }
  // A dead end's only way out is back: it is taken.
  GameObject* dead = tw.Create("DeadEnd");
  auto* end = dead->AddComponent<WaysControl>();
  end->ways = 1;
  end->way1 = firstNodes[0]->transform();
  EXPECT_EQ(agent->NextNode(*end->transform(), firstNodes[0]->transform()).get(), firstNodes[0]->transform());
  // Exits named but absent are passed over; none at all is a dead end.
  end->ways = 4;
  end->way1 = {};
  end->way3 = firstNodes[1]->transform();
  EXPECT_EQ(agent->NextNode(*end->transform(), {}).get(), firstNodes[1]->transform());
  end->way3 = {};
  EXPECT_FALSE(agent->NextNode(*end->transform(), {}));
}

TEST_F(TrafficTest, StopsForSomeoneInTheRoadAndDrivesOnWhenTheyGo) {
  BuildLoop();
  Node* south = firstNodes[0];  // junction 0 to 4, along +X
  GameObject* car = Car("car_sedan_blue", south, 0);
  const Vec3 start = car->transform()->position();
  GameObject* person = tw.Create("Person");
  person->layer = LayerMask::NameToLayer("NPC");
  person->transform()->SetPosition(start + Vec3(24, 0, 0));
  auto* capsule = person->AddComponent<CapsuleCollider>();
  capsule->SetHeight(1.8f);
  capsule->SetCenter({0, 0.9f, 0});
  person->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Run(6);
  auto* agent = car->GetComponent<AIVehicle>();
  auto* v = car->GetComponent<RaycastVehicle>();
  EXPECT_EQ(agent->blocked(), AIVehicle::Blocked::Other);
  EXPECT_LT(std::abs(v->forwardSpeed()), 0.2f);
  EXPECT_GT(person->transform()->position().x - car->transform()->position().x, 2.2f + 0.3f);  // stopped short
  EXPECT_GT(car->transform()->position().x - start.x, 2.0f);  // but it had set off
  Destroy(person);
  Run(3);
  EXPECT_EQ(agent->blocked(), AIVehicle::Blocked::None);
  EXPECT_GT(v->forwardSpeed(), 3.0f);
}

TEST_F(TrafficTest, SlowsBehindAStoppedCarAndWaitsAtADistance) {
  BuildLoop();
  Node* south = firstNodes[0];
  GameObject* parked = Car("car_van_yellow", south, 1, false, VehicleStatus::EmptyOff);
  parked->transform()->SetParent(tw.Create("ParkedVehicles")->transform());  // as a scene groups them
  GameObject* car = Car("car_sedan_white", south, 0);
  Run(8);
  auto* agent = car->GetComponent<AIVehicle>();
  EXPECT_EQ(agent->blocked(), AIVehicle::Blocked::Vehicle);
  EXPECT_LT(std::abs(car->GetComponent<RaycastVehicle>()->forwardSpeed()), 0.2f);
  const float gap = parked->transform()->position().x - car->transform()->position().x;
  EXPECT_GT(gap, 4.5f + 1.0f);  // half a van and half a car, and room between
  EXPECT_LT(gap, 14.0f);        // but it did come up behind
  EXPECT_LT(glm::length(parked->GetComponent<Rigidbody>()->velocity()), 0.05f);  // never pushed
}

TEST_F(TrafficTest, StandsStillUnlessTheAgentDrivesIt) {
  BuildLoop();
  struct Case {
    const char* what;
    const char* look;
    bool driving;
    VehicleStatus status;
    bool forceBrake;
    bool moves;
  } cases[] = {
      {"traffic car", "car_sedan_red", true, VehicleStatus::AI, false, true},
      {"traffic bike", "bike_sport_teal", true, VehicleStatus::AI, false, true},
      {"braked by force", "car_sedan_red", true, VehicleStatus::AI, true, false},
      {"no longer driven", "car_sedan_red", false, VehicleStatus::AI, false, false},
      {"left with the engine on", "car_sedan_red", true, VehicleStatus::EmptyOn, false, false},
      {"parked", "bike_sport_black", true, VehicleStatus::EmptyOff, false, false},
  };
  int lane = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* car = Car(c.look, firstNodes[static_cast<size_t>(lane++ * 2)], 0, c.driving, c.status);
    car->GetComponent<AIVehicle>()->forceBrake = c.forceBrake;
    const Vec3 start = car->transform()->position();
    Run(4);
    const float moved = glm::length(car->transform()->position() - start);
    // The engine runs unless parked.
    EXPECT_EQ(car->GetComponent<WheeledControl>()->engineSound->isPlaying(), c.status != VehicleStatus::EmptyOff);
    if (c.moves) {
      EXPECT_GT(moved, 8.0f);
      EXPECT_GT(glm::dot(car->transform()->up(), Vec3(0, 1, 0)), std::cos(40 / 57.2958f));  // a bike leans, no more
    } else {
      EXPECT_LT(moved, 0.3f);
      EXPECT_GT(car->GetComponent<WheeledControl>()->lastInput().brake, 0.99f);
    }
    Destroy(car);
    tw.Step();
  }
}

// A route of its own, as the game's police cars have: at every junction the exit it names.
struct FixedRoute : Behaviour, VehicleRoute {
  std::vector<Transform*> exits;  // taken in order at the junctions reached
  std::vector<std::string> asked;
  bool ChooseNextNode(Transform& reached, Ref<Transform>& next) override {
    asked.push_back(reached.gameObject()->name);
    if (!reached.gameObject()->GetComponent<WaysControl>() || exits.empty()) return false;
    next = exits.front();
    exits.erase(exits.begin());
    return true;
  }
  bool LoopsHorn() const override { return true; }
};

TEST_F(TrafficTest, ARouteOfItsOwnChoosesTheExitsAndLoopsTheHorn) {
  BuildLoop();
  // From junction 0 east to the T (4): the route says north there, then west at junction 5.
  GameObject* car = Car("car_sedan_red", firstNodes[0], 0);
  auto* agent = car->GetComponent<AIVehicle>();
  auto* route = car->AddComponent<FixedRoute>();
  auto laneFrom = [&](int a, int b) {
    for (Node* n : firstNodes)
      if (n->previousNode.get() == junctions[a]->transform() &&
          lanes.at(n->transform()).back()->nextNode.get() == junctions[b]->transform())
        return n->transform();
    return static_cast<Transform*>(nullptr);
  };
  route->exits = {laneFrom(4, 5), laneFrom(5, 3)};
  ASSERT_TRUE(route->exits[0] && route->exits[1]);
  const Transform* north = route->exits[0];
  const Transform* west = route->exits[1];
  AudioSource* horn = car->AddComponent<AudioSource>();
  horn->clip = AssetRef<AudioClip>("sounds/siren.json", AssetLoaders::Load<AudioClip>("sounds/siren.json"));
  agent->horn = horn;
  bool tookNorth = false, tookWest = false;
  for (int i = 0; i < 40 * 50 && !tookWest; ++i) {
    tw.Step();
    tookNorth |= agent->lastNode.get() == north || agent->currentNode.get() == north;
    tookWest |= agent->currentNode.get() == west;
  }
  EXPECT_TRUE(tookNorth);
  EXPECT_TRUE(tookWest);
  EXPECT_TRUE(route->exits.empty());
  EXPECT_GT(route->asked.size(), 4u);  // asked at every node, answered only at junctions
  EXPECT_TRUE(horn->loop);
  EXPECT_TRUE(horn->isPlaying());
}

TEST_F(TrafficTest, ForceBrakeStopsACarUnderWayAndThePlayerTakesOverInPlayer) {
  BuildLoop();
  GameObject* car = Car("car_sedan_red", firstNodes[0], 0);
  auto* agent = car->GetComponent<AIVehicle>();
  auto* v = car->GetComponent<RaycastVehicle>();
  Run(3);
  ASSERT_GT(v->forwardSpeed(), 5.0f);
  agent->forceBrake = true;
  Run(3);
  EXPECT_LT(std::abs(v->forwardSpeed()), 0.2f);
  // The player's request drives it while the status says Player, whatever the agent would do.
  agent->vehicleStatus = VehicleStatus::Player;
  car->GetComponent<WheeledControl>()->SetPlayerInput({0.0f, 1.0f, 0.0f});
  Run(2);
  EXPECT_GT(v->forwardSpeed(), 4.0f);
}

}  // namespace
}  // namespace kit
