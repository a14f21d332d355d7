// The officer templates of make_police.py sent in by a wanted level: they fall in behind the
// view, come on, and shoot from their weapon distance or punch from their fists' reach until
// the hero's health falls.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/city/ai_behaviour.h"
#include "game/city/wanted_level_manager.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/player_health_manager.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/weapons/gun.h"
#include "game/weapons/weapon_manager.h"

namespace game::city_test {
namespace {

class Police : public CityTest {
 protected:
  Police() : CityTest(0.05f) {}
};

TEST_F(Police, OfficersComeFromBehindTheViewAndShootOrPunchTheHero) {
  Random::InitState(11);
  Ground();
  Population();
  GameObject* view = tw.Create("View");
  view->tag = "MainCamera";
  view->AddComponent<Camera>();
  GameObject* hero = tw.Create("Hero");
  hero->SetActive(false);
  hero->tag = "Player";
  hero->layer = LayerMask::NameToLayer("Player");
  auto* capsule = hero->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter({0, 0.9f, 0});
  hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* health = hero->AddComponent<PlayerHealthManager>();
  health->maxHealth = 10000;  // so that it lives through the test
  hero->SetActive(true);

  // The population manager's object carries the wanted level, as in the district.
  ASSERT_NE(wanted, nullptr);
  WantedLevelData row;
  row.killsRequiredToGainThisLevel = 1;
  row.numberOfCopNpcs = 6;
  row.coolDownTime = 1000;
  wanted->wantedLevelData = {row};
  wanted->maxWantedLevel = 1;
  wanted->maxCopNpcsInScene = 6;
  wanted->copGenerationWaitTime = 0.5f;
  for (const auto& entry : std::filesystem::directory_iterator(Content::Root() / "templates/people"))
    if (entry.path().filename().string().rfind("officer_", 0) == 0)
      wanted->copNpc.push_back(Asset<Template>("templates/people/" + entry.path().filename().string()));
  ASSERT_GE(wanted->copNpc.size(), 3u) << "several looks";
  tw.Step();

  wanted->UpdateWantedLevel();
  ASSERT_EQ(wanted->currentWantedLevel, 1);
  auto cops = [&] {
    std::vector<GameObject*> out;
    for (DistanceCleanup* c : tw.world().FindObjectsOfType<DistanceCleanup>())
      if (c->cop) out.push_back(c->gameObject());
    return out;
  };
  ASSERT_EQ(cops().size(), 1u) << "the first comes at once";
  Vec3 first = cops()[0]->transform()->position();
  EXPECT_NEAR(first.z, -20, 1e-3) << "20 m behind the view";
  EXPECT_NEAR(first.y, 5, 1e-3);
  tw.StepSeconds(3.2f);
  std::vector<GameObject*> officers = cops();
  ASSERT_EQ(officers.size(), 6u);
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 6);
  for (GameObject* o : officers) {
    EXPECT_EQ(o->GetComponent<AIBehaviour>()->agentBehaviour, AgentBehaviour::Aggressive);
    EXPECT_FALSE(o->GetComponent<DriveVehicle>()->enabled()) << "officers on foot do not board";
  }

  // Officers do not feel their way round one another: those who come to punch may shove a
  // shooter on, into their fists' reach, where it punches too.
  bool shotFromAfar = false;
  for (int frame = 0; frame < 600; ++frame) {
    tw.Step();
    for (GameObject* o : officers)
      shotFromAfar |= o->GetComponent<WeaponManager>()->holdingWeapon() &&
                      math::Distance(o->transform()->position(), hero->transform()->position()) > 6;
  }
  EXPECT_TRUE(shotFromAfar) << "an armed officer stopped at its weapon distance and drew";
  // Over the next two seconds every officer still standing fights: within its fists' reach it
  // punches and does not shoot; beyond it, it is armed, stands off within its weapon distance and
  // shoots; never both on one frame. The officers come on in one another's line of fire, so one
  // may fall to a fellow officer's shot: the dead neither punch nor shoot.
  struct Seen {
    bool punched = false, shot = false, withinReach = false, standingOff = false;
  };
  std::vector<Seen> seen(officers.size());
  auto alive = [](GameObject* o) { return o->GetComponent<NPCHealthManager>()->alive(); };
  for (int frame = 0; frame < 40; ++frame) {
    tw.Step();
    for (size_t i = 0; i < officers.size(); ++i) {
      GameObject* o = officers[i];
      SCOPED_TRACE(o->name + " on frame " + std::to_string(frame));
      auto* b = o->GetComponent<AIBehaviour>();
      bool punching = o->GetComponent<MeleeCombatSystem>()->attack;
      bool shooting = o->GetComponent<WeaponManager>()->holdingWeapon();
      if (!alive(o)) {
        EXPECT_FALSE(punching || shooting) << "a dead officer fights on";
        continue;
      }
      float d = math::Distance(o->transform()->position(), hero->transform()->position());
      EXPECT_EQ(b->agentCurrentState, AgentState::Insane) << "attacking, at " << d << " m";
      EXPECT_FALSE(punching && shooting) << "fists and the gun at once";
      if (d < b->minDistanceForMeleeAttack) {
        EXPECT_FALSE(shooting) << "within reach, fists";
        seen[i].withinReach = true;
      } else {
        EXPECT_TRUE(b->Armed()) << "only an armed officer stands off, at " << d << " m";
        EXPECT_LT(d, b->minDistanceForWeaponAttack + 0.3f);
        EXPECT_FALSE(punching) << "standing off, the gun";
        if (shooting) {
          // The gun is held level and upright, its barrel towards the hero (not up at the sky).
          Gun* gun = WeaponManager::GunOf(o->GetComponent<WeaponManager>()->inHand());
          ASSERT_NE(gun, nullptr);
          Vec3 barrel = gun->transform()->forward();
          Vec3 toHero = hero->transform()->position() - o->transform()->position();
          toHero.y = 0;
          EXPECT_LT(std::abs(barrel.y), 0.5f) << "barrel " << barrel.x << ", " << barrel.y << ", " << barrel.z;
          EXPECT_GT(glm::dot(barrel, math::Normalized(toHero)), 0.8f);
          EXPECT_GT(gun->transform()->up().y, 0.8f) << "upright";
        }
        seen[i].standingOff = true;
      }
      seen[i].punched |= punching;
      seen[i].shot |= shooting;
    }
  }
  int armed = 0, unarmed = 0;
  for (size_t i = 0; i < officers.size(); ++i) {
    if (!alive(officers[i])) continue;
    SCOPED_TRACE(officers[i]->name);
    EXPECT_TRUE(seen[i].punched || seen[i].shot) << "neither punched nor shot in two seconds";
    if (seen[i].withinReach) {
      EXPECT_TRUE(seen[i].punched) << "within reach and never punched";
    }
    if (seen[i].standingOff) {
      EXPECT_TRUE(seen[i].shot) << "standing off and never shot";
    }
    (officers[i]->GetComponent<AIBehaviour>()->Armed() ? armed : unarmed)++;
  }
  EXPECT_GT(armed, 0);
  EXPECT_GT(unarmed, 0);
  EXPECT_LT(health->GetCurrentHealth(), 10000 - 50) << "shots and blows land";

  // An officer killed leaves the count it was counted into, and the next run sends another. The
  // dispatcher has kept the scene full: an officer who fell to a fellow's shot is replaced too.
  auto living = [&] {
    std::set<GameObject*> out;
    for (GameObject* o : cops())
      if (alive(o)) out.insert(o);
    return out;
  };
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 6);
  const std::set<GameObject*> before = living();
  EXPECT_EQ(before.size(), 6u);
  GameObject* victim = nullptr;
  for (GameObject* o : officers)
    if (alive(o)) {
      EXPECT_TRUE(o->GetComponent<DistanceCleanup>()->counted) << o->name;
      if (!victim) victim = o;
    }
  ASSERT_NE(victim, nullptr);
  victim->GetComponent<NPCHealthManager>()->GetDamage(1000, hero->transform());
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 5);
  EXPECT_EQ(living().size(), 5u);
  tw.StepSeconds(11);
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 6);
  const std::set<GameObject*> after = living();
  EXPECT_EQ(after.size(), 6u) << "five alive and the one sent in";
  int sentIn = 0;
  for (GameObject* o : after) sentIn += before.count(o) == 0;
  EXPECT_EQ(sentIn, 1);
  const std::vector<GameObject*> all = cops();
  EXPECT_NE(std::find(all.begin(), all.end(), victim), all.end()) << "the body lies there still";
}

}  // namespace
}  // namespace game::city_test
