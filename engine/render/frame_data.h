#pragma once
// FrameData: everything one frame draws, gathered from the world on the CPU (FrameBuilder)
// and handed to a backend. Nothing here touches the GPU, so it is built and checked headless.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

// One drawn copy of a mesh: its world matrix and the material colour.
struct InstanceData {
  Mat4 model{1.0f};
  Color color;
};

// Copies of one mesh with one texture and one way of shading: a single instanced draw.
struct MeshBatch {
  const Mesh* mesh = nullptr;
  const Texture* texture = nullptr;
  bool transparent = false;
  bool unlit = false;
  bool castShadows = true;
  std::vector<InstanceData> instances;
};

// Effects (lines, particles, beams) are triangles of these, in world space.
struct EffectVertex {
  Vec3 position{0.0f};
  Color color;
  Vec2 uv{0.0f};  // particles: corner (0..1); ribbons: along (x) and across (y, 0..1)
};

enum class EffectStyle { Flat, SoftSprite, Glow };  // plain; round soft dot; soft across its width
enum class BlendMode { Alpha, Additive };

struct EffectDraw {
  EffectStyle style = EffectStyle::Flat;
  BlendMode blend = BlendMode::Alpha;
  uint32_t first = 0;  // first vertex in effectVertices
  uint32_t count = 0;  // vertices, a multiple of 3
};

struct FrameData {
  int width = 0, height = 0;  // pixels
  // The world is drawn at this fraction of width × height and scaled up to it; the UI is
  // drawn at the full size.
  float renderScale = 1.0f;
  float drawDistance = 400.0f;  // metres; renderers farther away are culled

  bool hasCamera = false;
  Mat4 view{1.0f}, projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Color clearColor{0, 0, 0, 1};

  Vec3 lightDirection{0, -1, 0};  // the way the light travels, unit length
  Color lightColor = Color::White();
  Color ambient{0.4f, 0.4f, 0.4f, 1};
  bool shadows = false;
  int shadowMapSize = 1024;  // texels along an edge of the shadow map
  bool shadowSingleTap = false;  // low shadows: one filtered look-up per pixel instead of four
  float shadowStrength = 0.6f;
  Mat4 lightViewProjection{1.0f};

  bool fog = false;
  int fogMode = 1;  // FogMode
  Color fogColor;
  float fogDensity = 0.01f, fogStart = 40, fogEnd = 300;

  // Opaque batches hold their copies nearest first (by depth along the view), so the depth
  // test rejects what lies behind before it is shaded.
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> transparent;
  std::vector<EffectVertex> effectVertices;
  std::vector<EffectDraw> effects;
  UiDrawList ui;

  int visibleRenderers = 0;  // renderers drawn this frame
  int culledRenderers = 0;   // renderers outside the view (and the shadow area) or too far
};

}  // namespace engine
