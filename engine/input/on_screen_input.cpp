/*
 * Merges what the on-screen controls set by name with the desktop's named input. The setters only
 * queue; Commit applies the queue once per frame and works out each button's held, down and up
 * from it and the desktop feed, so the desktop has to be updated first. Button getters read what
 * Commit left, while an axis is combined with the desktop at the moment it is read.
 */
#include "engine/input/on_screen_input.h"

#include <algorithm>
#include <cmath>

namespace engine {

void OnScreenInput::Register(const InputMap& map) {
  for (const auto& b : map.buttons()) buttons_[b.name];
  for (const auto& [name, feed] : map.virtualFeeds())
    if (map.FindButton(feed)) buttons_[name];
}

void OnScreenInput::Commit(const NamedInput& desktop) {
  // As with devices, a press and a release of one name within a frame take two frames.
  std::vector<std::string> changed, blocked;
  std::vector<std::pair<std::string, bool>> deferred;
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  auto pending = std::move(queue_);
  queue_.clear();
  // With Jump down, up, down queued in one frame, the first is applied, the second blocks the
  // name, and the third waits behind it so the order holds. The next Commit applies the up and
  // defers the last down again.
  for (auto& [name, down] : pending) {
    if (has(blocked, name)) {
      deferred.emplace_back(std::move(name), down);
      continue;
    }
    Button& b = buttons_[name];
    if (b.screenHeld == down) continue;
    if (has(changed, name)) {
      blocked.push_back(name);
      deferred.emplace_back(std::move(name), down);
      continue;
    }
    b.screenHeld = down;
    changed.push_back(name);
  }
  queue_ = std::move(deferred);
  for (auto& [name, value] : axesPending_) axes_[name] = value;
  axesPending_.clear();

  const InputMap& map = desktop.map();
  // What game code reads: while a menu holds the play nothing is held, and a control held
  // when the hold ends counts once it is let go (as the desktop's play view).
  const bool playHeld = desktop.playHeld();
  for (auto& [name, b] : buttons_) {
    if (playHeld)
      b.screenWait = b.screenHeld;
    else if (!b.screenHeld)
      b.screenWait = false;
    bool held = !playHeld && ((b.screenHeld && !b.screenWait) || desktop.ButtonHeldIfAny(map.VirtualFeed(name), InputView::Play));
    // Both edges compare with b.held of the last Commit, so held is overwritten last.
    b.down = held && !b.held;
    b.up = !held && b.held;
    b.held = held;
  }
}

void OnScreenInput::TakeBackDesktopPresses(const NamedInput& desktop) {
  const InputMap& map = desktop.map();
  for (auto& [name, b] : buttons_)
    if (b.down && !b.screenHeld && !desktop.ButtonHeldIfAny(map.VirtualFeed(name), InputView::Play)) {
      b.down = false;
      // held is cleared too, or the next Commit would report a release for the press taken back.
      b.held = false;
    }
}

bool OnScreenInput::GetButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool OnScreenInput::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool OnScreenInput::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

float OnScreenInput::GetAxis(std::string_view name, bool raw, const NamedInput& desktop) const {
  float screen = 0;
  if (auto it = axes_.find(name); it != axes_.end() && !desktop.playHeld()) screen = it->second;
  const float* d = desktop.FindAxisValue(desktop.map().VirtualFeed(name), raw, InputView::Play);
  float fed = d ? *d : 0.0f;
  // The stronger push wins with its sign: 0.5 on screen against -0.8 from the desktop reads -0.8.
  // A tie goes to the screen.
  return std::fabs(fed) > std::fabs(screen) ? fed : screen;
}

}  // namespace engine
