#pragma once
// Material: how a surface looks: a colour, an optional texture, lit or not. Materials are
// shared: every MeshRenderer holding the same material changes with it, and code may swap a
// renderer's material at any time (a burnt car gets the burnt material).
//
// Data form of a material, inline in a field or as a file under content/:
//   {"color": [r, g, b, a], "texture": "textures/brick.png", "unlit": false}
// all keys optional (white, no texture, lit). A colour with alpha below 1 is drawn blended.
// A field of type std::shared_ptr<Material> reads either that object (a material of its own)
// or a string naming a material file, which every user of the same path shares.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(const Color& c) : color(c) {}

  Color color = Color::White();
  std::shared_ptr<Texture> texture;  // multiplied by the colour; null: the colour alone
  bool unlit = false;                // ignores light, shadow and fog (skies, signs, effects)

  std::string texturePath;  // content path the texture came from, empty if none or made in code
  std::string assetPath;    // content path of the material file, empty for inline materials

  bool transparent() const { return color.a < 0.999f; }
  // A copy that may be changed without touching this one (not tied to this one's file).
  std::shared_ptr<Material> Clone() const;
};

// Builds a material from its data form; `where` names the source in errors (FieldError).
std::shared_ptr<Material> ParseMaterial(const Json& j, const std::string& where);
// Reads a material file under content/ (DataError on any problem).
std::shared_ptr<Material> LoadMaterialFile(const std::string& contentPath);

// A mesh field reads a built-in primitive name ("box", "sphere", "capsule", "cylinder",
// "plane", "quad") or the content path of a mesh file (see mesh_asset.h); null for none.
template <>
struct Codec<std::shared_ptr<Mesh>> {
  static void Read(std::shared_ptr<Mesh>& v, const Json& j, ReadContext& ctx);
  static Json Write(const std::shared_ptr<Mesh>& v, WriteContext& ctx);
};

template <>
struct Codec<std::shared_ptr<Material>> {
  static void Read(std::shared_ptr<Material>& v, const Json& j, ReadContext& ctx);
  static Json Write(const std::shared_ptr<Material>& v, WriteContext& ctx);
};

// Registers the loaders of mesh, material and texture files with AssetLoaders.
void RegisterRenderAssetLoaders();

}  // namespace engine
