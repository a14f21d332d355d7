// skyhook: the game. Plays in a window, or headless for tests and demos.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include <SDL.h>

#include "app/command_line.h"
#include "app/observation.h"
#include "engine/app/application.h"
#include "engine/app/desktop_platform.h"
#include "engine/app/display_settings.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/recording_platform.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/report.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/physics/collision_matrix.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/vehicles/heli_controls.h"
#include "engine/render/window.h"
#include "game/game_types.h"
#include "sdk/consent.h"
#include "sdk/runtime.h"
#include "sdk/share_sheet.h"

using namespace engine;

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) { g_stopRequested = 1; }

Json PrefsJson() {
  Json prefs = Json::object();
  for (const auto& [key, value] : PlayerPrefs::Store().All()) prefs[key] = value;
  return prefs;
}

// The report's own fields plus what a player could observe.
Json ReportExtras(World& world, const RenderSystem* renderer) {
  Json extra = ObservedState(world, renderer ? renderer->window() : nullptr);
  extra["prefs"] = PrefsJson();
  extra["quitRequested"] = Application::IsQuitRequested();
  extra["network"] = static_cast<int>(Application::internetReachability());
  Json opened = Json::array();
  for (const Application::OpenedURL& u : Application::openedURLs())
    opened.push_back(Json{{"url", u.url}, {"frame", u.frame}, {"handedOver", u.handedOver}});
  extra["openedURLs"] = opened;
  Json shares = Json::array();
  for (const sdk::ShareRequest& r : sdk::ShareSheet::requests())
    shares.push_back(Json{{"frame", r.frame}, {"time", r.time}, {"title", r.title}, {"type", r.type}, {"text", r.text}});
  extra["shareRequests"] = shares;
  if (renderer) {
    const GovernorChoice drawn = renderer->governorChoice();  // what frames are drawn with now
    extra["render"] = Json{{"governor", renderer->governorRunning()}, {"renderScale", drawn.renderScale},
                           {"shadows", drawn.shadows}};
  }
  return extra;
}

// Opens a file the run writes as it plays; the folder was checked before the run.
std::unique_ptr<std::ofstream> OpenOutput(const std::string& file, const char* what) {
  if (file.empty()) return nullptr;
  auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
  if (!*out) throw DataError(file + ": the " + std::string(what) + " cannot be written");
  return out;
}

int Run(const CommandLine& cl) {
  // The script is read first: a bad one stops the run before anything starts.
  std::optional<InputScript> script;
  if (!cl.script.empty()) script = InputScript::Load(cl.script);
  if (!cl.sdkProfile.empty()) {
    try {
      sdk::Profile profile = sdk::Profile::Load(cl.sdkProfile);
      sdk::CheckConsentProfile(profile);
      sdk::CheckShareProfile(profile);
      sdk::Runtime::SetDefaultProfile(std::move(profile));
    } catch (const sdk::ProfileError& e) {
      throw DataError(e.what());
    }
  }
  if (!cl.content.empty()) Content::SetRoot(cl.content);
  game::RegisterAllTypes();
  if (Content::Exists("layers.json")) LoadLayerNames();
  if (Content::Exists("physics.json")) CollisionMatrix::Load();
  PlayerPrefs::Open(cl.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : std::filesystem::path(cl.dataDir));
  for (const auto& [key, value] : cl.prefs)
    if (!PlayerPrefs::SetInt(key, value)) {
      std::fprintf(stderr, "skyhook: --pref %s=%d could not be stored\n", key.c_str(), value);
      return 1;
    }
  Application::SetInternetReachability(static_cast<NetworkReachability>(cl.network));
  if (cl.fps > 0) Application::SetFrameRateOverride(cl.fps);
  // A headless run opens nothing on the desktop; it notes the addresses instead.
  if (cl.headless)
    Application::SetPlatform(std::make_unique<RecordingPlatform>());
  else
    Application::SetPlatform(std::make_unique<DesktopPlatform>());

  // A windowed run plays through the sound device; headless runs mix into a silent clock.
  AudioSystem::UseDeviceOutput(!cl.headless);

  World world;
  world.random().Seed(cl.seed);
  // The window comes first: its events are pumped at the start of a frame, before the input
  // system turns them (and this frame's script lines) into this frame's input.
  RenderSystem* renderer = nullptr;
  if (!cl.headless) {
    renderer = RenderSystem::CreateWindowed(world);
    if (!renderer) {
      std::fprintf(stderr,
                   "skyhook: no window could be opened (no display or no OpenGL ES 3.0); "
                   "use --headless, or run under Xvfb\n");
      return 1;
    }
    // Fixed-time runs and screenshots must come out the same every time: drawn at exactly the
    // chosen quality, never what the governor picked for this machine's speed.
    if (cl.fixedTime || !cl.screenshot.empty()) renderer->AllowGovernor(false);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      LogWarning(std::string("Game pads are unavailable: ") + SDL_GetError());
  }
  InputSystem& input = InputSystem::Of(world);
  if (renderer) {
    Window* window = renderer->window();
    input.SetScreenSize(window->drawableWidth(), window->drawableHeight());
    window->SetEventHandler([&input](const SDL_Event& e) { input.HandleEvent(e); });
  }
  // Mouse look: while the game holds the cursor, it is hidden and kept in the window.
  bool cursorHeld = false;
  auto applyCursor = [&] {
    if (!renderer || input.cursorLocked() == cursorHeld) return;
    cursorHeld = input.cursorLocked();
    SDL_SetRelativeMouseMode(cursorHeld ? SDL_TRUE : SDL_FALSE);
  };
  if (script) input.PlayScript(*script);
  world.SetSceneSource(std::make_unique<JsonSceneSource>());
  const BuildEntry* first = cl.scene.empty() ? world.FindBuildEntry(0) : world.FindBuildEntry(cl.scene);
  if (!first) {
    std::fprintf(stderr, "skyhook: no scene '%s' in the build list\n", cl.scene.empty() ? "#0" : cl.scene.c_str());
    return 1;
  }
  world.LoadSceneNow(*first);
  if (!cl.pilot.empty() && !game::HeliControls::TakeControls(cl.pilot)) {
    std::fprintf(stderr, "skyhook: no helicopter '%s' in the scene\n", cl.pilot.c_str());
    return 1;
  }

  auto recordFile = OpenOutput(cl.record, "input recording");
  std::unique_ptr<InputRecorder> recorder;
  if (recordFile) recorder = std::make_unique<InputRecorder>(*recordFile);
  auto traceFile = OpenOutput(cl.trace, "trace");
  std::function<bool(const GameObject&)> traceIncludes;  // every object unless --trace-objects
  if (!cl.traceObjects.empty())
    traceIncludes = [&cl](const GameObject& go) {
      return std::find(cl.traceObjects.begin(), cl.traceObjects.end(), go.transform()->HierarchyPath()) !=
             cl.traceObjects.end();
    };

  // Ctrl+C or a terminate request ends the run like the quit button: after the frame.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  long frames = cl.frames;
  // Headless and --fixed-time runs step a fixed frame time as fast as they can; desktop play
  // steps real frame times, paced by --fps, else by the player's frame-rate setting: the
  // display's refresh with vertical sync unless a cap is set. The game's own 20 frames a second
  // suit a phone and do not pace the desktop; physics keeps its fixed step either way.
  const bool fixedTime = cl.headless || cl.fixedTime;
  Window* window = renderer ? renderer->window() : nullptr;
  FramePacer pacer;
  std::optional<FramePacing> pacing;  // what the window was last set to
  auto paceFrame = [&] {
    const FramePacing wanted = DisplaySettings::Pacing(cl.fps);
    if (pacing != wanted) {
      pacing = wanted;
      if (window) window->SetVsync(wanted.vsync);
    }
    int fps = wanted.fps;
    // Without vertical sync from the driver, sleep to the display's rate instead.
    if (wanted.vsync && (!window || !window->vsync())) fps = window ? window->refreshRate() : 60;
    // The render governor keeps the rate the frames are paced to (the refresh under vsync).
    if (renderer) renderer->SetTargetFrameRate(static_cast<float>(fps > 0 ? fps : window->refreshRate()));
    pacer.WaitForNextFrame(fps);
  };
  auto last = std::chrono::steady_clock::now();
  for (long f = 0; frames < 0 || f < frames; ++f) {
    float dt = static_cast<float>(cl.frameTime);
    if (!fixedTime) {
      auto now = std::chrono::steady_clock::now();
      if (f > 0) dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    world.Step(dt);
    applyCursor();
    if (recorder) recorder->Capture(input, world.time().unscaledTime);
    if (traceFile && world.time().frameCount % cl.traceEvery == 0)
      *traceFile << BuildReport(world, ReportExtras(world, renderer), traceIncludes).dump() << "\n" << std::flush;
    if (Application::IsQuitRequested() || g_stopRequested) break;
    if (!fixedTime) paceFrame();
  }

  int status = 0;
  if (!cl.screenshot.empty()) {
    if (SaveScreenshot(cl.screenshot))
      std::printf("skyhook: screenshot written to %s\n", cl.screenshot.c_str());
    else
      status = 1;
  }
  if (!cl.report.empty() && !WriteReport(world, cl.report, ReportExtras(world, renderer))) status = 1;
  if ((recordFile && !*recordFile) || (traceFile && !*traceFile)) {
    std::fprintf(stderr, "skyhook: the %s could not be written in full\n", recordFile && !*recordFile ? "input recording" : "trace");
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cl = ParseCommandLine(argc, argv, error);
  if (!cl) {
    std::fprintf(stderr, "skyhook: %s\n%s", error.c_str(), Usage());
    return 2;
  }
  if (cl->help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  if (!CheckOutputPaths(*cl, error)) {
    std::fprintf(stderr, "skyhook: %s\n", error.c_str());
    return 2;
  }
  int status = 1;
  try {
    status = Run(*cl);  // the world, its window and its sound are gone when Run returns
  } catch (const DataError& e) {
    std::fprintf(stderr, "skyhook: %s\n", e.what());
  }
  SDL_Quit();
  return status;
}
