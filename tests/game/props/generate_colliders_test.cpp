// The collider tool: a mesh collider of its mesh for each active renderer whose object has no
// collider, one log line each, and the tool gone; taking colliders off walks what it found.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/props/generate_colliders.h"

namespace game {
namespace {
using namespace engine;

class ColliderTool : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAllTypes(); }
  GameObject* Piece(const char* name, Transform* parent, bool renderer = true) {
    GameObject* go = tw.Create(name, parent);
    if (renderer) go->AddComponent<MeshRenderer>()->mesh = primitives::Box();
    return go;
  }
  engine::testing::TestWorld tw{0.05f};
};

TEST_F(ColliderTool, GivesEachActiveRendererWithoutAColliderAMeshColliderOfItsMesh) {
  GameObject* root = Piece("Roof", nullptr);
  GameObject* vent = Piece("Vent", root->transform());
  GameObject* boxed = Piece("Boxed", root->transform());
  boxed->AddComponent<BoxCollider>();
  GameObject* hidden = Piece("Hidden", root->transform());
  hidden->SetActive(false);
  GameObject* bare = Piece("Bare", vent->transform(), false);
  Piece("Aerial", vent->transform());
  root->transform()->SetPosition({0, 10, 0});
  auto* tool = root->AddComponent<GenerateColliders>();
  Ref<GenerateColliders> ref(tool);

  LogSink::Clear();
  tool->GanerateColliders();
  EXPECT_EQ(LogSink::Texts(), (std::vector<std::string>{"Add MeshCollider To Object Named Roof",
                                                        "Add MeshCollider To Object Named Vent",
                                                        "Add MeshCollider To Object Named Aerial"}));
  EXPECT_FALSE(ref) << "the tool removes itself";
  EXPECT_EQ(boxed->GetComponents<Collider>().size(), 1u) << "a collider of its own already";
  EXPECT_FALSE(boxed->GetComponent<MeshCollider>());
  EXPECT_FALSE(hidden->GetComponent<Collider>());
  EXPECT_FALSE(bare->GetComponent<Collider>());
  auto* mesh = root->GetComponent<MeshCollider>();
  ASSERT_TRUE(mesh);
  ASSERT_TRUE(mesh->shape().mesh);
  EXPECT_EQ(mesh->shape().mesh->triangles.size(), 12u) << "the box's twelve triangles";

  // The new collider is solid: a ray down onto the roof stops on its top face.
  tw.Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.2f, 20, 0.1f}, {0, -1, 0}, hit, 30));
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-3);
}

TEST_F(ColliderTool, RemovesTheFirstColliderOfTheObjectOfEachColliderItFoundFirst) {
  GameObject* root = Piece("Block", nullptr);
  root->AddComponent<BoxCollider>();
  GameObject* twice = Piece("Twice", root->transform());
  twice->AddComponent<BoxCollider>();
  twice->AddComponent<MeshCollider>();
  GameObject* off = Piece("Off", root->transform());
  off->AddComponent<BoxCollider>()->SetEnabled(false);
  off->AddComponent<MeshCollider>();
  auto* tool = root->AddComponent<GenerateColliders>();
  Ref<GenerateColliders> ref(tool);

  tool->RemoveColliders();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(root->GetComponents<Collider>().empty());
  EXPECT_TRUE(twice->GetComponents<Collider>().empty()) << "both found, each the first in its turn";
  // Only its enabled mesh collider was found; the first of its object, the switched-off box, goes.
  ASSERT_EQ(off->GetComponents<Collider>().size(), 1u);
  EXPECT_TRUE(off->GetComponent<MeshCollider>());
}

}  // namespace
}  // namespace game
