#pragma once
// Canvas: the root of a screen-space user interface. Every object below it is laid out and
// drawn over the 3D scene, in hierarchy order.
//
// Scaling ("scale with screen size"): the canvas is designed at referenceResolution
// (960×540) and scaled by
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so at 0.5 a wider or taller screen than 16:9 grows the canvas evenly in both directions.
// The canvas rect is then (0, 0)..(screenW / scale, screenH / scale) in canvas units.
// The player's UI scale (UiSystem::uiScale, the "ui.scale" setting) multiplies that factor for
// every canvas. A canvas with a keepOnScreen size (canvas units) never grows past the factor at
// which a box of that size still fits the screen: a menu of that size stays whole on screen at
// any UI scale and window shape.
// Canvases draw in sortingOrder (lower first); equal orders draw in the order they were
// enabled. A canvas below another canvas is part of that one's hierarchy and is not a root.
//
// Scene JSON: {"type": "Canvas", "fields": {"referenceResolution": [960, 540],
//   "matchWidthOrHeight": 0.5, "sortingOrder": 0, "keepOnScreen": [0, 0]}}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/ui_state.h"

namespace engine {

class Canvas : public Behaviour, public UiStateSource {
 public:
  static void Reflect(TypeBuilder<Canvas>& t);

  Vec2 referenceResolution{960.0f, 540.0f};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  int sortingOrder = 0;
  Vec2 keepOnScreen{0.0f, 0.0f};  // 0: no limit

  // Canvas units to screen pixels for a screen of the given size (pixels, > 0).
  float ComputeScaleFactor(int screenWidth, int screenHeight) const;
  // The same with the player's UI scale applied (and keepOnScreen's limit).
  float ComputeScaleFactor(int screenWidth, int screenHeight, float uiScale) const;
  // The factor used by the last layout pass (1 before it).
  float scaleFactor() const { return scaleFactor_; }

  void HashUiState(UiStateHash& h) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
