#pragma once
// TimerAds: a repeating countdown of `totaltime` seconds of game time. During its last part
// (once more than 235 s have elapsed: with the default 240 s the last 5 s) it shows the
// `Timer` object with the remaining time as "mm:ss"; when the countdown has run out it hides
// the timer, rests 10 s and starts again. It asks for no ad itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"

namespace game {

class TimerAds : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<TimerAds>& t);

  float totaltime = 240;
  float timeRemaining = 240;
  bool timerIsRunning = false;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::GameObject> Timer;

  void Start() override;
  void Update() override;

  // "mm:ss" of a remaining time as the timer shows it (one second added, then floored).
  static std::string FormatTime(float seconds);

 private:
  void DisplayTime(float timeToDisplay);
  engine::Routine ResetTime();
};

}  // namespace game
