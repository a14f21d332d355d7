#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace engine::testing {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct Marker : Behaviour {};
struct OtherMarker : Behaviour {};

TEST(Ref, ReadsEmptyOnceTheObjectIsGoneAndNeverResurrects) {
  TestWorld tw;
  GameObject* a = tw.Create("a");
  Ref<GameObject> ra(a);
  Ref<Transform> rt(a->transform());
  Ref<Object> asObject = ra;
  EXPECT_TRUE(ra == asObject);
  DestroyImmediate(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rt);
  EXPECT_EQ(ra.get(), nullptr);
  // The slot is reused by the next object; the old handle must still miss.
  GameObject* b = tw.Create("b");
  EXPECT_FALSE(ra);
  EXPECT_TRUE(Ref<GameObject>(b));
  EXPECT_TRUE(Ref<GameObject>() == nullptr);
}

TEST(Transform, EulerConventions) {
  TestWorld tw;
  Transform* t = tw.Create()->transform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->forward(), {1, 0, 0});  // positive yaw turns +Z toward +X
  t->SetEulerAngles({90, 0, 0});
  ExpectNear(t->forward(), {0, -1, 0});  // positive pitch turns +Z toward -Y
  t->SetEulerAngles({0, 0, 90});
  ExpectNear(t->up(), {-1, 0, 0});  // positive roll turns +Y toward -X
  // z, then x, then y
  t->SetEulerAngles({30, 45, 60});
  Quat expected = math::AngleAxis(45, {0, 1, 0}) * math::AngleAxis(30, {1, 0, 0}) * math::AngleAxis(60, {0, 0, 1});
  EXPECT_LT(math::Angle(t->rotation(), expected), 0.01f);
  ExpectNear(t->eulerAngles(), {30, 45, 60}, 1e-2f);
  t->SetEulerAngles({-10, -20, 0});
  ExpectNear(t->eulerAngles(), {350, 340, 0}, 1e-2f);
  // A heading from atan2(dx, dz) matches the yaw that faces the point.
  t->SetPosition({0, 0, 0});
  t->LookAt(Vec3(3, 0, 4));
  EXPECT_NEAR(t->eulerAngles().y, std::atan2(3.0f, 4.0f) * kRad2Deg, 1e-2f);
}

TEST(Transform, ParentingKeepsOrDropsTheWorldPose) {
  TestWorld tw;
  Transform* parent = tw.Create("p")->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Transform* child = tw.Create("c")->transform();
  child->SetPosition({10, 0, 2});

  child->SetParent(parent, true);
  ExpectNear(child->position(), {10, 0, 2});
  ExpectNear(child->localPosition(), {-1, 0, 0});  // 2 m toward +Z is -X in the turned, doubled parent
  ExpectNear(child->lossyScale(), {1, 1, 1});

  Transform* other = tw.Create("o")->transform();
  other->SetLocalPosition({1, 0, 0});
  other->SetParent(parent, false);
  ExpectNear(other->localPosition(), {1, 0, 0});
  ExpectNear(other->position(), {10, 0, -2});

  ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
  EXPECT_EQ(parent->childCount(), 2u);
  EXPECT_EQ(parent->GetChild(0), child);
  other->SetSiblingIndex(0);
  EXPECT_EQ(parent->GetChild(0), other);
  EXPECT_EQ(parent->Find("c"), child);

  // A cycle is refused.
  parent->SetParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_TRUE(LogSink::Lines().back().level == LogLevel::Error);
}

// A watched transform is listed once for any change of its world pose or layer, through its
// ancestors too, and only while watched; nothing else is listed.
TEST(Transform, WatchedOnesAreListedOnceWhenTheirPoseOrLayerChanges) {
  TestWorld tw;
  World& w = tw.world();
  GameObject* root = tw.Create("root");
  GameObject* mid = tw.Create("mid", root->transform());
  GameObject* leaf = tw.Create("leaf", mid->transform());
  GameObject* other = tw.Create("other");
  GameObject* loose = tw.Create("loose", root->transform());
  Transform* t = leaf->transform();
  t->Watch();
  t->Watch();  // a second watcher on the same transform
  auto names = [&] {
    std::vector<std::string> out;
    for (Transform* x : w.TakeChangedTransforms()) out.push_back(x->gameObject()->name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(), V{});
  t->SetLocalPosition({1, 0, 0});
  t->SetLocalRotation(math::Euler({0, 90, 0}));
  EXPECT_EQ(names(), V{"leaf"});
  root->transform()->SetPosition({0, 5, 0});
  EXPECT_EQ(names(), V{"leaf"});
  mid->transform()->SetLocalScale({2, 2, 2});
  loose->transform()->SetPosition({3, 0, 0});
  other->transform()->SetPosition({3, 0, 0});
  EXPECT_EQ(names(), V{"leaf"});
  leaf->layer = 4;
  EXPECT_EQ(names(), V{"leaf"});
  leaf->layer = 4;  // unchanged
  mid->layer = 5;   // not its own layer
  EXPECT_EQ(names(), V{});

  // Moved under another parent, it is listed, and follows the new one only.
  mid->transform()->SetParent(other->transform());
  EXPECT_EQ(names(), V{"leaf"});
  root->transform()->SetPosition({0, 1, 0});
  EXPECT_EQ(names(), V{});
  other->transform()->Rotate({0, 10, 0});
  EXPECT_EQ(names(), V{"leaf"});
  t->SetParent(nullptr);
  EXPECT_EQ(names(), V{"leaf"});
  other->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(names(), V{});
  t->SetParent(loose->transform(), false);
  root->transform()->SetPosition({0, 2, 0});
  EXPECT_EQ(names(), V{"leaf"});

  // Off the list as soon as the last watcher lets go, even when listed already.
  t->Unwatch();
  root->transform()->SetPosition({0, 3, 0});
  t->Unwatch();
  EXPECT_FALSE(t->watched());
  EXPECT_EQ(names(), V{});
  root->transform()->SetPosition({0, 4, 0});
  leaf->layer = 6;
  EXPECT_EQ(names(), V{});
}

TEST(Transform, RotateAboutOwnAndWorldAxes) {
  TestWorld tw;
  Transform* t = tw.Create()->transform();
  t->SetEulerAngles({0, 0, 90});  // rolled: own up is world -X
  t->Rotate(Vec3(0, 1, 0), 90, Space::Self);
  Transform* u = tw.Create()->transform();
  u->SetEulerAngles({0, 0, 90});
  u->Rotate(Vec3(0, 1, 0), 90, Space::World);
  ExpectNear(t->up(), {-1, 0, 0});  // turning about its own up keeps up
  ExpectNear(u->up(), {0, 0, 1});   // turning about world up carries up from -X to +Z
}

TEST(Finding, ActiveOnlyUnlessAsked) {
  TestWorld tw;
  GameObject* root = tw.Create("root");
  GameObject* hidden = tw.Create("hidden", root->transform());
  GameObject* deep = tw.Create("deep", hidden->transform());
  deep->AddComponent<Marker>();
  deep->tag = "Player";
  root->AddComponent<OtherMarker>();
  hidden->SetActive(false);

  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(deep->GetComponentInParent<OtherMarker>(), root->GetComponent<OtherMarker>())
      << "inactive objects on the way up are passed over, not a stop";
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(GameObject::FindWithTag("Player"), deep);
  EXPECT_EQ(GameObject::Find("root/hidden/deep"), deep);
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(deep->transform()->root(), root->transform());
  EXPECT_EQ(root->GetComponentsInChildren<Behaviour>().size(), 2u);
}

}  // namespace
}  // namespace engine::testing
