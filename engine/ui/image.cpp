#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.base<Graphic>()
      .field("type", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

void Image::HashUiState(UiStateHash& h) const {
  Graphic::HashUiState(h);
  h.Add(type);
  h.Add(fillMethod);
  h.Add(fillOrigin);
  h.Add(fillClockwise);
  h.Add(fillAmount_);
}

static void Push(std::vector<UiQuad>& out, Vec2 min, Vec2 max, Color c) {
  if (max.x <= min.x || max.y <= min.y || c.a <= 0.0f) return;
  UiQuad q;
  q.min = min;
  q.max = max;
  q.color = c;
  out.push_back(q);
}

void Image::BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) const {
  Color c = FinalColor(ctx);
  const UiRect& px = ctx.pixels;
  if (type == ImageType::Simple) {
    Push(out, px.min, px.max, c);
    return;
  }
  float f = fillAmount_;
  if (f <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = px.width() * f;
      if (fillOrigin == 1) Push(out, {px.max.x - w, px.min.y}, px.max, c);
      else Push(out, px.min, {px.min.x + w, px.max.y}, c);
      break;
    }
    case FillMethod::Vertical: {
      float h = px.height() * f;  // pixels grow downwards: the bottom edge is max.y
      if (fillOrigin == 1) Push(out, px.min, {px.max.x, px.min.y + h}, c);
      else Push(out, {px.min.x, px.max.y - h}, px.max, c);
      break;
    }
    case FillMethod::Radial360:
      if (f >= 1.0f) Push(out, px.min, px.max, c);
      else BuildRadial(px, c, out);
      break;
  }
}

// The pie is worked out in the rect's normalised frame: u, v in -1..1, v up. A vertical line
// u = const crosses each of the two edge rays of the sweep at most once, so the crossings cut
// the line into at most three runs, each wholly inside or outside the sweep.
void Image::BuildRadial(const UiRect& px, Color c, std::vector<UiQuad>& out) const {
  static constexpr float kStartAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  float start = kStartAngle[std::clamp(fillOrigin, 0, 3)] * kDeg2Rad;
  float sweep = fillAmount_ * 2.0f * kPi;
  float dir = fillClockwise ? -1.0f : 1.0f;  // clockwise with v up turns to smaller angles
  float end = start + dir * sweep;

  auto inside = [&](float u, float v) {
    float a = std::atan2(v, u);
    float rel = (a - start) * dir;  // angle travelled from the start, in the sweep direction
    rel = std::fmod(rel, 2.0f * kPi);
    if (rel < 0) rel += 2.0f * kPi;
    return rel <= sweep;
  };

  int strips = std::clamp(static_cast<int>(std::lround(px.width() / 2.0f)), 8, 96);
  float stripW = px.width() / static_cast<float>(strips);
  for (int i = 0; i < strips; ++i) {
    float x0 = px.min.x + stripW * static_cast<float>(i);
    float u = -1.0f + 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(strips);
    float cuts[4] = {-1.0f, 1.0f, 0, 0};
    int n = 2;
    for (float a : {start, end}) {
      float dx = std::cos(a), dy = std::sin(a);
      if (std::fabs(dx) < 1e-6f) continue;
      float t = u / dx;
      if (t <= 0) continue;
      float v = t * dy;
      if (v > -1.0f && v < 1.0f) cuts[n++] = v;
    }
    for (int a = 1; a < n; ++a)  // at most four values
      for (int b = a; b > 0 && cuts[b] < cuts[b - 1]; --b) std::swap(cuts[b], cuts[b - 1]);
    for (int k = 0; k + 1 < n; ++k) {
      float v0 = cuts[k], v1 = cuts[k + 1];
      if (v1 - v0 < 1e-6f || !inside(u, (v0 + v1) * 0.5f)) continue;
      // v up (-1 bottom) to pixels down.
      float yTop = px.min.y + (1.0f - v1) * 0.5f * px.height();
      float yBottom = px.min.y + (1.0f - v0) * 0.5f * px.height();
      Push(out, {x0, yTop}, {x0 + stripW, yBottom}, c);
    }
  }
}

}  // namespace engine
