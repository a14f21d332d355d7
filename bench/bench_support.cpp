/*
 * Gives the benchmark programs their common ground: a one-time game set-up, option parsing,
 * pinning, a clock and small statistics. A program parses its options first, since the core they
 * name goes to PinToCore. It then takes differences of ThreadNs round the work and hands the
 * figures of its rounds to Median and LowHigh.
 */
#include "bench_support.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/collision_matrix.h"
#include "engine/prefs/player_prefs.h"
#include "game/game_types.h"

namespace bench {

void SetUpGameOnce(bool quietLog) {
  static bool done = false;
  if (done) return;
  done = true;
#ifdef SKYHOOK_SOURCE_CONTENT
  if (!std::getenv("SKYHOOK_CONTENT")) engine::Content::SetRoot(SKYHOOK_SOURCE_CONTENT);
#endif
  game::RegisterAllTypes();
  if (engine::Content::Exists("layers.json")) engine::LoadLayerNames();
  if (engine::Content::Exists("physics.json")) engine::CollisionMatrix::Load();
  engine::PlayerPrefs::UseMemoryOnly();
  if (quietLog) engine::LogSink::SetEcho(false);
}

int64_t ThreadNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  // Widened before the multiplication: 3 s is already 3000000000 ns, more than 32 bits hold with a
  // sign.
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double ThreadSeconds() { return static_cast<double>(ThreadNs()) * 1e-9; }

// Takes a copy, so sorting leaves the caller's order alone. v must not be empty. {4, 1, 3, 2}
// sorts to 1, 2, 3, 4 and gives 0.5 * (2 + 3) = 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string LowHigh(const std::vector<double>& v) {
  if (v.empty()) return "";
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  char text[48];
  std::snprintf(text, sizeof text, "%.2f..%.2f", *lo, *hi);
  return text;
}

namespace {
// False means only that arg does not start with name, so the caller can try the next option; a
// matching option with a bad number ends the program.
bool ParseInt(const char* arg, const char* name, int* out, const char* program) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0) return false;
  char* end = nullptr;
  const long v = std::strtol(arg + n, &end, 10);
  // The first test catches "--steps=" with no digits, the second leftovers as in "--steps=20x".
  if (end == arg + n || *end) {
    std::fprintf(stderr, "%s: %s wants a number\n", program, name);
    std::exit(2);
  }
  *out = static_cast<int>(v);
  return true;
}
}  // namespace

PairedOptions ParsePairedOptions(int argc, char** argv, const char* program, PairedOptions o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (ParseInt(a, "--rounds=", &o.rounds, program) || ParseInt(a, "--steps=", &o.steps, program) ||
        ParseInt(a, "--cpu=", &o.cpu, program))
      continue;
    if (std::strncmp(a, "--sizes=", 8) == 0) {
      // A given list replaces the defaults; an empty one is caught after the loop.
      o.sizes.clear();
      for (const char* p = a + 8; *p;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p || v <= 0) {
          std::fprintf(stderr, "%s: --sizes wants positive numbers separated by commas\n", program);
          std::exit(2);
        }
        o.sizes.push_back(static_cast<int>(v));
        // "100,1000" steps over the comma to 1000; in "100x" the next pass starts at x, converts
        // nothing and exits.
        p = *end == ',' ? end + 1 : end;
      }
      continue;
    }
    std::fprintf(stderr, "usage: %s [--rounds=N] [--steps=N] [--cpu=N] [--sizes=N,N,...]\n", program);
    std::exit(2);
  }
  if (o.rounds < 10) {
    std::fprintf(stderr, "%s: a median wants at least 10 rounds\n", program);
    std::exit(2);
  }
  if (o.steps < 1 || o.sizes.empty()) {
    std::fprintf(stderr, "%s: at least one step and one size\n", program);
    std::exit(2);
  }
  return o;
}

int PinToCore(int cpu, const char* program) {
  if (cpu < 0) cpu = sched_getcpu();
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    std::fprintf(stderr, "%s: could not pin to core %d; running unpinned\n", program, cpu);
    return -1;
  }
  return cpu;
}

}  // namespace bench
