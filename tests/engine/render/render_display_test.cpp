// Draws a small scene in a real window (under Xvfb when there is no display), saves a
// screenshot and checks its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL.h>

#include "engine/app/screen.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/laser_beam.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/render/xvfb.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/integration/program.h"

namespace engine {
namespace {

constexpr const char* kChildFlag = "SKYHOOK_DISPLAY_TEST_CHILD";

const char* kScene = R"({"objects": [
  {"name": "camera", "tag": "MainCamera", "position": [0, 1, -6],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": [0.1, 0.1, 0.1, 1]}}]},
  {"name": "sun", "rotation": [30, 20, 0],
   "components": [{"type": "Light", "fields": {"intensity": 0.9}}]},
  {"name": "settings", "components": [{"type": "RenderSettings", "fields": {"ambientLight": [0.4, 0.4, 0.4, 1]}}]},
  {"name": "red box", "position": [0, 1, 0], "scale": [2, 2, 2],
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "sharedMaterial": {"color": [0.9, 0.05, 0.05, 1]}}}]},
  {"name": "ground", "position": [0, 0, 0],
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane", "sharedMaterial": {"color": [0.3, 0.5, 0.3, 1]}}}]},
  {"name": "beam", "position": [-4, 2.6, -1], "rotation": [0, 90, 0],
   "components": [{"type": "LaserBeam", "fields": {"maxLength": 8, "width": 0.25, "pulse": 0,
                    "color": [0.1, 0.4, 1, 1], "coreColor": [0.7, 0.9, 1, 1]}}]}
]})";

// What the display child does: draw, save, check. Runs only where a display exists.
void DrawAndCheck() {
  testing::TestWorld tw(1.0f / 30.0f);
  RegisterRenderTypes();
  RegisterFxTypes();
  WindowOptions options;
  options.width = 960;
  options.height = 540;
  RenderSystem* rs = RenderSystem::CreateWindowed(tw.world(), options);
  ASSERT_NE(rs, nullptr) << "no window or GLES 3.0 context on this display";
  const std::vector<GameObject*> objects = tw.Load(kScene);

  UiTexture blue;
  blue.width = blue.height = 2;
  blue.rgba = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  SetUiDrawProvider([&](UiDrawList& out) {
    UiQuad plain;
    plain.min = {10, 10};
    plain.max = {110, 60};
    plain.color = Color(0, 1, 0, 1);
    out.quads.push_back(plain);
    UiQuad textured;
    textured.min = {static_cast<float>(out.screenWidth - 110), 10};
    textured.max = {static_cast<float>(out.screenWidth - 10), 60};
    textured.texture = &blue;
    out.quads.push_back(textured);
  });
  tw.Step(3);
  ASSERT_EQ(rs->stats().framesDrawn, 3);

  const std::string path = (std::filesystem::temp_directory_path() /
                            ("skyhook_render_test_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(SaveScreenshot(path));
  // Set SKYHOOK_RENDER_TEST_OUT to a file name to keep a copy for looking at.
  if (const char* keep = std::getenv("SKYHOOK_RENDER_TEST_OUT")) {
    EXPECT_TRUE(SaveScreenshot(keep));
  }
  SetUiDrawProvider(nullptr);
  skyhook_test::Picture pic = skyhook_test::ReadPicture(path);
  std::filesystem::remove(path);
  ASSERT_EQ(pic.w, 960);
  ASSERT_EQ(pic.h, 540);

  // The box fills the middle of the view.
  const uint8_t* centre = pic.At(480, 270);
  EXPECT_GT(centre[0], 120) << "centre is not red";
  EXPECT_LT(centre[1], 60);
  EXPECT_LT(centre[2], 60);

  // The UI quads sit where the draw list put them (top-left origin), over the scene.
  const uint8_t* green = pic.At(60, 35);
  EXPECT_EQ(green[0], 0);
  EXPECT_EQ(green[1], 255);
  EXPECT_EQ(green[2], 0);
  const uint8_t* textured = pic.At(960 - 60, 35);
  EXPECT_EQ(textured[0], 0);
  EXPECT_EQ(textured[1], 0);
  EXPECT_EQ(textured[2], 255);

  // The beam glows where the camera projects its middle (screen y counts from the bottom).
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Vec3 mid = cam->WorldToScreenPoint(Vec3(-2.5f, 2.6f, -1));
  const uint8_t* beam = pic.At(static_cast<int>(mid.x), 540 - 1 - static_cast<int>(mid.y));
  EXPECT_GT(beam[2], 150) << "no bright blue beam at " << mid.x << ", " << mid.y;
  EXPECT_GT(beam[2], beam[0]);

  // Not a blank frame: background, ground, box faces, beam and UI give many colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < pic.h; y += 7)
    for (int x = 0; x < pic.w; x += 7) {
      const uint8_t* p = pic.At(x, y);
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 20u);
  const uint8_t* sky = pic.At(480, 5);
  EXPECT_NEAR(sky[0], 26, 2) << "background colour of the camera";

  // The game asks for another resolution: the window follows (windowed on the desktop).
  Screen::SetResolution(800, 450, true);
  tw.Step(2);
  EXPECT_EQ(Camera::pixelWidth(), 800);
  EXPECT_EQ(Camera::pixelHeight(), 450);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(rs->ReadLastFrame(w, h, rgba));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 450);
  EXPECT_EQ(SDL_GetWindowFlags(rs->window()->sdlWindow()) & SDL_WINDOW_FULLSCREEN, 0u);

  // At 0.7 of the window the world is drawn smaller and scaled up to the whole frame; the UI
  // stays sharp at full size.
  RenderQuality low;
  low.renderScale = 0.7f;
  low.governor = false;
  rs->SetQuality(low);
  SetUiDrawProvider([](UiDrawList& out) {
    UiQuad plain;
    plain.min = {10, 10};
    plain.max = {110, 60};
    plain.color = Color(0, 1, 0, 1);
    out.quads.push_back(plain);
  });
  tw.Step(2);
  ASSERT_TRUE(rs->ReadLastFrame(w, h, rgba));
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 450);
  auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
  EXPECT_GT(at(400, 225)[0], 120) << "the box still fills the middle";
  EXPECT_LT(at(400, 225)[1], 60);
  EXPECT_NEAR(at(400, 4)[0], 26, 3) << "the background reaches the top edge";
  EXPECT_NEAR(at(795, 445)[0], at(790, 440)[0], 40) << "the scaled view reaches the far corner";
  // (100, 50) lies inside the quad, but outside it if the quad were shrunk with the world.
  EXPECT_EQ(at(100, 50)[1], 255) << "UI quads are drawn at full size, not scaled";
  EXPECT_EQ(at(112, 35)[1], at(400, 4)[1]) << "and end where the draw list says";
  if (const char* keep = std::getenv("SKYHOOK_RENDER_TEST_SCALED_OUT")) {
    EXPECT_TRUE(SaveScreenshot(keep));
  }
  SetUiDrawProvider(nullptr);

  // Each way of shading builds its own shader: every shadow level with every kind of fog, lit
  // and unlit, with a texture and without, draws the box as it should.
  low.renderScale = 1.0f;
  GameObject* box = objects[3];
  Material& paint = *box->GetComponent<MeshRenderer>()->sharedMaterial;
  RenderSettings* settings = objects[2]->GetComponent<RenderSettings>();
  settings->fogColor = Color(0, 0, 1, 1);
  settings->fogDensity = 0.3f;  // about 6 m to the box: mostly fog in every mode
  settings->fogStartDistance = 0;
  settings->fogEndDistance = 7;
  auto middle = [&] {
    tw.Step(1);
    EXPECT_TRUE(rs->ReadLastFrame(w, h, rgba));
    return Color(at(w / 2, h / 2)[0], at(w / 2, h / 2)[1], at(w / 2, h / 2)[2], 255);
  };
  for (int shadows = 0; shadows <= 2; ++shadows) {
    low.shadows = shadows;
    rs->SetQuality(low);
    for (int fog = 0; fog <= 3; ++fog) {
      SCOPED_TRACE("shadows " + std::to_string(shadows) + ", fog mode " + std::to_string(fog));
      settings->fog = fog > 0;
      if (fog > 0) settings->fogMode = static_cast<FogMode>(fog);
      paint.unlit = false;
      const Color lit = middle();
      if (fog == 0) {
        EXPECT_GT(lit.r, 120);
        EXPECT_LT(lit.b, 60);
      } else {
        EXPECT_GT(lit.b, 150) << "the fog's colour";
        EXPECT_LT(lit.r, 80);
      }
      paint.unlit = true;
      EXPECT_NEAR(middle().r, 230, 2) << "unlit: the colour as it is, neither lit nor fogged";
    }
  }
  paint.texture = SolidTexture(2, 2, 128, 128, 128);
  EXPECT_NEAR(middle().r, 115, 3) << "unlit and textured: the colour times the texture";
  paint.unlit = false;
  settings->fog = false;
  EXPECT_GT(middle().r, 40) << "lit and textured";
}

TEST(RenderDisplay, DrawsTheSceneTheUiAndEffectsIntoTheScreenshot) {
  if (!NeedsVirtualDisplay(kChildFlag)) {
    DrawAndCheck();
    return;
  }
  if (!XvfbAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
  int status = RerunSelfUnderXvfb({"--gtest_filter=RenderDisplay.DrawsTheSceneTheUiAndEffectsIntoTheScreenshot"},
                                  kChildFlag);
  EXPECT_EQ(status, 0) << "the test failed on the virtual display (its output is above)";
}

TEST(RenderDisplay, HeadlessScreenshotIsRefused) {
  testing::TestWorld tw;
  RegisterRenderTypes();
  RenderSystem& rs = RenderSystem::Of(tw.world());
  EXPECT_TRUE(rs.headless());
  tw.Step();
  if (RenderSystem::Windowed() == nullptr) {
    EXPECT_FALSE(SaveScreenshot("unused.png"));
  }
  EXPECT_FALSE(std::filesystem::exists("unused.png"));
}

}  // namespace
}  // namespace engine
