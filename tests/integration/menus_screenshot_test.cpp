// The pause menu and the settings screen in a real window (under Xvfb when there is no
// display), opened with the keys as a player would, checked in the program's own screenshot:
// each panel is drawn where its layout puts it, in its colours.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/pause_menu.h"
#include "game/shell/settings_screen.h"
#include "tests/integration/program.h"
#include "tests/integration/screen_view.h"

namespace {
namespace fs = std::filesystem;
using namespace engine;
using namespace skyhook_test;

// Checks pixels of the real program's screenshot against a UI layout computed inside the test
// process. LayOut builds the sandbox here and opens the menu by a direct call, and PatchOf turns
// chosen objects into screen rectangles and colours. Shoot then runs the program with scripted
// keys, and ExpectPatch compares its picture with those patches. The in-process world is gone by
// then, so the patches hold copies. Both sides must share this screen size.
constexpr int kWidth = 960, kHeight = 540;


GameObject* Under(GameObject* root, const std::string& path) {
  Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// The sandbox laid out in this process with a menu opened by `open`; `read` reads the layout.
template <class Open, class Read>
void LayOut(Open open, Read read) {
  LayOutSandbox(kWidth, kHeight, [&](World& world) {
    world.Step(1.0f / 20.0f);
    open();
    world.Step(1.0f / 20.0f);
  }, [&](World&) { read(); });
}

struct Patch {
  PixelRect where;  // sampled: a 6 × 3 patch `inset` pixels in from the left, halfway down
  Color color;
  std::string what;
  int inset = 3;
};

// A missing object or image fails the test without stopping it. A null object yields an empty
// rectangle, which trips the size assertion in ExpectPatch before a pixel is read.
Patch PatchOf(GameObject* go, const std::string& what, int inset = 3) {
  EXPECT_NE(go, nullptr) << what;
  if (!go) return {{0, 0, 0, 0}, {}, what};
  auto* image = go->GetComponent<Image>();
  EXPECT_NE(image, nullptr) << what;
  return {ScreenRect(*go), image ? image->color : Color{}, what, inset};
}

void ExpectPatch(const Picture& pic, const Patch& p) {
  const PixelRect& r = p.where;
  // Sampling ends at column inset + 5, so the required width leaves at least two columns spare on
  // the right. ASSERT leaves only this function, so the caller's other patches are still checked.
  ASSERT_GT(r.x1 - r.x0, p.inset + 7) << p.what;
  ASSERT_GT(r.y1 - r.y0, 2) << p.what;
  const int cy = (r.y0 + r.y1) / 2;
  // Each of the 18 pixels adds an eighteenth of its value, which makes `sum` an average from 0 to
  // 255. A channel of 0.5 wants 127.5 and accepts 103.5 to 151.5.
  std::array<double, 3> sum{0, 0, 0};
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = r.x0 + p.inset; x < r.x0 + p.inset + 6; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += pic.At(x, y)[k] / 18.0;
  const float want[3] = {p.color.r * 255, p.color.g * 255, p.color.b * 255};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k], want[k], 24.0) << p.what << " at (" << r.x0 + p.inset + 3 << ", " << cy << ")";
}

// A run that fails is recorded but does not stop the test, and an unreadable screenshot comes back
// as 0 × 0, so callers assert the size before sampling.
Picture Shoot(const ScratchDir& dir, const std::string& name, const std::string& script, int frames) {
  const fs::path file = dir / (name + ".txt");
  std::ofstream(file) << script;
  const fs::path shot = dir / (name + ".png");
  EXPECT_EQ(RunWindowed({SKYHOOK_BIN, "--scene", "Sandbox", "--frames", std::to_string(frames), "--fixed-time",
                         "--seed", "5", "--data-dir", (dir / name).string(), "--script", file.string(),
                         "--screenshot", shot.string()}),
            0)
      << name;
  return ReadPicture(shot);
}

TEST(MenusScreenshot, ThePauseMenuIsDrawnOverTheGameWhereItsLayoutPutsIt) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-menushot");
  std::vector<Patch> expected;
  game::PauseMenu* menu = nullptr;
  LayOut([&] {
    menu = FindObjectOfType<game::PauseMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Open();
  }, [&] {
    // A failed assertion in the first lambda leaves just that lambda, so this one still runs and
    // must check the pointer.
    if (!menu) return;
    GameObject* panel = menu->panel.get();
    expected = {PatchOf(Under(panel, "Card"), "the menu's card"), PatchOf(Under(panel, "Card/Rule"), "its gold rule"),
                PatchOf(Under(panel, "Card/ResumeButton"), "RESUME"), PatchOf(Under(panel, "Card/QuitButton"), "QUIT")};
  });
  const Picture pic = Shoot(dir, "pause", "frame 5 key Escape press\n", 12);
  ASSERT_EQ(pic.w, kWidth);
  ASSERT_EQ(pic.h, kHeight);
  for (const Patch& p : expected) ExpectPatch(pic, p);
}

TEST(MenusScreenshot, TheSettingsScreenOpensFromThePauseMenuWithItsRowsInPlace) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-settingsshot");
  std::vector<Patch> expected;
  game::SettingsScreen* settings = nullptr;
  LayOut([&] {
    settings = FindObjectOfType<game::SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    settings->Open();
  }, [&] {
    if (!settings) return;
    GameObject* card = Under(settings->panel.get(), "Card");
    // The stepper is sampled from 28 pixels in instead of 3, so it must be more than 35 pixels
    // wide.
    expected = {PatchOf(card, "the settings card"),
                PatchOf(Under(card, "LeftColumn/MusicRow/Slider/Track/Fill"), "the music volume's fill"),
                PatchOf(Under(card, "RightColumn/ShadowsRow/Stepper"), "the shadows stepper", 28),
                PatchOf(Under(card, "BackButton"), "BACK")};
  });
  // Escape, down to SETTINGS, Return.
  const Picture pic = Shoot(dir, "settings", "frame 5 key Escape press\nframe 8 key DownArrow press\n"
                                             "frame 11 key Return press\n", 16);
  ASSERT_EQ(pic.w, kWidth);
  ASSERT_EQ(pic.h, kHeight);
  for (const Patch& p : expected) ExpectPatch(pic, p);
}

}  // namespace
