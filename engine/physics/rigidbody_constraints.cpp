/*
 * Converts frozen-axis flags to and from JSON. Reading takes a name, a list of names or a number
 * and throws FieldError on anything else; writing prefers a single name and falls back to a list.
 * Both directions share one name table, so what is written can be read back.
 */
#include "engine/physics/rigidbody_constraints.h"

#include <array>
#include <utility>

namespace engine {
namespace {
// Order matters: Write takes entries 1 to 6 as the single-axis flags, so new names must not shift
// them.
constexpr std::array<std::pair<const char*, RigidbodyConstraints>, 10> kNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

RigidbodyConstraints FromName(const std::string& name) {
  for (auto& [n, v] : kNames)
    if (name == n) return v;
  std::string all;
  for (auto& [n, v] : kNames) all += (all.empty() ? "" : ", ") + std::string(n);
  throw FieldError("'" + name + "' is not one of " + all);
}
}  // namespace

void Codec<RigidbodyConstraints, void>::Read(RigidbodyConstraints& v, const Json& j, ReadContext&) {
  const int all = static_cast<int>(RigidbodyConstraints::FreezeAll);
  if (j.is_string()) {
    v = FromName(j.get<std::string>());
  } else if (j.is_array()) {
    // Built aside so that a bad entry leaves v untouched. Repeated names are harmless, and an
    // empty list gives None.
    RigidbodyConstraints out = RigidbodyConstraints::None;
    for (const Json& e : j) {
      if (!e.is_string()) throw FieldError("expected a list of constraint names, got " + JsonKind(e) + " in it");
      out = out | FromName(e.get<std::string>());
    }
    v = out;
  } else if (j.is_number_integer()) {
    int x = j.get<int>();
    // The flags add up to 126, as bit 0 is unused. So 10 (2 + 8) freezes positions X and Z, while
    // 1 and 128 are rejected.
    if (x < 0 || (x & ~all) != 0) throw FieldError(std::to_string(x) + " is not a combination of constraint flags");
    v = static_cast<RigidbodyConstraints>(x);
  } else {
    throw FieldError("expected a constraint name, a list of names or a number, got " + JsonKind(j));
  }
}

Json Codec<RigidbodyConstraints, void>::Write(const RigidbodyConstraints& v, WriteContext&) {
  for (auto& [n, x] : kNames)
    if (x == v) return n;
  // Reached only by mixes without a name of their own: FreezePosition plus FreezeRotationX gives
  // four names.
  Json list = Json::array();
  for (size_t i = 1; i <= 6; ++i)
    if (HasAll(v, kNames[i].second)) list.push_back(kNames[i].first);
  return list;
}

}  // namespace engine
