// The sandbox played with a game pad plugged in through SDL (its virtual joystick, as a real
// pad would come): the sticks move and turn, the face buttons and triggers act, and a pad
// pulled out while its stick is held lets go of it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/player_health_manager.h"
#include "game/hud/help_panel.h"
#include "kit/player_camera.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// Each test gets its own world with the sandbox loaded and one virtual pad attached. Axis and
// Button only set the pad's state; the game sees it once Frames has pumped SDL and passed the
// events on.
class PadPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL drops joystick input while no window of the program has focus, and this fixture opens
    // none.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no SDL game controllers: " << SDL_GetError();
    RegisterAllTypes();
    LoadLayerNames();
    PlayerPrefs::SetInt("SelectedCharacter", 0);
    tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry("Sandbox"));
    Frames(3);
    hero = FindObjectsOfType<PlayerHealthManager>().at(0)->transform();
    camera = GameObject::FindWithTag("MainCamera")->GetComponent<kit::PlayerCamera>();

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Sized by SDL's controller enums, so that Axis and Button can pass an enum value straight on
    // as the joystick's own index.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad) << SDL_GetError();
    // Lets the game take in the event of the new pad before a test body counts pads or moves a
    // stick.
    Frames(2);
  }
  // The pad is closed before it is detached, and the frame after that hands the removal to the
  // game while SDL's controller subsystem is still up.
  void TearDown() override {
    if (pad) SDL_JoystickClose(pad);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    Frames(1);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Frames with SDL's events handed to the game, as the window does.
  void Frames(int n) {
    // The queue is emptied before the step, so input set just before a call already counts in its
    // first frame.
    for (int i = 0; i < n; ++i) {
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PollEvent(&e)) InputSystem::Of(tw.world()).HandleEvent(e);
      tw.Step();
    }
  }
  // Takes v from -1 to 1: -1 becomes -32767, and anything beyond 1 would not fit a Sint16.
  void Axis(SDL_GameControllerAxis a, float v) { SDL_JoystickSetVirtualAxis(pad, a, static_cast<Sint16>(v * 32767)); }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0); }
  // Down and up need a frame each: the pad holds only its latest state, so a release before the
  // next pump would hide the press.
  void Press(SDL_GameControllerButton b) {
    Button(b, true);
    Frames(1);
    Button(b, false);
    Frames(1);
  }
  bool Param(const char* name) { return hero->GetComponent<Animator>()->GetBool(name); }

  TestWorld tw;
  Transform* hero = nullptr;
  kit::PlayerCamera* camera = nullptr;
  int index = -1;
  SDL_Joystick* pad = nullptr;
};

TEST_F(PadPlay, SticksMoveAndTurnTheHeroAndTheButtonsAct) {
  InputSystem& input = InputSystem::Of(tw.world());
  ASSERT_EQ(input.gamepadCount(), 1);

  // SDL's vertical stick axis is negative upwards, hence -1 here for a "Vertical" of 1.
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);  // pushed away from the player
  Frames(20);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1);
  EXPECT_GT(hero->position().z, 2.5f) << "the hero runs forward";
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frames(10);

  const float yaw = camera->yaw();
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
  Frames(10);
  EXPECT_GT(math::DeltaAngle(yaw, camera->yaw()), 10.0f) << "the right stick turns the view right";
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Frames(5);

  Press(SDL_CONTROLLER_BUTTON_A);
  Frames(5);
  EXPECT_GT(hero->position().y, 1.0f) << "A jumps";
  Frames(30);

  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);  // the right trigger fires the grapple
  Frames(2);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Frames(1);
  EXPECT_TRUE(Param("grapple"));

  HelpPanel* help = FindObjectsOfType<HelpPanel>().at(0);
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_TRUE(help->isShown()) << "Back shows the help panel";
}

TEST_F(PadPlay, APadPulledOutWhileItsStickIsHeldLetsGo) {
  InputSystem& input = InputSystem::Of(tw.world());
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  Frames(10);
  ASSERT_FLOAT_EQ(input.GetAxis("Vertical"), 1);
  SDL_JoystickClose(pad);
  // The stick is never centred, so the axis can only return to 0 through the removal. Clearing pad
  // and index keeps TearDown from releasing them again.
  pad = nullptr;
  SDL_JoystickDetachVirtual(index);
  index = -1;
  Frames(2);
  EXPECT_EQ(input.gamepadCount(), 0);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0);
  // Measured after the removal has been handled; the half unit of tolerance leaves the hero room
  // to slow down.
  const float z = hero->position().z;
  Frames(20);
  EXPECT_NEAR(hero->position().z, z, 0.5f) << "the hero stops";
}

}  // namespace
}  // namespace game
