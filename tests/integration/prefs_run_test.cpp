// Whole runs whose stored settings cannot be written at launch: a full disk (played by a
// file-size limit of 0, which refuses every write that grows a file, with the limit's signal at
// its default as a started game has it) or a folder where the write-ahead log belongs. The game
// still finds what the player stored, so it does not take its first-run path (which switches the
// sound back on), and it ends as usual; the store is unchanged for the next run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

const std::map<std::string, int> kStored = {{"FirstRun", 1}, {"audio", 0}, {"Coins", 1200}, {"SelectedCharacter", 2}};

struct GameRun {
  int status = -1;  // exit code, or -signal
  Json report;
};

// The game headless for a few frames on `data`; with `fileSizeLimit`, every write that would grow
// a file fails. The report comes back through a pipe, which no file-size limit touches.
GameRun PlayHeadless(const fs::path& data, bool fileSizeLimit) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::vector<std::string> args = {SKYHOOK_BIN, "--headless", "--frames", "10", "--data-dir", data.string(),
                                   "--report", "/dev/fd/3"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (dup2(fds[1], 3) < 0) _exit(126);
    signal(SIGXFSZ, SIG_DFL);
    if (fileSizeLimit) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 0;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  GameRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  run.report = Json::parse(text, nullptr, false);
  return run;
}

TEST(PrefsRun, AStoreThatCannotBeWrittenAtLaunchStillGivesThePlayersValues) {
  struct Case {
    const char* name;
    bool fileSizeLimit;
    bool leaveTheLog;  // the last game did not close, so its writes are still in the log
    bool folderAsLog;
  };
  const Case cases[] = {
      {"a full disk", true, false, false},
      {"a full disk after a game that did not close", true, true, false},
      {"a folder named like the write-ahead log", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir("skyhook-prefs-run");
    const fs::path data = dir / "data";
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      auto* store = new engine::PrefsStore(data);
      bool ok = true;
      for (const auto& [key, value] : kStored) ok &= store->SetInt(key, value);
      if (!c.leaveTheLog) delete store;
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (c.folderAsLog) fs::create_directory(data / "prefs.sqlite3-wal");

    const GameRun run = PlayHeadless(data, c.fileSizeLimit);
    EXPECT_EQ(run.status, 0) << "-" << SIGXFSZ << " is the file-size signal";
    ASSERT_TRUE(run.report.is_object()) << "no report";
    for (const auto& [key, value] : kStored) EXPECT_EQ(run.report["prefs"].value(key, -1), value) << key;

    if (c.folderAsLog) fs::remove(data / "prefs.sqlite3-wal");
    const std::map<std::string, int> after = engine::PrefsStore(data).All();
    for (const auto& [key, value] : kStored) EXPECT_EQ(after.count(key) ? after.at(key) : -1, value) << key;
  }
}

}  // namespace
