// The stored coin balance: every addition is stored at once and never wraps round.
#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/shell/coins.h"

namespace game {
namespace {
using namespace engine;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Coins, SumsStayInsideTheThirtyTwoBitRange) {
  struct Case {
    int32_t a, b, sum;
  };
  // kMax - 5 plus 49 would come to kMax + 44 and is held at kMax, while plus 5 lands exactly on
  // the top. kMin + 3 minus 10 is held at kMin in the same way.
  const Case cases[] = {{0, 10, 10},           {kMax - 5, 5, kMax},   {kMax - 5, 49, kMax},  {kMax, kMax, kMax},
                        {kMax, -1, kMax - 1},  {100, -30, 70},        {kMin + 3, -10, kMin}, {-5, 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Coins, AnAdditionIsStoredAtOnceUnderTheManagersKey) {
  engine::testing::TestWorld tw;
  RegisterAllTypes();
  PlayerPrefs::UseMemoryOnly();
  // The first AddCoins must start from a balance of 0, or its result would not be 25.
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(AddCoins(25), 25);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 25);
  // The capped sum is what gets stored: after kMax - 10 plus 49, taking 100 off gives kMax - 100,
  // not kMax - 61.
  PlayerPrefs::SetInt("Coins", kMax - 10);
  EXPECT_EQ(AddCoins(49), kMax) << "a reward past the top stays at the top";
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), kMax);
  EXPECT_EQ(AddCoins(-100), kMax - 100);
  EXPECT_EQ(StoredCoins(), kMax - 100);
}

}  // namespace
}  // namespace game
