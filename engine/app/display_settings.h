#pragma once
// The player's desktop display choices: window size, full screen and the frame-rate cap. They
// are kept in the settings store ("video.windowWidth", "video.windowHeight", "video.fullscreen",
// "video.fpsCap"), so they hold across scene loads and across runs.
//
// On the desktop the player's window wins over the game: the game's own resolution request
// (Screen::SetResolution) only sizes a window that has no size of the player's yet, and its
// frame-rate request (Application::SetTargetFrameRate, 20 a second, which suits a phone) does
// not pace the desktop, which runs at the display's refresh rate with vertical sync unless the
// player sets a cap. Physics keeps its fixed step at any frame rate.
//
// For the settings screen: call the setters when the player changes a value; the window follows
// at the start of the next frame. F11 and Alt+Enter call ToggleFullscreen.
#include <cstdint>
#include <optional>

namespace engine {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// How the desktop loop keeps its frame rate.
struct FramePacing {
  bool vsync = false;  // swap with the display's refresh
  int fps = 0;         // frames a second the loop sleeps to; 0: it does not sleep
  bool operator==(const FramePacing&) const = default;
};

class DisplaySettings {
 public:
  static constexpr int kMinWidth = 320;   // smaller windows are raised to this
  static constexpr int kMinHeight = 180;
  static constexpr int kMaxSide = 16384;  // larger ones are cut to this
  static constexpr int kMaxFpsCap = 1000;

  // Full screen on the desktop's own resolution, or windowed at windowSize().
  static bool SetFullscreen(bool fullscreen);
  static bool ToggleFullscreen();
  // The windowed size in pixels, brought into kMin.. kMaxSide. Stored even while full screen, so
  // leaving full screen returns to it.
  static bool SetWindowSize(int width, int height);
  // 0: the display's refresh rate with vertical sync (the default); otherwise frames a second,
  // brought into 1..kMaxFpsCap, without vertical sync.
  static bool SetFpsCap(int fps);
  // Each setter returns true once the choice is stored on disk (see SettingsStore).

  static bool fullscreen();
  static std::optional<WindowSize> windowSize();  // nothing until the player's window has a size
  static int fpsCap();

  // Moves whenever any of these may have changed; cheap, for a once-per-frame check.
  static uint64_t version();

  // How to pace the desktop loop: a command-line rate (0 or less: none) wins, else the cap.
  static FramePacing Pacing(int commandLineFps);

  // A stored width or height as the window can take it; for the window code.
  static WindowSize Clamp(int width, int height);
};

}  // namespace engine
