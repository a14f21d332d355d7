#pragma once
// Checks of the engine's own rules: a list changed while it is walked, a handle used after its
// object went (and its slot was taken by another), a component used off its world. They are
// programmer errors, so a failed check names the rule and stops the program at once.
//
// The checks stay on in every build the tests use, whatever NDEBUG says; a build configured
// with -DSKYHOOK_CHECKS=OFF (the benchmarks' build) leaves them out entirely.
namespace engine {
[[noreturn]] void CheckFailed(const char* rule, const char* file, int line);
}  // namespace engine

#if defined(SKYHOOK_CHECKS) && SKYHOOK_CHECKS
#define SKYHOOK_CHECKS_ON 1
#define SKYHOOK_CHECK(condition, rule) \
  ((condition) ? static_cast<void>(0) : ::engine::CheckFailed(rule, __FILE__, __LINE__))
#else
#define SKYHOOK_CHECKS_ON 0
#define SKYHOOK_CHECK(condition, rule) static_cast<void>(0)
#endif

namespace engine {

// Marks a list as being walked for as long as it lives; the list's changing operations check
// that no walk is under way. Walks may nest.
class WalkGuard {
 public:
  explicit WalkGuard(int& walkers) : walkers_(walkers) { ++walkers_; }
  ~WalkGuard() { --walkers_; }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

 private:
  int& walkers_;
};

}  // namespace engine
