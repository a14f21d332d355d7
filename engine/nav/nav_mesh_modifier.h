#pragma once
// NavMeshModifier: sets the navigation area of the static geometry on its object and under it
// (the nearest modifier up the hierarchy wins). Geometry without one is area 0, "Walkable".
// Area 1, "Road", costs more to cross, so paths keep to pavements where the detour is short.
// `ignore` leaves the geometry out of the navigation mesh altogether.
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// Navigation areas; data names them or gives their number. A query's area mask has bit N set
// for each area N it may use.
enum class NavArea { Walkable = 0, Road = 1 };
constexpr int kNavAreaCount = 2;

class NavMeshModifier : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NavMeshModifier>& t);

  NavArea area = NavArea::Walkable;
  bool ignore = false;          // leave this geometry out of the mesh

  // The area of geometry on `object`, from the nearest switched-on modifier on it or above it;
  // -1 when that modifier ignores it.
  static int AreaOf(const GameObject& object);
  // An area's name ("Walkable", "Road"), empty for one out of range.
  static const char* AreaName(int area);

  void OnEnable() override;  // a scene with modifiers has its mesh baked as its first frame starts
};

}  // namespace engine
