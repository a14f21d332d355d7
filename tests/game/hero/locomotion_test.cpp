// The character mover and the hero's input driver on a small built world: a floor, sometimes
// a ceiling or a slope, and one character with the shipped locomotion controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"
#include "kit/game_control.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

constexpr float kPi = 3.14159265f;
// Must equal the m_GroundCheckDistance written into the hero's JSON in Rig, since the expectations
// compare against it.
constexpr float kProbe = 0.3f;  // the probe length the test character starts with

// Calls Move once per physics step, as a character's driver does.
struct MoveDriver : Behaviour {
  ThirdPersonCharacter* character = nullptr;
  Vec3 move{0.0f};
  bool crouch = false, jump = false, sprint = false, rotate = false, walking = false;
  std::vector<float> forwards;  // "Forward" after each request
  // Reads "Forward" straight after Move, so forwards[i] is the damped value after i + 1 physics
  // steps, however many of them share a frame.
  void FixedUpdate() override {
    character->Move(move, crouch, jump, sprint, rotate, walking);
    forwards.push_back(character->m_Animator->GetFloat("Forward"));
    jump = false;  // one step's pulse
  }
};

// Writes a vector as a JSON array, ready to be pasted into the scene text.
std::string V3(Vec3 v) {
  std::ostringstream s;
  s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
  return s.str();
}

// A box collider object; `layer` is a layer number.
std::string Box(const std::string& name, Vec3 centre, Vec3 size, Vec3 rotation = Vec3(0.0f), int layer = 0,
                bool trigger = false) {
  // Gives one JSON object without a trailing comma, so callers that join several objects add the
  // ", " themselves. The rotation is in degrees.
  return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": )" + V3(centre) +
         R"(, "rotation": )" + V3(rotation) + R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" +
         V3(size) + R"(, "isTrigger": )" + (trigger ? "true" : "false") + "}}]}";
}
// The slab is 1 thick and centred at -0.5, which puts the walking surface at y = 0. Heights in the
// cases are therefore heights of the feet above the floor.
std::string Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }
// A slab over the origin whose underside is `bottom` metres above the floor.
std::string Ceiling(float bottom, int layer = 0, bool trigger = false) {
  // The slab is 0.5 thick, so its centre lies 0.25 above the wanted underside: 1.25 gives a centre
  // at 1.5.
  return Box("Ceiling", {0, bottom + 0.25f, 0}, {4, 0.5f, 4}, Vec3(0.0f), layer, trigger);
}

// What a case may vary about its world. The defaults give a character at the origin, facing +Z on
// the floor, with no input driver. A frame of 0.05 s holds two or three physics steps of 0.02 s,
// so cases that need one step per frame set the frame time to 0.02.
struct Stage {
  Vec3 position{0.0f};
  float yaw = 0;
  std::string scenery = Floor();  // objects, comma separated
  bool userControl = false;
  float frameTime = 0.05f;
};

// One world with one character standing (or hanging) where the stage puts it, started.
struct Rig {
  // The types are registered before the scene is loaded, because the JSON names its components by
  // type. The pointers are looked up after the first step, when the components have started.
  explicit Rig(const Stage& s = {}) : tw(s.frameTime) {
    RegisterAllTypes();
    std::string hero = R"({"id": "hero", "name": "Hero", "position": )" + V3(s.position) +
                       R"(, "rotation": [0, )" + std::to_string(s.yaw) + R"(, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 1}},
        {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/locomotion.json"}},
        {"type": "ThirdPersonCharacter", "fields": {"m_GroundCheckDistance": 0.3}})" +
                       (s.userControl ? R"(, {"type": "ThirdPersonUserControl"})" : "") + "]}";
    // The separator is left out for empty scenery, as a leading comma would break the JSON array.
    tw.Load(R"({"objects": [)" + s.scenery + (s.scenery.empty() ? "" : ", ") + hero + "]}");
    tw.Step(1);  // Start
    GameObject* go = GameObject::Find("Hero");
    character = go->GetComponent<ThirdPersonCharacter>();
    animator = go->GetComponent<Animator>();
    body = go->GetComponent<Rigidbody>();
    capsule = go->GetComponent<CapsuleCollider>();
    // The starting frame already ran physics, so a hanging character has fallen a little and one
    // under a low ceiling may have been pushed. Placing it again gives each case an exact pose and
    // zero velocity.
    Place(s.position, Vec3(0.0f));
  }
  // Puts the character where a case wants it, at a given velocity.
  void Place(Vec3 position, Vec3 velocity) {
    // Sets both the transform and the body, so that a Move called right afterwards, with no
    // physics step between, doesn't meet the old pose in either of them.
    character->transform()->SetPosition(position);
    body->SetPosition(position);
    body->SetVelocity(velocity);
  }
  // A driver that calls Move on every physics step from the next frame on.
  MoveDriver* Drive(Vec3 move) {
    auto* d = character->gameObject()->AddComponent<MoveDriver>();
    d->character = character;
    d->move = move;
    return d;
  }
  // Calls the mover directly, outside any physics step. Nothing else moves meanwhile, so a case
  // can compare the result of a single request exactly. Use Drive where motion over time matters.
  void Move(Vec3 move, bool crouch = false, bool jump = false, bool sprint = false, bool rotate = false,
            bool walking = false) {
    character->Move(move, crouch, jump, sprint, rotate, walking);
  }

  // The world owns the objects the pointers below refer to, so they are valid only as long as this
  // Rig lives.
  TestWorld tw;
  ThirdPersonCharacter* character = nullptr;
  Animator* animator = nullptr;
  Rigidbody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
};

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ------------------------------------------------------------------ start-up

TEST(ThirdPersonCharacterStart, DetachesRemembersTheStandingShapeAndFreezesTheBody) {
  TestWorld tw;
  RegisterAllTypes();
  // The hero starts as a child, at 1 inside a parent at 5, so it must be at x = 6 once detached.
  // The constraints and the two step values are loaded with settings that differ from the expected
  // ones, which shows that start-up overwrites them.
  tw.Load(R"({"objects": [)" + Floor() + R"(, {"name": "Rig", "position": [5, 0, 0], "children": [
      {"name": "Hero", "position": [1, 0, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]}},
        {"type": "Rigidbody", "fields": {"constraints": "None"}},
        {"type": "ThirdPersonCharacter", "fields": {"m_GroundCheckDistance": 0.25, "m_StepCycle": 3, "m_NextStep": 4}}
      ]}]}]})");
  tw.Step(1);
  GameObject* hero = GameObject::Find("Hero");
  ASSERT_NE(hero, nullptr);
  auto* c = hero->GetComponent<ThirdPersonCharacter>();
  EXPECT_EQ(hero->transform()->parent(), nullptr);
  EXPECT_NEAR(hero->transform()->position().x, 6.0f, 1e-4f);
  EXPECT_FLOAT_EQ(c->m_CapsuleHeight, 1.6f);
  ExpectVec(c->m_CapsuleCenter, {0, 0.8f, 0});
  EXPECT_FLOAT_EQ(c->m_OrigGroundCheckDistance, 0.25f);
  EXPECT_FLOAT_EQ(c->m_StepCycle, 0.0f);
  EXPECT_FLOAT_EQ(c->m_NextStep, 0.0f);
  EXPECT_EQ(hero->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(c->m_Rigidbody.get(), hero->GetComponent<Rigidbody>());
  EXPECT_EQ(c->m_Capsule.get(), hero->GetComponent<CapsuleCollider>());
}

// ------------------------------------------------------------------ the move request

TEST(ThirdPersonCharacterMove, RequestIsNormalisedTakenLocallyAndSetsForwardTurnAndJumpPower) {
  // The turn is the angle atan2(x, z) of the request in the hero's own frame. For {3, 0, 4} the
  // length is 5, so it becomes {0.6, 0, 0.8}: 0.8 ahead and atan2(0.6, 0.8) to the right. Requests
  // no longer than 1 keep their length. The tiny input must give 0, where a bare atan2 of two
  // negative traces would give a turn of -135°. Sprinting replaces the forward amount by 2 but
  // leaves the angle alone, hence 2 together with a quarter turn.
  struct Case {
    const char* name;
    float yaw;
    Vec3 move;
    bool sprint;
    float forward, turn, jumpPower;
  } cases[] = {
      {"full stick", 0, {0, 0, 1}, false, 1, 0, 12},
      {"half stick is kept", 0, {0, 0, 0.5f}, false, 0.5f, 0, 12},
      {"over-long is normalised", 0, {3, 0, 4}, false, 0.8f, std::atan2(0.6f, 0.8f), 12},
      {"stick plus screen axes", 0, {0, 0, 3}, false, 1, 0, 12},
      {"backwards", 0, {0, 0, -2}, false, -1, kPi, 12},
      {"a trace of input counts as none", 0, {-4e-6f, 0, -4e-6f}, false, 0, 0, 12},
      {"world right is ahead when facing right", 90, {1, 0, 0}, false, 1, 0, 12},
      {"world forward is to the left when facing right", 90, {0, 0, 1}, false, 0, -kPi / 2, 12},
      {"sprint forward", 0, {0, 0, 3}, true, 2, 0, 15},
      {"sprint sideways still counts 2 ahead", 0, {1, 0, 0}, true, 2, kPi / 2, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    s.yaw = c.yaw;
    Rig rig(s);
    rig.Move(c.move, false, false, c.sprint);
    EXPECT_NEAR(rig.character->m_ForwardAmount, c.forward, 1e-4f);
    EXPECT_NEAR(rig.character->m_TurnAmount, c.turn, 1e-4f);
    EXPECT_FLOAT_EQ(rig.character->m_JumpPower, c.jumpPower);
  }
}

// With a yaw of 90 the heading is +X, so on the ground {0, -1, 2} becomes {5, -1, 2}. The push is
// added to the velocity and does not replace it: fall and sideways speed survive. At a height of 3
// the velocity must not change at all.
TEST(ThirdPersonCharacterMove, SprintPushesTheBodyAlongItsHeadingOnlyOnTheGround) {
  struct Case {
    const char* name;
    float height;
    Vec3 push;
  } cases[] = {{"on the ground", 0, {5, 0, 0}}, {"in the air", 3, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    s.yaw = 90;  // facing +X
    s.position = {0, c.height, 0};
    Rig rig(s);
    rig.Place(s.position, {0, -1, 2});
    rig.Move({1, 0, 0}, false, false, true);
    ExpectVec(rig.body->velocity(), Vec3(0, -1, 2) + c.push, 1e-3f);
  }
}

// The turn speed runs from 180 to 360 degrees per second with the forward amount, held between 0
// and 1. {1, 0, 1} is normalised to 0.707 ahead, which gives 180 + 180 × 0.707 = 307. Sprinting's
// 2 counts as 1, and the -1 of walking backwards counts as 0.
TEST(ThirdPersonCharacterMove, TurnsByTheHeadingErrorAtASpeedSetByTheForwardAmount) {
  struct Case {
    const char* name;
    Vec3 move;
    bool sprint;
    float turnSpeed;  // degrees per second the case should use
  } cases[] = {
      {"standing", {1, 0, 0}, false, 180},
      {"half ahead", {1, 0, 1}, false, 180 + 180 * std::sqrt(0.5f)},
      {"sprinting counts as full ahead", {1, 0, 0}, true, 360},
      {"backwards turns at the standing speed", {0, 0, -1}, false, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    float before = rig.character->transform()->eulerAngles().y;
    rig.Move(c.move, false, false, c.sprint, true);
    float turned = rig.character->transform()->eulerAngles().y - before;
    // Yaw wraps at a full circle, so a plain difference can be off by 360. This brings it back to
    // the short way round.
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    float expected = rig.character->m_TurnAmount * c.turnSpeed * Time::deltaTime();
    // Guards against an empty pass: with no delta time or no heading error both sides would be 0
    // and would agree.
    ASSERT_GT(std::abs(expected), 0.1f);
    EXPECT_NEAR(turned, expected, 1e-2f);
  }
}

TEST(ThirdPersonCharacterMove, WithoutRotationUpdatesTheHeadingAndTurnStayPut) {
  Rig rig;
  // A value the mover would not produce here, so finding it unchanged shows that "Turn" was not
  // written at all.
  rig.animator->SetFloat("Turn", 0.7f);
  rig.Move({1, 0, 0});
  float yaw = rig.character->transform()->eulerAngles().y;
  // Takes the distance to 0 on the circle, since a yaw a hair below 0 may be reported as almost
  // 360.
  EXPECT_NEAR(std::min(yaw, 360 - yaw), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Turn"), 0.7f);
}

// ------------------------------------------------------------------ ground probe

TEST(ThirdPersonCharacterGround, TheProbeDecidesGroundedRootMotionAndTheGroundNormal) {
  // The probe is 0.3 long, yet 0.25 above the floor is already out of reach: the length is not the
  // reach below the feet. Keep the two apart when changing either number.
  struct Case {
    const char* name;
    float height;
    bool grounded;
  } cases[] = {
      {"standing on the floor", 0, true},
      {"just above, within the probe", 0.15f, true},
      {"beyond the probe", 0.25f, false},
      {"high up", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Place({0, c.height, 0}, Vec3(0.0f));
    // Starts with the opposite of the expected value, so the check passes only if Move itself
    // writes it, in both directions.
    rig.animator->applyRootMotion = !c.grounded;
    rig.Move({0, 0, 1});
    EXPECT_EQ(rig.character->m_IsGrounded, c.grounded);
    EXPECT_EQ(rig.animator->applyRootMotion, c.grounded);
    EXPECT_EQ(rig.animator->GetBool("OnGround"), c.grounded);
    ExpectVec(rig.character->m_GroundNormal, {0, 1, 0});
  }
}

TEST(ThirdPersonCharacterGround, OnASlopeTheRequestIsLaidAlongTheGround) {
  const float tilt = 20;  // the floor rises towards +Z
  Stage s;
  // Tilted about the slab's centre, its top lies at 0.1 / cos 20° = 0.106 over the origin. Feet at
  // 0.2 are about 0.09 above that, within the probe's reach.
  s.scenery = Box("Slope", {0, 0, 0}, {20, 0.2f, 20}, {-tilt, 0, 0});
  s.position = {0, 0.2f, 0};
  Rig rig(s);
  rig.Place({0, 0.2f, 0}, Vec3(0.0f));
  rig.Move({0, 0, 1});
  ASSERT_TRUE(rig.character->m_IsGrounded);
  float r = tilt * kPi / 180;
  // The normal leans back against the rise: {0, 0.940, -0.342}. Taking the part along it out of
  // {0, 0, 1} leaves 1 - 0.342² = 0.883 ahead, which is cos² of 20°.
  ExpectVec(rig.character->m_GroundNormal, {0, std::cos(r), -std::sin(r)}, 1e-3f);
  // The flat request projected onto the slope keeps cos² of its length ahead.
  EXPECT_NEAR(rig.character->m_ForwardAmount, std::cos(r) * std::cos(r), 1e-3f);
}

// The probe must be short while rising, or the ground just left would be found again and end the
// jump. It returns to its starting length as soon as the body no longer rises. A tiny upward speed
// such as 0.005 must not count as rising, or a body resting just above the floor would keep the
// short probe and not be seen as grounded.
TEST(ThirdPersonCharacterGround, TheProbeShortensOnTheWayUpAndComesBackWhenFalling) {
  struct Case {
    const char* name;
    float height, verticalSpeed;
    bool jump;
    float probe;
  } cases[] = {
      {"rising", 3, 3, false, 0.01f},
      {"at the top", 3, 0, false, kProbe},
      {"at rest after a landing, with the solver's trace of upward speed", 0.3f, 0.005f, false, kProbe},
      {"falling", 3, -3, false, kProbe},
      {"taking off", 0, 0, true, 0.1f},
      {"walking: unchanged", 0, 0, false, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Place({0, c.height, 0}, {0, c.verticalSpeed, 0});
    // 0.2 differs from the results of the other branches (0.01, 0.1 and 0.3), so the value
    // afterwards tells which branch ran, or that none did.
    rig.character->m_GroundCheckDistance = 0.2f;  // what the last request left
    rig.Move({0, 0, 0}, false, c.jump);
    EXPECT_FLOAT_EQ(rig.character->m_GroundCheckDistance, c.probe);
  }
}

// ------------------------------------------------------------------ jumping

TEST(ThirdPersonCharacterJump, OnlyFromTheGroundedStateAndNotCrouched) {
  // Standing on the ground isn't enough: the animator must also be in the "Grounded" state. This
  // is why "Airborne" refuses a jump although the feet touch the floor, and "Crouching" refuses
  // one although the key is not held.
  struct Case {
    const char* name;
    bool crouch;
    const char* state;
    bool jumps;
  } cases[] = {
      {"standing in Grounded", false, "Grounded", true},
      {"crouch held", true, "Grounded", false},
      {"in the crouching state", false, "Crouching", false},
      {"still in the air state", false, "Airborne", false},
      {"punching", false, "Punch", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.animator->Play(c.state, 0, 0);
    ASSERT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
    rig.Move({0, 0, 0}, c.crouch, true);
    // A jump sets 12 and a refusal leaves about 0, so 1 separates the two clearly.
    EXPECT_EQ(rig.body->velocity().y > 1, c.jumps);
    EXPECT_EQ(rig.character->m_IsGrounded, !c.jumps);
    EXPECT_EQ(rig.animator->applyRootMotion, !c.jumps);
    EXPECT_FLOAT_EQ(rig.character->m_GroundCheckDistance, c.jumps ? 0.1f : kProbe);
  }
}

// The jump sets the vertical speed and adds the forward amount along the heading, while the
// existing sideways speed stays. When sprinting, the ground push of 5 comes first and the forward
// amount of 2 is added to it, giving 7 ahead, with a jump power of 15 instead of 12.
TEST(ThirdPersonCharacterJump, TakeOffSpeedIsTheJumpPowerPlusTheForwardAmountAhead) {
  struct Case {
    const char* name;
    Vec3 move;
    bool sprint;
    Vec3 velocity;
  } cases[] = {
      {"standing", {0, 0, 0}, false, {0, 12, 0}},
      {"running", {0, 0, 1}, false, {0, 12, 1}},
      {"from a side step: sideways speed kept", {0.5f, 0, 0}, false, {0.5f, 12, 0}},
      {"sprinting: full power, sprint push and 2 ahead", {0, 0, 1}, true, {0, 15, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // The body already moves sideways at the requested speed, as it would in a real side step, so
    // there is something for the jump to keep.
    rig.Place({0, 0, 0}, {c.move.x, 0, 0});
    rig.Move(c.move, false, true, c.sprint);
    ExpectVec(rig.body->velocity(), c.velocity, 1e-3f);
  }
}

TEST(ThirdPersonCharacterJump, AJumpRisesThenLandsWithTheProbeShortOnTheWayUp) {
  Rig rig;
  MoveDriver* d = rig.Drive({0, 0, 0});
  d->jump = true;
  float peak = 0;
  bool sawRising = false, sawFalling = false, airborneParamsSeen = false;
  // 40 frames are 2 s. Rising and falling at 12 m/s under doubled gravity takes 2 × 12 / 19.62 =
  // 1.2 s, so the landing lies well within the loop.
  for (int frame = 0; frame < 40; ++frame) {
    rig.tw.Step(1);
    peak = std::max(peak, rig.character->transform()->position().y);
    if (rig.character->m_IsGrounded) continue;
    float vy = rig.body->velocity().y;
    // The speed is read after the frame, while the probe was set during it. Near the top the two
    // can belong to different phases, so speeds between -0.5 and 0.5 are not checked.
    if (vy > 0.5f) {
      sawRising = true;
      EXPECT_FLOAT_EQ(rig.character->m_GroundCheckDistance, 0.01f) << "frame " << frame;
    } else if (vy < -0.5f) {
      sawFalling = true;
      EXPECT_FLOAT_EQ(rig.character->m_GroundCheckDistance, kProbe) << "frame " << frame;
    }
    if (!rig.animator->GetBool("OnGround")) airborneParamsSeen = true;
  }
  EXPECT_TRUE(sawRising);
  EXPECT_TRUE(sawFalling);
  EXPECT_TRUE(airborneParamsSeen);
  // 12 m/s against gravity doubled by the multiplier: about 12² / (2 × 19.6) m.
  EXPECT_NEAR(peak, 144 / (2 * 19.62f), 0.4f);
  EXPECT_TRUE(rig.character->m_IsGrounded);
  EXPECT_NEAR(rig.character->transform()->position().y, 0.0f, 0.05f);
  EXPECT_TRUE(rig.animator->GetBool("OnGround"));
}

// Watches both ways a landing can go wrong: too deep a penetration at high speed, and a push out
// of the ground that throws the body up again. The 200 steps are 4 s, while the drop from 8 m
// needs about 0.9 s, so a long rest after touching down is observed too.
TEST(ThirdPersonCharacterJump, ALandingNeitherSinksIntoTheGroundNorBouncesOffIt) {
  // One physics step per frame, so every step's pose is seen. Falls from a jump and from a
  // roof-high drop, standing and running.
  struct Case {
    const char* what;
    float height;  // where the fall starts
    bool jump;
    Vec3 move;
  };
  const Case cases[] = {
      {"standing jump", 0, true, {0, 0, 0}},
      {"running jump", 0, true, {0, 0, 1}},
      {"drop from 8 m", 8, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    stage.frameTime = 0.02f;
    stage.position = {0, c.height, 0};
    Rig rig(stage);
    MoveDriver* d = rig.Drive(c.move);
    d->jump = c.jump;
    bool airborne = false, landed = false;
    float lowest = 1e9f;
    int bounces = 0;
    for (int step = 0; step < 200; ++step) {
      rig.tw.Step(1);
      const float y = rig.character->transform()->position().y;
      if (!landed) {
        // A jump starts at y = 0, which by height alone would look like a landing. The character
        // must first have been above 0.3 before a height below 0.05 counts.
        if (y > 0.3f) airborne = true;
        if (airborne && y < 0.05f) landed = true;
        if (!landed) continue;
      }
      lowest = std::min(lowest, y);
      // Once landed, any upward speed above 0.1 counts as a bounce. The small margin lets the
      // solver's trace of upward speed pass.
      if (rig.body->velocity().y > 0.1f) ++bounces;
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(lowest, -0.03f) << "the feet went into the ground";
    EXPECT_EQ(bounces, 0) << "the body rose again after touching down";
    EXPECT_NEAR(rig.character->transform()->position().y, 0, 0.02f);
    EXPECT_TRUE(rig.character->m_IsGrounded);
  }
}

// ------------------------------------------------------------------ airborne and crawling

TEST(ThirdPersonCharacterAir, ExtraGravityUnlessCrawling) {
  // The multiplier is the total gravity, not an extra: the engine's own gravity makes up 1 of it
  // and the mover adds the rest. At 2 the mover adds one more g, and at 0.5 it takes half a g
  // away. While crawling it adds nothing, so the multiplier has no effect.
  struct Case {
    const char* name;
    float multiplier;
    bool crawling;
    float acceleration;  // m/s², vertical
  } cases[] = {
      {"falling", 2, false, -2 * 9.81f},
      {"a heavier multiplier", 3, false, -3 * 9.81f},
      {"a multiplier below 1", 0.5f, false, -0.5f * 9.81f},
      {"crawling on a wall: grounded movement, plain gravity", 2, true, -9.81f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    s.position = {0, 20, 0};
    s.frameTime = 0.1f;  // five physics steps a frame
    Rig rig(s);
    rig.character->m_GravityMultiplier = c.multiplier;
    rig.animator->SetBool("isCrawling", c.crawling);
    rig.Drive({0, 0, 0});
    rig.Place(s.position, Vec3(0.0f));
    rig.tw.Step(2);
    // Two frames of 0.1 s from rest, so the speed divided by 0.2 s is the mean acceleration. From
    // a height of 20 the fall is about half a metre, so the ground plays no part.
    EXPECT_NEAR(rig.body->velocity().y / 0.2f, c.acceleration, 0.3f);
    EXPECT_FALSE(rig.character->m_IsGrounded);
  }
}

// While crawling, the mover takes its ground path although it reports no ground. So rising at 2
// leaves the probe at 0.3, and a jump works at a height of 3. No frame runs in between, so the
// animator is still in the state it had on the floor.
TEST(ThirdPersonCharacterAir, CrawlingInTheAirKeepsTheProbeAndMayJump) {
  Rig rig;
  rig.Place({0, 3, 0}, {0, 2, 0});
  rig.animator->SetBool("isCrawling", true);
  rig.Move({0, 0, 0});
  EXPECT_FALSE(rig.character->m_IsGrounded);
  EXPECT_FLOAT_EQ(rig.character->m_GroundCheckDistance, kProbe);  // not the 0.01 of rising
  EXPECT_FALSE(rig.animator->GetBool("OnGround"));
  rig.Move({0, 0, 0}, false, true);
  EXPECT_FLOAT_EQ(rig.body->velocity().y, 12.0f);
  EXPECT_FLOAT_EQ(rig.character->m_GroundCheckDistance, 0.1f);
}

// ------------------------------------------------------------------ crouching and headroom

TEST(ThirdPersonCharacterCrouch, CapsuleShapeFollowsCrouchAndHeadroom) {
  // Crouching halves the capsule's height and centre, 1.8 to 0.9 and 0.9 to 0.45, so the feet stay
  // where they are. It must happen once per crouch: three requests may not lead to 0.225. Standing
  // up needs clear space up to 1.8, so an underside at 1.25 blocks it and one at 2.0 does not. In
  // the last case the crouch flag is set but the capsule keeps its full height, because only the
  // key shrinks it.
  struct Case {
    const char* name;
    std::string ceiling;       // extra scenery
    float height;              // where the character stands
    std::vector<bool> crouch;  // the crouch flag of each request
    bool crouching;
    float capsuleHeight;
  } cases[] = {
      {"crouch held", "", 0, {true}, true, 0.9f},
      {"held for long halves only once", "", 0, {true, true, true}, true, 0.9f},
      {"released in the open", "", 0, {true, false}, false, 1.8f},
      {"released under a low ceiling", Ceiling(1.25f), 0, {true, false}, true, 0.9f},
      {"a ceiling on a layer rays skip still counts", Ceiling(1.25f, 2), 0, {true, false}, true, 0.9f},
      {"a trigger volume is no ceiling", Ceiling(1.25f, 0, true), 0, {true, false}, false, 1.8f},
      {"a ceiling above the standing height", Ceiling(2.0f), 0, {true, false}, false, 1.8f},
      {"not in the air", "", 3, {true}, false, 1.8f},
      {"under a low ceiling without the key: marked, shape kept", Ceiling(1.25f), 0, {false}, true, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    if (!c.ceiling.empty()) s.scenery += ", " + c.ceiling;
    Rig rig(s);
    // The requests below follow with no physics step between them, so the full-height capsule
    // isn't pushed out of the low ceiling before they are judged.
    rig.Place({0, c.height, 0}, Vec3(0.0f));
    for (bool crouch : c.crouch) rig.Move({0, 0, 0}, crouch);
    EXPECT_EQ(rig.character->m_Crouching, c.crouching);
    EXPECT_FLOAT_EQ(rig.capsule->height(), c.capsuleHeight);
    ExpectVec(rig.capsule->center(), {0, c.capsuleHeight / 2, 0});
    EXPECT_EQ(rig.animator->GetBool("Crouch"), c.crouching);
  }
}

TEST(ThirdPersonCharacterCrouch, StandsUpOnceTheCeilingIsBehind) {
  Stage s;
  s.scenery += ", " + Box("Beam", {0, 1.5f, 3}, {4, 0.5f, 2});  // underside 1.25 m, z 2..4
  Rig rig(s);
  rig.Place({0, 0, 3}, Vec3(0.0f));
  rig.Move({0, 0, 0}, true);
  ASSERT_FLOAT_EQ(rig.capsule->height(), 0.9f);
  // The headroom probe is a ball reaching 0.15 to each side. At 4.1 its near edge is at 3.95,
  // still under the beam that ends at 4. At 4.6 the edge is at 4.45 and the way up is free.
  for (float z : {3.5f, 4.1f}) {  // the probe ball is 0.15 m wide: still under the edge at 4.1
    rig.Place({0, 0, z}, Vec3(0.0f));
    rig.Move({0, 0, 0}, false);
    EXPECT_TRUE(rig.character->m_Crouching) << z;
    EXPECT_FLOAT_EQ(rig.capsule->height(), 0.9f) << z;
  }
  rig.Place({0, 0, 4.6f}, Vec3(0.0f));
  rig.Move({0, 0, 0}, false);
  EXPECT_FALSE(rig.character->m_Crouching);
  EXPECT_FLOAT_EQ(rig.capsule->height(), 1.8f);
}

TEST(ThirdPersonCharacterCrouch, ItsOwnCapsuleLaidFlatIsNoCeiling) {
  // Gliding lays the capsule along Z across the headroom probe's way up.
  Rig rig;
  rig.Place({0, 3, 0}, Vec3(0.0f));
  rig.capsule->SetDirection(2);
  rig.capsule->SetCenter({0, 0.9f, 0});
  rig.Move({0, 0, 1});
  // At a height of 3 there is nothing above the hero but its own capsule, so a crouch here could
  // come from nothing else.
  EXPECT_FALSE(rig.character->m_Crouching);
  EXPECT_FALSE(rig.animator->GetBool("Crouch"));
}

TEST(ThirdPersonCharacterGround, ATriggerVolumeBelowIsNoGround) {
  Stage s;
  s.scenery += ", " + Box("Zone", {0, 2.4f, 0}, {4, 1, 4}, Vec3(0.0f), 0, true);  // top at 2.9
  Rig rig(s);
  // The feet are 0.05 above the zone's top, a distance at which a solid floor would count as
  // ground, so only its being a trigger makes the difference.
  rig.Place({0, 2.95f, 0}, Vec3(0.0f));
  rig.Move({0, 0, 1});
  EXPECT_FALSE(rig.character->m_IsGrounded);
  EXPECT_FALSE(rig.animator->GetBool("OnGround"));
}

// ------------------------------------------------------------------ animator parameters

TEST(ThirdPersonCharacterAnimator, ForwardIsDampedTowardsTheForwardAmountHalvedWhenWalking) {
  // Walking halves the forward amount after sprinting has raised it, so a sprint at walking pace
  // aims at 2 / 2 = 1, the same as a plain run.
  struct Case {
    const char* name;
    bool sprint, walking;
    float target;
  } cases[] = {
      {"running", false, false, 1},
      {"walking", false, true, 0.5f},
      {"sprinting", true, false, 2},
      {"sprint walking", true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    MoveDriver* d = rig.Drive({0, 0, 1});
    d->sprint = c.sprint;
    d->walking = c.walking;
    rig.tw.StepSeconds(1.5f);
    // Critically damped over 0.1 s: after the first step of 0.02 s about 6 % of the way.
    ASSERT_GT(d->forwards.size(), 60u);
    // SmoothDamp keeps its rate of change in this variable. Starting at 0 matches an animator
    // value that has been at rest.
    float velocity = 0;
    EXPECT_NEAR(d->forwards[0], math::SmoothDamp(0, c.target, velocity, 0.1f, 0.02f), 1e-5f);
    // Five steps are 0.1 s, one smoothing time. Critical damping has then covered 1 - 3e⁻² = 0.594
    // of the way, hence 0.6 with a margin of 0.05.
    EXPECT_NEAR(d->forwards[4], 0.6f * c.target, 0.05f * c.target);
    EXPECT_NEAR(rig.animator->GetFloat("Forward"), c.target, 0.02f * c.target);
    EXPECT_EQ(rig.animator->GetBool("isSprinting"), c.sprint);
  }
}

TEST(ThirdPersonCharacterAnimator, TurnIsDampedTowardsTheHeadingError) {
  Rig rig;
  MoveDriver* d = rig.Drive({1, 0, 0});
  d->rotate = true;
  rig.tw.Step(1);
  float turn = rig.animator->GetFloat("Turn");
  // After one frame the value must have left 0 but not caught up with the heading error. An
  // undamped write would make the two equal.
  EXPECT_GT(turn, 0.05f);
  EXPECT_LT(turn, rig.character->m_TurnAmount);
}

TEST(ThirdPersonCharacterAnimator, GroundAndAirParameters) {
  Rig rig;
  // Marker values that a grounded request must leave alone, which shows that "Jump" and "flip" are
  // not written there.
  rig.animator->SetFloat("Jump", 7);
  rig.animator->SetInteger("flip", 9);
  rig.Move({0, 0, 1}, true, false, true);
  EXPECT_TRUE(rig.animator->GetBool("OnGround"));
  EXPECT_TRUE(rig.animator->GetBool("isSprinting"));
  EXPECT_TRUE(rig.animator->GetBool("Crouch"));
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Jump"), 7.0f);  // only written in the air
  EXPECT_EQ(rig.animator->GetInteger("flip"), 9);

  rig.Place({0, 5, 0}, {0, -4, 0});
  rig.animator->SetFloat("JumpLeg", 0.25f);
  std::set<int> flips;
  // With 200 draws and four values equally likely, the chance of missing one is far below 1 in a
  // billion, so the check doesn't fail by luck. No frame runs in the loop, so the fall speed stays
  // at -4 for the check of "Jump".
  for (int i = 0; i < 200; ++i) {
    rig.Move({0, 0, 1});
    flips.insert(rig.animator->GetInteger("flip"));
  }
  EXPECT_FALSE(rig.animator->GetBool("OnGround"));
  EXPECT_FALSE(rig.animator->GetBool("isSprinting"));
  EXPECT_FALSE(rig.animator->GetBool("Crouch"));
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Jump"), -4.0f);     // the vertical speed, undamped
  EXPECT_EQ(flips, (std::set<int>{0, 1, 2, 3}));              // drawn anew on every request
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("JumpLeg"), 0.25f);  // only written on the ground
}

// The leg comes from the fraction of the state's time plus 0.2: below 0.5 the sign is positive,
// above it negative. 0.9 gives 1.1, so 0.1 and positive, and 2.35 gives 2.55, so 0.55 and
// negative. Whole cycles must drop out, or the sign would stick after the first one. The size is
// the forward amount, here 0.75.
TEST(ThirdPersonCharacterAnimator, JumpLegFollowsTheRunCycle) {
  struct Case {
    float stateTime;
    float sign;
  } cases[] = {
      {0.1f, 1},    // cycle 0.3
      {0.29f, 1},   // cycle 0.49
      {0.31f, -1},  // cycle 0.51
      {0.6f, -1},   // cycle 0.8
      {0.9f, 1},    // cycle 1.1, that is 0.1
      {2.35f, -1},  // cycle 2.55, that is 0.55
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stateTime);
    Rig rig;
    rig.animator->Play("Grounded", 0, c.stateTime);
    rig.Move({0, 0, 0.75f});
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("JumpLeg"), c.sign * 0.75f);
  }
}

TEST(ThirdPersonCharacterAnimator, PlaybackSpeedMultiplierOnlyWhileMovingOnTheGround) {
  struct Case {
    const char* name;
    float height;
    Vec3 move;
    float speed;
  } cases[] = {
      {"moving on the ground", 0, {0, 0, 1}, 1.5f},
      {"standing on the ground", 0, {0, 0, 0}, 1},
      {"moving in the air", 3, {0, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.character->m_AnimSpeedMultiplier = 1.5f;
    // Neither 1 nor the multiplier, so each case needs the mover to write the speed. Standing
    // still or being in the air must reset it to 1, or the last running speed would linger.
    rig.animator->speed = 0.2f;
    rig.Place({0, c.height, 0}, Vec3(0.0f));
    rig.Move(c.move);
    EXPECT_FLOAT_EQ(rig.animator->speed, c.speed);
  }
}

// ------------------------------------------------------------------ step cycle

TEST(ThirdPersonCharacterSteps, TheStepCycleAdvancesWhileMovingAndStanding) {
  // The cycle grows by the request's length, at most 1, times the physics step of 0.02 s: half a
  // stick adds 0.01. The body's speed only decides whether it grows, not by how much, so a speed
  // of 3 does not show in the result. A crouched or resting body adds nothing.
  struct Case {
    const char* name;
    Vec3 velocity;
    bool crouch;
    Vec3 move;
    float advance;
  } cases[] = {
      {"moving", {0, 0, 3}, false, {0, 0, 0.5f}, 0.5f * 0.02f},
      {"an over-long request counts as 1", {0, 0, 3}, false, {0, 0, 4}, 0.02f},
      {"body at rest", {0, 0, 0}, false, {0, 0, 1}, 0},
      {"crouched", {0, 0, 3}, true, {0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.character->m_StepCycle = 1;
    // Far ahead of the cycle, so that no step is passed and the advance can be seen alone.
    rig.character->m_NextStep = 5;
    rig.Place({0, 0, 0}, c.velocity);
    rig.Move(c.move, c.crouch);
    EXPECT_NEAR(rig.character->m_StepCycle, 1 + c.advance, 1e-6f);
    EXPECT_FLOAT_EQ(rig.character->m_NextStep, 5.0f);
  }
  // Passing the next step sets the one after, an interval further on.
  Rig rig;
  rig.character->m_StepInterval = 0.4f;
  rig.character->m_StepCycle = 0.995f;
  rig.character->m_NextStep = 1;
  rig.Place({0, 0, 0}, {0, 0, 3});
  rig.Move({0, 0, 1});
  // The cycle goes from 0.995 to 1.015 and passes 1. The next step is counted from the cycle's new
  // value, giving 1.415, and not from the old mark, which would give 1.4.
  EXPECT_NEAR(rig.character->m_NextStep, 1.015f + 0.4f, 1e-5f);
}

// ------------------------------------------------------------------ the hero's input driver

struct DriverRig {
  // Adds a game control object with the chosen mode to the scenery and the input driver to the
  // hero. Both are in the scene text, so they exist before anything starts. An empty `camera`
  // leaves the world without one.
  explicit DriverRig(kit::ControlMode mode, float frameTime = 0.05f, const std::string& camera = "") {
    Stage s;
    s.userControl = true;
    s.frameTime = frameTime;
    s.scenery += std::string(R"(, {"name": "GameControl", "components": [{"type": "GameControl", "fields":
        {"controlMode": ")") + (mode == kit::ControlMode::simple ? "simple" : "touch") + R"("}}]})";
    if (!camera.empty()) s.scenery += ", " + camera;
    rig = std::make_unique<Rig>(s);
    control = rig->character->GetComponent<ThirdPersonUserControl>();
    // Keep the heading fixed, so that the mover's local frame stays the world's.
    rig->character->m_MovingTurnSpeed = rig->character->m_StationaryTurnSpeed = 0;
  }
  InputSystem& input() { return InputSystem::Of(rig->tw.world()); }
  // Held by pointer because the Stage must be filled in before the Rig can be built.
  std::unique_ptr<Rig> rig;
  ThirdPersonUserControl* control = nullptr;
};

// A sprint ignores the stick and runs straight ahead with h = 0 and v = 1, which the mover turns
// into a forward amount of 2. Holding a weapon cancels that, and the stick's -0.5 and 0.3 count
// again. The heading is fixed, so the forward amount is then v itself.
TEST(ThirdPersonUserControl, SprintIsRefusedWhileAWeaponIsHeld) {
  struct Case {
    const char* name;
    bool sprintHeld, holdingWeapon;
    bool sprinting;
    float h, v;
  } cases[] = {
      {"sprint", true, false, true, 0, 1},
      {"sprint with a weapon: the stick moves", true, true, false, -0.5f, 0.3f},
      {"no sprint", false, false, false, -0.5f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverRig d(kit::ControlMode::touch);
    d.rig->animator->SetBool("isHoldingWeapon", c.holdingWeapon);
    d.input().VirtualSetAxis("HorizontalJoystick", -0.5f);
    d.input().VirtualSetAxis("VerticalJoystick", 0.3f);
    if (c.sprintHeld) d.input().VirtualButtonDown("Sprint");
    d.rig->tw.Step(2);
    EXPECT_EQ(d.control->isSprinting, c.sprinting);
    EXPECT_FLOAT_EQ(d.control->h, c.h);
    EXPECT_FLOAT_EQ(d.control->v, c.v);
    EXPECT_FLOAT_EQ(d.rig->character->m_ForwardAmount, c.sprinting ? 2.0f : 0.3f);
    EXPECT_EQ(d.rig->animator->GetBool("isSprinting"), c.sprinting);
  }
}

TEST(ThirdPersonUserControl, TheControlModeChoosesWhereMovementAndJumpComeFrom) {
  struct Case {
    const char* name;
    kit::ControlMode mode;
    bool onScreen;  // the input comes from the on-screen layer, else from the desktop mapping
    bool heard;
  } cases[] = {
      {"simple mode, desktop", kit::ControlMode::simple, false, true},
      {"simple mode ignores the screen", kit::ControlMode::simple, true, false},
      {"touch mode, screen", kit::ControlMode::touch, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverRig d(c.mode);
    if (c.onScreen) {
      d.input().VirtualSetAxis("VerticalJoystick", 0.6f);
      d.input().VirtualSetAxis("HorizontalJoystick", 0.2f);
      d.input().VirtualButtonDown("Jump");
    } else {
      // The same values as on the on-screen path, so the cases differ only in where the input
      // comes from.
      d.input().SetAxisOverride("Vertical", 0.6f);
      d.input().SetAxisOverride("Horizontal", 0.2f);
      d.input().QueueButton("Jump", true);
    }
    d.rig->tw.Step(1);  // the press is seen; the jump is pending
    EXPECT_EQ(d.control->m_Jump, c.heard);
    d.rig->tw.Step(1);  // the next physics step takes it
    EXPECT_FALSE(d.control->m_Jump);
    EXPECT_FLOAT_EQ(d.control->v, c.heard ? 0.6f : 0.0f);
    EXPECT_FLOAT_EQ(d.control->h, c.heard ? 0.2f : 0.0f);
    // The take-off speed is 12 and the few physics steps of one frame take off about 0.4 each, so
    // 5 is a wide margin.
    EXPECT_EQ(d.rig->body->velocity().y > 5, c.heard);
  }
}

TEST(ThirdPersonUserControl, AJumpPressedBetweenPhysicsStepsWaitsForTheNextOne) {
  DriverRig d(kit::ControlMode::touch, 0.005f);  // a physics step every fourth frame
  d.rig->tw.Step(8);
  d.input().VirtualButtonDown("Jump");
  d.rig->tw.Step(1);
  // Released before a physics step has run. The press must be kept in m_Jump until a step uses it,
  // otherwise short taps would be lost at high frame rates.
  d.input().VirtualButtonUp("Jump");
  ASSERT_TRUE(d.control->m_Jump);
  int frames = 0;
  // The next physics step is at most four frames away. The limit of 10 only stops the loop from
  // hanging if the jump is never taken.
  while (d.control->m_Jump && frames < 10) {
    d.rig->tw.Step(1);
    ++frames;
  }
  EXPECT_FALSE(d.control->m_Jump);
  EXPECT_GT(d.rig->body->velocity().y, 5.0f);
  EXPECT_FALSE(d.rig->character->m_IsGrounded);
}

TEST(ThirdPersonUserControl, MovesRelativeToTheMainCameraOnTheGroundPlane) {
  // Pitched down 30° and turned to face +X: ahead is +X, right is -Z.
  DriverRig d(kit::ControlMode::simple, 0.05f,
              R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -4], "rotation": [30, 90, 0],
                  "components": [{"type": "Camera"}]})");
  d.input().SetAxisOverride("Vertical", 1);
  d.input().SetAxisOverride("Horizontal", 0.5f);
  d.rig->tw.Step(1);
  // The camera's pitch must not slow the hero: its forward is flattened and brought back to length
  // 1, where flattening alone would leave cos 30° = 0.87. The move is then 1 × {1, 0, 0} + 0.5 ×
  // {0, 0, -1}.
  ExpectVec(d.control->m_CamForward, {1, 0, 0});
  ExpectVec(d.control->m_Move, {1, 0, -0.5f});
  for (const LogLine& l : LogSink::Lines()) EXPECT_EQ(l.text.find("no main camera"), std::string::npos);
}

TEST(ThirdPersonUserControl, WithoutACameraItWarnsAndMovesInWorldAxes) {
  DriverRig d(kit::ControlMode::simple);
  d.input().SetAxisOverride("Vertical", 0.5f);
  d.input().SetAxisOverride("Horizontal", -1);
  d.rig->tw.Step(1);
  // Without a camera the stick maps directly to world axes, horizontal to x and vertical to z.
  ExpectVec(d.control->m_Move, {-1, 0, 0.5f});
  int warnings = 0;
  for (const LogLine& l : LogSink::Lines())
    warnings += l.level == LogLevel::Warning &&
                l.text ==
                    "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
                    "for camera-relative controls.";
  // Exactly one: the warning must appear, but not again on every frame.
  EXPECT_EQ(warnings, 1);
}

TEST(ThirdPersonUserControl, TheCKeyCrouches) {
  DriverRig d(kit::ControlMode::touch);
  d.input().QueueKey(KeyCode::C, true);
  // A single frame is enough, as the key's held state goes straight into the request. Releasing it
  // in the open stands the hero up just as fast.
  d.rig->tw.Step(1);
  EXPECT_TRUE(d.rig->character->m_Crouching);
  EXPECT_FLOAT_EQ(d.rig->capsule->height(), 0.9f);
  d.input().QueueKey(KeyCode::C, false);
  d.rig->tw.Step(1);
  EXPECT_FALSE(d.rig->character->m_Crouching);
  EXPECT_FLOAT_EQ(d.rig->capsule->height(), 1.8f);
}

TEST(ThirdPersonUserControl, CrouchFollowsThePlayersBindingAndToggle) {
  DriverRig d(kit::ControlMode::touch);
  InputSystem& input = d.input();
  input.bindings().Rebind({"Crouch"}, *ParseControl("LeftControl"));
  input.ApplyBindings();
  input.SetOptions(InputOptions{.crouchToggle = true});
  // Sends one key change, runs one frame and tells whether the hero is crouched then. The calls
  // below build on each other, because a toggle remembers the earlier presses.
  auto crouchedAfter = [&](KeyCode key, bool down) {
    input.QueueKey(key, down);
    d.rig->tw.Step(1);
    return d.rig->character->m_Crouching;
  };
  EXPECT_FALSE(crouchedAfter(KeyCode::C, true));  // C is no longer crouch
  EXPECT_FALSE(crouchedAfter(KeyCode::C, false));
  EXPECT_TRUE(crouchedAfter(KeyCode::LeftControl, true));
  EXPECT_TRUE(crouchedAfter(KeyCode::LeftControl, false));  // toggled: stays down
  EXPECT_FALSE(crouchedAfter(KeyCode::LeftControl, true));  // the second press stands up
}

TEST(ThirdPersonUserControl, AnOverLongStickIsNormalisedByTheMover) {
  DriverRig d(kit::ControlMode::touch);
  d.input().VirtualSetAxis("HorizontalJoystick", 1);
  d.input().VirtualSetAxis("VerticalJoystick", 1);
  d.rig->tw.Step(1);
  // The driver passes on the full length of √2. The mover brings it to 1, so 0.707 remains ahead,
  // while the angle of 45° is not affected.
  ExpectVec(d.control->m_Move, {1, 0, 1});
  EXPECT_NEAR(d.rig->character->m_TurnAmount, kPi / 4, 1e-3f);
  EXPECT_NEAR(d.rig->character->m_ForwardAmount, std::sqrt(0.5f), 1e-3f);
}

}  // namespace
}  // namespace game
