// The officer templates of make_police.py sent in by a wanted level: they fall in behind the
// view, come on, and shoot from their weapon distance or punch from their fists' reach until
// the hero's health falls.
#include <filesystem>

#include "city_fixture.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/city/ai_behaviour.h"
#include "game/city/wanted_level_manager.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/player_health_manager.h"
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
  for (GameObject* o : officers) EXPECT_EQ(o->GetComponent<AIBehaviour>()->agentBehaviour, AgentBehaviour::Aggressive);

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
  int armed = 0, unarmed = 0;
  for (GameObject* o : officers) {
    SCOPED_TRACE(o->name);
    auto* b = o->GetComponent<AIBehaviour>();
    float d = math::Distance(o->transform()->position(), hero->transform()->position());
    EXPECT_EQ(b->agentCurrentState, AgentState::Insane) << "attacking, at " << d << " m";
    bool punching = o->GetComponent<MeleeCombatSystem>()->attack;
    bool shooting = o->GetComponent<WeaponManager>()->holdingWeapon();
    if (d < b->minDistanceForMeleeAttack) {
      EXPECT_TRUE(punching && !shooting) << "within reach, fists";
    } else {
      EXPECT_TRUE(b->Armed()) << "only an armed officer stands off, at " << d << " m";
      EXPECT_LT(d, b->minDistanceForWeaponAttack + 0.3f);
      EXPECT_TRUE(shooting && !punching);
    }
    (b->Armed() ? armed : unarmed)++;
  }
  EXPECT_GT(armed, 0);
  EXPECT_GT(unarmed, 0);
  EXPECT_LT(health->GetCurrentHealth(), 10000 - 50) << "shots and blows land";

  // An officer killed leaves the count it was counted into, and the next run sends another.
  for (GameObject* o : officers) EXPECT_TRUE(o->GetComponent<DistanceCleanup>()->counted);
  officers[0]->GetComponent<NPCHealthManager>()->GetDamage(1000, hero->transform());
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 5);
  tw.StepSeconds(11);
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 6);
  EXPECT_EQ(cops().size(), 7u) << "five alive, the body and the one sent in";
}

}  // namespace
}  // namespace game::city_test
