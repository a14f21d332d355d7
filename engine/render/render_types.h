#pragma once
// Registration of the render components (MeshRenderer, Camera, Light, RenderSettings) and the
// loaders of mesh, material and texture files.
namespace engine {

// Registers the render components and asset loaders; called once at start-up.
void RegisterRenderTypes();

}  // namespace engine
