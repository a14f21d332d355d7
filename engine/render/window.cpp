#include "engine/render/window.h"

#include <SDL.h>

#include "engine/app/application.h"
#include "engine/app/display_settings.h"
#include "engine/app/screen.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
int RequestedOr(int value, int requested, int fallback) {
  if (value > 0) return value;
  return requested > 0 ? requested : fallback;
}

// F11, or Alt with either Enter key: the desktop's usual full-screen switches.
bool IsFullScreenToggle(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  if (key.keysym.sym == SDLK_F11) return true;
  const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
  return enter && (key.keysym.mod & KMOD_ALT) != 0;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
  // EGL everywhere: the path phones take, and the one Mesa offers ES contexts through.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  std::unique_ptr<Window> w(new Window());
  w->options_ = options;
  const WindowSize size = w->WindowedSize();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen || DisplaySettings::fullscreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                size.height, flags);
  if (!w->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_SetWindowMinimumSize(w->window_, DisplaySettings::kMinWidth, DisplaySettings::kMinHeight);
  w->SetVsync(options.vsync);
  w->settingsVersion_ = DisplaySettings::version();
  w->followedSize_ = DisplaySettings::windowSize();
  w->RefreshDrawableSize();
  Window* raw = w.get();
  Screen::SetResolutionListener([raw] { raw->ApplyResolutionRequest(); });
  return w;
}

Window::~Window() {
  // Removed first, so that no resolution request can reach a window that is being torn down.
  Screen::SetResolutionListener(nullptr);
  Camera::SetScreenSize(0, 0);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Window::SetEventHandler(std::function<void(const SDL_Event&)> handler) { handler_ = std::move(handler); }

void Window::Pump() {
  FollowDisplaySettings();  // what the settings screen changed since the last frame
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) Application::Quit();
    if (e.type == SDL_KEYDOWN && IsFullScreenToggle(e.key)) {
      // The window's own key: the game does not see it (Enter would also confirm a menu).
      DisplaySettings::ToggleFullscreen();
      FollowDisplaySettings();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocused(false);
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      RefreshDrawableSize();
      RememberPlayerSize();
    }
    if (handler_) handler_(e);
  }
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) {
    vsync_ = on;
  } else {
    if (on) LogWarning(std::string("Vertical sync is unavailable: ") + SDL_GetError());
    vsync_ = false;
  }
  return vsync_ == on;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::Resize(int width, int height) {
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window_, &cw, &ch);
  if (cw == width && ch == height) return;
  ownW_ = width;
  ownH_ = height;
  SDL_SetWindowSize(window_, width, height);
}

// A windowed size the player gave the window (dragging its border, the window manager's keys)
// is theirs and kept; a full-screen, maximised or minimised size is not a window size, and a
// size this code asked for is not the player's.
void Window::RememberPlayerSize() {
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return;
  if (w == ownW_ && h == ownH_) return;
  ownW_ = ownH_ = 0;
  const WindowSize size = DisplaySettings::Clamp(w, h);
  if (DisplaySettings::windowSize() == size) return;
  DisplaySettings::SetWindowSize(size.width, size.height);
  settingsVersion_ = DisplaySettings::version();  // already what the window shows
}

void Window::FollowDisplaySettings() {
  const uint64_t version = DisplaySettings::version();
  if (version == settingsVersion_) return;
  settingsVersion_ = version;
  const bool full = DisplaySettings::fullscreen() || gameFullScreen_;
  const bool wasFull = fullScreen();
  if (full != wasFull) SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  const std::optional<WindowSize> player = DisplaySettings::windowSize();
  const bool newSize = player != followedSize_;
  followedSize_ = player;
  if (!full) {
    // A window size the player picks applies even to a maximised window. Out of full screen the
    // window takes its windowed size again, as the display does not give it back by itself and
    // the screen's size is nobody's window size; a maximised one stays as the window manager has it.
    if (newSize && maximised()) SDL_RestoreWindow(window_);
    if (newSize || (wasFull && !maximised())) {
      const WindowSize size = WindowedSize();
      Resize(size.width, size.height);
    }
  }
  RefreshDrawableSize();
}

bool Window::maximised() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }

WindowSize Window::WindowedSize() const {
  const std::optional<WindowSize> player = DisplaySettings::windowSize();
  if (player && options_.width <= 0) return *player;
  return {RequestedOr(options_.width, Screen::requestedWidth(), 960),
          RequestedOr(options_.height, Screen::requestedHeight(), 540)};
}

void Window::RefreshDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  if (drawableW_ <= 0 || drawableH_ <= 0) SDL_GetWindowSize(window_, &drawableW_, &drawableH_);
  Camera::SetScreenSize(drawableW_, drawableH_);
}

// Every scene's game manager asks for the phone's 960 × 540 full screen when it starts. That sets
// up a new window; it never undoes what the player chose, a maximised window included.
void Window::ApplyResolutionRequest() {
  gameFullScreen_ = Screen::requestedFullScreen() && options_.allowFullScreen;
  const bool full = gameFullScreen_ || DisplaySettings::fullscreen();
  if (full != fullScreen()) SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!full && !DisplaySettings::windowSize() && !maximised())
    Resize(Screen::requestedWidth(), Screen::requestedHeight());
  RefreshDrawableSize();
}

}  // namespace engine
