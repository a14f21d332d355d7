/*
 * Loads MeshRenderers from scene text and checks who holds which Material. Renderers naming the
 * same material file share one object, while a material written inline in the scene belongs to its
 * renderer. A change through sharedMaterial is thus seen by the other holders, and material()
 * gives a renderer a copy of its own. Broken fields must make the load throw a DataError that
 * names the scene and the cause.
 */
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    oldRoot = Content::Root();
    Content::SetRoot(std::filesystem::path(SKYHOOK_TEST_FIXTURES) / "content");
    // Cached assets would outlive a change of content root, and a test that recolours a shared
    // material would leave it so for the next one; hence the clearing both before and after a
    // test.
    AssetLoaders::ClearCache();
  }
  void TearDown() override {
    Content::SetRoot(oldRoot);
    AssetLoaders::ClearCache();
  }
  std::vector<MeshRenderer*> LoadCars() {
    tw.Load(R"({"objects": [
      {"name": "car1", "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "sharedMaterial": "materials/burnt.json"}}]},
      {"name": "car2", "components": [{"type": "MeshRenderer", "fields": {"mesh": "meshes/wedge.json", "sharedMaterial": "materials/burnt.json"}}]},
      {"name": "car3", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "sharedMaterial": {"color": [0, 0, 1, 0.5]}}}]}
    ]})");
    // The tests index this result, relying on car1, car2 and car3 coming back in document order.
    return tw.world().FindObjectsOfType<MeshRenderer>();
  }
  std::filesystem::path oldRoot;
  testing::TestWorld tw;
};

TEST_F(MaterialTest, AFileIsSharedAndAnInlineMaterialIsItsOwn) {
  auto r = LoadCars();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0]->sharedMaterial, r[1]->sharedMaterial);
  EXPECT_EQ(r[0]->sharedMaterial->assetPath, "materials/burnt.json");
  EXPECT_EQ(r[0]->sharedMaterial->color, Color(0.1f, 0.08f, 0.07f, 1));
  EXPECT_TRUE(r[2]->sharedMaterial->transparent());
  EXPECT_EQ(r[1]->mesh->triangleCount(), 2);
}

TEST_F(MaterialTest, ChangingASharedMaterialChangesEveryHolderAndSwappingOnlyOne) {
  auto r = LoadCars();
  r[0]->sharedMaterial->color = Color::Green();
  EXPECT_EQ(r[1]->sharedMaterial->color, Color::Green());

  auto chrome = std::make_shared<Material>(Color(0.8f, 0.8f, 0.9f, 1));
  r[1]->SetSharedMaterial(chrome);
  EXPECT_EQ(r[1]->sharedMaterial->color, chrome->color);
  EXPECT_EQ(r[0]->sharedMaterial->color, Color::Green());

  // What the renderer would draw this frame follows the swap.
  Camera* cam = tw.Create("cam")->AddComponent<Camera>();
  cam->gameObject()->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  const FrameData& f = RenderSystem::Of(tw.world()).BuildFrame();
  bool sawChrome = false;
  // Batch order is of no concern here, so the whole opaque list is searched for the new colour.
  for (const MeshBatch& b : f.opaque)
    for (const InstanceData& i : b.instances) sawChrome |= i.color == chrome->color;
  EXPECT_TRUE(sawChrome);
}

TEST_F(MaterialTest, TheRenderersOwnMaterialLeavesTheSharedOneAlone) {
  auto r = LoadCars();
  // Taken before material() is called, so the checks below read the original whatever r[0] holds
  // by then.
  auto shared = r[0]->sharedMaterial;
  Material& own = r[0]->material();
  own.color = Color::Red();
  EXPECT_EQ(&r[0]->material(), &own) << "the copy is made once";
  EXPECT_EQ(shared->color, Color(0.1f, 0.08f, 0.07f, 1));
  EXPECT_EQ(r[1]->sharedMaterial->color, Color(0.1f, 0.08f, 0.07f, 1));
  EXPECT_TRUE(own.assetPath.empty());
}

// The fields text is pasted into the scene as JSON; the message is a part of the expected error
// text, not the whole of it.
struct BadField {
  const char* fields;
  const char* message;
};

class MaterialFieldErrors : public MaterialTest, public ::testing::WithParamInterface<BadField> {};

// In the colour case, 1e39 is valid JSON and fits a double, but exceeds the largest float, about
// 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaterialFieldErrors,
    ::testing::Values(BadField{R"({"mesh": "boxx"})", "unknown mesh 'boxx'"},
                      BadField{R"({"mesh": 3})", "expected a mesh name or file"},
                      BadField{R"({"mesh": "meshes/none.json"})", "meshes/none.json"},
                      BadField{R"({"sharedMaterial": {"colour": [1, 0, 0]}})", "\"colour\": unknown key"},
                      BadField{R"({"sharedMaterial": {"color": "red"}})", "\"color\""},
                      BadField{R"({"sharedMaterial": "materials/bad.json"})", "materials/bad.json"},
                      BadField{R"({"sharedMaterial": {"texture": "textures/none.png"}})", "textures/none.png"},
                      BadField{R"({"sharedMaterial": {"color": [1, 0, 1e39]}})", "\"color\": the number"},
                      BadField{R"({"sharedMaterial": {"texture": 7}})", "expected a texture path"}));

TEST_P(MaterialFieldErrors, RefuseTheSceneWithAClearMessage) {
  std::string doc = std::string(R"({"objects": [{"name": "car", "components": [{"type": "MeshRenderer", "fields": )") +
                    GetParam().fields + "}]}]}";
  try {
    tw.Load(doc, "scenes/street.json");
    // FAIL() returns from the test when the load is accepted; an exception of another type is not
    // caught here and also fails the test.
    FAIL() << "accepted";
  } catch (const DataError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("scenes/street.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
  EXPECT_EQ(tw.world().FindObjectOfType<MeshRenderer>(true), nullptr) << "nothing half-loaded";
}

}  // namespace
}  // namespace engine
