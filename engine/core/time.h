#pragma once
// Frame and physics time of the current world. All values in seconds.
namespace engine {

struct TimeState {
  float deltaTime = 0;           // scaled duration of the current frame
  float unscaledDeltaTime = 0;   // real duration of the current frame
  float fixedDeltaTime = 0.02f;  // one physics step
  float timeScale = 1;           // 0 stops game time and physics; 1 runs it
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long in game time
  double time = 0;               // scaled time since the world started
  double unscaledTime = 0;
  double fixedTime = 0;          // game time of the last physics step
  double accumulator = 0;        // game time not yet covered by physics steps
  long frameCount = 0;
  bool inFixedStep = false;
};

// Read through the current world, as game code expects (Time::deltaTime()).
// Inside FixedUpdate, deltaTime is the fixed step and time is the physics clock.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  // clamped at 0 from below
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float fixedTime();
  static long frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
