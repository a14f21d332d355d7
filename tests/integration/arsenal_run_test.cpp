// Pickups and the weapon list in the real program: a headless run of the sandbox district with
// scripted input, read back from the run report. The hero runs left over the cash pickup
// (2 m away) and the pistol pickup (3.5 m away), then takes the pistol in hand with X.
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/type_registry.h"
#include "tests/integration/program.h"

namespace {
using engine::Json;

std::string TextOf(const Json& report, const std::string& path) {
  if (const Json* o = skyhook_test::FindObject(report, path))
    for (const Json& c : (*o)["components"])
      if (c["type"] == "Text") return c["fields"].value("text", "");
  return "(no text at " + path + ")";
}

class ArsenalRun : public ::testing::Test {
 protected:
  Json Play(int frames, const char* script = "arsenal_pistol.txt") {
    Json r = skyhook_test::PlaySandboxHeadless(dir_, skyhook_test::Fixture(script), frames);
    if (r.empty()) ADD_FAILURE() << "no report";
    for (const Json& line : r.value("log", Json::array()))
      EXPECT_EQ(line.value("level", "Info"), "Info") << frames << ": " << line.dump();
    return r;
  }
  skyhook_test::ScratchDir dir_{"skyhook-arsenal"};
};

const char* const kWeaponText = "HUD/PlayerControls/WeaponSwitchButton/WeaponName";

TEST_F(ArsenalRun, CashRaisesTheCoinsAndThePistolIsCarriedThenTakenInHand) {
  // Over both pickups, before the switch: the cash is paid and stored, the pistol carried.
  Json before = Play(50);
  EXPECT_EQ(skyhook_test::FindObject(before, "Pickups/CashPickup"), nullptr) << "the cash was picked up";
  EXPECT_EQ(skyhook_test::FindObject(before, "Pickups/PistolPickup"), nullptr) << "the pistol was picked up";
  ASSERT_NE(skyhook_test::FindObject(before, "Pickups/RiflePickup"), nullptr) << "the others still lie there";
  int coins = std::stoi(TextOf(before, "HUD/Status/Coins"));
  EXPECT_GE(coins, 10);
  EXPECT_LE(coins, 49);
  EXPECT_EQ(TextOf(before, kWeaponText), "Fist");

  // X switches to the next entry, the pistol, with its pickup's rounds. The coins were stored
  // in the first run and are there in the second.
  Json after = Play(80);
  EXPECT_EQ(TextOf(after, kWeaponText), "Pistol  12/36");
  EXPECT_EQ(std::stoi(TextOf(after, "HUD/Status/Coins")), 2 * coins) << "the same walk pays the same with the same seed";
}

TEST_F(ArsenalRun, EmptyingThePistolReloadsItThroughTheWeaponManager) {
  Json r = Play(200, "arsenal_pistol_fire.txt");
  EXPECT_EQ(TextOf(r, kWeaponText), "Pistol  12/24") << "twelve shots, then a magazine from the 36 spare rounds";
}

}  // namespace
