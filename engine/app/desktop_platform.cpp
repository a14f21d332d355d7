#include "engine/app/desktop_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/app/url_policy.h"
#include "engine/core/log.h"

extern char** environ;

namespace engine {

struct DesktopPlatform::Children {
  mutable std::mutex mutex;
  std::condition_variable exited;
  int running = 0;
};

DesktopPlatform::DesktopPlatform() : children_(std::make_shared<Children>()) {}

// The reapers are detached, so destruction never waits for a browser to close; if the game
// exits first, init adopts and reaps whatever is still running.
DesktopPlatform::~DesktopPlatform() = default;

bool DesktopPlatform::OpenURL(const std::string& url) {
  // xdg-open reads a leading '-' as an option; Application refuses these already, but this class
  // may be called directly.
  if (url.empty() || url.front() == '-') {
    LogWarning("DesktopPlatform: refused to open an empty address or one starting with '-'");
    return false;
  }
  if (!IsWebURL(url)) {
    LogWarning("DesktopPlatform: the desktop opens only web addresses, not \"" + PrintableURL(url) + "\"");
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child must not read the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};

  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    LogWarning(std::string("DesktopPlatform: could not start xdg-open: ") + std::strerror(error));
    return false;
  }

  {
    std::lock_guard lock(children_->mutex);
    ++children_->running;
  }
  // xdg-open may stay in the foreground as long as the browser runs, so it is waited for on a
  // thread of its own. That thread only reaps; the log is not thread-safe and is not touched.
  std::thread([children = children_, pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(children->mutex);
    --children->running;
    children->exited.notify_all();
  }).detach();
  return true;
}

void DesktopPlatform::WaitForChildren() {
  std::unique_lock lock(children_->mutex);
  children_->exited.wait(lock, [this] { return children_->running == 0; });
}

int DesktopPlatform::runningChildren() const {
  std::lock_guard lock(children_->mutex);
  return children_->running;
}

}  // namespace engine
