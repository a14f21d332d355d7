// Plays the sandbox in a real window (under Xvfb when there is no display), takes the
// program's own screenshot, and checks the picture: the world is drawn, and the HUD's health
// and energy bars stand where the layout puts them, in their colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/core/layers.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/collision_matrix.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/game_types.h"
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

// The same scene, headless and in this process: where its HUD lays out and in which colours.
struct Expected {
  PixelRect health{}, energy{};
  Color healthColor, energyColor;
};

Expected LayOutTheSandbox() {
  Expected e;
  game::RegisterAllTypes();
  if (Content::Exists("layers.json")) LoadLayerNames();
  if (Content::Exists("physics.json")) CollisionMatrix::Load();
  PlayerPrefs::UseMemoryOnly();
  World world;
  world.SetSceneSource(std::make_unique<JsonSceneSource>());
  const BuildEntry* sandbox = world.FindBuildEntry("Sandbox");
  if (!sandbox) {
    ADD_FAILURE() << "no Sandbox scene in the build list";
    return e;
  }
  world.LoadSceneNow(*sandbox);
  for (int i = 0; i < kFrames; ++i) world.Step(1.0f / 20.0f);
  UiSystem& ui = UiSystem::Of(world);
  ui.SetScreenSize(kWidth, kHeight);
  ui.Layout();
  auto* hud = game::GameplayUIHandler::Instance();
  if (!hud || !hud->playerHealthBarImg || !hud->playerEnergyBarImg) {
    ADD_FAILURE() << "the sandbox has no HUD with health and energy bars";
    return e;
  }
  e.health = ScreenRect(*hud->playerHealthBarImg);
  e.energy = ScreenRect(*hud->playerEnergyBarImg);
  e.healthColor = hud->playerHealthBarImg->color;
  e.energyColor = hud->playerEnergyBarImg->color;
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
