#pragma once
// The GLSL ES 3.00 programs the renderer draws with. Instanced meshes read their vertex at
// attributes 0..2 (position, normal, uv) and their copy at 3..7 (the model matrix's four
// columns, then the colour).
#include <string>

#include "engine/render/frame_data.h"

namespace engine {

// The lit program comes in variants, each with only the work its batches need: a software
// rasteriser runs both sides of a branch, so a shadow look-up behind `if (shadows)` would cost
// every pixel even with shadows off.
struct LitVariant {
  int shadowTaps = 0;    // look-ups into the shadow map: 0 (none), 1 (low) or 4 (high)
  int fogMode = 0;       // 0 none, else FogMode: 1 linear, 2 exponential, 3 squared
  bool textured = false; // samples the batch's texture (else the copy's colour alone)
  bool unlit = false;    // colour and texture only: no light, shadow or fog
  bool operator==(const LitVariant&) const = default;
  int Key() const { return shadowTaps | fogMode << 3 | textured << 5 | unlit << 6; }
};
// The variant a batch is drawn with in this frame; shadowMapDrawn: the frame has its shadow map.
LitVariant LitVariantFor(const FrameData& frame, const MeshBatch& batch, bool shadowMapDrawn);
// The fragment shader of a variant (pairs with kLitVertexShader).
std::string LitFragmentShader(const LitVariant& variant);

extern const char* const kLitVertexShader;
extern const char* const kDepthVertexShader;  // shadow map: depth only
extern const char* const kDepthFragmentShader;
extern const char* const kEffectVertexShader;  // lines, particles, beams: position, colour, uv
extern const char* const kEffectFragmentShader;
extern const char* const kUiVertexShader;  // UI quads in pixels, top-left origin
extern const char* const kUiFragmentShader;

}  // namespace engine
