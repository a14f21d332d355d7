/*
 * Makes Texture objects from PNG or JPEG bytes, or from a single colour. LoadTextureFile and
 * LoadImageFile differ in how they fetch the bytes; both pass them to Decode, which reads the
 * image header, checks the size and only then decodes to RGBA. Problems surface as DataError
 * carrying the path.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/data/content.h"

// The decoder's functions stay private to this file, so another library may use its own copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace engine {

namespace {
// Atomic so that textures made on several threads at once still get different ids.
std::atomic<uint64_t> g_nextTextureId{1};
constexpr int kMaxSide = 8192;
}  // namespace

Texture::Texture() : id(g_nextTextureId++) {}

namespace {

std::shared_ptr<Texture> Decode(const std::string& bytes, const std::string& contentPath) {
  // The decoder takes the length as an int, so a longer file must be refused before the casts
  // below.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw DataError(contentPath + ": texture file too large");
  int w = 0, h = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels))
    throw DataError(contentPath + ": not a PNG or JPEG image (" + stbi_failure_reason() + ")");
  // Checked from the header alone, before memory for the pixels is allocated: the largest picture
  // let through, 8192 x 8192, takes 268435456 bytes.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    throw DataError(contentPath + ": image of " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels (at most " + std::to_string(kMaxSide) + " on a side)");
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count,
  // which is not used.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) throw DataError(contentPath + ": image cannot be decoded (" + stbi_failure_reason() + ")");
  auto t = std::make_shared<Texture>();
  t->name = contentPath;
  t->width = w;
  t->height = h;
  t->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return t;
}

}  // namespace

std::shared_ptr<Texture> LoadTextureFile(const std::string& contentPath) {
  return Decode(Content::ReadText(contentPath), contentPath);
}

std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string() + ": cannot be read");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes, file.string());
}

std::shared_ptr<Texture> SolidTexture(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto t = std::make_shared<Texture>();
  t->name = "solid";
  // A size of 0 or less becomes 1, so 0 x 0 gives one pixel of 4 bytes.
  t->width = std::max(width, 1);
  t->height = std::max(height, 1);
  t->rgba.resize(static_cast<size_t>(t->width) * t->height * 4);
  for (size_t i = 0; i < t->rgba.size(); i += 4) {
    t->rgba[i] = r;
    t->rgba[i + 1] = g;
    t->rgba[i + 2] = b;
    t->rgba[i + 3] = a;
  }
  return t;
}

}  // namespace engine
