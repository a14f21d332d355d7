/*
 * Draws one captured FrameData over and over with plain OpenGL ES 3 calls. Init does the one-time
 * work: it builds the programs, uploads meshes and textures, and flattens batches and HUD quads
 * into instances_, uiVertices_ and draw lists of GL names and offsets. Draw sends the flattened
 * data up and runs its passes in a fixed order: shadow map, opaque, transparent, effects, HUD.
 * Each pass relies on GL state set by the ones before it, so they cannot be reordered freely. The
 * same GL context must be current for Create, Draw and the destructor.
 */
#include "bare_gles3.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_shaders.h"

namespace bench {

using namespace engine;

namespace {

// A failure does not stop the build: it is noted in `error`, over any earlier message, and the
// program's name is returned all the same. glDeleteShader only marks an attached shader, which
// then goes away together with its program.
GLuint Program(const char* vs, const char* fs, std::string& error) {
  GLuint p = glCreateProgram();
  for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) error = "a shader did not compile";
    glAttachShader(p, s);
    glDeleteShader(s);
  }
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) error = "a program did not link";
  return p;
}

// `rgba` must hold w * h * 4 bytes. `mipmaps` also picks the wrap mode: batch textures repeat,
// while HUD pictures and the white texel clamp, so that filtering at an edge does not pull in
// colour from the opposite side. The caller owns the returned name.
GLuint Upload(int w, int h, const uint8_t* rgba, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

// When Init fails, the destructor runs on a partly filled object. GL's delete calls ignore the
// name 0.
std::unique_ptr<BareGles3> BareGles3::Create(const FrameData& frame, std::string& error) {
  std::unique_ptr<BareGles3> b(new BareGles3());
  if (!b->Init(frame, error)) return nullptr;
  return b;
}

bool BareGles3::Init(const FrameData& frame, std::string& error) {
  // The copy keeps camera, light, fog and effects for Draw. The batches are dropped from it
  // because Draw uses opaque_ and transparent_ instead; below they are read from `frame`, whose
  // meshes and pictures are needed only during Init.
  frame_ = frame;
  frame_.opaque.clear();
  frame_.transparent.clear();
  depth_ = Program(kDepthVertexShader, kDepthFragmentShader, error);
  effect_ = Program(kEffectVertexShader, kEffectFragmentShader, error);
  uiProgram_ = Program(kUiVertexShader, kUiFragmentShader, error);
  // `error` must come in empty, since text already in it would count as a failure here.
  if (!error.empty()) return false;

  const uint8_t white[4] = {255, 255, 255, 255};
  // Bound where a batch or quad has no usable picture, so that it does not sample whatever the
  // draw before it left bound.
  white_ = Upload(1, 1, white, false);
  glGenBuffers(1, &instanceBuffer_);

  // Meshes and textures of the batches, each once.
  std::map<const engine::Mesh*, int> meshIndex;
  std::map<const void*, GLuint> textureIndex;
  // Runs for the opaque and then the transparent batches. Both share the maps, meshes_ and
  // instances_, so the transparent instances follow the opaque ones in one buffer.
  auto addBatches = [&](const std::vector<MeshBatch>& from, std::vector<Batch>& to) {
    for (const MeshBatch& mb : from) {
      // A new mesh gets the next free index, 0 for the first, which is the place push_back gives
      // it below. A known mesh keeps its index and is not uploaded again.
      auto [it, added] = meshIndex.try_emplace(mb.mesh, static_cast<int>(meshes_.size()));
      if (added) {
        const engine::Mesh& m = *mb.mesh;
        // Eight floats, or 32 bytes, a vertex: position in 0 to 2, normal in 3 to 5, uv in 6 and
        // 7. The zero fill is what a vertex keeps when the normals or uv array is shorter than the
        // vertices.
        std::vector<float> v(m.vertices.size() * 8, 0.0f);
        for (size_t i = 0; i < m.vertices.size(); ++i) {
          std::memcpy(&v[i * 8], &m.vertices[i], 12);
          if (i < m.normals.size()) std::memcpy(&v[i * 8 + 3], &m.normals[i], 12);
          if (i < m.uv.size()) std::memcpy(&v[i * 8 + 6], &m.uv[i], 8);
        }
        Mesh g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STATIC_DRAW);
        // The vertex array remembers its element buffer, so this bind must happen while g.vao is
        // bound. drawBatch then needs only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * 4), m.triangles.data(),
                     GL_STATIC_DRAW);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        // Attributes 3 to 6 are the model matrix's columns and 7 is the colour. Divisor 1 advances
        // them once an instance instead of once a vertex. Their pointers are set in drawBatch,
        // because the offset differs from batch to batch.
        for (GLuint a = 3; a <= 7; ++a) {
          glEnableVertexAttribArray(a);
          glVertexAttribDivisor(a, 1);
        }
        g.indexCount = static_cast<int>(m.triangles.size());
        meshes_.push_back(g);
      }
      Batch b;
      b.mesh = it->second;
      b.castShadows = mb.castShadows;
      // The engine's shader variant for this batch, built here from the same source.
      const LitVariant variant = LitVariantFor(frame, mb, frame.shadows && frame.shadowMapSize > 0);
      // Batches with the same variant key share one program. A sampler uniform keeps its texture
      // unit for as long as the program stays linked, so it is set once: unit 0 for the picture,
      // unit 1 for the shadow map, matching Draw. glUniform1i acts on the program in use, hence
      // the glUseProgram before it.
      auto [program, newProgram] = litPrograms_.try_emplace(variant.Key(), 0);
      if (newProgram) {
        program->second = Program(kLitVertexShader, LitFragmentShader(variant).c_str(), error);
        glUseProgram(program->second);
        glUniform1i(glGetUniformLocation(program->second, "uTex"), 0);
        glUniform1i(glGetUniformLocation(program->second, "uShadowMap"), 1);
      }
      b.program = program->second;
      b.texture = white_;
      if (mb.texture && mb.texture->width > 0) {
        auto [t, newTexture] = textureIndex.try_emplace(mb.texture, 0);
        if (newTexture) t->second = Upload(mb.texture->width, mb.texture->height, mb.texture->rgba.data(), true);
        b.texture = t->second;
      }
      // An instance is 20 floats, 16 of matrix and 4 of colour. With 60 floats stored, this batch
      // starts at instance 3. The size has to be read before the loop below adds to it.
      b.first = instances_.size() / 20;
      b.count = mb.instances.size();
      for (const InstanceData& i : mb.instances) {
        const float* m = glm::value_ptr(i.model);
        instances_.insert(instances_.end(), m, m + 16);
        instances_.insert(instances_.end(), {i.color.r, i.color.g, i.color.b, i.color.a});
      }
      to.push_back(b);
    }
  };
  addBatches(frame.opaque, opaque_);
  addBatches(frame.transparent, transparent_);

  glGenVertexArrays(1, &effectVao_);
  glGenBuffers(1, &effectBuffer_);
  glBindVertexArray(effectVao_);
  // glVertexAttribPointer records the buffer bound at that moment, so the bind comes first, even
  // though the buffer is still empty. Draw can later refill it without setting the pointers again.
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, position)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, color)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, uv)));

  // The HUD: its quads as triangles, runs of one picture.
  std::map<const void*, GLuint> uiTextures;
  for (const UiQuad& q : frame.ui.quads) {
    GLuint tex = white_;
    // A pixel array shorter than width * height * 4 would make the upload read past its end; such
    // a quad gets the white texel.
    if (q.texture && q.texture->width > 0 &&
        q.texture->rgba.size() >= static_cast<size_t>(q.texture->width) * q.texture->height * 4) {
      auto [t, added] = uiTextures.try_emplace(q.texture, 0);
      if (added) t->second = Upload(q.texture->width, q.texture->height, q.texture->rgba.data(), false);
      tex = t->second;
    }
    const int first = static_cast<int>(uiVertices_.size() / 8);
    // A run ends when the picture changes. Quads keep their order, since later ones cover earlier
    // ones: pictures A, A, B, A give three runs of 12, 6 and 6 vertices.
    if (ui_.empty() || ui_.back().texture != tex) ui_.push_back({tex, first, 0});
    ui_.back().count += 6;
    const Color& c = q.color;
    // Two triangles that share the diagonal from min to max. Six vertices of eight floats make the
    // 48 floats appended below.
    const float v[6][8] = {{q.min.x, q.min.y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a},
                           {q.max.x, q.min.y, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a},
                           {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a},
                           {q.min.x, q.min.y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a},
                           {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a},
                           {q.min.x, q.max.y, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a}};
    uiVertices_.insert(uiVertices_.end(), &v[0][0], &v[0][0] + 48);
  }
  // The maps end with Init, but the destructor needs the names. A picture used by both a batch and
  // the HUD has two GL textures, because their filtering and wrapping differ.
  for (const auto& [key, tex] : textureIndex) textures_.push_back(tex);
  for (const auto& [key, tex] : uiTextures) textures_.push_back(tex);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
  glBindVertexArray(0);

  shadowSize_ = frame.shadowMapSize;
  // The comparison mode makes a sample return the result of a depth test instead of a depth.
  // OpenGL ES 3 also requires it for linear filtering of a depth texture.
  if (frame.shadows && shadowSize_ > 0) {
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // This framebuffer has no colour attachment, so colour output is switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glUseProgram(uiProgram_);
  glUniform1i(glGetUniformLocation(uiProgram_, "uTex"), 0);
  // One check covers the GL calls made since glGetError was last read, the caller's included.
  return glGetError() == GL_NO_ERROR || (error = "GL error while setting up", false);
}

// Batches and HUD runs hold only copies of names, so each object is deleted through the list that
// owns it.
BareGles3::~BareGles3() {
  for (const Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (GLuint t : textures_) glDeleteTextures(1, &t);
  for (const auto& [key, p] : litPrograms_) glDeleteProgram(p);
  for (GLuint p : {depth_, effect_, uiProgram_}) glDeleteProgram(p);
  for (GLuint b : {instanceBuffer_, effectBuffer_, uiBuffer_}) glDeleteBuffers(1, &b);
  for (GLuint v : {effectVao_, uiVao_}) glDeleteVertexArrays(1, &v);
  glDeleteTextures(1, &white_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

// Returns the number of draw calls over all passes; an opaque batch that casts a shadow counts
// twice when there is a shadow map. Showing the finished picture is left to the caller.
int BareGles3::Draw() {
  int calls = 0;
  const FrameData& f = frame_;
  // The instances go up every frame, as they would in a game where things move.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Passing the full data replaces the buffer's storage, so the driver need not wait for draws
  // that still read the last frame's.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * 4), instances_.data(), GL_STREAM_DRAW);
  auto drawBatch = [&](const Batch& b) {
    const Mesh& m = meshes_[b.mesh];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // OpenGL ES 3.0 has no draw call with a first instance, so the pointers are moved instead. For
    // b.first = 3, column 2 starts at byte 3 * 80 + 2 * 16 = 272. Batches of the same mesh share
    // its vertex array, so this is redone for each draw.
    for (int c = 0; c < 5; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, 80, reinterpret_cast<void*>(b.first * 80 + c * 16));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++calls;
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // glClear obeys the depth mask, so writing must be on before the depth clears below.
  glDepthMask(GL_TRUE);
  const bool shadows = shadowFbo_ != 0;
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Without culling, both sides of a surface cast a shadow. The polygon offset then moves the
    // stored depths away from the light, to keep lit surfaces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_);
    glUniformMatrix4fv(glGetUniformLocation(depth_, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(f.lightViewProjection));
    for (const Batch& b : opaque_)
      if (b.castShadows) drawBatch(b);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, f.width, f.height);
  glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // GL's default is counter-clockwise; with that, culling would remove the opposite faces.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  const glm::mat4 vp = f.projection * f.view;
  // Each lit program gets the frame's uniforms once a frame, where it is first used.
  for (auto& [key, p] : litPrograms_) {
    // Uniform values belong to a program, so setting them all here lets the batch loops switch
    // programs freely. A variant that lacks a uniform yields location -1, which glUniform ignores.
    glUseProgram(p);
    auto loc = [&](const char* n) { return glGetUniformLocation(p, n); };
    glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProjection));
    glUniform3fv(loc("uLightDir"), 1, glm::value_ptr(f.lightDirection));
    glUniform3f(loc("uLightColor"), f.lightColor.r, f.lightColor.g, f.lightColor.b);
    glUniform3f(loc("uAmbient"), f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform3fv(loc("uCamPos"), 1, glm::value_ptr(f.cameraPosition));
    glUniform1f(loc("uShadowStrength"), f.shadowStrength);
    // A 1024 map gives 1/1024; without a map, 0 avoids a division by zero.
    glUniform1f(loc("uShadowTexel"), shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    glUniform3f(loc("uFogColor"), f.fogColor.r, f.fogColor.g, f.fogColor.b);
    glUniform3f(loc("uFogParams"), f.fogDensity, f.fogStart, f.fogEnd);
  }
  // Unit 1 is where uShadowMap looks. Unit 0 must be active again afterwards, because useProgram
  // binds pictures to the active unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);
  // 0 is never the name of a created program, so the first batch always sets its own.
  GLuint current = 0;
  auto useProgram = [&](const Batch& b) {
    if (b.program != current) glUseProgram(current = b.program);
    glBindTexture(GL_TEXTURE_2D, b.texture);
  };
  for (const Batch& b : opaque_) {
    useProgram(b);
    drawBatch(b);
  }
  // The depth test stays on, so opaque surfaces still hide these. Depth writes are off so that one
  // transparent surface does not block another, and the batches are drawn in the order the frame
  // lists them.
  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Batch& b : transparent_) {
      useProgram(b);
      drawBatch(b);
    }
    glDepthMask(GL_TRUE);
  }

  if (!f.effects.empty()) {
    glUseProgram(effect_);
    glUniformMatrix4fv(glGetUniformLocation(effect_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.effectVertices.size() * sizeof(EffectVertex)),
                 f.effectVertices.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const GLint style = glGetUniformLocation(effect_, "uStyle");
    for (const EffectDraw& d : f.effects) {
      // With source 0.4 at alpha 0.5 over 0.6, additive gives 0.2 + 0.6 = 0.8 and the other blend
      // 0.2 + 0.3 = 0.5.
      glBlendFunc(GL_SRC_ALPHA, d.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glUniform1i(style, static_cast<int>(d.style));
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
      ++calls;
    }
    glDepthMask(GL_TRUE);
  }

  if (!ui_.empty()) {
    glUseProgram(uiProgram_);
    glUniform2f(glGetUniformLocation(uiProgram_, "uScreen"), static_cast<float>(f.width), static_cast<float>(f.height));
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * 4), uiVertices_.data(), GL_STREAM_DRAW);
    // The HUD covers the scene whatever its depth, and only its own order decides what lies on
    // top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const UiRun& r : ui_) {
      glBindTexture(GL_TEXTURE_2D, r.texture);
      glDrawArrays(GL_TRIANGLES, r.first, r.count);
      ++calls;
    }
    glEnable(GL_DEPTH_TEST);
  }
  // Keeps later buffer binds from changing the last vertex array.
  glBindVertexArray(0);
  return calls;
}

}  // namespace bench
