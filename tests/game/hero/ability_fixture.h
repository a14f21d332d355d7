#pragma once
// Shared pieces of the ability tests: a small physics world stepped once per physics step with
// boxes and a main camera, a hero body with an animator on a compact controller, and a damage
// probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/damageable.h"
#include "kit/player_camera.h"

namespace game::ability_test {

using namespace engine;

// Layers of the test worlds; Player and Impact are where the game's layer table has them.
inline constexpr int kPlayerLayer = 6;
inline constexpr int kImpactLayer = 8;
inline constexpr int kWallLayer = kImpactLayer;
inline constexpr int kGroundLayer = 9;
inline constexpr int kTargetLayer = 11;
inline LayerMask Mask(int layer) { return LayerMask(1u << layer); }

// Something that can be hurt; keeps every call.
class DamageProbe : public Behaviour, public IDamageable {
 public:
  static void Reflect(TypeBuilder<DamageProbe>& t) { t.base<Behaviour>(); }
  float health = 100;
  struct Call {
    float amount;
    Transform* attacker;
  };
  std::vector<Call> calls;

  AssetRef<Template> damageEffect() const override { return {}; }
  void GetDamage(float _amount, Transform* _attacker) override {
    calls.push_back({_amount, _attacker});
    health -= _amount;
  }
  float GetCurrentHealth() const override { return health; }
};

// The hero's shared parameters and a base layer that enters "Glide" from "Airborne" through
// a short cross-fade while "isGliding" holds.
inline const char* kHeroController = R"({
  "parameters": [
    {"name": "OnGround", "type": "Bool"}, {"name": "grapple", "type": "Bool"},
    {"name": "isGliding", "type": "Bool"}, {"name": "isCrawling", "type": "Bool"},
    {"name": "isHoldingWeapon", "type": "Bool"}, {"name": "isSprinting", "type": "Bool"},
    {"name": "Forward", "type": "Float"}, {"name": "meleeAttack", "type": "Trigger"}
  ],
  "clips": {"Idle": {"length": 1}, "Spread": {"length": 1}},
  "layers": [
    {"name": "Base Layer", "defaultState": "Airborne", "states": [
      {"name": "Airborne", "motion": "Idle",
       "transitions": [{"to": "Glide", "conditions": [{"parameter": "isGliding"}], "duration": 0.1}]},
      {"name": "Glide", "motion": "Spread",
       "transitions": [{"to": "Airborne", "conditions": [{"parameter": "isGliding", "mode": "IfNot"}]}]}
    ]}
  ]
})";

// The world every ability test plays in: the game's types, boxes and a main camera.
class AbilityWorldBase : public ::testing::Test {
 protected:
  explicit AbilityWorldBase(float frameTime) : tw(frameTime) {
    RegisterAllTypes();
    TypeRegistry::Get().Register<DamageProbe>("DamageProbe");
  }

  GameObject* Box(const std::string& name, const Vec3& centre, const Vec3& size, int layer = 0) {
    GameObject* go = tw.Create(name);
    go->layer = layer;
    go->transform()->SetPosition(centre);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }

  // The main camera with the follow camera on it (no target, so it stays put).
  GameObject* MainCamera(const Vec3& position, const Vec3& euler = Vec3(0.0f)) {
    GameObject* go = tw.Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    go->AddComponent<Camera>();
    followCam = go->AddComponent<kit::PlayerCamera>();
    return go;
  }

  engine::testing::TestWorld tw;
  kit::PlayerCamera* followCam = nullptr;
};

class AbilityTest : public AbilityWorldBase {
 protected:
  explicit AbilityTest(float frameTime = 0.02f) : AbilityWorldBase(frameTime) {}

  // A hero body: capsule (feet at the object's origin), rigid body, animator on the controller
  // and a head bone. Components that take references at start are added by the caller.
  GameObject* Hero(const Vec3& position, const char* controller = kHeroController) {
    GameObject* go = tw.Create("Hero");
    go->tag = "Player";
    go->layer = kPlayerLayer;
    go->transform()->SetPosition(position);
    capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(Vec3(0, 0.9f, 0));
    rb = go->AddComponent<Rigidbody>();
    rb->SetMass(70);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    animator = go->AddComponent<Animator>();
    if (controller) animator->SetController(AnimatorController::Parse(controller, "hero_test.json"));
    head = tw.Create("Head", go->transform())->transform();
    head->SetLocalPosition(Vec3(0, 1.65f, 0));
    hero = go;
    return go;
  }

  std::string BaseState() { return animator->GetCurrentAnimatorStateInfo(0).name; }

  GameObject* hero = nullptr;
  CapsuleCollider* capsule = nullptr;
  Rigidbody* rb = nullptr;
  Animator* animator = nullptr;
  Transform* head = nullptr;
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace game::ability_test
