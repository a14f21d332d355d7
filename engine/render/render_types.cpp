/*
 * Enters the fog modes, asset loaders and render components into the engine's registries; scene
 * data refers to components by these strings, so renaming one here breaks the scenes that use it.
 */
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void RegisterRenderTypes() {
  RegisterEnum<FogMode>({{"Linear", FogMode::Linear},
                         {"Exponential", FogMode::Exponential},
                         {"ExponentialSquared", FogMode::ExponentialSquared}});
  RegisterRenderAssetLoaders();
  auto& r = TypeRegistry::Get();
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<Camera>("Camera");
  r.Register<Light>("Light");
  r.Register<RenderSettings>("RenderSettings");
}

}  // namespace engine
