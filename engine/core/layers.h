#pragma once
// The 32 named layers (read from content at start-up) and masks over them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
  uint32_t value = 0;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t v) : value(v) {}
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }

  // -1 for a name that is not a layer.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);  // "" for an unnamed layer
  // A mask of the named layers; unknown names are skipped.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

// The layer names in use. Index 0 is always "Default".
class Layers {
 public:
  static const std::array<std::string, 32>& Names();
  // Replaces the table; slot 0 stays "Default". Used when content is loaded.
  static void SetNames(const std::array<std::string, 32>& names);
};

}  // namespace engine
