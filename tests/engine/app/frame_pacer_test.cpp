/*
 * Checks FrameSleep against a table of time already spent in a frame and target rate. The sleep is
 * the frame period less the time spent, never below zero, and zero when the rate is 0 or -1.
 */
#include "engine/app/frame_pacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct SleepCase {
  nanoseconds frameTime;
  int fps;
  nanoseconds expected;
};

// GoogleTest finds this by argument lookup and prints it for a failing case.
void PrintTo(const SleepCase& c, std::ostream* os) {
  *os << c.frameTime.count() << " ns at " << c.fps << " fps";
}

class FrameSleepTest : public ::testing::TestWithParam<SleepCase> {};

TEST_P(FrameSleepTest, SleepsOutTheRestOfTheFrame) {
  const SleepCase& c = GetParam();
  EXPECT_EQ(FrameSleep(c.frameTime, c.fps), c.expected);
}

// At 60 fps the period is cut to 16,666,666 ns, so 4 ms of work leaves 12,666,666 ns.
INSTANTIATE_TEST_SUITE_P(
    Rates, FrameSleepTest,
    ::testing::Values(
        SleepCase{milliseconds(0), 20, milliseconds(50)},
        SleepCase{milliseconds(12), 20, milliseconds(38)},
        SleepCase{milliseconds(50), 20, milliseconds(0)},    // exactly on time
        SleepCase{milliseconds(80), 20, milliseconds(0)},    // late: no negative sleep
        SleepCase{milliseconds(4), 60, nanoseconds(16'666'666 - 4'000'000)},
        SleepCase{microseconds(100), 1, nanoseconds(999'900'000)},
        SleepCase{milliseconds(5), 0, milliseconds(0)},      // unlimited
        SleepCase{milliseconds(5), -1, milliseconds(0)}));   // unlimited

}  // namespace
}  // namespace engine
