/*
 * Holds the GLSL source of the renderer's passes and decides which lit shader a batch gets.
 * LitVariantFor boils a frame and a batch down to a few switches, and LitFragmentShader writes
 * those as #define lines ahead of one shared body, to be linked with kLitVertexShader. The other
 * strings are fixed vertex and fragment pairs for shadow depth, effects and UI. In each pair the
 * `out` names and types of the vertex stage must match the `in` ones of the fragment stage.
 */
#include "engine/render/gl_shaders.h"

#include <algorithm>

namespace engine {

// Scaling x by 2 turns the normal (1,1,0) into (1,2,0), still square to the stretched surface,
// whose edge (1,-1,0) became (2,-1,0). The result is not unit length, so the fragment stage
// normalises it. vShadow goes out undivided; Shadow() divides by w and maps -1..1 to 0..1.
const char* const kLitVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 c0 = iM0.xyz, c1 = iM1.xyz, c2 = iM2.xyz;
  // The cofactor matrix carries normals right under any scale, and costs three crosses.
  vNormal = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
  vWorld = w.xyz;
  vUv = aUv;
  vColor = iColor;
  vShadow = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

namespace {
// Each part is compiled in only where the variant asks for it (see LitVariant).
const char* const kLitFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
#if SHADOW_TAPS > 0
float Shadow(float ndl) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - ndl);
#if SHADOW_TAPS == 1
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return s * 0.25;
#endif
}
#endif
void main() {
#if TEXTURED
  vec4 base = vColor * texture(uTex, vUv);
#else
  vec4 base = vColor;
#endif
  vec3 c = base.rgb;
#if !UNLIT
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  float lit = 1.0;
#if SHADOW_TAPS > 0
  if (ndl > 0.0) lit = mix(1.0, Shadow(ndl), uShadowStrength);
#endif
  c = base.rgb * (uAmbient + uLightColor * ndl * lit);
#if FOG_MODE > 0
  float d = length(vWorld - uCamPos);
#if FOG_MODE == 1
  float f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
  float f = exp(-uFogParams.x * d);
#else
  float x = uFogParams.x * d;
  float f = exp(-x * x);
#endif
  c = mix(uFogColor, c, f);
#endif
#endif
  fragColor = vec4(c, base.a);
}
)";
}  // namespace

// Decides by frame and batch together, so the same batch can change variant when shadows or fog
// are switched.
LitVariant LitVariantFor(const FrameData& frame, const MeshBatch& batch, bool shadowMapDrawn) {
  LitVariant v;
  // A texture object without pixels counts as none: the batch then draws in its plain colour.
  v.textured = batch.texture && batch.texture->width > 0 && batch.texture->height > 0 && !batch.texture->rgba.empty();
  v.unlit = batch.unlit;
  // Leaving here keeps shadowTaps and fogMode at 0. Otherwise unlit batches would get different
  // keys, and separate programs, for the same picture.
  if (v.unlit) return v;  // neither light, shadow nor fog
  if (shadowMapDrawn) v.shadowTaps = frame.shadowSingleTap ? 1 : 4;
  // Key() gives fogMode two bits, so 3 is the most it can hold: 4 << 3 is 32, the bit that means
  // textured.
  if (frame.fog && frame.fogMode > 0) v.fogMode = std::min(frame.fogMode, 3);
  return v;
}

// The #version line has to come first in a GLSL ES source, so the shared body carries none. All
// four macros are defined even when 0, because the body tests their values with #if. Linear fog,
// for instance, keeps (end - d) / (end - start) of the surface colour: with 40 and 300, a point
// 170 away keeps 130 / 260, or half.
std::string LitFragmentShader(const LitVariant& v) {
  return "#version 300 es\n#define SHADOW_TAPS " + std::to_string(v.shadowTaps) + "\n#define FOG_MODE " +
         std::to_string(v.fogMode) + "\n#define TEXTURED " + std::to_string(v.textured ? 1 : 0) +
         "\n#define UNLIT " + std::to_string(v.unlit ? 1 : 0) + "\n" + kLitFragmentBody;
}

// Uses the same light matrix and model columns as the lit shader's vShadow; if the two differed,
// stored and compared depths would no longer agree.
const char* const kDepthVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Writes no colour: depth comes from the rasterised position alone.
const char* const kDepthFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Takes no model matrix, so aPos must already be in world space.
const char* const kEffectVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Style 1 is a soft disc: at uv (0.875, 0.5) d is 0.75, a is 0.25 and smoothing brings it to about
// 0.16. Style 2 fades across v: 1.4 in the middle, 0.35 at v = 0.25. The final clamp catches the
// part above 1. Other styles stay flat.
const char* const kEffectFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform int uStyle;
out vec4 fragColor;
void main() {
  float a = 1.0;
  if (uStyle == 1) {
    float d = length(vUv * 2.0 - 1.0);
    a = clamp(1.0 - d, 0.0, 1.0);
    a = a * a * (3.0 - 2.0 * a);
  } else if (uStyle == 2) {
    float across = abs(vUv.y * 2.0 - 1.0);
    a = (1.0 - across) * (1.0 - across) * 1.4;
  }
  fragColor = vec4(vColor.rgb, clamp(vColor.a * a, 0.0, 1.0));
}
)";

// Flips y, since clip space points up: on an 800 × 600 screen, pixel (400, 150) lands at (0, 0.5).
// uScreen must not be zero.
const char* const kUiVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Multiplies by the texture without a switch, so a plain coloured quad needs a white texture
// bound.
const char* const kUiFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

}  // namespace engine
