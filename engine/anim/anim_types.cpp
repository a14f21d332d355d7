#include "engine/anim/animator.h"
#include "engine/anim/bone_attachment.h"

namespace engine {

void RegisterAnimTypes() {
  RegisterCoreTypes();  // Animator derives Behaviour; registering twice is harmless
  TypeRegistry::Get().Register<Animator>("Animator");
  TypeRegistry::Get().Register<BoneAttachment>("BoneAttachment");
  AssetLoaders::Register<AnimatorController>(
      [](const std::string& path) { return AnimatorController::Load(path); });
}

}  // namespace engine
