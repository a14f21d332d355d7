// The wanted level in the real program: headless runs of the sandbox district with scripted
// input, read back from the run report. The hero punches down the man in blue (Pedestrian0) and
// the jogger (Pedestrian2); two kills make one star, and officers come from behind the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/integration/program.h"

namespace {
using engine::Json;
using namespace skyhook_test;

// Follows the wanted level by replaying one input script for different numbers of frames and
// reading the report each run ends with. Every Play starts the sandbox afresh with the same seed,
// so a longer run passes through the moments a shorter one showed. The helpers pull stars, level,
// health and officers out of a report. One test follows kills, officers and damage and checks that
// the fight repeats exactly; the other waits on a roof until the star goes out.
struct Officer {
  float x, y, z;
  std::string state;
};

class PoliceRun : public ::testing::Test {
 protected:
  Json Play(const char* script, int frames) { return PlaySandboxClean(dir_, script, frames); }
  // Counts the stars whose own active flag is set, Star0 to Star4; one absent from the report
  // counts as unlit.
  static int Stars(const Json& r) {
    int on = 0;
    for (int i = 0; i < 5; ++i)
      if (const Json* star = FindObject(r, "HUD/Wanted/Star" + std::to_string(i))) on += (*star)["active"].get<bool>();
    return on;
  }
  static int Level(const Json& r) {
    return ComponentFields(r, "Population", "WantedLevelManager")["currentWantedLevel"];
  }
  static bool Alive(const Json& r, const std::string& person) {
    return ComponentFields(r, person, "NPCHealthManager")["isAlive"].get<bool>();
  }
  static float HeroHealth(const Json& r) { return ComponentFields(r, "Hero", "PlayerHealthManager")["health"]; }
  static std::vector<Officer> Officers(const Json& r) {
    std::vector<Officer> out;
    for (const Json& o : r["objects"]) {
      const std::string path = o["path"];
      // Keeps root objects only: a path such as Officer_1/Body would otherwise count the same
      // officer twice.
      if (path.rfind("Officer_", 0) != 0 || path.find('/') != std::string::npos) continue;
      Officer officer{o["position"][0], o["position"][1], o["position"][2], ""};
      for (const Json& c : o["components"])
        if (c["type"] == "AIBehaviour") officer.state = c["fields"]["agentCurrentState"];
      out.push_back(officer);
    }
    return out;
  }
  static float Distance(const Officer& o, const Json& position) {
    return std::hypot(o.x - position[0].get<float>(), o.y - position[1].get<float>(), o.z - position[2].get<float>());
  }
  ScratchDir dir_{"skyhook-police"};
};

TEST_F(PoliceRun, TwoKillsShowAStarAndTheOfficersSentInWearTheHeroDown) {
  const char* script = "police_wanted.txt";
  Json one = Play(script, 320);
  EXPECT_FALSE(Alive(one, "Pedestrian0"));
  EXPECT_TRUE(Alive(one, "Pedestrian2"));
  EXPECT_EQ(Level(one), 0) << "one kill of the two the first star needs";
  EXPECT_EQ(Stars(one), 0);
  EXPECT_TRUE(Officers(one).empty());

  Json two = Play(script, 370);
  EXPECT_FALSE(Alive(two, "Pedestrian2"));
  EXPECT_EQ(Level(two), 1);
  EXPECT_EQ(Stars(two), 1);
  std::vector<Officer> sent = Officers(two);
  ASSERT_EQ(sent.size(), 1u) << "the first officer at once, the second after the pause";
  // These references point into `two`, so that report has to outlive them.
  const Json& hero = (*FindObject(two, "Hero"))["position"];
  const Json& view = (*FindObject(two, "Main Camera"))["rotation"];
  const float yaw = view[1].get<float>() * 0.017453292f;
  // Projects the offset from hero to officer onto the view's ground direction (sin yaw, cos yaw).
  // At yaw 0 this is the difference in z, so an officer 20 units behind gives -20.
  const float ahead =
      (sent[0].x - hero[0].get<float>()) * std::sin(yaw) + (sent[0].z - hero[2].get<float>()) * std::cos(yaw);
  EXPECT_LT(ahead, -15.0f) << "behind the view";

  Json attacked = Play(script, 600);
  EXPECT_EQ(Officers(attacked).size(), 2u);
  EXPECT_LT(HeroHealth(attacked), 100.0f) << "shot or punched";
  int close = 0;
  for (const Officer& o : Officers(attacked)) close += Distance(o, (*FindObject(attacked, "Hero"))["position"]) < 12.5f;
  EXPECT_GE(close, 1) << "an officer within its weapon distance";
  EXPECT_EQ(Stars(attacked), 1);

  // The same seed and script give the same fight.
  Json again = Play(script, 600);
  // Exact equality is intended here, since a repeated run must not drift at all.
  EXPECT_EQ(HeroHealth(again), HeroHealth(attacked));
  std::vector<Officer> a = Officers(attacked), b = Officers(again);
  // The loop indexes both lists by the same i, so their sizes must match first.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].z, b[i].z);
    EXPECT_EQ(a[i].state, b[i].state);
  }
}

TEST_F(PoliceRun, HidingOnTheHallsRoofOutTheCoolDownClearsTheStar) {
  const char* script = "police_hide.txt";
  Json roof = Play(script, 560);
  const Json& hero = (*FindObject(roof, "Hero"))["position"];
  EXPECT_NEAR(hero[1].get<float>(), 12.3f, 0.1f) << "on the roof";
  EXPECT_EQ(Stars(roof), 1);
  // An empty list would pass this loop; the count at the end of the test makes sure there are
  // officers.
  for (const Officer& o : Officers(roof)) EXPECT_LT(o.y, 1.0f) << "the officers stay in the street";

  // At 0.05 s a frame the cool-down takes 400 frames. The runs of 720 and 780 frames bracket its
  // end to within 60 frames, or 3 s.
  Json waiting = Play(script, 720);
  EXPECT_EQ(Stars(waiting), 1) << "the cool-down of 20 s without a kill has not run out";
  Json clear = Play(script, 780);
  EXPECT_EQ(Level(clear), 0);
  EXPECT_EQ(Stars(clear), 0);
  EXPECT_FLOAT_EQ(HeroHealth(clear), 100.0f) << "out of their reach up there";
  EXPECT_EQ(Officers(clear).size(), 2u) << "the officers sent in stay";
}

}  // namespace
