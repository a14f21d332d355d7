#pragma once
// Window: an SDL2 window with an OpenGL ES 3.0 context (the same API phones have), resizable.
// Its size follows the game's resolution requests (Screen::SetResolution); on the desktop a
// full-screen request only sizes the window unless the options allow full screen.
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Skyhook City";
  int width = 0;   // pixels; 0: the requested screen size (960 × 540 until one is asked for)
  int height = 0;
  bool fullScreen = false;       // start full screen
  bool allowFullScreen = false;  // let the game's full-screen requests take the whole screen
  bool vsync = false;            // the app's frame pacer sets the rate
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

  // The size GL draws at, in pixels (differs from the window size on high-DPI screens).
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  void ApplyResolutionRequest();
  void RefreshDrawableSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  WindowOptions options_;
  std::function<void(const SDL_Event&)> handler_;
  int drawableW_ = 0, drawableH_ = 0;
};

}  // namespace engine
