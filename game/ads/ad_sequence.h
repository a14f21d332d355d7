#pragma once
// AdSequence: the order in which the ad networks are tried for one format. Only the orders
// without Vantor show anything; Vantor has no implementation.
#include <cstdint>

namespace game {

enum class AdSequence : int32_t {
  None = 0,
  Admob = 1,
  Applovin = 2,
  Vantor = 3,
  Admob_Vantor = 4,
  Vantor_Admob = 5,
  Admob_Applovin = 6,
  Applovin_Admob = 7,
  Applovin_Vantor = 8,
  Admob_Applovin_Vantor = 9,
  Admob_Vantor_Applovin = 10,
  Applovin_Admob_Vantor = 11,
};

}  // namespace game
