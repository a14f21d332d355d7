#pragma once
// Registers the physics components, the collision mesh loader and the enums; once at start-up.
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
