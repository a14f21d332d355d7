/*
 * Brings quality values into range, reads them from the settings table, and maps a shadow level to
 * a map size. QualityFromSettings ends in Clamped, so stored values meet the same limits as values
 * set in code.
 */
#include "engine/render/render_quality.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/settings_store.h"

namespace engine {

namespace {
// std::clamp would pass a NaN through, as its comparisons are all false; an infinity goes to the
// nearer limit.
float ClampOr(float v, float lo, float hi, float fallback) { return std::isnan(v) ? fallback : std::clamp(v, lo, hi); }
}  // namespace

RenderQuality RenderQuality::Clamped() const {
  const RenderQuality defaults;
  RenderQuality q = *this;
  q.shadows = std::clamp(shadows, kShadowsOff, kShadowsHigh);
  q.renderScale = ClampOr(renderScale, kMinRenderScale, kMaxRenderScale, defaults.renderScale);
  q.drawDistance = ClampOr(drawDistance, kMinDrawDistance, kMaxDrawDistance, defaults.drawDistance);
  return q;
}

RenderQuality QualityFromSettings(const SettingsStore& settings) {
  const RenderQuality defaults;
  RenderQuality q;
  const double shadows = settings.GetNumber("video.shadows", defaults.shadows);
  // Clamping before rounding keeps the int cast in range: a stored 7 becomes 3 here, then 2 in
  // Clamped.
  q.shadows = std::isfinite(shadows) ? static_cast<int>(std::lround(std::clamp(shadows, -1.0, 3.0))) : defaults.shadows;
  q.renderScale = static_cast<float>(settings.GetNumber("video.renderScale", defaults.renderScale));
  q.drawDistance = static_cast<float>(settings.GetNumber("video.drawDistance", defaults.drawDistance));
  q.governor = settings.GetNumber("video.governor", defaults.governor ? 1 : 0) != 0;
  return q.Clamped();
}

int ShadowMapSize(int shadows) {
  switch (shadows) {
    case RenderQuality::kShadowsOff: return 0;
    case RenderQuality::kShadowsLow: return 512;
    default: return 1024;
  }
}

}  // namespace engine
