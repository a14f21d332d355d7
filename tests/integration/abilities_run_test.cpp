// The hero's abilities in the real program: headless runs of the sandbox district with scripted
// input, read back from the run report. The hall at the far end of the plaza (x -8..8, z 73..87,
// roof at 12.3 m) and the course's climbing wall (face at x = -4.75, z 10..30, 4 m high) are on
// the "Impact" layer; training dummies stand in the yard to the hero's right, DummyA 6 m away.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/game_types.h"
#include "game/hud/gameplay_ui_handler.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;

// The coordinates default to zero, which is also where the hero starts, so an object that isn't
// found must not come back as a default V3; Report::Position marks it with NAN instead.
struct V3 {
  float x = 0, y = 0, z = 0;
};
// Expects an array of at least three numbers, in x, y, z order; the length is not checked here.
V3 ToV3(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
// A NAN coordinate makes the result NAN, and both EXPECT_LT and EXPECT_GT fail on NAN, so a
// distance check can't pass for an object that isn't in the report.
float Distance(V3 a, V3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// A report read back: objects by path, components by type.
struct Report {
  Json doc = Json::object();
  const Json* Object(const std::string& path) const { return skyhook_test::FindObject(doc, path); }
  // Copies the fields of the first component of that type, so a chained call on a temporary, such
  // as Play(script, 170).Dummy("DummyA"), leaves no reference into a dead report.
  Json Fields(const std::string& path, const std::string& type) const {
    if (const Json* o = Object(path))
      for (const Json& c : (*o)["components"])
        if (c["type"] == type) return c["fields"];
    // A missing object and a missing component look alike to the caller: an empty object. Reading
    // it through value(name, fallback) yields the fallback, so callers pick a fallback that fails
    // their check.
    return Json::object();
  }
  // NAN for a missing object makes the EXPECT_NEAR, EXPECT_LT and EXPECT_GT checks on it fail,
  // where zeros could pass for a real place.
  V3 Position(const std::string& path) const {
    const Json* o = Object(path);
    return o ? ToV3((*o)["position"]) : V3{NAN, NAN, NAN};
  }
  // The turn about the vertical axis in degrees: 0 looks along +Z, 90 along +X, 270 along -X.
  // Nothing is wrapped here, so a comparison close to 0 would have to allow for values just under
  // 360.
  float Heading(const std::string& path) const {
    const Json* o = Object(path);
    return o ? (*o)["rotation"][1].get<float>() : NAN;
  }
  Json Parameters() const { return Fields("Hero", "Animator").value("parameters", Json::object()); }
  // For Bool parameters only: a number such as "Forward" doesn't convert to bool and is read
  // through Parameters(). An absent parameter reads as false, so expecting true also proves that
  // it exists.
  bool Param(const char* name) const { return Parameters().value(name, false); }
  Json Dummy(const std::string& name) const { return Fields("TrainingYard/" + name, "TrainingDummy"); }
};

// A report holds only the state at the end of a run. To follow an action, a test plays the same
// script from the start several times with different frame counts and compares the ends, which
// relies on the runs repeating. A frame lasts 0.05 s, so reports 10 frames apart are half a second
// apart.
class AbilitiesRun : public ::testing::Test {
 protected:
  static fs::path Fixture(const std::string& name) { return skyhook_test::Fixture(name); }

  // Plays `script` on the sandbox for `frames` frames and returns the report.
  Report Play(const fs::path& script, int frames) {
    Report r;
    r.doc = skyhook_test::PlaySandboxHeadless(dir_, script, frames);
    // Play returns a value, so the ASSERT macros, which need a void function, can't be used here.
    // The failure is recorded, the empty report goes back, and the caller carries on with it.
    if (r.doc.empty()) {
      ADD_FAILURE() << "no report from " << script;
      return r;
    }
    // A line logged at a level other than Info fails the test, even if the hero did what was
    // expected; a line without a level counts as Info.
    for (const Json& line : r.doc["log"])
      EXPECT_EQ(line.value("level", "Info"), "Info") << script << " at " << frames << ": " << line.dump();
    if (!r.Object("Hero")) ADD_FAILURE() << "no object 'Hero' in the report";
    return r;
  }
  // A string literal picks this overload and so names a script in the fixtures folder. A script
  // from elsewhere, such as the demo or one written into dir_, has to be passed as an fs::path.
  Report Play(const char* fixture, int frames) { return Play(Fixture(fixture), frames); }

  // Googletest builds a new fixture object for each test, so tests don't share this folder, while
  // the runs within one test do.
  skyhook_test::ScratchDir dir_{"skyhook-abilities"};
};

// On its feet on a surface at height y, between zMin and zMax, upright.
void ExpectStandingOn(const Report& r, float y, float zMin, float zMax) {
  V3 p = r.Position("Hero");
  EXPECT_NEAR(p.y, y, 0.05f);
  EXPECT_GT(p.z, zMin);
  EXPECT_LT(p.z, zMax);
  EXPECT_TRUE(r.Param("OnGround"));
  // Direction 1 is the capsule standing along the y axis; during the glide it is 2, along z.
  EXPECT_EQ(r.Fields("Hero", "CapsuleCollider")["direction"], 1) << "upright again";
}

// Distance of p from the line through a and b.
float OffLine(V3 p, V3 a, V3 b) {
  // d runs along the line and q from a to the point. The length of their cross product divided by
  // the length of d is the perpendicular distance: with a at the origin, b at (0, 0, 10) and p at
  // (3, 0, 5), the product is 30 long, and 30 / 10 gives 3. The line has no ends, so a point
  // beyond b can still measure 0. If a equals b the result is NAN and the check fails.
  V3 d{b.x - a.x, b.y - a.y, b.z - a.z}, q{p.x - a.x, p.y - a.y, p.z - a.z};
  float len = std::hypot(d.x, d.y, d.z);
  V3 c{q.y * d.z - q.z * d.y, q.z * d.x - q.x * d.z, q.x * d.y - q.y * d.x};
  return std::hypot(c.x, c.y, c.z) / len;
}

TEST_F(AbilitiesRun, TheClickThatCapturesTheMouseFiresNothingTheNextOneGrapples) {
  // The position after a single frame is the baseline for both click scripts.
  const V3 start = Play("desktop_click.txt", 1).Position("Hero");
  Report once = Play("desktop_click.txt", 60);
  EXPECT_LT(Distance(once.Position("Hero"), start), 0.2f) << "the capturing click pulled the hero away";
  EXPECT_FALSE(once.Param("grapple"));
  // The fallback is true, so a missing component or field fails this check instead of passing as
  // "not grappling".
  EXPECT_FALSE(once.Fields("Hero", "GrappleSystem").value("isGrappling", true));

  Report twice = Play("desktop_click_twice.txt", 40);
  EXPECT_GT(Distance(twice.Position("Hero"), start), 10.0f) << "the second click grapples";
}

TEST_F(AbilitiesRun, AGrappleToJustUnderTheHallsRoofHandsOverToTheWallAndTheHeroClimbsOntoTheRoof) {
  const char* script = "abilities_grapple.txt";
  Report before = Play(script, 9);
  EXPECT_LT(Distance(before.Position("Hero"), {0, 0, 0}), 0.05f);
  EXPECT_FALSE(before.Fields("Hero", "GrappleSystem")["isGrappling"].get<bool>());

  // On the line: pulled at 50 m/s straight at the point where the camera's ray struck the hall.
  Report pulling = Play(script, 20);
  Json g = pulling.Fields("Hero", "GrappleSystem");
  // Fatal, because without a pull under way the grapple target, the helper's position and the rope
  // below mean nothing.
  ASSERT_TRUE(g["isGrappling"].get<bool>());
  EXPECT_EQ(g["grappledTransform"]["ref"], "Buildings/HallNorth");
  V3 point = pulling.Position("Grapple Helper");
  EXPECT_NEAR(point.z, 73.0f, 0.01f) << "on the hall's front face";
  EXPECT_GT(point.y, 7.0f);
  EXPECT_LT(point.y, 12.3f);
  V3 hero = pulling.Position("Hero");
  // At 50 m/s the hero covers 2.5 m a frame, so this window stands for roughly 6 to 16 frames of
  // pull: well under way, but far from the hall.
  EXPECT_GT(hero.z, 15.0f);
  EXPECT_LT(hero.z, 40.0f);
  // The pull starts at the origin, as the frame 9 report confirmed, so the origin and the grapple
  // point define the path. Gravity acting on the hero would bend it off this line; the body is
  // kinematic during the pull.
  EXPECT_LT(OffLine(hero, {0, 0, 0}, point), 0.05f);
  EXPECT_TRUE(pulling.Param("grapple"));
  EXPECT_FALSE(pulling.Param("OnGround"));
  EXPECT_TRUE(pulling.Fields("Hero", "Rigidbody")["isKinematic"].get<bool>());
  EXPECT_FALSE(pulling.Fields("Hero", "ThirdPersonUserControl")["enabled"].get<bool>());
  // The rope runs from the hand to the grapple point.
  Json rope = pulling.Fields("Hero", "LineRenderer");
  // Fatal, because the last point is read by index below: 41 points are numbered 0 to 40.
  ASSERT_EQ(rope["positionCount"], 41);
  const Json& pts = rope["positions"];
  const V3 hand = pulling.Position("Hero/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/RightIndexIntermediate");
  EXPECT_LT(Distance(ToV3(pts[0]), hand), 0.01f) << "starts at the hand";
  EXPECT_LT(Distance(ToV3(pts[40]), point), 0.1f) << "reaches the grapple point";

  // Arrived within 5 m: the pull ends and, on an "Impact" surface, the hero takes to the wall.
  const std::pair<int, Report> onWall[] = {{45, Play(script, 45)}, {60, Play(script, 60)}};
  for (const auto& [frames, wall] : onWall) {
    SCOPED_TRACE(frames);
    EXPECT_FALSE(wall.Fields("Hero", "GrappleSystem")["isGrappling"].get<bool>());
    EXPECT_TRUE(wall.Fields("Hero", "WallCrawlingSystem")["isCrawling"].get<bool>());
    EXPECT_TRUE(wall.Param("isCrawling"));
    V3 p = wall.Position("Hero");
    EXPECT_NEAR(p.z, 72.7f, 0.05f) << "0.3 m in front of the face";
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_GT(p.y, 7.0f);
    EXPECT_LT(p.y, 12.3f);
    EXPECT_FALSE(wall.Fields("Hero", "Rigidbody")["useGravity"].get<bool>());
  }
  // Stick up from frame 40: 3 m/s up the face.
  Report low = Play(script, 50);
  // Reuses the frame 60 run from onWall, so the order of that array matters.
  const Report& high = onWall[1].second;
  // Frames 50 to 60 are 0.5 s, which makes 1.5 m of climbing.
  EXPECT_NEAR(high.Position("Hero").y - low.Position("Hero").y, 3 * 0.5f, 0.1f);

  // Over the top edge and standing on the roof.
  for (int frames : {80, 110}) {
    SCOPED_TRACE(frames);
    Report roof = Play(script, frames);
    // The roof's front edge is at z 73, so the lower bound asks for the hero to be more than 0.3 m
    // in from it, not hanging at the edge.
    ExpectStandingOn(roof, 12.3f, 73.3f, 87.0f);
    EXPECT_FALSE(roof.Fields("Hero", "WallCrawlingSystem")["isCrawling"].get<bool>());
    EXPECT_TRUE(roof.Fields("Hero", "ThirdPersonCharacter")["m_IsGrounded"].get<bool>());
    EXPECT_EQ(roof.Fields("Hero", "LineRenderer")["positionCount"], 0) << "no rope";
  }
}

TEST_F(AbilitiesRun, RunningAtTheCourseWallClimbsItAndGoesOverTheTop) {
  const char* script = "abilities_crawl.txt";
  Report standing = Play(script, 80);
  EXPECT_FALSE(standing.Param("isCrawling"));
  // The face at x = -4.75 plus the 0.3 m climbing gap is also -4.45, so x can't tell standing from
  // climbing here; the isCrawling parameter does.
  EXPECT_NEAR(standing.Position("Hero").x, -4.45f, 0.1f) << "beside the wall, not on it";

  Report low = Play(script, 95), high = Play(script, 100);
  for (const Report* r : {&low, &high}) {
    EXPECT_TRUE(r->Param("isCrawling"));
    EXPECT_NEAR(r->Position("Hero").x, -4.45f, 0.05f) << "kept 0.3 m off the face";
    EXPECT_NEAR(r->Heading("Hero"), 270.0f, 1.0f) << "facing into the wall";
    EXPECT_EQ(r->Parameters()["Forward"], 1.0f);
  }
  // Five frames are 0.25 s, so 0.75 m of height.
  EXPECT_NEAR(high.Position("Hero").y - low.Position("Hero").y, 3 * 0.25f, 0.05f) << "3 m/s up the wall";
  EXPECT_GT(low.Position("Hero").y, 1.0f);

  // The wall ends under the hero: over the top, down the far side, walking on.
  for (int frames : {130, 150}) {
    SCOPED_TRACE(frames);
    Report over = Play(script, frames);
    V3 p = over.Position("Hero");
    // The wall's far side is at x = -5.25, and the hero must be more than 0.3 m past it.
    EXPECT_LT(p.x, -5.25f - 0.3f) << "beyond the wall";
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_FALSE(over.Param("isCrawling"));
    EXPECT_TRUE(over.Fields("Hero", "ThirdPersonCharacter")["m_IsGrounded"].get<bool>());
    // Climbing ends by giving back what it took: the player's control and the body's gravity.
    EXPECT_TRUE(over.Fields("Hero", "ThirdPersonUserControl")["enabled"].get<bool>());
    EXPECT_TRUE(over.Fields("Hero", "Rigidbody")["useGravity"].get<bool>());
  }
}

TEST_F(AbilitiesRun, WalkingOffTheHallsRoofGlidesOutOverThePlazaAndLands) {
  const char* script = "abilities_glide.txt";
  Report roof = Play(script, 100);
  EXPECT_NEAR(roof.Position("Hero").y, 12.3f, 0.05f);

  // The two reports are 20 frames, exactly one second, apart, so the differences in position below
  // are speeds in m/s.
  Report a = Play(script, 125), b = Play(script, 145);
  for (const Report* r : {&a, &b}) {
    EXPECT_TRUE(r->Param("isGliding"));
    EXPECT_FALSE(r->Param("OnGround"));
    EXPECT_EQ(r->Fields("Hero", "CapsuleCollider")["direction"], 2) << "lying along the flight";
    EXPECT_EQ(r->Fields("Hero", "ThirdPersonCharacter")["m_GravityMultiplier"], 1.0f);
    // Set to -3 on every step; the report comes after one more step of gravity at 1 g.
    EXPECT_NEAR(r->Fields("Hero", "Rigidbody")["velocity"][1].get<float>(), -3.0f - 9.81f * 0.02f, 0.02f);
    // The gliding pose: the body leans far forward along the flight, the arms spread wide.
    const float heading = r->Heading("Hero") * 3.14159265f / 180;
    const V3 hips = r->Position("Hero/Hips"), neck = r->Position("Hero/Hips/Spine/Chest/Neck");
    // The horizontal step from hips to neck, projected on the heading's direction (sin, cos). With
    // a heading of 180 and the neck 0.5 m further towards -Z, it is -0.5 * -1 = 0.5 ahead. The
    // check therefore holds whichever way the hero flies.
    const float ahead = (neck.x - hips.x) * std::sin(heading) + (neck.z - hips.z) * std::cos(heading);
    EXPECT_GT(ahead, 0.4f) << "the neck leads the hips";
    EXPECT_LT(neck.y - hips.y, 0.3f) << "upright, the neck is 0.55 above the hips";
    const std::string arms = "Hero/Hips/Spine/Chest/";
    EXPECT_GT(Distance(r->Position(arms + "LeftUpperArm/LeftLowerArm/LeftHand"),
                       r->Position(arms + "RightUpperArm/RightLowerArm/RightHand")),
              1.3f)
        << "hands wide apart";
  }
  V3 pa = a.Position("Hero"), pb = b.Position("Hero");
  EXPECT_NEAR((pb.y - pa.y) / 1.0f, -3.0f, 0.3f) << "sinks at 3 m/s";
  // The hall lies at the far +Z end, so flying out over the plaza makes z fall.
  EXPECT_LT((pb.z - pa.z) / 1.0f, -10.0f) << "flies out at the glide's 10 m/s, and more";
  // From 4.5 m, sinking at 3 m/s takes another 1.5 s, or 30 frames, so the second report is well
  // clear of the landing.
  EXPECT_GT(pb.y, 4.5f);

  for (int frames : {185, 200}) {
    SCOPED_TRACE(frames);
    Report landed = Play(script, frames);
    ExpectStandingOn(landed, 0.0f, 40.0f, 55.0f);
    EXPECT_FALSE(landed.Param("isGliding"));
    // The multiplier goes from 1 in the glide back to 2 on the ground; left at 1, later jumps and
    // falls would be too light.
    EXPECT_EQ(landed.Fields("Hero", "ThirdPersonCharacter")["m_GravityMultiplier"], 2.0f);
  }
}

TEST_F(AbilitiesRun, TheLaserBurnsADummyDownAndItGetsUpAgain) {
  const char* script = "abilities_laser.txt";
  Report firing = Play(script, 40);
  const Json* beam = firing.Object("LaserBeam(Clone)");
  // Fatal, because the beam is dereferenced on the next line.
  ASSERT_TRUE(beam) << "the beam is out";
  V3 head = ToV3((*beam)["position"]);
  EXPECT_NEAR(head.y, 1.65f, 0.15f) << "from the head";
  EXPECT_NEAR((*beam)["rotation"][1].get<float>(), 90.0f, 1.0f) << "towards the dummy";
  EXPECT_NEAR(firing.Heading("Hero"), 90.0f, 0.5f) << "the hero faces the way it fires";
  Json dummy = firing.Dummy("DummyA");
  // 20 a second from frame 12 (0.05 s frames), 50 to begin with.
  EXPECT_NEAR(dummy["currentHealth"].get<float>(), 50 - 20 * 0.05f * 29, 1.5f);
  EXPECT_TRUE(dummy["isAlive"].get<bool>());
  EXPECT_GT(dummy["tilt"].get<float>(), 2.0f) << "it flinches";
  // Firing costs 2 energy a second. Frames 12 to 40 are 29 frames, or 1.45 s, so 10 drops to 7.1.
  EXPECT_NEAR(firing.Fields("Hero", "PlayerHealthManager")["currentEnergy"].get<float>(), 10 - 2 * 0.05f * 29, 0.15f);
  EXPECT_EQ(firing.Dummy("DummyB")["currentHealth"], 50.0f) << "only the one in the beam";

  // The beam takes 1 health a frame from frame 12, so the dummy's 50 run out at about frame 61:
  // the first report catches it shortly after the fall, the second once it has settled.
  const std::pair<int, Report> knockedDown[] = {{66, Play(script, 66)}, {120, Play(script, 120)}};
  for (const auto& [frames, r] : knockedDown) {
    SCOPED_TRACE(frames);
    Json down = r.Dummy("DummyA");
    EXPECT_LE(down["currentHealth"].get<float>(), 0.0f);
    EXPECT_FALSE(down["isAlive"].get<bool>());
    EXPECT_TRUE(down["knockedDown"].get<bool>());
    EXPECT_GT(down["tilt"].get<float>(), 60.0f);
  }
  const Report& rest = knockedDown[1].second;
  EXPECT_FALSE(rest.Object("LaserBeam(Clone)")) << "released: the beam is gone";
  EXPECT_NEAR(rest.Dummy("DummyA")["tilt"].get<float>(), 90.0f, 0.5f) << "lying flat";

  Json up = Play(script, 170).Dummy("DummyA");
  EXPECT_TRUE(up["isAlive"].get<bool>());
  EXPECT_FALSE(up["knockedDown"].get<bool>());
  EXPECT_EQ(up["currentHealth"], 50.0f);
  EXPECT_LT(up["tilt"].get<float>(), 2.0f) << "standing again";
}

TEST_F(AbilitiesRun, TheLaserPushesTheLooseCrate) {
  const char* script = "abilities_laser_crate.txt";
  V3 start = Play(script, 12).Position("TrainingYard/Crate");
  EXPECT_LT(Distance(start, {-5.5f, 0.5f, 5.5f}), 0.05f);
  V3 pushed = Play(script, 40).Position("TrainingYard/Crate");
  // The hero stands at the origin, so the horizontal length of the crate's position is its
  // distance from him. It starts about 7.78 m away and must end beyond 8.78 m.
  EXPECT_GT(std::hypot(pushed.x, pushed.z), std::hypot(start.x, start.z) + 1.0f) << "away from the hero";
  EXPECT_NEAR(pushed.y, 0.5f, 0.1f) << "slid along the ground";
}

TEST_F(AbilitiesRun, AThreeBlowComboKnocksADummyDown) {
  const char* script = "abilities_melee.txt";
  Report close = Play(script, 96);
  EXPECT_LT(Distance(close.Position("Hero"), {6, 0, 0}), 1.2f) << "next to the dummy";
  EXPECT_EQ(close.Dummy("DummyA")["currentHealth"], 50.0f);

  // Jab 10, cross 15, uppercut 25: each blow lands once.
  const std::pair<int, float> blows[] = {{105, 40}, {115, 25}, {130, 0}};
  int hits = 0;
  for (auto [frames, health] : blows) {
    SCOPED_TRACE(frames);
    Report r = Play(script, frames);
    Json d = r.Dummy("DummyA");
    EXPECT_FLOAT_EQ(d["currentHealth"].get<float>(), health);
    // The dummy's own count must grow by exactly one from report to report. A blow that landed
    // twice would show here.
    EXPECT_EQ(d["hits"], ++hits);
    Json sound = r.Fields("Hero/Combat AudioSource", "AudioSource");
    ASSERT_TRUE(sound.contains("clip")) << "the blows' own audio source";
    EXPECT_TRUE(sound["clip"] == "sounds/punch.json" || sound["clip"] == "sounds/hit.json") << sound["clip"];
  }
  Json down = Play(script, 145).Dummy("DummyA");
  EXPECT_FALSE(down["isAlive"].get<bool>());
  EXPECT_TRUE(down["knockedDown"].get<bool>());
  EXPECT_GT(down["tilt"].get<float>(), 80.0f);
}

// ------------------------------------------------------------------ the HUD's buttons by finger

// Screen pixels (origin top-left) of the HUD's on-foot buttons, laid out in this process on
// the headless screen (960 × 540) from the same scene.
struct ButtonSpots {
  struct Spot {
    int x = 0, y = 0;
  };
  Spot grapple, jump, laser, punch, sprint, weaponSwitch;
};

ButtonSpots LayOutTheHud() {
  ButtonSpots s;
  skyhook_test::LayOutSandbox(960, 540, [](engine::World& world) { world.Step(1.0f / 20.0f); }, [&](engine::World& world) {
    auto* hud = game::GameplayUIHandler::Instance();
    // The return leaves only this callback. The spots then stay at (0, 0), and the test goes on
    // with touches in the screen's corner.
    if (!hud) {
      ADD_FAILURE() << "the sandbox has no HUD";
      return;
    }
    const engine::UiSystem& ui = engine::UiSystem::Of(world);
    float scale = hud->GetComponent<engine::Canvas>()->scaleFactor();
    auto at = [&](engine::GameObject* go) {
      const engine::UiRect& r = go->GetComponent<engine::RectTransform>()->rect();
      // Rects are in canvas units with y counted up from the bottom, while touches are in pixels
      // counted down from the top. With a scale of 0.5, a centre at y = 100 becomes 540 - 50 =
      // 490.
      return ButtonSpots::Spot{static_cast<int>(std::lround(r.center().x * scale)),
                               static_cast<int>(std::lround(ui.screenHeight() - r.center().y * scale))};
    };
    // The lambda dereferences the button and its RectTransform without a check, so the HUD must
    // have each of these buttons assigned.
    s.grapple = at(hud->playerGrapplingButton.get());
    s.jump = at(hud->jumpButton.get());
    s.laser = at(hud->playerLaserAttackButton.get());
    s.punch = at(hud->playerAttackButton.get());
    s.sprint = at(hud->playerSprintButton.get());
    s.weaponSwitch = at(hud->weaponSwitchButton.get());
  });
  return s;
}

TEST_F(AbilitiesRun, TheHudsOnFootButtonsReachTheAbilitiesByFinger) {
  const ButtonSpots b = LayOutTheHud();
  auto spot = [](ButtonSpots::Spot s) { return std::to_string(s.x) + " " + std::to_string(s.y); };
  // Aim up at the hall, grapple by the ROPE button, let go by JUMP mid-pull; then the laser,
  // the punch, the sprint and the weapon switch, each held for a moment on the platform.
  fs::path script = dir_ / "abilities_hud.txt";
  // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
  // and closed before the first Play reads it. Each button gets its own finger number, which keeps
  // one button's release from being taken for another's.
  std::ofstream(script) << "frame 1 axis \"Mouse Y\" 1\n"
                           "frame 9 axis \"Mouse Y\" 0\n"
                        << "frame 11 touch 0 down " << spot(b.grapple) << "\nframe 13 touch 0 up\n"
                        << "frame 20 touch 1 down " << spot(b.jump) << "\nframe 22 touch 1 up\n"
                        << "frame 60 touch 2 down " << spot(b.laser) << "\nframe 80 touch 2 up\n"
                        << "frame 100 touch 3 down " << spot(b.punch) << "\nframe 110 touch 3 up\n"
                        << "frame 120 touch 4 down " << spot(b.sprint) << "\nframe 135 touch 4 up\n"
                        << "frame 140 touch 5 down " << spot(b.weaponSwitch) << "\nframe 145 touch 5 up\n";

  Report pulling = Play(script, 15);
  ASSERT_TRUE(pulling.Fields("Hero", "GrappleSystem")["isGrappling"].get<bool>()) << "ROPE fired the grapple";
  EXPECT_EQ(pulling.Fields("Hero", "GrappleSystem")["grappledTransform"]["ref"], "Buildings/HallNorth");

  Report let_go = Play(script, 30);
  Json g = let_go.Fields("Hero", "GrappleSystem");
  EXPECT_FALSE(g["isGrappling"].get<bool>());
  EXPECT_TRUE(g["cancledByJump"].get<bool>()) << "JUMP let go of the line";
  // In the hall test the same kind of pull, left to arrive, ends in a climb; a jump has to leave
  // the hero falling free instead.
  EXPECT_FALSE(let_go.Param("isCrawling")) << "no hand-over after a jump";
  EXPECT_LT(let_go.Position("Hero").z, 40.0f) << "let go long before the hall";

  // The hero must be back on the ground before the laser touch at frame 60.
  Report landed = Play(script, 55);
  EXPECT_TRUE(landed.Fields("Hero", "ThirdPersonCharacter")["m_IsGrounded"].get<bool>());

  // This run and the three after it stop while the finger is still down, since the inputs are
  // checked as held. Some 15 frames of laser at 2 energy a second use about 1.5 of the 10, hence
  // the bound of 9.
  Report laser = Play(script, 75);
  EXPECT_TRUE(laser.Fields("Hero", "OtherInputs")["startLaser"].get<bool>());
  EXPECT_TRUE(laser.Object("LaserBeam(Clone)")) << "LASER fires the beam";
  EXPECT_LT(laser.Fields("Hero", "PlayerHealthManager")["currentEnergy"].get<float>(), 9.0f);

  Report punch = Play(script, 104);
  EXPECT_TRUE(punch.Fields("Hero", "OtherInputs")["meleeAttack"].get<bool>());
  EXPECT_TRUE(punch.Fields("Hero", "MeleeCombatSystem")["attack"].get<bool>());
  EXPECT_LT(punch.Fields("Hero", "MeleeCombatSystem")["counter"].get<float>(), 0.35f) << "PUNCH struck";

  Report sprint = Play(script, 130);
  EXPECT_TRUE(sprint.Fields("Hero", "ThirdPersonUserControl")["isSprinting"].get<bool>());
  EXPECT_TRUE(sprint.Param("isSprinting")) << "RUN sprints";

  Report weapon = Play(script, 142);
  EXPECT_GT(weapon.Fields("Hero", "OtherInputs")["switchWeapon"].get<float>(), 0.0f) << "the weapon button";
}

// The demo tools/run plays: each part does what the script's comments say it does.
TEST_F(AbilitiesRun, TheDemoScriptDoesWhatItSays) {
  // Shipped content, not a fixture, so changing the demo script's timing means changing the frame
  // numbers below as well.
  const fs::path demo = skyhook_test::ContentFile("scripts/demo.txt");

  EXPECT_TRUE(Play(demo, 80).Dummy("DummyA")["knockedDown"].get<bool>()) << "the laser burns the dummy down";

  Report ramp = Play(demo, 130);
  EXPECT_NEAR(ramp.Position("Hero").y, 1.0f, 0.1f) << "up the ramp onto the platform";
  EXPECT_LT(std::fabs(ramp.Position("Hero").x), 1.5f);

  Report beam = Play(demo, 150);
  EXPECT_TRUE(beam.Param("Crouch"));
  EXPECT_GT(beam.Position("Hero").z, 24.5f) << "under the low beam";
  EXPECT_LT(beam.Position("Hero").z, 29.5f);
  // Still at the platform's height, so the hero passes under the beam on the platform and hasn't
  // dropped off its side.
  EXPECT_NEAR(beam.Position("Hero").y, 1.0f, 0.1f);

  Report jump = Play(demo, 192);
  EXPECT_FALSE(jump.Param("OnGround"));
  EXPECT_GT(jump.Position("Hero").z, 39.0f) << "jumped off the platform's far end";

  EXPECT_TRUE(Play(demo, 226).Param("grapple")) << "swinging to the hall";
  EXPECT_TRUE(Play(demo, 260).Param("isCrawling")) << "climbing its wall";
  ExpectStandingOn(Play(demo, 320), 12.3f, 73, 87);

  Report glide = Play(demo, 420);
  EXPECT_TRUE(glide.Param("isGliding")) << "the demo ends in the glide";
  // More than 13 m out from the hall's front face at z = 73, and by the next check still in the
  // air.
  EXPECT_LT(glide.Position("Hero").z, 60.0f) << "out over the plaza";
  EXPECT_GT(glide.Position("Hero").y, 3.0f);
}

}  // namespace
