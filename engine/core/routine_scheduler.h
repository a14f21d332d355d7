#pragma once
// RoutineScheduler: the world's routines (resumed once a frame, after Update, when their wait is
// over) and delayed calls of registered operations by name (due in scaled game time). Game code
// reaches it through Behaviour: StartCoroutine, Invoke and their kin.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;
class Component;

// Calls a registered operation by name on a component; installed by the reflection layer.
using OperationCaller = bool (*)(Component& target, std::string_view operation);

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; refused (with a log line) on an inactive object.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);  // a routine stopping itself is freed once it suspends
  void StopAllOf(const Behaviour& owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t count() const;
  // Resumes every routine whose wait is over; those of gone or inactive owners end silently.
  void ResumeDue();
  void DropFinished();  // end of frame
  void Clear();         // frees every routine's frame without resuming it

  void Schedule(Behaviour& owner, std::string_view operation, float seconds);
  void Cancel(const Behaviour& owner, std::string_view operation);  // empty: all of the owner's
  bool Has(const Behaviour& owner, std::string_view operation) const;
  // Calls what is due, earliest first; calls scheduled meanwhile wait for a later frame.
  void CallDue(OperationCaller caller);

 private:
  struct Entry;
  struct Call {
    Ref<Behaviour> owner;
    std::string operation;
    double due;
    bool cancelled = false;
  };
  void Resume(Entry& entry);
  void Free(Entry& entry);

  const TimeState& time_;
  std::vector<std::unique_ptr<Entry>> routines_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
