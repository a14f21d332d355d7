/*
 * Converts materials and mesh references between their JSON form and live objects. A field's Read
 * either asks AssetLoaders for a path or, for an inline object, calls ParseMaterial;
 * LoadMaterialFile runs the same parser on a whole file. Write goes the other way and relies on
 * the paths remembered while loading. Problems in a field surface as FieldError, which
 * LoadMaterialFile turns into a DataError naming the file.
 */
#include "engine/render/material.h"

#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/reflect/asset.h"
#include "engine/render/mesh_asset.h"

namespace engine {

namespace {

// Material files and textures are shared by path through the asset cache; the loaders are
// installed on first use so a field works even before RegisterRenderTypes ran.
void EnsureLoaders() {
  // The initialiser of a local static runs once, on the first call, even if several threads arrive
  // together.
  static bool done = [] {
    RegisterRenderAssetLoaders();
    return true;
  }();
  (void)done;
}

// Codec Reads demand a context, though a colour or a flag never needs to look up an object.
class NoRefs : public ReadContext {
 public:
  Object* Resolve(const Json&) override { throw FieldError("a material holds no references"); }
};

}  // namespace

// The texture pointer is copied, so both materials share one Texture. Clearing assetPath matters
// to Write, which would otherwise save just the file's path and lose changes made to the copy.
std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->assetPath.clear();
  return m;
}

// Keys left out keep the defaults of Material. The first bad key throws, and the half-filled
// material is dropped.
std::shared_ptr<Material> ParseMaterial(const Json& j, const std::string& where) {
  if (!j.is_object()) throw FieldError(where + ": a material is {\"color\", \"texture\", \"unlit\"}, got " + JsonKind(j));
  auto m = std::make_shared<Material>();
  NoRefs ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    try {
      if (k == "color") {
        Codec<Color>::Read(m->color, it.value(), ctx);
      } else if (k == "unlit") {
        Codec<bool>::Read(m->unlit, it.value(), ctx);
      } else if (k == "texture") {
        // An explicit null means the same as leaving the key out.
        if (it.value().is_null()) continue;
        if (!it.value().is_string()) throw FieldError("expected a texture path, got " + JsonKind(it.value()));
        EnsureLoaders();
        m->texturePath = it.value().get<std::string>();
        m->texture = AssetLoaders::Load<Texture>(m->texturePath);
      } else if (k == "comment") {
        // Checked but not stored, so writing the material back drops it.
        if (!it.value().is_string()) throw FieldError("expected a text, got " + JsonKind(it.value()));
      } else {
        throw FieldError("unknown key (expected color, texture, unlit, comment)");
      }
    } catch (const std::exception& e) {  // FieldError and whatever a loader throws
      // Puts the source and key in front, as in: material: "size": unknown key (expected ...).
      throw FieldError(where + ": \"" + k + "\": " + e.what());
    }
  }
  return m;
}

std::shared_ptr<Material> LoadMaterialFile(const std::string& contentPath) {
  Json doc = SceneBuilder::ParseFile(contentPath);
  try {
    auto m = RefuseUnexpectedValues(contentPath, [&] { return ParseMaterial(doc, "material"); });
    // Marks the material as file-backed, which makes Write emit this path instead of the contents.
    m->assetPath = contentPath;
    return m;
  } catch (const FieldError& e) {
    throw DataError(contentPath + ": " + e.what());
  }
}

void RegisterRenderAssetLoaders() {
  AssetLoaders::Register<Mesh>([](const std::string& p) { return LoadMeshFile(p); });
  AssetLoaders::Register<Material>([](const std::string& p) { return LoadMaterialFile(p); });
  AssetLoaders::Register<Texture>([](const std::string& p) { return LoadTextureFile(p); });
}

// Built-in names win over files. A name with neither slash nor dot is taken for a misspelt
// primitive and answered with the known names, while "crate.json" goes to the loader. On an error
// v keeps its old value.
void Codec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& v, const Json& j, ReadContext&) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) throw FieldError("expected a mesh name or file, got " + JsonKind(j));
  const std::string name = j.get<std::string>();
  if (auto builtin = BuiltinMesh(name)) {
    v = builtin;
    return;
  }
  if (name.find('/') == std::string::npos && name.find('.') == std::string::npos) {
    std::string known;
    for (const std::string& n : BuiltinMeshNames()) known += (known.empty() ? "" : ", ") + n;
    throw FieldError("unknown mesh '" + name + "' (expected " + known + " or a mesh file under content/)");
  }
  EnsureLoaders();
  try {
    v = AssetLoaders::Load<Mesh>(name);
  } catch (const FieldError&) {
    throw;
  } catch (const std::exception& e) {
    throw FieldError(std::string("mesh file: ") + e.what());
  }
}

// The path comes first because a file mesh may carry a free "name" that Read could not find again.
Json Codec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, WriteContext&) {
  if (!v) return nullptr;
  return v->assetPath.empty() ? v->name : v->assetPath;
}

void Codec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& v, const Json& j, ReadContext&) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (j.is_string()) {
    EnsureLoaders();
    const std::string path = j.get<std::string>();
    try {
      v = AssetLoaders::Load<Material>(path);
    } catch (const FieldError&) {
      throw;
    } catch (const std::exception& e) {
      throw FieldError(std::string("material file: ") + e.what());
    }
    return;
  }
  // Numbers, lists and other wrong kinds end up here too, and ParseMaterial refuses them.
  v = ParseMaterial(j, "material");
}

// Colour is written in all inline forms, texture and unlit only when they differ from the
// defaults.
Json Codec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, WriteContext& ctx) {
  if (!v) return nullptr;
  if (!v->assetPath.empty()) return v->assetPath;
  Json o = Json::object();
  o["color"] = Codec<Color>::Write(v->color, ctx);
  if (!v->texturePath.empty()) o["texture"] = v->texturePath;
  if (v->unlit) o["unlit"] = true;
  return o;
}

}  // namespace engine
