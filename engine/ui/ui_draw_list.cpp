#include "engine/ui/ui_draw_list.h"

namespace engine {

static UiDrawProvider& Slot() {
  static UiDrawProvider provider;
  return provider;
}

void SetUiDrawProvider(UiDrawProvider provider) { Slot() = std::move(provider); }
const UiDrawProvider& GetUiDrawProvider() { return Slot(); }

}  // namespace engine
