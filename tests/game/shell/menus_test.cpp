// The pause menu and the settings screen on the shipped sandbox: what pausing holds and gives
// back, how Escape is shared between the screens, and what the settings rows store.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/app/application.h"
#include "engine/app/display_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui.h"
#include "game/game_types.h"
#include "game/hud/controls_screen.h"
#include "game/hero/third_person_user_control.h"
#include "game/hud/help_panel.h"
#include "game/shell/game_manager.h"
#include "game/shell/pause_menu.h"
#include "game/shell/settings_screen.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

struct Sandbox {
  Sandbox() {
    RegisterAllTypes();
    LoadLayerNames();
    tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry("Sandbox"));
    tw.Step(2);
    menu = FindObjectOfType<PauseMenu>();
    settings = FindObjectOfType<SettingsScreen>();
    controls = FindObjectOfType<ControlsScreen>();
    help = FindObjectOfType<HelpPanel>();
  }
  InputSystem& input() { return InputSystem::Of(tw.world()); }
  void Press(KeyCode key) {
    input().QueueKey(key, true);
    tw.Step();
    input().QueueKey(key, false);
    tw.Step();
  }
  void Pad(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    input().HandleEvent(e);
    tw.Step();
  }
  SettingRow* Row(const std::string& key) {
    for (SettingRow* r : settings->Rows())
      if (r->key == key) return r;
    ADD_FAILURE() << "no row for " << key;
    return nullptr;
  }
  TestWorld tw;
  PauseMenu* menu = nullptr;
  SettingsScreen* settings = nullptr;
  ControlsScreen* controls = nullptr;
  HelpPanel* help = nullptr;
};

TEST(PauseMenu, EscapeFreesTheMouseAndPausesAndEscapeGivesBackTheTimeScaleOfBefore) {
  // A level frozen by its fail panel stays frozen after the menu; a slowed one stays slowed.
  for (float before : {1.0f, 0.0f, 0.25f}) {
    SCOPED_TRACE(before);
    Sandbox s;
    ASSERT_TRUE(s.menu && s.menu->panel);
    Time::SetTimeScale(before);
    Input::SetCursorLocked(true);
    s.Press(KeyCode::Escape);
    EXPECT_TRUE(s.menu->isPaused());
    EXPECT_TRUE(s.menu->panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(GameManager::Instance()->forceStopAudio);
    EXPECT_FALSE(Input::cursorLocked());
    s.Press(KeyCode::Escape);
    EXPECT_FALSE(s.menu->isPaused());
    EXPECT_FALSE(s.menu->panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), before);
    EXPECT_FALSE(GameManager::Instance()->forceStopAudio);
  }
}

TEST(PauseMenu, TheGamesOwnPauseStaysAfterTheMenuAndTheHelpPanelHoldsThePlayToo) {
  Sandbox s;
  GameManager* gm = GameManager::Instance();
  gm->Pause(true);  // the level's own pause panel
  s.menu->Open();
  s.menu->Resume();
  EXPECT_TRUE(gm->forceStopAudio);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  gm->Pause(false);

  // Help and menu open together: the play runs again only once both are closed, whatever
  // the order.
  s.Press(KeyCode::F1);
  ASSERT_TRUE(s.help->isShown());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  s.menu->Open();
  s.help->Hide();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  s.menu->Resume();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Escape closes the help panel (its own Back) without opening the menu.
  s.Press(KeyCode::F1);
  s.Press(KeyCode::Escape);
  EXPECT_FALSE(s.help->isShown());
  EXPECT_FALSE(s.menu->isPaused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(PauseMenu, EscapeOnAScreenOpenedFromTheMenuGoesBackToTheMenuWithItsButtonFocused) {
  Sandbox s;
  s.Press(KeyCode::Escape);
  UiSystem& ui = UiSystem::Of(s.tw.world());
  // SETTINGS is the second button: down, Return.
  s.Press(KeyCode::DownArrow);
  s.Press(KeyCode::Return);
  ASSERT_TRUE(s.settings->isOpen());
  EXPECT_FALSE(s.menu->panel->activeSelf());
  s.Press(KeyCode::Escape);
  EXPECT_FALSE(s.settings->isOpen());
  EXPECT_TRUE(s.menu->isPaused());
  ASSERT_TRUE(s.menu->panel->activeSelf());
  EXPECT_EQ(ui.focused(), s.menu->settingsButton.get());
  // CONTROLS: the shipped controls screen, and back.
  s.Press(KeyCode::DownArrow);
  s.Press(KeyCode::Return);
  ASSERT_TRUE(s.controls->isOpen());
  s.Press(KeyCode::Escape);
  EXPECT_FALSE(s.controls->isOpen());
  EXPECT_TRUE(s.menu->isPaused());
  EXPECT_EQ(ui.focused(), s.menu->controlsButton.get());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(PauseMenu, ThePadsAOnTheMenuIsTheMenusAndNoJump) {
  Sandbox s;
  auto* control = FindObjectOfType<ThirdPersonUserControl>();
  ASSERT_NE(control, nullptr);
  s.Pad(SDL_CONTROLLER_BUTTON_START, true);
  s.Pad(SDL_CONTROLLER_BUTTON_START, false);
  ASSERT_TRUE(s.menu->isPaused());
  // A on RESUME: the menu closes, and neither that frame nor the next holds a jump.
  s.Pad(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(s.menu->isPaused());
  EXPECT_FALSE(s.input().GetButtonDown("Jump"));
  EXPECT_FALSE(control->m_Jump);
  s.tw.Step();
  EXPECT_FALSE(s.input().GetButton("Jump"));
  s.Pad(SDL_CONTROLLER_BUTTON_A, false);
  // The next A is a jump again.
  s.Pad(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(s.input().GetButtonDown("Jump"));
}

TEST(PauseMenu, QuitAsksFirstAndNoOrEscapeKeepsPlaying) {
  Sandbox s;
  s.Press(KeyCode::Escape);
  s.menu->AskQuit();
  s.tw.Step();
  ASSERT_TRUE(s.menu->quitConfirm->activeSelf());
  EXPECT_EQ(UiSystem::Of(s.tw.world()).focused()->gameObject()->name, "NoButton");
  s.Press(KeyCode::Escape);  // back to the menu, not out of it
  EXPECT_FALSE(s.menu->isAskingToQuit());
  EXPECT_TRUE(s.menu->isPaused());
  s.menu->AskQuit();
  s.tw.Step();
  s.Press(KeyCode::Return);  // NO
  EXPECT_FALSE(s.menu->isAskingToQuit());
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST(SettingsScreen, RowsStoreWhatThePlayerPicksAndShowIt) {
  Sandbox s;
  s.settings->Open();
  SettingsStore& store = PlayerPrefs::Settings();

  // A slider stores on its steps.
  SettingRow* music = s.Row("audio.musicVolume");
  music->slider->SetValue(0.437f);
  EXPECT_DOUBLE_EQ(store.GetNumber("audio.musicVolume", -1), 0.45);
  EXPECT_EQ(music->valueText->text, "45%");

  // A choice steps both ways and wraps.
  SettingRow* shadows = s.Row("video.shadows");
  EXPECT_EQ(shadows->valueText->text, "HIGH");
  shadows->stepper->StepNext();
  EXPECT_EQ(store.GetNumber("video.shadows", -1), 0);
  EXPECT_EQ(shadows->valueText->text, "OFF");
  shadows->stepper->StepPrevious();
  shadows->stepper->StepPrevious();
  EXPECT_EQ(shadows->valueText->text, "LOW");

  // The window size steps through its list into both keys.
  SettingRow* window = nullptr;
  for (SettingRow* r : s.settings->Rows())
    if (r->kind == SettingKind::WindowSize) window = r;
  ASSERT_NE(window, nullptr);
  DisplaySettings::SetWindowSize(1280, 720);
  window->stepper->StepNext();
  EXPECT_EQ(store.GetNumber("video.windowWidth", 0), 1366);
  EXPECT_EQ(store.GetNumber("video.windowHeight", 0), 768);
  DisplaySettings::SetWindowSize(1000, 600);  // the player's own size
  s.tw.Step();
  EXPECT_EQ(window->valueText->text, "1000 x 600");
  window->stepper->StepNext();
  EXPECT_EQ(store.GetNumber("video.windowWidth", 0), 1280);

  // A change made elsewhere (F11) shows while the screen is open.
  SettingRow* full = s.Row("video.fullscreen");
  DisplaySettings::SetFullscreen(true);
  s.tw.Step();
  EXPECT_EQ(full->valueText->text, "ON");

  // Defaults: the keys go, so everyone takes their own default again; the window stays.
  s.settings->RestoreDefaults();
  EXPECT_FALSE(store.Has("audio.musicVolume"));
  EXPECT_FALSE(store.Has("video.shadows"));
  EXPECT_EQ(music->valueText->text, "100%");
  EXPECT_EQ(store.GetNumber("video.windowWidth", 0), 1280);
}

TEST(SettingsScreen, AValueTheRowCannotShowStaysStoredUntilThePlayerPicksOne) {
  Sandbox s;
  SettingsStore& store = PlayerPrefs::Settings();
  store.SetNumber("video.drawDistance", 5000);  // beyond the slider
  store.SetText("input.mouseSensitivity", "fast");
  s.settings->Open();
  s.tw.Step(2);
  EXPECT_EQ(store.GetNumber("video.drawDistance", 0), 5000);
  EXPECT_EQ(store.GetText("input.mouseSensitivity", ""), "fast");
  SettingRow* distance = s.Row("video.drawDistance");
  EXPECT_EQ(distance->valueText->text, "1000 m");
  distance->slider->SetValue(300);
  EXPECT_EQ(store.GetNumber("video.drawDistance", 0), 300);
}

TEST(SettingsScreen, KeysAndPadWalkEveryRowInOrderAndChangeTheFocusedOne) {
  Sandbox s;
  s.settings->Open();
  UiSystem& ui = UiSystem::Of(s.tw.world());
  s.tw.Step();
  const std::vector<SettingRow*> rows = s.settings->Rows();
  ASSERT_GE(rows.size(), 15u);
  auto control = [](SettingRow* r) -> Selectable* {
    return r->slider ? static_cast<Selectable*>(r->slider.get()) : r->stepper.get();
  };
  EXPECT_EQ(ui.focused(), control(rows[0]));
  // Down through both columns, one row at a time.
  for (size_t i = 1; i < rows.size(); ++i) {
    s.Press(KeyCode::DownArrow);
    ASSERT_EQ(ui.focused(), control(rows[i])) << "row " << i << " " << rows[i]->key;
  }
  // Right on the focused row changes it, not the focus.
  SettingRow* last = rows.back();
  const std::string before = last->valueText->text;
  s.Press(KeyCode::RightArrow);
  EXPECT_EQ(ui.focused(), control(last));
  EXPECT_NE(last->valueText->text, before);
  // Escape closes the screen.
  s.Press(KeyCode::Escape);
  EXPECT_FALSE(s.settings->isOpen());
}

}  // namespace
}  // namespace game
