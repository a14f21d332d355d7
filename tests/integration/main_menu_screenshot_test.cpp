// The main menu and its character shop in a real window (under Xvfb when there is no display),
// reached with the keys as a player would, checked in the program's own screenshot: the
// buttons and panels where their layout puts them, in their colours, the selected hero on its
// stand in its own colours, and the shop's stat bars filled as far as the hero's stats.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/character_details.h"
#include "game/shell/character_selection_behaviour.h"
#include "game/shell/main_menu_ui_handler.h"
#include "tests/integration/program.h"
#include "tests/integration/screen_view.h"

namespace {
namespace fs = std::filesystem;
using namespace engine;
using namespace skyhook_test;

constexpr int kWidth = 960, kHeight = 540;


// The mean colour of a 6 × 6 patch centred on (x, y).
std::array<double, 3> MeanAt(const Picture& pic, int x, int y) {
  std::array<double, 3> sum{0, 0, 0};
  for (int py = y - 3; py < y + 3; ++py)
    for (int px = x - 3; px < x + 3; ++px)
      for (int k = 0; k < 3; ++k) sum[k] += pic.At(px, py)[k] / 36.0;
  return sum;
}

struct Patch {
  int x, y;
  Color color;
  std::string what;
};

// A point `fx` of the way across an object's rect, halfway down, and the colour of its image.
Patch PatchOf(GameObject* go, const std::string& what, float fx = 0.1f) {
  EXPECT_NE(go, nullptr) << what;
  if (!go) return {0, 0, {}, what};
  const PixelRect r = ScreenRect(*go);
  const Image* image = go->GetComponent<Image>();
  EXPECT_NE(image, nullptr) << what;
  return {r.x0 + static_cast<int>(fx * static_cast<float>(r.x1 - r.x0)), (r.y0 + r.y1) / 2,
          image ? image->color : Color{}, what};
}

void ExpectPatch(const Picture& pic, const Patch& p) {
  const std::array<double, 3> got = MeanAt(pic, p.x, p.y);
  const float want[3] = {p.color.r * 255, p.color.g * 255, p.color.b * 255};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 24.0) << p.what << " at (" << p.x << ", " << p.y << ")";
}

// Where the head of the hero on show is drawn, in screenshot pixels (top-left origin); the
// shop's lock sits on its chest.
std::array<int, 2> HeadOnScreen(GameObject* character) {
  Transform* head = nullptr;
  if (character)
    for (Transform* t : character->GetComponentsInChildren<Transform>(true))
      if (t->gameObject()->name == "HeadMesh") head = t;
  EXPECT_NE(head, nullptr);
  Camera* camera = Camera::main();
  EXPECT_NE(camera, nullptr);
  if (!head || !camera) return {0, 0};
  const Vec3 s = camera->WorldToScreenPoint(head->position());
  return {static_cast<int>(s.x), kHeight - static_cast<int>(s.y)};
}

Picture Shoot(const ScratchDir& dir, const std::string& name, const std::string& script, int frames,
              const std::vector<std::string>& extra = {}) {
  const fs::path file = dir / (name + ".txt");
  std::ofstream(file) << script;
  const fs::path shot = dir / (name + ".png");
  std::vector<std::string> args = {SKYHOOK_BIN, "--scene", "MainMenu", "--frames", std::to_string(frames),
                                   "--fixed-time", "--seed", "5", "--data-dir", (dir / name).string(),
                                   "--script", file.string(), "--screenshot", shot.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(RunWindowed(args), 0) << name;
  return ReadPicture(shot);
}

TEST(MainMenuScreenshot, TheHomeViewShowsItsButtonsAndTheFirstHeroOnTheStand) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-mainmenushot");
  std::vector<Patch> expected;
  std::array<int, 2> head{};
  LayOutScene("MainMenu", kWidth, kHeight, [](World& world) { world.Step(1.0f / 20.0f); }, [&](World&) {
    auto* menu = FindObjectOfType<game::MainMenuUIHandler>();
    ASSERT_NE(menu, nullptr);
    Transform* home = menu->mainMenuParent->transform();
    expected = {PatchOf(home->Find("LevelsButton")->gameObject(), "LEVELS"),
                PatchOf(home->Find("ExitButton")->gameObject(), "EXIT"),
                PatchOf(home->Find("Coins")->gameObject(), "the coin badge", 0.5f)};
    head = HeadOnScreen(GameObject::Find("Stand/Characters/Crimson"));
  });
  const Picture pic = Shoot(dir, "home", "", 20);
  ASSERT_EQ(pic.w, kWidth);
  ASSERT_EQ(pic.h, kHeight);
  for (const Patch& p : expected) ExpectPatch(pic, p);
  const std::array<double, 3> suit = MeanAt(pic, head[0], head[1]);
  EXPECT_GT(suit[0], 70) << "the crimson suit at (" << head[0] << ", " << head[1] << ")";
  EXPECT_GT(suit[0], 2 * suit[1]);
  EXPECT_GT(suit[0], 2 * suit[2]);
}

TEST(MainMenuScreenshot, TheShopShowsALockedHeroWithItsPriceAndItsStatsAsBars) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-shopshot");
  std::vector<Patch> expected;
  std::array<int, 2> head{};
  LayOutScene("MainMenu", kWidth, kHeight, [](World& world) {
    world.Step(1.0f / 20.0f);
    auto* menu = FindObjectOfType<game::MainMenuUIHandler>();
    menu->onHeropanel();
    menu->characterSelection->ShowNextCharacter();
    world.Step(1.0f / 20.0f);
  }, [&](World&) {
    auto* shop = FindObjectOfType<game::CharacterSelectionBehaviour>();
    ASSERT_NE(shop, nullptr);
    const auto* details = shop->charactersList.at(1)->GetComponent<game::CharacterDetails>();
    expected = {PatchOf(shop->characterBuyButton->gameObject(), "BUY"),
                PatchOf(shop->UnlockIn->gameObject(), "the price card"),
                PatchOf(shop->lockImage->gameObject(), "the lock", 0.05f)};
    // Each bar gold to just short of its stat and the dark track just beyond it.
    for (auto [bar, stat] : {std::pair{shop->speedBar.get(), details->speed},
                             std::pair{shop->StrengthBar.get(), details->strength},
                             std::pair{shop->heightBar.get(), details->height}}) {
      Patch filled = PatchOf(bar->gameObject(), "a bar's fill", stat / 100.0f - 0.06f);
      Patch beyond = PatchOf(bar->gameObject(), "the track beyond it", stat / 100.0f + 0.06f);
      const std::string& name = bar->gameObject()->name;  // "SpeedBar" lies on "SpeedTrack"
      Transform* track = bar->transform()->parent()->Find(name.substr(0, name.size() - 3) + "Track");
      ASSERT_NE(track, nullptr) << name;
      beyond.color = track->gameObject()->GetComponent<Image>()->color;
      expected.push_back(filled);
      expected.push_back(beyond);
    }
    head = HeadOnScreen(shop->charactersList.at(1).get());
  });
  // HEROES, the ad pause, SEE HEROES, on to the next hero; the bars have long filled by the shot.
  const Picture pic = Shoot(dir, "shop", "frame 3 key DownArrow press\nframe 5 key DownArrow press\n"
                                         "frame 7 key Return press\nframe 70 key Return press\n"
                                         "frame 75 key Return press\n",
                            100);
  ASSERT_EQ(pic.w, kWidth);
  ASSERT_EQ(pic.h, kHeight);
  for (const Patch& p : expected) ExpectPatch(pic, p);
  const std::array<double, 3> suit = MeanAt(pic, head[0], head[1]);
  EXPECT_GT(suit[1], 70) << "the emerald suit at (" << head[0] << ", " << head[1] << ")";
  EXPECT_GT(suit[1], 1.5 * suit[0]);
}

}  // namespace
