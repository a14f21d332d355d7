#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
RenderSystem* g_windowed = nullptr;
}

RenderSystem::RenderSystem(World& world) : world_(&world) {
  FollowSettings();
  governor_.Reset(quality_);
}

void RenderSystem::FollowSettings() {
  const SettingsStore& settings = PlayerPrefs::Settings();
  if (settings.version() == settingsVersion_) return;
  settingsVersion_ = settings.version();
  SetQuality(QualityFromSettings(settings));
}

RenderSystem::~RenderSystem() {
  if (g_windowed == this) g_windowed = nullptr;
  gl_.reset();  // needs the window's context, so it goes first
  window_.reset();
}

RenderSystem& RenderSystem::Of(World& world) {
  auto* s = world.GetSubsystem<RenderSystem>();
  return s ? *s : *world.AddSubsystem<RenderSystem>(world);
}

RenderSystem* RenderSystem::CreateWindowed(World& world, const WindowOptions& options) {
  RenderSystem& rs = Of(world);
  if (rs.window_) return &rs;
  return rs.Open(options) ? &rs : nullptr;
}

RenderSystem* RenderSystem::Windowed() { return g_windowed; }

bool RenderSystem::Open(const WindowOptions& options) {
  std::string error;
  auto window = Window::Create(options, error);
  if (!window) {
    LogError("Cannot open a window: " + error);
    return false;
  }
  auto gl = GlRenderer::Create(error);
  if (!gl) {
    LogError("Cannot start the renderer: " + error);
    return false;
  }
  window_ = std::move(window);
  gl_ = std::move(gl);
  g_windowed = this;
  return true;
}

void RenderSystem::BeginFrame() {
  frameStart_ = std::chrono::steady_clock::now();
  FollowSettings();
  if (window_) window_->Pump();
}

void RenderSystem::Add(MeshRenderer* r) {
  if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) renderers_.push_back(Ref<MeshRenderer>(r));
}

void RenderSystem::Remove(MeshRenderer* r) {
  auto it = std::find(renderers_.begin(), renderers_.end(), r);
  if (it == renderers_.end()) return;
  // Order does not matter to drawing; swap with the last one.
  *it = renderers_.back();
  renderers_.pop_back();
}

const FrameData& RenderSystem::BuildFrame() {
  scratch_.clear();
  std::erase_if(renderers_, [](const Ref<MeshRenderer>& r) { return !r; });
  for (const auto& r : renderers_) scratch_.push_back(r.get());
  builder_.Build(*world_, scratch_, Camera::pixelWidth(), Camera::pixelHeight(), appliedQuality(), frame_);
  return frame_;
}

void RenderSystem::SetQuality(const RenderQuality& quality) {
  const RenderQuality q = quality.Clamped();
  if (q == quality_) return;
  quality_ = q;
  governor_.Reset(quality_);
}

RenderQuality RenderSystem::appliedQuality() const {
  RenderQuality q = quality_;
  if (governorRunning()) {
    q.renderScale = governor_.choice().renderScale;
    q.shadows = governor_.choice().shadows;
  }
  return q;
}

GovernorChoice RenderSystem::governorChoice() const {
  const RenderQuality q = appliedQuality();
  return {q.renderScale, q.shadows};
}

void RenderSystem::AllowGovernor(bool allowed) {
  if (allowed == governorAllowed_) return;
  governorAllowed_ = allowed;
  governor_.Reset(quality_);
}

void RenderSystem::SetTargetFrameRate(float fps) {
  if (fps > 0) targetFrameTime_ = 1.0f / fps;
}

void RenderSystem::Present(float) {
  if (!gl_) return;  // headless: nothing to draw
  const FrameData& f = BuildFrame();
  stats_.drawCalls = gl_->Draw(f);
  stats_.instances = 0;
  for (const auto* list : {&f.opaque, &f.transparent})
    for (const MeshBatch& b : *list) stats_.instances += static_cast<int>(b.instances.size());
  stats_.visibleRenderers = f.visibleRenderers;
  stats_.culledRenderers = f.culledRenderers;
  ++stats_.framesDrawn;
  window_->Swap();
  // The governor times the frame's work on the wall clock, from the start of the frame to the
  // end of the swap; the pacer's wait for the next frame is not work and is left out.
  if (governorRunning() && frameStart_ != std::chrono::steady_clock::time_point{})
    governor_.AddFrame(std::chrono::duration<float>(std::chrono::steady_clock::now() - frameStart_).count(),
                       targetFrameTime_);
}

bool RenderSystem::ReadLastFrame(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!gl_ || stats_.framesDrawn == 0) return false;
  // The shown frame cannot be read back once swapped, so the world, unchanged since its
  // last Present, is drawn again into the back buffer and read from there (not shown).
  gl_->Draw(BuildFrame());
  return gl_->ReadPixels(width, height, rgba);
}

}  // namespace engine
