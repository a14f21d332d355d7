#pragma once
// sdk::Runtime: what the stand-ins of the outside services (the ad networks, the consent form,
// the share sheet) have in common.
//
// - A main-thread callback queue. A stand-in posts a callback for a receiver with a delay on the
//   engine's unscaled clock (headless runs step it by the fixed frame time, never the wall
//   clock). Callbacks are delivered at the start of a frame, after device input and before
//   physics (the runtime is a world subsystem; its BeginFrame delivers), never inside the call
//   that posted them: even a delay of 0 waits for the next frame. A callback whose receiver is
//   gone by then is dropped, and the journal says so.
// - The journal: every stand-in call and every callback (delivered or dropped) with the frame
//   and the unscaled time; the run's report carries it.
// - The profile: what the stand-ins do (fill or fail, delays, close times, rewards), read from
//   the JSON file given with --sdk-profile (sdk/profile.h).
//
// One runtime per world: Runtime::Of(world) makes it on first use.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "sdk/profile.h"

namespace sdk {

// Whom a callback is for. A callback is delivered only while its receiver lives: an object
// (component or scene object) until it is destroyed, or anything held by a shared pointer
// until the last one goes.
class Receiver {
 public:
  template <class T>
  Receiver(const engine::Ref<T>& object)  // NOLINT: implicit on purpose
      : alive_([object] { return static_cast<bool>(object); }) {}
  template <class T>
  Receiver(T* object)  // NOLINT: an object of the world, taken by its handle
    requires std::is_base_of_v<engine::Object, T>
      : Receiver(engine::Ref<T>(object)) {}
  template <class T>
  Receiver(const std::weak_ptr<T>& owner)  // NOLINT
      : alive_([owner] { return !owner.expired(); }) {}
  template <class T>
  Receiver(const std::shared_ptr<T>& owner)  // NOLINT
      : Receiver(std::weak_ptr<T>(owner)) {}

  bool alive() const { return alive_ && alive_(); }

 private:
  std::function<bool()> alive_;
};

// One line of the journal.
struct JournalEntry {
  long frame = 0;      // the world's frame count when it happened
  double time = 0;     // unscaled seconds since the world started
  std::string kind;    // "call" (the game asked a stand-in), "callback" (delivered), "dropped"
  std::string source;  // the stand-in: "AdMob", "AppLovin", "Consent", "Share", ...
  std::string name;    // the operation or callback
  std::string detail;  // its argument or outcome (unit id, error code and text, ...); may be empty
};

class Runtime : public engine::Subsystem {
 public:
  explicit Runtime(engine::World& world);
  ~Runtime() override;

  // The runtime of this world (of the current world), made on first use.
  static Runtime& Of(engine::World& world);
  static Runtime& Current();

  // Queues `callback` for `receiver`, due `delaySeconds` of unscaled time from now (negative
  // counts as 0). `source` and `name` go into the journal when it is delivered or dropped.
  // Returns an id that Cancel takes.
  uint64_t Post(Receiver receiver, float delaySeconds, std::string source, std::string name,
                std::function<void()> callback, std::string detail = {});
  void Cancel(uint64_t id);  // a queued callback that has not run yet never runs
  size_t pending() const;

  // Writes a "call" line: a stand-in was asked to do something.
  void RecordCall(std::string_view source, std::string_view name, std::string_view detail = {});
  void Record(std::string_view kind, std::string_view source, std::string_view name, std::string_view detail = {});
  const std::vector<JournalEntry>& journal() const { return journal_; }

  const Profile& profile() const { return profile_; }
  void SetProfile(Profile profile);
  // The profile every runtime made from now on starts with (the command line sets it once).
  static void SetDefaultProfile(Profile profile);

  double now() const;  // unscaled seconds of the world
  // The device's local clock: the moment the runtime was made (or the profile's "Clock"
  // "start", seconds since 1970) plus the world's unscaled time times the profile's "speed".
  std::chrono::system_clock::time_point LocalNow() const;
  long frame() const;

  // Delivers every callback that is due; those posted meanwhile wait for a later frame.
  void BeginFrame() override;

 private:
  struct Entry {
    uint64_t id;
    double due;
    Receiver receiver;
    std::string source, name, detail;
    std::function<void()> callback;
  };
  engine::World& world_;
  std::chrono::system_clock::time_point localStart_;
  std::vector<Entry> queue_;  // in posting order
  std::vector<JournalEntry> journal_;
  Profile profile_;
  uint64_t nextId_ = 1;
};

}  // namespace sdk
