/*
 * Keeps the video choices in the PlayerPrefs settings store. Sizes and the frame cap are limited
 * both when written and when read, so an out-of-range stored number still yields a usable one.
 * Nothing is cached here.
 */
#include "engine/app/display_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/player_prefs.h"

namespace engine {
namespace {

constexpr const char* kFullscreen = "video.fullscreen";
constexpr const char* kWidth = "video.windowWidth";
constexpr const char* kHeight = "video.windowHeight";
constexpr const char* kFpsCap = "video.fpsCap";

// A stored number as a whole number within [lo, hi]; the store only holds finite numbers.
int WholeWithin(double value, int lo, int hi) {
  // Clamping comes before rounding, so the result always fits an int.
  return static_cast<int>(std::lround(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi))));
}

}  // namespace

WindowSize DisplaySettings::Clamp(int width, int height) {
  return {std::clamp(width, kMinWidth, kMaxSide), std::clamp(height, kMinHeight, kMaxSide)};
}

bool DisplaySettings::SetFullscreen(bool fullscreen) {
  return PlayerPrefs::Settings().SetNumber(kFullscreen, fullscreen ? 1 : 0);
}

bool DisplaySettings::ToggleFullscreen() { return SetFullscreen(!fullscreen()); }

bool DisplaySettings::SetWindowSize(int width, int height) {
  const WindowSize size = Clamp(width, height);
  SettingsStore& s = PlayerPrefs::Settings();
  // Both writes run before the results are combined, so a failed width does not skip the height.
  const bool w = s.SetNumber(kWidth, size.width);
  const bool h = s.SetNumber(kHeight, size.height);
  return w && h;
}

bool DisplaySettings::SetFpsCap(int fps) {
  return PlayerPrefs::Settings().SetNumber(kFpsCap, fps <= 0 ? 0 : std::min(fps, kMaxFpsCap));
}

bool DisplaySettings::fullscreen() { return PlayerPrefs::Settings().GetNumber(kFullscreen, 0) != 0; }

std::optional<WindowSize> DisplaySettings::windowSize() {
  const SettingsStore& s = PlayerPrefs::Settings();
  // NAN marks a missing key; if either side is missing, there is no stored size.
  const double w = s.GetNumber(kWidth, NAN);
  const double h = s.GetNumber(kHeight, NAN);
  if (std::isnan(w) || std::isnan(h)) return std::nullopt;
  return WindowSize{WholeWithin(w, kMinWidth, kMaxSide), WholeWithin(h, kMinHeight, kMaxSide)};
}

int DisplaySettings::fpsCap() {
  const double cap = PlayerPrefs::Settings().GetNumber(kFpsCap, 0);
  // A stored 0.4 is above 0, so it becomes a cap of 1, not 0.
  return cap <= 0 ? 0 : WholeWithin(cap, 1, kMaxFpsCap);
}

uint64_t DisplaySettings::version() { return PlayerPrefs::Settings().version(); }

FramePacing DisplaySettings::Pacing(int commandLineFps) {
  // The command line beats the stored cap: 30 against a cap of 60 gives {false, 30}. With neither
  // positive the result is {true, 0}.
  if (commandLineFps > 0) return {false, commandLineFps};
  const int cap = fpsCap();
  if (cap > 0) return {false, cap};
  return {true, 0};
}

}  // namespace engine
