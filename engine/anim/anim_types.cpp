#include "engine/anim/animator.h"

namespace engine {

void RegisterAnimTypes() {
  RegisterCoreTypes();  // Animator derives Behaviour; registering twice is harmless
  TypeRegistry::Get().Register<Animator>("Animator");
  AssetLoaders::Register<AnimatorController>(
      [](const std::string& path) { return AnimatorController::Load(path); });
}

}  // namespace engine
