// A store that cannot be written at launch is still read: the player keeps every stored value for
// the session (and the game does not take its first-run path), while every write says it failed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "full_disk_vfs.h"
#include "prefs_test_support.h"

namespace engine::prefs_test {
namespace {

using PrefsUnwritableTest = QuietLogTest;

const std::map<std::string, int> kStored = {{"Coins", 1200}, {"FirstRun", 1}, {"audio", 0}, {"SelectedCharacter", 3}};
const SettingsMap kSettings = {{"ui.scale", 1.5}, {"bind.foot.Jump", std::string("Space")}};

void WriteHealthyStore(const TempDir& dir) {
  PrefsStore store(dir.path());
  for (const auto& [key, value] : kStored) ASSERT_TRUE(store.SetInt(key, value));
  ASSERT_TRUE(store.settings().SetNumber("ui.scale", 1.5));
  ASSERT_TRUE(store.settings().SetText("bind.foot.Jump", "Space"));
}

TEST_F(PrefsUnwritableTest, EveryStoredValueIsReadAndEveryWriteReportsItsFailure) {
  struct Case {
    const char* name;
    void (*block)(const TempDir&, FullDiskVfs&);
    void (*unblock)(const TempDir&, FullDiskVfs&);
  };
  const Case cases[] = {
      {"a full disk", [](const TempDir&, FullDiskVfs& vfs) { vfs.SetFull(true); },
       [](const TempDir&, FullDiskVfs& vfs) { vfs.SetFull(false); }},
      {"a folder named like the write-ahead log",
       [](const TempDir& d, FullDiskVfs&) { fs::create_directory(d / "prefs.sqlite3-wal"); },
       [](const TempDir& d, FullDiskVfs&) { fs::remove(d / "prefs.sqlite3-wal"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    FullDiskVfs vfs;
    WriteHealthyStore(dir);
    const std::string bytes = ReadBytes(file);
    c.block(dir, vfs);
    LogSink::Clear();
    {
      PrefsStore store(dir.path());
      EXPECT_EQ(store.All(), kStored);
      EXPECT_EQ(store.settings().All(), kSettings);
      const std::vector<std::string> errors = LogLinesAt(LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u) << (LogSink::Texts().empty() ? "" : LogSink::Texts().front());
      EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];

      LogSink::Clear();
      EXPECT_FALSE(store.SetInt("Coins", 1300));
      EXPECT_EQ(store.GetInt("Coins"), 1300);  // play goes on with the new value
      EXPECT_FALSE(store.settings().SetNumber("ui.scale", 2));
      EXPECT_EQ(store.settings().GetNumber("ui.scale", 1), 2);
      EXPECT_EQ(LogLinesAt(LogLevel::Error).size(), 2u);
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    c.unblock(dir, vfs);
    LogSink::Clear();
    PrefsStore later(dir.path());
    EXPECT_EQ(later.All(), kStored);
    EXPECT_EQ(later.settings().All(), kSettings);
    EXPECT_TRUE(LogSink::Lines().empty()) << LogSink::Texts().front();
  }
}

// A disk that fills up during play: the write in hand fails, the rest stays.
TEST_F(PrefsUnwritableTest, ADiskThatFillsDuringPlayFailsOnlyTheWritesAfterIt) {
  TempDir dir;
  FullDiskVfs vfs;
  WriteHealthyStore(dir);
  {
    PrefsStore store(dir.path());
    ASSERT_TRUE(store.SetInt("Coins", 1250));
    vfs.SetFull(true);
    LogSink::Clear();
    std::string key = "a long key that the write-ahead log has no room for ";
    bool refused = false;
    for (int i = 0; i < 200 && !refused; ++i) refused = !store.SetInt(key + std::to_string(i), i);
    EXPECT_TRUE(refused);
    EXPECT_GT(FullDiskVfs::refusals(), 0);
    EXPECT_EQ(LogLinesAt(LogLevel::Error).size(), 1u);
    vfs.SetFull(false);
  }
  LogSink::Clear();
  PrefsStore later(dir.path());
  EXPECT_EQ(later.GetInt("Coins"), 1250);
  EXPECT_EQ(later.settings().All(), kSettings);
}

// A game that did not close (a crash, a power cut) leaves its last writes in the write-ahead log,
// whose index has to be rebuilt at the next launch. On a full disk SQLite cannot rebuild it in
// the index file; the store still reads the log, with the index in memory, and changes nothing.
TEST_F(PrefsUnwritableTest, ALogLeftByAGameThatDidNotCloseIsReadOnAFullDisk) {
  for (const bool withIndexFile : {true, false}) {
    SCOPED_TRACE(withIndexFile ? "the index file left too" : "no index file");
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    const fs::path wal = dir / "prefs.sqlite3-wal";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto* store = new PrefsStore(dir.path());  // never closed
      bool ok = true;
      for (const auto& [key, value] : kStored) ok &= store->SetInt(key, value);
      ok &= store->settings().SetNumber("ui.scale", 1.5) && store->settings().SetText("bind.foot.Jump", "Space");
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(wal), 0u) << "the writes should still be in the log";
    if (!withIndexFile) fs::remove(dir / "prefs.sqlite3-shm");
    const std::string bytes = ReadBytes(file), walBytes = ReadBytes(wal);

    FullDiskVfs vfs;
    vfs.SetFull(true);
    LogSink::Clear();
    {
      PrefsStore store(dir.path());
      EXPECT_EQ(store.All(), kStored);
      EXPECT_EQ(store.settings().All(), kSettings);
      const std::vector<std::string> errors = LogLinesAt(LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];
      EXPECT_FALSE(store.SetInt("Coins", 1300));
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(ReadBytes(wal), walBytes);

    vfs.SetFull(false);
    LogSink::Clear();
    PrefsStore later(dir.path());
    EXPECT_EQ(later.All(), kStored);
    EXPECT_EQ(later.settings().All(), kSettings);
    EXPECT_TRUE(later.SetInt("Coins", 1300));
    EXPECT_TRUE(LogSink::Lines().empty()) << LogSink::Texts().front();
  }
}

}  // namespace
}  // namespace engine::prefs_test
