#pragma once
// What the user interface hands the renderer each frame: textured, coloured quads in screen
// pixels (origin top-left), drawn in order over the 3D scene.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A picture the UI owns on the CPU side (the font atlas, sprites). The renderer uploads it
// again whenever `version` changes.
struct UiTexture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  uint64_t version = 1;
  uint64_t id = 0;  // unique per picture for the life of the process (GPU caches key on it)

  UiTexture();
};

struct UiQuad {
  Vec2 min{0.0f};    // top-left corner, pixels
  Vec2 max{0.0f};    // bottom-right corner, pixels
  Vec2 uvMin{0.0f};  // texture coordinates of min
  Vec2 uvMax{1.0f};
  Color color = Color::White();     // multiplies the texture
  const UiTexture* texture = nullptr;  // null: a plain coloured quad
};

struct UiDrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<UiQuad> quads;
};

// Fills `out` (already sized to the screen) with this frame's quads. Installed by the UI
// system; the renderer calls it once per drawn frame. Empty when there is no UI.
using UiDrawProvider = std::function<void(UiDrawList& out)>;
void SetUiDrawProvider(UiDrawProvider provider);
const UiDrawProvider& GetUiDrawProvider();

}  // namespace engine
