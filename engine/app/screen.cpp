/*
 * Stores the last accepted resolution request in one static object and tells a single listener
 * about it; nothing here touches the display.
 */
#include "engine/app/screen.h"

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

struct ScreenState {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
  int requests = 0;
  std::function<void()> listener;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // A refusal also leaves the request count alone and does not call the listener.
  if (width <= 0 || height <= 0) {
    LogWarning("Screen.SetResolution: refused " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  ScreenState& s = State();
  s.width = width;
  s.height = height;
  s.fullScreen = fullScreen;
  ++s.requests;
  // Runs last, so the listener already sees the new size, mode and count through the getters. It
  // runs inside this call, so a listener that requests a resolution itself re-enters here.
  if (s.listener) s.listener();
}

int Screen::requestedWidth() { return State().width; }
int Screen::requestedHeight() { return State().height; }
bool Screen::requestedFullScreen() { return State().fullScreen; }
int Screen::resolutionRequests() { return State().requests; }
void Screen::SetResolutionListener(std::function<void()> listener) { State().listener = std::move(listener); }

}  // namespace engine
