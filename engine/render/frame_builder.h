#pragma once
// FrameBuilder: gathers one frame from the world: the main camera, the sun, ambient and fog,
// the visible MeshRenderers grouped into instanced batches, effect geometry and the UI quads.
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/frame_data.h"
#include "engine/render/render_quality.h"

namespace engine {

class MeshRenderer;
class Light;
class RenderSettings;

class FrameBuilder {
 public:
  // Fills `out` (its storage is reused from frame to frame) for a frame of width × height px
  // drawn at `quality` (its shadow level, render scale and draw distance).
  void Build(World& world, const std::vector<MeshRenderer*>& renderers, int width, int height,
             const RenderQuality& quality, FrameData& out);

 private:
  struct Key {
    uint64_t mesh, texture;
    bool transparent, unlit, castShadows;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()(k.mesh * 1000003u ^ k.texture) ^ (k.transparent << 1) ^ (k.unlit << 2) ^
             (k.castShadows << 3);
    }
  };
  void SortFrontToBack(FrameData& out);
  void AddEffects(World& world, FrameData& out, const Vec3& camRight, const Vec3& camUp);
  std::unordered_map<Key, size_t, KeyHash> opaqueIndex_, transparentIndex_;
  std::vector<std::vector<float>> opaqueDepths_;  // per opaque batch, per copy: depth along the view
  std::vector<std::pair<float, uint32_t>> order_;
  std::vector<InstanceData> sorted_;
  Ref<Light> lightCache_;
  Ref<RenderSettings> settingsCache_;
};

}  // namespace engine
