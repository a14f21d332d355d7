#pragma once
// The stored coin balance ("Coins"). Every change of it goes through here, so that a reward
// can never wrap the balance round to a negative number: a sum past the largest 32-bit value
// stays at that value, and one below the smallest stays at the smallest.
#include <cstdint>

namespace game {

// a + b, held inside the 32-bit range instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b);

// Reads the stored balance, adds `amount` (negative to spend) and stores the result at once.
// Returns the new balance.
int32_t AddCoins(int32_t amount);

// The stored balance; 0 when nothing was ever stored.
int32_t StoredCoins();

}  // namespace game
