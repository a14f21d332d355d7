// The district's hero with a gun taken in hand: the attack button says SHOOT, the crosshair
// shows, and the button's shot comes out of the muzzle and goes where the crosshair points.
#include <gtest/gtest.h>

#include "engine/data/scene_builder.h"
#include "engine/input/virtual_input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/hero/crosshair.h"
#include "game/weapons/gun.h"
#include "game/weapons/weapon_manager.h"

namespace game {
namespace {
using namespace engine;

TEST(SandboxGuns, APistolInHandTurnsTheAttackButtonIntoAShotWhereTheCrosshairPoints) {
  RegisterAllTypes();
  LoadLayerNames();
  engine::testing::TestWorld tw(0.05f);
  PlayerPrefs::SetInt("SelectedCharacter", 0);
  tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
  tw.world().LoadSceneNow(*tw.world().FindBuildEntry("Sandbox"));
  tw.Step(5);

  WeaponManager* manager = nullptr;
  for (WeaponManager* m : FindObjectsOfType<WeaponManager>())
    if (m->CompareTag("Player")) manager = m;
  ASSERT_TRUE(manager);
  Text* caption = nullptr;
  for (Text* t : FindObjectsOfType<Text>(true))
    if (t->gameObject()->name == "Label" && t->transform()->parent()->gameObject()->name == "PunchButton") caption = t;
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text, "PUNCH");

  // Take the pistol from the holder into the hand, as a pickup would.
  GameObject* pistol = nullptr;
  for (const Ref<GameObject>& w : manager->totalWeapons)
    if (w && w->name == "Pistol") pistol = w.get();
  ASSERT_TRUE(pistol);
  manager->equippedWeapons.push_back(pistol);
  manager->index = static_cast<int>(manager->equippedWeapons.size()) - 1;
  manager->Switch();
  tw.Step(3);
  EXPECT_EQ(caption->text, "SHOOT");
  Crosshair* crosshair = FindObjectOfType<Crosshair>();
  ASSERT_TRUE(crosshair);
  EXPECT_TRUE(crosshair->shown());

  Gun* gun = pistol->GetComponent<Gun>();
  const int before = gun->bulletsInCurrentMag;
  tw.Step(10);  // the fire rate counts from the gun's start
  VirtualInput::SetButtonDown("Fire3");
  tw.Step();
  VirtualInput::SetButtonUp("Fire3");
  EXPECT_EQ(gun->bulletsInCurrentMag, before - 1);
  GameObject* bullet = GameObject::Find("Bullet(Clone)");
  ASSERT_TRUE(bullet) << "in flight";
  Vec3 towards = crosshair->aimPoint() - bullet->transform()->position();
  Vec3 flight = bullet->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(glm::dot(math::Normalized(towards), math::Normalized(flight)), 0.99f) << "towards the crosshair's point";
}

}  // namespace
}  // namespace game
