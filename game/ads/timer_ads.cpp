/*
 * Counts down in Update and hands over to ResetTime at zero, which rests and refills the clock.
 * timerIsRunning passes control between them: while it is false, Update does nothing.
 */
#include "game/ads/timer_ads.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

void TimerAds::Reflect(engine::TypeBuilder<TimerAds>& t) {
  t.field("totaltime", &TimerAds::totaltime)
      .field("timeRemaining", &TimerAds::timeRemaining)
      .field("timerIsRunning", &TimerAds::timerIsRunning)
      .field("timeText", &TimerAds::timeText)
      .field("Timer", &TimerAds::Timer);
}

void TimerAds::Start() {
  timerIsRunning = true;
  timeRemaining = totaltime;
}

void TimerAds::Update() {
  if (!timerIsRunning) return;
  // The limit is fixed in elapsed time, so a longer total shows the timer for longer: 300 gives
  // the last 65 s.
  if (timeRemaining < totaltime - 235) {
    if (Timer) Timer->SetActive(true);
    DisplayTime(timeRemaining);
  }
  if (timeRemaining > 0) {
    timeRemaining -= engine::Time::deltaTime();
  } else {
    engine::Log("Time has run out!");
    timeRemaining = 0;
    StartCoroutine(ResetTime());
    // Cleared in the same frame, so only one reset is started per countdown.
    timerIsRunning = false;
  }
}

std::string TimerAds::FormatTime(float seconds) {
  // 4.3 s left becomes 5.3 and reads "00:05"; 59.5 becomes 60.5 and reads "01:00".
  const float t = seconds + 1;
  const float minutes = std::floor(t / 60);
  const float secs = std::floor(std::fmod(t, 60.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%02.0f:%02.0f", minutes, secs);
  return text;
}

void TimerAds::DisplayTime(float timeToDisplay) {
  if (timeText) timeText->text = FormatTime(timeToDisplay);
}

engine::Routine TimerAds::ResetTime() {
  if (Timer) Timer->SetActive(false);
  engine::Log("Resetting Time");
  co_await engine::WaitForSeconds{10};
  timerIsRunning = true;
  timeRemaining = totaltime;
}

}  // namespace game
