// The helicopter: the rotor spins up a step a frame, lifts the helicopter once past the
// threshold and holds it against gravity, the sticks move, tilt and turn it, the engine off in
// the air keeps the last input until the rotor slows, and the rotor sound's pitch follows.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"
#include "engine/ui/fixed_joystick.h"
#include "game/game_types.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/vehicles/heli_audio_manager.h"
#include "game/vehicles/heli_controls.h"
#include "game/vehicles/movement.h"
#include "game/vehicles/rotator.h"

namespace game {
namespace {
using namespace engine;

constexpr float kFrame = 1.0f / 60;

class Helicopter : public ::testing::Test {
 protected:
  Helicopter() : tw(kFrame) {
    RegisterAllTypes();
    GameObject* hudObject = tw.Create("HUD");
    hud = hudObject->AddComponent<GameplayUIHandler>();
    turnStick = tw.Create("TurnJoystick", hudObject->transform())->AddComponent<FixedJoystick>();
    hud->rotateYJoystick = turnStick;

    GameObject* parent = tw.Create("Roof");
    parent->transform()->SetPosition({0, 40, 0});
    heli = tw.Create("Helicopter", parent->transform());
    heli->transform()->SetPosition({0, 50, 0});
    heli->AddComponent<BoxCollider>()->SetSize({2, 2, 6});
    rb = heli->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    body = tw.Create("Body", heli->transform())->transform();
    rotor = tw.Create("MainRotor", heli->transform())->transform();
    source = heli->AddComponent<AudioSource>();
    audio = heli->AddComponent<HeliAudioManager>();
    audio->onPitch = 1;
    audio->movingPitch = 1.4f;
    audio->offPitch = 0.2f;
    audio->pitchSmoothness = 0.3f;
    rotator = heli->AddComponent<Rotator>();
    rotator->fans.push_back({rotor, {0, 1, 0}});
    move = heli->AddComponent<Movement>();
    move->bodyTransform = body;
    move->fanRotationSpeed = 30;
    move->moveOnPercentage = 0.5f;
    move->movementSpeed = 10;
    move->movementSmoothness = 0.3f;
    move->upDownSpeed = 5;
    move->upDownSmoothness = 0.3f;
    controls = heli->AddComponent<HeliControls>();
    tw.Step();
  }
  InputSystem& input() { return InputSystem::Of(tw.world()); }
  void Engine(bool on) { controls->engineEnabled = on; }
  void Axes(float vertical, float horizontal, float upDown) {
    input().SetAxisOverride("Vertical", vertical);
    input().SetAxisOverride("Horizontal", horizontal);
    input().SetAxisOverride("UpDown", upDown);
  }
  void Turn(float at) {  // holds the turn stick at a deflection, or lets go of it (0)
    UiPointerEvent e;
    e.pointerId = 1;
    e.rect = UiRect{Vec2(-1), Vec2(1)};
    e.position = {at, 0};
    if (at == 0) turnStick->OnPointerUp(e, true, false);
    else if (turnStick->isHeld()) turnStick->OnDrag(e);
    else turnStick->OnPointerDown(e);
  }
  Vec3 Pos() const { return heli->transform()->position(); }
  float Yaw() const { return heli->transform()->eulerAngles().y; }
  // Signed local angle of the body about one axis (0 x, 2 z), degrees.
  float BodyAngle(int axis) const { return math::DeltaAngle(0, body->localEulerAngles()[axis]); }
  // Spins the rotor up (engine on, no input) until it holds the helicopter.
  void TakeOff() {
    Engine(true);
    tw.Step(90);
    ASSERT_TRUE(move->isFlying());
  }

  engine::testing::TestWorld tw;
  GameplayUIHandler* hud = nullptr;
  FixedJoystick* turnStick = nullptr;
  GameObject* heli = nullptr;
  Rigidbody* rb = nullptr;
  Transform* body = nullptr;
  Transform* rotor = nullptr;
  AudioSource* source = nullptr;
  HeliAudioManager* audio = nullptr;
  Rotator* rotator = nullptr;
  Movement* move = nullptr;
  HeliControls* controls = nullptr;
};

TEST_F(Helicopter, IsATopLevelObjectThatFallsWhileTheRotorIsSlow) {
  EXPECT_EQ(heli->transform()->parent(), nullptr);
  EXPECT_NEAR(Pos().y, 50, 1e-3f) << "kept where it was when detached";
  // Engine on, rotor spinning up: 0.2 a frame; below 15 it is still a falling body.
  Engine(true);
  tw.Step(60);
  EXPECT_NEAR(rotator->GetCurrentRotationSpeed(), 0.2f * 60, 0.25f);
  EXPECT_FALSE(move->isFlying());
  EXPECT_TRUE(rb->useGravity());
  EXPECT_LT(Pos().y, 45) << "about a second of free fall";
  EXPECT_LT(rb->velocity().y, -8);
}

TEST_F(Helicopter, RotorSpinsUpAStepAFrameAndDownWhenTheEngineStops) {
  // A step of 0.2 a call: 150 calls from standstill reach 30, and it holds there.
  Rotator* r = tw.Create("Spare")->AddComponent<Rotator>();
  for (int i = 0; i < 149; ++i) r->Rotate(true, 30);
  EXPECT_LT(r->currentRotationSpeed, 30 - 0.1f);
  r->Rotate(true, 30);
  EXPECT_NEAR(r->currentRotationSpeed, 30, 1e-3f);
  for (int i = 0; i < 20; ++i) r->Rotate(true, 30);
  EXPECT_NEAR(r->currentRotationSpeed, 30, 0.2f);
  for (int i = 0; i < 200; ++i) r->Rotate(false, 30);
  EXPECT_NEAR(r->currentRotationSpeed, 0, 0.2f);

  // On the helicopter: the fan turns 10 degrees a second per unit of rotor speed about its own
  // axis, and the rotor runs down once the engine is off.
  Engine(true);
  tw.Step(160);
  EXPECT_NEAR(rotator->currentRotationSpeed, 30, 0.2f);
  Quat before = rotor->localRotation();
  tw.Step(20);
  float turned = math::Angle(before * Vec3(1, 0, 0), rotor->localRotation() * Vec3(1, 0, 0));
  EXPECT_NEAR(turned, 20 * kFrame * rotator->currentRotationSpeed * 10, 1.0f);
  EXPECT_NEAR(math::Angle(before * Vec3(0, 1, 0), rotor->localRotation() * Vec3(0, 1, 0)), 0, 0.01f);
  Engine(false);
  tw.Step(200);
  EXPECT_NEAR(rotator->currentRotationSpeed, 0, 0.2f);
}

TEST_F(Helicopter, HoversInPlaceAgainstGravityWithNoInputAndThePitchSettlesAtOn) {
  TakeOff();
  EXPECT_FALSE(rb->useGravity());
  Vec3 start = Pos();
  tw.Step(240);
  EXPECT_NEAR(math::Distance(Pos(), start), 0, 0.05f) << "velocity zeroed every frame";
  EXPECT_NEAR(math::Magnitude(rb->velocity()), 0, 1e-3f);
  EXPECT_NEAR(audio->pitch(), 1, 0.02f);
  EXPECT_NEAR(source->pitch, audio->pitch(), 1e-6f);
  // Pitch and roll of the helicopter itself are held at 0; its yaw is kept.
  EXPECT_NEAR(heli->transform()->eulerAngles().x, 0, 1e-3f);
}

TEST_F(Helicopter, SticksClimbMoveAndTiltTheBody) {
  TakeOff();
  const struct {
    const char* what;
    float vertical, horizontal, upDown;
    Vec3 direction;         // world direction of travel
    float speed;            // its top speed
    float pitch, roll;      // settled body angles
    float pitchSound;
  } cases[] = {
      {"climb", 0, 0, 1, {0, 1, 0}, 5, 0, 0, 1.4f},
      {"descend", 0, 0, -1, {0, -1, 0}, 5, 0, 0, 1.4f},
      {"forward", 1, 0, 0, {0, 0, 1}, 10, 30, 0, 1.4f},
      {"back", -1, 0, 0, {0, 0, -1}, 10, -30, 0, 1.4f},
      {"right", 0, 1, 0, {1, 0, 0}, 10, 0, -30, 1.4f},
      {"left", 0, -1, 0, {-1, 0, 0}, 10, 0, 30, 1.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Axes(c.vertical, c.horizontal, c.upDown);
    tw.Step(120);  // settled: smoothing time 0.3 s
    Vec3 from = Pos();
    tw.Step(60);
    Vec3 travelled = Pos() - from;
    EXPECT_NEAR(math::Distance(travelled, c.direction * c.speed), 0, 0.3f) << "a second at top speed";
    EXPECT_NEAR(BodyAngle(0), c.pitch, 0.2f);
    EXPECT_NEAR(BodyAngle(2), c.roll, 0.2f);
    EXPECT_NEAR(audio->pitch(), c.pitchSound, 0.02f);
    Axes(0, 0, 0);
    tw.Step(120);
    EXPECT_NEAR(BodyAngle(0), 0, 0.2f);
    EXPECT_NEAR(BodyAngle(2), 0, 0.2f);
  }
}

TEST_F(Helicopter, TurnStickTurnsItAndIsClampedWhileTheOtherInputsAddUp) {
  TakeOff();
  Turn(1);
  tw.Step(120);
  EXPECT_NEAR(move->rotateInput(), 1, 1e-5f);
  EXPECT_NEAR(move->turnValue(), 10, 0.01f);
  float yaw = Yaw();
  tw.Step(60);
  // Angular velocity up × yAngle × dt radians a second: 10/60 rad/s.
  EXPECT_NEAR(math::DeltaAngle(yaw, Yaw()), 10.0f * kFrame * 57.2958f, 0.3f);
  EXPECT_NEAR(BodyAngle(0), 0, 1e-3f) << "turning does not tilt";
  // Forward now goes along the turned nose.
  Turn(0);
  tw.Step(60);
  Axes(1, 0, 0);
  tw.Step(120);
  Vec3 from = Pos();
  tw.Step(30);
  Vec3 dir = math::Normalized(Pos() - from);
  EXPECT_NEAR(math::Distance(dir, heli->transform()->forward()), 0, 0.01f);
  // Axis and on-screen stick add up for forward (here both full: 20 units a second).
  Axes(0, 0, 0);
  hud->moveXZJoystick = turnStick;  // one stick as both the move and the turn stick
  Turn(1);
  input().SetAxisOverride("Horizontal", 1);
  tw.Step(120);
  EXPECT_NEAR(move->sidewaysSpeed(), 20, 0.05f) << "axis + stick, not clamped";
  EXPECT_NEAR(move->rotateInput(), 1, 1e-5f);
}

TEST_F(Helicopter, TheDesktopTurnAxisTurnsItAndAddsToTheStick) {
  TakeOff();
  input().SetAxisOverride("Turn", -1);
  tw.Step(120);
  EXPECT_NEAR(move->rotateInput(), -1, 1e-5f);
  EXPECT_NEAR(move->turnValue(), -10, 0.01f);
  float yaw = Yaw();
  tw.Step(60);
  EXPECT_NEAR(math::DeltaAngle(yaw, Yaw()), -10.0f * kFrame * 57.2958f, 0.3f) << "turns left";
  Turn(1);  // full right on the stick against full left on the keys
  tw.Step(2);
  EXPECT_NEAR(move->rotateInput(), 0, 1e-5f);
  Turn(-1);
  tw.Step(2);
  EXPECT_NEAR(move->rotateInput(), -1, 1e-5f) << "the sum is held to full deflection";
}

TEST_F(Helicopter, EngineOffInTheAirKeepsTheLastInputUntilTheRotorSlowsThenItFalls) {
  TakeOff();
  Axes(0, 0, 1);
  tw.Step(60);
  Engine(false);
  Axes(0, 0, 0);  // the pilot has gone: these are not read any more
  float y = Pos().y;
  // 30 → 15 takes 75 frames at 0.2 a frame; until then it keeps climbing at full rate.
  tw.Step(70);
  EXPECT_TRUE(move->isFlying());
  EXPECT_NEAR(Pos().y - y, 5 * 70 * kFrame, 0.2f);
  EXPECT_NEAR(move->climbSpeed(), 5, 0.01f);
  tw.Step(10);
  EXPECT_FALSE(move->isFlying());
  EXPECT_TRUE(rb->useGravity());
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::None);
  float top = Pos().y;
  tw.Step(60);
  EXPECT_LT(Pos().y, top - 2) << "gravity has it";
  EXPECT_LT(audio->pitch(), 0.9f) << "sliding towards the off pitch";
}

TEST_F(Helicopter, CutSceneRotorSpinsUpByItselfWithoutAMover) {
  GameObject* prop = tw.Create("CutSceneHeli");
  Transform* fan = tw.Create("Rotor", prop->transform())->transform();
  Rotator* r = prop->AddComponent<Rotator>();
  r->fans.push_back({fan, {0, 0, 1}});
  r->isTimeLine = true;
  tw.Step(160);
  EXPECT_NEAR(r->currentRotationSpeed, 30, 0.2f);
  EXPECT_GT(math::Angle(fan->localRotation() * Vec3(1, 0, 0), Vec3(1, 0, 0)), 1.0f);
}

}  // namespace
}  // namespace game
