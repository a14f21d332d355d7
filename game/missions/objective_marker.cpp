/*
 * Reflects only the Behaviour base, since the marker has no fields.
 */
#include "game/missions/objective_marker.h"

namespace game {

void ObjectiveMarker::Reflect(engine::TypeBuilder<ObjectiveMarker>& t) { t.base<engine::Behaviour>(); }

}  // namespace game
