// The desktop settings beside the game's integer keys: numbers and texts, kept across runs in a
// table of their own, with a version that moves on every change.
#include "engine/prefs/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_store.h"
#include "prefs_test_support.h"

namespace engine::prefs_test {
namespace {

using SettingsStoreTest = QuietLogTest;

// Writes settings through a PrefsStore or PlayerPrefs and reads them back from the same object,
// from another store on the same directory, or as raw rows of the SQLite file. Odd data is seeded
// into prefs.sqlite3 with RunSql before the store opens, and QuerySql looks at the file once the
// store's block has closed. Integer keys and settings are separate tables of that one file, so
// several tests change one side and check the other. Logged lines count as results too.
TEST_F(SettingsStoreTest, NumbersAndTextsSurviveReopeningApartFromTheGameKeys) {
  // The doubles are compared exactly, so the tiny and huge ones would show a detour through float
  // or rounded text. The text with a nul needs its length spelled out: 3 + 1 + 6 + 1 + 4 = 15
  // bytes, where the plain constructor would stop at the nul and keep 3. An empty text and an
  // empty key are legal entries.
  const SettingsMap values = {
      {"audio.musicVolume", 0.35},
      {"video.drawDistance", 400.0},
      {"input.invertY", 1.0},
      {"tiny", -1.5e-300},
      {"huge", std::numeric_limits<double>::max()},
      {"bind.foot.Jump", std::string("Space")},
      {"bind.car.Brake", std::string("")},
      {"quotes", std::string("x'); DROP TABLE settings; --")},
      {"bytes", std::string("nul\0inside \xF0\x9F\xAA\x99", 15)},
      {"", std::string("empty key")},
  };
  TempDir dir;
  {
    PrefsStore store(dir.path());
    ASSERT_TRUE(store.SetInt("audio", 0));  // the game's sound switch, not a setting
    // The same name also goes in as a setting of 0.35; both must come back, 7 from the integer
    // keys and 0.35 from the settings.
    ASSERT_TRUE(store.SetInt("audio.musicVolume", 7));
    for (const auto& [key, value] : values) {
      const bool saved = std::holds_alternative<double>(value)
                             ? store.settings().SetNumber(key, std::get<double>(value))
                             : store.settings().SetText(key, std::get<std::string>(value));
      EXPECT_TRUE(saved) << key;
    }
    EXPECT_EQ(store.settings().All(), values);
  }
  PrefsStore reopened(dir.path());
  EXPECT_EQ(reopened.settings().All(), values);
  EXPECT_EQ(reopened.All(), (std::map<std::string, int>{{"audio", 0}, {"audio.musicVolume", 7}}));
  EXPECT_DOUBLE_EQ(reopened.settings().GetNumber("audio.musicVolume", 1), 0.35);
  EXPECT_EQ(reopened.settings().GetText("bind.foot.Jump", "?"), "Space");
  EXPECT_FALSE(reopened.settings().Has("audio"));
  EXPECT_TRUE(LogSink::Lines().empty()) << LogSink::Texts().front();

  // Removing a setting and clearing the game's keys touch nothing of the other table.
  EXPECT_TRUE(reopened.settings().Remove("bind.foot.Jump"));
  EXPECT_TRUE(reopened.DeleteAll());
  // The previous store is still open here, so the removal and the clearing must have reached the
  // file without waiting for its destructor.
  PrefsStore again(dir.path());
  EXPECT_TRUE(again.All().empty());
  EXPECT_FALSE(again.settings().Has("bind.foot.Jump"));
  EXPECT_EQ(again.settings().All().size(), values.size() - 1);
}

TEST_F(SettingsStoreTest, ReadsOfTheOtherKindOrOfNothingGiveTheFallback) {
  PrefsStore store;  // memory only
  SettingsStore& s = store.settings();
  EXPECT_TRUE(s.SetNumber("ui.scale", 1.25));
  EXPECT_TRUE(s.SetText("bind.menu.Back", "Escape"));
  EXPECT_EQ(s.GetText("ui.scale", "none"), "none");
  EXPECT_EQ(s.GetNumber("bind.menu.Back", -1), -1);
  EXPECT_EQ(s.GetNumber("absent", 2.5), 2.5);
  EXPECT_TRUE(s.SetNumber("zero", 0));
  EXPECT_EQ(s.GetNumber("zero", 9), 0);  // a stored 0 is not an absent key
  // A key changes kind when written as the other kind.
  EXPECT_TRUE(s.SetText("ui.scale", "big"));
  EXPECT_EQ(s.GetNumber("ui.scale", -1), -1);
  EXPECT_EQ(s.GetText("ui.scale", ""), "big");
  EXPECT_TRUE(s.Remove("ui.scale"));
  // Removing an absent key also returns true: the result tells of failure, not of whether a row
  // was there.
  EXPECT_TRUE(s.Remove("ui.scale"));
  EXPECT_FALSE(s.Has("ui.scale"));
}

TEST_F(SettingsStoreTest, NumbersThatAreNotFiniteAreRefusedAndChangeNothing) {
  TempDir dir;
  PrefsStore store(dir.path());
  SettingsStore& s = store.settings();
  ASSERT_TRUE(s.SetNumber("video.renderScale", 0.75));
  const uint64_t version = s.version();
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    LogSink::Clear();
    EXPECT_FALSE(s.SetNumber("video.renderScale", bad));
    EXPECT_EQ(LogLinesAt(LogLevel::Error).size(), 1u);
  }
  EXPECT_EQ(s.GetNumber("video.renderScale", 1), 0.75);
  EXPECT_EQ(s.version(), version);
  // A second store reads the file itself, which shows that the refused values did not reach it
  // either.
  EXPECT_EQ(PrefsStore(dir.path()).settings().GetNumber("video.renderScale", 1), 0.75);
}

TEST_F(SettingsStoreTest, VersionMovesOnEveryChangeAndNeverRepeatsAcrossStores) {
  TempDir dir;
  PlayerPrefs::Open(dir.path());
  uint64_t seen = PlayerPrefs::Settings().version();
  // Compares with the number seen at the last call and then remembers the new one, so a result
  // covers just the steps since that call. Leaving out a call would blame the next step for an
  // older change.
  auto moved = [&] {
    const uint64_t now = PlayerPrefs::Settings().version();
    const bool changed = now != seen;
    seen = now;
    return changed;
  };
  PlayerPrefs::Settings().SetNumber("audio.effectsVolume", 0.5);
  EXPECT_TRUE(moved());
  PlayerPrefs::Settings().SetNumber("audio.effectsVolume", 0.5);
  EXPECT_FALSE(moved()) << "the same value again is no change";
  // Same characters, other kind: the number 0.5 turned into the text "0.5" counts as a change.
  PlayerPrefs::Settings().SetText("audio.effectsVolume", "0.5");
  EXPECT_TRUE(moved());
  PlayerPrefs::Settings().Remove("audio.effectsVolume");
  EXPECT_TRUE(moved());
  PlayerPrefs::Settings().Remove("audio.effectsVolume");
  EXPECT_FALSE(moved());
  PlayerPrefs::SetInt("Coins", 3);
  EXPECT_FALSE(moved()) << "the game's keys are not settings";

  // A follower that kept the number from the first store still sees the second one as new.
  PlayerPrefs::Open(dir.path());
  EXPECT_TRUE(moved());
  PlayerPrefs::UseMemoryOnly();
  EXPECT_TRUE(moved());
  PlayerPrefs::Close();
}

// Rows written by hand or by some other program: each bad one is skipped with a warning and left
// in the file, the good ones load, and saving goes on.
TEST_F(SettingsStoreTest, OddRowsAreRefusedWithoutLosingTheOthers) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  // The value column has no declared type, so SQLite keeps what was inserted: a real, an integer,
  // a text, NULL and a blob. 9e999 is beyond a double and becomes infinity, and a blob put in the
  // TEXT key column stays a blob.
  RunSql(file,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES ('Coins', 40);"
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value);"
         "INSERT INTO settings VALUES ('ui.scale', 1.5), ('video.shadows', 1), ('bind.foot.Jump', 'Space'),"
         " ('nothing', NULL), ('blob', x'0102'), ('infinite', 9e999), (x'6B6579', 2);");
  {
    PrefsStore store(dir.path());
    EXPECT_EQ(store.GetInt("Coins"), 40);
    EXPECT_EQ(store.settings().All(), (SettingsMap{{"ui.scale", 1.5},
                                                   {"video.shadows", 1.0},
                                                   {"bind.foot.Jump", std::string("Space")}}));
    const std::vector<std::string> warnings = LogLinesAt(LogLevel::Warning);
    EXPECT_EQ(warnings.size(), LogSink::Lines().size());  // no errors
    ASSERT_EQ(warnings.size(), 4u);
    for (const char* named : {"\"nothing\"", "\"blob\"", "\"infinite\"", "key is not text"}) {
      // A warning counts when it names both the row and the file; exactly one match per row also
      // rules out a row reported twice.
      const auto naming = std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
        return w.find(named) != std::string::npos && w.find(file.string()) != std::string::npos;
      });
      EXPECT_EQ(naming, 1) << named;
    }
    EXPECT_TRUE(store.settings().SetNumber("ui.scale", 2));
  }
  // quote() shows how a value is stored. The saved ui.scale is the real 2.0, while video.shadows
  // is still the integer 1 although it was loaded as 1.0, so saving one key did not rewrite the
  // other rows. A quote mark sorts before X, which puts the blob key last.
  EXPECT_EQ(QuerySql(file, "SELECT quote(key), quote(value) FROM settings ORDER BY quote(key)"),
            (std::vector<std::string>{"'bind.foot.Jump'|'Space'", "'blob'|X'0102'", "'infinite'|Inf",
                                      "'nothing'|NULL", "'ui.scale'|2.0", "'video.shadows'|1", "X'6B6579'|2"}));
}

// A settings table that is not ours costs the settings of this session, never the game's keys.
TEST_F(SettingsStoreTest, ASettingsTableOfAnotherShapeIsLeftAloneAndTheGameKeysStillSave) {
  // Three ways to miss the expected shape: other column names, a third column, and a view that has
  // the right names but is no table.
  const char* shapes[] = {
      "CREATE TABLE settings(name TEXT, amount REAL); INSERT INTO settings VALUES ('ui.scale', 2);",
      "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT, extra);",
      "CREATE TABLE t(k TEXT, v); CREATE VIEW settings AS SELECT k AS key, v AS value FROM t;",
  };
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    RunSql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES ('Coins', 40);");
    RunSql(file, shape);
    // Kept to prove afterwards that the foreign table was neither altered nor created anew.
    const std::vector<std::string> schema = QuerySql(file, "SELECT sql FROM sqlite_master ORDER BY name");
    LogSink::Clear();
    {
      PrefsStore store(dir.path());
      EXPECT_EQ(store.GetInt("Coins"), 40);
      EXPECT_TRUE(store.settings().All().empty());
      ASSERT_EQ(LogLinesAt(LogLevel::Error).size(), 1u);
      EXPECT_NE(LogLinesAt(LogLevel::Error)[0].find(file.string()), std::string::npos);
      EXPECT_TRUE(store.SetInt("Coins", 41));
      EXPECT_FALSE(store.settings().SetNumber("ui.scale", 1.5));
      EXPECT_EQ(store.settings().GetNumber("ui.scale", 1), 1.5);  // kept for this session
    }
    EXPECT_EQ(PrefsStore(dir.path()).GetInt("Coins"), 41);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"prefs.sqlite3"});
    EXPECT_EQ(QuerySql(file, "SELECT sql FROM sqlite_master ORDER BY name"), schema);
  }
}

}  // namespace
}  // namespace engine::prefs_test
