/*
 * These tests check raycasts, sphere casts, linecasts and sphere overlaps against small scenes
 * whose hit distances can be worked out by hand. Most share one row of boxes along +Z and add a
 * collider or two of their own. They cover the filters (layer mask, range, triggers), queries that
 * start inside a collider, one-sided meshes and the order of results. One test changes static
 * colliders after they are placed and steps the world before asking again, since that is when a
 * change must show.
 */
#include <cmath>
#include <functional>

#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

using Q = QueryTriggerInteraction;

// Three static unit boxes in a row on the Z axis, on layers 8, 9 and 0. Each reaches 0.5 either
// side of its centre, so a ray from the origin along +Z meets their faces at 4.5, 9.5 and 14.5.
// The distances expected below rest on these numbers.
class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    Box("near", {0, 0, 5}, Vec3(1), 8);
    Box("middle", {0, 0, 10}, Vec3(1), 9);
    Box("far", {0, 0, 15}, Vec3(1), 0);
  }
};

TEST_F(QueryTest, RayHitsTheNearestColliderTheMaskAndRangeAllow) {
  struct Case {
    LayerMask mask;
    float maxDistance;
    Q triggers;
    const char* expected;  // "" for no hit
    float distance;
  };
  // Its front face is at 2 - 0.1 = 1.9, ahead of "near" and on the same layer, so only the trigger
  // setting tells the two apart.
  Box("veil", {0, 0, 2}, Vec3(4, 4, 0.2f), 8, /*trigger=*/true);
  // Excluding layer 8 drops both "veil" and "near", leaving "middle". The case limited to 4 m ends
  // before the face of "near" at 4.5, and nothing is on layer 3.
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, Physics::kInfinity, Q::UseGlobal, "veil", 1.9f},
      {Physics::kDefaultRaycastLayers, Physics::kInfinity, Q::Ignore, "near", 4.5f},
      {LayerMask(~(1u << 8)), Physics::kInfinity, Q::UseGlobal, "middle", 9.5f},
      {LayerMask(1u << 0), Physics::kInfinity, Q::UseGlobal, "far", 14.5f},
      {LayerMask(1u << 8), 4.0f, Q::Ignore, "", 0},
      {LayerMask(1u << 3), Physics::kInfinity, Q::UseGlobal, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must still come out in world units, not in
    // multiples of it.
    bool any = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(any, *c.expected != '\0');
    if (!any) continue;
    EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z = 0 and runs along +Z, so the hit's z equals its distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.transform.get(), hit.collider->transform());
  }
}

// A static collider changed after it was placed is found where it went from the next step on,
// however it was changed; one that is gone is not found, and nothing is left behind.
TEST_F(PhysicsTest, StaticCollidersChangedAfterPlacingAreFoundWhereTheyWentTheStepAfter) {
  struct Case {
    const char* name;
    std::function<void(GameObject* box, GameObject* parent, GameObject* other)> change;
    LayerMask mask;
    float top;  // where a ray from above meets it; NAN: nothing there
  };
  World& w = tw.world();
  // The unit box starts at y = 0, so its top is its new height plus 0.5: moved up 3, it is met at
  // 3.5. Reparenting with false keeps the local position, zero here, so the box jumps to "other"
  // at y = 4 and its top is at 4.5. A parent scale of 3 stretches the half height to 1.5.
  const Case cases[] = {
      {"moved", [](GameObject* b, GameObject*, GameObject*) { b->transform()->SetPosition(b->transform()->position() + Vec3(0, 3, 0)); },
       Physics::kDefaultRaycastLayers, 3.5f},
      {"parent moved", [](GameObject*, GameObject* p, GameObject*) { p->transform()->Translate({0, 2, 0}); },
       Physics::kDefaultRaycastLayers, 2.5f},
      {"reparented", [](GameObject* b, GameObject*, GameObject* o) { b->transform()->SetParent(o->transform(), false); },
       Physics::kDefaultRaycastLayers, 4.5f},
      {"parent rescaled", [](GameObject*, GameObject* p, GameObject*) { p->transform()->SetLocalScale({1, 3, 1}); },
       Physics::kDefaultRaycastLayers, 1.5f},
      {"relayered, old layer", [](GameObject* b, GameObject*, GameObject*) { b->layer = 9; }, LayerMask(1u << 0), NAN},
      {"relayered, new layer", [](GameObject* b, GameObject*, GameObject*) { b->layer = 9; }, LayerMask(1u << 9), 0.5f},
      {"destroyed", [&w](GameObject* b, GameObject*, GameObject*) { w.Destroy(b); }, Physics::kDefaultRaycastLayers, NAN},
      {"moved, then destroyed at once",
       [&w](GameObject* b, GameObject*, GameObject*) {
         // Moved and destroyed with no step in between, so the next step must cope with a change
         // to a box that no longer exists.
         b->transform()->Translate({0, 1, 0});
         w.DestroyImmediate(b);
       },
       Physics::kDefaultRaycastLayers, NAN},
      {"parent moved, then destroyed at once",
       [&w](GameObject*, GameObject* p, GameObject*) {
         p->transform()->Translate({0, 1, 0});
         w.DestroyImmediate(p);
       },
       Physics::kDefaultRaycastLayers, NAN},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Most cases leave their box behind; 10 units of spacing keep it out of the later rays.
    x += 10;
    GameObject* parent = Object("parent", {x, 0, 0});
    GameObject* other = Object("other", {x, 4, 0});
    GameObject* box = Box("box", {x, 0, 0});
    box->transform()->SetParent(parent->transform());
    // Places the box first, so that the change below is made to a collider already in the physics
    // world.
    tw.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    c.change(box, parent, other);
    tw.Step();
    const bool any = Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit, Physics::kInfinity, c.mask);
    // NAN has to be tested with isnan, as it compares unequal even to itself.
    ASSERT_EQ(any, !std::isnan(c.top));
    if (any) {
      EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
    }
    tw.Step();  // and nothing goes wrong a step later
  }
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
  // Spans -1.5 to 1.5 on each axis, so it holds the ray's origin; from z = -5 its face is 3.5
  // away.
  Box("around", {0, 0, 0}, Vec3(3));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "near");
  // From outside the same box is hit on its face.
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "around");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

  // "around" is left out here too. The expected order is nearest first, which for these boxes is
  // also the order of creation.
  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll({0, 0, 0}, {0, 0, 1})) names.push_back(h.collider->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"near", "middle", "far"}));
}

TEST_F(QueryTest, SphereCastFindsWhatTheRayMissesAndPassesThroughWhatItStartsIn) {
  // Spans x from 0.3 to 1.3, so a ray at x = 0 misses it but a ball of radius 0.5 does not.
  Box("side", {0.8f, 0, 3}, Vec3(1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "near");

  // At contact the edge is 0.3 to the side of the ball's centre, so it lies sqrt(0.5² - 0.3²) =
  // 0.4 ahead of it, and 2.5 - 0.4 gives 2.1.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "side");
  // The ball first meets the box's near edge at x = 0.3, z = 2.5: its centre is then at z = 2.1.
  EXPECT_NEAR(hit.distance, 2.1f, 0.05f);  // box edges are rounded by a few cm
  EXPECT_NEAR(hit.point.z, 2.5f, 0.05f);

  // Starting inside "side" the ball passes through it and goes on to "near".
  ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 3}, 0.2f, {-0.16f, 0, 0.4f}, hit));
  // Over the 1.5 from z = 3 to the face of "near", the path drifts 0.6 sideways, from x = 0.8 to
  // 0.2, which is within the box's half width.
  EXPECT_EQ(hit.collider->gameObject()->name, "near");
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 1.5f));
}

TEST_F(QueryTest, LinecastStopsAtTheEnd) {
  RaycastHit hit;
  // Ends 0.1 short of the face of "near".
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}));
  // Runs towards -Z, so it meets the back face of "far" at z = 15.5, whose normal points along +Z.
  ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 12}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "far");
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
}

TEST_F(QueryTest, MeshIsHitFromItsFrontOnly) {
  auto quad = std::make_shared<CollisionMesh>();
  // For each triangle, (second - first) × (third - first) points along +Y, which makes the top the
  // front. Reversing the index order would turn the floor over.
  quad->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
  quad->triangles = {{0, 1, 2}, {0, 2, 3}};  // facing up
  Object("floor", {0, -1, 0})->AddComponent<MeshCollider>()->SetMesh(quad);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 3, 2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "floor");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({2, -3, 2}, {0, 1, 0}));
}

// The same scene, built twice, lists its colliders in the order they were created.
std::vector<std::string> OverlapNames() {
  engine::testing::TestWorld tw(0.02f);
  RegisterPhysicsTypes();
  // The names are in neither alphabetical nor positional order, so sorting by either would show up
  // in the result.
  const char* names[] = {"e", "b", "a", "d", "c"};
  const float xs[] = {2.0f, -1.0f, 0.5f, -2.0f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    GameObject* go = tw.Create(names[i]);
    go->transform()->SetPosition({xs[i], 0, 0});
    go->AddComponent<SphereCollider>()->SetRadius(0.4f);
  }
  GameObject* outside = tw.Create("outside");
  outside->transform()->SetPosition({9, 0, 0});
  outside->AddComponent<SphereCollider>();
  tw.Step(2);
  std::vector<std::string> out;
  for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 2.0f)) out.push_back(c->gameObject()->name);
  return out;
}

TEST(OverlapSphereTest, OrderIsCreationOrderFromRunToRun) {
  const std::vector<std::string> expected{"e", "b", "a", "d", "c"};
  EXPECT_EQ(OverlapNames(), expected);
  // The second call builds a new world, so an order that hung on memory addresses or leftover
  // state could differ.
  EXPECT_EQ(OverlapNames(), expected);
}

TEST_F(QueryTest, OverlapSphereHonoursMaskAndTriggers) {
  Box("zone", {0, 0, 6}, Vec3(2), 8, /*trigger=*/true);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name);
    return out;
  };
  using V = std::vector<std::string>;
  // The sphere spans z from 4.5 to 6.5, reaching "near" and "zone" (5 to 7) but not "middle",
  // which starts at 9.5. That is why the layer 9 query below finds nothing.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5.5f}, 1.0f)), (V{"near", "zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5.5f}, 1.0f, Physics::kAllLayers, Q::Ignore)), (V{"near"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5.5f}, 1.0f, LayerMask(1u << 9))), (V{}));
}

}  // namespace
}  // namespace engine::physics_test
