/*
 * Checks where UI elements land on the screen, which of them are drawn and in what order. A test
 * builds a small hierarchy through UiFixture, runs Draw() or Layout(), then compares quads or
 * rects with numbers worked out by hand. Positions go in as canvas units with y up, where 960×540
 * gives scale 1, while quads come out in pixels with y down. Quads are looked up by index, so the
 * order in which a test creates its objects is part of what it checks. The last two tests build
 * their objects from scene JSON instead of code.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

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

// At scale 1 the button's right edge is 20 units in from 960 and its width is 100, so x runs from
// 840 to 940. Its bottom is 20 units up and its top 70, which counted from the top of a 540-high
// screen gives y 470 to 520.
TEST_P(LayoutTest, AnchoredRectsFollowTheScreen) {
  const LayoutCase& c = GetParam();
  UiFixture f(c.screenW, c.screenH);
  GameObject* bar = f.Child("bar", {0, 1}, {0, 1}, {0, 1}, {16, -16}, {200, 20});
  bar->AddComponent<Image>();
  // With the anchors on opposite corners, sizeDelta is added to the parent's size: 960 - 20 = 940
  // wide, centred by the pivot, which leaves 10 units on either side.
  GameObject* panel = f.Child("panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  panel->AddComponent<Image>();
  GameObject* button = f.Child("button", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50});
  button->AddComponent<Image>();

  UiDrawList list = f.Draw();
  EXPECT_NEAR(f.canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
  // This has to be an ASSERT, since the indexing below would read past the end if a quad were
  // missing. The indexes follow creation order: bar, panel, button.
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
// kWide is about 1.1547. In the last case the button's left edge is 1280 - 120 * 1.1547, about
// 1141.4, because its 20-unit margin and 100-unit width both scale while the corner itself stays
// at 1280.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTest,
    ::testing::Values(LayoutCase{960, 540, 1.0f, {16, 16}, {216, 36}, {10, 10}, {950, 530}, {840, 470}, {940, 520}},
                      LayoutCase{1920, 1080, 2.0f, {32, 32}, {432, 72}, {20, 20}, {1900, 1060}, {1680, 940}, {1880, 1040}},
                      LayoutCase{1280, 540, kWide,
                                 {16 * kWide, 16 * kWide}, {216 * kWide, 36 * kWide},
                                 {10 * kWide, 10 * kWide}, {1280 - 10 * kWide, 540 - 10 * kWide},
                                 {1280 - 120 * kWide, 540 - 70 * kWide}, {1280 - 20 * kWide, 540 - 20 * kWide}}));

TEST(Layout, TheInstalledDrawProviderDrawsAtTheRenderersScreenSize) {
  UiFixture f;
  f.Child("bar", {0, 1}, {0, 1}, {0, 1}, {16, -16}, {200, 20})->AddComponent<Image>();
  ASSERT_TRUE(GetUiDrawProvider());
  UiDrawList list;
  // The fixture was set to 960×540, so a provider that used the fixture's size instead of the
  // list's would fail here. At 1920×1080 the scale is 2 and the bar's right edge is (16 + 200) * 2
  // = 432.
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
  GameObject* child = f.Child("child", {0, 0}, {0.5f, 1}, {0, 0}, {10, 0}, {0, -20}, parent);
  // Layout() computes the rects without building a draw list. The parent's 400×200 is centred on
  // 960×540, so it spans x 280 to 680 and y 170 to 370, in canvas units with y up.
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
  // This child stays active itself and has an enabled Image, so its absence from the list can come
  // only from its inactive parent.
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

  // Switching off the Canvas component is enough to empty the list, although its GameObject and
  // the children under it stay active.
  f.canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(f.Draw().quads.empty());
}

TEST(Layout, CanvasesDrawAndCatchPointersInSortingOrder) {
  UiFixture f;
  GameObject* low = f.Box("low", {100, 100}, {50, 50});
  low->AddComponent<Image>()->color = Color::Red();
  Button* button = low->AddComponent<Button>();
  GameObject* top = f.tw.Create("TopCanvas");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  f.canvas->GetComponent<Canvas>()->sortingOrder = 1;  // enabled first, but sorted below
  // The overlay has the same centre and size as the low box, so the two compete for the same
  // pixels, and sorting order 5 against 1 decides.
  GameObject* overlay = f.Box("overlay", {100, 100}, {50, 50}, top);
  Image* shield = overlay->AddComponent<Image>();
  shield->color = Color::Green();

  UiDrawList list = f.Draw();
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[1].color, Color::Green());
  EXPECT_EQ(f.ui().HandlerAt(Px({100, 100})), nullptr);  // the overlay shields the button
  // The overlay's Image has no handler but still stops the pointer. With raycastTarget off it is
  // skipped, and the same point reaches the button on the lower canvas.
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
  // The bar has no Image of its own, so the fill is the first quad. Value 25 of 100 gives 0.25 *
  // 200 = 50 units of width from x 16, and the group's alpha 0.5 halves the opaque red.
  const UiQuad& fill = list.quads[0];
  EXPECT_EQ(fill.texture, nullptr);
  EXPECT_NEAR(fill.min.x, 16, 0.01f);
  EXPECT_NEAR(fill.max.x, 16 + 50, 0.01f);  // a quarter of the bar
  EXPECT_NEAR(fill.min.y, 16, 0.01f);
  EXPECT_FLOAT_EQ(fill.color.a, 0.5f);
  EXPECT_EQ(list.quads.size(), 4u);  // the fill and three glyphs
}

TEST(Layout, BadUiDataIsRefusedWithTheFieldNamed) {
  UiFixture f;
  try {
    f.tw.Load(R"({"objects": [{"name": "T", "components": [{"type": "Text", "fields": {"alignment": "Middle"}}]}]})");
    // Reached only if the bad alignment was accepted. The exception's text must contain the field
    // name, so that a scene author can find the mistake.
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("alignment"), std::string::npos) << e.what();
  }
  // A refused load must not leave its object behind where Find can reach it.
  EXPECT_EQ(GameObject::Find("T"), nullptr);
}

}  // namespace
}  // namespace engine::testing
