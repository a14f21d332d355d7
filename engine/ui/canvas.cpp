#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.base<Behaviour>()
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float lw = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  float match = math::Clamp01(matchWidthOrHeight);
  return std::exp2(lw + (lh - lw) * match);
}

void Canvas::HashUiState(UiStateHash& h) const {
  h.Add(referenceResolution);
  h.Add(matchWidthOrHeight);
  h.Add(sortingOrder);
}

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(this); }
void Canvas::OnDisable() {
  if (UiSystem* s = world().GetSubsystem<UiSystem>()) s->RemoveCanvas(this);
}

}  // namespace engine
