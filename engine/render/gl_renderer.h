#pragma once
// GlRenderer: draws FrameData with OpenGL ES 3.0 into the window's back buffer.
// (An off-screen target with a copy to the window costs about 3 ms a frame on the software
// rasteriser, so screenshots draw the frame again instead: see RenderSystem::ReadLastFrame.
// Only a frame drawn below full scale goes through one: the world into a smaller target,
// scaled up into the back buffer, the UI on top at full size.)
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/frame_data.h"
#include "engine/render/gl_shaders.h"

namespace engine {

class GlRenderer {
 public:
  // Needs a current GLES 3.0 context; null with `error` filled when shaders fail to build.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer();

  // Draws the frame into the back buffer at frame.width × frame.height. Returns the number of
  // draw calls.
  int Draw(const FrameData& frame);
  // The back buffer as last drawn (before it is swapped), RGBA, top row first.
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);

  struct Program;  // a linked shader program (private to the .cpp)

 private:
  GlRenderer() = default;
  struct GpuMesh;
  struct GpuTexture;
  bool Init(std::string& error);
  GpuMesh& MeshFor(const Mesh& mesh);
  unsigned TextureFor(uint64_t id, uint64_t version, int w, int h, const uint8_t* rgba, bool repeat);
  void DrawShadows(const FrameData& frame, int& calls);
  void DrawBatches(const FrameData& frame, const std::vector<MeshBatch>& batches, bool shadows, int& calls);
  // The lit program of a variant, built on first use; null when it does not build (the error
  // goes to `error` if given, else to the log, once).
  Program* LitProgram(const LitVariant& variant, std::string* error = nullptr);
  // The frame's camera, light and fog, into a lit program once a frame.
  void SetLitUniforms(Program& program, const FrameData& frame);
  void DrawEffects(const FrameData& frame, int& calls);
  void DrawUi(const FrameData& frame, int& calls);
  void Evict();
  void SetShadowMapSize(int size);
  // The off-screen target of a scaled-down view, grown or shrunk to w × h.
  void EnsureSceneTarget(int w, int h);
  void DrawScene(const FrameData& frame, bool shadows, int& calls);

  std::unordered_map<int, std::unique_ptr<Program>> litPrograms_;  // by LitVariant::Key
  std::unique_ptr<Program> depth_, effect_, ui_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
  unsigned instanceBuffer_ = 0;
  unsigned effectVao_ = 0, effectBuffer_ = 0;
  unsigned uiVao_ = 0, uiBuffer_ = 0;
  unsigned whiteTexture_ = 0;
  int targetW_ = 0, targetH_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 1024;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  uint64_t frame_ = 0;
  bool drawn_ = false;
  std::vector<float> scratch_;
};

}  // namespace engine
