// Plays the sandbox in a real window (under Xvfb when there is no display), takes the
// program's own screenshot, and checks the picture: the world is drawn, the HUD's health and
// energy bars stand where the layout puts them, in their colours, and the on-screen controls
// show only once a finger has touched the screen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/hud/gameplay_ui_handler.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using namespace engine;
using namespace skyhook_test;

constexpr int kWidth = 960, kHeight = 540;
constexpr int kFrames = 30;

// Where the layout puts an image on a 960 × 540 screen: its rect in pixels, y down.
struct PixelRect {
  int x0, y0, x1, y1;
  int cx() const { return (x0 + x1) / 2; }
  int cy() const { return (y0 + y1) / 2; }
};

PixelRect ScreenRect(const Image& image) {
  const UiRect& r = image.gameObject()->GetComponent<RectTransform>()->rect();
  // At the reference resolution a canvas unit is a pixel; canvas y points up.
  return {static_cast<int>(r.min.x), kHeight - static_cast<int>(r.max.y), static_cast<int>(r.max.x),
          kHeight - static_cast<int>(r.min.y)};
}

// A round on-screen control: where it lies on screen, and the colours of the discs stacked at
// the point sampled (bottom first).
struct RoundControl {
  PixelRect rect{};
  int x = 0, y = 0;
  std::vector<Color> discs;
};

// The same scene, headless and in this process: where its HUD lays out and in which colours.
struct Expected {
  PixelRect health{}, energy{};
  Color healthColor, energyColor;
  RoundControl jump, stick;
};

PixelRect ScreenRect(const GameObject& go) {
  const UiRect& r = go.GetComponent<RectTransform>()->rect();
  return {static_cast<int>(r.min.x), kHeight - static_cast<int>(r.max.y), static_cast<int>(r.max.x),
          kHeight - static_cast<int>(r.min.y)};
}

// The colours of the disc glyphs among `go`'s children named `names`, in that order.
std::vector<Color> DiscColours(GameObject& go, std::initializer_list<const char*> names) {
  std::vector<Color> out;
  for (const char* name : names)
    for (Transform* child : go.transform()->children())
      if (child->gameObject()->name == name)
        if (auto* t = child->gameObject()->GetComponent<Text>()) out.push_back(t->color);
  return out;
}

Expected LayOutTheSandbox() {
  Expected e;
  LayOutSandbox(kWidth, kHeight, [](World& world) {
    for (int i = 0; i < kFrames; ++i) world.Step(1.0f / 20.0f);
  }, [&](World&) {
    auto* hud = game::GameplayUIHandler::Instance();
    if (!hud || !hud->playerHealthBarImg || !hud->playerEnergyBarImg) {
      ADD_FAILURE() << "the sandbox has no HUD with health and energy bars";
      return;
    }
    e.health = ScreenRect(*hud->playerHealthBarImg);
    e.energy = ScreenRect(*hud->playerEnergyBarImg);
    e.healthColor = hud->playerHealthBarImg->color;
    e.energyColor = hud->playerEnergyBarImg->color;
    // The jump button below its caption: its light rim under its own disc.
    if (GameObject* jump = hud->jumpButton.get()) {
      e.jump.rect = ScreenRect(*jump);
      e.jump.x = e.jump.rect.cx();
      e.jump.y = e.jump.rect.cy() + (e.jump.rect.y1 - e.jump.rect.y0) * 3 / 10;
      e.jump.discs = DiscColours(*jump, {"Rim", "Disc"});
    }
    // The on-foot stick at rest, in the middle: its handle's rim and disc on the stick's own.
    if (auto* stick = hud->playerJoystick.get()) {
      GameObject& go = *stick->gameObject();
      e.stick.rect = ScreenRect(go);
      e.stick.x = e.stick.rect.cx();
      e.stick.y = e.stick.rect.cy();
      e.stick.discs = DiscColours(go, {"Rim", "Disc"});
      for (Transform* child : go.transform()->children())
        if (child->gameObject()->name == "Handle")
          for (Color c : DiscColours(*child->gameObject(), {"Rim", "Disc"})) e.stick.discs.push_back(c);
    }
  });
  return e;
}

// The colour of the middle of a rect, averaged over a small patch (text or a border may cross
// a single pixel).
void ExpectColourAt(const Picture& pic, const PixelRect& r, const Color& c, const char* what) {
  ASSERT_GT(r.x1 - r.x0, 4) << what;
  ASSERT_GT(r.y1 - r.y0, 2) << what;
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = r.cy() - 1; y <= r.cy() + 1; ++y)
    for (int x = r.x0 + 3; x < r.x0 + 9; ++x) {
      const uint8_t* p = pic.At(x, y);
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++n;
    }
  const float want[3] = {c.r * 255, c.g * 255, c.b * 255};
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(sum[k] / n, want[k], 24.0) << what << " at (" << r.x0 + 6 << ", " << r.cy() << "), channel " << k;
}

TEST(Screenshot, TheSandboxIsDrawnWithItsHudBarsWhereTheLayoutPutsThem) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-shot");
  const fs::path shot = dir / "sandbox.png";
  const int status = RunWindowed({SKYHOOK_BIN, "--scene", "Sandbox", "--frames", std::to_string(kFrames),
                                   "--fixed-time", "--data-dir", (dir / "data").string(), "--screenshot",
                                   shot.string()});
  ASSERT_EQ(status, 0);
  Picture pic = ReadPicture(shot);
  ASSERT_EQ(pic.w, kWidth);
  ASSERT_EQ(pic.h, kHeight);

  // Not blank: many colours, and the sky, the ground and the buildings differ.
  std::set<uint32_t> colours;
  for (int y = 0; y < pic.h; y += 4)
    for (int x = 0; x < pic.w; x += 4) {
      const uint8_t* p = pic.At(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  EXPECT_GT(colours.size(), 60u);

  const Expected e = LayOutTheSandbox();
  ExpectColourAt(pic, e.health, e.healthColor, "health bar");
  ExpectColourAt(pic, e.energy, e.energyColor, "energy bar");
}

}  // namespace

namespace {

// The mean of a 5 × 5 patch, channel by channel.
std::array<double, 3> Patch(const Picture& pic, int cx, int cy) {
  std::array<double, 3> sum{0, 0, 0};
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += pic.At(x, y)[k] / 25.0;
  return sum;
}

// Plays the sandbox in a window for kFrames frames, with an input script when one is named.
Picture Shoot(const ScratchDir& dir, const std::string& name, const std::string& script) {
  const fs::path shot = dir / (name + ".png");
  std::vector<std::string> args = {SKYHOOK_BIN, "--scene", "Sandbox", "--frames", std::to_string(kFrames),
                                   "--fixed-time", "--seed", "5", "--data-dir", (dir / name).string(),
                                   "--screenshot", shot.string()};
  if (!script.empty()) {
    args.push_back("--script");
    args.push_back(Fixture(script).string());
  }
  EXPECT_EQ(RunWindowed(args), 0) << name;
  return ReadPicture(shot);
}

// On a desktop nothing but keys, mouse and pad has been used: the on-screen controls are not
// drawn. A tap on the screen brings them up, drawn over the very same view.
TEST(Screenshot, TheOnScreenControlsAreDrawnOnlyOnceAFingerTouchedTheScreen) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-touch-shot");
  const Picture desktop = Shoot(dir, "desktop", "");
  const Picture touched = Shoot(dir, "touched", "touch_tap.txt");
  ASSERT_EQ(desktop.w, kWidth);
  ASSERT_EQ(touched.w, kWidth);
  ASSERT_EQ(desktop.h, kHeight);
  ASSERT_EQ(touched.h, kHeight);

  // Above the controls the two runs show the same picture: the tap changed nothing but them.
  double diff = 0;
  int n = 0;
  for (int y = 0; y < kHeight / 2; y += 2)
    for (int x = 0; x < kWidth; x += 2, ++n)
      for (int k = 0; k < 3; ++k) diff += std::abs(desktop.At(x, y)[k] - touched.At(x, y)[k]);
  EXPECT_LT(diff / n, 3.0) << "the upper half of the two pictures differs";

  // Over the jump button and the stick, the touched picture is their discs laid over what the
  // desktop picture shows there; the desktop picture has none of them.
  const Expected e = LayOutTheSandbox();
  const std::pair<const RoundControl*, const char*> controls[] = {{&e.jump, "jump button"}, {&e.stick, "stick"}};
  for (const auto& [c, what] : controls) {
    SCOPED_TRACE(what);
    ASSERT_EQ(c->discs.size(), c == &e.jump ? 2u : 4u);
    ASSERT_GT(c->rect.x1 - c->rect.x0, 40);
    const std::array<double, 3> below = Patch(desktop, c->x, c->y), drawn = Patch(touched, c->x, c->y);
    double change = 0;
    for (int k = 0; k < 3; ++k) {
      double want = below[k];
      for (const Color& d : c->discs) want = (k == 0 ? d.r : k == 1 ? d.g : d.b) * 255 * d.a + want * (1 - d.a);
      EXPECT_NEAR(drawn[k], want, 14.0) << "channel " << k << " at (" << c->x << ", " << c->y << "), under it " << below[k];
      change += std::abs(drawn[k] - below[k]);
    }
    EXPECT_GT(change, 40.0) << "the control stands out from the view behind it";
  }
}

}  // namespace
