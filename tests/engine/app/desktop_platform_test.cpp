// Runs DesktopPlatform against a stand-in xdg-open placed first on PATH, which writes the
// arguments it received to a file.
#include "engine/app/desktop_platform.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary directory with an empty bin inside. The tests change PATH for
// the whole process, so the old value is saved here and put back in TearDown.
class DesktopPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogSink::SetEcho(false);
    LogSink::Clear();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and dir may be read from
    // it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "skyhook-open-url-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    bin = dir / "bin";
    fs::create_directory(bin);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
  }

  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
    LogSink::Clear();
    LogSink::SetEcho(true);
  }

  // An xdg-open that writes its argument count, then each argument ending in a NUL byte.
  void InstallFakeXdgOpen() {
    const fs::path script = bin / "xdg-open";
    std::ofstream out(script);
    // The script writes to a temporary name and then renames it, so argv either does not exist or
    // is complete.
    out << "#!/bin/sh\n"
        << "out='" << (dir / "argv").string() << "'\n"
        << "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.tmp\"\n"
        << "mv \"$out.tmp\" \"$out\"\n";
    // The script must be flushed and closed before it runs, because Linux refuses to execute a
    // file that is still open for writing.
    out.close();
    fs::permissions(script, fs::perms::owner_all);
    // The old PATH stays behind bin because the script itself needs mv.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  }

  std::vector<std::string> ReceivedArguments() const {
    std::ifstream in(dir / "argv", std::ios::binary);
    std::string count;
    std::getline(in, count);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    // With no argv file the count is an empty string, which does not match "0", so a script that
    // never ran fails here.
    EXPECT_EQ(std::to_string(args.size()), count);
    return args;
  }

  // waitpid returns 0 while a child still runs and a process id for one that ended unreaped. Only
  // -1 with ECHILD means there are none.
  static bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

  fs::path dir;
  fs::path bin;
  std::string oldPath;
};

TEST_F(DesktopPlatformTest, HandsTheAddressOverAsOneUnchangedArgumentAndRunsNothingInIt) {
  InstallFakeXdgOpen();
  const std::string d = dir.string();
  // Each touch would leave a file in the test directory if a shell ever interpreted the address,
  // and the loop below looks for those files.
  const std::string url = "https://skyhookcity.example/a b?q=\"quoted\"&r='single'; touch " + d +
                          "/semicolon $(touch " + d + "/subst) `touch " + d + "/backtick` | touch " + d +
                          "/pipe && touch " + d + "/and";
  DesktopPlatform platform;

  EXPECT_TRUE(platform.OpenURL(url));
  // The script runs in its own process, so argv can be read only after the wait.
  platform.WaitForChildren();

  EXPECT_EQ(ReceivedArguments(), std::vector<std::string>{url});
  for (const char* name : {"semicolon", "subst", "backtick", "pipe", "and"}) {
    EXPECT_FALSE(fs::exists(dir / name)) << name << " was executed";
  }
  EXPECT_EQ(platform.runningChildren(), 0);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_TRUE(LogSink::Lines().empty());
}

TEST_F(DesktopPlatformTest, ReapsEveryChild) {
  InstallFakeXdgOpen();
  DesktopPlatform platform;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(platform.OpenURL("https://skyhookcity.example/" + std::to_string(i)));
  platform.WaitForChildren();
  EXPECT_TRUE(NoChildLeft());
}

// PATH is replaced here, not extended, so a real xdg-open on the machine cannot be found either.
TEST_F(DesktopPlatformTest, ReportsWhenXdgOpenCannotBeStarted) {
  setenv("PATH", bin.string().c_str(), 1);  // an empty directory: no xdg-open anywhere
  DesktopPlatform platform;
  EXPECT_FALSE(platform.OpenURL("https://skyhookcity.example/"));
  ASSERT_EQ(LogSink::Lines().size(), 1u);
  EXPECT_EQ(LogSink::Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(platform.runningChildren(), 0);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(DesktopPlatformTest, RefusesAnOptionLikeOrNonWebAddressWithoutStartingAnything) {
  InstallFakeXdgOpen();
  DesktopPlatform platform;
  EXPECT_FALSE(platform.OpenURL("--manual"));
  EXPECT_FALSE(platform.OpenURL(""));
  // The desktop platform refuses a store address, although Application::OpenURL passes the same
  // one on to its platform.
  EXPECT_FALSE(platform.OpenURL("market://details?id=com.skyhookcity.game"));
  EXPECT_FALSE(platform.OpenURL("file:///etc/passwd"));
  platform.WaitForChildren();
  EXPECT_FALSE(fs::exists(dir / "argv"));
  EXPECT_EQ(LogSink::Lines().size(), 4u);
}

}  // namespace
}  // namespace engine
