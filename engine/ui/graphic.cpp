/*
 * Gives drawn UI elements their shared part: the reflected colour and hit flag, the hash of both,
 * and the colour after group and tint multipliers.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.base<Behaviour>().field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::HashUiState(UiStateHash& h) const {
  h.Add(color);
  h.Add(raycastTarget);
}

Color Graphic::FinalColor(const UiDrawContext& ctx) const {
  return {color.r * ctx.multiply.r, color.g * ctx.multiply.g, color.b * ctx.multiply.b, color.a * ctx.multiply.a};
}

}  // namespace engine
