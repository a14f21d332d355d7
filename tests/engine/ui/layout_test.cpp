/*
 * Checks where the UI places things, in what order canvases draw and catch pointers, and when a
 * layout is computed anew. Tests build objects under the fixture's canvas with Child, which takes
 * anchors, pivot, position and size, or with Box. They then call Draw for pixel quads with y down,
 * or Layout and read rects in canvas units with y up. The canvas is designed for 960×540; other
 * screens change its scale factor. Changes to fields show up at the next Draw or Layout, while the
 * saved UI scale setting is stepped through a frame first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/player_prefs.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

// One screen size with the pixel boxes expected for the three elements the test builds. The boxes
// are written out instead of computed from the scale, so an error in the anchor arithmetic cannot
// hide in both places.
struct LayoutCase {
  int screenW, screenH;
  float scale;          // expected canvas scale
  Vec2 topLeftBarMin;   // pixels, origin top-left
  Vec2 topLeftBarMax;
  Vec2 stretchMin;      // a 10-unit inset full-stretch panel
  Vec2 stretchMax;
  Vec2 bottomRightMin;  // a 100×50 button 20 units in from the bottom-right corner
  Vec2 bottomRightMax;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, AnchoredRectsFollowTheScreen) {
  const LayoutCase& c = GetParam();
  UiFixture f(c.screenW, c.screenH);
  // Both anchors and the pivot sit at the top left, so the position is the offset of the bar's own
  // corner. Canvas y points up, hence -16 to move down, which becomes pixel 16 from the top.
  GameObject* bar = f.Child("bar", {0, 1}, {0, 1}, {0, 1}, {16, -16}, {200, 20});
  bar->AddComponent<Image>();
  // With the anchors spread over the full canvas the size is added to the canvas size. -20 with a
  // centred pivot takes 10 units off every side.
  GameObject* panel = f.Child("panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  panel->AddComponent<Image>();
  // Anchored and pivoted at the bottom right: at scale 1 the right edge is 960 - 20 = 940 and the
  // bottom edge is pixel 540 - 20 = 520.
  GameObject* button = f.Child("button", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50});
  button->AddComponent<Image>();

  UiDrawList list = f.Draw();
  EXPECT_NEAR(f.canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
  ASSERT_EQ(list.quads.size(), 3u);
  auto expectQuad = [](const UiQuad& q, Vec2 min, Vec2 max) {
    EXPECT_NEAR(q.min.x, min.x, 0.01f);
    EXPECT_NEAR(q.min.y, min.y, 0.01f);
    EXPECT_NEAR(q.max.x, max.x, 0.01f);
    EXPECT_NEAR(q.max.y, max.y, 0.01f);
  };
  expectQuad(list.quads[0], c.topLeftBarMin, c.topLeftBarMax);
  expectQuad(list.quads[1], c.stretchMin, c.stretchMax);
  expectQuad(list.quads[2], c.bottomRightMin, c.bottomRightMax);
  EXPECT_EQ(list.screenWidth, c.screenW);
  EXPECT_EQ(list.screenHeight, c.screenH);
}

// 1920×1080 doubles everything. 1280×540 is wider than 16:9: the scale is the geometric mean
// of 1.333 and 1 (match 0.5), and anchored elements keep to their corners.
const float kWide = std::sqrt(1280.0f / 960.0f);
// For the wide screen the scale is about 1.155, so the button's left edge lies 120 units, about
// 139 pixels, from the right side. Its expected values are measured from the screen's far edges,
// since the canvas itself grows to about 1109 × 468 units there.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTest,
    ::testing::Values(LayoutCase{960, 540, 1.0f, {16, 16}, {216, 36}, {10, 10}, {950, 530}, {840, 470}, {940, 520}},
                      LayoutCase{1920, 1080, 2.0f, {32, 32}, {432, 72}, {20, 20}, {1900, 1060}, {1680, 940}, {1880, 1040}},
                      LayoutCase{1280, 540, kWide,
                                 {16 * kWide, 16 * kWide}, {216 * kWide, 36 * kWide},
                                 {10 * kWide, 10 * kWide}, {1280 - 10 * kWide, 540 - 10 * kWide},
                                 {1280 - 120 * kWide, 540 - 70 * kWide}, {1280 - 20 * kWide, 540 - 20 * kWide}}));

// The renderer reaches the UI through a provider function and passes its screen size in the list.
// The fixture started at 960×540, so a right edge of 216 × 2 = 432 proves that the size in the
// list was used.
TEST(Layout, TheInstalledDrawProviderDrawsAtTheRenderersScreenSize) {
  UiFixture f;
  f.Child("bar", {0, 1}, {0, 1}, {0, 1}, {16, -16}, {200, 20})->AddComponent<Image>();
  ASSERT_TRUE(GetUiDrawProvider());
  UiDrawList list;
  list.screenWidth = 1920;
  list.screenHeight = 1080;
  GetUiDrawProvider()(list);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_FLOAT_EQ(list.quads[0].max.x, 432);
  EXPECT_EQ(f.ui().screenWidth(), 1920);  // pointers are routed for the same screen
}

TEST(Layout, ChildRectsAreComputedFromTheParentRect) {
  UiFixture f;
  GameObject* parent = f.Child("parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  // The anchors span the parent's left half, x 280 to 480, and its full height, y 170 to 370.
  // Moving by 10 gives 290 to 490. The height shrinks by 20, and with the pivot at the bottom all
  // of it comes off the top, leaving 350.
  GameObject* child = f.Child("child", {0, 0}, {0.5f, 1}, {0, 0}, {10, 0}, {0, -20}, parent);
  // Computes the rects without drawing. They are read in canvas units, so no scale or vertical
  // flip enters the numbers below.
  f.ui().Layout();
  const UiRect& p = parent->GetComponent<RectTransform>()->rect();
  const UiRect& r = child->GetComponent<RectTransform>()->rect();
  EXPECT_FLOAT_EQ(p.min.x, 280);
  EXPECT_FLOAT_EQ(p.min.y, 170);
  // Left half of the parent, shifted 10 right, 20 shorter with the pivot at the bottom.
  EXPECT_FLOAT_EQ(r.min.x, 290);
  EXPECT_FLOAT_EQ(r.max.x, 490);
  EXPECT_FLOAT_EQ(r.min.y, 170);
  EXPECT_FLOAT_EQ(r.max.y, 350);
}

TEST(Layout, InactiveObjectsAndDisabledGraphicsAreNotDrawnAndOrderFollowsTheHierarchy) {
  UiFixture f;
  GameObject* back = f.Box("back", {100, 100}, {50, 50});
  back->AddComponent<Image>()->color = Color::Red();
  GameObject* hidden = f.Box("hidden", {100, 100}, {50, 50});
  hidden->AddComponent<Image>();
  // This object is active itself and is left out only because its parent is inactive.
  GameObject* under = f.Box("underHidden", {10, 10}, {5, 5}, hidden);
  under->AddComponent<Image>();
  hidden->SetActive(false);
  GameObject* off = f.Box("off", {100, 100}, {50, 50});
  off->AddComponent<Image>()->SetEnabled(false);
  GameObject* front = f.Box("front", {100, 100}, {50, 50});
  front->AddComponent<Image>()->color = Color::Green();

  UiDrawList list = f.Draw();
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[0].color, Color::Red());
  EXPECT_EQ(list.quads[1].color, Color::Green());

  // Disabling the canvas component silences the whole tree below it, although the objects remain
  // active.
  f.canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(f.Draw().quads.empty());
}

TEST(Layout, CanvasesDrawAndCatchPointersInSortingOrder) {
  UiFixture f;
  GameObject* low = f.Box("low", {100, 100}, {50, 50});
  low->AddComponent<Image>()->color = Color::Red();
  Button* button = low->AddComponent<Button>();
  GameObject* top = f.tw.Create("TopCanvas");
  // The second canvas is created later but given the higher order, so it would win by either rule.
  // Swapping the numbers would test whether order really outranks creation.
  top->AddComponent<Canvas>()->sortingOrder = 5;
  f.canvas->GetComponent<Canvas>()->sortingOrder = 1;  // enabled first, but sorted below
  GameObject* overlay = f.Box("overlay", {100, 100}, {50, 50}, top);
  Image* shield = overlay->AddComponent<Image>();
  shield->color = Color::Green();

  UiDrawList list = f.Draw();
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[1].color, Color::Green());
  // The overlay has an image but no handler. It still stops the search, so the result is null and
  // not the button beneath.
  EXPECT_EQ(f.ui().HandlerAt(Px({100, 100})), nullptr);  // the overlay shields the button
  // An image that is no raycast target is drawn as before but lets the pointer through to the
  // canvas below.
  shield->raycastTarget = false;
  EXPECT_EQ(f.ui().HandlerAt(Px({100, 100})), button);
}

TEST(Layout, HudLayoutLoadsFromSceneJson) {
  UiFixture f;
  f.tw.Load(R"({"objects": [{"id": "hud", "name": "HUD",
    "components": [{"type": "Canvas", "fields": {"sortingOrder": 2}},
                   {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
    "children": [
      {"id": "bar", "name": "HealthBar",
       "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                         "pivot": [0, 1], "anchoredPosition": [16, -16], "sizeDelta": [200, 20]}},
                      {"type": "Slider", "fields": {"interactable": false, "maxValue": 100, "value": 25,
                         "fillRect": {"ref": "fill"}}}],
       "children": [
         {"id": "fill", "name": "Fill",
          "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                            "sizeDelta": [0, 0]}},
                         {"type": "Image", "fields": {"color": "#FF0000"}}]}]},
      {"id": "label", "name": "Coins",
       "components": [{"type": "RectTransform"},
                      {"type": "Text", "fields": {"text": "120", "fontSize": 20, "alignment": "MiddleRight"}}]}]}]})");
  f.canvas->SetActive(false);  // only the loaded HUD
  GameObject* hud = GameObject::Find("HUD");
  ASSERT_NE(hud, nullptr);
  Slider* slider = hud->transform()->Find("HealthBar")->gameObject()->GetComponent<Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 25);  // not clamped by the limit that came before it

  UiDrawList list = f.Draw();
  ASSERT_GE(list.quads.size(), 1u);
  // The bar object has no graphic of its own, so its fill is the first quad. The label comes later
  // in the hierarchy and its glyphs follow.
  const UiQuad& fill = list.quads[0];
  EXPECT_EQ(fill.texture, nullptr);
  EXPECT_NEAR(fill.min.x, 16, 0.01f);
  // 25 of 100 on a bar 200 units wide gives 50 units, starting at the bar's left edge, 16. The
  // slider narrows the fill although the JSON stretches it over the full bar.
  EXPECT_NEAR(fill.max.x, 16 + 50, 0.01f);  // a quarter of the bar
  EXPECT_NEAR(fill.min.y, 16, 0.01f);
  EXPECT_FLOAT_EQ(fill.color.a, 0.5f);
  EXPECT_EQ(list.quads.size(), 4u);  // the fill and three glyphs
}

TEST(Layout, BadUiDataIsRefusedWithTheFieldNamed) {
  UiFixture f;
  try {
    f.tw.Load(R"({"objects": [{"name": "T", "components": [{"type": "Text", "fields": {"alignment": "Middle"}}]}]})");
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("alignment"), std::string::npos) << e.what();
  }
  // A refused scene must leave nothing behind, not even the object whose component failed.
  EXPECT_EQ(GameObject::Find("T"), nullptr);
}

// Compares exactly and in order, without tolerance: an unchanged UI must give identical numbers.
// Textures are compared by pointer, and the lists' screen sizes are not compared.
bool SameQuads(const UiDrawList& a, const UiDrawList& b) {
  if (a.quads.size() != b.quads.size()) return false;
  for (size_t i = 0; i < a.quads.size(); ++i) {
    const UiQuad &p = a.quads[i], &q = b.quads[i];
    if (p.min != q.min || p.max != q.max || p.uvMin != q.uvMin || p.uvMax != q.uvMax || p.color != q.color ||
        p.texture != q.texture)
      return false;
  }
  return true;
}

// The UI lays out again (and draws anew) exactly when something it shows changed; a field
// set to the value it already has is no change, and an unchanged UI draws the same quads.
TEST(Layout, TheUiIsLaidOutAgainOnlyWhenSomethingItShowsChanged) {
  UiFixture f;
  GameObject* panel = f.Box("panel", {200, 200}, {120, 60});
  Image* back = panel->AddComponent<Image>();
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  GameObject* labelObject = f.Child("label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, panel);
  Text* label = labelObject->AddComponent<Text>();
  label->text = "0";
  label->fontSize = 20;
  GameObject* bar = f.Box("bar", {200, 100}, {200, 20});
  bar->AddComponent<Image>();
  GameObject* fill = f.Child("fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, bar);
  fill->AddComponent<Image>()->color = Color::Green();
  Slider* slider = bar->AddComponent<Slider>();
  slider->fillRect = Ref<RectTransform>(fill->GetComponent<RectTransform>());
  // Sets the slider to full before the first Draw, so that setting 1 again in the table really is
  // no change.
  slider->SetValue(1);
  GameObject* hidden = f.Box("hidden", {400, 400}, {40, 40});
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  panel->AddComponent<Button>();  // tints the panel while pressed

  struct Case {
    const char* what;
    std::function<void()> change;
    bool changes;
  };
  // The cases run in this order on one UI, each starting from the state the last one left. Hiding
  // needs the showing before it, and letting go needs the press. The panel has moved to x 150..270
  // by the time it is pressed at 200, so the press still hits it.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"the same text again", [&] { label->text = std::string("0"); }, false},
      {"the same colour again", [&] { back->color = Color(back->color); }, false},
      {"the same slider value again", [&] { slider->SetValue(1); }, false},
      {"the same alpha again", [&] { group->SetAlpha(1); }, false},
      {"a hidden object hidden again", [&] { hidden->SetActive(false); }, false},
      {"a new text", [&] { label->text = "250"; }, true},
      {"a colour", [&] { back->color = Color::Red(); }, true},
      {"a text's size", [&] { label->fontSize = 24; }, true},
      {"an object moved", [&] { panel->GetComponent<RectTransform>()->anchoredPosition.x += 10; }, true},
      {"a slider's value", [&] { slider->SetValue(0.5f); }, true},
      {"an object shown", [&] { hidden->SetActive(true); }, true},
      {"an object hidden", [&] { hidden->SetActive(false); }, true},
      {"a graphic switched off", [&] { back->SetEnabled(false); }, true},
      {"a graphic switched on", [&] { back->SetEnabled(true); }, true},
      {"a group's alpha", [&] { group->SetAlpha(0.5f); }, true},
      {"a button pressed", [&] { f.Route({Ptr(1, PointerPhase::Began, Px({200, 200}))}); }, true},
      {"the button let go", [&] { f.Route({Ptr(1, PointerPhase::Ended, Px({200, 200}))}); }, true},
      {"a child added", [&] { f.Box("new", {300, 300}, {10, 10}, panel)->AddComponent<Image>(); }, true},
      {"the screen", [&] { f.ui().SetScreenSize(1280, 720); }, true},
  };
  // Settles the layout the setup left pending, so the first case is not charged for it.
  UiDrawList before = f.Draw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t layouts = f.ui().layoutCount();
    c.change();
    UiDrawList after = f.Draw();
    // Counts what the change and the Draw after it cost together, so a layout done early inside
    // the change would be noticed too.
    EXPECT_EQ(f.ui().layoutCount() - layouts, c.changes ? 1u : 0u);
    EXPECT_EQ(SameQuads(before, after), !c.changes) << "drawn in the same frame";
    EXPECT_EQ(f.Draw().quads.size(), after.quads.size());
    EXPECT_EQ(f.ui().layoutCount() - layouts, c.changes ? 1u : 0u) << "and only once";
    // Moves the reference on, so each case is compared with its direct predecessor and not with
    // the start.
    before = after;
  }
}

// The player's UI scale grows every canvas; one that must stay on screen stops growing where
// its box would leave the screen, and follows the setting as it changes.
TEST(Layout, TheUiScaleSettingScalesEveryCanvasAndKeepsAMenuOnScreen) {
  UiFixture f(1280, 720);
  GameObject* menuGo = f.tw.Create("Menu");
  auto* menu = menuGo->AddComponent<Canvas>();
  // The box in canvas units that has to fit the screen. At 1280×720 the width allows 1280 / 900 =
  // 1.422 and the height 720 / 480 = 1.5, so the smaller, the width, is the limit.
  menu->keepOnScreen = {900, 480};
  struct Case {
    double setting;
    float hud, menu;
  };
  const float base = 1280.0f / 960.0f;
  // At 1.25 the HUD reaches 1.667 while the menu stops at 1.422. A setting of 9 is held to 2, as
  // the HUD's 2.667 shows. At 0.75 the limit is out of reach and both canvases shrink to 1.
  for (const Case& c : {Case{1, base, base}, Case{0.75, 0.75f * base, 0.75f * base}, Case{1.25, 1.25f * base, 1280.0f / 900},
                        Case{9, 2 * base, 1280.0f / 900}}) {
    SCOPED_TRACE(c.setting);
    PlayerPrefs::Settings().SetNumber(kUiScaleKey, c.setting);
    // The setting is stored outside the UI, so a frame has to pass before Layout is asked for the
    // new scale.
    f.tw.Step();
    f.ui().Layout();
    EXPECT_FLOAT_EQ(f.canvas->GetComponent<Canvas>()->scaleFactor(), c.hud);
    EXPECT_FLOAT_EQ(menu->scaleFactor(), c.menu);
  }
  // A 4:3 window: the menu is held to the width even at the normal scale.
  PlayerPrefs::Settings().Remove(kUiScaleKey);
  // The plain scale would be the geometric mean of 1.067 and 1.422, about 1.232. 900 units at that
  // scale need more than 1024 pixels, so the menu is held to about 1.138.
  f.ui().SetScreenSize(1024, 768);
  f.tw.Step();
  f.ui().Layout();
  EXPECT_FLOAT_EQ(menu->scaleFactor(), 1024.0f / 900.0f);
}

}  // namespace
}  // namespace engine::testing
