#pragma once
// The yardstick for the renderer: one frame's draw list (a copy of the instances, the
// effects and the HUD quads the game drew) drawn again by hand with plain GLES 3.0 calls and
// the same GLSL programs, at the same shadow map size; no engine in between. Built once from a
// captured frame, then drawn as often as asked into the current context.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame_data.h"

namespace bench {

class BareGles3 {
 public:
  // Needs a current GLES 3.0 context. Copies what it draws, so `frame` may change afterwards.
  static std::unique_ptr<BareGles3> Create(const engine::FrameData& frame, std::string& error);
  ~BareGles3();
  // One frame into the back buffer (no swap). Returns the draw calls made.
  int Draw();

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  struct Batch {
    int mesh = 0;
    unsigned program = 0;  // the lit variant it is drawn with
    unsigned texture = 0;
    bool castShadows = true;
    size_t first = 0, count = 0;  // instances
  };
  struct UiRun {
    unsigned texture = 0;
    int first = 0, count = 0;  // vertices
  };
  BareGles3() = default;
  bool Init(const engine::FrameData& frame, std::string& error);

  engine::FrameData frame_;  // the lights, camera, fog and effect draws of the copy
  std::vector<Mesh> meshes_;
  std::vector<Batch> opaque_, transparent_;
  std::vector<UiRun> ui_;
  std::vector<float> instances_, uiVertices_;
  std::vector<unsigned> textures_;
  std::map<int, unsigned> litPrograms_;  // by LitVariant::Key
  unsigned depth_ = 0, effect_ = 0, uiProgram_ = 0;
  unsigned instanceBuffer_ = 0, effectVao_ = 0, effectBuffer_ = 0, uiVao_ = 0, uiBuffer_ = 0;
  unsigned white_ = 0, shadowTex_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
};

}  // namespace bench
