/*
 * Hands out process-unique picture ids and holds the single draw provider that connects the UI to
 * the renderer.
 */
#include "engine/ui/ui_draw_list.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextUiTextureId{1};
}  // namespace

UiTexture::UiTexture() : id(g_nextUiTextureId++) {}

static UiDrawProvider& Slot() {
  // Built on first use, so it is ready even during static initialisation.
  static UiDrawProvider provider;
  return provider;
}

void SetUiDrawProvider(UiDrawProvider provider) { Slot() = std::move(provider); }
const UiDrawProvider& GetUiDrawProvider() { return Slot(); }

}  // namespace engine
