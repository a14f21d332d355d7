#pragma once
// Running a program on a virtual X display (Xvfb), for screenshot tests and benchmarks on
// machines without a screen.
#include <string>
#include <utility>
#include <vector>

namespace engine {

// True when $DISPLAY names an X display.
bool HasDisplay();
// True when `xvfb-run` is on the PATH.
bool XvfbAvailable();
// Runs `args` (args[0] the program) under `xvfb-run -a` on a 24-bit screen and waits for it,
// with `extraEnv` added to the environment. Returns its exit status, or -1 when it could not
// be started or did not exit normally. No shell is involved.
int RunUnderXvfb(const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& extraEnv = {});
// The path of the running program (/proc/self/exe).
std::string SelfExecutable();

}  // namespace engine
