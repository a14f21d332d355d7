#pragma once
// Cutscene: names the entries of the scene's cut-scene list (TimelineManager::Custscens).
#include <cstdint>

namespace game {

enum class Cutscene : int32_t { Intro = 0 };

}  // namespace game
