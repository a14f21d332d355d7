// Pickups in the street, on the district's own templates: cash pays 10 to 49 coins into the
// stored balance at once; a weapon pickup joins the carried list with its rounds; a carried
// weapon touched again is swapped; a full list drops its first gun in front of the hero and
// leaves the touched pickup; names match by containment, never an empty name or bare hands.
#include <set>

#include "arsenal_world.h"
#include "engine/core/random.h"
#include "engine/data/instantiate.h"
#include "game/weapons/equipping_and_unequipping.h"
#include "game/weapons/identifiable_gun.h"
#include "game/weapons/pickup_ui_rotator.h"

namespace game::arsenal_test {
namespace {

using Names = std::vector<std::string>;

// Each test sets a hero at the origin, lays pickups from the district's templates within or beyond
// reach, steps the world and compares both sides: the coins or carried list on the hero, and the
// pickups still lying in the street. Hero() has to come first wherever something is to be
// collected, because the search component it adds does the touching during a step. Place() only
// spawns, so a pickup's name, rounds or distance can still be changed until the next step. Ref
// handles are used for pickups that may go, since they test false once the object is destroyed.
AssetRef<Template> Pickup(const std::string& name) {
  std::string path = "templates/pickups/" + name + ".json";
  return {path, AssetLoaders::Load<Template>(path)};
}

class Pickups : public ArsenalWorld {
 protected:
  // The hero at the origin facing +Z, carrying the holder's entries `start`, with the pickup
  // search the hero template has.
  EquippingAndUnequipping* Hero(std::vector<int> start = {}, int maxEquipped = 3) {
    Character();
    manager->startWeaponIndices = std::move(start);
    pickups = character->AddComponent<EquippingAndUnequipping>();
    pickups->autoEquip = true;
    pickups->maxEquippedWeapon = maxEquipped;
    pickups->unequipableWeapons = {Pickup("pistol_pickup"), Pickup("rifle_pickup"), Pickup("rocket_launcher_pickup")};
    pickups->detectionRadius = 0.5f;
    pickups->detectionOffset = Vec3(0, 0.6f, 0);
    pickups->detectableLayers = LayerMask::GetMask({"Pickup"});
    // The first step runs the components' start with the settings above, so the entries in
    // startWeaponIndices are already carried when Hero returns.
    tw.Step();
    return pickups;
  }
  // A pickup of the district's templates at `at`, with its rounds set when given.
  GameObject* Place(const std::string& name, const Vec3& at, int mag = -1, int spare = -1) {
    GameObject* go = Instantiate(Pickup(name), at, Quat(1, 0, 0, 0));
    if (IdentifiableGun* id = go ? go->GetComponent<IdentifiableGun>() : nullptr) {
      // A negative default keeps the template's own rounds, while 0 is a real value that empties
      // the gun. Cash has no IdentifiableGun and skips this block.
      if (mag >= 0) id->bulletsInCurrentMag = mag;
      if (spare >= 0) id->totalBullets = spare;
    }
    return go;
  }
  std::vector<IdentifiableGun*> WeaponPickups() { return tw.world().FindObjectsOfType<IdentifiableGun>(); }
  // The comparison is exact, unlike the pickup's own matching, and callers dereference the result,
  // so pass a name the holder really has.
  Gun* GunNamed(const std::string& name) {
    for (Gun* g : weapons)
      if (g->weaponName == name) return g;
    return nullptr;
  }

  EquippingAndUnequipping* pickups = nullptr;
};

TEST_F(Pickups, CashPaysTenToFortyNineCoinsStoredAtOnce) {
  Hero();
  PlayerPrefs::SetInt("Coins", 100);
  std::set<int> paid;
  for (int i = 0; i < 60; ++i) {
    Ref<GameObject> cash = Place("cash_pickup", Vec3(0.0f));
    int before = PlayerPrefs::GetInt("Coins");
    tw.Step();
    // The gain is a difference because the balance keeps growing from 100 through the loop.
    int gain = PlayerPrefs::GetInt("Coins") - before;
    EXPECT_GE(gain, 10);
    EXPECT_LE(gain, 49);
    paid.insert(gain);
    EXPECT_FALSE(cash) << "the cash is gone once touched";
  }
  // There are 40 possible amounts, 10 to 49. Sixty even draws would show about 31 of them, so more
  // than 10 leaves wide room, while a fixed amount would give 1.
  EXPECT_GT(paid.size(), 10u) << "a random amount each time";

  // Two in reach: one per frame, the other waits.
  Ref<GameObject> a = Place("cash_pickup", Vec3(0.0f));
  Ref<GameObject> b = Place("cash_pickup", Vec3(0.1f, 0, 0));
  tw.Step();
  // Exactly one of the two is left, and which one goes first is deliberately not fixed.
  EXPECT_NE(static_cast<bool>(a), static_cast<bool>(b));
  tw.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(Pickups, AWeaponPickupJoinsTheCarriedListWithItsRoundsAndTheHandStaysAsItWas) {
  Text* text = Hud();
  Hero();
  Ref<GameObject> pistol = Place("pistol_pickup", Vec3(0.0f), 7, 21);
  tw.Step();
  EXPECT_EQ(Carried(), (Names{"Empty", "Pistol"}));
  EXPECT_EQ(GunNamed("Pistol")->bulletsInCurrentMag, 7);
  EXPECT_EQ(GunNamed("Pistol")->totalBullets, 21);
  EXPECT_FALSE(pistol);
  EXPECT_EQ(InHand(), "Empty");
  EXPECT_EQ(text->text, "Fist");
  // The flag belongs to the frame: it is true in the step that takes the pistol and false in the
  // next, when nothing is left in reach.
  EXPECT_TRUE(pickups->equipableFound) << "found this frame";
  tw.Step();
  EXPECT_FALSE(pickups->equipableFound);

  // Reached by switching.
  manager->SetSwitchInput(1);
  // At 1/16 s a frame, a switch rate of 0.25 s allows at most one switch in four frames. A second
  // one would wrap this two-entry list back to bare hands.
  tw.Step(4);
  manager->SetSwitchInput(0);
  tw.Step();
  EXPECT_EQ(text->text, "Pistol  7/21");
}

TEST_F(Pickups, WithTheListFullTheFirstGunIsDroppedInFrontAndTheTouchedPickupStays) {
  // Bare hands do not count towards the limit: with a maximum of 2, the list ends this test as
  // Empty, Rifle and Rocket Launcher.
  Hero({1, 2}, 2);
  // The rifle is put in hand so that the drop can be told apart: the first gun of the list goes,
  // not the held one, yet the hand still ends up empty.
  manager->index = 2;
  manager->Switch();
  GunNamed("Pistol")->bulletsInCurrentMag = 5;
  GunNamed("Pistol")->totalBullets = 20;
  Ref<GameObject> launcher = Place("rocket_launcher_pickup", Vec3(0.0f));
  tw.Step();
  EXPECT_EQ(Carried(), (Names{"Empty", "Rifle"}));
  EXPECT_EQ(InHand(), "Empty") << "hands in hand";
  EXPECT_TRUE(launcher) << "the touched pickup stays";
  IdentifiableGun* dropped = nullptr;
  // The launcher still lies there and is found too, so the pickup that is not the launcher must be
  // the dropped gun.
  for (IdentifiableGun* p : WeaponPickups())
    if (p->gameObject() != launcher.get()) dropped = p;
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->weaponName, "Pistol");
  EXPECT_EQ(dropped->bulletsInCurrentMag, 5) << "the dropped gun's own rounds";
  EXPECT_EQ(dropped->totalBullets, 20);
  EXPECT_LT(math::Distance(dropped->transform()->position(), Vec3(0, 0, 1)), 1e-5f) << "one unit in front";

  // Touched again on a later frame, it is taken; the dropped pistol, a metre ahead, is out of reach.
  tw.Step();
  EXPECT_EQ(Carried(), (Names{"Empty", "Rifle", "Rocket Launcher"}));
  EXPECT_FALSE(launcher);
  tw.Step(3);
  // Only the pistol is left after three more frames, so it was not collected again.
  EXPECT_EQ(WeaponPickups().size(), 1u);
}

TEST_F(Pickups, TouchingACarriedWeaponsPickupSwapsItsRounds) {
  Hero({1});
  manager->index = 1;
  manager->Switch();
  GunNamed("Pistol")->bulletsInCurrentMag = 3;
  GunNamed("Pistol")->totalBullets = 9;
  // The rounds differ, 3/9 carried and 12/36 lying, so the checks show which gun ended up where.
  // Unlike the full list, the swap is complete within one step.
  Place("pistol_pickup", Vec3(0.0f), 12, 36);
  tw.Step();
  EXPECT_EQ(Carried(), (Names{"Empty", "Pistol"}));
  EXPECT_EQ(GunNamed("Pistol")->bulletsInCurrentMag, 12);
  EXPECT_EQ(GunNamed("Pistol")->totalBullets, 36);
  EXPECT_EQ(InHand(), "Empty") << "dropping puts the hand to bare hands";
  auto left = WeaponPickups();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->bulletsInCurrentMag, 3);
  EXPECT_EQ(left[0]->totalBullets, 9);
}

TEST_F(Pickups, NamesMatchByContainmentButNeverAnEmptyNameOrBareHands) {
  struct Case {
    const char* name;
    Names carried;
    bool taken;
  };
  const Case cases[] = {
      {"Rocket", {"Empty", "Rocket Launcher"}, true},
      {"", {"Empty"}, false},
      {"Empty", {"Empty"}, false},
      {"Shotgun", {"Empty"}, false},
  };
  for (const Case& c : cases) {
    Hero();
    GameObject* p = Place("pistol_pickup", Vec3(0.0f));
    // The name is replaced before any step, so the search meets only the case's name. "Rocket"
    // lies within "Rocket Launcher", so that gun is taken although the pickup is the pistol's
    // template.
    p->GetComponent<IdentifiableGun>()->weaponName = c.name;
    Ref<GameObject> ref = p;
    tw.Step(2);
    EXPECT_EQ(Carried(), c.carried) << "'" << c.name << "'";
    EXPECT_EQ(!ref, c.taken) << "'" << c.name << "'";
    if (!c.taken) {
      EXPECT_TRUE(pickups->equipableFound) << "an unmatched pickup is found every frame";
    }
    // Both the hero and an untaken pickup must be gone before the next case, and the step below
    // completes their removal.
    tw.world().Destroy(character);
    if (ref) tw.world().Destroy(ref.get());
    tw.Step();
  }
}

TEST_F(Pickups, DroppingByEventNeverDropsHandsAndLeavesNoPickupWhenSwitchedOff) {
  Hero();
  pickups->UnEquipWeapon();
  tw.Step();
  EXPECT_EQ(Carried(), Names{"Empty"});
  EXPECT_TRUE(WeaponPickups().empty());

  tw.world().Destroy(character);
  tw.Step();
  Hero({3});
  // The switch governs the pickup left behind, not the drop itself: the launcher still leaves the
  // carried list.
  pickups->canUnequip = false;
  pickups->UnEquipWeapon();
  tw.Step();
  EXPECT_EQ(Carried(), Names{"Empty"});
  EXPECT_TRUE(WeaponPickups().empty());
}

TEST_F(Pickups, APickupGoesOnceTheHeroIsFartherThanItsDistanceAndSpinsPerFrame) {
  Ref<GameObject> rifle = Place("rifle_pickup", Vec3(0, 0, 40));
  rifle->GetComponent<IdentifiableGun>()->destroyDistance = 70;
  tw.Step(3);
  EXPECT_TRUE(rifle) << "no hero, nothing happens";
  Hero();
  // The rifle lies at z = 40, so z = 110 is exactly its distance of 70 and keeps it. Only a
  // greater distance, 71 at z = 111, removes it.
  character->transform()->SetPosition(Vec3(0, 0, 110));
  tw.Step();
  EXPECT_TRUE(rifle) << "70 m away";
  character->transform()->SetPosition(Vec3(0, 0, 111));
  tw.Step();
  EXPECT_FALSE(rifle) << "71 m away";

  GameObject* spun = Place("cash_pickup", Vec3(20, 0, 0));
  auto* rotator = spun->GetComponent<PickupUIRotator>();
  ASSERT_TRUE(rotator && rotator->rotator);
  float before = rotator->rotator->eulerAngles().y;
  tw.Step(10);
  // The plain subtraction holds only while the angle does not pass 360 within these ten frames.
  EXPECT_NEAR(rotator->rotator->eulerAngles().y - before, 10 * rotator->rotationSpeed, 1e-3f)
      << "degrees per frame, whatever the frame time";
}

}  // namespace
}  // namespace game::arsenal_test
