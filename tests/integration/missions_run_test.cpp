// The City's missions in the real program: the first mission played from its start to its
// reward with an input script, the chain carried on by the next launch, and a screenshot of the
// first objective's marker (its beam up the avenue, its diamond on the minimap).
//
// The hero starts on the pavement at (-9, -41); the first mission's marker stands 16 m north of
// it and the corner of the block, its second objective, 16 m further.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/minimap.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

std::string Text(const Json& report, const std::string& path) {
  const Json fields = ComponentFields(report, path, "Text");
  return fields.is_object() ? fields.value("text", "") : "<none>";
}
bool Active(const Json& report, const std::string& path) {
  const Json* o = FindObject(report, path);
  return o && (*o)["active"].get<bool>();
}
int Pref(const Json& report, const char* key) { return report.value("prefs", Json::object()).value(key, 0); }

const char* kObjective = "ObjectiveHUD/ObjectivePanel/ObjectiveText";

class MissionsRun : public ::testing::Test {
 protected:
  Json Play(const fs::path& script, int frames) {
    const Json r = PlayHeadless(dir_, "City", script, frames);
    for (const Json& line : r.value("log", Json::array()))
      EXPECT_EQ(line.value("level", "Info"), "Info") << frames << ": " << line.dump();
    return r;
  }
  ScratchDir dir_{"skyhook-missions"};
};

TEST_F(MissionsRun, TheFirstMissionPaysItsRewardAndTheNextLaunchGoesOnWithTheSecond) {
  const fs::path walk = Fixture("missions_first_patrol.txt");
  const Json start = Play(walk, 20);
  EXPECT_EQ(Text(start, kObjective), "Walk up the avenue to the light");
  EXPECT_TRUE(Active(start, "Missions/M1_Marker"));
  EXPECT_FALSE(Active(start, "Missions/M1_Corner"));

  const Json half = Play(walk, 110);
  EXPECT_EQ(Text(half, kObjective), "Check the corner of the block") << "past the first marker";
  EXPECT_FALSE(Active(half, "Missions/M1_Marker"));
  EXPECT_TRUE(Active(half, "Missions/M1_Corner"));
  EXPECT_EQ(Pref(half, "Coins"), 0);
  EXPECT_EQ(Pref(half, "CurrentLevel"), 0);

  const Json done = Play(walk, 220);
  EXPECT_EQ(Pref(done, "Coins"), 100) << "the first mission's reward";
  EXPECT_EQ(Pref(done, "CurrentLevel"), 1);
  EXPECT_TRUE(Active(done, "HUD/MissionText"));
  EXPECT_EQ(Text(done, "HUD/MissionText"), "Mission Passed!");
  EXPECT_EQ(Text(done, kObjective), "Pick up the package on the plaza") << "the chain moved on at once";
  EXPECT_TRUE(Active(done, "Missions/M2_Package"));
  EXPECT_FALSE(Active(done, "Missions/M1_Corner"));

  // The same stored settings, the next launch: the second mission, and the first never again.
  const Json next = Play(walk, 220);
  EXPECT_EQ(Pref(next, "CurrentLevel"), 1);
  EXPECT_EQ(Pref(next, "Coins"), 100) << "walking the first mission's way again pays nothing";
  EXPECT_TRUE(Active(next, "Missions/M2_Package"));
  EXPECT_FALSE(Active(next, "Missions/M1_Marker"));
}

// Pixels of the objective's pink: the beam blended over the street, the diamond on the map.
bool Pink(const uint8_t* p) { return p[0] > 180 && p[2] > 140 && p[1] + 60 < p[0] && p[1] + 30 < p[2]; }

TEST(MissionsScreenshot, TheObjectiveIsABeamUpTheAvenueAndADiamondOnTheMinimap) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  constexpr int kWidth = 960, kHeight = 540, kFrames = 30;
  // Where the minimap lies on the screen, as the scene lays it out.
  int mx0 = 0, my0 = 0, mx1 = 0, my1 = 0;
  LayOutScene("City", kWidth, kHeight, [](engine::World&) {}, [&](engine::World& world) {
    auto* map = world.FindObjectOfType<game::Minimap>();
    ASSERT_NE(map, nullptr);
    const engine::UiRect& r = map->GetComponent<engine::RectTransform>()->rect();
    mx0 = static_cast<int>(r.min.x), mx1 = static_cast<int>(r.max.x);
    my0 = kHeight - static_cast<int>(r.max.y), my1 = kHeight - static_cast<int>(r.min.y);
  });
  ASSERT_GT(mx1 - mx0, 100);

  struct Seen {
    int beam = 0, map = 0;
  };
  const ScratchDir dir("skyhook-missionshot");
  const fs::path skip = dir / "skip.txt";
  std::ofstream(skip) << "frame 1 press Submit\n";  // past the introduction
  auto shoot = [&](const std::string& name, int currentLevel) {
    const fs::path shot = dir / (name + ".png");
    EXPECT_EQ(RunWindowed({SKYHOOK_BIN, "--scene", "City", "--frames", std::to_string(kFrames), "--fixed-time",
                           "--data-dir", (dir / name).string(), "--pref", "CurrentLevel=" + std::to_string(currentLevel),
                           "--script", skip.string(), "--screenshot", shot.string()}),
              0);
    const Picture pic = ReadPicture(shot);
    Seen s;
    if (pic.w != kWidth || pic.h != kHeight) {
      ADD_FAILURE() << name << ": a picture of " << pic.w << " x " << pic.h;
      return s;
    }
    // The street ahead of the hero, below the HUD's top row and right of the minimap.
    for (int y = 100; y < 300; ++y)
      for (int x = 300; x < 660; ++x) s.beam += Pink(pic.At(x, y));
    for (int y = my0; y < my1; ++y)
      for (int x = mx0; x < mx1; ++x) s.map += Pink(pic.At(x, y));
    return s;
  };
  const Seen live = shoot("first", 0);
  EXPECT_GT(live.beam, 1500) << "the beam of the first objective up the avenue";
  EXPECT_GT(live.map, 20) << "its diamond on the minimap";
  // With every mission done there is no objective, and nothing of that pink.
  const Seen done = shoot("done", 5);
  EXPECT_LT(done.beam, 50);
  EXPECT_EQ(done.map, 0);
}

}  // namespace
