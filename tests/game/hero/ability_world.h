#pragma once
// A small world for the hero's ability tests: physics steps of 0.02 s, a main camera with the
// follow camera, the layer names of the game, a desktop mapping of its own and a hero object
// with a body, a capsule, the hero's animator controller and a right index finger bone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "ability_fixture.h"
#include "engine/core/layers.h"
#include "engine/data/content.h"
#include "engine/input/input_map.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/reflect/type_registry.h"

namespace game::ability_test {

using namespace engine;

inline constexpr const char* kMap = R"({
  "axes": {
    "Horizontal": {"negative": ["A"], "positive": ["D"], "gravity": 1000, "sensitivity": 1000},
    "Vertical": {"negative": ["S"], "positive": ["W"], "gravity": 1000, "sensitivity": 1000},
    "Mouse ScrollWheel": {"analog": [{"control": "MouseWheel", "scale": 0.1}]}
  },
  "buttons": {}
})";

class AbilityWorld : public AbilityWorldBase {
 protected:
  explicit AbilityWorld(float frameTime = 0.02f) : AbilityWorldBase(frameTime) {
    // The game's layer table, as a scene load would install it.
    std::array<std::string, 32> names{};
    Json table = Json::parse(Content::ReadText("layers.json"));
    for (size_t i = 0; i < table.size() && i < names.size(); ++i) names[i] = table[i].get<std::string>();
    Layers::SetNames(names);
    if (LayerMask::NameToLayer("Player") != kPlayerLayer || LayerMask::NameToLayer("Impact") != kImpactLayer)
      ADD_FAILURE() << "the layer table moved Player or Impact";
    input.SetMap(InputMap::Parse(kMap, "ability-test-map.json"));

    camera = MainCamera({0, 1, -2})->GetComponent<Camera>();
    followCam->targetOffset = {0, 2, -4};
  }

  // The hero stands at `position` facing +Z; gravity is off so that only the abilities move it.
  GameObject* MakeHero(const Vec3& position = {0, 0, 0}, bool withAnimator = true) {
    GameObject* go = tw.Create("Hero");
    go->tag = "Player";
    go->layer = kPlayerLayer;
    go->transform()->SetPosition(position);
    finger = tw.Create("RightIndexIntermediate", go->transform());
    finger->transform()->SetLocalPosition({0.3f, 0.9f, 0.1f});
    body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    if (withAnimator) {
      animator = go->AddComponent<Animator>();
      animator->applyRootMotion = false;
      animator->SetController(AnimatorController::Load("animators/hero.json"));
    }
    hero = go;
    return go;
  }

  // Everything but the hero's own layer.
  static LayerMask NotPlayer() { return LayerMask(~(1u << kPlayerLayer)); }

  // Whether the frame after the next stepped one runs no physics step (the world's own rule:
  // steps while the accumulated game time reaches the fixed step).
  bool SecondFrameFromNowHasNoPhysicsStep() {
    const TimeState& t = tw.world().time();
    const double eps = 1e-7;
    double dt = static_cast<double>(std::min(tw.frameTime(), t.maximumDeltaTime) * t.timeScale);
    double a = t.accumulator + dt;
    while (a + eps >= t.fixedDeltaTime) a -= t.fixedDeltaTime;
    return a + dt + eps < t.fixedDeltaTime;
  }

  InputSystem& input = InputSystem::Of(tw.world());
  Camera* camera = nullptr;
  GameObject* hero = nullptr;
  GameObject* finger = nullptr;
  Rigidbody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
  Animator* animator = nullptr;
};

}  // namespace game::ability_test
