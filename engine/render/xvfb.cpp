#include "engine/render/xvfb.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace engine {

// A DISPLAY that is set but empty counts as no display.
bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

bool XvfbAvailable() {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Runs up to and including p.size() so the last entry is handled too; end + 1 then passes the
  // size and ends the loop. Empty entries, as in "/a::/b", are skipped.
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    if (!dir.empty() && access((dir + "/xvfb-run").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string SelfExecutable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

int RunUnderXvfb(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& extraEnv) {
  if (args.empty()) return -1;
  // -a takes the first free display from -n on; starting from a number of our own keeps two
  // runs started at the same moment (parallel tests) from racing for the same display.
  const std::string first = std::to_string(100 + getpid() % 30000);
  // -noreset: an X server resets when its last client leaves and refuses connections meanwhile,
  // so a program that closes its window and opens another (or the next run on the same display)
  // would find no display and SDL would quietly fall back to its off-screen driver.
  std::vector<std::string> full = {"xvfb-run", "-a", "-n", first, "-s", "-screen 0 1280x800x24 -noreset"};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  for (char** e = environ; e && *e; ++e) {
    std::string s = *e;
    bool replaced = false;
    for (auto& [k, v] : extraEnv) replaced |= s.rfind(k + "=", 0) == 0;
    if (!replaced) envStrings.push_back(s);
  }
  for (auto& [k, v] : extraEnv) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool NeedsVirtualDisplay(const char* childFlag) { return !std::getenv(childFlag) && !HasDisplay(); }

int RerunSelfUnderXvfb(const std::vector<std::string>& args, const char* childFlag) {
  std::vector<std::string> full = {SelfExecutable()};
  full.insert(full.end(), args.begin(), args.end());
  return RunUnderXvfb(full, {{childFlag, "1"}});
}

int RerunSelfUnderXvfb(int argc, char** argv, const char* childFlag) {
  return RerunSelfUnderXvfb(std::vector<std::string>(argv + 1, argv + argc), childFlag);
}

}  // namespace engine
