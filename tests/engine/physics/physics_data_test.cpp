/*
 * These tests check that physics settings written as JSON reach the live objects, and that
 * malformed data is refused with an error saying where it went wrong. Scenes go through the
 * fixture's world, while meshes and the layer collision table are parsed directly. The layer names
 * and the collision table are set through static calls and outlive a test body. The names must
 * therefore be set before a table that uses them is parsed, and the table is reset after use.
 */
#include "engine/data/content.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

TEST_F(PhysicsTest, ScenesSetBodiesAndCollidersFromData) {
  auto roots = tw.Load(R"({"objects": [{"name": "hero", "components": [
      {"type": "Rigidbody", "fields": {"mass": 70, "drag": 0.5, "isKinematic": true,
                                        "constraints": ["FreezeRotationX", "FreezeRotationZ"]}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": 2, "center": [0, 0.9, 0]}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 3], "enabled": false}}]}]})");
  GameObject* hero = roots.at(0);
  auto* rb = hero->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 70);
  // 0.5 is exact in binary, so plain equality is enough here.
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  auto* capsule = hero->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_EQ(capsule->center(), Vec3(0, 0.9f, 0));
  auto* box = hero->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->isTrigger());
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(box->size(), Vec3(1, 2, 3));
  tw.Step();
  EXPECT_EQ(PhysicsWorld::Find(tw.world())->colliderCount(), 1u);  // the disabled box stays out
}

TEST_F(PhysicsTest, BadPhysicsDataIsRefusedWithItsName) {
  struct Case {
    const char* json;
    const char* message;
  };
  // An unknown flag name, a number where names are expected, and text where a number is expected.
  const Case scenes[] = {
      {R"({"objects": [{"name": "a", "components": [{"type": "Rigidbody", "fields": {"constraints": "FreezeEverything"}}]}]})",
       "FreezeEverything"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Rigidbody", "fields": {"constraints": 3}}]}]})",
       "constraint flags"},
      {R"({"objects": [{"name": "a", "components": [{"type": "CapsuleCollider", "fields": {"height": "tall"}}]}]})",
       "height"},
  };
  // `read` must throw a DataError that names `file` and holds the case's message.
  auto expectRefused = [](const Case& c, const char* file, const char* accepted, const auto& read) {
    SCOPED_TRACE(c.message);
    // A read that returns normally reaches ADD_FAILURE; an exception of another type is not caught
    // here and fails the test too.
    try {
      read();
      ADD_FAILURE() << accepted;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  };
  for (const Case& c : scenes) expectRefused(c, "bad.json", "loaded", [&] { tw.Load(c.json, "bad.json"); });

  // With three vertices the valid indices are 0 to 2, so 3 is out of range. 1e39 is a valid double
  // but exceeds the largest float, about 3.4e38.
  const Case meshes[] = {
      {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [[0, 1, 3]]})", "triangles[0]"},
      {R"({"vertices": [[0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [[0, 1, 2]]})", "vertices[0]"},
      {R"({"vertices": [], "triangles": []})", "no triangles"},
      {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1e39]], "triangles": [[0, 1, 2]]})", "vertices[2]"},
      {R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [[0, 1, 2.5]]})", "triangles[0]"},
  };
  for (const Case& c : meshes)
    expectRefused(c, "meshes/bad.json", "parsed",
                  [&] { CollisionMesh::Parse(Json::parse(c.json), "meshes/bad.json"); });
}

TEST_F(PhysicsTest, CollisionMatrixFromDataAndItsErrors) {
  // Layer numbers are the array positions, so "Ragdoll" is 12 and "Player" is 6.
  std::array<std::string, 32> names{};
  names[0] = "Default";
  names[12] = "Ragdoll";
  names[6] = "Player";
  Layers::SetNames(names);
  CollisionMatrix::Parse(Json::parse(R"({"ignore": [["Ragdoll", "Player"]]})"), "physics.json");
  // One listed pair must work in both orders, and a layer not paired with itself still collides
  // with itself.
  EXPECT_FALSE(CollisionMatrix::Collides(12, 6));
  EXPECT_FALSE(CollisionMatrix::Collides(6, 12));
  EXPECT_TRUE(CollisionMatrix::Collides(12, 12));

  // An unknown layer name, a pair with one name missing, and a misspelt key.
  for (const char* bad : {R"({"ignore": [["Ragdoll", "Nobody"]]})", R"({"ignore": [["Ragdoll"]]})",
                          R"({"ignored": []})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(CollisionMatrix::Parse(Json::parse(bad), "physics.json"), DataError);
    EXPECT_FALSE(CollisionMatrix::Collides(12, 6));  // the table is kept as it was
  }

  // Ignored layers pass through each other.
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->layer = 6;
  GameObject* limb = Ball("limb", {0, 1, 0});
  limb->layer = 12;
  Rigidbody* rb = Body(limb);
  // The floor's top is at y = 0, so a limb it held up would stay above that. Below -0.5 its centre
  // has passed the floor's middle.
  tw.Step(40);
  EXPECT_LT(rb->transform()->position().y, -0.5f);
  CollisionMatrix::Reset();

  // The game's own table loads.
  Content::SetRoot(std::getenv("SKYHOOK_CONTENT") ? std::getenv("SKYHOOK_CONTENT") : "content");
  // Names come before the table, which refers to layers by name.
  LoadLayerNames();
  ASSERT_TRUE(Content::Exists("physics.json"));
  EXPECT_NO_THROW(CollisionMatrix::Load());
  CollisionMatrix::Reset();
}

}  // namespace
}  // namespace engine::physics_test
