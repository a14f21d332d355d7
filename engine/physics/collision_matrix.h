#pragma once
// Which layers collide with which: every pair collides unless it is ignored. The table is
// shared by every physics world; content/physics.json sets it at start-up:
//   {"ignore": [["Ragdoll", "Ragdoll"], ["Ragdoll", "Player"]]}
#include <array>
#include <cstdint>
#include <string>

#include "engine/reflect/type_registry.h"

namespace engine {

class CollisionMatrix {
 public:
  static bool Collides(int layerA, int layerB);
  // True when some layer of `layersA` collides with some layer of `layersB` (bit masks).
  static bool AnyCollide(uint32_t layersA, uint32_t layersB);
  // Every layer that some layer of `layers` collides with (bit masks): AnyCollide(a, b) is
  // (CollidingLayers(a) & b) != 0.
  static uint32_t CollidingLayers(uint32_t layers);
  static void SetIgnore(int layerA, int layerB, bool ignore);
  // Every layer collides with every layer again.
  static void Reset();
  // Bumped on every change, so worlds can refresh pairs they already found.
  static uint64_t version();

  // Reads the table from a content file (missing file: every pair collides). Throws DataError
  // naming the file and the entry for bad data, and then leaves the table as it was.
  static void Load(const std::string& contentPath = "physics.json");
  static void Parse(const Json& document, const std::string& fileName);
};

}  // namespace engine
