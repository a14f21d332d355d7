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

// For programs that need a window: true when there is no display here and this is not
// already the copy started on a virtual one (`childFlag` unset in the environment).
bool NeedsVirtualDisplay(const char* childFlag);
// Runs this program again under Xvfb with `args` (its arguments, without the program name)
// and `childFlag`=1 in the environment; its exit status as RunUnderXvfb gives it.
int RerunSelfUnderXvfb(const std::vector<std::string>& args, const char* childFlag);
// The same with this program's own arguments.
int RerunSelfUnderXvfb(int argc, char** argv, const char* childFlag);

}  // namespace engine
