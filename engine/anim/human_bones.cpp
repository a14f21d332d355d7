/*
 * Converts bones to object names and back through one table indexed by enum value, so the table's
 * order has to follow the enum's.
 */
#include "engine/anim/human_bones.h"

#include <array>

namespace engine {

namespace {
// A bone added to the enum needs its name at the same position here; a missing one still compiles
// and leaves the last entry empty.
constexpr std::array<std::string_view, static_cast<size_t>(HumanBodyBones::LastBone)> kNames = {
    "Hips",          "Spine",        "Chest",        "Neck",          "Head",
    "LeftUpperArm",  "LeftLowerArm", "LeftHand",     "RightUpperArm", "RightLowerArm",
    "RightHand",     "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",      "RightUpperLeg",
    "RightLowerLeg", "RightFoot",    "RightIndexIntermediate"};
}

std::string_view HumanBoneName(HumanBodyBones bone) {
  auto i = static_cast<size_t>(bone);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
  return std::nullopt;
}

}  // namespace engine
