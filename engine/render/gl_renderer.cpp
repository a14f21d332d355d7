/*
 * Draws a FrameData with OpenGL ES 3. Create builds the fixed GL objects, then Draw uploads the
 * instances of the frame in one buffer, renders the shadow map, the scene (opaque, transparent,
 * effects) and finally the UI. Batches find their copies in that shared buffer by counting
 * instances, so the upload order and the order of the batch loops must agree. Meshes and textures
 * are cached by id and version, stamped with the frame counter, and evicted once unused for a
 * while. GL state carries over between passes, so a pass sets what it depends on. A current GL
 * context is needed throughout, including for destruction.
 */
#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl_shaders.h"

namespace engine {

namespace {

// Material textures and UI pictures share one GPU cache; UI ids are moved out of the way of
// texture ids.
constexpr uint64_t kUiTextureIds = 1ull << 62;

// Returns 0 on failure with the driver's log in `error`, cut to 2047 characters; `error` is left
// alone on success. The caller owns the returned shader.
GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// 16 + 4 floats, so one copy takes 80 bytes. Draw packs instances in this layout and DrawInstanced
// reads them back with it; change both together.
constexpr int kInstanceFloats = 20;  // a 4 × 4 matrix and a colour

}  // namespace

// Owns a linked GL program, deleted with the object, so a copy would delete the same name twice.
// Uniform values live in the program itself, which is why the frame they were last set for is
// remembered here.
struct GlRenderer::Program {
  GLuint id = 0;
  uint64_t uniformsFrame = 0;  // the frame whose uniforms it holds (lit programs)
  std::unordered_map<std::string, GLint> locations;
  // Asks GL once per name and caches the answer. A name the linker removed gives -1, which is
  // cached too; glUniform calls ignore location -1.
  GLint Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations[name] = l;
    return l;
  }
  ~Program() {
    if (id) glDeleteProgram(id);
  }
};

// GPU copy of one Mesh: interleaved vertices, filtered indices and the vertex array that ties them
// together. MeshFor fills it.
struct GlRenderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  // Version of the Mesh last uploaded; 0 stands for nothing uploaded yet, and MeshFor uploads when
  // the two differ.
  uint64_t version = 0;
  uint64_t lastUsed = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

struct GlRenderer::GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
  ~GpuTexture() { glDeleteTextures(1, &id); }
};

// Builds a program from two sources, or returns null with the reason in `error`. Shaders made on
// the way are released on each path, and a program that fails to link is deleted by the destructor
// of `p`.
static std::unique_ptr<GlRenderer::Program> Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return nullptr;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return nullptr;
  }
  auto p = std::make_unique<GlRenderer::Program>();
  p->id = glCreateProgram();
  glAttachShader(p->id, v);
  glAttachShader(p->id, f);
  glLinkProgram(p->id);
  // The shaders are still attached, so GL just marks them here and frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    return nullptr;
  }
  return p;
}

namespace {
// One float vertex attribute: `size` floats at byte `offset` of each vertex.
struct FloatAttrib {
  GLint size;
  size_t offset;
};
}  // namespace

// Enables attributes 0, 1, ... of the bound vertex array on the bound buffer, in order.
static void SetVertexAttribs(GLsizei stride, std::initializer_list<FloatAttrib> attribs) {
  // The attribute index is the position in the list, so the order of the list has to match the
  // attribute locations in the vertex shader.
  GLuint index = 0;
  for (const FloatAttrib& a : attribs) {
    glEnableVertexAttribArray(index);
    // GL records the buffer bound to GL_ARRAY_BUFFER at this moment in the vertex array, so both
    // must be bound before the call.
    glVertexAttribPointer(index, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
    ++index;
  }
}

// Filtering and edge wrapping of the bound 2D texture.
static void SetTextureSampling(GLint minFilter, GLint magFilter, GLint wrap) {
  // GL's default minifying filter expects mipmaps; a texture with a single level, like the white
  // one or the shadow map, would count as incomplete without a filter set here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Construction is split in two because Init can fail. In that case the half-built renderer is
// destroyed on return, and its destructor copes since GL ignores deletes of name 0.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->Init(error)) return nullptr;
  return r;
}

bool GlRenderer::Init(std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The 11 characters compared end with the major version, so 3.0, 3.1 and 3.2 all pass.
  // glGetString gives null when no context is current.
  if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
    error = std::string("an OpenGL ES 3 context is needed, got ") + (version ? version : "none");
    return false;
  }
  // The variants most frames draw with are built now, so a broken program shows at once.
  if (!LitProgram(LitVariant{4, 1, true, false}, &error) || !LitProgram(LitVariant{0, 0, false, true}, &error))
    return false;
  if (!(depth_ = Link(kDepthVertexShader, kDepthFragmentShader, error))) return false;
  if (!(effect_ = Link(kEffectVertexShader, kEffectFragmentShader, error))) return false;
  if (!(ui_ = Link(kUiVertexShader, kUiFragmentShader, error))) return false;

  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &effectVao_);
  glGenBuffers(1, &effectBuffer_);
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  SetVertexAttribs(sizeof(EffectVertex), {{3, offsetof(EffectVertex, position)},
                                          {4, offsetof(EffectVertex, color)},
                                          {2, offsetof(EffectVertex, uv)}});

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  // A UI vertex is 8 floats: position, uv, colour. DrawUi writes the same layout.
  SetVertexAttribs(8 * sizeof(float), {{2, 0}, {2, 2 * sizeof(float)}, {4, 4 * sizeof(float)}});
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  SetTextureSampling(GL_NEAREST, GL_NEAREST, GL_REPEAT);  // GL's default wrap

  // The shadow map: a depth texture compared in the shader (four taps, filtered).
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  SetTextureSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
  // With comparison on, a look-up returns how far the reference depth passes LEQUAL instead of the
  // stored depth, and linear filtering then blends the comparison results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  // The framebuffer has a depth attachment and no colour, so colour output and reading are
  // switched off for it.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &shadowFbo_);
    // Draw tests this handle before the shadow pass, so 0 turns shadows off while the rest of the
    // frame is still drawn.
    shadowFbo_ = 0;  // no shadows on this driver
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // glUniform acts on the program in use, so the program is selected first. The sampler keeps unit
  // 0 from here on, and DrawUi doesn't set it again.
  glUseProgram(ui_->id);
  glUniform1i(ui_->Loc("uTex"), 0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Needs the context current: the caches and programs delete their GL objects as they are cleared.
// The scene target exists only if a frame was drawn scaled.
GlRenderer::~GlRenderer() {
  meshes_.clear();
  textures_.clear();
  litPrograms_.clear();
  depth_.reset();
  effect_.reset();
  ui_.reset();
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &effectVao_);
  glDeleteBuffers(1, &effectBuffer_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteRenderbuffers(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
  }
}

// Finds or creates the GPU copy of a mesh and uploads it again when its version has changed, so
// editing a mesh without a new version leaves the old shape on screen. The reference outlives
// later insertions, as entries are held by pointer, but not eviction.
GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
  auto& slot = meshes_[mesh.id()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ebo);
  }
  GpuMesh& g = *slot;
  // Stamped before the early return, so that a mesh that doesn't change still counts as used and
  // escapes Evict.
  g.lastUsed = frame_;
  if (g.version == mesh.version()) return g;
  g.version = mesh.version();
  const size_t n = mesh.vertices.size();
  // Each vertex is 8 floats: position at 0, normal at 3, uv at 6. Normals or uvs missing from a
  // shorter array stay zero.
  std::vector<float> data(n * 8, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    float* d = &data[i * 8];
    std::memcpy(d, &mesh.vertices[i], 3 * sizeof(float));
    if (i < mesh.normals.size()) std::memcpy(d + 3, &mesh.normals[i], 3 * sizeof(float));
    if (i < mesh.uv.size()) std::memcpy(d + 6, &mesh.uv[i], 2 * sizeof(float));
  }
  // Indices past the vertices would read outside the buffer; such triangles are dropped.
  std::vector<uint32_t> indices;
  indices.reserve(mesh.triangles.size());
  // The bound t + 2 also skips an incomplete last triangle: with 7 indices t takes 0 and 3, and
  // the seventh index is ignored.
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
    if (mesh.triangles[t] < n && mesh.triangles[t + 1] < n && mesh.triangles[t + 2] < n)
      indices.insert(indices.end(), {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The index buffer binding belongs to the bound vertex array, so this has to come after
  // glBindVertexArray; DrawInstanced then needs to bind only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  SetVertexAttribs(8 * sizeof(float), {{3, 0}, {3, 3 * sizeof(float)}, {2, 6 * sizeof(float)}});
  // Attributes 3 to 7 are the four matrix columns and the colour, advancing once per copy instead
  // of once per vertex. Their pointers are set by DrawInstanced, since the offset differs from
  // batch to batch.
  for (int a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
  return g;
}

// Uploads the picture if its version is new and leaves it bound on the active texture unit. `rgba`
// must hold at least w × h × 4 bytes, as GL reads that many. `repeat` takes effect only on upload,
// so one id should keep to one setting.
unsigned GlRenderer::TextureFor(uint64_t id, uint64_t version, int w, int h, const uint8_t* rgba, bool repeat) {
  if (w <= 0 || h <= 0 || !rgba) return whiteTexture_;
  auto& slot = textures_[id];
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->id);
  }
  slot->lastUsed = frame_;
  // Needed even when nothing is uploaded, because callers draw with the texture this leaves bound.
  glBindTexture(GL_TEXTURE_2D, slot->id);
  if (slot->version != version) {
    slot->version = version;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    SetTextureSampling(repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
  return slot->id;
}

// Draws `count` copies of the mesh in `vao`; their data starts at instance `firstInstance` of
// the frame's instance buffer.
static void DrawInstanced(GLuint vao, GLsizei indexCount, GLuint instanceBuffer, size_t firstInstance, size_t count) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  // ES 3.0 has no base-instance draw, so the start is moved through the attribute pointers. With
  // firstInstance 8 the base is 8 × 80 = 640 bytes, and the colour (c = 4) starts at 640 + 64 =
  // 704.
  const size_t base = firstInstance * stride;
  for (int c = 0; c < 5; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

// Renders the depth of the opaque shadow casters as seen from the light. Expects the instance
// buffer to be uploaded and the shadow map to have its final size for this frame.
void GlRenderer::DrawShadows(const FrameData& frame, int& calls) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // glClear obeys the depth mask, so writing must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so lit surfaces don't shadow themselves
  // through rounding.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depth_->id);
  glUniformMatrix4fv(depth_->Loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
  size_t first = 0;
  for (const MeshBatch& b : frame.opaque) {
    if (b.castShadows) {
      GpuMesh& g = MeshFor(*b.mesh);
      DrawInstanced(g.vao, g.indexCount, instanceBuffer_, first, b.instances.size());
      ++calls;
    }
    // Advances for batches that cast no shadow too, because their copies still occupy the buffer.
    first += b.instances.size();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Returns the program for a variant, building it on first use, or null if it doesn't build.
// Building changes the program in use, so callers select theirs afterwards.
GlRenderer::Program* GlRenderer::LitProgram(const LitVariant& variant, std::string* error) {
  auto [it, added] = litPrograms_.try_emplace(variant.Key());
  if (!added) return it->second.get();
  std::string why;
  it->second = Link(kLitVertexShader, LitFragmentShader(variant).c_str(), why);
  if (Program* p = it->second.get()) {
    glUseProgram(p->id);
    glUniform1i(p->Loc("uTex"), 0);
    glUniform1i(p->Loc("uShadowMap"), 1);
    return p;
  }
  // Kept empty, so a variant that does not build is tried (and reported) once.
  if (error) *error = why;
  else LogError("A lit shader variant did not build; its batches are not drawn: " + why);
  return nullptr;
}

// Sets the uniforms shared by the whole frame, at most once per program per frame. `p` must be the
// program in use, and the shadow map must already have its size, since the texel step derives from
// it (1 / 1024 for 1024 texels).
void GlRenderer::SetLitUniforms(Program& p, const FrameData& frame) {
  if (p.uniformsFrame == frame_) return;
  p.uniformsFrame = frame_;
  const Mat4 vp = frame.projection * frame.view;
  glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniformMatrix4fv(p.Loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
  glUniform3fv(p.Loc("uLightDir"), 1, glm::value_ptr(frame.lightDirection));
  glUniform3f(p.Loc("uLightColor"), frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
  glUniform3f(p.Loc("uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
  glUniform3fv(p.Loc("uCamPos"), 1, glm::value_ptr(frame.cameraPosition));
  glUniform1f(p.Loc("uShadowStrength"), frame.shadowStrength);
  glUniform1f(p.Loc("uShadowTexel"), 1.0f / static_cast<float>(shadowSize_));
  glUniform3f(p.Loc("uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
  glUniform3f(p.Loc("uFogParams"), frame.fogDensity, frame.fogStart, frame.fogEnd);
}

// Draws one list of batches, switching programs only when the variant's program changes. A batch
// whose program didn't build is skipped, though its instances are still counted.
void GlRenderer::DrawBatches(const FrameData& frame, const std::vector<MeshBatch>& batches, bool shadows,
                             int& calls) {
  size_t first = 0;
  // Compares addresses, so the frame's own vector must be passed, not a copy. Transparent copies
  // follow the opaque ones in the buffer: after opaque batches of 3 and 5 copies the first
  // transparent one is instance 8.
  if (&batches == &frame.transparent)
    for (const MeshBatch& b : frame.opaque) first += b.instances.size();
  Program* current = nullptr;
  for (const MeshBatch& b : batches) {
    const LitVariant variant = LitVariantFor(frame, b, shadows);
    Program* p = LitProgram(variant);
    if (p && p != current) {
      glUseProgram(p->id);
      SetLitUniforms(*p, frame);
      current = p;
    }
    if (p) {
      GpuMesh& g = MeshFor(*b.mesh);
      glActiveTexture(GL_TEXTURE0);
      if (variant.textured)
        TextureFor(b.texture->id, b.texture->version, b.texture->width, b.texture->height, b.texture->rgba.data(),
                   true);
      DrawInstanced(g.vao, g.indexCount, instanceBuffer_, first, b.instances.size());
      ++calls;
    }
    first += b.instances.size();
  }
}

void GlRenderer::DrawEffects(const FrameData& frame, int& calls) {
  if (frame.effects.empty()) return;
  glUseProgram(effect_->id);
  const Mat4 vp = frame.projection * frame.view;
  glUniformMatrix4fv(effect_->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.effectVertices.size() * sizeof(EffectVertex)),
               frame.effectVertices.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Effects are still tested against the scene's depth but don't write their own, so they can't
  // cut holes in one another.
  glDepthMask(GL_FALSE);
  for (const EffectDraw& d : frame.effects) {
    if (d.blend == BlendMode::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(effect_->Loc("uStyle"), static_cast<int>(d.style));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
    ++calls;
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUi(const FrameData& frame, int& calls) {
  const auto& quads = frame.ui.quads;
  if (quads.empty()) return;
  // Reuses the buffer that Draw filled with instances; glBufferData has already copied those.
  scratch_.clear();
  scratch_.reserve(quads.size() * 48);
  for (const UiQuad& q : quads) {
    const float x0 = q.min.x, y0 = q.min.y, x1 = q.max.x, y1 = q.max.y;
    const float u0 = q.uvMin.x, v0 = q.uvMin.y, u1 = q.uvMax.x, v1 = q.uvMax.y;
    const Color& c = q.color;
    // Two triangles sharing the corners (x0, y0) and (x1, y1): 6 vertices × 8 floats give the 48
    // used here.
    const float v[6][8] = {{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, {x1, y0, u1, v0, c.r, c.g, c.b, c.a},
                           {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y0, u0, v0, c.r, c.g, c.b, c.a},
                           {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y1, u0, v1, c.r, c.g, c.b, c.a}};
    scratch_.insert(scratch_.end(), &v[0][0], &v[0][0] + 48);
  }
  glUseProgram(ui_->id);
  glUniform2f(ui_->Loc("uScreen"), static_cast<float>(frame.width), static_cast<float>(frame.height));
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so a see-through quad doesn't thin the target: half alpha over 1
  // gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  // Consecutive quads with the same picture go in one call.
  size_t start = 0;
  while (start < quads.size()) {
    const UiTexture* tex = quads[start].texture;
    // Only neighbours are merged, which keeps the painting order. Pictures A, A, B, A make three
    // calls, starting at vertices 0, 12 and 18.
    size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == tex) ++end;
    if (tex) {
      TextureFor(kUiTextureIds + tex->id, tex->version, tex->width, tex->height,
                 tex->rgba.size() >= static_cast<size_t>(tex->width) * tex->height * 4 ? tex->rgba.data() : nullptr,
                 false);
    } else {
      glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
    ++calls;
    start = end;
  }
  glEnable(GL_DEPTH_TEST);
}

// Draws the 3D part into the framebuffer Draw has bound. Opaque goes first so its depth can hide
// transparent batches and effects behind it.
void GlRenderer::DrawScene(const FrameData& frame, bool shadows, int& calls) {
  // Our world is left-handed (+Z forward) and the view flips Z, so outward faces wind
  // clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  DrawBatches(frame, frame.opaque, shadows, calls);
  if (!frame.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces leave depth untouched, so one doesn't block another drawn later; the
    // mask is restored for the passes that follow.
    glDepthMask(GL_FALSE);
    DrawBatches(frame, frame.transparent, shadows, calls);
    glDepthMask(GL_TRUE);
  }
  glActiveTexture(GL_TEXTURE1);
  // The shadow map shouldn't stay bound for sampling when the next frame renders into it. Unit 0
  // is made active again for later binds.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  DrawEffects(frame, calls);
}

// Reallocates the storage under the same texture name, so the framebuffer attachment stays valid.
// The old contents are lost, so it must run before DrawShadows.
void GlRenderer::SetShadowMapSize(int size) {
  if (size == shadowSize_ || size <= 0) return;
  shadowSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Makes the offscreen target for reduced render scales, or resizes it. It binds the framebuffer
// only when something changed, so Draw binds it itself.
void GlRenderer::EnsureSceneTarget(int w, int h) {
  if (sceneFbo_ && w == sceneW_ && h == sceneH_) return;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  sceneW_ = w;
  sceneH_ = h;
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
}

// Renders a whole frame to the default framebuffer and returns the number of draw calls, shadow
// pass included. Sizes below 1 are raised to 1.
int GlRenderer::Draw(const FrameData& frame) {
  // Comes first because cache stamps and SetLitUniforms compare against the new number.
  ++frame_;
  int calls = 0;
  const int w = std::max(frame.width, 1), h = std::max(frame.height, 1);

  // Every instance of the frame in one upload; batches point into it.
  scratch_.clear();
  // Opaque before transparent: DrawBatches relies on this order to find its first instance.
  for (const auto* list : {&frame.opaque, &frame.transparent})
    for (const MeshBatch& b : *list)
      for (const InstanceData& i : b.instances) {
        const float* m = glm::value_ptr(i.model);
        scratch_.insert(scratch_.end(), m, m + 16);
        scratch_.insert(scratch_.end(), {i.color.r, i.color.g, i.color.b, i.color.a});
      }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  if (frame.shadowMapSize > 0) SetShadowMapSize(frame.shadowMapSize);
  const bool shadows = frame.hasCamera && frame.shadows && frame.shadowMapSize > 0 && shadowFbo_ && !frame.opaque.empty();
  if (shadows) DrawShadows(frame, calls);

  const float scale = std::clamp(frame.renderScale, 0.1f, 1.0f);
  // Rounded to whole pixels: 1920 × 1080 at 0.75 becomes 1440 × 810. At scale 1 the sizes match
  // and the scene goes straight to the default framebuffer.
  const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
  const bool scaled = frame.hasCamera && (sw < w || sh < h);
  if (scaled) {
    EnsureSceneTarget(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sw, sh);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
  }
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) DrawScene(frame, shadows, calls);
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the scene to full size before the UI is drawn, so text and pictures stay sharp.
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
  }
  DrawUi(frame, calls);
  glBindVertexArray(0);
  targetW_ = w;
  targetH_ = h;
  drawn_ = true;
  // Runs after drawing, when everything used in this frame carries the current number and is kept.
  if (frame_ % 120 == 0) Evict();
  return calls;
}

void GlRenderer::Evict() {
  // Meshes and pictures nobody drew for a while are let go (their owners may be gone).
  const uint64_t keep = 240;
  // With a check every 120 frames, an entry goes 241 to 360 frames after its last use: used at 119
  // it goes at 360 (241 > 240), used at 120 it survives 360 and goes at 480.
  std::erase_if(meshes_, [&](const auto& kv) { return frame_ - kv.second->lastUsed > keep; });
  std::erase_if(textures_, [&](const auto& kv) { return frame_ - kv.second->lastUsed > keep; });
}

// Copies the last drawn frame as tightly packed RGBA, top row first; false before the first Draw.
// Call it before the buffers are swapped, since the back buffer is undefined afterwards.
bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!drawn_) return false;
  width = targetW_;
  height = targetH_;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's rows run bottom-up.
  rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // With a height of 3, output row 0 comes from raw row 2.
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  // GL keeps an error until it is asked for, so one raised earlier, during drawing, also makes
  // this false.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
