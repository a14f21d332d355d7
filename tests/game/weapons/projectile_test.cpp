// Bullets and rockets: what a bullet does where it strikes, a thin wall at full speed, and the
// warhead's blast, its timed explosion and the level that goes without one.
#include "engine/data/scene_builder.h"
#include "engine/physics/sphere_collider.h"
#include "weapons_fixture.h"

namespace game::weapons_test {
namespace {

class Projectiles : public WeaponsTest {
 protected:
  Projectiles() : WeaponsTest(0.02f) {}
  // One shot from the hero's gun once its fire rate has passed, the button released again.
  void Shoot() {
    tw.StepSeconds(gun->fireRate);
    VirtualInput::SetButtonDown("Fire3");
    tw.Step();
    VirtualInput::SetButtonUp("Fire3");
  }
  Vec3 PlaceOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->transform()->position() : Vec3(-1000.0f);
  }
};

TEST_F(Projectiles, ABulletDamagesAndPushesADamageableBodyAndLeavesItsOwnImpact) {
  HeroWithGun();
  DamageProbe* target = Target(10, true);
  tw.Step();
  Shoot();
  tw.Step(5);
  ASSERT_EQ(target->calls.size(), 1u) << "one hit";
  EXPECT_FLOAT_EQ(target->calls[0].amount, 20);
  EXPECT_EQ(Count("Bullet(Clone)"), 0) << "the bullet removes itself";
  EXPECT_EQ(Count("Impact(Clone)"), 1) << "no hit effect of its own: the bullet's impact";
  EXPECT_NEAR(PlaceOf("Impact(Clone)").z, 9.9f, 0.05f) << "on the face it struck";
  Vec3 v = target->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.z, 30.0f / 5, 0.5f) << "pushed along the flight by the bullet's force";
  tw.Step(100);
  EXPECT_EQ(Count("Impact(Clone)"), 0) << "removed after 2 seconds";
}

TEST_F(Projectiles, ATargetsOwnHitEffectReplacesTheImpactAndAWallIsOnlyMarked) {
  HeroWithGun();
  GameObject* dummyObject = Box("Dummy", {0.3f, 1.4f, 10}, {1, 1, 0.2f});
  TrainingDummy* dummy = dummyObject->AddComponent<TrainingDummy>();
  dummy->hitEffect = Fixture("templates/blood.json");
  tw.Step();
  Shoot();
  tw.Step(5);
  EXPECT_FLOAT_EQ(dummy->GetCurrentHealth(), 30);
  EXPECT_EQ(Count("Blood(Clone)"), 1);
  EXPECT_EQ(Count("Impact(Clone)"), 0);

  // A wall with a body but no damage contract: marked, never pushed.
  Destroy(dummyObject);
  GameObject* wall = Box("Wall", {0.3f, 1.4f, 12}, {3, 3, 0.2f});
  Rigidbody* body = wall->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(100);  // what the bullet's own momentum gives it stays below a centimetre a second
  tw.Step(10);
  Shoot();
  tw.Step(5);
  EXPECT_EQ(Count("Impact(Clone)"), 1);
  EXPECT_LT(math::Magnitude(body->velocity()), 0.01f);
}

TEST_F(Projectiles, ABulletAtFullSpeedStopsAtAThinWall) {
  HeroWithGun();
  Box("Sheet", {0.3f, 1.4f, 20}, {4, 4, 0.02f});  // 2 cm: a bullet covers 8 m a step
  tw.Step();
  Shoot();
  tw.Step(10);
  EXPECT_EQ(Count("Bullet(Clone)"), 0);
  ASSERT_EQ(Count("Impact(Clone)"), 1);
  EXPECT_NEAR(PlaceOf("Impact(Clone)").z, 20, 0.1f) << "at the sheet, not beyond it";
}

// The blast: what lies around a rocket that goes off at (0, 1, 30).
class Blast : public Projectiles {
 protected:
  WarheadRPG* RocketAt(const Vec3& where, int damage = 40) {
    GameObject* rocket = Instantiate(Fixture("templates/rocket.json"), where, Quat(1, 0, 0, 0));
    WarheadRPG* warhead = rocket->GetComponent<WarheadRPG>();
    warhead->damage = damage;
    return warhead;
  }
};

TEST_F(Blast, DamagesEachDamageableColliderOnceAndPushesEveryBodyAway) {
  // A target with two colliders on the object that carries its damage contract, and a part
  // whose contract sits on its parent.
  GameObject* twoBoxes = Box("TwoBoxes", {2, 1, 30}, {0.5f, 0.5f, 0.5f});
  twoBoxes->AddComponent<BoxCollider>()->SetCenter({0, 0.6f, 0});
  DamageProbe* twice = twoBoxes->AddComponent<DamageProbe>();
  GameObject* person = tw.Create("Person");
  person->transform()->SetPosition({-2, 0, 30});
  DamageProbe* parentOnly = person->AddComponent<DamageProbe>();
  Rigidbody* limb = Box("Arm", {-2, 1, 30}, {0.2f, 0.6f, 0.2f})->AddComponent<Rigidbody>();
  limb->transform()->SetParent(person->transform(), true);
  limb->SetUseGravity(false);
  GameObject* crate = Box("Crate", {0, 1, 33}, {1, 1, 1});
  Rigidbody* crateBody = crate->AddComponent<Rigidbody>();
  crateBody->SetUseGravity(false);
  DamageProbe* farAway = Box("FarAway", {0, 1, 40}, {1, 1, 1})->AddComponent<DamageProbe>();
  tw.Step();

  WarheadRPG* warhead = RocketAt({0, 1, 30});
  Destroy(warhead->gameObject());
  tw.Step();
  EXPECT_EQ(twice->calls.size(), 2u) << "once per collider";
  for (const auto& call : twice->calls) EXPECT_FLOAT_EQ(call.amount, 40);
  EXPECT_TRUE(parentOnly->calls.empty()) << "a part's collider does not reach its parent's contract";
  EXPECT_TRUE(farAway->calls.empty()) << "outside the radius";
  EXPECT_GT(crateBody->velocity().z, 1) << "thrown away from the blast";
  EXPECT_GT(crateBody->velocity().y, 0) << "and upwards";
  EXPECT_GT(limb->velocity().x, -1e9f);
  EXPECT_LT(limb->velocity().x, -0.5f) << "the part is pushed all the same";
  EXPECT_EQ(Count("Blast(Clone)"), 1);
  EXPECT_EQ(Count("Warhead Audio Source"), 1);
  ability_test::ExpectNear(PlaceOf("Warhead Audio Source"), {0, 1, 30}, 1e-4f, "heard where it went off");
}

TEST_F(Blast, ARocketIntoOpenSkyGoesOffWhenItsTimeIsUpAndOnFirstContactOtherwise) {
  HeroWithGun(1, "templates/rocket.json");
  gun->bulletDestroyTime = 1;
  gun->bulletSpeed = 60;  // 30 m/s
  aim->SetPosition({0.3f, 40, 30});
  tw.Step();
  Shoot();
  tw.Step(25);
  ASSERT_EQ(Count("Rocket(Clone)"), 1) << "still flying after half a second";
  Vec3 last = PlaceOf("Rocket(Clone)");
  tw.Step(26);
  EXPECT_EQ(Count("Rocket(Clone)"), 0);
  ASSERT_EQ(Count("Blast(Clone)"), 1) << "in mid-air";
  EXPECT_GT(PlaceOf("Blast(Clone)").y, last.y) << "further along its flight";
  EXPECT_EQ(GameObject::Find("Blast(Clone)")->transform()->eulerAngles().x, 270) << "the effect's own rotation";

  // Into a wall: it goes off there and then.
  aim->SetPosition({0.3f, 1.4f, 30});
  Box("Wall", {0.3f, 1.4f, 6}, {4, 4, 0.3f});
  tw.Step(30);
  Shoot();
  tw.Step(15);
  EXPECT_EQ(Count("Rocket(Clone)"), 0);
  std::vector<float> blasts;
  for (GameObject* go : World::Current().AllGameObjects())
    if (go->name == "Blast(Clone)" && !go->IsDestroying()) blasts.push_back(go->transform()->position().z);
  ASSERT_EQ(blasts.size(), 2u);
  EXPECT_NEAR(blasts.back(), 5.8f, 0.35f) << "at the wall's face";
}

TEST_F(Blast, ALevelThatGoesTakesItsRocketsWithoutAnExplosion) {
  tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
  tw.world().LoadSceneNow(*tw.world().FindBuildEntry("Range"));
  // Someone kept across the load stands next to the rocket.
  GameObject* keeper = Box("Bystander", {0, 1, 31}, {1, 1, 1});
  DontDestroyOnLoad(keeper);
  DamageProbe* bystander = keeper->AddComponent<DamageProbe>();
  RocketAt({0, 1, 30});
  tw.Step();
  SceneManager::LoadScene("Elsewhere");
  tw.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Elsewhere");
  EXPECT_EQ(Count("Blast(Clone)"), 0);
  EXPECT_TRUE(bystander->calls.empty()) << "nothing went off";
  EXPECT_EQ(Count("Rocket(Clone)"), 0);
}

}  // namespace
}  // namespace game::weapons_test
