#pragma once
// The private records of InputSystem, shared by its source files.
#include "engine/input/input_system.h"

namespace engine {

struct InputSystem::RawEvent {
  enum class Type {
    Key, MouseButton, MouseMotion, MouseWheel, PadAdded, PadRemoved, PadAxis, PadButton,
    FingerDown, FingerMove, FingerUp, NamedButton, ReleaseAll
  };
  Type type = Type::Key;
  int code = 0;              // key, mouse button, pad button or axis
  int device = 0;            // pad instance id
  int64_t touch = 0;         // SDL touch device of a finger
  int64_t finger = 0;        // SDL finger id
  bool down = false;
  float value = 0;           // pad axis value
  Vec2 position{0.0f};       // pixels
  Vec2 delta{0.0f};          // pixels or wheel notches
  std::string name;          // named button
  _SDL_GameController* handle = nullptr;  // opened controller, owned once the pad exists
};

struct InputSystem::Pad {
  int id = 0;
  _SDL_GameController* handle = nullptr;
  std::array<float, kGamepadAxisCount> axes{};
  std::array<bool, kGamepadButtonCount> held{};
};

struct InputSystem::Finger {
  int64_t touch = 0;
  int64_t finger = 0;
  int id = 0;  // the pointer id handed to game code: the lowest free number
  Vec2 position{0.0f};
  Vec2 last{0.0f};  // position at the previous commit
  bool began = false;
  bool ended = false;
};

struct InputSystem::Playback {
  InputScript script;
  long startFrame = 0;
  double startTime = 0;
  std::vector<size_t> byFrame;  // event indices sorted by frame, then file order
  std::vector<size_t> byTime;   // sorted by time, then file order
  size_t nextFrame = 0;
  size_t nextTime = 0;
  std::vector<ScriptEvent> releaseNext;  // presses to let go of in the next frame
  // What the script holds, let go of when it is stopped early.
  std::set<KeyCode> heldKeys;
  std::set<std::string> heldButtons, heldOnScreen, axes, axesOnScreen;
  std::set<int> fingers;
};

// Touch devices of our own, kept apart from SDL's ids.
inline constexpr int64_t kScriptTouchDevice = -0x5C121;

}  // namespace engine
