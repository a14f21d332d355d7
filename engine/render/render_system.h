#pragma once
// RenderSystem: the renderer of a world (a Subsystem drawing in its Present hook).
//
// Headless (the default, and what components get when they register): a null renderer that
// keeps the list of MeshRenderers and draws nothing; no SDL, no GL.
// Windowed: CreateWindowed opens an SDL2 window with an OpenGL ES 3.0 context and draws every
// frame: the main camera's view of the MeshRenderers (instanced by mesh and texture), lit by
// the sun with ambient light, fog and a shadow map; then lines, particles and beams; then the
// UI quads of GetUiDrawProvider() on top.
//
//   World world;  ...
//   RenderSystem* rs = RenderSystem::CreateWindowed(world);   // null (and a log line) on failure
//   rs->window()->SetEventHandler([](const SDL_Event& e) { ... });
//   while (!Application::IsQuitRequested()) world.Step(dt);    // BeginFrame pumps the events
//   SaveScreenshot("last.png");
//
// Quality: the video settings of the settings table ("video.shadows", "video.renderScale",
// "video.drawDistance", "video.governor"), read again at the start of a frame whenever the
// table's version moved; SetQuality sets it directly (a settings screen's preview). While the governor runs (on in the quality, allowed, and a window to draw in) it
// picks the scale and shadows each frame is drawn with, within the player's choice; runs that
// must be reproducible (fixed-time, screenshots) call AllowGovernor(false).
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/frame_builder.h"
#include "engine/render/frame_data.h"
#include "engine/render/render_governor.h"
#include "engine/render/render_quality.h"
#include "engine/render/window.h"

namespace engine {

class MeshRenderer;
class GlRenderer;

struct RenderStats {
  long framesDrawn = 0;     // frames the backend drew (0 when headless)
  int drawCalls = 0;        // of the last drawn frame
  int instances = 0;        // mesh copies of the last drawn frame
  int visibleRenderers = 0;
  int culledRenderers = 0;
};

class RenderSystem : public Subsystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  // The renderer of `world`, created (headless) on first use.
  static RenderSystem& Of(World& world);
  // Opens a window and draws `world` into it from now on. Returns null, with an error in the
  // log, when no window or GLES 3.0 context can be had (no display, no driver).
  static RenderSystem* CreateWindowed(World& world, const WindowOptions& options = {});
  // The renderer that draws into a window, if any (the most recently opened one).
  static RenderSystem* Windowed();

  bool headless() const { return !window_; }
  Window* window() const { return window_.get(); }

  void BeginFrame() override;  // follows the video settings, pumps the window's events
  void Present(float realDt) override;

  // Gathers what a frame would draw now, at the current frame size (also headless).
  const FrameData& BuildFrame();
  // The last drawn frame as RGBA rows, top row first: the world, as it stands since its last
  // Present, is drawn again off-screen and read back. False when headless or nothing has been
  // drawn yet.
  bool ReadLastFrame(int& width, int& height, std::vector<uint8_t>& rgba);

  const RenderStats& stats() const { return stats_; }

  // The player's quality (clamped into range). A change starts the governor afresh.
  void SetQuality(const RenderQuality& quality);
  const RenderQuality& quality() const { return quality_; }
  // What frames are drawn with now: the player's quality with the governor's scale and
  // shadows while it runs.
  RenderQuality appliedQuality() const;
  // The governor's current scale and shadow level (the player's own when it is not running).
  GovernorChoice governorChoice() const;
  // True while the governor moves the quality: on in the quality, allowed, and windowed.
  bool governorRunning() const { return window_ && governorAllowed_ && quality_.governor; }
  // Fixed-time and screenshot runs draw at exactly the player's quality.
  void AllowGovernor(bool allowed);
  // The frame rate the governor keeps (default 60).
  void SetTargetFrameRate(float fps);

  // MeshRenderers register themselves while enabled.
  void Add(MeshRenderer* renderer);
  void Remove(MeshRenderer* renderer);

 private:
  bool Open(const WindowOptions& options);
  void FollowSettings();  // the video settings, when the table moved since last read

  World* world_;
  std::vector<Ref<MeshRenderer>> renderers_;
  std::vector<MeshRenderer*> scratch_;
  FrameBuilder builder_;
  FrameData frame_;
  RenderStats stats_;
  RenderQuality quality_;
  RenderGovernor governor_;
  bool governorAllowed_ = true;
  float targetFrameTime_ = 1.0f / 60.0f;
  std::chrono::steady_clock::time_point frameStart_{};  // of the frame being made
  uint64_t settingsVersion_ = 0;  // of the settings table when last read
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> gl_;
};

}  // namespace engine
