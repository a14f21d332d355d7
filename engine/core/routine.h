#pragma once
// Deferred routines on C++20 coroutines.
//
//   Routine GameManager::Load(int index) {
//     loadingScreen->SetActive(true);
//     while (!op->isDone()) { bar->fillAmount = ...; co_await NextFrame(); }
//   }
//   StartCoroutine(Load(3));
//
// A routine is owned by the Behaviour that starts it and is resumed by the world once per
// frame after Update. Only the waits below may be awaited.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Routine };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double seconds = 0;              // for the timed waits
  std::function<bool()> condition;  // for WaitUntil (resume when true)
  uint64_t routineId = 0;           // for waiting on another routine
};

class Routine;

// Identifies a started routine; empty when the start was refused.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
  // Still scheduled (neither finished nor stopped).
  bool IsRunning() const;
};

struct NextFrame {};  // resume on the next frame
struct WaitForSeconds {
  float seconds;  // scaled game time; does not advance while the time scale is 0
};
struct WaitForSecondsRealtime {
  float seconds;  // unscaled time
};
struct WaitUntil {
  std::function<bool()> condition;  // checked once per frame
};
struct WaitWhile {
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool failed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      promise_type* promise;
      RoutineWait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame) { return {this, {WaitKind::NextFrame, 0, {}, 0}}; }
    Awaiter await_transform(WaitForSeconds w) { return {this, {WaitKind::ScaledSeconds, w.seconds, {}, 0}}; }
    Awaiter await_transform(WaitForSecondsRealtime w) { return {this, {WaitKind::RealSeconds, w.seconds, {}, 0}}; }
    Awaiter await_transform(WaitUntil w) { return {this, {WaitKind::Until, 0, std::move(w.condition), 0}}; }
    Awaiter await_transform(WaitWhile w) {
      auto c = std::move(w.condition);
      return {this, {WaitKind::Until, 0, [c]() { return !c(); }, 0}};
    }
    // co_await StartCoroutine(Other()): resume once the other routine has ended.
    Awaiter await_transform(RoutineHandle h) { return {this, {WaitKind::Routine, 0, {}, h.id}}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
