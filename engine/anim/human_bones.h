#pragma once
// The humanoid bones an Animator finds among its object's descendants by name.
#include <optional>
#include <string_view>

namespace engine {

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightIndexIntermediate,
  LastBone  // the count, not a bone
};

// The object name of a bone ("Head", "RightIndexIntermediate"); empty for LastBone.
std::string_view HumanBoneName(HumanBodyBones bone);
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name);

}  // namespace engine
