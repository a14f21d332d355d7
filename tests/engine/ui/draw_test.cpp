/*
 * Checks the quads the UI produces for images, canvas groups, button tints, text and labels, by
 * looking at the draw list. A test builds a UiFixture, places objects with Box by centre and size
 * in canvas units with y up, sets component fields, then calls Draw and reads quads whose pixels
 * have y down. On the default 960×540 screen the scale is 1, so canvas y becomes pixel 540 - y.
 * Quads arrive in drawing order, parents before children, and the tests index them by that order.
 * The text tests use the font from Font::Default, and the glyph quads must point at that font's
 * atlas.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

// Adds up the quads one by one, so a fill built from overlapping pieces would come out too large.
// The fill tests rely on that when they compare the sum with a share of the image.
float Area(const std::vector<UiQuad>& quads) {
  float a = 0;
  for (const UiQuad& q : quads) a += (q.max.x - q.min.x) * (q.max.y - q.min.y);
  return a;
}

// Starts from an inverted rect so the first quad sets both corners. An empty list leaves it
// inverted, with a negative width, so check the quad count or area before trusting the result.
UiRect Bounds(const std::vector<UiQuad>& quads) {
  UiRect b{Vec2(1e9f), Vec2(-1e9f)};
  for (const UiQuad& q : quads) {
    b.min = glm::min(b.min, q.min);
    b.max = glm::max(b.max, q.max);
  }
  return b;
}

// ------------------------------------------------------------------ Image

struct LinearFillCase {
  FillMethod method;
  // In the cases below 0 fills from the left or the bottom and 1 from the right or the top.
  // Vertical with origin 0 keeps the lowest quarter, pixel rows 175 to 200.
  int origin;
  Vec2 min, max;  // expected pixels of a 200×100 image at (100..300, 100..200), fill 0.25
};

class LinearFill : public ::testing::TestWithParam<LinearFillCase> {};

TEST_P(LinearFill, CoversTheFilledPartFromItsOrigin) {
  const LinearFillCase& c = GetParam();
  UiFixture f;
  Image* img = f.Box("bar", {200, 390}, {200, 100})->AddComponent<Image>();  // pixels y 100..200
  img->type = ImageType::Filled;
  img->fillMethod = c.method;
  img->fillOrigin = c.origin;
  img->SetFillAmount(0.25f);
  UiDrawList list = f.Draw();
  // A linear fill stays one quad that is cut shorter. The assertion must be fatal, because the
  // lines after it index the list.
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_NEAR(list.quads[0].min.x, c.min.x, 1e-3f);
  EXPECT_NEAR(list.quads[0].min.y, c.min.y, 1e-3f);
  EXPECT_NEAR(list.quads[0].max.x, c.max.x, 1e-3f);
  EXPECT_NEAR(list.quads[0].max.y, c.max.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Methods, LinearFill,
                         ::testing::Values(LinearFillCase{FillMethod::Horizontal, 0, {100, 100}, {150, 200}},
                                           LinearFillCase{FillMethod::Horizontal, 1, {250, 100}, {300, 200}},
                                           LinearFillCase{FillMethod::Vertical, 0, {100, 175}, {300, 200}},
                                           LinearFillCase{FillMethod::Vertical, 1, {100, 100}, {300, 125}}));

// The setter clamps to 0..1, so the getter already reads 1 after 1.7 and 0 after -0.3. An amount
// of zero gives no quad at all instead of one without area. The last step keeps the zero amount
// and changes just the type, which brings back the full 100×100.
TEST(ImageFill, FillAmountIsClampedAndEmptyDrawsNothing) {
  UiFixture f;
  Image* img = f.Box("bar", {200, 200}, {100, 100})->AddComponent<Image>();
  img->type = ImageType::Filled;
  img->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(Area(f.Draw().quads), 100 * 100);
  img->SetFillAmount(-0.3f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
  EXPECT_TRUE(f.Draw().quads.empty());
  img->type = ImageType::Simple;  // a simple image ignores the fill
  EXPECT_FLOAT_EQ(Area(f.Draw().quads), 100 * 100);
}

struct RadialCase {
  // The side where the sweep begins: 0 bottom, 1 right, 2 top, 3 left, as the expected quadrants
  // below show.
  int origin;
  bool clockwise;
  float fill;
  // A zero quadrantX skips the position check and leaves the area check. Sweeps of 0.6 and 0.9
  // spread over several quadrants, so no single one could be named for them.
  int quadrantX, quadrantY;  // for a quarter fill: the screen quadrant it lies in (-1 left/up, +1 right/down)
};

class RadialFill : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFill, SweepsFromItsOriginInItsDirection) {
  const RadialCase& c = GetParam();
  UiFixture f;
  Image* img = f.Box("dial", {200, 340}, {100, 100})->AddComponent<Image>();  // pixels 150..250, 150..250
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = c.origin;
  img->fillClockwise = c.clockwise;
  img->SetFillAmount(c.fill);
  UiDrawList list = f.Draw();
  // The sweep is made of axis-aligned quads, which can only approximate a slanted edge, so the
  // area may be off by one percent of the image. A fill of 0.6 must cover 6000 square pixels, give
  // or take 100.
  EXPECT_NEAR(Area(list.quads), c.fill * 100 * 100, 100 * 100 * 0.01f);
  if (c.quadrantX != 0) {
    UiRect b = Bounds(list.quads);
    Vec2 center{200, 200};
    // A quarter sweep from the middle of a side fills one quadrant exactly, so its bounds may
    // touch the centre lines but not cross them. Clockwise from the bottom means x up to 200 and y
    // from 200 on.
    if (c.quadrantX < 0) EXPECT_LE(b.max.x, center.x + 0.01f);
    else EXPECT_GE(b.min.x, center.x - 0.01f);
    if (c.quadrantY < 0) EXPECT_LE(b.max.y, center.y + 0.01f);
    else EXPECT_GE(b.min.y, center.y - 0.01f);
  }
}

// Clockwise on screen from the bottom passes the left side first.
INSTANTIATE_TEST_SUITE_P(Sweeps, RadialFill,
                         ::testing::Values(RadialCase{0, true, 0.25f, -1, 1}, RadialCase{0, false, 0.25f, 1, 1},
                                           RadialCase{2, true, 0.25f, 1, -1}, RadialCase{1, true, 0.25f, 1, 1},
                                           RadialCase{3, false, 0.25f, -1, 1}, RadialCase{0, true, 0.6f, 0, 0},
                                           RadialCase{1, false, 0.9f, 0, 0}, RadialCase{2, true, 0.1f, 0, 0}));

// ------------------------------------------------------------------ CanvasGroup and tint

TEST(CanvasGroupAlpha, MultipliesDownTheBranch) {
  // Three nested objects, each with its own group: panel, inner below it and loner below inner.
  // Their images come out as quads 0, 1 and 2.
  UiFixture f;
  GameObject* panel = f.Box("panel", {200, 200}, {200, 200});
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  panel->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  GameObject* inner = f.Box("inner", {100, 100}, {50, 50}, panel);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  inner->AddComponent<Image>()->color = Color(0, 1, 0, 0.8f);
  GameObject* loner = f.Box("loner", {10, 10}, {10, 10}, inner);
  auto* own = loner->AddComponent<CanvasGroup>();
  // Cuts loner off from both groups above it, so its alpha is its own 0.9 and not 0.9 × 0.5 × 0.5.
  own->ignoreParentGroups = true;
  own->SetAlpha(0.9f);
  loner->AddComponent<Image>();

  UiDrawList list = f.Draw();
  ASSERT_EQ(list.quads.size(), 3u);
  EXPECT_FLOAT_EQ(list.quads[0].color.a, 0.5f);
  // Both groups and the image's own alpha multiply: 0.5 × 0.5 × 0.8 = 0.2.
  EXPECT_FLOAT_EQ(list.quads[1].color.a, 0.5f * 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(list.quads[1].color.g, 1.0f);  // alpha only
  EXPECT_FLOAT_EQ(list.quads[2].color.a, 0.9f);

  // A branch whose alpha product is zero yields no quads, so panel and inner drop out of the list
  // instead of being drawn invisibly.
  panel->GetComponent<CanvasGroup>()->SetAlpha(0);
  EXPECT_EQ(f.Draw().quads.size(), 1u);  // only the group that ignores its parents
}

TEST(ButtonTint, PressedAndDisabledTintTheTargetGraphic) {
  UiFixture f;
  GameObject* go = f.Box("button", {100, 100}, {80, 40});
  go->AddComponent<Image>()->color = Color(1, 1, 1, 1);
  Button* b = go->AddComponent<Button>();
  b->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  b->disabledColor = Color(1, 1, 1, 0.25f);

  EXPECT_FLOAT_EQ(f.Draw().quads[0].color.r, 1.0f);
  // The press and the release carry the same pointer id, 1, which makes them one gesture. Each
  // Draw after a Route shows the tint for the state the button is in by then.
  f.Route({Ptr(1, PointerPhase::Began, Px({100, 100}))});
  EXPECT_FLOAT_EQ(f.Draw().quads[0].color.r, 0.5f);
  f.Route({Ptr(1, PointerPhase::Ended, Px({100, 100}))});
  EXPECT_FLOAT_EQ(f.Draw().quads[0].color.r, 1.0f);
  // No pointer event follows this change: the next Draw must pick up the disabled tint from the
  // field alone. White times the disabled colour gives alpha 0.25.
  b->interactable = false;
  EXPECT_FLOAT_EQ(f.Draw().quads[0].color.a, 0.25f);
  EXPECT_EQ(go->GetComponent<Image>()->color, Color(1, 1, 1, 1));  // the tint never changes the colour
}

// ------------------------------------------------------------------ Text

Font& TestFont() {
  Font* font = Font::Default();
  if (!font) ADD_FAILURE() << "no UI font at " << Font::DefaultPath() << ": install fonts-dejavu-core";
  return *font;
}

TEST(TextQuads, OneTexturedGlyphQuadPerVisibleCharacter) {
  UiFixture f;
  Font& font = TestFont();
  Text* t = f.Box("label", {300, 300}, {400, 100})->AddComponent<Text>();
  // The é is two bytes but one glyph, so counting bytes would give 14. The line splits into 8
  // visible characters and then 5, which makes quad 8 the W that opens the second line.
  t->text = "Hi there,\nW\xC3\xA9lt!";  // 13 visible, one space, one break
  t->fontSize = 24;
  t->color = Color(1, 1, 0, 0.5f);
  UiDrawList list = f.Draw();
  ASSERT_EQ(list.quads.size(), 13u);
  for (const UiQuad& q : list.quads) {
    EXPECT_EQ(q.texture, &font.atlas());
    EXPECT_EQ(q.color, Color(1, 1, 0, 0.5f));
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_LE(q.uvMax.x, 1.0f);
    EXPECT_GT(q.uvMax.x, q.uvMin.x);
  }
  // The atlas holds the glyph's coverage where the first quad samples it.
  const UiQuad& h = list.quads[0];
  const UiTexture& atlas = font.atlas();
  // Texture coordinates run from 0 to 1 over the atlas, so multiplying by its size gives the texel
  // box of the glyph.
  int x0 = static_cast<int>(h.uvMin.x * atlas.width), x1 = static_cast<int>(h.uvMax.x * atlas.width);
  int y0 = static_cast<int>(h.uvMin.y * atlas.height), y1 = static_cast<int>(h.uvMax.y * atlas.height);
  int covered = 0;
  // Four bytes per texel with coverage in the last one, hence the × 4 + 3. A texel counts as ink
  // when it is more than about half covered.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) covered += atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 128;
  EXPECT_GT(covered, (x1 - x0) * (y1 - y0) / 4);  // an "H" is mostly ink
  // The second line starts below the first.
  EXPECT_GT(list.quads[8].min.y, list.quads[0].max.y);
}

struct AlignCase {
  TextAnchor anchor;
  // The expected column and row are spelled out beside the anchor, so the test does not derive its
  // expectation from the enum's numbering.
  int col, row;  // 0 left/upper, 1 center/middle, 2 right/lower
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheTextInsideItsRect) {
  const AlignCase& c = GetParam();
  UiFixture f(1920, 1080);  // scale 2: a 20-unit font is 40 pixels
  TestFont();
  Text* t = f.Box("label", {300, 300}, {300, 100})->AddComponent<Text>();  // pixels 300..900, 380..580
  t->text = "HUD";
  t->fontSize = 20;
  t->alignment = c.anchor;
  UiDrawList list = f.Draw();
  ASSERT_EQ(list.quads.size(), 3u);
  UiRect b = Bounds(list.quads);
  const UiRect r{{300, 380}, {900, 580}};
  const float px = 40;
  // Bounds measures the glyph quads, not the advance widths, so the space a letter keeps at its
  // sides shows up as an offset. The edges therefore get 6 pixels of tolerance and the centre 4.
  switch (c.col) {
    case 0: EXPECT_NEAR(b.min.x, r.min.x, px * 0.15f); break;
    case 1: EXPECT_NEAR(b.center().x, r.center().x, px * 0.1f); break;
    case 2: EXPECT_NEAR(b.max.x, r.max.x, px * 0.15f); break;
  }
  // Capitals stand on the baseline: the line's descent stays below them.
  switch (c.row) {
    // The top of the capitals may lie anywhere from 380 to 400, as the line's ascent leaves room
    // above them. In the lower row their bottom must be near 570.4, within 4 pixels, because the
    // descent takes up the rest.
    case 0: EXPECT_NEAR(b.min.y, r.min.y + px * 0.25f, px * 0.25f); break;
    case 1: EXPECT_NEAR(b.center().y, r.center().y, px * 0.2f); break;
    case 2: EXPECT_NEAR(b.max.y, r.max.y - px * 0.24f, px * 0.1f); break;
  }
  EXPECT_NEAR(b.height(), px * 0.73f, px * 0.1f);  // cap height of the font at 40 pixels
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::UpperCenter, 1, 0},
                                           AlignCase{TextAnchor::UpperRight, 2, 0}, AlignCase{TextAnchor::MiddleLeft, 0, 1},
                                           AlignCase{TextAnchor::MiddleCenter, 1, 1}, AlignCase{TextAnchor::MiddleRight, 2, 1},
                                           AlignCase{TextAnchor::LowerLeft, 0, 2}, AlignCase{TextAnchor::LowerCenter, 1, 2},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}));

TEST(TextQuads, WrapBreaksBetweenWordsInsideTheWidth) {
  UiFixture f;
  Font& font = TestFont();
  Text* t = f.Box("label", {300, 300}, {120, 200})->AddComponent<Text>();
  t->text = "one two three four";
  t->fontSize = 20;
  t->wrap = true;
  // The size and width given here are pixels. They equal the canvas units because the default
  // screen has scale 1, so this call breaks the text just as the draw below does.
  auto lines = t->Lines(font, 20, 120);
  ASSERT_GE(lines.size(), 2u);
  UiDrawList list = f.Draw();
  // 3 + 3 + 5 + 4 letters. Spaces give no quad, whether they stay inside a line or fall at a
  // break.
  EXPECT_EQ(list.quads.size(), 15u);
  UiRect b = Bounds(list.quads);
  EXPECT_LE(b.width(), 120.0f);
  t->wrap = false;
  EXPECT_EQ(t->Lines(font, 20, 120).size(), 1u);
}

// Glyph quads point at the glyph the atlas holds now, even when the atlas ran full and was
// cleared in the middle of building the frame.
TEST(TextQuads, AtlasThatRunsFullMidFrameStillYieldsCurrentGlyphs) {
  UiFixture f;
  Font& font = TestFont();
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  Text* first = f.Box("first", {480, 400}, {960, 200})->AddComponent<Text>();
  Text* second = f.Box("second", {480, 140}, {960, 200})->AddComponent<Text>();
  first->text = chars;
  first->fontSize = 150;  // 62 glyphs fill well over half the atlas
  f.Draw();
  // Counted from here, because the font may already have been reset by earlier drawing. What
  // matters is a reset during the second frame.
  uint64_t resets = font.resetCount();
  // Frame two needs less than the whole atlas, but more than is left beside frame one's
  // glyphs: the atlas runs full during the second text, after the first one's quads were made.
  first->text = "AB";
  first->fontSize = 60;
  second->text = chars;
  // One more than the 150 used before, so none of the large glyphs from frame one can be reused
  // and all 62 need new room.
  second->fontSize = 151;
  UiDrawList list = f.Draw();
  EXPECT_GT(font.resetCount(), resets);
  ASSERT_EQ(list.quads.size(), 2 + chars.size());
  for (size_t i = 0; i < list.quads.size(); ++i) {
    // Asks the font, after the frame, where each glyph lies now. Quads 0 and 1 belong to the first
    // text and are the critical ones: made before the reset, they would still point at the old
    // places if they were not brought up to date.
    const GlyphInfo& g = i < 2 ? font.Glyph("AB"[i], 60) : font.Glyph(static_cast<uint32_t>(chars[i - 2]), 151);
    EXPECT_FLOAT_EQ(list.quads[i].uvMin.x * Font::kAtlasSize, static_cast<float>(g.atlasX)) << i;
    EXPECT_FLOAT_EQ(list.quads[i].uvMin.y * Font::kAtlasSize, static_cast<float>(g.atlasY)) << i;
  }
}

TEST(TextQuads, FontFileErrorsNameTheFile) {
  try {
    // The first path does not exist and must be named in the message. The second file exists but
    // is no font, which has to be told apart from a missing one. An exception of another type
    // escapes the catch and fails the test.
    Font::LoadFile(SKYHOOK_TEST_FIXTURES "/no_such_font.ttf");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_font.ttf"), std::string::npos);
  }
  try {
    Font::LoadFile(SKYHOOK_TEST_FIXTURES "/CMakeLists.txt");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("not a TrueType font"), std::string::npos);
  }
}

// ------------------------------------------------------------------ labels

TEST(Labels, DrawnOverTheCanvasesAtTheirPixelsUnscaledForOneFrame) {
  UiFixture f;
  Font& font = TestFont();
  f.Box("panel", {480, 270}, {100, 100})->AddComponent<Image>();
  // Doubles the canvas scale before anything is drawn. A label wrongly affected by it would no
  // longer fit the 20-pixel height of its rect.
  f.ui().SetUiScale(2.0f);  // canvases grow; labels keep their pixels
  f.ui().DrawLabel({{10, 30}, {210, 50}}, "Max 3/8", Color(0, 0, 0, 1));
  DrawLabel({{10, 100}, {210, 120}}, "FPS: 20.0", Color(0, 0, 1, 1), 18);  // the current world's UI
  ASSERT_EQ(f.ui().labels().size(), 2u);
  EXPECT_EQ(f.ui().labels()[1].text, "FPS: 20.0");
  EXPECT_EQ(f.ui().labels()[1].fontSize, 18);

  UiDrawList list = f.Draw();
  ASSERT_EQ(list.quads.size(), 1u + 6u + 8u) << "the panel, then each visible character of the labels";
  EXPECT_EQ(list.quads[0].texture, nullptr) << "the canvas is drawn first, the labels over it";
  // Quads 1 to 6 are "Max 3/8" without its space and 7 to 14 are "FPS: 20.0", in the order the
  // labels were added.
  const std::vector<UiQuad> first(list.quads.begin() + 1, list.quads.begin() + 7);
  const std::vector<UiQuad> second(list.quads.begin() + 7, list.quads.end());
  for (const UiQuad& q : list.quads) {
    if (!q.texture) continue;
    EXPECT_EQ(q.texture, &font.atlas());
    // Both label rects span x 10 to 210, so one pair of limits serves for all glyphs.
    EXPECT_GE(q.min.x, 10.0f);
    EXPECT_LE(q.max.x, 210.0f);
  }
  for (const UiQuad& q : first) EXPECT_EQ(q.color, Color(0, 0, 0, 1));
  for (const UiQuad& q : second) EXPECT_EQ(q.color, Color(0, 0, 1, 1));
  const UiRect a = Bounds(first), b = Bounds(second);
  EXPECT_NEAR(a.min.x, 10.0f, 2.0f) << "from the left edge of the rect";
  EXPECT_GE(a.min.y, 30.0f);
  EXPECT_LE(a.max.y, 50.0f) << "14 pixels high, not scaled by the UI scale";
  EXPECT_GE(b.min.y, 100.0f);
  EXPECT_GT(b.max.y - b.min.y, a.max.y - a.min.y) << "a larger size draws larger glyphs";

  f.tw.Step();
  EXPECT_TRUE(f.ui().labels().empty()) << "a new frame forgets the last one's labels";
  EXPECT_EQ(f.Draw().quads.size(), 1u);
}

TEST(TextQuads, MalformedUtf8BecomesReplacementCharacters) {
  // Two- and three-byte sequences: C3 A9 gives 3 × 64 + 41 = 0xE9, and E2 82 AC gives 0x20AC.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));           // cut short
  // The two bytes would spell a slash in a longer form than allowed. Each refused byte becomes its
  // own replacement, and decoding picks up again at the x.
  EXPECT_EQ(DecodeUtf8("\xC0\xAFx"), (std::vector<uint32_t>{0xFFFD, 0xFFFD, 'x'}));  // overlong
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
}

}  // namespace
}  // namespace engine::testing
