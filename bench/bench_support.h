// What the benchmark programs share: the game's set-up for a benchmark that loads content,
// the hero's walk, and processor-time figures for paired rounds.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// Points content at the source tree (unless SKYHOOK_CONTENT names another), registers every
// game type, loads the layer names and the collision matrix, and keeps settings in memory only.
// quietLog also stops the log's echo. Runs once a program; later calls do nothing.
void SetUpGameOnce(bool quietLog);

// Walks forward while turning the camera slowly: the hero circles through the block.
constexpr const char* kWalkScript = "at 0 axis Vertical 1\nat 0 axis \"Mouse X\" 0.05\n";

// This thread's processor time: other programs on a busy machine do not count.
int64_t ThreadNs();
double ThreadSeconds();

// The median of v (the mean of the two middle values when there is an even number).
double Median(std::vector<double> v);

}  // namespace bench
