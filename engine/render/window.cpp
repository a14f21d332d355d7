/*
 * Opens the SDL window with its GL context and keeps the rest of the engine informed of its size.
 * Create sets up video, window and context in that order, and the destructor undoes them in
 * reverse. Size changes arrive either as SDL events through Pump or as game requests through the
 * Screen listener; both end in RefreshDrawableSize, which passes the pixel size on to Camera.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
// The first positive number wins, in the order option, game request, default: (0, 1280, 960) gives
// 1280 and (0, 0, 960) gives 960.
int RequestedOr(int value, int requested, int fallback) {
  if (value > 0) return value;
  return requested > 0 ? requested : fallback;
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
  // SDL reads these attributes while creating the window and context, so they must be set before
  // either exists.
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
  const int width = RequestedOr(options.width, Screen::requestedWidth(), 960);
  const int height = RequestedOr(options.height, Screen::requestedHeight(), 540);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
  if (!w->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    // The destructor releases the video subsystem only when there is a window, so this path has to
    // do it itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  w->RefreshDrawableSize();
  Window* raw = w.get();
  // The listener holds a bare pointer. That works because a Window can be neither copied nor
  // moved, and its destructor removes the listener.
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
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) Application::Quit();
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      RefreshDrawableSize();
    // Called last, so a handler reacting to a resize already sees the new drawable size.
    if (handler_) handler_(e);
  }
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::RefreshDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  if (drawableW_ <= 0 || drawableH_ <= 0) SDL_GetWindowSize(window_, &drawableW_, &drawableH_);
  Camera::SetScreenSize(drawableW_, drawableH_);
}

void Window::ApplyResolutionRequest() {
  const int w = Screen::requestedWidth(), h = Screen::requestedHeight();
  const bool full = Screen::requestedFullScreen() && options_.allowFullScreen;
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!full) {
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    // In full screen the requested size is not applied; otherwise the window is resized only when
    // its size really differs.
    if (cw != w || ch != h) SDL_SetWindowSize(window_, w, h);
  }
  RefreshDrawableSize();
}

}  // namespace engine
