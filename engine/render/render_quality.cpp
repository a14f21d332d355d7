#include "engine/render/render_quality.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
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

int ShadowMapSize(int shadows) {
  switch (shadows) {
    case RenderQuality::kShadowsOff: return 0;
    case RenderQuality::kShadowsLow: return 512;
    default: return 1024;
  }
}

}  // namespace engine
