#pragma once
// AnimatorController: the data of an animator, loaded from a JSON file under
// content/animators/ (the format is described in content/animators/README.md).
// Parameters, clips, and layers of states with motions and transitions. A controller is
// immutable once loaded and shared by every Animator that uses it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/math.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = -1;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = -1;  // state index in the layer
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 0;   // normalised time of the source state
  float duration = 0;   // seconds of cross-fade
  float offset = 0;     // normalised time the destination starts at
  bool canTransitionToSelf = true;  // Any State transitions only
};

struct BlendChild;

// What a state plays: one clip, or a blend tree over one or two float parameters whose
// children are motions again (trees nest).
struct Motion {
  enum class Kind { Clip, Blend1D, Blend2D };
  Kind kind = Kind::Clip;
  int clip = -1;
  int parameterX = -1;  // Blend1D's parameter, Blend2D's first
  int parameterY = -1;  // Blend2D's second
  std::vector<BlendChild> children;  // Blend1D: sorted by threshold
};

struct BlendChild {
  Motion motion;
  float threshold = 0;   // Blend1D
  Vec2 position{0.0f};   // Blend2D
};

struct AnimatorState {
  std::string name;
  int32_t nameHash = 0;
  int32_t fullPathHash = 0;  // "Layer.State"
  Motion motion;
  float speed = 1;
  int speedParameter = -1;  // a float parameter that multiplies speed, or -1
  std::vector<AnimatorTransition> transitions;
};

enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  std::vector<bool> mask;  // per controller bone: this layer writes it

  int FindState(std::string_view name) const;  // by name or "Layer.State"; -1 when absent
};

// Whether `n` names the state: its short name ("Grounded") or "Layer.State" ("Base Layer.Grounded").
bool NamesState(std::string_view n, std::string_view layer, std::string_view state);

class AnimatorController {
 public:
  std::string path;  // content path or the name given to Parse
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;  // layer 0 is the base layer
  std::vector<std::string> bones;     // every bone any clip keys
  std::vector<bool> positionKeyed;    // per bone: some clip keys its position

  // Reads a controller file; throws DataError naming the file and what is wrong.
  static std::shared_ptr<AnimatorController> Load(const std::string& contentPath);
  // The same from text (tests, tools); fileName is used in messages.
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& fileName);

  int FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;
  int FindClip(std::string_view name) const;
  int FindBone(std::string_view name) const;
};

// A stable 32-bit hash of a state or parameter name (FNV-1a).
int32_t AnimatorStringToHash(std::string_view name);

}  // namespace engine
