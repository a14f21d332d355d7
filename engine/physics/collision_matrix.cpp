/*
 * Holds one process-wide table of 32 layer masks and answers which layers collide. Bit b of
 * masks[a] says whether a collides with b, and the writers set both directions so the order of a
 * pair does not matter. SetIgnore, Reset and Parse each raise the version, which lets users of the
 * table notice a change.
 */
#include "engine/physics/collision_matrix.h"

#include "engine/core/layers.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"

namespace engine {
namespace {
struct Table {
  std::array<uint32_t, 32> masks;
  uint64_t version = 1;
  Table() { masks.fill(0xFFFFFFFFu); }
};
Table& Get() {
  static Table t;
  return t;
}
bool Valid(int l) { return l >= 0 && l < 32; }
}  // namespace

// A layer outside 0 to 31 collides with nothing; the test comes first because it guards the array
// index and the shift.
bool CollisionMatrix::Collides(int a, int b) { return Valid(a) && Valid(b) && ((Get().masks[a] >> b) & 1u); }

bool CollisionMatrix::AnyCollide(uint32_t a, uint32_t b) {
  const auto& m = Get().masks;
  // Shifting a ends the loop after its highest set bit: for 0b101 only rows 0 and 2 are looked up.
  // An empty mask gives false.
  for (int i = 0; a; ++i, a >>= 1)
    if ((a & 1u) && (m[i] & b)) return true;
  return false;
}

uint32_t CollisionMatrix::CollidingLayers(uint32_t a) {
  const auto& m = Get().masks;
  uint32_t out = 0;
  for (int i = 0; a; ++i, a >>= 1)
    if (a & 1u) out |= m[i];
  return out;
}

void CollisionMatrix::SetIgnore(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return;
  auto& m = Get().masks;
  if (ignore) {
    // Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  ++Get().version;
}

void CollisionMatrix::Reset() {
  Get().masks.fill(0xFFFFFFFFu);
  ++Get().version;
}

uint64_t CollisionMatrix::version() { return Get().version; }

void CollisionMatrix::Load(const std::string& contentPath) {
  if (!Content::Exists(contentPath)) {
    Reset();
    return;
  }
  const Json doc = SceneBuilder::ParseFile(contentPath);
  RefuseUnexpectedValues(contentPath, [&] { Parse(doc, contentPath); });
}

void CollisionMatrix::Parse(const Json& doc, const std::string& file) {
  if (!doc.is_object()) throw DataError(file + ": expected an object with an \"ignore\" list");
  for (auto& [key, value] : doc.items())
    if (key != "ignore") throw DataError(file + ": unknown key \"" + key + "\"");
  // Filled apart from the shared table and copied over only at the end, so an error thrown midway
  // changes nothing.
  std::array<uint32_t, 32> masks;
  masks.fill(0xFFFFFFFFu);
  if (doc.contains("ignore")) {
    const Json& list = doc["ignore"];
    if (!list.is_array()) throw DataError(file + ": \"ignore\" must be a list of [layer, layer] pairs");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& pair = list[i];
      std::string where = file + ": ignore[" + std::to_string(i) + "]";
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        throw DataError(where + ": expected a pair of layer names");
      int l[2];
      for (int k = 0; k < 2; ++k) {
        l[k] = LayerMask::NameToLayer(pair[k].get<std::string>());
        if (l[k] < 0) throw DataError(where + ": '" + pair[k].get<std::string>() + "' is not a layer");
      }
      // Clearing bits makes repeated pairs harmless, and a layer paired with itself just clears
      // its own bit.
      masks[l[0]] &= ~(1u << l[1]);
      masks[l[1]] &= ~(1u << l[0]);
    }
  }
  Get().masks = masks;
  ++Get().version;
}

}  // namespace engine
