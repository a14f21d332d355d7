#pragma once
// RenderQuality: how much a frame draws, as the player sets it (the video settings).
//   shadows       0 off, 1 low (a smaller shadow map, one look-up a pixel), 2 high
//   renderScale   the 3D view drawn at this fraction of the window (0.5..1), then scaled up;
//                 the UI is always drawn at the window's full size
//   drawDistance  metres; objects farther from the camera than this are not drawn
//   governor      when on, the renderer lowers the render scale and then the shadows (never
//                 below what the player chose, and the scale never below 0.7) to keep the
//                 frame rate, and raises them again when there is room
namespace engine {

class SettingsStore;

struct RenderQuality {
  static constexpr int kShadowsOff = 0, kShadowsLow = 1, kShadowsHigh = 2;
  static constexpr float kMinRenderScale = 0.5f, kMaxRenderScale = 1.0f;
  static constexpr float kMinDrawDistance = 10.0f, kMaxDrawDistance = 10000.0f;

  int shadows = kShadowsHigh;
  float renderScale = 1.0f;
  float drawDistance = 400.0f;
  bool governor = true;

  // The same quality with every value brought into its range (a NaN takes the default).
  RenderQuality Clamped() const;
  bool operator==(const RenderQuality&) const = default;
};

// The quality the video settings ask for: "video.shadows", "video.renderScale",
// "video.drawDistance" and "video.governor" (1 on, 0 off). An absent or unreadable key takes
// its default; values out of range are brought into it.
RenderQuality QualityFromSettings(const SettingsStore& settings);

// Shadow map edge in texels for a shadow level (0 when off).
int ShadowMapSize(int shadows);

}  // namespace engine
