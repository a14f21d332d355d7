/*
 * Copies live objects and templates by way of JSON. A live object is first turned into a one-root
 * document: AssignIds names the whole tree, then WriteObject writes it, with CopyWriteContext
 * deciding how a reference is stored. A template needs no such step, as its document just names
 * the template's path. Both kinds of document go to BuildCopy, which has SceneBuilder make the
 * objects, sets name and pose, and finishes construction last. A DataError while writing or
 * building is logged and the caller gets nullptr.
 */
#include "engine/data/instantiate.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"

namespace engine {
namespace {

class CopyWriteContext : public WriteContext {
 public:
  std::unordered_map<const Object*, std::string> ids;

  // Three forms, tried in order: an object of the tree becomes its id, a component of such an
  // object becomes that id plus its position in the component list, and anything else becomes a
  // live slot and generation. The index tells apart two components of one type, which a type name
  // could not.
  Json RefFor(const Object* o) override {
    if (auto it = ids.find(o); it != ids.end()) return Json{{"ref", it->second}};
    if (auto* c = dynamic_cast<const Component*>(o)) {
      auto it = ids.find(c->gameObject());
      if (it != ids.end()) {
        const auto& list = c->gameObject()->components();
        for (size_t i = 0; i < list.size(); ++i)
          if (list[i].get() == c) return Json{{"ref", it->second}, {"index", i}};
      }
    }
    return Json{{"slot", o->slot()}, {"gen", o->generation()}};
  }
};

// Must cover the whole tree before WriteObject starts, or a reference to an object not yet
// numbered would be written as an outside one. Parents come before children: a root with two leaf
// children gets o0, o1 and o2.
void AssignIds(GameObject* go, CopyWriteContext& ctx) {
  ctx.ids[go] = "o" + std::to_string(ctx.ids.size());
  for (Transform* c : go->transform()->children()) AssignIds(c->gameObject(), ctx);
}

Json WriteObject(GameObject* go, CopyWriteContext& ctx) {
  Json o = Json::object();
  o["id"] = ctx.ids[go];
  o["name"] = go->name;
  o["tag"] = go->tag.str();
  o["layer"] = static_cast<int>(go->layer);
  o["active"] = go->activeSelf();
  Transform* t = go->transform();
  o["position"] = Codec<Vec3>::Write(t->localPosition(), ctx);
  o["rotation"] = Json{{"x", t->localRotation().x}, {"y", t->localRotation().y}, {"z", t->localRotation().z},
                       {"w", t->localRotation().w}};
  o["scale"] = Codec<Vec3>::Write(t->localScale(), ctx);
  Json comps = Json::array();
  for (const auto& c : go->components()) {
    // The builder gives the new object a Transform of its own, and this one's values are already
    // written above.
    if (c.get() == t) continue;
    const TypeInfo* info = TypeRegistry::Get().TypeOf(*c);
    if (!info || !info->create)
      throw DataError("object '" + go->name + "' holds a component that cannot be copied (not registered)");
    comps.push_back(Json{{"type", info->name}, {"fields", WriteRecordFields(*info, static_cast<Component*>(c.get()), ctx)}});
  }
  o["components"] = comps;
  Json children = Json::array();
  for (Transform* c : t->children()) children.push_back(WriteObject(c->gameObject(), ctx));
  o["children"] = children;
  return o;
}

GameObject* BuildCopy(const Json& doc, const std::string& what, const std::string& name, Transform* parent,
                      const Vec3* position, const Quat* rotation) {
  World& world = World::Current();
  int scene = parent ? parent->gameObject()->sceneHandle() : world.activeSceneHandle();
  SceneBuilder builder(world, scene);
  std::vector<GameObject*> roots;
  try {
    roots = builder.Build(doc, what, parent);
  } catch (const DataError& e) {
    LogError(std::string("Instantiate failed: ") + e.what());
    return nullptr;
  }
  GameObject* root = roots.front();
  root->name = name;
  // These set the world pose over the local one read from the document; without them the copy
  // keeps its local values under the new parent. Both come before FinishConstruction, so code that
  // runs on waking sees the final pose.
  if (position) root->transform()->SetPosition(*position);
  if (rotation) root->transform()->SetRotation(*rotation);
  world.FinishConstruction(root);
  return root;
}

}  // namespace

Json SerializeForCopy(GameObject* root) {
  CopyWriteContext ctx;
  AssignIds(root, ctx);
  return Json{{"objects", Json::array({WriteObject(root, ctx)})}};
}

static GameObject* CopyLive(GameObject* original, Transform* parent, const Vec3* p, const Quat* r) {
  if (!original) {
    LogError("The object you want to instantiate is null.");
    return nullptr;
  }
  Json doc;
  try {
    doc = SerializeForCopy(original);
  } catch (const DataError& e) {
    LogError(std::string("Instantiate failed: ") + e.what());
    return nullptr;
  }
  return BuildCopy(doc, "copy of '" + original->name + "'", original->name + "(Clone)", parent, p, r);
}

static GameObject* CopyTemplate(const AssetRef<Template>& t, Transform* parent, const Vec3* p, const Quat* r) {
  if (!t) {
    LogError("The object you want to instantiate is null.");
    return nullptr;
  }
  Json doc = Json{{"objects", Json::array({Json{{"template", t->path}}})}};
  Json tmpl;
  std::string name = "GameObject";
  try {
    // Read just for the root's name. If that fails the name stays "GameObject", and BuildCopy
    // reports a template it cannot load.
    tmpl = SceneBuilder::ParseFile(t->path);
    name = tmpl["objects"][0].value("name", name);
  } catch (const std::exception&) {
  }
  return BuildCopy(doc, t->path, name + "(Clone)", parent, p, r);
}

GameObject* Instantiate(const AssetRef<Template>& original, Transform* parent) {
  return CopyTemplate(original, parent, nullptr, nullptr);
}
GameObject* Instantiate(const AssetRef<Template>& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  return CopyTemplate(original, parent, &position, &rotation);
}
GameObject* Instantiate(GameObject* original, Transform* parent) { return CopyLive(original, parent, nullptr, nullptr); }
GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
  return CopyLive(original, parent, &position, &rotation);
}

void RegisterDataTypes() {
  AssetLoaders::Register<Template>([](const std::string& path) {
    Json doc = SceneBuilder::ParseFile(path);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
      throw DataError(path + ": a template holds exactly one root object in \"objects\"");
    return std::make_shared<Template>(Template{path});
  });
}

}  // namespace engine
