// What the benchmark programs share: the game's set-up for a benchmark that loads content,
// the hero's walk, and processor-time figures for paired rounds.
#pragma once

#include <cstdint>
#include <string>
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
// The lowest and highest of v, as "0.95..1.10" (two decimals).
std::string LowHigh(const std::vector<double>& v);

// What the programs of paired rounds (engine beside the same work written on the library)
// take: --rounds=N (at least 10, for a median), --steps=N, --cpu=N and --sizes=a,b,c.
struct PairedOptions {
  int rounds = 15;
  int steps = 150;
  int cpu = -1;  // -1: the core the program starts on
  std::vector<int> sizes;
};
// Reads them over `defaults`; a bad argument prints what is wrong (or the usage) and exits with 2.
PairedOptions ParsePairedOptions(int argc, char** argv, const char* program, PairedOptions defaults);
// Pins this thread to `cpu` (-1: the one it runs on), so neither side gains from a quieter or
// faster core. The core, or -1 (with a note) when it could not.
int PinToCore(int cpu, const char* program);

}  // namespace bench
