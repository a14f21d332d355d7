/*
 * Checks that a size request is recorded in static state and announced to a listener, and that a
 * width or height of zero or less changes nothing. The request count and the listener outlive a
 * single test. The cases therefore compare with a count taken first, and the fixture removes the
 * listener.
 */
#include "engine/app/screen.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogSink::SetEcho(false);
    LogSink::Clear();
  }
  void TearDown() override {
    // The listeners capture locals of the test body by reference, so one left installed would
    // write to a dead stack frame.
    Screen::SetResolutionListener(nullptr);
    LogSink::Clear();
    LogSink::SetEcho(true);
  }
};

TEST_F(ScreenTest, RecordsEachRequestAndTellsTheListener) {
  int heard = 0;
  Screen::SetResolutionListener([&] {
    ++heard;
    EXPECT_EQ(Screen::requestedWidth(), 1280);  // the listener sees the new request
  });
  const int before = Screen::resolutionRequests();

  Screen::SetResolution(1280, 720, true);
  EXPECT_EQ(Screen::requestedWidth(), 1280);
  EXPECT_EQ(Screen::requestedHeight(), 720);
  EXPECT_TRUE(Screen::requestedFullScreen());

  Screen::SetResolution(1280, 720, true);  // a repeat still counts as a request
  EXPECT_EQ(Screen::resolutionRequests(), before + 2);
  EXPECT_EQ(heard, 2);
}

TEST_F(ScreenTest, RefusesSizesThatAreNotPositiveAndKeepsThePreviousRequest) {
  Screen::SetResolution(800, 600, false);
  const int before = Screen::resolutionRequests();
  int heard = 0;
  Screen::SetResolutionListener([&] { ++heard; });

  for (auto [w, h] : {std::pair{0, 600}, std::pair{800, -1}, std::pair{-5, -5}}) {
    Screen::SetResolution(w, h, true);
  }

  EXPECT_EQ(Screen::requestedWidth(), 800);
  EXPECT_EQ(Screen::requestedHeight(), 600);
  EXPECT_FALSE(Screen::requestedFullScreen());
  EXPECT_EQ(Screen::resolutionRequests(), before);
  EXPECT_EQ(heard, 0);
  // SetUp emptied the log, so the three lines match the three refused pairs.
  EXPECT_EQ(LogSink::Lines().size(), 3u);
}

}  // namespace
}  // namespace engine
