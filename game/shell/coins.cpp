/*
 * Keeps the coin balance as one integer preference, read afresh on each call, so there is no
 * cached copy to fall out of step.
 */
#include "game/shell/coins.h"

#include <limits>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "game/shell/player_prefs_manager.h"

namespace game {

namespace {
// The key the scene's prefs manager names, or the literal every component agrees on.
std::string CoinKey() {
  if (PlayerPrefsManager* m = PlayerPrefsManager::Instance()) return m->coinPrefName;
  return "Coins";
}
}  // namespace

int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Both operands are widened before the addition: 2147483647 + 1 gives 2147483648 here and is
  // returned as 2147483647.
  int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

int32_t AddCoins(int32_t amount) {
  // The key is looked up once, so the read and the write use the same entry.
  std::string key = CoinKey();
  int32_t balance = SaturatingAdd(engine::PlayerPrefs::GetInt(key), amount);
  engine::PlayerPrefs::SetInt(key, balance);
  return balance;
}

int32_t StoredCoins() { return engine::PlayerPrefs::GetInt(CoinKey()); }

}  // namespace game
