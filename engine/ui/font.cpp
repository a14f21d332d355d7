/*
 * Loads a TrueType file, measures text with it and rasterises glyphs into an atlas packed in rows
 * called shelves. Glyph looks in the cache first, then finds room through Place, copies the
 * coverage and stores the result. When no room is left, the whole atlas and cache are emptied and
 * the reset count goes up. DecodeUtf8 turns text into the code points these calls take.
 */
#include "engine/ui/font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/log.h"

#define STBTT_STATIC  // private copy: nothing clashes with another user of stb in the program
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

struct Font::Impl {
  // stb_truetype keeps a pointer to these bytes instead of copying them, so they must stay
  // unchanged and live as long as info.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

static int ClampSize(int px) { return px < 1 ? 1 : (px > 256 ? 256 : px); }

Font::Font() : impl_(std::make_unique<Impl>()) {
  atlas_.width = kAtlasSize;
  atlas_.height = kAtlasSize;
  atlas_.rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  for (size_t i = 0; i < atlas_.rgba.size(); i += 4) atlas_.rgba[i] = atlas_.rgba[i + 1] = atlas_.rgba[i + 2] = 255;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("font file '" + path + "' cannot be read");
  std::shared_ptr<Font> font(new Font());
  font->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const auto& d = font->impl_->data;
  // The length test comes first because stb reads the file header without knowing the buffer's
  // size.
  int offset = d.size() >= 12 ? stbtt_GetFontOffsetForIndex(d.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d.data(), offset))
    throw std::runtime_error("font file '" + path + "' is not a TrueType font");
  return font;
}

const char* Font::DefaultPath() {
  const char* env = std::getenv("SKYHOOK_UI_FONT");
  return env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font* Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failed load is not retried and logs its error once.
    tried = true;
    try {
      font = LoadFile(DefaultPath());
    } catch (const std::exception& e) {
      LogError(std::string("UI text cannot be drawn: ") + e.what() +
               " (install the Debian package fonts-dejavu-core, or set SKYHOOK_UI_FONT to a .ttf file)");
    }
  }
  return font.get();
}

FontMetrics Font::Metrics(int pixelSize) const {
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(ClampSize(pixelSize)));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  FontMetrics m;
  m.ascent = static_cast<float>(ascent) * s;
  // stb gives descent as a negative number, hence the sign change here and the subtraction in the
  // line height: 1900, -500 and a gap of 100 make 2500 font units.
  m.descent = static_cast<float>(-descent) * s;
  m.lineHeight = static_cast<float>(ascent - descent + gap) * s;
  return m;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(ClampSize(pixelSize)));
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) * s;
}

// Fills a shelf from left to right and starts the next one below its tallest glyph. The pad keeps
// neighbours apart: at x 1000 a glyph 30 wide needs 1031 of 1024 pixels, so it moves down.
bool Font::Place(int w, int h, int& x, int& y) {
  constexpr int kPad = 1;
  if (w + kPad > kAtlasSize || h + kPad > kAtlasSize) return false;
  if (shelfX_ + w + kPad > kAtlasSize) {  // next shelf
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + kPad > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  shelfH_ = std::max(shelfH_, h + kPad);
  return true;
}

void Font::ClearAtlas() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
  // Clears alpha only, since the colour bytes stay white from the constructor on.
  for (size_t i = 3; i < atlas_.rgba.size(); i += 4) atlas_.rgba[i] = 0;
  ++resetCount_;
  ++atlas_.version;
}

// The reference points into the cache, so a later call that clears the atlas ends its life.
const GlyphInfo& Font::Glyph(uint32_t codepoint, int pixelSize) {
  int size = ClampSize(pixelSize);
  uint64_t key = (static_cast<uint64_t>(size) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const stbtt_fontinfo* info = &impl_->info;
  float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(size));
  int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(info, glyph, &advance, &lsb);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, glyph, s, s, &x0, &y0, &x1, &y1);

  GlyphInfo g;
  g.advance = static_cast<float>(advance) * s;
  g.offsetX = x0;
  g.offsetY = y0;
  int w = x1 - x0, h = y1 - y0;
  // Blanks such as the space skip the atlas but are still cached with their advance.
  if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(info, glyph)) {
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) {
      ClearAtlas();  // full: start over; the UI system redraws the frame once
      if (!Place(w, h, ax, ay)) return glyphs_[key] = g;  // larger than the atlas: drawn blank
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, s, s, glyph);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        atlas_.rgba[(static_cast<size_t>(ay + row) * kAtlasSize + ax + col) * 4 + 3] = bitmap[static_cast<size_t>(row) * w + col];
    g.atlasX = ax;
    g.atlasY = ay;
    g.width = w;
    g.height = h;
    ++atlas_.version;
  }
  return glyphs_[key] = g;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // Leading bits 110, 1110 and 11110 announce 1, 2 or 3 more bytes; other lead bytes give 0 and
    // are rejected.
    size_t extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    bool ok = extra > 0 && i + extra < n;  // all continuation bytes present
    // The mask keeps the lead byte's payload: E2 82 AC has extra 2, so mask 0x0F gives 2, then
    // 0x82, then 0x20AC.
    uint32_t cp = ok ? (c & (0x3Fu >> extra)) : 0;
    for (size_t k = 1; ok && k <= extra; ++k) {
      unsigned char cc = p[i + k];
      if ((cc >> 6) != 2) ok = false;
      else cp = (cp << 6) | (cc & 0x3Fu);
    }
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach. Surrogates are not valid code points either.
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);  // skip one byte and resynchronise
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine
