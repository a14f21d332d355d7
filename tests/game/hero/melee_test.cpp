#include <memory>

#include "ability_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/sphere_collider.h"
#include "game/hero/melee_combat_system.h"

namespace game::ability_test {
namespace {

// A punch from Any State on "meleeAttack" whose event strikes 10 points halfway through.
const char* kPunchController = R"({
  "parameters": [
    {"name": "OnGround", "type": "Bool", "default": true}, {"name": "isHoldingWeapon", "type": "Bool"},
    {"name": "Forward", "type": "Float"}, {"name": "meleeAttack", "type": "Trigger"}
  ],
  "clips": {
    "Idle": {"length": 1},
    "Punch": {"length": 0.5, "loop": false, "events": [{"time": 0.5, "function": "ApplyDamageToTarget", "argument": 10}]}
  },
  "layers": [
    {"name": "Base Layer", "defaultState": "Grounded", "states": [
      {"name": "Grounded", "motion": "Idle"},
      {"name": "Punch", "motion": "Punch", "transitions": [{"to": "Grounded", "exitTime": 0.9}]}
    ], "anyState": [{"to": "Punch", "conditions": [{"parameter": "meleeAttack", "mode": "Trigger"}], "canTransitionToSelf": false}]}
  ]
})";

AssetRef<AudioClip> Clip(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = 0.5f;
  clip->samples.assign(22050, 0.1f);
  return {"", clip};
}

class Melee : public AbilityTest {
 protected:
  // Frames of 1/16 s, so that the combo counter adds up exactly.
  Melee() : AbilityTest(0.0625f) {}

  MeleeCombatSystem* Fighter(const char* controller = kHeroController) {
    Hero({0, 0, 0}, controller);
    rb->SetIsKinematic(true);
    melee = hero->AddComponent<MeleeCombatSystem>();
    melee->waitForNextCombo = 0.25f;
    melee->detectionRadius = 0.5f;
    melee->detectableLayers = Mask(kTargetLayer);
    animator->SetBool("OnGround", true);
    return melee;
  }
  // Steps one frame with the button held (or not) and tells whether the trigger fired.
  bool Frame(bool held = true) {
    melee->SetMeleeAttackInput(held);
    tw.Step();
    bool fired = animator->GetBool("meleeAttack");
    animator->ResetTrigger("meleeAttack");
    return fired;
  }
  // A collider part around `centre` on the target layer, child of `owner` if given.
  GameObject* Part(const std::string& name, const Vec3& centre, Transform* owner = nullptr) {
    GameObject* go = tw.Create(name, owner);
    go->layer = kTargetLayer;
    go->transform()->SetPosition(centre);
    go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    return go;
  }

  MeleeCombatSystem* melee = nullptr;
};

TEST_F(Melee, HoldingTheButtonTriggersEveryComboDelay) {
  Fighter();
  std::vector<int> fired;
  for (int frame = 1; frame <= 13; ++frame)
    if (Frame()) fired.push_back(frame);
  // The counter starts at 0 and needs 0.25 s: frames 4, 8 and 12.
  EXPECT_EQ(fired, (std::vector<int>{4, 8, 12}));
}

TEST_F(Melee, NoAttackStartsWhileBlockedButTheCounterKeepsRunning) {
  struct Case {
    const char* name;
    bool onGround, holdingWeapon;
    float forward;
    bool attacks;
  };
  const Case cases[] = {
      {"standing", true, false, 0, true},
      {"running", true, false, 1.49f, true},
      {"running fast", true, false, 1.5f, false},
      {"sprinting", true, false, 2, false},
      {"in the air", false, false, 0, false},
      {"gun held", true, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (hero) Destroy(hero);
    tw.Step();
    Fighter();
    animator->SetBool("OnGround", c.onGround);
    animator->SetBool("isHoldingWeapon", c.holdingWeapon);
    animator->SetFloat("Forward", c.forward);
    int triggers = 0;
    for (int i = 0; i < 10; ++i) triggers += Frame();
    EXPECT_EQ(triggers > 0, c.attacks);
    EXPECT_EQ(melee->mayAttack(), c.attacks);
    if (c.attacks) continue;
    EXPECT_FLOAT_EQ(melee->comboCounter(), 0.25f) << "counts up to the delay and stops there";
    // The first frame the block lifts, the attack starts.
    animator->SetBool("OnGround", true);
    animator->SetBool("isHoldingWeapon", false);
    animator->SetFloat("Forward", 0);
    EXPECT_TRUE(Frame());
  }
}

TEST_F(Melee, TheAnimationEventStrikesWhatIsInFront) {
  Fighter(kPunchController);
  GameObject* victim = Part("Victim", {0, 1, 0.6f});
  auto* probe = victim->AddComponent<DamageProbe>();
  melee->SetMeleeAttackInput(true);
  tw.Step(4);  // trigger in frame 4
  melee->SetMeleeAttackInput(false);
  tw.Step(5);  // the punch reaches its event within 0.5 s
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_FLOAT_EQ(probe->calls[0].amount, 10);
  EXPECT_EQ(probe->calls[0].attacker, hero->transform());
}

TEST_F(Melee, EveryColliderInTheSphereCountsSoOneTargetCanBeHitTwice) {
  Fighter();
  // The sphere is centred 1 up and 0.4 ahead of the attacker.
  GameObject* npc = tw.Create("NPC");
  auto* npcProbe = npc->AddComponent<DamageProbe>();
  Part("Arm", {0.2f, 1, 0.5f}, npc->transform());
  Part("Chest", {-0.2f, 1, 0.5f}, npc->transform());
  Part("Far", {0, 1, 3}, npc->transform());          // outside the sphere
  GameObject* ownPart = Part("Self", {0, 1, 0.3f});  // carries its own contract
  auto* ownProbe = ownPart->AddComponent<DamageProbe>();
  tw.Step();
  melee->ApplyDamageToTarget(7);
  ASSERT_EQ(npcProbe->calls.size(), 2u) << "two colliders of the same target";
  EXPECT_FLOAT_EQ(npcProbe->health, 100 - 14);
  EXPECT_EQ(npcProbe->calls[0].attacker, hero->transform());
  EXPECT_EQ(ownProbe->calls.size(), 1u) << "a contract on the collider itself comes first";
}

TEST_F(Melee, TheAttackersOwnCollidersInTheSphereHurtItself) {
  Fighter();
  auto* self = hero->AddComponent<DamageProbe>();
  hero->layer = kTargetLayer;  // its capsule reaches from 0 to 1.8 up, right through the sphere
  tw.Step();
  melee->ApplyDamageToTarget(5);
  ASSERT_EQ(self->calls.size(), 1u);
  EXPECT_FLOAT_EQ(self->health, 95);
  EXPECT_EQ(self->calls[0].attacker, hero->transform());

  hero->layer = 6;  // off the layers a blow strikes
  tw.Step();
  melee->ApplyDamageToTarget(5);
  EXPECT_EQ(self->calls.size(), 1u);
}

TEST_F(Melee, BlowSoundsShareOneSourceSoOnlyTheLastIsHeard) {
  Fighter();
  AssetRef<AudioClip> hit = Clip("hit"), woosh = Clip("woosh");
  tw.Step();
  AudioSource* source = melee->blowSource();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->gameObject()->name, "Combat AudioSource");
  EXPECT_EQ(source->transform()->parent(), hero->transform());
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_FALSE(source->loop);

  // Nothing in the sphere: no clip yet, so a miss plays nothing.
  melee->ApplyDamageToTarget(1);
  EXPECT_FALSE(source->isPlaying());

  melee->hitSounds = {hit};
  melee->airWooshSounds = {woosh};
  melee->ApplyDamageToTarget(1);
  EXPECT_EQ(source->clip, woosh) << "an empty sphere plays the miss sound";
  EXPECT_TRUE(source->isPlaying());

  GameObject* target = Part("Target", {0, 1, 0.4f});
  target->AddComponent<DamageProbe>();
  Part("Post", {0.1f, 1, 0.5f});  // not damageable: a miss, after the hit
  tw.Step();
  melee->ApplyDamageToTarget(1);
  EXPECT_EQ(source->clip, woosh) << "the last collider's sound wins";

  // Without hit sounds a landed blow replays whatever the source had last.
  Destroy(GameObject::Find("Post"));
  tw.Step();
  melee->hitSounds.clear();
  source->Stop();
  melee->ApplyDamageToTarget(1);
  EXPECT_EQ(source->clip, woosh);
  EXPECT_TRUE(source->isPlaying());
  melee->hitSounds = {hit};
  melee->ApplyDamageToTarget(1);
  EXPECT_EQ(source->clip, hit);
}

}  // namespace
}  // namespace game::ability_test
