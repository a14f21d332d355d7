// Durability across processes: another process's writes, a SIGKILL in the middle of writing,
// and a disk or a file-size limit that refuses to let a file grow. Children end with _exit so they never run the test runner's
// own exit code.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "prefs_test_support.h"

namespace engine::prefs_test {
namespace {

using PrefsProcessTest = QuietLogTest;

// Waits for a child and returns its exit code, or -signal when a signal ended it.
int Reap(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1000;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(PrefsProcessTest, AnotherProcessFindsTheValuesAfterARestart) {
  TempDir dir;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    bool ok;
    {
      PrefsStore store(dir.path());
      ok = store.SetInt("Coins", 1200) && store.SetInt("Level", 7) && store.SetInt("Level", 8);
    }
    _exit(ok ? 0 : 1);
  }
  ASSERT_EQ(Reap(pid), 0);
  PrefsStore store(dir.path());
  EXPECT_EQ(store.All(), (std::map<std::string, int>{{"Coins", 1200}, {"Level", 8}}));
}

std::string KeyFor(int round, int i) { return "round " + std::to_string(round) + " key " + std::to_string(i); }
int ValueFor(int round, int i) { return round * 1000003 + i * 7 - 500; }

// Writes keys one after another until killed, telling the parent of every write that returned.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int round, int reportFd) {
  PrefsStore store(dir);
  for (int i = 0; i < 1000000; ++i) {
    if (!store.SetInt(KeyFor(round, i), ValueFor(round, i))) _exit(2);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
  _exit(0);
}

bool ReadReport(int fd, int& i) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&i);
  while (got < sizeof i) {
    const ssize_t n = read(fd, bytes + got, sizeof i - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST_F(PrefsProcessTest, SigkillLosesNoWriteThatReturned) {
  TempDir dir;
  const size_t killAfter[] = {0, 1, 40, 250};  // reported writes before the kill
  std::vector<std::vector<int>> reported;
  for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
    SCOPED_TRACE("kill after " + std::to_string(killAfter[round]) + " writes");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteUntilKilled(dir.path(), round, fds[1]);
    }
    close(fds[1]);
    std::vector<int> got;
    int i = 0;
    while (got.size() < killAfter[round] && ReadReport(fds[0], i)) got.push_back(i);
    kill(pid, SIGKILL);
    const int ended = Reap(pid);
    while (ReadReport(fds[0], i)) got.push_back(i);  // reports already in the pipe count too
    close(fds[0]);
    ASSERT_EQ(ended, -SIGKILL) << "the writer ended on its own";
    ASSERT_GE(got.size(), killAfter[round]);
    reported.push_back(got);

    LogSink::Clear();
    const std::map<std::string, int> all = PrefsStore(dir.path()).All();
    EXPECT_TRUE(LogSink::Lines().empty()) << LogSink::Texts().front();
    for (int r = 0; r <= round; ++r) {
      for (int n : reported[r]) {
        const auto it = all.find(KeyFor(r, n));
        ASSERT_NE(it, all.end()) << KeyFor(r, n) << " was reported written but is gone";
        EXPECT_EQ(it->second, ValueFor(r, n));
      }
    }
    // Beyond the reported writes, at most the one in flight when the kill came.
    const std::string prefix = "round " + std::to_string(round) + " ";
    const auto inRound = std::count_if(all.begin(), all.end(), [&](const auto& kv) { return kv.first.rfind(prefix, 0) == 0; });
    EXPECT_LE(static_cast<size_t>(inRound), got.size() + 1);
  }
  EXPECT_EQ(Listing(dir.path()).front(), "prefs.sqlite3");  // nothing was set aside
  EXPECT_EQ(Listing(dir.path()).size(), 1u);
}

// The file size limit makes every write that grows a file fail, as a full disk does.
TEST_F(PrefsProcessTest, WriteToAFullDiskReturnsFalseAndLosesNothingElse) {
  TempDir dir;
  { ASSERT_TRUE(PrefsStore(dir.path()).SetInt("Kept", 1)); }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    {
      PrefsStore store(dir.path());
      rlimit old{};
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit full = old;
      full.rlim_cur = 0;
      if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(10);
      LogSink::Clear();
      if (store.SetInt("Lost", 7)) code |= 1;
      if (store.GetInt("Lost") != 7) code |= 2;
      if (LogLinesAt(LogLevel::Error).size() != 1) code |= 4;
      setrlimit(RLIMIT_FSIZE, &old);
    }
    _exit(code);
  }
  ASSERT_EQ(Reap(pid), 0) << "1: write reported as saved, 2: value not kept in memory, 4: not exactly one error";
  PrefsStore store(dir.path());
  EXPECT_EQ(store.All(), (std::map<std::string, int>{{"Kept", 1}}));
  EXPECT_TRUE(LogSink::Lines().empty());
}

// A file-size limit is a full disk with a signal on top; the signal's default would end the game
// in the middle of play. The child keeps that default, as a freshly started game has it.
TEST_F(PrefsProcessTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheGame) {
  TempDir dir;
  { ASSERT_TRUE(PrefsStore(dir.path()).SetInt("Kept", 1)); }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_DFL);
    int code = 0;
    {
      PrefsStore store(dir.path());
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 0;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
      LogSink::Clear();
      if (store.SetInt("Lost", 7)) code |= 1;
      if (store.settings().SetText("bind.foot.Jump", "Space")) code |= 1;
      if (LogLinesAt(LogLevel::Error).size() != 2) code |= 4;
    }
    _exit(code);
  }
  ASSERT_EQ(Reap(pid), 0) << "-" << SIGXFSZ << ": ended by the file-size signal; 1: a write reported as saved; "
                          << "4: not one error for each write";
  EXPECT_EQ(PrefsStore(dir.path()).All(), (std::map<std::string, int>{{"Kept", 1}}));
}

}  // namespace
}  // namespace engine::prefs_test
