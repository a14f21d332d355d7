#pragma once
// Font: a TrueType font rasterised on demand (stb_truetype) into one shared glyph atlas.
//
// The default font is DejaVu Sans from the Debian package fonts-dejavu-core; the environment
// variable SKYHOOK_UI_FONT names another .ttf file instead. Fonts are trusted local files.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

// Where one glyph of one pixel size lies in the atlas and how it sits on the baseline.
struct GlyphInfo {
  int atlasX = 0, atlasY = 0, width = 0, height = 0;  // atlas pixels; 0 × 0 for blanks
  int offsetX = 0, offsetY = 0;  // top-left of the bitmap from the pen position, pixels (y down)
  float advance = 0;             // pen advance, pixels
};

struct FontMetrics {
  float ascent = 0;      // above the baseline, pixels (positive)
  float descent = 0;     // below the baseline, pixels (positive)
  float lineHeight = 0;  // baseline to baseline, pixels
};

class Font {
 public:
  // Reads a .ttf file; throws std::runtime_error naming the file when it is missing or not a font.
  static std::shared_ptr<Font> LoadFile(const std::string& path);
  // The default UI font, loaded on first use; null (and one clear error in the log) when the
  // font file is missing.
  static Font* Default();
  static const char* DefaultPath();  // the path Default() tries

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Metrics for text `pixelSize` pixels high (the em size); sizes are clamped to 1..256.
  FontMetrics Metrics(int pixelSize) const;
  // The glyph for a code point at a pixel size, rasterised into the atlas on first use.
  const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize);
  float Kerning(uint32_t left, uint32_t right, int pixelSize) const;  // pixels

  // The atlas texture: white, with the glyph coverage in alpha.
  const UiTexture& atlas() const { return atlas_; }
  // Bumped whenever the atlas ran full and was cleared; glyphs fetched before are stale.
  uint64_t resetCount() const { return resetCount_; }
  static constexpr int kAtlasSize = 1024;

 private:
  Font();
  struct Impl;
  bool Place(int w, int h, int& x, int& y);
  void ClearAtlas();

  std::unique_ptr<Impl> impl_;
  UiTexture atlas_;
  std::unordered_map<uint64_t, GlyphInfo> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  uint64_t resetCount_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
