#pragma once
// AdsType: whether the ad component uses the networks' test identifiers or the configured ones.
#include <cstdint>

namespace game {

enum class AdsType : int32_t { TestAds = 0, LiveAds = 1 };

}  // namespace game
