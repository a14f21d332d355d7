#pragma once
// Text: a string drawn in the UI font, aligned inside the object's rect.
//
// fontSize is in canvas units (the em size), so text scales with the canvas; glyphs are
// rasterised at the resulting pixel size. Lines break at '\n', and also between words when
// `wrap` is set; text that does not fit is drawn past the rect (it is not clipped).
// lineSpacing multiplies the font's line height.
//
// Scene JSON: {"type": "Text", "fields": {"text": "Mission Passed!", "color": [1, 1, 1, 1],
//   "fontSize": 32, "alignment": "MiddleCenter", "lineSpacing": 1, "wrap": false}}
// Alignments: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
// LowerLeft, LowerCenter, LowerRight.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  Text();
  static void Reflect(TypeBuilder<Text>& t);

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = false;

  // One quad per visible glyph (spaces and line breaks make none). Nothing without a font.
  void BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) const override;
  void HashUiState(UiStateHash& h) const override;
  // The same with an explicit font (tests, tools).
  void BuildQuads(Font& font, const UiDrawContext& ctx, std::vector<UiQuad>& out) const;

  // The text's rows as they would be laid out in `widthPixels` at `pixelSize` (wrap applied).
  std::vector<std::vector<uint32_t>> Lines(Font& font, int pixelSize, float widthPixels) const;
};

// How a run of text is laid out inside a rect, in screen pixels.
struct TextLayout {
  int pixelSize = 14;  // the em size, pixels (at least 1)
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = false;
};
// The rows of `text` laid out in `widthPixels` (lines break at '\n', and between words when wrapping).
std::vector<std::vector<uint32_t>> TextLines(Font& font, const std::string& text, bool wrap, int pixelSize,
                                             float widthPixels);
// Appends one quad per visible glyph of `text` laid out in `pixels` (screen pixels, origin
// top-left), in `color`. What Text draws, for anything else that draws text.
void AppendTextQuads(Font& font, const std::string& text, const TextLayout& layout, const UiRect& pixels,
                     Color color, std::vector<UiQuad>& out);

}  // namespace engine
