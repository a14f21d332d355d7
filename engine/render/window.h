#pragma once
// Window: an SDL2 window with an OpenGL ES 3.0 context (the same API phones have), resizable.
// The player's choices win (DisplaySettings): a window the player has sized keeps its size and a
// full-screen choice (F11, Alt+Enter or the settings screen) holds, across scene loads and runs.
// The game's resolution requests (Screen::SetResolution) only size a window the player has not
// sized yet; a full-screen request only sizes it unless the options allow full screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/display_settings.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Skyhook City";
  int width = 0;   // pixels; 0: the player's size, else the requested screen size (960 × 540
  int height = 0;  // until one is asked for)
  bool fullScreen = false;       // start full screen (also when the player chose full screen)
  bool allowFullScreen = false;  // let the game's full-screen requests take the whole screen
  bool vsync = false;            // start with vertical sync; SetVsync changes it
  bool hidden = false;           // no window on the desktop (off-screen drawing, tests)
};

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its GLES 3.0 context current; null, with `error` filled, when
  // SDL has no display or the driver offers no ES 3.0 context.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);

  // Receives every SDL event the window pumps (the input layer consumes them).
  void SetEventHandler(std::function<void(const SDL_Event&)> handler);
  // Polls SDL's events: each goes to the handler; a quit event asks the application to quit;
  // size changes update the drawable size. Called by the renderer's BeginFrame.
  void Pump();
  // Shows the drawn frame.
  void Swap();

  // Swaps wait for the display's refresh when on. False when the driver cannot, and vsync()
  // then stays false, so the caller paces frames itself.
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }
  // The refresh rate of the display the window is on; 60 when the display does not say.
  int refreshRate() const;

  // The window's size in screen units and whether it takes the whole screen.
  int width() const;
  int height() const;
  bool fullScreen() const;

  // The size GL draws at, in pixels (differs from the window size on high-DPI screens).
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  void ApplyResolutionRequest();
  void RefreshDrawableSize();
  void FollowDisplaySettings();
  void RememberPlayerSize();
  void Resize(int width, int height);
  // Out of full screen: the player's size, else the options' or the game's requested size.
  WindowSize WindowedSize() const;
  bool maximised() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  WindowOptions options_;
  std::function<void(const SDL_Event&)> handler_;
  int drawableW_ = 0, drawableH_ = 0;
  bool vsync_ = false;
  bool gameFullScreen_ = false;      // the game asked for full screen and the options allow it
  int ownW_ = 0, ownH_ = 0;          // the size we last asked for, so it is not taken for the player's
  uint64_t settingsVersion_ = 0;     // the display settings last followed
  std::optional<WindowSize> followedSize_;  // the player's window size when they were followed
};

}  // namespace engine
