#include "engine/render/screenshot.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"

// The encoder's functions stay private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool SaveScreenshot(const std::string& pngPath) {
  RenderSystem* rs = RenderSystem::Windowed();
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!rs || !rs->ReadLastFrame(w, h, rgba)) {
    LogError("Screenshot '" + pngPath + "': no frame has been drawn (headless run?)");
    return false;
  }
  // The frame is opaque; the stored alpha is whatever blending left.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (!WritePng(pngPath, w, h, rgba)) {
    LogError("Screenshot '" + pngPath + "': the file cannot be written");
    return false;
  }
  return true;
}

}  // namespace engine
