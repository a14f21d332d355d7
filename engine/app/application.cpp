/*
 * Holds process-wide application state in one object, which the static methods read and write
 * without locking, so calls must stay on one thread. Quit and frame-rate calls only store a value;
 * stopping and pacing are left to whoever reads it. Opening an address does more: it is recorded,
 * checked against the URL policy, then passed to the installed platform.
 */
#include "engine/app/application.h"

#include <optional>

#include "engine/app/url_policy.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Until game code sets a rate, the loop is not paced (the window's vsync, if any, paces it).
constexpr int kUnlimitedFrameRate = -1;

struct ApplicationState {
  bool quitRequested = false;
  std::unique_ptr<PlatformServices> platform;
  int gameFrameRate = kUnlimitedFrameRate;
  std::optional<int> frameRateOverride;
  NetworkReachability reachability = NetworkReachability::ViaLocalArea;
  std::vector<Application::OpenedURL> opened;
  bool focused = true;
  uint64_t focusRegains = 0;
};

// Built on the first call, so even code that runs during static initialisation finds it ready.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

}  // namespace

void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }
void Application::ResetQuit() { State().quitRequested = false; }

// Replacing the platform destroys the previous one, so a pointer kept from platform() must not be
// used afterwards.
void Application::SetPlatform(std::unique_ptr<PlatformServices> platform) { State().platform = std::move(platform); }
PlatformServices* Application::platform() { return State().platform.get(); }

bool Application::OpenURL(const std::string& url) {
  World* world = World::CurrentOrNull();
  // Recorded before the checks, so refused addresses stay in the list with handedOver false.
  State().opened.push_back({url, world ? static_cast<long>(world->time().frameCount) : 0, false});
  if (!IsOpenableURL(url)) {
    LogWarning("OpenURL: refused address \"" + PrintableURL(url) + "\"");
    return false;
  }
  PlatformServices* platform = State().platform.get();
  if (platform == nullptr) {
    LogWarning("OpenURL: no platform installed to open \"" + PrintableURL(url) + "\"");
    return false;
  }
  const bool taken = platform->OpenURL(url);
  State().opened.back().handedOver = taken;
  return taken;
}

const std::vector<Application::OpenedURL>& Application::openedURLs() { return State().opened; }
void Application::ClearOpenedURLs() { State().opened.clear(); }

void Application::SetTargetFrameRate(int fps) { State().gameFrameRate = fps; }
// Presence decides, not the value: an override of 0 still wins over a game rate of 60.
int Application::targetFrameRate() { return State().frameRateOverride.value_or(State().gameFrameRate); }
void Application::SetFrameRateOverride(int fps) { State().frameRateOverride = fps; }
void Application::ClearFrameRateOverride() { State().frameRateOverride.reset(); }

std::string Application::productName() { return "Skyhook City"; }
std::string Application::identifier() { return "com.skyhookcity.game"; }

NetworkReachability Application::internetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

bool Application::isFocused() { return State().focused; }
void Application::SetFocused(bool focused) {
  ApplicationState& s = State();
  // Only a change from false to true counts: from the initial state, the calls false, true, true
  // add one regain.
  if (focused && !s.focused) ++s.focusRegains;
  s.focused = focused;
}
uint64_t Application::focusRegains() { return State().focusRegains; }

}  // namespace engine
