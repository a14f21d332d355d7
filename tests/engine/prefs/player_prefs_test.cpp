/*
 * Walks the static PlayerPrefs front end through memory-only, open, reopened and closed states and
 * checks which values outlive each change, then checks how the default data directory follows the
 * environment. The store behind PlayerPrefs is shared static state, so the first test depends on
 * the order of its calls and ends with Close before its temporary directory is removed.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "prefs_test_support.h"

namespace engine::prefs_test {
namespace {

using PlayerPrefsTest = QuietLogTest;

TEST_F(PlayerPrefsTest, GameCodeReachesTheOpenedStore) {
  TempDir dir;
  PlayerPrefs::UseMemoryOnly();
  EXPECT_TRUE(PlayerPrefs::SetInt("Coins", 5));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
  EXPECT_TRUE(PlayerPrefs::Store().file().empty());

  PlayerPrefs::Open(dir.path());
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));  // the memory-only values went with their store
  EXPECT_TRUE(PlayerPrefs::SetInt("Coins", 9));
  // Level is not deleted before Close, so finding it after the next Open shows that Close kept the
  // file's contents.
  EXPECT_TRUE(PlayerPrefs::SetInt("Level", 2));
  PlayerPrefs::Open(dir.path());  // the same file again: the first store closed it
  EXPECT_EQ(PlayerPrefs::Store().file(), dir / "prefs.sqlite3");
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 9);
  EXPECT_TRUE(PlayerPrefs::DeleteKey("Coins"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), -1);
  PlayerPrefs::Close();

  EXPECT_TRUE(PlayerPrefs::Store().file().empty());  // closed: memory only again
  EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
  PlayerPrefs::Open(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  PlayerPrefs::Open(dir.path());
  EXPECT_TRUE(PlayerPrefs::Store().All().empty());
  PlayerPrefs::Close();
  EXPECT_TRUE(LogSink::Lines().empty());
}

// Sets or unsets an environment variable for one scope.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not stay
    // valid once the environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Holds the caller's pointer without copying the text, so the name must outlive this object, as
  // string literals do.
  const char* name_;
  // Empty means the variable was unset before, which the destructor must tell apart from a
  // variable set to an empty value.
  std::optional<std::string> old_;
};

TEST(PlayerPrefsDataDir, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/xdg/data/skyhook-city"},
      {nullptr, "/home/player/.local/share/skyhook-city"},
      {"", "/home/player/.local/share/skyhook-city"},
      {"relative/data", "/home/player/.local/share/skyhook-city"},  // relative values are ignored
  };
  EnvOverride home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace engine::prefs_test
