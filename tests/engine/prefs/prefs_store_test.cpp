/*
 * Exercises PrefsStore mostly on real files in scratch directories: one store writes and is
 * destroyed, then a second store or direct SQL reads the file back. Other tests give it numbers it
 * cannot represent and places it cannot write. Together they pin down that the return value of a
 * write reports whether it was saved, while reads follow the values in memory. The fixture empties
 * the log before each test, so exact counts of log lines are part of what is checked.
 */
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <string>

#include "prefs_test_support.h"

namespace engine::prefs_test {
namespace {

using PrefsStoreTest = QuietLogTest;

TEST_F(PrefsStoreTest, ValuesSurviveReopeningWithAnyKey) {
  // The three spellings of coins must remain separate keys. The key with an embedded NUL is built
  // with its length, 3 + 1 + 6 = 10 bytes, because constructing it from the bare literal would
  // stop at the NUL. INT_MAX and INT_MIN cover both ends of the value range.
  const std::map<std::string, int> values = {
      {"Coins", 1200},
      {"coins", -5},
      {"COINS", 0},
      {"", 42},
      {"it's", 1},
      {"\"quoted\" \\ back", 2},
      {"x'); DROP TABLE prefs; --", 3},
      {"%_*? LIKE", 4},
      {"münze 🪙 硬币", INT_MAX},
      {std::string("nul\0inside", 10), INT_MIN},
      {"line\nbreak", 8},
      {std::string(5000, 'k'), 77},
  };
  TempDir dir;
  {
    PrefsStore store(dir.path());
    EXPECT_EQ(store.file(), dir / "prefs.sqlite3");
    for (const auto& [key, value] : values) {
      // The empty key goes in as a default-constructed view, whose data() is null.
      const std::string_view view = key.empty() ? std::string_view() : std::string_view(key);
      EXPECT_TRUE(store.SetInt(view, value)) << key;
    }
    // Checked while the store is still open, so a failure here is told apart from one that appears
    // only after reopening.
    EXPECT_EQ(store.All(), values);
  }
  PrefsStore reopened(dir.path());
  EXPECT_EQ(reopened.All(), values);
  EXPECT_EQ(reopened.GetInt("Coins"), 1200);
  EXPECT_EQ(reopened.GetInt("coins"), -5);
  EXPECT_TRUE(reopened.HasKey(std::string_view()));
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(LogSink::Lines().empty()) << LogSink::Texts().front();
}

TEST_F(PrefsStoreTest, OverwritesAndDeletionsAreDurable) {
  TempDir dir;
  {
    PrefsStore store(dir.path());
    for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(store.SetInt(key, 1));
    EXPECT_TRUE(store.SetInt("a", 2));
    EXPECT_TRUE(store.DeleteKey("b"));
    // Removing a key that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(store.DeleteKey("never-there"));
  }
  {
    PrefsStore store(dir.path());
    EXPECT_EQ(store.All(), (std::map<std::string, int>{{"a", 2}, {"c", 1}}));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.All().empty());
    // A write after DeleteAll shows that the store remains usable and that the clearing does not
    // swallow later values.
    EXPECT_TRUE(store.SetInt("d", 4));
  }
  EXPECT_EQ(PrefsStore(dir.path()).All(), (std::map<std::string, int>{{"d", 4}}));
}

TEST_F(PrefsStoreTest, AbsentKeysReadTheDefault) {
  PrefsStore store;  // memory only
  EXPECT_TRUE(store.file().empty());
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -7), -7);
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_TRUE(store.SetInt("zero", 0));
  EXPECT_TRUE(store.HasKey("zero"));
  EXPECT_EQ(store.GetInt("zero", 9), 0);  // a stored 0 is not an absent key
  EXPECT_TRUE(store.DeleteKey("zero"));
  EXPECT_EQ(store.GetInt("zero", 9), 9);
}

TEST_F(PrefsStoreTest, MissingDataDirectoryIsCreated) {
  TempDir dir;
  // None of these three levels exists yet, so the store has to create the whole chain and not just
  // the last directory.
  const fs::path nested = dir / "a" / "b" / "skyhook-city";
  { EXPECT_TRUE(PrefsStore(nested).SetInt("Level", 3)); }
  EXPECT_TRUE(fs::is_regular_file(nested / "prefs.sqlite3"));
  EXPECT_EQ(PrefsStore(nested).GetInt("Level"), 3);
}

TEST_F(PrefsStoreTest, ValuesBeyond32BitsAreSkippedOnceAndKeptInTheFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  // A column declared INTEGER still keeps 'abc' as text and 1.5 as a real, because SQLite converts
  // a value only when nothing is lost. The big and small rows lie exactly one step outside the
  // 32-bit range, next to max and min, which must load.
  RunSql(file,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES ('ok', 5), ('max', 2147483647), ('min', -2147483648),"
         " ('big', 2147483648), ('small', -2147483649), ('word', 'abc'), ('half', 1.5);");
  {
    PrefsStore store(dir.path());
    EXPECT_EQ(store.All(), (std::map<std::string, int>{{"ok", 5}, {"max", INT_MAX}, {"min", INT_MIN}}));
    EXPECT_FALSE(store.HasKey("big"));
    const std::vector<std::string> warnings = LogLinesAt(LogLevel::Warning);
    EXPECT_EQ(warnings.size(), LogSink::Lines().size());  // no errors
    // One warning for each of the four unusable rows. The loop then checks that each key is named,
    // in quotes and with the file's path, by exactly one of them.
    ASSERT_EQ(warnings.size(), 4u);
    for (const char* key : {"\"big\"", "\"small\"", "\"word\"", "\"half\""}) {
      const auto naming = std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
        return w.find(key) != std::string::npos && w.find(file.string()) != std::string::npos;
      });
      EXPECT_EQ(naming, 1) << key;
    }
    // Saving one key must update its own row only; rewriting the table from memory would drop the
    // four rows that were skipped.
    EXPECT_TRUE(store.SetInt("ok", 6));
  }
  // Read with SQL because the store hides these rows. quote() keeps the types visible: text comes
  // back as 'abc' in quotes, numbers without them.
  EXPECT_EQ(QuerySql(file, "SELECT key, quote(value) FROM prefs ORDER BY key"),
            (std::vector<std::string>{"big|2147483648", "half|1.5", "max|2147483647", "min|-2147483648", "ok|6",
                                      "small|-2147483649", "word|'abc'"}));
}

// Each case leaves the store unable to write; play goes on with the new values in memory.
TEST_F(PrefsStoreTest, WritesThatCannotBeSavedReturnFalse) {
  struct Case {
    const char* name;
    void (*prepare)(const TempDir&);
    const char* dataDir;
  };
  const Case cases[] = {
      {"a directory where the file belongs", [](const TempDir& d) { fs::create_directory(d / "prefs.sqlite3"); }, ""},
      {"a file where the data directory belongs", [](const TempDir& d) { WriteBytes(d / "blocked", "x"); }, "blocked"},
      {"a file above the data directory", [](const TempDir& d) { WriteBytes(d / "blocked", "x"); }, "blocked/data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir);
    // Taken after prepare, so the obstacle itself is part of the expected listing.
    const std::vector<std::string> before = Listing(dir.path());
    LogSink::Clear();
    PrefsStore store(dir / c.dataDir);
    EXPECT_FALSE(store.SetInt("Coins", 5));
    EXPECT_EQ(store.GetInt("Coins"), 5);
    // The key exists in memory only, yet its removal also reports failure because it cannot be
    // saved; memory drops it all the same.
    EXPECT_FALSE(store.DeleteKey("Coins"));
    EXPECT_FALSE(store.HasKey("Coins"));
    const std::vector<std::string> errors = LogLinesAt(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);  // the open, the write, the removal
    // The errors are in call order, so index 1 belongs to SetInt and must name its key.
    EXPECT_NE(errors[1].find("\"Coins\""), std::string::npos) << errors[1];
    EXPECT_EQ(Listing(dir.path()), before);  // nothing moved aside or created
  }
}

TEST_F(PrefsStoreTest, ReadOnlyDirectoryKeepsValuesButReportsWrites) {
  // Root bypasses permission bits, so the write expected to fail would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  { ASSERT_TRUE(PrefsStore(dir.path()).SetInt("Coins", 3)); }
  const std::string bytes = ReadBytes(file);
  // The file's own permissions stay as they were. What is taken away is the right to create files
  // beside it, which SQLite needs for a journal.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    PrefsStore store(dir.path());
    EXPECT_EQ(store.GetInt("Coins"), 3);
    EXPECT_FALSE(store.SetInt("Coins", 4));
    EXPECT_EQ(store.GetInt("Coins"), 4);
    const std::vector<std::string> errors = LogLinesAt(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  }
  // When the ASSERT above returns early this line is skipped, and the TempDir destructor adds the
  // owner permissions before it deletes.
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"prefs.sqlite3"});
  // The failed write must leave the stored bytes untouched, even though memory had moved on from 3
  // to 4.
  EXPECT_EQ(ReadBytes(file), bytes);
}

}  // namespace
}  // namespace engine::prefs_test
