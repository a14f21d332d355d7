/*
 * Queues delayed callbacks on a world's unscaled clock and keeps a journal of what was asked and
 * delivered. Post appends an entry with an absolute due time; BeginFrame later moves the due
 * entries out, sorts them and runs those whose receiver still lives. A shared default profile is
 * copied into each new runtime, so SetDefaultProfile affects a world only if it is called before
 * Of first makes that world's runtime.
 */
#include "sdk/runtime.h"

#include <algorithm>
#include <utility>

namespace sdk {

namespace {
Profile& DefaultProfile() {
  static Profile profile;
  return profile;
}
// Delays are compared with a little slack, so that 0.4 s after frame 3 of a 0.05 s clock is
// frame 11 and not frame 12 because of rounding.
constexpr double kSlack = 1e-6;
}  // namespace

Runtime::Runtime(engine::World& world)
    : world_(world), localStart_(std::chrono::system_clock::now()), profile_(DefaultProfile()) {
  SetProfile(profile_);
}

void Runtime::SetProfile(Profile profile) {
  profile_ = std::move(profile);
  const double start = profile_.ClockStart();
  // A negative start leaves localStart_ as it is, which for a new runtime is the construction
  // time.
  if (start >= 0)
    localStart_ = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(start)));
}

std::chrono::system_clock::time_point Runtime::LocalNow() const {
  // With a speed of 60, LocalNow at 2 unscaled seconds is localStart_ plus 120 s.
  const double elapsed = now() * profile_.ClockSpeed();
  return localStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed));
}
Runtime::~Runtime() = default;

Runtime& Runtime::Of(engine::World& world) {
  if (Runtime* r = world.GetSubsystem<Runtime>()) return *r;
  return *world.AddSubsystem<Runtime>(world);
}

Runtime& Runtime::Current() { return Of(engine::World::Current()); }

void Runtime::SetDefaultProfile(Profile profile) { DefaultProfile() = std::move(profile); }

double Runtime::now() const { return world_.time().unscaledTime; }
long Runtime::frame() const { return world_.time().frameCount; }

uint64_t Runtime::Post(Receiver receiver, float delaySeconds, std::string source, std::string name,
                       std::function<void()> callback, std::string detail) {
  const uint64_t id = nextId_++;
  const double delay = delaySeconds > 0 ? delaySeconds : 0;
  queue_.push_back({id, now() + delay, std::move(receiver), std::move(source), std::move(name), std::move(detail),
                    std::move(callback)});
  return id;
}

void Runtime::Cancel(uint64_t id) {
  // Only the callback is emptied: the entry stays queued, no longer counts in pending, and the
  // next BeginFrame discards it without a journal line.
  for (Entry& e : queue_)
    if (e.id == id) e.callback = nullptr;
}

size_t Runtime::pending() const {
  return static_cast<size_t>(std::count_if(queue_.begin(), queue_.end(), [](const Entry& e) { return e.callback != nullptr; }));
}

void Runtime::RecordCall(std::string_view source, std::string_view name, std::string_view detail) {
  Record("call", source, name, detail);
}

void Runtime::Record(std::string_view kind, std::string_view source, std::string_view name, std::string_view detail) {
  journal_.push_back({frame(), now(), std::string(kind), std::string(source), std::string(name), std::string(detail)});
}

void Runtime::BeginFrame() {
  // Take out what is due now, earliest first (posting order among equals); whatever the
  // callbacks post lands in queue_ and waits for a later frame.
  const double t = now() + kSlack;
  std::vector<Entry> due;
  std::vector<Entry> rest;
  for (Entry& e : queue_) {
    if (!e.callback) continue;  // cancelled
    (e.due <= t ? due : rest).push_back(std::move(e));
  }
  // queue_ must be replaced before the callbacks run, because a callback may Post, and that
  // push_back must not touch the vector being walked.
  queue_ = std::move(rest);
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
  for (Entry& e : due) {
    // Checked right before each call, since an earlier callback of the same frame may have
    // destroyed this receiver.
    if (!e.receiver.alive()) {
      Record("dropped", e.source, e.name, e.detail);
      continue;
    }
    // Written first, so that lines the callback itself records come after its own.
    Record("callback", e.source, e.name, e.detail);
    e.callback();
  }
}

}  // namespace sdk
