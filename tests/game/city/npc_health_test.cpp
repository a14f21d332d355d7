// People's health: a hit turns the person to the attacker and plays "HitReaction"; death comes
// once, drops 0 to 3 cash pickups, frees the person's place in the population once and removes
// the body 15 s later; the ragdoll falls when Die runs; a vehicle faster than 10 m/s kills.
#include <algorithm>
#include <cmath>
#include <map>

#include "city_fixture.h"
#include "engine/core/random.h"
#include "engine/physics/contact.h"

namespace game::city_test {
namespace {

// Each test stands a person up, hurts or kills it through GetDamage, Die or OnCollisionEnter, and
// then reads health, pose, animation and the shared population and wanted counts. GetDamage is the
// death step: it settles alive and the counts, while Die covers the fall and the sound. Calls are
// checked without a step between, so their effects must be immediate; steps serve to settle the
// animator, pass time or finish a Destroy.
class NpcHealth : public CityTest {
 protected:
  std::string BaseState(NPCHealthManager* person) {
    return person->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }
  float Yaw(NPCHealthManager* person) { return person->transform()->eulerAngles().y; }
};

// The yaw is the direction from the person to the attacker over the ground: (3, 3) gives 45
// degrees, (0, -5) gives 180 and (-4, 0) gives 270. Height plays no part, so an attacker 2 m up
// must not tilt the person. With no horizontal direction to take, the yaw falls back to 0.
TEST_F(NpcHealth, AHitTurnsThePersonToTheAttackerAndPlaysHitReaction) {
  const struct {
    const char* name;
    Vec3 attacker;
    float damage;
    float yaw;  // degrees, 0 facing +z
  } cases[] = {
      {"from +x, +z", {3, 0, 3}, 10, 45},
      {"from behind", {0, 2, -5}, 10, 180},
      {"a hit of 0 still turns it", {-4, 0, 0}, 0, 270},
      {"from its own position: yaw 0", {0, 0.000001f, 0}, 10, 0},
      {"no attacker at all: yaw 0", {NAN, NAN, NAN}, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NPCHealthManager* person = Person({0, 0, 0});
    // No case expects 100, so a hit that failed to turn the person would show, also where the
    // fallback of 0 is expected.
    person->transform()->SetEulerAngles({0, 100, 0});
    int hits = 0;
    person->OnGetDamage.AddListener([&] { ++hits; });
    // The animator needs a frame to be in its starting state before the hit can be seen to change
    // it.
    tw.Step();
    ASSERT_EQ(BaseState(person), "Grounded");
    // NAN in the table stands for a null attacker. It has to be found with isnan, since NAN
    // compares unequal even to itself.
    person->GetDamage(c.damage, std::isnan(c.attacker.x) ? nullptr : Attacker(c.attacker));
    EXPECT_FLOAT_EQ(person->GetCurrentHealth(), 60 - c.damage);
    // Brings a negative angle into 0 to 360, so -90 becomes 270. The next line takes the shorter
    // way round the circle: 359.995 against 0 is 0.005 off, not 359.995.
    float yaw = std::fmod(Yaw(person) + 360.0f, 360.0f);
    EXPECT_NEAR(std::min(std::fabs(yaw - c.yaw), 360 - std::fabs(yaw - c.yaw)), 0, 0.01f);
    EXPECT_NEAR(person->transform()->eulerAngles().x, 0, 1e-3f) << "upright";
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(BaseState(person), "HitReaction");
    EXPECT_TRUE(person->alive());
    Destroy(person->gameObject());
    tw.Step();
  }
}

TEST_F(NpcHealth, DeathComesOnceCountsDownOnceAndTheBodyGoesFifteenSecondsLater) {
  Ground();
  Population();
  population->currentHumans = 3;
  NPCHealthManager* person = Person({0, 0, 0});
  int deaths = 0;
  person->OnDie.AddListener([&] { ++deaths; });
  // The Ref turns false once the object is gone; the plain person pointer must not be used after
  // that.
  Ref<GameObject> body = person->gameObject();
  tw.Step();

  // 60 - 59 leaves 1, so the person lives; the next hit brings it to exactly 0, which already
  // counts as dead.
  person->GetDamage(59, Attacker({0, 0, 5}));
  EXPECT_TRUE(person->alive());
  person->GetDamage(1, Attacker({0, 0, 5}));  // exactly 0 kills
  EXPECT_FALSE(person->alive());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(population->currentHumans, 2);
  EXPECT_EQ(wanted->killCount(), 1) << "one kill toward the wanted level";

  const float yaw = person->transform()->eulerAngles().y;
  // The first attacker stood at +z, yaw 0; this one at +x would give 90. An unchanged yaw
  // therefore shows that a dead person is not turned, besides losing no health and raising no
  // event.
  person->GetDamage(30, Attacker({5, 0, 0}));  // a second kill attempt changes nothing
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(population->currentHumans, 2);
  EXPECT_EQ(wanted->killCount(), 1);
  EXPECT_FLOAT_EQ(person->GetCurrentHealth(), 0);
  EXPECT_FLOAT_EQ(person->transform()->eulerAngles().y, yaw);

  // 14.8 s and then 15.2 s in all bracket the 15 s delay, leaving room for frames that don't land
  // exactly on it.
  tw.StepSeconds(14.8f);
  EXPECT_TRUE(Alive(body));
  tw.StepSeconds(0.4f);
  EXPECT_FALSE(body) << "removed 15 s after death";
  EXPECT_EQ(population->currentHumans, 2);
}

// With 0 health on arrival the hit goes straight to death: OnDie is raised but OnGetDamage is not,
// the yaw stays 0 although the attacker at +x would give 90, and the 5 damage is not subtracted,
// so health is 0 and not -5.
TEST_F(NpcHealth, APersonAlreadyAtZeroDiesOnTheFirstHitWithoutTurningOrReacting) {
  Population();
  population->currentHumans = 1;
  NPCHealthManager* person = Person({0, 0, 0}, 0);
  int hits = 0, deaths = 0;
  person->OnGetDamage.AddListener([&] { ++hits; });
  person->OnDie.AddListener([&] { ++deaths; });
  tw.Step();
  person->GetDamage(5, Attacker({4, 0, 0}));
  EXPECT_FALSE(person->alive());
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_NEAR(person->transform()->eulerAngles().y, 0, 1e-3f);
  EXPECT_EQ(BaseState(person), "Grounded");
  EXPECT_FLOAT_EQ(person->GetCurrentHealth(), 0);
  EXPECT_EQ(population->currentHumans, 0);
}

// The counted flag decides whether a death lowers a count, and cop decides which one. A count of 0
// stays 0 rather than becoming -1, yet the flag is still cleared, so that a later clean-up of the
// same body has nothing to take off.
TEST_F(NpcHealth, OnlyACountedPersonCountsDownAndNoCountGoesBelowZero) {
  const struct {
    const char* name;
    bool counted;
    bool cop;
    int before, after, copsAfter;
  } cases[] = {
      {"counted pedestrian", true, false, 2, 1, 2},
      {"never counted", false, false, 2, 2, 2},
      {"counted, the count already 0", true, false, 0, 0, 2},
      {"an officer: the police count, not the population's", true, true, 2, 2, 1},
      {"an officer never counted", false, true, 2, 2, 2},
  };
  Population();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    population->currentHumans = c.before;
    wanted->currentNumberOfCopNpcsInScene = 2;
    // Kills add up over the cases, since the wanted manager is shared, so each case compares with
    // the number before its own death.
    const int kills = KillsCounted();
    NPCHealthManager* person = Person({0, 0, 0}, 10, c.counted, c.cop);
    person->GetDamage(100, Attacker({1, 0, 0}));
    EXPECT_EQ(population->currentHumans, c.after);
    EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, c.copsAfter);
    EXPECT_EQ(KillsCounted(), kills + 1) << "every death is a kill, counted or not";
    EXPECT_FALSE(person->GetComponent<DistanceCleanup>()->counted) << "nothing left to count down";
  }
}

TEST_F(NpcHealth, EachDeathDropsZeroToThreeCashPickupsAroundTheBody) {
  // A fixed seed makes the draws repeatable; without it the demand that all four outcomes occur
  // would rest on chance.
  Random::InitState(7);
  // Any template serves as the cash here; the copies are counted by their name.
  AssetRef<Template> cash = Asset<Template>("templates/people/hit_blood.json");
  // Number of pickups dropped to number of deaths that dropped so many. Four different keys with 3
  // as the largest can only be 0, 1, 2 and 3.
  std::map<int, int> drops;
  for (int i = 0; i < 120; ++i) {
    Vec3 at(i * 3.0f, 0, 0);
    NPCHealthManager* person = Person(at, 1);
    person->cashPickup = cash;
    Transform* attacker = Attacker(at + Vec3(0, 0, 1));
    // Taken after the attacker is made, so that the growth measured below comes from the death
    // alone.
    size_t before = tw.world().AllGameObjects().size();
    person->GetDamage(1, attacker);
    int dropped = 0;
    for (GameObject* go : tw.world().AllGameObjects()) {
      // Bodies stand 3 m apart and pickups land up to 0.5 m off on each axis, so a neighbour's
      // pickup is at least 2.5 m away and falls outside the 2 m radius.
      if (go->name != "HitBlood(Clone)" || math::Distance(go->transform()->position(), at) > 2) continue;
      ++dropped;
      Vec3 offset = go->transform()->position() - at;
      EXPECT_LE(std::fabs(offset.x), 0.5f);
      EXPECT_LE(std::fabs(offset.z), 0.5f);
      EXPECT_FLOAT_EQ(offset.y, 0.1f);
    }
    // A pickup that landed beyond the radius, or any other object made by the death, would break
    // this sum.
    EXPECT_EQ(tw.world().AllGameObjects().size(), before + static_cast<size_t>(dropped));
    ++drops[dropped];
  }
  EXPECT_EQ(drops.size(), 4u) << "0, 1, 2 and 3 all happen";
  EXPECT_EQ(drops.rbegin()->first, 3) << "never 4";
}

TEST_F(NpcHealth, DieMakesTheBodyARagdollAndPlaysADeathSound) {
  NPCHealthManager* person = Person({0, 0, 0});
  person->deathSoundClips = {Asset<AudioClip>("sounds/groan.json"), Asset<AudioClip>("sounds/cry.json")};
  tw.Step();
  // Called directly, without damage, to separate the fall from the death step: the body goes limp
  // while alive stays true.
  person->Die();
  EXPECT_TRUE(person->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(person->GetComponent<CapsuleCollider>()->isTrigger());
  EXPECT_FALSE(person->GetComponent<Animator>()->enabled());
  EXPECT_FALSE(person->GetComponent<ThirdPersonCharacter>()->enabled());
  // The bones change the opposite way to the person's own body, which turns kinematic: physics now
  // moves the parts, not the whole.
  for (Rigidbody* bone : person->root->GetComponentsInChildren<Rigidbody>()) EXPECT_FALSE(bone->isKinematic());
  for (BoxCollider* bone : person->root->GetComponentsInChildren<BoxCollider>()) EXPECT_TRUE(bone->enabled());
  AudioSource* voice = person->GetComponent<AudioSource>();
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_TRUE(voice->clip.path == "sounds/groan.json" || voice->clip.path == "sounds/cry.json");
  EXPECT_TRUE(person->alive()) << "Die alone is not the death step";

  // Without a ragdoll, death sounds or an audio source, it falls as far as it can.
  NPCHealthManager* plain = Person({3, 0, 0});
  plain->root = nullptr;
  Destroy(plain->GetComponent<AudioSource>());
  // Lets the removal of the audio source finish before the person is killed without it.
  tw.Step();
  plain->GetDamage(100, nullptr);
  plain->Die();
  EXPECT_TRUE(plain->GetComponent<CapsuleCollider>()->isTrigger());
}

// The limit is strict: 10 is spared and 10.05 kills. Speed alone is not enough, as the untagged
// object at 30 shows.
TEST_F(NpcHealth, AVehicleFasterThanTenMetresASecondKillsAndRagdollsAndTenDoesNot) {
  const struct {
    const char* name;
    float speed;
    const char* tag;
    bool kills;
  } cases[] = {{"exactly 10", 10, "Vehicle", false},
               {"just above 10", 10.05f, "Vehicle", true},
               {"fast but not a vehicle", 30, "Untagged", false}};
  Population();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    population->currentHumans = 1;
    NPCHealthManager* person = Person({0, 0, 0});
    GameObject* car = tw.Create("Car");
    car->tag = c.tag;
    car->transform()->SetPosition({0, 0.7f, -5});
    auto* box = car->AddComponent<BoxCollider>();
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, c.speed});
    // The contact is built by hand and passed straight in, so the speed is exactly the one in the
    // table, with no physics step to alter it.
    Collision hit;
    hit.collider = box;
    hit.rigidbody = body;
    hit.transform = car->transform();
    hit.gameObject = car;
    person->OnCollisionEnter(hit);
    EXPECT_EQ(person->alive(), !c.kills);
    EXPECT_EQ(person->GetComponent<Rigidbody>()->isKinematic(), c.kills) << "ragdolled";
    EXPECT_EQ(population->currentHumans, c.kills ? 0 : 1);
    if (c.kills) {
      // 60 health less 61 damage gives -1, so a person at full health cannot survive the blow.
      EXPECT_FLOAT_EQ(person->GetCurrentHealth(), -1) << "maxHealth + 1 of damage";
      EXPECT_NEAR(person->transform()->eulerAngles().y, 180, 0.01f) << "turned to the car";
    }
    Destroy(car);
    Destroy(person->gameObject());
    tw.Step();
  }
}

// The same knock-down through real physics. The car's front starts at z = -12 + 2.1 = -9.9 and at
// 15 m/s reaches the person's centre in about 0.66 s, within the second stepped. Its underside is
// at 0.8 - 0.7 = 0.1, and without gravity it neither sinks nor drags on the ground.
TEST_F(NpcHealth, ACarDrivenIntoAPersonKnocksItDown) {
  Ground();
  NPCHealthManager* person = Person({0, 0, 0});
  GameObject* car = tw.Create("Car");
  car->tag = "Vehicle";
  car->layer = LayerMask::NameToLayer("Vehicle");
  car->transform()->SetPosition({0, 0.8f, -12});
  car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 4.2f});
  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(1200);
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 15});
  tw.StepSeconds(1.0f);
  EXPECT_FALSE(person->alive());
  EXPECT_TRUE(person->GetComponent<CapsuleCollider>()->isTrigger());
}

}  // namespace
}  // namespace game::city_test
