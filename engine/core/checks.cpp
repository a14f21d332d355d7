/*
 * Reports the broken rule and its source position, flushing stderr before the abort.
 */
#include "engine/core/checks.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void CheckFailed(const char* rule, const char* file, int line) {
  std::fprintf(stderr, "engine check failed: %s (%s:%d)\n", rule, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
