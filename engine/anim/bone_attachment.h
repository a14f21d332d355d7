#pragma once
// BoneAttachment: carries its object on a humanoid bone of the animator above it, so that what
// a character holds (a weapon holder in the right hand) follows the animated hand. A template
// cannot add children under the bones of a body it nests, so the object is written beside the
// body and moves onto the bone when it starts, at `localPosition` and `localEulerAngles`
// (degrees) from the bone.
//
// Scene form: {"type": "BoneAttachment", "fields": {"bone": "RightHand",
//   "localPosition": [0, -0.08, 0.03], "localEulerAngles": [0, 0, 0]}}
#include "engine/anim/human_bones.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class BoneAttachment : public Behaviour {
 public:
  static void Reflect(TypeBuilder<BoneAttachment>& t);

  HumanBodyBones bone = HumanBodyBones::RightHand;
  Vec3 localPosition{0.0f};
  Vec3 localEulerAngles{0.0f};

  void Start() override;

  // Whether the object now hangs on its bone (false without an animator or without that bone).
  bool attached() const { return attached_; }

 private:
  bool attached_ = false;
};

}  // namespace engine
