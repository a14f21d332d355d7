#pragma once
// Running the real program from a test: headless or in a window (under Xvfb when there is no
// display), and reading back what it leaves: its report and its screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/render/texture.h"
#include "engine/render/xvfb.h"

namespace skyhook_test {

namespace fs = std::filesystem;

// A file of tests/fixtures.
inline fs::path Fixture(const std::string& name) {
  return fs::path(SKYHOOK_TEST_FIXTURES).parent_path() / "fixtures" / name;
}

// Runs args[0] with `args` and waits: its exit status, or -1 when it did not exit normally.
inline int RunProgram(std::vector<std::string> args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same in a window: on this display, or on a virtual one without; sound goes to SDL's
// silent driver either way.
inline int RunWindowed(const std::vector<std::string>& args) {
  if (engine::HasDisplay()) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return RunProgram(args);
  }
  return engine::RunUnderXvfb(args, {{"SDL_AUDIODRIVER", "dummy"}});
}

inline bool CanOpenWindows() { return engine::HasDisplay() || engine::XvfbAvailable(); }

// A JSON file (a run's report); an empty object when it is missing.
inline engine::Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return in ? engine::Json::parse(in) : engine::Json::object();
}

// A screenshot: RGBA rows, top row first.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline Picture ReadPicture(const fs::path& png) {
  Picture p;
  try {
    auto t = engine::LoadImageFile(png);
    p.w = t->width;
    p.h = t->height;
    p.rgba = std::move(t->rgba);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  return p;
}

}  // namespace skyhook_test
