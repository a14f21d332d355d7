// A bone attachment moves its object onto the named bone of the animator above it, and a bone
// name the engine does not know is refused when the data loads.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/bone_attachment.h"
#include "engine/core/game_object.h"
#include "engine/data/content.h"
#include "engine/testing/test_world.h"

namespace {
using namespace engine;

const char* Character(const char* bone) {
  static std::string doc;
  doc = std::string(R"({"objects": [{"name": "Character", "components": [{"type": "Animator"}], "children": [
    {"name": "Body", "children": [{"name": "Hips", "children": [{"name": "RightHand", "position": [0.4, 1.2, 0]}]}]},
    {"name": "Holder", "components": [{"type": "BoneAttachment", "fields": {"bone": ")") +
        bone + R"(", "localPosition": [0, -0.1, 0.05], "localEulerAngles": [0, 90, 0]}}],
     "children": [{"name": "Empty"}, {"name": "Pistol"}]}]}]})";
  return doc.c_str();
}

TEST(BoneAttachment, TheObjectHangsOnItsBoneWithItsChildren) {
  engine::testing::TestWorld tw;
  RegisterAnimTypes();
  GameObject* character = tw.Load(Character("RightHand")).front();
  GameObject* holder = GameObject::Find("Character/Holder");
  ASSERT_NE(holder, nullptr);
  tw.Step();
  auto* attachment = holder->GetComponent<BoneAttachment>();
  EXPECT_TRUE(attachment->attached());
  ASSERT_NE(holder->transform()->parent(), nullptr);
  EXPECT_EQ(holder->transform()->parent()->gameObject()->name, "RightHand");
  EXPECT_NEAR(holder->transform()->position().x, 0.4f, 1e-5f);
  EXPECT_NEAR(holder->transform()->position().y, 1.1f, 1e-5f);
  EXPECT_NEAR(holder->transform()->position().z, 0.05f, 1e-5f);
  EXPECT_NEAR(holder->transform()->localEulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(holder->transform()->childCount(), 2u);
  // Following the hand: the character moves, the holder goes with it.
  character->transform()->SetPosition(Vec3(10, 0, 0));
  EXPECT_NEAR(holder->transform()->position().x, 10.4f, 1e-5f);
}

TEST(BoneAttachment, AnUnknownBoneIsRefusedAtLoad) {
  engine::testing::TestWorld tw;
  RegisterAnimTypes();
  EXPECT_THROW(tw.Load(Character("RightPaw")), DataError);
}

}  // namespace
