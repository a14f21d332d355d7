// Files that are not a usable store are moved aside, byte for byte, and the store starts afresh.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "prefs_test_support.h"

namespace engine::prefs_test {
namespace {

using PrefsDamageTest = QuietLogTest;

std::string Garbage() {
  std::string bytes = "this is not a settings file\n";
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
  return bytes;
}

// A real store file spanning several pages, cut off in the middle of one.
void WriteTruncatedStore(const TempDir& dir) {
  {
    PrefsStore store(dir.path());
    for (int i = 0; i < 400; ++i) store.SetInt("a fairly long key to fill pages, number " + std::to_string(i), i);
  }
  const fs::path file = dir / "prefs.sqlite3";
  fs::resize_file(file, fs::file_size(file) / 2 + 123);
}

TEST_F(PrefsDamageTest, UnusableFileIsSetAsideAndAFreshOneSaves) {
  struct Case {
    const char* name;
    void (*make)(const TempDir&);
    const char* aside;  // the name it is expected to be moved to
  };
  const Case cases[] = {
      {"garbage bytes", [](const TempDir& d) { WriteBytes(d / "prefs.sqlite3", Garbage()); }, "prefs.sqlite3.corrupt-1"},
      {"garbage with journal files",
       [](const TempDir& d) {
         WriteBytes(d / "prefs.sqlite3", Garbage());
         WriteBytes(d / "prefs.sqlite3-wal", "not a wal");
         WriteBytes(d / "prefs.sqlite3-shm", "not a shm");
       },
       "prefs.sqlite3.corrupt-1"},
      {"truncated store", WriteTruncatedStore, "prefs.sqlite3.corrupt-1"},
      {"prefs table of another shape",
       [](const TempDir& d) {
         RunSql(d / "prefs.sqlite3", "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES ('Coins', 1.5);");
       },
       "prefs.sqlite3.corrupt-1"},
      {"prefs is a view",
       [](const TempDir& d) {
         RunSql(d / "prefs.sqlite3",
                "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER); CREATE VIEW prefs AS SELECT k AS key, v AS value FROM t;");
       },
       "prefs.sqlite3.corrupt-1"},
      {"an earlier set-aside file is kept",
       [](const TempDir& d) {
         WriteBytes(d / "prefs.sqlite3", Garbage());
         WriteBytes(d / "prefs.sqlite3.corrupt-1", "set aside last week");
         WriteBytes(d / "prefs.sqlite3.corrupt-2-wal", "a companion left from another time");
       },
       "prefs.sqlite3.corrupt-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    const fs::path aside = dir / c.aside;
    c.make(dir);
    std::map<std::string, std::string> before;  // name -> bytes
    for (const std::string& name : Listing(dir.path())) before[name] = ReadBytes(dir / name);
    LogSink::Clear();
    {
      PrefsStore store(dir.path());
      EXPECT_TRUE(store.All().empty());
      ASSERT_EQ(LogSink::Lines().size(), 1u);
      const LogLine& line = LogSink::Lines()[0];
      EXPECT_EQ(line.level, LogLevel::Error);
      EXPECT_NE(line.text.find(file.string() + " "), std::string::npos) << line.text;
      EXPECT_NE(line.text.find(aside.string() + " "), std::string::npos) << line.text;
      EXPECT_TRUE(store.SetInt("Fresh", 9));
    }
    // Every file that was there is still there, unchanged: the store itself and its companions
    // under the set-aside name, anything else under its own.
    for (const auto& [name, bytes] : before) {
      const bool moved = name.rfind("prefs.sqlite3", 0) == 0 && name.find(".corrupt-") == std::string::npos;
      const fs::path now = moved ? fs::path(aside.string() + name.substr(std::string("prefs.sqlite3").size())) : dir / name;
      EXPECT_EQ(ReadBytes(now), bytes) << name << " -> " << now;
    }
    LogSink::Clear();
    PrefsStore reopened(dir.path());
    EXPECT_EQ(reopened.All(), (std::map<std::string, int>{{"Fresh", 9}}));
    EXPECT_TRUE(LogSink::Lines().empty());
  }
}

// What a power loss right after the file was created leaves behind.
TEST_F(PrefsDamageTest, EmptyFileIsAnEmptyStore) {
  TempDir dir;
  WriteBytes(dir / "prefs.sqlite3", "");
  {
    PrefsStore store(dir.path());
    EXPECT_TRUE(store.All().empty());
    EXPECT_TRUE(store.SetInt("Coins", 1));
  }
  EXPECT_EQ(PrefsStore(dir.path()).GetInt("Coins"), 1);
  EXPECT_TRUE(LogSink::Lines().empty());
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"prefs.sqlite3"});
}

}  // namespace
}  // namespace engine::prefs_test
