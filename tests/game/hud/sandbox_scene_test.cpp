// The shipped sandbox scene: its heroes, its HUD and what the HUD's controls feed.
#include <gtest/gtest.h>

#include <sstream>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui.h"
#include "game/game_types.h"
#include "game/hero/player_health_manager.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/hud/help_panel.h"
#include "game/hud/virtual_axis_button.h"
#include "game/weapons/weapon_manager.h"
#include "kit/player_camera.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// Loads the shipped scene into a world of its own. The constructor runs no frame, so a test first
// sees the scene just as loaded, with all three heroes still in it, and has to step before it can
// expect the results of a frame.
struct Sandbox {
  explicit Sandbox(int selectedCharacter) {
    RegisterAllTypes();
    LoadLayerNames();
    // The choice of hero is stored before the scene loads, so whatever reads it during loading or
    // in the first frames finds this test's value and not an earlier one.
    PlayerPrefs::SetInt("SelectedCharacter", selectedCharacter);
    tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry("Sandbox"));
  }
  GameplayUIHandler* hud() { return GameplayUIHandler::Instance(); }
  UiSystem& ui() { return UiSystem::Of(tw.world()); }
  // The screen pixel (origin top-left) at the centre of a laid-out UI object.
  Vec2 CentreOf(const GameObject* go) {
    // The rect is a result of the layout, so the layout is brought up to date first. A test may
    // just have changed the screen size or the UI scale.
    ui().Layout();
    const UiRect& r = go->GetComponent<RectTransform>()->rect();
    float scale = hud()->GetComponent<Canvas>()->scaleFactor();
    // The rect is in canvas units with y growing upwards, while input and hit tests use pixels
    // from the top. At scale 1 on a screen 540 high, a centre at y = 100 becomes 540 - 100 = 440.
    return {r.center().x * scale, ui().screenHeight() - r.center().y * scale};
  }
  // A laid-out UI object's rect in screen pixels (origin top-left), as the draw list has it.
  UiRect PixelsOf(const GameObject* go) {
    ui().Layout();
    const UiRect& r = go->GetComponent<RectTransform>()->rect();
    float scale = hud()->GetComponent<Canvas>()->scaleFactor();
    float h = static_cast<float>(ui().screenHeight());
    // Turning y over also swaps the edges: the rect's upper edge gives the smaller pixel y. At
    // scale 1 and height 540, y from 40 to 100 becomes 440 to 500, so min stays below max and the
    // rects can be compared edge by edge.
    return {{r.min.x * scale, h - r.max.y * scale}, {r.max.x * scale, h - r.min.y * scale}};
  }
  TestWorld tw;
};

// Gives a hero's look as text, so that looks can be counted in a set. Heroes without a chest mesh
// would share the fallback text, which makes the count of different looks too small and fails the
// test.
std::string ChestColour(PlayerHealthManager* hero) {
  for (MeshRenderer* r : hero->GetComponentsInChildren<MeshRenderer>(true))
    if (r->gameObject()->name == "ChestMesh") {
      Color c = r->sharedMaterial->color;
      return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
  return "no chest";
}

// Loads the scene afresh for each stored choice and looks at the heroes twice, before and after
// the first frames. The unchosen ones go during those frames, not while loading.
TEST(SandboxScene, OnlyTheSelectedHeroStaysAndTheCameraFollowsIt) {
  // The stored number counts from 1, and 0 keeps the same hero as 1. This differs from
  // characterIndex, which runs from 0 to 2.
  const std::pair<int, const char*> cases[] = {{0, "Hero"}, {1, "Hero"}, {2, "Hero1"}, {3, "Hero2"}};
  for (auto [selected, kept] : cases) {
    SCOPED_TRACE("SelectedCharacter " + std::to_string(selected));
    Sandbox s(selected);
    auto heroes = FindObjectsOfType<PlayerHealthManager>();
    ASSERT_EQ(heroes.size(), 3u);
    std::set<int> indices;
    std::set<std::string> looks;
    for (PlayerHealthManager* h : heroes) {
      indices.insert(h->characterIndex);
      looks.insert(ChestColour(h));
      EXPECT_EQ(h->gameObject()->tag, "Player");
      EXPECT_GE(h->GetComponentsInChildren<MeshRenderer>().size(), 20u) << "a body to see";
    }
    // A set drops duplicates, so with three heroes found this holds only if each index occurs
    // exactly once.
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(looks.size(), 3u) << "three different looks";

    s.tw.Step(3);
    // Looked up again because two of the earlier pointers belong to heroes that should be gone by
    // now.
    heroes = FindObjectsOfType<PlayerHealthManager>();
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes[0]->gameObject()->name, kept);
    auto* camera = GameObject::FindWithTag("MainCamera")->GetComponent<kit::PlayerCamera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->target.get(), heroes[0]->transform());
    EXPECT_FLOAT_EQ(s.hud()->playerHealthBar->value(), 1.0f);
    EXPECT_FLOAT_EQ(s.hud()->playerEnergyBar->value(), 1.0f);
    // Only the two cases that keep "Hero" check the place. Half a unit of slack covers what the
    // three frames before may have moved it.
    if (std::string(kept) == "Hero") {
      EXPECT_LT(math::Distance(heroes[0]->transform()->position(), Vec3(0.0f)), 0.5f) << "the hero at the origin";
    }
  }
}

TEST(SandboxScene, LoadsAndRunsWithoutWarnings) {
  Sandbox s(0);
  s.tw.Step(40);
  // A single line above Info level, logged while loading or in the 40 frames, fails the test. The
  // line's text is printed with the failure, which names the cause.
  for (const LogLine& line : LogSink::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// Checks the references the HUD holds in the shipped scene and which of its parts are on at the
// start. A part renamed or removed in the scene data shows up here by name.
TEST(SandboxScene, TheHudIsWiredAndStartsOnFoot) {
  Sandbox s(0);
  s.tw.Step();
  GameplayUIHandler* hud = s.hud();
  ASSERT_TRUE(hud);
  // The references are gathered by name and tested in a loop with EXPECT, so one run reports all
  // that are missing instead of stopping at the first.
  const std::map<std::string, bool> objects = {
      {"playerControls", bool(hud->playerControls)}, {"jumpButton", bool(hud->jumpButton)},
      {"playerSprintButton", bool(hud->playerSprintButton)}, {"playerLaserAttackButton", bool(hud->playerLaserAttackButton)},
      {"playerAttackButton", bool(hud->playerAttackButton)}, {"playerGrapplingButton", bool(hud->playerGrapplingButton)},
      {"weaponSwitchButton", bool(hud->weaponSwitchButton)}, {"carControls", bool(hud->carControls)},
      {"heliControls", bool(hud->heliControls)}, {"carEnterButton", bool(hud->carEnterButton)},
      {"bikeEnterButton", bool(hud->bikeEnterButton)}, {"heliEnterButton", bool(hud->heliEnterButton)},
      {"exitButton", bool(hud->exitButton)}, {"HudObject", bool(hud->HudObject)},
      {"playerTouchField", bool(hud->playerTouchField)}, {"playerJoystick", bool(hud->playerJoystick)},
      {"weaponNameText", bool(hud->weaponNameText)}, {"moveXZJoystick", bool(hud->moveXZJoystick)},
      {"moveYJoystick", bool(hud->moveYJoystick)}, {"rotateYJoystick", bool(hud->rotateYJoystick)},
      {"playerHealthBar", bool(hud->playerHealthBar)}, {"playerHealthBarImg", bool(hud->playerHealthBarImg)},
      {"playerEnergyBar", bool(hud->playerEnergyBar)}, {"playerEnergyBarImg", bool(hud->playerEnergyBarImg)},
      {"missionCompleteText", bool(hud->missionCompleteText)}, {"coinsText", bool(hud->coinsText)}};
  for (auto& [name, set] : objects) EXPECT_TRUE(set) << name;
  ASSERT_EQ(hud->wantedLevelStars.size(), 5u);
  for (auto& star : hud->wantedLevelStars) {
    // Stops here if a star is missing, because the next line reads through the reference.
    ASSERT_TRUE(star);
    EXPECT_FALSE(star->activeSelf());
  }
  EXPECT_EQ(hud->HudObject.get(), hud->gameObject());
  EXPECT_TRUE(hud->GetComponent<CanvasGroup>());
  EXPECT_TRUE(hud->playerControls->activeSelf());
  // This asks for activeSelf, so each object has to be switched off itself. One that is merely
  // hidden by an inactive parent would fail.
  for (GameObject* hidden : {hud->carControls.get(), hud->heliControls.get(), hud->carEnterButton.get(),
                             hud->bikeEnterButton.get(), hud->heliEnterButton.get(), hud->exitButton.get(),
                             hud->missionCompleteText->gameObject()})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
  EXPECT_EQ(hud->coinsText->text, "0");

  // The bars are tinted through their fill images.
  hud->UpdateHealthBar(0);
  // At zero health the fill image takes the low colour. This is compared with the handler's own
  // field, so the colour can be changed in the scene without touching the test.
  EXPECT_EQ(hud->playerHealthBarImg->color, hud->colorLow);
  // The bar sizes its fillRect while the handler colours the image. Both have to be on the same
  // object, or the tint would go to something other than the moving fill.
  EXPECT_EQ(hud->playerHealthBar->fillRect.get(), hud->playerHealthBarImg->GetComponent<RectTransform>());
  EXPECT_EQ(hud->playerEnergyBar->fillRect.get(), hud->playerEnergyBarImg->GetComponent<RectTransform>());
}

TEST(SandboxScene, OnFootControlsFeedTheInputNamesAndCanBeTouched) {
  Sandbox s(0);
  s.ui().SetTouchMode(true);  // played by touch: the on-screen controls are there
  s.tw.Step();
  GameplayUIHandler* hud = s.hud();
  // These names are what the hero's input code asks for. The comparison is by exact text, so
  // renaming one in the scene or in the code alone breaks the link.
  const std::pair<GameObject*, const char*> buttons[] = {
      {hud->jumpButton.get(), "Jump"},           {hud->playerSprintButton.get(), "Sprint"},
      {hud->playerGrapplingButton.get(), "Fire1"}, {hud->playerLaserAttackButton.get(), "Fire2"},
      {hud->playerAttackButton.get(), "Fire3"}};
  for (auto [go, name] : buttons) {
    auto* button = go->GetComponent<Button>();
    ASSERT_TRUE(button) << go->name;
    EXPECT_EQ(button->virtualButton, name) << go->name;
    // The hit test at the button's centre has to return this very button. Another control laid
    // over it would be returned instead, and the touch would be lost to it.
    EXPECT_EQ(s.ui().HandlerAt(s.CentreOf(go)), button) << go->name << " is covered by something";
  }
  // The weapon button carries two components: the Button receives the touch, and the
  // VirtualAxisButton names the axis and the value it feeds. Both are needed, so both are checked.
  auto* switcher = hud->weaponSwitchButton->GetComponent<VirtualAxisButton>();
  ASSERT_TRUE(switcher);
  EXPECT_EQ(switcher->axisName, "Mouse ScrollWheel");
  EXPECT_GT(switcher->pressedValue, 0) << "the button takes the next weapon";
  EXPECT_EQ(s.ui().HandlerAt(s.CentreOf(hud->weaponSwitchButton.get())), hud->weaponSwitchButton->GetComponent<Button>());

  FixedJoystick* stick = hud->playerJoystick.get();
  EXPECT_EQ(s.ui().HandlerAt(s.CentreOf(stick->gameObject())), stick);
  EXPECT_EQ(s.ui().HandlerAt({480, 200}), hud->playerTouchField.get()) << "the open screen turns the camera";

  for (GameObject* enter : {hud->carEnterButton.get(), hud->bikeEnterButton.get(), hud->heliEnterButton.get(),
                            hud->exitButton.get()})
    EXPECT_EQ(enter->GetComponent<Button>()->virtualButton, "VehicleInteraction") << enter->name;
  // The hero's input code and the helicopter read these sticks directly and add them to the named
  // axes; a stick that also fed "HorizontalJoystick" or "Vertical" would be counted twice.
  for (FixedJoystick* direct : {hud->playerJoystick.get(), hud->moveXZJoystick.get(), hud->moveYJoystick.get(),
                                hud->rotateYJoystick.get()}) {
    EXPECT_TRUE(direct->horizontalAxis.empty() && direct->verticalAxis.empty()) << direct->gameObject()->name;
  }
  // With one axis each, a slanted push on the height stick cannot also act sideways, and the
  // turning stick ignores up and down.
  EXPECT_EQ(hud->moveYJoystick->axisOptions, AxisOptions::Vertical);
  EXPECT_EQ(hud->rotateYJoystick->axisOptions, AxisOptions::Horizontal);

  // A finger on the jump button reaches the hero's input layer.
  InputSystem& input = InputSystem::Of(s.tw.world());
  input.QueueFinger(1, PointerPhase::Began, s.CentreOf(hud->jumpButton.get()));
  // Queued events are taken in by a step, and the on-screen layer reports a press one frame later,
  // hence two steps. The release below uses the same finger number, so that it ends this touch.
  s.tw.Step(2);
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  input.QueueFinger(1, PointerPhase::Ended, s.CentreOf(hud->jumpButton.get()));
  s.tw.Step(2);
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

// Quads the HUD draws this frame.
size_t DrawnQuads(Sandbox& s) {
  UiDrawList list;
  s.ui().BuildDrawList(list);
  return list.quads.size();
}

// Follows one session through changes of device: desktop first, then a touch, a click, a table of
// other inputs, forced touch mode, and last a desktop without an input map. The parts build on
// each other, so their order matters.
TEST(SandboxScene, OnScreenControlsAreDrawnOnlyWhileTheGameIsPlayedByTouch) {
  Sandbox s(0);
  s.tw.Step();
  GameplayUIHandler* hud = s.hud();
  InputSystem& input = InputSystem::Of(s.tw.world());
  GameObject* jump = hud->jumpButton.get();
  // The centre is known even while the controls are out of sight, since the button stays active
  // and is laid out. The later touches and hit tests all use this point.
  const Vec2 at = s.CentreOf(jump);

  // A desktop: keys, mouse and pad. The controls are out of sight and out of a click's way,
  // and the on-foot set is still the active one.
  EXPECT_FALSE(s.ui().touchControlsShown());
  EXPECT_NE(s.ui().HandlerAt(at), jump->GetComponent<Button>());
  EXPECT_NE(s.ui().HandlerAt({480, 200}), hud->playerTouchField.get());
  EXPECT_TRUE(hud->playerControls->activeInHierarchy());
  EXPECT_TRUE(jump->activeInHierarchy());
  // The number of quads without the on-screen controls. Later checks compare with it, so nothing
  // else on the HUD may change its quad count during this test.
  const size_t desktop = DrawnQuads(s);
  EXPECT_GT(desktop, 0u) << "the bars, stars and coins are still drawn";

  // The first finger shows them, and that very touch presses the button under it (the
  // on-screen layer reports a press from the next frame on).
  input.QueueFinger(1, PointerPhase::Began, at);
  s.tw.Step();
  EXPECT_TRUE(s.ui().touchControlsShown());
  s.tw.Step();
  EXPECT_TRUE(VirtualInput::GetButton("Jump")) << "the touch that showed the button reached it";
  // A loose lower bound: it shows that a whole set of controls has appeared, without tying the
  // test to the exact number of pieces they are drawn from.
  EXPECT_GT(DrawnQuads(s), desktop + 10);
  input.QueueFinger(1, PointerPhase::Ended, at);
  s.tw.Step();

  // A click where the button was goes to the view (it captures the cursor), not to the
  // button: the press itself put the controls away.
  input.QueueMouseMotion(at, {0, 0});
  input.QueueMouseButton(0, true);
  s.tw.Step();
  EXPECT_FALSE(s.ui().touchControlsShown());
  EXPECT_TRUE(input.devices().cursorLocked());
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
  input.QueueMouseButton(0, false);
  s.tw.Step();
  // The click captured the cursor. It is released by hand so that the mouse cases below start with
  // a free one.
  input.devices().SetCursorLocked(false);

  // Back on the keyboard, mouse or pad, they go again; a twitch of the mouse or a stick's
  // drift does not count.
  auto pad = [&](DeviceEvent::Type type, int code, bool down, float value) {
    DeviceEvent e;
    e.type = type;
    e.code = code;
    e.down = down;
    e.value = value;
    input.devices().Queue(e);
  };
  struct Case {
    const char* what;
    std::function<void()> use;
    bool hides;
  };
  // The last two rows are the small inputs that must leave the controls up. They fix the limits
  // only roughly: a mouse motion of (12, -4) counts and (1, 0) does not, a stick at 0.9 counts and
  // one at 0.1 does not.
  const Case uses[] = {
      {"a key", [&] { input.QueueKey(KeyCode::W, true); }, true},
      {"a mouse button", [&] { input.QueueMouseButton(1, true); }, true},
      {"the mouse moved", [&] { input.QueueMouseMotion({300, 300}, {12, -4}); }, true},
      {"the wheel", [&] { input.QueueWheel({0, 1}); }, true},
      {"a pad button", [&] { pad(DeviceEvent::Type::PadButton, 0, true, 0); }, true},
      {"a pad stick pushed", [&] { pad(DeviceEvent::Type::PadAxis, 0, false, 0.9f); }, true},
      {"the mouse twitched", [&] { input.QueueMouseMotion({300, 300}, {1, 0}); }, false},
      {"a stick's drift", [&] { pad(DeviceEvent::Type::PadAxis, 1, false, 0.1f); }, false},
  };
  for (const Case& c : uses) {
    SCOPED_TRACE(c.what);
    // A tap on a bare spot of the screen brings the controls back before each case, and it is
    // lifted again so that no finger is down when the other device is used.
    input.QueueFinger(2, PointerPhase::Began, {480, 200});
    s.tw.Step();
    input.QueueFinger(2, PointerPhase::Ended, {480, 200});
    s.tw.Step();
    // The keys and buttons of earlier cases are still held here, W among them. The controls show
    // all the same, so it takes a new input to hide them, not one that is merely held.
    ASSERT_TRUE(s.ui().touchControlsShown());
    c.use();
    s.tw.Step();
    EXPECT_EQ(s.ui().touchControlsShown(), !c.hides);
    if (c.hides) {
      // Exactly the desktop count, not just fewer: a single control left on the screen would fail.
      EXPECT_EQ(DrawnQuads(s), desktop);
      EXPECT_NE(s.ui().HandlerAt(at), jump->GetComponent<Button>());
    }
  }
  input.QueueMouseButton(1, false);

  // In touch mode they stay, whatever else is used.
  s.ui().SetTouchMode(true);
  input.QueueKey(KeyCode::W, false);
  s.tw.Step();
  EXPECT_TRUE(s.ui().touchControlsShown());
  EXPECT_EQ(s.ui().HandlerAt(at), jump->GetComponent<Button>());

  // Without a desktop mapping (its file unreadable) they are the only way to play: shown on a
  // desktop too, whatever is pressed.
  s.ui().SetTouchMode(false);
  input.QueueKey(KeyCode::W, true);
  s.tw.Step();
  // The precondition for the next part: with a mapping in place, the key press has hidden the
  // controls. Without this check, they might simply have been left over from touch mode.
  ASSERT_FALSE(s.ui().touchControlsShown());
  // An empty map stands for the unreadable file. The mouse press after it would hide the controls
  // if a mapping were there.
  input.SetMap(InputMap());
  input.QueueKey(KeyCode::W, false);
  input.QueueMouseButton(0, true);
  s.tw.Step();
  EXPECT_TRUE(s.ui().touchControlsShown());
  input.QueueMouseButton(0, false);
  s.tw.Step();
}

// The HUD rewrites the coin total every frame; while nothing on it changes it is not laid out
// again, and a change shows in the very next frame that is drawn.
TEST(SandboxScene, TheHudIsLaidOutAgainOnlyWhenItChangesAndShowsAChangeInTheNextFrame) {
  Sandbox s(0);
  GameplayUIHandler* hud = s.hud();
  // Drawing is part of the frame here because a step alone does not build the draw list. The list
  // is returned so that its quads can be counted.
  auto frame = [&] {  // a frame as the game plays it: a step, then the renderer draws the UI
    s.tw.Step();
    UiDrawList list;
    s.ui().BuildDrawList(list);
    return list;
  };
  for (int i = 0; i < 5; ++i) frame();  // the hero lands, the bars settle
  // All later counts are relative to this one, so it does not matter how many layouts loading and
  // settling took.
  const uint64_t settled = s.ui().layoutCount();
  size_t quads = 0;
  for (int i = 0; i < 20; ++i) quads = frame().quads.size();
  EXPECT_EQ(s.ui().layoutCount(), settled) << "an unchanged HUD is not laid out again";
  EXPECT_EQ(hud->coinsText->text, "0");

  PlayerPrefs::SetInt("Coins", 250);
  // Each character shown is one quad: "0" has one and "250" has three, so the total rises by two.
  // The frame that reads the new total has to draw it already.
  EXPECT_EQ(frame().quads.size(), quads + 2) << "the coin total's two more digits, drawn at once";
  EXPECT_EQ(hud->coinsText->text, "250");
  // One change costs one layout, although the text is written again in each frame.
  EXPECT_EQ(s.ui().layoutCount(), settled + 1);

  hud->UpdateWantedLevelStars(3);
  // The two extra digits are still there, and each lit star adds one quad: 2 + 3 = 5 above the
  // settled picture. The three stars switched on together again cost a single layout.
  EXPECT_EQ(frame().quads.size(), quads + 2 + 3) << "three stars";
  EXPECT_EQ(s.ui().layoutCount(), settled + 2);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(s.ui().layoutCount(), settled + 2);
  // The total is a stored preference and not part of this world, so it is set back. The wiring
  // test above expects a total of "0" at the start.
  PlayerPrefs::SetInt("Coins", 0);
}

TEST(SandboxScene, TheHelpPanelStartsHiddenAndOpensWithF1OrTheQuestionButton) {
  Sandbox s(0);
  s.tw.Step();
  auto* help = s.hud()->GetComponent<HelpPanel>();
  ASSERT_TRUE(help);
  ASSERT_TRUE(help->panel);
  EXPECT_FALSE(help->isShown());

  InputSystem& input = InputSystem::Of(s.tw.world());
  // The key is pressed in one step and released in the next, so the panel sees one full press and
  // toggles once.
  input.QueueKey(KeyCode::F1, true);
  s.tw.Step();
  input.QueueKey(KeyCode::F1, false);
  s.tw.Step();
  EXPECT_TRUE(help->isShown());
  EXPECT_NE(s.ui().HandlerAt(s.CentreOf(help->panel.get())), s.hud()->playerTouchField.get())
      << "the open panel shields the controls beneath it";

  GameObject* question = nullptr;
  // The button has no field on the handler, so it is searched for by its object's name. Renaming
  // it in the scene fails the check after the loop.
  for (Button* b : s.hud()->GetComponentsInChildren<Button>())
    if (b->gameObject()->name == "HelpButton") question = b->gameObject();
  ASSERT_TRUE(question);
  Vec2 at = s.CentreOf(question);
  // The panel is open at this point and shields what lies beneath it, yet the ? button must stay
  // within reach, or a player on touch could not close the panel again.
  EXPECT_EQ(s.ui().HandlerAt(at), question->GetComponent<Button>());
  input.QueueFinger(1, PointerPhase::Began, at);
  s.tw.Step();
  input.QueueFinger(1, PointerPhase::Ended, at);
  s.tw.Step();
  EXPECT_FALSE(help->isShown()) << "the ? button closes it again";
  input.QueueFinger(1, PointerPhase::Began, at);
  s.tw.Step();
  input.QueueFinger(1, PointerPhase::Ended, at);
  s.tw.Step();
  EXPECT_TRUE(help->isShown()) << "and opens it";
}

TEST(SandboxScene, TheHelpPanelShowsThePlayersOwnBindings) {
  Sandbox s(0);
  s.tw.Step();
  auto* help = s.hud()->GetComponent<HelpPanel>();
  ASSERT_TRUE(help && help->keysColumn && help->padColumn);
  // Takes one row out of a column that is a single text with a line for each row. Blank lines
  // count as rows too, so the index stays in step with rowNames. An index past the end gives a
  // text that no row shows.
  auto line = [](const Text* column, size_t i) {
    std::vector<std::string> lines;
    std::string part;
    std::istringstream in(column->text);
    while (std::getline(in, part)) lines.push_back(part);
    return i < lines.size() ? lines[i] : std::string("(no line)");
  };
  // Finds a row by its input names, separated by commas when one row covers several. An unknown
  // name is reported and gives an index past the last name, which the helper above can take.
  auto row = [&](const char* names) {
    auto it = std::find(help->rowNames.begin(), help->rowNames.end(), names);
    EXPECT_NE(it, help->rowNames.end()) << names;
    return static_cast<size_t>(it - help->rowNames.begin());
  };
  // The panel is opened after each change and closed before the next, because the columns are
  // checked as filled in by Show.
  help->Show();
  EXPECT_EQ(line(help->keysColumn.get(), row("Jump")), "Space");
  EXPECT_EQ(line(help->keysColumn.get(), row("Horizontal,Vertical")), "W A S D or arrows");
  help->Hide();

  InputSystem& input = InputSystem::Of(s.tw.world());
  // Rebinding names a slot. "Jump" is one slot, while an axis has one for each direction, so only
  // the forward half of "Vertical" is changed. The change reaches the input system with
  // ApplyBindings.
  input.bindings().Rebind({"Jump"}, *ParseControl("J"));
  input.bindings().Rebind({"Vertical", BindingPart::Positive}, *ParseControl("I"));
  input.ApplyBindings();
  help->Show();
  EXPECT_EQ(line(help->keysColumn.get(), row("Jump")), "J");
  EXPECT_EQ(line(help->padColumn.get(), row("Jump")), "A") << "the pad's binding is as shipped";
  // With one direction changed, the short wording no longer fits and the row lists the real
  // bindings: left, right, back, then forward. The "I" has replaced both W and the up arrow, while
  // the other three directions keep their two keys.
  EXPECT_EQ(line(help->keysColumn.get(), row("Horizontal,Vertical")), "A / Left Arrow / D / Right Arrow / S / Down Arrow / I");
  // A row whose binding was not touched keeps its text.
  EXPECT_EQ(line(help->keysColumn.get(), row("Crouch")), "C");
  help->Hide();

  input.bindings().RestoreDefaults();
  input.ApplyBindings();
  help->Show();
  EXPECT_EQ(line(help->keysColumn.get(), row("Jump")), "Space") << "back to the shipped words";
}

TEST(SandboxScene, TheWeaponButtonTakesTheNextWeaponAndShowsItsRounds) {
  Sandbox s(0);
  s.ui().SetTouchMode(true);
  s.tw.Step(10);
  GameplayUIHandler* hud = s.hud();
  auto* hero = GameObject::FindWithTag("Player")->GetComponent<WeaponManager>();
  ASSERT_TRUE(hero);
  EXPECT_EQ(hud->weaponNameText->text, "Fist");
  // Guards the index 1 used on the next line.
  ASSERT_GE(hero->totalWeapons.size(), 2u);
  // Until now the fist is the weapon in hand, and the tap needs a second one in the list to move
  // on to.
  hero->equippedWeapons.push_back(hero->totalWeapons[1]);  // as a pistol pickup adds it

  // A short tap: shorter than the switch rate, so it takes one step through the list.
  Vec2 at = s.CentreOf(hud->weaponSwitchButton.get());
  InputSystem::Of(s.tw.world()).QueueFinger(1, PointerPhase::Began, at);
  s.tw.Step(3);
  InputSystem::Of(s.tw.world()).QueueFinger(1, PointerPhase::Ended, at);
  s.tw.Step(2);
  EXPECT_EQ(hero->inHand()->name, "Pistol");
  // The fist shows its name alone. A weapon with rounds adds them after two spaces, and the text
  // has to match to the character.
  EXPECT_EQ(hud->weaponNameText->text, "Pistol  12/36");
}

// The longest texts the weapon manager writes there are laid out inside the button, clear of
// its arrow, at the sizes the game is played at and with the player's UI scale.
TEST(SandboxScene, TheWeaponTextFitsInsideTheWeaponButton) {
  Sandbox s(0);
  s.ui().SetTouchMode(true);
  s.tw.Step(2);
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  GameplayUIHandler* hud = s.hud();
  Text* text = hud->weaponNameText.get();
  GameObject* button = hud->weaponSwitchButton.get();
  GameObject* arrow = nullptr;
  for (Transform* child : button->transform()->children())
    if (child->gameObject()->name == "NextIcon") arrow = child->gameObject();
  ASSERT_NE(arrow, nullptr);
  // Three wide screens and one of 4:3. Text and button have to scale together on all of them, also
  // with the UI enlarged to 1.4.
  const std::pair<int, int> screens[] = {{1280, 720}, {960, 540}, {1920, 1080}, {800, 600}};
  for (auto [w, h] : screens)
    for (float uiScale : {1.0f, 1.4f}) {
      s.ui().SetScreenSize(w, h);
      s.ui().SetUiScale(uiScale);
      for (const char* shown : {"Rocket Launcher  4/12", "Rocket Launcher  1/4", "Rifle  30/120", "Pistol  12/36"}) {
        SCOPED_TRACE(std::string(shown) + " on " + std::to_string(w) + "x" + std::to_string(h) + ", UI scale " +
                     std::to_string(uiScale));
        // Written straight into the text. No frame is stepped inside these loops, so the weapon
        // manager does not overwrite it before it is measured.
        text->text = shown;
        // The quads are built by hand with the object's pixel rect and the canvas scale, after the
        // new screen size and UI scale have gone through the layout in PixelsOf.
        UiDrawContext ctx;
        ctx.pixels = s.PixelsOf(text->gameObject());
        ctx.scale = hud->GetComponent<Canvas>()->scaleFactor();
        std::vector<UiQuad> quads;
        text->BuildQuads(*font, ctx, quads);
        ASSERT_FALSE(quads.empty());
        // The box around all glyphs starts from the first quad, which is why an empty list ends
        // the test before this line.
        UiRect laidOut{quads[0].min, quads[0].max};
        for (const UiQuad& q : quads) {
          laidOut.min = {std::min(laidOut.min.x, q.min.x), std::min(laidOut.min.y, q.min.y)};
          laidOut.max = {std::max(laidOut.max.x, q.max.x), std::max(laidOut.max.y, q.max.y)};
        }
        UiRect box = s.PixelsOf(button), icon = s.PixelsOf(arrow);
        EXPECT_GE(laidOut.min.x, box.min.x);
        // The right limit is the arrow's left edge and not the button's, since the arrow takes up
        // the button's right end.
        EXPECT_LE(laidOut.max.x, icon.min.x) << "the text runs under the arrow or past the button, "
                                             << laidOut.width() << " px wide in " << box.width() << " px";
        EXPECT_GE(laidOut.min.y, box.min.y);
        EXPECT_LE(laidOut.max.y, box.max.y);
      }
    }
}

}  // namespace
}  // namespace game
