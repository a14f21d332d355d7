/*
 * Computes how large a canvas appears on a given screen, feeds its settings into the UI state
 * hash, and enters the canvas in its world's UiSystem for as long as it is enabled.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.base<Behaviour>()
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("keepOnScreen", &Canvas::keepOnScreen);
}

float Canvas::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  // A size of zero or less has no usable logarithm, so the scale falls back to 1.
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float lw = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  float match = math::Clamp01(matchWidthOrHeight);
  // Blending logarithms makes opposite changes cancel: twice the reference width at half its
  // height gives 1 and -1, so a match of 0.5 yields 2^0 = 1.
  return std::exp2(lw + (lh - lw) * match);
}

float Canvas::ComputeScaleFactor(int screenWidth, int screenHeight, float uiScale) const {
  float scale = ComputeScaleFactor(screenWidth, screenHeight) * uiScale;
  if (screenWidth > 0 && screenHeight > 0) {
    // With keepOnScreen.x 800 on a screen 1200 wide, the scale stops at 1.5.
    if (keepOnScreen.x > 0) scale = std::min(scale, static_cast<float>(screenWidth) / keepOnScreen.x);
    if (keepOnScreen.y > 0) scale = std::min(scale, static_cast<float>(screenHeight) / keepOnScreen.y);
  }
  return scale;
}

void Canvas::HashUiState(UiStateHash& h) const {
  h.Add(referenceResolution);
  h.Add(matchWidthOrHeight);
  h.Add(sortingOrder);
  h.Add(keepOnScreen);
}

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(this); }
void Canvas::OnDisable() {
  if (UiSystem* s = world().GetSubsystem<UiSystem>()) s->RemoveCanvas(this);
}

}  // namespace engine
