#pragma once
// What the user interface shows, as one number: every UI component folds the fields that
// change what is drawn or where into a running hash, and the UI system lays the canvases out
// again (and rebuilds their quads) only when the hash of the whole UI differs from the one of
// the last layout. A field set to the value it already has changes nothing, so a HUD that
// writes the same text every frame costs no layout.
//
// A component type of the UI whose own fields change the picture derives from UiStateSource
// and adds them in HashUiState; other components count only with their presence and their
// enabled state.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/core/math.h"

namespace engine {

class UiStateHash {
 public:
  void AddBytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    uint64_t rest = 0;
    std::memcpy(&rest, p, size);
    Mix(rest ^ (uint64_t{size} << 56));
  }
  template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>) && (sizeof(T) <= 8)
  void Add(T v) {
    uint64_t word = 0;
    std::memcpy(&word, &v, sizeof v);
    Mix(word);
  }
  void Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(const Color& c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
  void Add(const std::string& s) {
    Add(s.size());
    AddBytes(s.data(), s.size());
  }
  uint64_t value() const { return value_; }

 private:
  void Mix(uint64_t word) {
    value_ = (value_ ^ word) * 0x9E3779B97F4A7C15ull;
    value_ ^= value_ >> 29;
  }
  uint64_t value_ = 0xcbf29ce484222325ull;
};

class UiStateSource {
 public:
  virtual ~UiStateSource() = default;
  // Adds every field of this component that changes what the UI draws or where.
  virtual void HashUiState(UiStateHash& h) const = 0;
};

}  // namespace engine
