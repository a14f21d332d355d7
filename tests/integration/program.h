#pragma once
// Running the real program from a test: headless or in a window (under Xvfb when there is no
// display), and reading back what it leaves: its report and its screenshot.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/collision_matrix.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/texture.h"
#include "engine/render/xvfb.h"
#include "engine/ui/ui_system.h"
#include "game/game_types.h"

namespace skyhook_test {

namespace fs = std::filesystem;

// A file of tests/fixtures.
inline fs::path Fixture(const std::string& name) {
  return fs::path(SKYHOOK_TEST_FIXTURES).parent_path() / "fixtures" / name;
}

// A file of the shipped content/ folder.
inline fs::path ContentFile(const std::string& name) {
  return fs::path(SKYHOOK_TEST_FIXTURES).parent_path().parent_path() / "content" / name;
}

// Starts args[0] with `args` (its error output into `errors` when that is given) and returns
// its process id, or -1 when it could not be started.
inline pid_t StartProgram(std::vector<std::string> args, const fs::path& errors = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!errors.empty()) {
      int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for a started program: its exit status, or -1 when it did not exit normally.
inline int WaitForProgram(pid_t pid) {
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs args[0] with `args` and waits: its exit status, or -1 when it did not exit normally.
inline int RunProgram(std::vector<std::string> args) { return WaitForProgram(StartProgram(std::move(args))); }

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

// A directory of the test's own under the temp dir, fresh when made and removed with it.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix)
      : path_(fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() { fs::remove_all(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Plays `script` headless on `scene` for `frames` frames (seed 5, data and report in `dir`,
// `extra` appended to the arguments) and returns the report; an empty object when the run left
// none.
inline engine::Json PlayHeadless(const ScratchDir& dir, const std::string& scene, const fs::path& script, int frames,
                                 const std::vector<std::string>& extra = {}) {
  const fs::path report = dir / "report.json";
  fs::remove(report);
  std::vector<std::string> args = {SKYHOOK_BIN, "--headless", "--data-dir", (dir / "data").string(),
                                   "--scene",   scene,        "--script",   script.string(),
                                   "--frames",  std::to_string(frames), "--seed", "5",
                                   "--report",  report.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(RunProgram(args), 0) << script << " for " << frames << " frames";
  return ReadJson(report);
}

// The same on the sandbox.
inline engine::Json PlaySandboxHeadless(const ScratchDir& dir, const fs::path& script, int frames,
                                        const std::vector<std::string>& extra = {}) {
  return PlayHeadless(dir, "Sandbox", script, frames, extra);
}

// The object at `path` in a run's report, or null.
inline const engine::Json* FindObject(const engine::Json& report, const std::string& path) {
  if (report.contains("objects"))
    for (const engine::Json& o : report["objects"])
      if (o["path"] == path) return &o;
  return nullptr;
}

// The fields of the first component of `type` on the object at `path` of a run's report, or
// null when there is no such object or component.
inline engine::Json ComponentFields(const engine::Json& report, const std::string& path, const std::string& type) {
  if (const engine::Json* o = FindObject(report, path))
    for (const engine::Json& c : (*o)["components"])
      if (c["type"] == type) return c["fields"];
  return engine::Json();
}

// The sandbox played headless with the fixture `script` for `frames` frames: its report. No
// report, or a line of its log above Info, fails the test.
inline engine::Json PlaySandboxClean(const ScratchDir& dir, const std::string& script, int frames) {
  engine::Json r = PlaySandboxHeadless(dir, Fixture(script), frames);
  if (r.empty()) ADD_FAILURE() << "no report from " << script;
  for (const engine::Json& line : r.value("log", engine::Json::array()))
    EXPECT_EQ(line.value("level", "Info"), "Info") << script << " at " << frames << ": " << line.dump();
  return r;
}

// A scene of the build list loaded headless in this process (the game's types, the layers and
// collision matrix of content/, settings in memory only): `play(world)` steps it, then its UI is
// laid out on a `width` × `height` screen and `read(world)` runs while the world still stands.
// False, with a failure, when the build list has no such scene.
template <class Play, class Read>
bool LayOutScene(const std::string& scene, int width, int height, Play play, Read read) {
  game::RegisterAllTypes();
  if (engine::Content::Exists("layers.json")) engine::LoadLayerNames();
  if (engine::Content::Exists("physics.json")) engine::CollisionMatrix::Load();
  engine::PlayerPrefs::UseMemoryOnly();
  engine::World world;
  world.SetSceneSource(std::make_unique<engine::JsonSceneSource>());
  const engine::BuildEntry* entry = world.FindBuildEntry(scene);
  if (!entry) {
    ADD_FAILURE() << "no " << scene << " scene in the build list";
    return false;
  }
  world.LoadSceneNow(*entry);
  play(world);
  engine::UiSystem& ui = engine::UiSystem::Of(world);
  ui.SetScreenSize(width, height);
  ui.Layout();
  read(world);
  return true;
}

template <class Play, class Read>
bool LayOutSandbox(int width, int height, Play play, Read read) {
  return LayOutScene("Sandbox", width, height, play, read);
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
