// The weapon list: what is carried from the start, switching in order with bare hands first
// and wrapping round, the switch rate, dry guns dropped at a switch, the weapon text, and the
// weapon put away while an ability or the driving lasts.
#include <set>

#include "arsenal_world.h"
#include "engine/input/virtual_input.h"
#include "engine/core/random.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/other_inputs.h"

namespace game::arsenal_test {
namespace {

using Names = std::vector<std::string>;

// Steps a character with a weapon holder frame by frame and checks what is carried, what is in
// hand, the animator flag and the weapon text. Settings such as startWeaponIndices and index are
// written before the first step, which builds the carried list from them. After that a weapon
// changes either through the switch input, limited by the switch rate, or by setting index and
// calling Switch(), which acts at once. Holder entry 0 is bare hands and the `weapons` array
// leaves it out, so weapons[0] is the pistol, entry 1.
class Switching : public ArsenalWorld {};

TEST_F(Switching, AHeldInputCyclesFromHandsInOrderOneEntryPerSwitchRateAndWraps) {
  Text* text = Hud();
  Character();
  manager->startWeaponIndices = {1, 2};
  tw.Step();
  EXPECT_EQ(Carried(), (Names{"Empty", "Pistol", "Rifle"}));
  EXPECT_EQ(Active(), Names{"Empty"});
  EXPECT_EQ(text->text, "Fist");
  EXPECT_FALSE(animator->GetBool("isHoldingWeapon"));

  // Held forward: 0.25 s between switches is four frames of 1/16 s, counted from the start's
  // switch (one frame has passed since).
  manager->SetSwitchInput(1);
  std::vector<std::string> hands;
  for (int frame = 0; frame < 12; ++frame) {
    tw.Step();
    hands.push_back(InHand());
  }
  // The switches fall on the 3rd, 7th and 11th of these frames, and the last one wraps from entry
  // 2 to entry 0.
  EXPECT_EQ(hands, (Names{"Empty", "Empty", "Pistol", "Pistol", "Pistol", "Pistol", "Rifle", "Rifle", "Rifle",
                          "Rifle", "Empty", "Empty"}));

  // Backwards from bare hands wraps to the last entry.
  manager->SetSwitchInput(-1);
  // The last switch was on the 11th frame and the 12th has passed since, so the third step here
  // completes the four frames.
  tw.Step(3);
  EXPECT_EQ(InHand(), "Rifle");
  EXPECT_EQ(Active(), Names{"Rifle"});
  EXPECT_TRUE(animator->GetBool("isHoldingWeapon"));
  EXPECT_EQ(manager->currentGunType, Gun::GunType::Rifle);
  manager->SetSwitchInput(0);
  tw.Step();
  EXPECT_EQ(text->text, "Rifle  30/90") << "the text carries the rounds, refreshed every frame";
  weapons[1]->bulletsInCurrentMag = 29;
  tw.Step();
  EXPECT_EQ(text->text, "Rifle  29/90");
  manager->SetSwitchInput(-1);
  // Two frames have passed since the rifle was drawn, so exactly one switch falls in these four.
  // It moves from entry 2 back to entry 1, and later frames add the rounds to the text.
  tw.Step(4);
  EXPECT_EQ(InHand(), "Pistol");
  EXPECT_EQ(manager->currentGunType, Gun::GunType::Pistol);
  EXPECT_EQ(text->text, "Pistol  12/36");
}

TEST_F(Switching, WithoutCanSwitchTheGunStaysUntilBareHandsAreInHand) {
  Character();
  manager->startWeaponIndices = {1};
  manager->canSwitch = false;
  manager->index = 1;
  manager->SetSwitchInput(1);
  // Eight frames are twice the switch rate, so the held input would have switched by now if it
  // were allowed.
  tw.Step(8);
  EXPECT_EQ(InHand(), "Pistol") << "no switching by input";
  manager->index = 0;
  manager->Switch();  // an agent or a scene event puts the gun away
  tw.Step();
  EXPECT_TRUE(manager->canSwitch) << "bare hands in hand allow switching again";
  // The input is still held from the start of the test, so it takes effect as soon as switching is
  // allowed again.
  tw.Step(4);
  EXPECT_EQ(InHand(), "Pistol");
}

TEST_F(Switching, ADryGunIsDroppedAtTheNextSwitchAndTheHandFallsBackToFist) {
  Text* text = Hud();
  Character();
  manager->startWeaponIndices = {1, 2};
  manager->index = 2;
  tw.Step();
  ASSERT_EQ(InHand(), "Rifle");
  // The pistol runs dry while the rifle is in hand: a switch looks through the whole carried list,
  // not just at the held gun.
  weapons[0]->bulletsInCurrentMag = 0;
  weapons[0]->totalBullets = 0;
  manager->index = 2;
  manager->Switch();
  EXPECT_EQ(Carried(), (Names{"Empty", "Rifle"})) << "the dry pistol is no longer carried";
  EXPECT_EQ(InHand(), "Empty") << "a drop puts even the rifle away";
  EXPECT_EQ(Active(), Names{"Empty"});
  EXPECT_EQ(text->text, "Fist");
  EXPECT_FALSE(animator->GetBool("isHoldingWeapon"));

  // A gun in hand that runs dry stays there until the next switch.
  manager->index = 1;
  manager->Switch();
  weapons[1]->bulletsInCurrentMag = 0;
  weapons[1]->totalBullets = 0;
  tw.Step();
  EXPECT_EQ(InHand(), "Rifle");
  manager->SetSwitchInput(1);
  tw.Step(4);
  EXPECT_EQ(Carried(), Names{"Empty"});
  EXPECT_EQ(InHand(), "Empty");
}

TEST_F(Switching, StartWeaponsSkipIndicesOutsideTheHolderAndDuplicates) {
  Character();
  // The holder has entries 0 to 3, so -1 and 7 are skipped; the second 3 is a duplicate, and 0 is
  // already carried as bare hands. What remains keeps the order of this list, 3 before 1, not the
  // holder's.
  manager->startWeaponIndices = {3, -1, 7, 1, 3, 0};
  tw.Step();
  EXPECT_EQ(Carried(), (Names{"Empty", "Rocket Launcher", "Pistol"}));
  EXPECT_EQ(InHand(), "Empty");
}

TEST_F(Switching, ARandomStartWeaponIsNeverTheFirstChildAndNeedsTwoEntries) {
  std::set<std::string> drawn;
  for (int seed = 1; seed <= 40; ++seed) {
    // Seeding comes before the step, because the draw happens when the manager starts.
    Random::InitState(static_cast<uint64_t>(seed));
    Character(false);
    manager->setectRandomWeaponOnStart = true;
    tw.Step();
    // Stops the test here on failure, since the next line reads entry 1.
    ASSERT_EQ(manager->equippedWeapons.size(), 2u) << "seed " << seed;
    drawn.insert(manager->equippedWeapons[1]->name);
    tw.world().Destroy(character);
    tw.Step();
  }
  // Over the forty seeds each gun is drawn at least once and bare hands not at all.
  EXPECT_EQ(drawn, (std::set<std::string>{"Pistol", "Rifle", "Rocket Launcher"}));

  // A holder with bare hands only has nothing to draw from; an agent told to take entry 1
  // keeps its fists.
  Character(false, {});
  manager->setectRandomWeaponOnStart = true;
  tw.Step();
  EXPECT_EQ(Carried(), Names{"Empty"});
  // Entry 1 lies past the end of a one-entry list, and Switch() brings the index back to 0.
  manager->index = 1;
  manager->Switch();
  EXPECT_EQ(manager->index, 0);
  EXPECT_EQ(InHand(), "Empty");
}

TEST_F(Switching, OnlyTheHeroWritesTheWeaponText) {
  Text* text = Hud();
  // A marker that no switch or refresh would write, so any write to the text shows up.
  text->text = "untouched";
  Character(false);
  manager->startWeaponIndices = {1};
  manager->index = 1;
  tw.Step(2);
  EXPECT_EQ(InHand(), "Pistol");
  EXPECT_TRUE(animator->GetBool("isHoldingWeapon"));
  EXPECT_EQ(text->text, "untouched");
}

TEST_F(Switching, ReloadRefillsTheGunInHand) {
  Character();
  manager->startWeaponIndices = {1};
  manager->index = 1;
  tw.Step();
  weapons[0]->bulletsInCurrentMag = 3;
  weapons[0]->magLimit = 10;
  // The magazine has room for 10 - 3 = 7 rounds but only 4 are spare, so it ends at 7 with none
  // left over.
  weapons[0]->totalBullets = 4;
  manager->Reload();
  EXPECT_EQ(weapons[0]->bulletsInCurrentMag, 7);
  EXPECT_EQ(weapons[0]->totalBullets, 0);
  manager->index = 0;
  manager->Switch();
  manager->Reload();  // bare hands: nothing to refill
  EXPECT_EQ(weapons[0]->bulletsInCurrentMag, 7);
}

TEST_F(Switching, TheInputHubHandsTheScrollAxisToTheManager) {
  Character();
  character->AddComponent<OtherInputs>();
  manager->startWeaponIndices = {1};
  tw.Step();
  VirtualInput::SetAxis("Mouse ScrollWheel", 1);
  // The hub passes the axis on once per frame, so a step is needed before the manager sees a
  // change, including the return to 0.
  tw.Step();
  EXPECT_FLOAT_EQ(manager->switchInput(), 1);
  tw.Step(3);
  EXPECT_EQ(InHand(), "Pistol");
  VirtualInput::SetAxis("Mouse ScrollWheel", 0);
  tw.Step();
  EXPECT_FLOAT_EQ(manager->switchInput(), 0);
}

TEST_F(Switching, NoPunchWhileAGunIsInHand) {
  Character();
  auto* melee = character->AddComponent<MeleeCombatSystem>();
  // The combo wait is a single 1/16 s frame, so over the four armed frames below it cannot be what
  // holds the punch back.
  melee->waitForNextCombo = 0.0625f;
  manager->startWeaponIndices = {1};
  tw.Step();
  melee->SetMeleeAttackInput(true);
  tw.Step();
  EXPECT_TRUE(melee->mayAttack()) << "bare hands punch";
  EXPECT_TRUE(animator->GetBool("meleeAttack"));
  // Clears the trigger left by the bare-handed punch, which would otherwise fail the armed checks.
  animator->ResetTrigger("meleeAttack");

  manager->index = 1;
  manager->Switch();
  for (int frame = 0; frame < 4; ++frame) {
    tw.Step();
    EXPECT_FALSE(melee->mayAttack()) << "armed";
    EXPECT_FALSE(animator->GetBool("meleeAttack")) << "armed";
  }
}

// The parameter is the name of the animator flag that keeps the weapon away.
class Holstering : public ArsenalWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(Holstering, TheWeaponIsPutAwayWhileItLastsAndDrawnOnTheFirstFrameAfter) {
  Text* text = Hud();
  Character();
  manager->startWeaponIndices = {1, 2};
  manager->index = 2;
  tw.Step();
  ASSERT_EQ(InHand(), "Rifle");

  animator->SetBool(GetParam(), true);
  tw.Step();
  EXPECT_EQ(InHand(), "Empty");
  // The manager remembers the entry to draw again. Once the weapon is back the value is 0, the
  // bare-hands entry, which therefore also means that nothing is put away.
  EXPECT_EQ(manager->holsteredIndex(), 2);
  EXPECT_EQ(text->text, "Fist");
  EXPECT_FALSE(animator->GetBool("isHoldingWeapon"));
  tw.Step(3);
  EXPECT_EQ(InHand(), "Empty") << "stays away while it lasts";

  animator->SetBool(GetParam(), false);
  tw.Step();
  EXPECT_EQ(InHand(), "Rifle");
  EXPECT_EQ(manager->holsteredIndex(), 0);
  EXPECT_TRUE(animator->GetBool("isHoldingWeapon"));
  EXPECT_EQ(text->text, "Rifle") << "a switch writes the name alone";
  tw.Step();
  EXPECT_EQ(text->text, "Rifle  30/90") << "the next frame adds the rounds";
}

// Each flag runs as a test of its own, so every one of them must put the weapon away and give it
// back without help from the others.
INSTANTIATE_TEST_SUITE_P(Abilities, Holstering,
                         ::testing::Values("isCrawling", "isGliding", "grapple", "DriveBike", "DriveCar"));

TEST_F(Switching, PuttingTheWeaponAwayByAnEventLastsOnlyWhileAnAbilityDoes) {
  Character();
  manager->startWeaponIndices = {1};
  manager->index = 1;
  tw.Step();
  // Without one of the ability flags set, the next frame treats the ability as over and draws the
  // pistol again.
  manager->DisableAllWeapons();
  EXPECT_EQ(InHand(), "Empty");
  tw.Step();
  EXPECT_EQ(InHand(), "Pistol") << "nothing holds it away";
  // The flag is set before the event, so the frames that follow find a reason to keep the pistol
  // away until it clears.
  animator->SetBool("isGliding", true);
  manager->DisableAllWeapons();
  tw.Step(3);
  EXPECT_EQ(InHand(), "Empty");
  animator->SetBool("isGliding", false);
  tw.Step();
  EXPECT_EQ(InHand(), "Pistol");
}

}  // namespace
}  // namespace game::arsenal_test
