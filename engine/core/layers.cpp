/*
 * Holds the one table of 32 layer names and translates between names, indices and bit masks. The
 * table is filled with defaults on first use, and lookups made after SetNames see the new names.
 */
#include "engine/core/layers.h"

namespace engine {
namespace {
std::array<std::string, 32>& Table() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

const std::array<std::string, 32>& Layers::Names() { return Table(); }

void Layers::SetNames(const std::array<std::string, 32>& names) {
  Table() = names;
  Table()[0] = "Default";
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
  // slot 3 in the default table.
  if (name.empty()) return -1;
  const auto& t = Table();
  for (int i = 0; i < 32; ++i)
    if (t[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Table()[layer] : std::string(); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t v = 0;
  for (std::string_view n : names) {
    int l = NameToLayer(n);
    // "Ignore Raycast" (2) and "UI" (5) give 4 + 32 = 36 with the default names.
    if (l >= 0) v |= 1u << l;
  }
  return LayerMask(v);
}

}  // namespace engine
