#pragma once
// ObjectiveMarker: where the HUD's minimap shows an objective (a pink diamond, held at the map's
// rim while the place is farther than the map reaches). It sits on the objective's beam, a child
// of the objective's object, so it shows exactly while that objective is the current one.
//
// Scene form: {"type": "ObjectiveMarker"} (no fields).
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/hud/minimap.h"

namespace game {

class ObjectiveMarker : public engine::Behaviour, public MinimapMark {
 public:
  static void Reflect(engine::TypeBuilder<ObjectiveMarker>& t);

  MinimapMarkKind MinimapKind() const override { return MinimapMarkKind::Objective; }
  engine::Vec3 MinimapPosition() const override { return transform()->position(); }
};

}  // namespace game
