#pragma once
// Builds objects from the JSON form of scenes and templates.
//
// A document is {"objects": [object, ...]}; a template document holds exactly one root.
// An object: {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
//             "components": [{"type", "id", "fields": {...}}], "children": [...]}
// or a template instance: {"template": "templates/x.json", "id", "name", "active",
//             "position", "rotation", "scale", "overrides": [{"object", "component", "fields"}]}.
// References are {"ref": "id"} with an optional "component": "Type"; ids inside a template
// instance are reached as "instanceId/innerId".
//
// Everything is built under construction and checked before any game code runs; a bad
// document throws DataError naming the file, the object and the field, and leaves nothing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class SceneBuilder {
 public:
  SceneBuilder(World& world, int sceneHandle);

  // Builds every root of the document (parsed from `fileName` for messages). The roots stay
  // under construction; the caller finishes or abandons them. Throws DataError.
  std::vector<GameObject*> Build(const Json& document, const std::string& fileName, Transform* parent = nullptr);
  // Parses a content file; throws DataError with the position of a syntax error.
  static Json ParseFile(const std::string& contentPath);
  static Json Parse(const std::string& text, const std::string& fileName);

 private:
  struct Pending {
    Component* component;
    const Json* fields;
    std::string file;
    std::string prefix;
    std::string typeName;
  };
  std::vector<GameObject*> BuildDocument(const Json& document, const std::string& fileName, Transform* parent);
  GameObject* BuildObject(const Json& o, const std::string& file, const std::string& idPrefix, Transform* parent,
                          int depth);
  void ApplyFields(const Pending& p);

  World& world_;
  int scene_;
  std::vector<Pending> pending_;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<Ref<GameObject>> created_;
  int anonymous_ = 0;
};

// The scenes of content/build.json, built from their files.
class JsonSceneSource : public SceneSource {
 public:
  // Reads the build list ({"scenes": [{"name", "path"}]}; the order gives the build index).
  JsonSceneSource();
  const std::vector<BuildEntry>& BuildList() const override { return entries_; }
  void Build(World& world, int sceneHandle, const BuildEntry& entry) override;
  // Reads and parses the file in one frame (progress 0.45), builds in the next (0.9).
  bool BuildStep(World& world, int sceneHandle, const BuildEntry& entry, std::shared_ptr<void>& state,
                 float& progress) override;

 private:
  void ReadBuildList(const Json& doc, const std::string& fileName);
  std::vector<BuildEntry> entries_;
};

// Runs a loader over a parsed document. A value of a kind that the loader's own checks missed
// is refused like any other bad data, with a DataError naming the file, instead of escaping
// as a JSON library error.
inline constexpr const char* kUnexpectedValue = "a value of an unexpected kind";
// What that net throws: a DataError like any other to callers; a sign of a missing check to
// tests and the fuzz target.
class UnexpectedValueError : public DataError {
 public:
  using DataError::DataError;
};
template <class F>
decltype(auto) RefuseUnexpectedValues(const std::string& fileName, F&& load) {
  try {
    return load();
  } catch (const Json::exception& e) {
    throw UnexpectedValueError(fileName + ": " + kUnexpectedValue + " (" + e.what() + ")");
  }
}
// Reads content/layers.json (an array of up to 32 names, index = layer) into the layer table.
void LoadLayerNames();
void ReadLayerNames(const Json& doc, const std::string& fileName);

}  // namespace engine
