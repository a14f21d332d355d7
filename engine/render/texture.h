#pragma once
// Texture: an RGBA picture for materials, loaded from a PNG or JPEG under content/.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
  uint64_t version = 1;       // bump after editing the pixels so the renderer uploads again
  uint64_t id = 0;            // unique per texture for the life of the process

  Texture();
};

// Decodes an image file under content/; throws DataError naming the file when it cannot be
// read or decoded, or is larger than 8192 pixels on a side.
std::shared_ptr<Texture> LoadTextureFile(const std::string& contentPath);
// The same for an image file anywhere on disk (a screenshot to look at, a picture a tool
// reads); DataError naming the file when it cannot be read or decoded.
std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& file);
// A texture of one colour (tests, placeholders).
std::shared_ptr<Texture> SolidTexture(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace engine
