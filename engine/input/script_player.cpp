/*
 * Turns the lines of an input script into queued device events, axis overrides and on-screen calls
 * at the frame or time each line names. Play checks the names and sorts the lines into two lists,
 * one by frame and one by time; Run walks both with a cursor each and hands the lines that are due
 * to Fire. Fire also notes what stays held, so that Stop can let go of it. All of this lives in
 * one Playback, and having none means that nothing plays.
 */
#include "engine/input/script_player.h"

#include <algorithm>

#include "engine/data/content.h"

namespace engine {

// State of one run. Its event lists hold indices into its own copy of the script, so the caller's
// script may change or go away after Play.
struct ScriptPlayer::Playback {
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
  std::set<int> mouseButtons;
};

ScriptPlayer::ScriptPlayer(DeviceState& devices, NamedInput& named, OnScreenInput& onScreen)
    : devices_(devices), named_(named), onScreen_(onScreen) {}

// Defined here because the unique_ptr needs the whole Playback type to delete it, and the header
// only declares it.
ScriptPlayer::~ScriptPlayer() = default;


// The names are checked before Stop, so a script with an unmapped desktop name throws and leaves
// the one now playing untouched. Key, touch and mouse lines carry no mapped name and pass
// unchecked.
void ScriptPlayer::Play(const InputScript& script, long frame, double time) {
  for (const auto& e : script.events()) {
    if (e.onScreen) continue;  // the on-screen layer takes any name
    bool axis = e.action == ScriptEvent::Action::Axis;
    bool button = e.action == ScriptEvent::Action::Press || e.action == ScriptEvent::Action::Hold ||
                  e.action == ScriptEvent::Action::Release;
    if (axis && !named_.map().FindAxis(e.name))
      throw DataError(script.fileName() + ":" + std::to_string(e.line) + ": no axis named '" + e.name +
                      "' in input.json");
    if (button && !named_.map().FindButton(e.name))
      throw DataError(script.fileName() + ":" + std::to_string(e.line) + ": no button named '" + e.name +
                      "' in input.json");
  }
  Stop();
  auto pb = std::make_unique<Playback>();
  pb->script = script;
  pb->startFrame = frame;
  pb->startTime = time;
  // Taken from the copy, not from the argument: the copy stays at the same address when playback_
  // takes over pb.
  const auto& events = pb->script.events();
  for (size_t i = 0; i < events.size(); ++i)
    (events[i].trigger == ScriptEvent::Trigger::Frame ? pb->byFrame : pb->byTime).push_back(i);
  std::stable_sort(pb->byFrame.begin(), pb->byFrame.end(),
                   [&](size_t a, size_t b) { return events[a].frame < events[b].frame; });
  std::stable_sort(pb->byTime.begin(), pb->byTime.end(),
                   [&](size_t a, size_t b) { return events[a].time < events[b].time; });
  playback_ = std::move(pb);
}

// Lets go of the one-frame presses a script made.
void ScriptPlayer::ReleasePresses(const std::vector<ScriptEvent>& presses) {
  for (const auto& e : presses) {
    if (e.action == ScriptEvent::Action::KeyPress) devices_.QueueKey(e.key, false);
    else if (e.onScreen) onScreen_.ButtonUp(e.name);
    else devices_.QueueButton(e.name, false);
  }
}

void ScriptPlayer::Stop() {
  Playback* pb = playback_.get();
  if (!pb) return;
  // Let go of everything the script still holds, so nothing stays stuck.
  ReleasePresses(pb->releaseNext);
  for (KeyCode k : pb->heldKeys) devices_.QueueKey(k, false);
  for (const auto& name : pb->heldButtons) devices_.QueueButton(name, false);
  for (const auto& name : pb->heldOnScreen) onScreen_.ButtonUp(name);
  for (const auto& name : pb->axes) named_.SetAxisOverride(name, 0);
  for (const auto& name : pb->axesOnScreen) onScreen_.SetAxis(name, 0);
  for (int button : pb->mouseButtons) devices_.QueueMouseButton(button, false);
  // The up event must name the same touch device and finger as the down event that Fire queued, or
  // it would belong to another finger.
  for (int finger : pb->fingers) {
    DeviceEvent r;
    r.type = DeviceEvent::Type::FingerUp;
    r.touch = kScriptTouchDevice;
    r.finger = finger;
    r.position = devices_.FingerPosition(r.touch, r.finger, r.position);
    devices_.Queue(std::move(r));
  }
  playback_.reset();
}

void ScriptPlayer::Run(long now, double nowTime) {
  Playback* pb = playback_.get();
  if (!pb) return;
  // Presses of the last frame let go first, so that a press lasts exactly one frame.
  std::vector<ScriptEvent> releases = std::move(pb->releaseNext);
  // A moved-from vector has no promised content, so it is emptied before Fire adds the presses of
  // this frame.
  pb->releaseNext.clear();
  ReleasePresses(releases);

  const long frame = now - pb->startFrame;
  const double time = nowTime - pb->startTime;
  constexpr double kTimeSlack = 1e-5;  // frame times summed in floating point
  const auto& events = pb->script.events();
  std::vector<size_t> due;
  while (pb->nextFrame < pb->byFrame.size() && events[pb->byFrame[pb->nextFrame]].frame <= frame)
    due.push_back(pb->byFrame[pb->nextFrame++]);
  // The slack lets a line at 0.5 s fire in the frame whose summed time came out as 0.499995,
  // instead of one frame late.
  while (pb->nextTime < pb->byTime.size() && events[pb->byTime[pb->nextTime]].time <= time + kTimeSlack)
    due.push_back(pb->byTime[pb->nextTime++]);
  // The indices follow file order, so sorting them mixes the frame and time lines back together:
  // indices 4 and 7 due by frame and 5 due by time fire as 4, 5, 7.
  std::sort(due.begin(), due.end());  // file order among the lines due together
  for (size_t i : due) Fire(events[i]);

  // A press fired just now still has its release waiting, so playback lives on for one more Run
  // even when no lines are left. Without the last condition the final press of a script would stay
  // down.
  if (pb->nextFrame == pb->byFrame.size() && pb->nextTime == pb->byTime.size() && pb->releaseNext.empty())
    playback_.reset();
}

void ScriptPlayer::Fire(const ScriptEvent& e) {
  using A = ScriptEvent::Action;
  Playback& pb = *playback_;
  // Bookkeeping for Stop, kept apart from the sending below. A release takes its entry out so Stop
  // does not let go twice. Press and KeyPress are tracked in releaseNext instead. Axis names stay
  // in their set even after a line sets them to 0; Stop then just sets 0 once more.
  switch (e.action) {
    case A::Axis: (e.onScreen ? pb.axesOnScreen : pb.axes).insert(e.name); break;
    case A::Hold: (e.onScreen ? pb.heldOnScreen : pb.heldButtons).insert(e.name); break;
    case A::Release: (e.onScreen ? pb.heldOnScreen : pb.heldButtons).erase(e.name); break;
    case A::KeyDown: pb.heldKeys.insert(e.key); break;
    case A::KeyUp: pb.heldKeys.erase(e.key); break;
    case A::TouchDown: pb.fingers.insert(e.finger); break;
    case A::TouchUp: pb.fingers.erase(e.finger); break;
    // For mouse lines the finger field carries the button number.
    case A::MouseDown: pb.mouseButtons.insert(e.finger); break;
    case A::MouseUp: pb.mouseButtons.erase(e.finger); break;
    default: break;
  }
  switch (e.action) {
    case A::Axis:
      if (e.onScreen) onScreen_.SetAxis(e.name, e.value);
      else named_.SetAxisOverride(e.name, e.value);
      break;
    case A::Press:
    case A::Hold:
      if (e.onScreen) onScreen_.ButtonDown(e.name);
      else devices_.QueueButton(e.name, true);
      // Hold shares the press above but gets no entry here, so it lasts until a Release line or
      // Stop.
      if (e.action == A::Press) pb.releaseNext.push_back(e);
      break;
    case A::Release:
      if (e.onScreen) onScreen_.ButtonUp(e.name);
      else devices_.QueueButton(e.name, false);
      break;
    case A::KeyDown: devices_.QueueKey(e.key, true); break;
    case A::KeyUp: devices_.QueueKey(e.key, false); break;
    case A::KeyPress:
      devices_.QueueKey(e.key, true);
      pb.releaseNext.push_back(e);
      break;
    case A::TouchDown:
    case A::TouchMove:
    case A::TouchUp: {
      DeviceEvent r;
      r.type = e.action == A::TouchDown ? DeviceEvent::Type::FingerDown
             : e.action == A::TouchUp   ? DeviceEvent::Type::FingerUp
                                        : DeviceEvent::Type::FingerMove;
      r.touch = kScriptTouchDevice;
      r.finger = e.finger;
      r.position = e.position;
      if (e.action == A::TouchUp) {  // stays where it was
        r.position = devices_.FingerPosition(r.touch, r.finger, r.position, true);
      }
      devices_.Queue(std::move(r));
      break;
    }
    case A::MouseDown:
      // The pointer jumps there: no motion that would turn a captured view.
      devices_.QueueMouseMotion(e.position, Vec2(0.0f));
      // Queued after the motion, so the press lands at the new position.
      devices_.QueueMouseButton(e.finger, true);
      break;
    case A::MouseUp: devices_.QueueMouseButton(e.finger, false); break;
  }
}

}  // namespace engine
