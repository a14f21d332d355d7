#include "bench_support.h"

#include <algorithm>
#include <cstdlib>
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
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double ThreadSeconds() { return static_cast<double>(ThreadNs()) * 1e-9; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace bench
