/*
 * Checks the process-wide settings of Application: the quit request, the target frame rate with
 * its override, and internet reachability. They are reached through static calls and outlive a
 * test, so the fixture puts the quit flag and both frame rates back after each one.
 */
#include "engine/app/application.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Application::ResetQuit();
    Application::ClearFrameRateOverride();
    Application::SetTargetFrameRate(-1);
  }
};

TEST_F(ApplicationTest, QuitIsRequestedUntilReset) {
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  Application::ResetQuit();
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, CommandLineFrameRateWinsOverGameCode) {
  Application::SetTargetFrameRate(20);
  EXPECT_EQ(Application::targetFrameRate(), 20);

  Application::SetFrameRateOverride(60);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::SetTargetFrameRate(30);  // game code setting it later still loses
  EXPECT_EQ(Application::targetFrameRate(), 60);

  Application::ClearFrameRateOverride();
  // The 30 set while the override was active was stored, not dropped, and shows once the override
  // is cleared.
  EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST_F(ApplicationTest, DesktopIsReachableViaLocalAreaUntilToldOtherwise) {
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalArea);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  // TearDown does not restore reachability, so the test does.
  Application::SetInternetReachability(NetworkReachability::ViaLocalArea);
}

}  // namespace
}  // namespace engine
