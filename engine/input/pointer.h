#pragma once
// A pointer on the screen: the mouse (while a button is held) or one finger.
#include "engine/core/math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct Pointer {
  int id = 0;                 // kMousePointer for the mouse, else the finger id
  Vec2 position{0.0f};        // screen pixels, origin top-left
  Vec2 delta{0.0f};           // movement since the last frame, pixels
  PointerPhase phase = PointerPhase::Began;
};

inline constexpr int kMousePointer = -1;

}  // namespace engine
