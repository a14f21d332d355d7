// Looking into templates as data: what a pickup carries, read without building it.
#include <gtest/gtest.h>

#include "engine/data/template_reader.h"
#include "engine/testing/test_world.h"
#include "fixture_content.h"

namespace engine::testing {
namespace {

// Counts every way it could be set off.
class LifeProbe : public Behaviour {
 public:
  static inline int made = 0, awakened = 0, enabled = 0, started = 0;
  std::string weaponName;
  int totalBullets = 0;
  LifeProbe() { ++made; }
  void Awake() override { ++awakened; }
  void OnEnable() override { ++enabled; }
  void Start() override { ++started; }
  static void Reflect(TypeBuilder<LifeProbe>& t) {
    t.base<Behaviour>().field("weaponName", &LifeProbe::weaponName).field("totalBullets", &LifeProbe::totalBullets);
  }
};

class TemplateReaderTest : public FixtureContentTest {
 protected:
  void SetUp() override {
    FixtureContentTest::SetUp();
    TypeRegistry::Get().Register<LifeProbe>("LifeProbe");
    LifeProbe::made = LifeProbe::awakened = LifeProbe::enabled = LifeProbe::started = 0;
  }
};

TEST_F(TemplateReaderTest, ReadsObjectsComponentsAndFieldsWithoutBuildingAnything) {
  size_t before = FindObjectsOfType<Transform>(true).size();
  AssetRef<Template> pickup("templates/pickup.json", AssetLoaders::Load<Template>("templates/pickup.json"));
  TemplateView v = TemplateView::Read(pickup);
  tw.Step(3);
  EXPECT_EQ(LifeProbe::made + LifeProbe::awakened + LifeProbe::enabled + LifeProbe::started, 0);
  EXPECT_EQ(FindObjectsOfType<Transform>(true).size(), before);

  ASSERT_EQ(v.objects().size(), 2u);
  EXPECT_EQ(v.root().name, "PistolPickup");
  EXPECT_EQ(v.root().tag, "pick");
  EXPECT_EQ(v.root().layer, LayerMask::NameToLayer("Impact"));
  EXPECT_EQ(v.objects()[1].path, "PistolPickup/Glow");
  EXPECT_FALSE(v.objects()[1].active);
  EXPECT_EQ(v.Field<std::string>("LifeProbe", "weaponName"), "Pistol");
  EXPECT_EQ(v.Field<int>("LifeProbe", "totalBullets"), 24);
  // A field the file leaves alone, or a component it lacks, reads as nothing.
  EXPECT_FALSE(v.Field<float>("Probe", "speed").has_value());
  EXPECT_FALSE(v.Field<int>("Rigidbody", "mass").has_value());
  // Found by a base type too, and the raw value is there as written.
  ASSERT_NE(v.FindComponent("Behaviour"), nullptr);
  EXPECT_EQ(v.root().Find("Probe")->fields["other"]["ref"], "glow");
  // References point at objects that do not exist here.
  EXPECT_THROW(v.Field<Ref<GameObject>>("Probe", "other"), DataError);
  EXPECT_THROW(v.Field<int>("LifeProbe", "weaponName"), DataError);

  // The same template still builds as usual afterwards.
  GameObject* built = Instantiate(pickup);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(LifeProbe::made, 1);
  EXPECT_EQ(built->GetComponent<LifeProbe>()->weaponName, "Pistol");
}

TEST_F(TemplateReaderTest, NestedTemplatesCarryTheirOverrides) {
  TemplateView v = TemplateView::Read("templates/pickup_rack.json");
  EXPECT_EQ(LifeProbe::made, 0);
  ASSERT_EQ(v.objects().size(), 3u);
  EXPECT_EQ(v.objects()[1].path, "Rack/RiflePickup");
  EXPECT_EQ(v.objects()[1].parent, 0);
  EXPECT_EQ(v.objects()[2].path, "Rack/RiflePickup/Glow");
  EXPECT_EQ(v.Field<std::string>("LifeProbe", "weaponName"), "Rifle");
  EXPECT_EQ(v.Field<int>("LifeProbe", "totalBullets"), 24);  // kept from the inner file
  EXPECT_EQ(v.objects()[2].Find("Probe")->fields["label"], "green");
}

TEST_F(TemplateReaderTest, BadNamesAreRefusedLikeALoad) {
  struct Row {
    const char* path;
    const char* message;
  };
  const Row rows[] = {
      {"templates/bad_pickup.json", "templates/bad_pickup.json: object 'Case': LifeProbe has no field 'weaponNmae'"},
      {"templates/none.json", "templates/none.json"},
      {"scenes/second.json", "a template holds exactly one root object"},
  };
  for (const Row& r : rows) {
    try {
      TemplateView::Read(r.path);
      ADD_FAILURE() << "read " << r.path;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(LifeProbe::made, 0);
}

}  // namespace
}  // namespace engine::testing
