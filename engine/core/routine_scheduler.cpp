/*
 * Runs coroutines and delayed named calls for Behaviours against the clocks in TimeState. Start,
 * and later ResumeDue, pass an entry to Resume, which runs it to its next wait and then either
 * notes when that wait began or frees the frame. A freed entry stays in routines_ with an empty
 * handle until DropFinished, so that ending a routine does not shift the list under a running
 * loop. Delayed calls live apart in calls_, from Schedule to CallDue.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// Held by pointer, so a reference to an entry stays valid when a running routine starts another
// and routines_ grows.
struct RoutineScheduler::Entry {
  uint64_t id;
  Ref<Behaviour> owner;
  std::coroutine_handle<Routine::promise_type> handle;
  long suspendedFrame = 0;
  double waitStart = 0;
  bool stopped = false;
  bool running = false;
};

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  calls_.clear();
}

void RoutineScheduler::Free(Entry& e) {
  e.handle.destroy();
  e.handle = {};
  if (Behaviour* b = e.owner.get()) --b->routineCount_;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.gameObject()->activeInHierarchy()) {
    LogError("Coroutine couldn't be started because the game object '" + owner.gameObject()->name +
             "' is inactive!");
    return {};  // the Routine's destructor frees the frame
  }
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = Ref<Behaviour>(&owner);
  entry->handle = routine.Release();
  Entry* raw = entry.get();
  routines_.push_back(std::move(entry));
  // Counted before Resume, because a routine that ends without waiting is freed in there and Free
  // takes the count down again.
  ++owner.routineCount_;
  RoutineHandle h{raw->id};
  Resume(*raw);  // runs up to the first wait, in this frame
  return h;
}

void RoutineScheduler::Resume(Entry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  auto& promise = e.handle.promise();
  if (e.stopped || e.handle.done() || promise.failed) {
    Free(e);
    return;
  }
  e.suspendedFrame = time_.frameCount;
  e.waitStart = promise.wait.kind == WaitKind::RealSeconds ? time_.unscaledTime : time_.time;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e->id == handle.id && e->handle) {
      // A coroutine may be destroyed only while suspended, so one that stops itself is just
      // marked, and Resume frees it.
      if (e->running)
        e->stopped = true;  // freed once it suspends
      else
        Free(*e);
    }
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e->handle && e->owner.get() == &owner) Stop({e->id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& e : routines_)
    if (e->id == handle.id) return e->handle && !e->stopped;
  // Ids are not reused, so an unknown one belongs to an ended routine or, for 0, to a refused
  // start.
  return false;
}

size_t RoutineScheduler::count() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& e) { return e->handle && !e->stopped; }));
}

void RoutineScheduler::ResumeDue() {
  // Routines started while this runs are appended and wait for the next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = routines_[i].get();
    if (!e->handle || e->stopped) continue;
    Behaviour* owner = e->owner.get();
    // An inactive owner ends the routine instead of pausing it; activating the object again does
    // not bring it back.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      Free(*e);
      continue;
    }
    // A routine started during frame 10 has suspendedFrame 10: it is skipped in that frame and can
    // go on from frame 11.
    if (e->suspendedFrame >= time_.frameCount) continue;  // suspended during this frame
    const RoutineWait& w = e->handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      // With waitStart 10 and seconds 2 this is due once time reaches 12; the 1e-9 absorbs
      // rounding in the clock.
      case WaitKind::ScaledSeconds: ready = time_.time - e->waitStart + 1e-9 >= w.seconds; break;
      case WaitKind::RealSeconds: ready = time_.unscaledTime - e->waitStart + 1e-9 >= w.seconds; break;
      case WaitKind::Until: ready = !w.condition || w.condition(); break;
      // A waiter placed after the awaited routine in the list can go on in the same pass, one
      // placed before it a frame later.
      case WaitKind::Routine: ready = !IsRunning({w.routineId}); break;
    }
    if (ready) Resume(*e);
  }
}

void RoutineScheduler::DropFinished() {
  std::erase_if(routines_, [](const std::unique_ptr<Entry>& r) { return !r->handle; });
}

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    // Rethrows the exception being handled to learn its type. Returning normally then takes the
    // coroutine to its final suspend, so the exception does not leave resume().
    throw;
  } catch (const std::exception& ex) {
    LogError(std::string("Routine failed: ") + ex.what());
  } catch (...) {
    LogError("Routine failed with an unknown error");
  }
}

void RoutineScheduler::Schedule(Behaviour& owner, std::string_view operation, float seconds) {
  calls_.push_back({Ref<Behaviour>(&owner), std::string(operation), time_.time + std::max(0.0f, seconds)});
}

void RoutineScheduler::Cancel(const Behaviour& owner, std::string_view operation) {
  for (auto& call : calls_)
    if (call.owner.get() == &owner && (operation.empty() || call.operation == operation)) call.cancelled = true;
}

bool RoutineScheduler::Has(const Behaviour& owner, std::string_view operation) const {
  for (const auto& call : calls_)
    if (!call.cancelled && call.owner.get() == &owner && (operation.empty() || call.operation == operation))
      return true;
  return false;
}

void RoutineScheduler::CallDue(OperationCaller caller) {
  // Calls made by a delayed call that is running are kept for later frames.
  std::vector<Call> due;
  for (auto& call : calls_)
    if (!call.cancelled && call.due <= time_.time + 1e-9) {
      due.push_back(call);
      call.cancelled = true;
    }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
  // Stable, so calls due at the same time run in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.due < b.due; });
  for (auto& call : due) {
    Behaviour* b = call.owner.get();
    // An earlier call in this loop may have destroyed this owner.
    if (!b || b->IsDestroying()) continue;
    if (!caller || !caller(*b, call.operation))
      LogError("Trying to Invoke method: " + b->gameObject()->name + "." + call.operation + " couldn't be called.");
  }
}

}  // namespace engine
