/*
 * Copies live objects and templates with Instantiate and follows the references inside the copies.
 * A reference to something within the copied tree must lead to the copy's own part, while one that
 * leads outside must stay as it was. The fixture supplies the content folder, the layer names and
 * the Probe component whose fields hold these references.
 */
#include <gtest/gtest.h>

#include "engine/data/instantiate.h"
#include "engine/testing/test_world.h"
#include "fixture_content.h"

namespace engine::testing {
namespace {

class InstantiateTest : public FixtureContentTest {};

TEST_F(InstantiateTest, ACopyPointsIntoItselfAndKeepsOutsideReferences) {
  auto roots = tw.Load(R"({"objects": [
    {"id": "outside", "name": "Outside", "components": [{"type": "Probe"}]},
    {"id": "orig", "name": "Orig", "components": [{"type": "Probe", "fields": {
        "label": "o", "other": {"ref": "kid", "component": "Probe"}, "target": {"ref": "outside"}, "count": 3}}],
     "children": [{"id": "kid", "name": "Kid", "components": [{"type": "Probe", "fields": {"anchor": {"ref": "orig"}}}]}]}
  ]})");
  GameObject* orig = roots[1];
  // A yaw of 90 turns +Z to +X, so forward().x is 1 below.
  GameObject* copy = Instantiate(orig, Vec3(0, 0, 10), math::Euler(0, 90, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Orig(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  auto* cp = copy->GetComponent<Probe>();
  GameObject* kid = copy->transform()->Find("Kid")->gameObject();
  EXPECT_EQ(cp->other.get(), kid->GetComponent<Probe>()) << "inside references remapped to the copy";
  EXPECT_EQ(kid->GetComponent<Probe>()->anchor.get(), copy->transform());
  EXPECT_EQ(cp->target.get(), roots[0]) << "outside references unchanged";
  EXPECT_EQ(cp->count, 3);
  EXPECT_NEAR(copy->transform()->position().z, 10, 1e-5);
  EXPECT_NEAR(copy->transform()->forward().x, 1, 1e-5);
  // Remapping must write to the copy alone: the original's reference may not move to the new Kid.
  EXPECT_NE(orig->GetComponent<Probe>()->other.get(), kid->GetComponent<Probe>());
}

TEST_F(InstantiateTest, TemplatesUnderAParent) {
  GameObject* parent = tw.Create("Parent");
  parent->transform()->SetPosition({0, 5, 0});
  AssetRef<Template> crate("templates/crate.json", AssetLoaders::Load<Template>("templates/crate.json"));
  GameObject* a = Instantiate(crate, parent->transform());
  GameObject* b = Instantiate(crate, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  // Only a parent was given, so the height of 5 comes from it.
  EXPECT_NEAR(a->transform()->position().y, 5, 1e-5);
  EXPECT_EQ(a->name, "Crate(Clone)");
  EXPECT_EQ(a->GetComponent<Probe>()->other->gameObject()->transform()->parent(), a->transform());
  EXPECT_NE(a->GetComponent<Probe>()->other.get(), b->GetComponent<Probe>()->other.get());
  // An empty template reference yields null and does not throw.
  EXPECT_EQ(Instantiate(AssetRef<Template>()), nullptr);
}

}  // namespace
}  // namespace engine::testing
