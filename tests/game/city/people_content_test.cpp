// The pedestrian templates: each is a person whose ragdoll lies kinematic with its colliders off
// while it lives, whose health knows the ragdoll, and whom a kill by any damage drops as a ragdoll
// that lies on the ground.
#include <filesystem>

#include "city_fixture.h"

namespace game::city_test {
namespace {

class People : public CityTest {
 protected:
  People() : CityTest(0.02f) {}
};

TEST_F(People, EveryPedestrianLivesAnimatedAndFallsAsARagdollWhenKilled) {
  Ground();
  Population();
  int looks = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Content::Root() / "templates/people")) {
    std::string file = entry.path().filename().string();
    if (file.rfind("pedestrian_", 0) != 0) continue;
    SCOPED_TRACE(file);
    ++looks;
    Vec3 at(looks * 4.0f, 0, 0);
    GameObject* go = Instantiate(Asset<Template>("templates/people/" + file), at, Quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    auto* person = go->GetComponent<NPCHealthManager>();
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(person->root);
    EXPECT_EQ(person->root->name(), "Hips");
    EXPECT_EQ(person->GetComponent<IDamageable>(), static_cast<IDamageable*>(person));
    EXPECT_TRUE(person->damageEffect());
    EXPECT_TRUE(person->cashPickup);
    auto* cleanup = go->GetComponent<DistanceCleanup>();
    ASSERT_NE(cleanup, nullptr);
    EXPECT_TRUE(cleanup->human);
    EXPECT_FALSE(cleanup->cop);
    const auto bones = person->root->GetComponentsInChildren<Rigidbody>();
    EXPECT_EQ(bones.size(), 11u);
    for (Rigidbody* bone : bones) EXPECT_TRUE(bone->isKinematic());
    for (Collider* c : person->root->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
    tw.Step(25);
    EXPECT_TRUE(person->alive());
    EXPECT_GT(person->root->position().y, 0.7f) << "standing";

    person->GetDamage(1000, Attacker(at + Vec3(0, 0, 3)));
    EXPECT_FALSE(person->alive());
    for (Rigidbody* bone : bones) EXPECT_FALSE(bone->isKinematic()) << "OnDie runs Die";
    EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
    tw.StepSeconds(3);
    EXPECT_LT(person->root->position().y, 0.4f) << "the hips lie on the street";
    EXPECT_GT(person->root->position().y, 0.0f);
  }
  EXPECT_GE(looks, 3);
}

}  // namespace
}  // namespace game::city_test
