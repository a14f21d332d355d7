// The desktop window keeps the player's choices: a size the player gave it, full screen from F11
// or Alt+Enter, and what the settings screen sets; the game's own resolution requests only size
// a window the player has not sized. In a real window (under Xvfb when there is no display).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/display_settings.h"
#include "engine/app/screen.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/window.h"
#include "engine/render/xvfb.h"

namespace engine {
namespace {

constexpr const char* kChildFlag = "SKYHOOK_WINDOW_TEST_CHILD";

struct Size {
  int w, h;
  bool operator==(const Size&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.w << " x " << s.h; }

class WindowSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (NeedsVirtualDisplay(kChildFlag)) GTEST_SKIP() << "runs on a virtual display through WindowSettings.RunOnADisplay";
    PlayerPrefs::UseMemoryOnly();
    Open();
  }
  void TearDown() override {
    window_.reset();
    PlayerPrefs::Close();
  }

  void Open() {
    window_.reset();
    std::string error;
    window_ = Window::Create(WindowOptions{}, error);
    ASSERT_NE(window_, nullptr) << error;
    window_->SetEventHandler([this](const SDL_Event& e) {
      if (e.type == SDL_KEYDOWN) gameKeys_.push_back(e.key.keysym.sym);
    });
    Frames(2);
  }

  // A few frames' worth of event pumping, long enough for the X server to answer.
  void Frames(int n = 4) {
    for (int i = 0; i < n; ++i) {
      window_->Pump();
      SDL_Delay(20);
    }
    window_->Pump();
  }

  Size WindowSize() const { return {window_->width(), window_->height()}; }

  // What the window manager does when the player drags the window's border: the X server
  // resizes the window and tells the program afterwards.
  void PlayerResizes(int w, int h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_->sdlWindow(), &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11) << "these tests drive an X display";
    XResizeWindow(info.info.x11.display, info.info.x11.window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(info.info.x11.display, 0);
    Frames();
  }

  // What the window manager does when the player maximises the window: it marks the window
  // maximised and gives it the whole screen.
  void PlayerMaximises() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_->sdlWindow(), &info)) << SDL_GetError();
    ::Display* display = info.info.x11.display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom maximised[] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                              XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
    XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(maximised), 2);
    const int screen = DefaultScreen(display);
    XResizeWindow(display, info.info.x11.window, static_cast<unsigned>(DisplayWidth(display, screen)),
                  static_cast<unsigned>(DisplayHeight(display, screen)));
    XSync(display, 0);
    Frames();
  }

  static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<Window> window_;
  std::vector<SDL_Keycode> gameKeys_;
};

TEST_F(WindowSettingsTest, TheGamesRequestSizesANewWindowButNeverThePlayers) {
  EXPECT_EQ(WindowSize(), (Size{960, 540}));
  Screen::SetResolution(800, 450, true);  // a scene's game manager starting
  Frames();
  EXPECT_EQ(WindowSize(), (Size{800, 450}));
  EXPECT_FALSE(window_->fullScreen()) << "full screen on the desktop is the player's choice";
  EXPECT_FALSE(DisplaySettings::windowSize()) << "the game's size is not the player's";

  PlayerResizes(1100, 620);
  EXPECT_EQ(DisplaySettings::windowSize(), (engine::WindowSize{1100, 620}));
  Screen::SetResolution(960, 540, true);  // the next scene
  Frames();
  EXPECT_EQ(WindowSize(), (Size{1100, 620}));

  Open();  // the next run
  EXPECT_EQ(WindowSize(), (Size{1100, 620}));
  Screen::SetResolution(960, 540, true);
  Frames();
  EXPECT_EQ(WindowSize(), (Size{1100, 620}));
}

// A maximised window is the window manager's, not a size of the player's: it is not kept, and
// a scene's request does not take the window out of it.
TEST_F(WindowSettingsTest, AMaximisedWindowStaysMaximisedThroughTheGamesRequest) {
  PlayerMaximises();
  const Size whole = WindowSize();
  ASSERT_NE(SDL_GetWindowFlags(window_->sdlWindow()) & SDL_WINDOW_MAXIMIZED, 0u);
  Screen::SetResolution(800, 450, true);
  Frames();
  EXPECT_EQ(WindowSize(), whole);
  EXPECT_FALSE(DisplaySettings::windowSize()) << "a maximised size is not the player's window size";
}

TEST_F(WindowSettingsTest, F11AndAltEnterSwitchFullScreenAndTheGameDoesNotSeeThem) {
  PlayerResizes(1000, 600);
  PushKey(SDLK_F11);
  Frames();
  EXPECT_TRUE(window_->fullScreen());
  EXPECT_TRUE(DisplaySettings::fullscreen());
  EXPECT_EQ(DisplaySettings::windowSize(), (engine::WindowSize{1000, 600})) << "full screen is not a window size";

  Open();  // the next run starts full screen
  EXPECT_TRUE(window_->fullScreen());
  PushKey(SDLK_RETURN, KMOD_LALT);
  Frames();
  EXPECT_FALSE(window_->fullScreen());
  EXPECT_FALSE(DisplaySettings::fullscreen());
  EXPECT_EQ(WindowSize(), (Size{1000, 600}));

  PushKey(SDLK_RETURN);  // Enter alone is the game's
  Frames();
  EXPECT_FALSE(window_->fullScreen());
  EXPECT_EQ(gameKeys_, std::vector<SDL_Keycode>{SDLK_RETURN});
}

// A run that starts full screen before the player ever sized the window: leaving full screen
// gives the window the game asked for, and the screen's size is not taken for the player's.
TEST_F(WindowSettingsTest, LeavingFullScreenWithoutAPlayersSizeGivesTheGamesWindow) {
  DisplaySettings::SetFullscreen(true);
  Open();
  Screen::SetResolution(800, 450, true);
  Frames();
  EXPECT_TRUE(window_->fullScreen());
  PushKey(SDLK_F11);
  Frames();
  EXPECT_FALSE(window_->fullScreen());
  EXPECT_EQ(WindowSize(), (Size{800, 450}));
  EXPECT_FALSE(DisplaySettings::windowSize()) << "the game's size is not the player's";
}

TEST_F(WindowSettingsTest, TheSettingsScreensChoicesReachTheWindowByTheNextFrame) {
  DisplaySettings::SetWindowSize(1024, 576);
  Frames();
  EXPECT_EQ(WindowSize(), (Size{1024, 576}));
  DisplaySettings::SetFullscreen(true);
  Frames();
  EXPECT_TRUE(window_->fullScreen());
  DisplaySettings::SetFullscreen(false);
  Frames();
  EXPECT_FALSE(window_->fullScreen());
  EXPECT_EQ(WindowSize(), (Size{1024, 576}));
  EXPECT_EQ(DisplaySettings::windowSize(), (engine::WindowSize{1024, 576}));
}

TEST(WindowSettings, RunOnADisplay) {
  if (!NeedsVirtualDisplay(kChildFlag)) GTEST_SKIP() << "the window tests run on this display themselves";
  if (!XvfbAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
  EXPECT_EQ(RerunSelfUnderXvfb({"--gtest_filter=WindowSettingsTest.*"}, kChildFlag), 0)
      << "the window tests failed on the virtual display (their output is above)";
}

}  // namespace
}  // namespace engine
