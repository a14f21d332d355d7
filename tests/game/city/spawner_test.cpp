// The traffic kit's spawner on the game's population manager: pedestrians on the walkable mesh
// and traffic on the road nodes around the centre, never where the camera looks, never more
// than the caps, every one counted in (and the counts equal to what is alive); nothing new while
// the hero is wanted.
#include <map>
#include <set>

#include "city_fixture.h"
#include "engine/nav/nav_mesh.h"
#include "engine/render/camera.h"
#include "game/city/ai_character_control.h"
#include "kit/ai_vehicle.h"
#include "kit/node.h"
#include "kit/spawner.h"

namespace game::city_test {
namespace {

class Spawning : public CityTest {
 protected:
  Spawning() : CityTest(0.05f) {}

  void SetUp() override {
    GameObject* ground = Ground(300);
    (void)ground;
    population = Population(Vec3(0, 1.6f, 0), 3, 2);
    GameObject* cam = population->playerCamera->gameObject();
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    population->humansPrefabs = {Asset<Template>("templates/people/pedestrian_casual.json")};
    population->vehiclesPrefabs = {Asset<Template>("templates/vehicles/car_sedan_blue.json")};
    // A square ring road 120 m across, driven anticlockwise, a node every 20 m.
    std::vector<kit::Node*> ring;
    const float h = 60;
    for (int side = 0; side < 4; ++side)
      for (int k = 0; k < 6; ++k) {
        const float t = -h + 20.0f * k;
        const Vec3 at = side == 0 ? Vec3(t, 0, -h) : side == 1 ? Vec3(h, 0, t) : side == 2 ? Vec3(-t, 0, h) : Vec3(-h, 0, -t);
        GameObject* go = tw.Create("Node");
        go->layer = LayerMask::NameToLayer("Node");
        go->transform()->SetPosition(at);
        ring.push_back(go->AddComponent<kit::Node>());
      }
    for (size_t i = 0; i < ring.size(); ++i) {
      ring[i]->nextNode = ring[(i + 1) % ring.size()]->transform();
      ring[i]->previousNode = ring[(i + ring.size() - 1) % ring.size()]->transform();
    }
    spawner = population->gameObject()->AddComponent<kit::Spawner>();
  }

  // Counted objects alive, people and vehicles.
  std::pair<int, int> CountedAlive() {
    int people = 0, vehicles = 0;
    for (DistanceCleanup* c : FindObjectsOfType<DistanceCleanup>()) {
      if (!c->counted || c->gameObject()->IsDestroying()) continue;
      (c->human ? people : vehicles) += 1;
    }
    return {people, vehicles};
  }

  // Steps `seconds`; every object that appears is checked where it appears.
  void Watch(float seconds) {
    for (float t = 0; t < seconds; t += tw.frameTime()) {
      tw.Step();
      if (!population->HeroWanted()) {  // while wanted the caps are 0 and those there stay
        ASSERT_LE(population->currentHumans, population->maxHumans);
        ASSERT_LE(population->currentVehicles, population->maxVehicles);
      }
      const auto [people, vehicles] = CountedAlive();
      ASSERT_EQ(people, population->currentHumans);
      ASSERT_EQ(vehicles, population->currentVehicles);
      for (DistanceCleanup* c : FindObjectsOfType<DistanceCleanup>()) {
        if (!seen.insert(c).second) continue;
        const Vec3 p = c->transform()->position();
        const Vec3 v = camera->WorldToViewportPoint(p + Vec3(0, 1, 0));
        EXPECT_FALSE(v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << "appeared in view at " << p.x << "," << p.z;
        const float d = glm::length(Vec3(p.x, 0, p.z));
        if (c->human) {
          EXPECT_GE(d, spawner->minHumanDistance - 0.5f);
          EXPECT_LE(d, spawner->maxHumanDistance + 0.5f);
          NavMeshHit hit;
          EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.3f, 1)) << "off the walkable mesh";
          EXPECT_NE(c->GetComponent<AICharacterControl>(), nullptr);
        } else {
          auto* agent = c->GetComponent<kit::AIVehicle>();
          ASSERT_NE(agent, nullptr);
          EXPECT_EQ(agent->vehicleStatus, kit::VehicleStatus::AI);
          EXPECT_TRUE(agent->currentNode);
          EXPECT_TRUE(c->vehicle);
        }
      }
    }
  }

  Camera* camera = nullptr;
  kit::Spawner* spawner = nullptr;
  std::set<DistanceCleanup*> seen;
};

TEST_F(Spawning, FillsTheCapsOutOfViewAndCountsEveryOne) {
  Watch(20);
  EXPECT_EQ(population->currentHumans, 3);
  EXPECT_EQ(population->currentVehicles, 2);
  EXPECT_EQ(seen.size(), 5u) << "nothing more once the caps are reached";

  // One dies: its place is free and the spawner fills it.
  for (DistanceCleanup* c : FindObjectsOfType<DistanceCleanup>())
    if (c->human) {
      c->GetComponent<NPCHealthManager>()->GetDamage(1000, nullptr);
      break;
    }
  tw.Step();
  EXPECT_EQ(population->currentHumans, 2);
  Watch(10);
  EXPECT_EQ(population->currentHumans, 3);
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(Spawning, NothingNewWhileTheHeroIsWantedAndThoseThereStay) {
  Watch(20);
  ASSERT_EQ(population->currentHumans, 3);
  wanted->UpdateWantedLevel();  // two kills: one star, for 100 s
  wanted->UpdateWantedLevel();
  ASSERT_EQ(wanted->currentWantedLevel, 1);
  Watch(10);
  EXPECT_EQ(population->maxHumans, 0);
  EXPECT_EQ(population->maxVehicles, 0);
  EXPECT_EQ(population->currentHumans, 3);
  EXPECT_EQ(population->currentVehicles, 2);
  EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace game::city_test
