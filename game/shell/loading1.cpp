/*
 * Adds nothing to the base loader but its own registration.
 */
#include "game/shell/loading1.h"

namespace game {

void loading1::Reflect(engine::TypeBuilder<loading1>& t) { ReflectShared(t); }

}  // namespace game
