#pragma once
// Image: a coloured rectangle of the user interface, whole (Simple) or partly filled (Filled).
//
// Filled images show `fillAmount` (0..1) of the rect:
//   Horizontal: from the left (fillOrigin 0) or the right (1);
//   Vertical:   from the bottom (fillOrigin 0) or the top (1);
//   Radial360:  a pie sweep around the centre starting at the bottom (fillOrigin 0), right (1),
//               top (2) or left (3), clockwise unless fillClockwise is false. The sweep is
//               measured in the rect's own proportions (a wide rect gives a stretched pie) and
//               drawn as thin vertical strips, since the renderer draws axis-aligned quads.
//
// Scene JSON: {"type": "Image", "fields": {"color": "#FF4040", "type": "Filled",
//   "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.75, "raycastTarget": true}}
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
 public:
  static void Reflect(TypeBuilder<Image>& t);

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  void BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) const override;
  void HashUiState(UiStateHash& h) const override;

 private:
  void BuildRadial(const UiRect& px, Color c, std::vector<UiQuad>& out) const;
  float fillAmount_ = 1;
};

// Registers the user-interface components; called once at start-up.
void RegisterUiTypes();

}  // namespace engine
