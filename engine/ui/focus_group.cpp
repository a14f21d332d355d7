/*
 * Registers the settings of a focus group for reflection; it holds no focus logic.
 */
#include "engine/ui/focus_group.h"

namespace engine {

void FocusGroup::Reflect(TypeBuilder<FocusGroup>& t) {
  t.base<Behaviour>().field("firstSelected", &FocusGroup::firstSelected).field("onCancel", &FocusGroup::onCancel)
      .field("listOrder", &FocusGroup::listOrder);
}

}  // namespace engine
