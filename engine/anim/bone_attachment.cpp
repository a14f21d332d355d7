/*
 * Registers the component's fields and the bone names used in data, then at Start looks upward
 * from the parent for an Animator, asks it for the bone and moves the object under it. Without a
 * bone it logs a warning and leaves the object alone.
 */
#include "engine/anim/bone_attachment.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void BoneAttachment::Reflect(TypeBuilder<BoneAttachment>& t) {
  auto& names = EnumNames<HumanBodyBones>::Entries();
  // Emptied first so that a second call adds no duplicates.
  names.clear();
  for (int i = 0; i < static_cast<int>(HumanBodyBones::LastBone); ++i)
    names.emplace_back(std::string(HumanBoneName(static_cast<HumanBodyBones>(i))), i);
  t.base<Behaviour>()
      .field("bone", &BoneAttachment::bone)
      .field("localPosition", &BoneAttachment::localPosition)
      .field("localEulerAngles", &BoneAttachment::localEulerAngles);
}

void BoneAttachment::Start() {
  Transform* self = transform();
  Animator* animator = self->parent() ? self->parent()->gameObject()->GetComponentInParent<Animator>(true) : nullptr;
  Transform* target = animator ? animator->GetBoneTransform(bone) : nullptr;
  if (!target) {
    LogWarning("BoneAttachment on '" + gameObject()->name + "': no bone " + std::string(HumanBoneName(bone)) +
               " under an animator above it; it stays where it is");
    return;
  }
  self->SetParent(target, false);
  // Set after SetParent, because both values are measured from the bone.
  self->SetLocalPosition(localPosition);
  self->SetLocalEulerAngles(localEulerAngles);
  attached_ = true;
}

}  // namespace engine
