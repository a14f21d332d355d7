/*
 * Lays out a UTF-8 string as rows of code points and emits a textured quad for each visible glyph.
 * Text turns its fields and the canvas scale into a TextLayout, then AppendTextQuads splits the
 * rows through TextLines, places the block vertically and each row horizontally, and walks a pen
 * along it. Wrapping and alignment both measure with LineWidth, which must add advances and
 * kerning just as the pen does.
 */
#include "engine/ui/text.h"

#include "engine/ui/font.h"

namespace engine {

Text::Text() { raycastTarget = false; }  // labels rarely catch pointers; buttons use their Image

void Text::Reflect(TypeBuilder<Text>& t) {
  t.base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("lineSpacing", &Text::lineSpacing)
      .field("wrap", &Text::wrap);
}

void Text::HashUiState(UiStateHash& h) const {
  Graphic::HashUiState(h);
  h.Add(text);
  h.Add(fontSize);
  h.Add(alignment);
  h.Add(lineSpacing);
  h.Add(wrap);
}

static float LineWidth(Font& font, const std::vector<uint32_t>& line, int px) {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += font.Glyph(line[i], px).advance;
    // Kerning belongs to a pair, so nothing is added after the last glyph.
    if (i + 1 < line.size()) w += font.Kerning(line[i], line[i + 1], px);
  }
  return w;
}

std::vector<std::vector<uint32_t>> Text::Lines(Font& font, int px, float widthPixels) const {
  return TextLines(font, text, wrap, px, widthPixels);
}

std::vector<std::vector<uint32_t>> TextLines(Font& font, const std::string& text, bool wrap, int px,
                                             float widthPixels) {
  // Starting with one row means the result is never empty, which the block height in
  // AppendTextQuads relies on. "a\n" gives two rows, the second empty.
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : DecodeUtf8(text)) {
    // Dropping the carriage return makes "\r\n" count as a single break.
    if (cp == '\r') continue;
    if (cp == '\n') lines.emplace_back();
    else lines.back().push_back(cp);
  }
  if (!wrap) return lines;
  // Greedy word wrap: break at the last space that keeps the row inside the width; a single
  // word longer than the row stays whole.
  std::vector<std::vector<uint32_t>> out;
  for (auto& line : lines) {
    std::vector<uint32_t> row;
    size_t i = 0;
    while (i < line.size()) {
      size_t j = i;
      while (j < line.size() && line[j] != ' ') ++j;  // the word is [i, j)
      std::vector<uint32_t> candidate = row;
      if (!candidate.empty()) candidate.push_back(' ');
      candidate.insert(candidate.end(), line.begin() + static_cast<long>(i), line.begin() + static_cast<long>(j));
      // With glyphs 10 wide, no kerning and a width of 50, "aa bb cc" keeps "aa bb" at exactly 50,
      // then breaks before "cc". The check for an empty row stops an overlong first word from
      // putting a blank row before itself.
      if (!row.empty() && LineWidth(font, candidate, px) > widthPixels) {
        out.push_back(row);
        row.assign(line.begin() + static_cast<long>(i), line.begin() + static_cast<long>(j));
      } else {
        row = std::move(candidate);
      }
      // Words are rejoined with one space, so when wrapping, runs of spaces shrink to one and
      // those at either end of a line vanish.
      i = j;
      while (i < line.size() && line[i] == ' ') ++i;
    }
    // Also runs for an empty line, which keeps blank lines in wrapped text.
    out.push_back(row);
  }
  return out;
}

void Text::BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) const {
  if (text.empty()) return;
  if (Font* f = Font::Default()) BuildQuads(*f, ctx, out);
}

void Text::BuildQuads(Font& font, const UiDrawContext& ctx, std::vector<UiQuad>& out) const {
  TextLayout layout;
  // Rounds to whole pixels: size 14 at scale 1.5 gives 21. The minimum of 1 covers tiny scales.
  layout.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.scale)));
  layout.alignment = alignment;
  layout.lineSpacing = lineSpacing;
  layout.wrap = wrap;
  AppendTextQuads(font, text, layout, ctx.pixels, FinalColor(ctx), out);
}

void AppendTextQuads(Font& font, const std::string& text, const TextLayout& layout, const UiRect& r, Color c,
                     std::vector<UiQuad>& out) {
  if (text.empty() || c.a <= 0.0f) return;
  const int px = std::max(1, layout.pixelSize);
  const float lineSpacing = layout.lineSpacing;
  FontMetrics m = font.Metrics(px);
  auto lines = TextLines(font, text, layout.wrap, px, r.width());
  float step = m.lineHeight * lineSpacing;
  // The step applies between rows only: ascent 12, descent 4 and step 20 make three rows 56 high.
  float blockH = m.ascent + m.descent + step * static_cast<float>(lines.size() - 1);
  int a = static_cast<int>(layout.alignment);
  // Depends on the order of TextAnchor, three columns to a row: MiddleRight is 5, so row 1 and col
  // 2.
  int row = a / 3, col = a % 3;  // row: upper, middle, lower; col: left, center, right
  // A block taller than the rect spills out equally above and below when centred.
  float top = row == 0 ? r.min.y : row == 1 ? r.min.y + (r.height() - blockH) * 0.5f : r.max.y - blockH;
  float baseline = std::round(top + m.ascent);

  const UiTexture& atlas = font.atlas();
  float inv = 1.0f / static_cast<float>(Font::kAtlasSize);
  for (const auto& line : lines) {
    float w = LineWidth(font, line, px);
    float pen = col == 0 ? r.min.x : col == 1 ? r.min.x + (r.width() - w) * 0.5f : r.max.x - w;
    pen = std::round(pen);
    for (size_t i = 0; i < line.size(); ++i) {
      const GlyphInfo& g = font.Glyph(line[i], px);
      // A space has no picture but still advances the pen below.
      if (g.width > 0) {
        UiQuad q;
        // Only the drawn position is rounded; the pen keeps its fraction, so rounding errors don't
        // build up along the row.
        q.min = {std::round(pen) + static_cast<float>(g.offsetX), baseline + static_cast<float>(g.offsetY)};
        q.max = q.min + Vec2(static_cast<float>(g.width), static_cast<float>(g.height));
        q.uvMin = Vec2(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY)) * inv;
        q.uvMax = Vec2(static_cast<float>(g.atlasX + g.width), static_cast<float>(g.atlasY + g.height)) * inv;
        q.color = c;
        // The quad keeps a pointer to the font's atlas, so the font must outlive the quads.
        q.texture = &atlas;
        out.push_back(q);
      }
      pen += g.advance;
      if (i + 1 < line.size()) pen += font.Kerning(line[i], line[i + 1], px);
    }
    // Rounding the step keeps every later baseline on a whole pixel, like the first.
    baseline += std::round(step);
  }
}

}  // namespace engine
