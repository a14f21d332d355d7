/*
 * Looks up controller entries by name with linear searches where the first match wins and -1 means
 * absent, and hashes names to 32-bit integers.
 */
#include "engine/anim/animator_controller.h"

namespace engine {

bool NamesState(std::string_view n, std::string_view layer, std::string_view state) {
  if (n == state) return true;
  // Comparing sizes first keeps n[layer.size()] in range: "Base.Run" has 8 characters, 4 + 1 + 3.
  return n.size() == layer.size() + 1 + state.size() && n.substr(0, layer.size()) == layer &&
         n[layer.size()] == '.' && n.substr(layer.size() + 1) == state;
}

int AnimatorLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (NamesState(n, name, states[i].name)) return static_cast<int>(i);
  return -1;
}

template <class V>
static int FindByName(const V& items, std::string_view n) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view n) const { return FindByName(parameters, n); }
int AnimatorController::FindLayer(std::string_view n) const { return FindByName(layers, n); }
int AnimatorController::FindClip(std::string_view n) const { return FindByName(clips, n); }
int AnimatorController::FindBone(std::string_view n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i] == n) return static_cast<int>(i);
  return -1;
}

int32_t AnimatorStringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned char gives non-ASCII names the same hash whether or not plain char
  // is signed. The unsigned multiplication wraps by definition.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

}  // namespace engine
