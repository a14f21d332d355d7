#pragma once
// The GLSL ES 3.00 programs the renderer draws with. Instanced meshes read their vertex at
// attributes 0..2 (position, normal, uv) and their copy at 3..7 (the model matrix's four
// columns, then the colour).
namespace engine {

extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kDepthVertexShader;  // shadow map: depth only
extern const char* const kDepthFragmentShader;
extern const char* const kEffectVertexShader;  // lines, particles, beams: position, colour, uv
extern const char* const kEffectFragmentShader;
extern const char* const kUiVertexShader;  // UI quads in pixels, top-left origin
extern const char* const kUiFragmentShader;

}  // namespace engine
