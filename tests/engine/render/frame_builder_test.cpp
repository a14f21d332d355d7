/*
 * Builds frames from small scenes and reads the resulting FrameData, without making a window.
 * Renderers are culled by view and distance and gathered into opaque and transparent batches, with
 * effects and UI quads beside them. Distances count from the fixture's camera at z = -10, which
 * looks along +Z, so a box at z = 30 is 40 m away. A test finishes reading one frame before it
 * builds the next.
 */
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

// Screen size and UI provider are static state outside the world, so TearDown puts both back; a
// provider left set would draw into the next test's frame.
class FrameBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    RegisterFxTypes();
    Camera::SetScreenSize(960, 540);
    GameObject* go = tw.Create("camera");
    go->tag = "MainCamera";
    go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 0, -10});
    box = BuiltinMesh("box");
    red = std::make_shared<Material>(Color::Red());
  }
  void TearDown() override {
    Camera::SetScreenSize(0, 0);
    SetUiDrawProvider(nullptr);
  }
  // The position is local: with a parent it is relative to that parent, without one it is the
  // world position. The renderer is returned so a test can swap its mesh or switch it off before
  // Build().
  MeshRenderer* AddBox(const Vec3& at, std::shared_ptr<Material> m, Transform* parent = nullptr) {
    GameObject* go = tw.Create("box", parent);
    go->transform()->SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = box;
    r->sharedMaterial = std::move(m);
    return r;
  }
  const FrameData& Build() { return RenderSystem::Of(tw.world()).BuildFrame(); }

  testing::TestWorld tw;
  std::shared_ptr<Mesh> box;
  std::shared_ptr<Material> red;
};

TEST_F(FrameBuilderTest, CopiesOfOneMeshAreOneBatchWhateverTheirColour) {
  // Odd boxes share red and the 150 even ones get a green material of their own, so 151 material
  // objects must still end in one batch, with the colour held per instance. The grid covers x -10
  // to 9 and y -7 to 7, 30 m ahead, so that nothing is culled.
  for (int i = 0; i < 300; ++i)
    AddBox({(i % 20) - 10.0f, (i / 20) - 7.0f, 20}, i % 2 ? red : std::make_shared<Material>(Color::Green()));
  const FrameData& f = Build();
  ASSERT_EQ(f.opaque.size(), 1u);
  EXPECT_EQ(f.opaque[0].instances.size(), 300u);
  EXPECT_EQ(f.visibleRenderers, 300);
}

TEST_F(FrameBuilderTest, TexturesTransparencyAndMeshesSplitBatches) {
  AddBox({0, 0, 0}, red);
  auto textured = std::make_shared<Material>();
  textured->texture = SolidTexture(2, 2, 10, 20, 30);
  AddBox({1, 0, 0}, textured);
  AddBox({2, 0, 0}, std::make_shared<Material>(Color(1, 1, 1, 0.5f)));
  MeshRenderer* ball = AddBox({3, 0, 0}, red);
  ball->mesh = BuiltinMesh("sphere");
  const FrameData& f = Build();
  EXPECT_EQ(f.opaque.size(), 3u);
  ASSERT_EQ(f.transparent.size(), 1u);
  EXPECT_EQ(f.transparent[0].instances[0].color.a, 0.5f);
}

TEST_F(FrameBuilderTest, WhatTheCameraCannotSeeIsLeftOut) {
  // With shadows on, a box out of view may be kept as a shadow caster and would not count as
  // culled.
  tw.Create("sun")->AddComponent<Light>()->shadows = false;
  AddBox({0, 0, 10}, red);
  AddBox({0, 0, -30}, red);  // behind the camera
  AddBox({500, 0, 10}, red);  // far off to the side
  const FrameData& f = Build();
  ASSERT_EQ(f.opaque.size(), 1u);
  EXPECT_EQ(f.opaque[0].instances.size(), 1u);
  EXPECT_EQ(f.culledRenderers, 2);
}

TEST_F(FrameBuilderTest, OpaqueCopiesInABatchAreDrawnNearestFirst) {
  // Depths along the view, gathered out of order; a second mesh's batch interleaved.
  const float zs[] = {40, 5, 25, 12, 60};
  // Boxes go in as 40, 5, 25, 12, 60 and spheres in the reverse order, so neither batch is sorted
  // by accident and both must come out alike.
  for (int i = 0; i < 5; ++i) {
    AddBox({0, 0, zs[i]}, std::make_shared<Material>(Color(zs[i] / 100.0f, 0, 0, 1)));
    AddBox({1, 0, zs[4 - i]}, red)->mesh = BuiltinMesh("sphere");
  }
  auto depths = [](const MeshBatch& b) {
    std::vector<float> out;
    for (const InstanceData& i : b.instances) out.push_back(i.model[3].z);
    return out;
  };
  const FrameData& f = Build();
  ASSERT_EQ(f.opaque.size(), 2u);
  EXPECT_EQ(depths(f.opaque[0]), (std::vector<float>{5, 12, 25, 40, 60}));
  EXPECT_EQ(depths(f.opaque[1]), (std::vector<float>{5, 12, 25, 40, 60}));
  EXPECT_FLOAT_EQ(f.opaque[0].instances[0].color.r, 0.05f) << "colours travel with their copies";

  // From the far side looking back, the order turns round: it is depth in the view, not z.
  Transform* cam = Camera::main()->transform();
  cam->SetPosition({0, 0, 80});
  // From z = 80 looking towards -Z, the box at 60 is 20 m away and the one at 5 is 75 m away.
  cam->SetRotation(math::Euler(0, 180, 0));
  const FrameData& back = Build();
  ASSERT_EQ(back.opaque.size(), 2u);
  EXPECT_EQ(depths(back.opaque[0]), (std::vector<float>{60, 40, 25, 12, 5}));
}

TEST_F(FrameBuilderTest, NothingFartherThanTheDrawDistanceIsDrawnOrCastsShadows) {
  // Shadows are on so that the box behind the camera is dropped for its distance and not merely
  // for being out of view.
  tw.Create("sun")->AddComponent<Light>()->shadows = true;
  RenderSystem& rs = RenderSystem::Of(tw.world());
  RenderQuality q;
  q.drawDistance = 50;
  rs.SetQuality(q);
  AddBox({0, 0, 30}, red);   // 40 m away: drawn
  AddBox({0, 0, 70}, red);   // 80 m: too far
  AddBox({0, 0, -70}, red);  // 60 m behind: too far even to cast a shadow into the view
  // A long wall whose centre is 100 m off but whose near end is within reach.
  AddBox({0, 0, 90}, red)->transform()->SetLocalScale(Vec3(1, 1, 100));
  const FrameData& f = Build();
  ASSERT_EQ(f.opaque.size(), 1u);
  std::vector<float> drawn;
  for (const InstanceData& i : f.opaque[0].instances) drawn.push_back(i.model[3].z);
  // The wall appears by its centre, 90. A unit box scaled to 100 along z spans 40 to 140, so its
  // near end is 50 m from the camera, just at the limit: reach is judged by the bounds, not by the
  // centre.
  EXPECT_EQ(drawn, (std::vector<float>{30, 90}));
  EXPECT_EQ(f.culledRenderers, 2);
  EXPECT_FLOAT_EQ(f.drawDistance, 50);

  q.drawDistance = 400;
  rs.SetQuality(q);
  EXPECT_EQ(Build().visibleRenderers, 4) << "all within reach: the box behind casts into the shadow area";
}

TEST_F(FrameBuilderTest, ShadowLevelsAndRenderScaleReachTheFrame) {
  tw.Create("sun")->AddComponent<Light>()->shadows = true;
  AddBox({0, 0, 10}, red);
  RenderSystem& rs = RenderSystem::Of(tw.world());
  struct Case {
    int shadows;
    float scale;
    bool drawsShadows;
    int mapSize;
    bool singleTap;
  };
  // One RenderSystem takes the cases in turn, so each must overwrite what the last one set: level
  // 0 has to bring the map size from 512 back to 0 and single tap back to false.
  for (const Case& c : {Case{2, 1.0f, true, 1024, false}, Case{1, 0.7f, true, 512, true}, Case{0, 0.5f, false, 0, false}}) {
    RenderQuality q;
    q.shadows = c.shadows;
    q.renderScale = c.scale;
    rs.SetQuality(q);
    const FrameData& f = Build();
    EXPECT_EQ(f.shadows, c.drawsShadows) << "shadows " << c.shadows;
    EXPECT_EQ(f.shadowMapSize, c.mapSize);
    EXPECT_EQ(f.shadowSingleTap, c.singleTap);
    EXPECT_FLOAT_EQ(f.renderScale, c.scale);
    EXPECT_EQ(f.width, 960) << "the frame keeps the window's size; the backend scales";
  }
}

TEST_F(FrameBuilderTest, ChildrenDrawAtTheirWorldPose) {
  GameObject* hips = tw.Create("hips");
  hips->transform()->SetPosition({0, 1, 5});
  hips->transform()->SetRotation(math::Euler(0, 90, 0));
  hips->transform()->SetLocalScale(Vec3(2));
  // The offset (0, 0, 1) is doubled and turned onto +X, then moved by the parent's position: (2,
  // 0, 0) + (0, 1, 5) = (2, 1, 5).
  MeshRenderer* arm = AddBox({0, 0, 1}, red, hips->transform());
  const FrameData& f = Build();
  ASSERT_EQ(f.opaque.size(), 1u);
  const Mat4& m = f.opaque[0].instances[0].model;
  // Local +Z of a parent turned 90° right points along +X, scaled by 2.
  EXPECT_NEAR(m[3].x, 2.0f, 1e-4f);
  EXPECT_NEAR(m[3].y, 1.0f, 1e-4f);
  EXPECT_NEAR(m[3].z, 5.0f, 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(m[0])), 2.0f, 1e-4f);
  EXPECT_NEAR(arm->worldBounds().size().x, 2.0f, 1e-4f);
}

TEST_F(FrameBuilderTest, DisabledRenderersInactiveObjectsAndEmptyMeshesDrawNothing) {
  AddBox({0, 0, 0}, red)->SetEnabled(false);
  AddBox({0, 0, 0}, red)->gameObject()->SetActive(false);
  AddBox({0, 0, 0}, red)->mesh.reset();
  AddBox({0, 0, 0}, nullptr);  // no material: drawn white
  const FrameData& f = Build();
  ASSERT_EQ(f.opaque.size(), 1u);
  EXPECT_EQ(f.opaque[0].instances.size(), 1u);
  EXPECT_EQ(f.opaque[0].instances[0].color, Color::White());
}

TEST_F(FrameBuilderTest, WithoutAMainCameraOnlyTheUiIsDrawn) {
  // The camera component stays enabled; losing the tag is enough for the frame to have no camera.
  Camera::main()->gameObject()->tag = "Untagged";
  AddBox({0, 0, 0}, red);
  SetUiDrawProvider([](UiDrawList& out) {
    UiQuad q;
    q.max = {static_cast<float>(out.screenWidth), 10};
    out.quads.push_back(q);
  });
  const FrameData& f = Build();
  EXPECT_FALSE(f.hasCamera);
  EXPECT_TRUE(f.opaque.empty());
  ASSERT_EQ(f.ui.quads.size(), 1u);
  EXPECT_EQ(f.ui.quads[0].max.x, 960.0f) << "the UI is told the frame size";
}

// A cut-scene's camera of a higher depth covers the main camera while it is on; one of the
// same depth, or switched off, does not.
TEST_F(FrameBuilderTest, ACameraOfAHigherDepthIsDrawnInPlaceOfTheMainOne) {
  GameObject* shot = tw.Create("shot");
  shot->transform()->SetPosition({0, 50, -40});
  auto* camera = shot->AddComponent<Camera>();
  EXPECT_EQ(Build().cameraPosition, Camera::main()->transform()->position()) << "the same depth";
  camera->depth = 1;
  EXPECT_EQ(Build().cameraPosition, Vec3(0, 50, -40));
  EXPECT_EQ(Camera::drawn(), camera);
  shot->SetActive(false);
  EXPECT_EQ(Build().cameraPosition, Camera::main()->transform()->position()) << "switched off";
}

TEST_F(FrameBuilderTest, LinesAndParticlesBecomeCameraFacingTriangles) {
  auto* line = tw.Create("rope")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
  line->startWidth = 0.2f;
  line->endWidth = 0.1f;
  GameObject* fx = tw.Create("sparks");
  // The system is set up while its object is inactive, so it starts with these values when
  // switched on. A rate of 0 leaves the burst as the source of particles, which makes the count
  // exactly 4.
  fx->SetActive(false);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->emissionRate = 0;
  ps->burstCount = 4;
  ps->startSpeed = 0;
  ps->additive = true;
  fx->SetActive(true);
  tw.Step();
  const FrameData& f = Build();
  ASSERT_EQ(f.effects.size(), 2u);
  // The count is in vertices: 2 segments of 2 triangles give 12, and 4 quads of 6 vertices give
  // 24.
  EXPECT_EQ(f.effects[0].count, 12u) << "two segments, two triangles each";
  EXPECT_EQ(f.effects[1].count, 24u) << "four particles, one quad each";
  EXPECT_EQ(f.effects[1].blend, BlendMode::Additive);
  // The ribbon lies across the view: its first edge spans the start width along X.
  const EffectVertex& a = f.effectVertices[0];
  const EffectVertex& b = f.effectVertices[1];
  EXPECT_NEAR(glm::distance(a.position, b.position), 0.2f, 1e-5f);
  EXPECT_NEAR(std::fabs(a.position.x - b.position.x), 0.2f, 1e-5f);
}

TEST_F(FrameBuilderTest, TexturesLoadFromContentAndBrokenOnesAreRefused) {
  auto oldRoot = Content::Root();
  Content::SetRoot(std::filesystem::path(SKYHOOK_TEST_FIXTURES) / "content");
  auto t = LoadTextureFile("textures/checker.png");
  EXPECT_EQ(t->width, 2);
  // 2 x 2 pixels of 4 bytes make 16, and byte 4 is the red of the second pixel.
  EXPECT_EQ(t->rgba.size(), 16u);
  EXPECT_EQ(t->rgba[4], 0);  // second pixel black
  EXPECT_THROW(LoadTextureFile("textures/broken.png"), DataError);
  Content::SetRoot(oldRoot);
}

}  // namespace
}  // namespace engine
