#pragma once
// Graphic: the base of everything the user interface draws (Image, Text). It has a colour
// and can be the target of pointer hits.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_state.h"

namespace engine {

// What a graphic needs to turn itself into quads.
struct UiDrawContext {
  UiRect pixels;         // the object's rect in screen pixels, origin top-left (min = top-left)
  float scale = 1.0f;    // canvas units to pixels
  Color multiply = Color::White();  // canvas-group alpha and selectable tint, applied on top of `color`
};

class Graphic : public Behaviour, public UiStateSource {
 public:
  static void Reflect(TypeBuilder<Graphic>& t);

  Color color = Color::White();
  bool raycastTarget = true;  // whether pointers that land on it are caught by it

  // Appends this frame's quads. Called by the UI system for active, enabled graphics only.
  virtual void BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) const = 0;
  // The colour and the hit flag; a graphic with fields of its own adds them too.
  void HashUiState(UiStateHash& h) const override;

 protected:
  // color × ctx.multiply, component by component.
  Color FinalColor(const UiDrawContext& ctx) const;
};

}  // namespace engine
