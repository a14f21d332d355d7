/*
 * Builds game objects from parsed JSON in two phases: BuildObject creates the objects and
 * components recursively, records their ids and queues field values, and ApplyFields then reads
 * those values once every id is known. Template instances go through the same recursion with a
 * longer id prefix, which keeps the ids of each instance apart. If anything throws, Build abandons
 * all it created. The build list and the layer names are read with the same parser and report bad
 * data as DataError too.
 */
#include "engine/data/scene_builder.h"

#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

// Counts templates inside templates, not children. Instances at depths 0 to 15 are accepted and
// one at depth 16 is refused, which ends the recursion of a template that contains itself.
constexpr int kMaxTemplateDepth = 16;

const std::map<std::string, bool>& ObjectKeys() {
  static const std::map<std::string, bool> keys = {
      {"id", true},       {"name", true},     {"tag", true},        {"layer", true},
      {"active", true},   {"position", true}, {"rotation", true},   {"scale", true},
      {"components", true}, {"children", true}, {"template", true}, {"overrides", true}};
  return keys;
}

std::string ObjectPath(GameObject* go) { return go ? go->transform()->HierarchyPath() : std::string("?"); }

}  // namespace

namespace {

// Keeps references to the builder's id table and to a prefix, so it must not outlive either.
// ApplyFields makes one for each pending entry and drops it on return.
class BuilderReadContext : public ReadContext {
 public:
  BuilderReadContext(const std::unordered_map<std::string, Object*>& ids, const std::string& prefix)
      : ids_(ids), prefix_(prefix) {}

  Object* Resolve(const Json& ref) override {
    if (ref.is_object() && ref.contains("slot") && ref.contains("gen")) {
      // A copy's reference to an object outside it; gone objects read as none.
      return ObjectTable::Lookup(ref["slot"].get<uint32_t>(), ref["gen"].get<uint32_t>());
    }
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
      throw FieldError("expected a reference {\"ref\": \"id\"} or null, got " + JsonKind(ref));
    std::string id = ref["ref"].get<std::string>();
    // Ids are looked up within the scope of the file that wrote them. With prefix "boss/", the
    // reference "gun" finds "boss/gun", and an object "gun" of the enclosing scene is out of
    // reach. The scene itself has an empty prefix and may write "boss/gun".
    auto it = ids_.find(prefix_ + id);
    if (it == ids_.end()) throw FieldError("no object with id '" + id + "'");
    Object* o = it->second;
    if (ref.contains("index")) {
      auto* go = dynamic_cast<GameObject*>(o);
      if (!go || !ref["index"].is_number_integer()) throw FieldError("bad component index");
      // A negative index turns into a huge unsigned number here, so the range check below refuses
      // it as well.
      size_t k = ref["index"].get<size_t>();
      if (k >= go->components().size()) throw FieldError("object '" + go->name + "' has no component #" + std::to_string(k));
      return go->components()[k].get();
    }
    if (ref.contains("component")) {
      auto* go = dynamic_cast<GameObject*>(o);
      if (!ref["component"].is_string()) throw FieldError("\"component\" must be a type name");
      std::string type = ref["component"].get<std::string>();
      if (!TypeRegistry::Get().Find(type)) throw FieldError("unknown component type '" + type + "'");
      Component* c = go ? TypeRegistry::Get().FindComponent(*go, type) : nullptr;
      if (!c) throw FieldError("object '" + (go ? go->name : id) + "' has no " + type);
      return c;
    }
    return o;
  }

 private:
  const std::unordered_map<std::string, Object*>& ids_;
  const std::string& prefix_;
};

// Each template file is parsed once and kept for the rest of the run, so later edits to the file
// are not seen. Pending entries point into these documents, which works because a std::map does
// not move its elements when others are inserted. A document that fails the check is not stored,
// and the next request tries again.
const Json& TemplateDocument(const std::string& path) {
  static std::map<std::string, Json> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  Json doc = SceneBuilder::ParseFile(path);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
    throw DataError(path + ": a template holds exactly one root object in \"objects\"");
  return cache.emplace(path, std::move(doc)).first->second;
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, int sceneHandle) : world_(world), scene_(sceneHandle) {}

Json SceneBuilder::Parse(const std::string& text, const std::string& fileName) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw DataError(fileName + ": not valid JSON (" + e.what() + ")");
  }
}

Json SceneBuilder::ParseFile(const std::string& contentPath) {
  return Parse(Content::ReadText(contentPath), contentPath);
}

// The ids, the pending fields and the created objects are not cleared at the end, so a builder
// serves one document; callers make a new one each time. The document must stay alive during the
// call, because pending entries point into it.
std::vector<GameObject*> SceneBuilder::Build(const Json& document, const std::string& file, Transform* parent) {
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
    throw DataError(file + ": expected {\"objects\": [...]}");
  std::vector<GameObject*> roots;
  try {
    for (const Json& o : document["objects"]) roots.push_back(BuildObject(o, file, "", parent, 0));
    // Fields wait until all roots exist, so a reference may name an object that stands later in
    // the document. Entries run in the order queued, and the last one to set a field wins.
    for (const Pending& p : pending_) ApplyFields(p);
  } catch (...) {
    // Everything this builder made goes, including a root that failed half-way. Parents come
    // before their children here, and abandoning one takes its subtree, so what is still alive
    // when reached is the top of what remains.
    for (auto& ref : created_)
      if (GameObject* go = ref.get()) world_.AbandonConstruction(go);
    throw;
  }
  return roots;
}

// Creates one object and its subtree. The prefix is the id scope of the file being read, and depth
// is the number of templates entered so far. An object with "template" gets its content from that
// file; otherwise it is created here from its own components and children.
GameObject* SceneBuilder::BuildObject(const Json& o, const std::string& file, const std::string& prefix,
                                      Transform* parent, int depth) {
  std::string where = file + ": object '" + (parent ? ObjectPath(parent->gameObject()) + "/" : std::string()) +
                      (o.is_object() ? o.value("name", std::string("?")) : std::string("?")) + "'";
  if (!o.is_object()) throw DataError(file + ": an object must be a JSON object");
  for (auto it = o.begin(); it != o.end(); ++it)
    if (!ObjectKeys().count(it.key())) throw DataError(where + ": unknown key '" + it.key() + "'");

  // A missing key gives the fallback, but a key with a value of the wrong type is an error.
  auto str = [&](const char* key, std::string fallback) {
    if (!o.contains(key)) return fallback;
    if (!o[key].is_string()) throw DataError(where + ": '" + key + "' must be a string");
    return o[key].get<std::string>();
  };

  std::string id = str("id", "");
  GameObject* go = nullptr;
  std::string innerPrefix = prefix;
  const Json* body = &o;
  std::string bodyFile = file;

  if (o.contains("template")) {
    if (depth >= kMaxTemplateDepth) throw DataError(where + ": templates nest too deep (a template that holds itself?)");
    std::string path = str("template", "");
    const Json* doc;
    try {
      doc = &TemplateDocument(path);
    } catch (const DataError& e) {
      // Puts the place of the instance before the template's own message, so nested templates give
      // a chain of places from the outside in.
      throw DataError(where + ": " + e.what());
    }
    // An instance without an id still needs a scope of its own, or two instances of one template
    // would collide on their inner ids. The first unnamed one of templates/x.json gets
    // "#1-templates/x.json", the next a "#2-" id.
    if (id.empty()) id = "#" + std::to_string(++anonymous_) + "-" + path;
    // Scopes add up with nesting: an instance "gun" inside an instance "boss" has the prefix
    // "boss/gun/".
    innerPrefix = prefix + id + "/";
    go = BuildObject((*doc)["objects"][0], path, innerPrefix, parent, depth + 1);
    // A null body marks an instance, which takes overrides further down in place of components and
    // children.
    body = nullptr;
  } else {
    go = world_.CreateUnderConstruction(str("name", "GameObject"), scene_, parent);
    // Recorded at once, before anything below can throw, so that Build can abandon it.
    created_.emplace_back(go);
  }
  if (!id.empty()) {
    if (!ids_.emplace(prefix + id, go).second) throw DataError(where + ": the id '" + id + "' is used twice");
  }

  // Placement and flags given here apply to template instances too.
  struct NoRefs : ReadContext {
    // The codecs need a read context, but names, flags and placement hold no references, so any
    // request for one is an error.
    Object* Resolve(const Json&) override { throw FieldError("no references here"); }
  } noRefs;
  // For an instance this runs after the template's root is built, so keys given here replace the
  // template's values and absent keys keep them.
  try {
    if (o.contains("name")) go->name = str("name", go->name);
    if (o.contains("tag")) go->tag = str("tag", go->tag);
    if (o.contains("layer")) {
      const Json& l = o["layer"];
      // A value that is neither a string nor an integer leaves -1 and fails the same range check
      // as a bad number.
      int layer = -1;
      if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
      else if (l.is_number_integer()) layer = l.get<int>();
      if (layer < 0 || layer > 31) throw FieldError("'" + l.dump() + "' is not a layer");
      go->layer = layer;
    }
    if (o.contains("active")) {
      bool active = true;
      Codec<bool>::Read(active, o["active"], noRefs);
      go->SetActive(active);
    }
    Transform* t = go->transform();
    if (o.contains("position")) {
      Vec3 p;
      Codec<Vec3>::Read(p, o["position"], noRefs);
      t->SetLocalPosition(p);
    }
    if (o.contains("rotation")) {
      Quat q;
      Codec<Quat>::Read(q, o["rotation"], noRefs);
      t->SetLocalRotation(q);
    }
    if (o.contains("scale")) {
      Vec3 s;
      Codec<Vec3>::Read(s, o["scale"], noRefs);
      t->SetLocalScale(s);
    }
  } catch (const FieldError& e) {
    throw DataError(where + ": " + e.what());
  }

  if (body) {
    if (o.contains("components")) {
      if (!o["components"].is_array()) throw DataError(where + ": 'components' must be a list");
      for (const Json& c : o["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw DataError(where + ": a component needs a \"type\"");
        for (auto it = c.begin(); it != c.end(); ++it)
          if (it.key() != "type" && it.key() != "id" && it.key() != "fields")
            throw DataError(where + ": unknown key '" + it.key() + "' in a component");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        if (!info || !info->isComponent) throw DataError(where + ": unknown component type '" + type + "'");
        Component* comp = nullptr;
        // The object already has its Transform, so an entry for it addresses the existing one, to
        // give it an id or fields, and adds none.
        if (type == "Transform") {
          comp = go->transform();
        } else {
          if (!info->create) throw DataError(where + ": component type '" + type + "' cannot be created from data");
          comp = go->AddComponent(info->create());
        }
        if (c.contains("id")) {
          if (!c["id"].is_string()) throw DataError(where + ": a component id must be a string");
          // Components and objects share one id table, so a component may not reuse an object's id
          // in the same scope.
          if (!ids_.emplace(prefix + c["id"].get<std::string>(), comp).second)
            throw DataError(where + ": the id '" + c["id"].get<std::string>() + "' is used twice");
        }
        if (c.contains("fields")) {
          if (!c["fields"].is_object()) throw DataError(where + ": " + type + ".fields must be an object");
          pending_.push_back({comp, &c["fields"], file, prefix, type});
        }
      }
    }
    if (o.contains("children")) {
      if (!o["children"].is_array()) throw DataError(where + ": 'children' must be a list");
      // Children stay in the same file, so prefix and depth are passed on unchanged; only entering
      // a template alters them.
      for (const Json& child : o["children"]) BuildObject(child, file, prefix, go->transform(), depth);
    }
  } else if (o.contains("overrides")) {
    // Field values for components inside the instance, applied after the template's own.
    const Json& list = o["overrides"];
    if (!list.is_array()) throw DataError(where + ": 'overrides' must be a list");
    for (const Json& ov : list) {
      if (!ov.is_object() || !ov.contains("component") || !ov.contains("fields") || !ov["component"].is_string() ||
          !ov["fields"].is_object())
        throw DataError(where + ": an override is {\"object\", \"component\", \"fields\"}");
      // An override with a missing or empty "object" applies to the root of the instance.
      GameObject* target = go;
      if (ov.contains("object") && ov["object"].is_string() && !ov["object"].get<std::string>().empty()) {
        // The target is looked up in the scope of the instance: for instance "boss", the object
        // "gun" means "boss/gun".
        auto it = ids_.find(innerPrefix + ov["object"].get<std::string>());
        target = it == ids_.end() ? nullptr : dynamic_cast<GameObject*>(it->second);
        if (!target) throw DataError(where + ": override names no object '" + ov["object"].get<std::string>() + "'");
      }
      std::string type = ov["component"].get<std::string>();
      Component* comp = TypeRegistry::Get().FindComponent(*target, type);
      if (!comp) throw DataError(where + ": override names no " + type + " on '" + target->name + "'");
      // The target came from the inner scope, but the values are queued with the outer prefix,
      // because references in them were written in the enclosing file and use its ids.
      pending_.push_back({comp, &ov["fields"], file, prefix, type});
    }
  }
  return go;
}

// Sets only the fields that the data names; the others keep the value they have. The type is taken
// from the component itself, and an unknown field name is an error, so a misspelling does not pass
// unnoticed.
void SceneBuilder::ApplyFields(const Pending& p) {
  const TypeInfo* info = TypeRegistry::Get().TypeOf(*p.component);
  std::string where = p.file + ": object '" + ObjectPath(p.component->gameObject()) + "'";
  if (!info) throw DataError(where + ": component type is not registered");
  BuilderReadContext ctx(ids_, p.prefix);
  for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
    const FieldInfo* f = info->FindField(it.key());
    if (!f) throw DataError(where + ": " + p.typeName + " has no field '" + it.key() + "'");
    try {
      f->read(static_cast<Component*>(p.component), it.value(), ctx);
    } catch (const FieldError& e) {
      throw DataError(where + ", field '" + p.typeName + "." + it.key() + "': " + e.what());
    }
  }
}

// ------------------------------------------------------------------ build list

JsonSceneSource::JsonSceneSource() {
  const std::string file = "build.json";
  Json doc = SceneBuilder::ParseFile(file);
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw DataError(file + ": expected {\"scenes\": [{\"name\", \"path\"}, ...]}");
  int index = 0;
  for (const Json& s : doc["scenes"]) {
    if (!s.is_object() || !s.contains("name") || !s.contains("path") || !s["name"].is_string() || !s["path"].is_string())
      throw DataError(file + ": scene #" + std::to_string(index) + " needs a name and a path");
    BuildEntry e{index++, s["name"].get<std::string>(), s["path"].get<std::string>()};
    // Compares with all entries accepted so far, so that a name stands for one scene only.
    for (const BuildEntry& other : entries_)
      if (other.name == e.name) throw DataError(file + ": the scene name '" + e.name + "' is listed twice");
    Content::Resolve(e.path);  // refuses paths that leave the content folder
    entries_.push_back(std::move(e));
  }
}

void JsonSceneSource::Build(World& world, int sceneHandle, const BuildEntry& entry) {
  Json doc = SceneBuilder::ParseFile(entry.path);
  SceneBuilder builder(world, sceneHandle);
  builder.Build(doc, entry.path);
}

// The state pointer tells the two steps apart. While it is empty, the file is parsed and stored
// there; the next call finds it, builds from it and returns true. The state must hold a Json,
// since the cast back from void checks nothing, and it keeps the document alive while the builder
// points into it.
bool JsonSceneSource::BuildStep(World& world, int sceneHandle, const BuildEntry& entry, std::shared_ptr<void>& state,
                                float& progress) {
  if (!state) {
    state = std::make_shared<Json>(SceneBuilder::ParseFile(entry.path));
    progress = 0.45f;
    return false;
  }
  SceneBuilder builder(world, sceneHandle);
  builder.Build(*std::static_pointer_cast<Json>(state), entry.path);
  progress = 0.9f;
  return true;
}

void LoadLayerNames() {
  const std::string file = "layers.json";
  Json doc = SceneBuilder::ParseFile(file);
  if (!doc.is_array() || doc.size() > 32) throw DataError(file + ": expected a list of at most 32 layer names");
  // A shorter list leaves the remaining layers with empty names. The table is replaced only after
  // every entry has passed, so a bad file leaves the old names in place.
  std::array<std::string, 32> names{};
  for (size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_string()) throw DataError(file + ": layer " + std::to_string(i) + " must be a name (or \"\")");
    names[i] = doc[i].get<std::string>();
    // Empty names may repeat, because they mark layers without a name: ["A", "", "", "B"] is
    // accepted and puts "B" on layer 3.
    for (size_t k = 0; k < i; ++k)
      if (!names[i].empty() && names[k] == names[i]) throw DataError(file + ": the layer name '" + names[i] + "' is used twice");
  }
  Layers::SetNames(names);
}

}  // namespace engine
