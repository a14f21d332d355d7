/*
 * Turns JSON documents into game objects, in two passes. BuildObject walks the tree, creates
 * objects and components, records their ids and queues their field values; ApplyFields then sets
 * the queued values, once the ids are known. Templates are built by the same walk, under an id
 * prefix of their own, and their parsed files are cached. If either pass throws, BuildDocument
 * abandons what was created. JsonSceneSource and the layer loader rest on the same parser and also
 * report bad data as DataError.
 */
#include "engine/data/scene_builder.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

// Counts templates inside templates; plain children do not add to it. A template that instances
// itself would recurse without end, and is refused once the depth reaches 16.
constexpr int kMaxTemplateDepth = 16;

// BuildObject refuses a key that is not listed here, so a misspelt "postion" is an error instead
// of a value quietly ignored. A new object key must be added here as well.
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

class BuilderReadContext : public ReadContext {
 public:
  BuilderReadContext(const std::unordered_map<std::string, Object*>& ids, const std::string& prefix)
      : ids_(ids), prefix_(prefix) {}

  Object* Resolve(const Json& ref) override {
    if (ref.is_object() && ref.contains("slot") && ref.contains("gen")) {
      // A copy's reference to an object outside it; gone objects read as none.
      auto number = [](const Json& n) { return n.is_number_unsigned() && n.get<uint64_t>() <= UINT32_MAX; };
      // The range is checked before narrowing to 32 bits: 4294967296 would otherwise turn into
      // slot 0 and could find the wrong object.
      if (!number(ref["slot"]) || !number(ref["gen"]))
        throw FieldError("a reference's \"slot\" and \"gen\" must be whole numbers, got " + ref.dump());
      return ObjectTable::Lookup(ref["slot"].get<uint32_t>(), ref["gen"].get<uint32_t>());
    }
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
      throw FieldError("expected a reference {\"ref\": \"id\"} or null, got " + JsonKind(ref));
    std::string id = ref["ref"].get<std::string>();
    // Ids are looked up as seen from the document the field was written in. With prefix "p1/", the
    // id "arm" finds "p1/arm"; a scene with an empty prefix reaches the same object by writing
    // "p1/arm".
    auto it = ids_.find(prefix_ + id);
    if (it == ids_.end()) throw FieldError("no object with id '" + id + "'");
    Object* o = it->second;
    if (ref.contains("index")) {
      auto* go = dynamic_cast<GameObject*>(o);
      if (!go || !ref["index"].is_number_integer()) throw FieldError("bad component index");
      // A negative index becomes a huge unsigned number here and fails the range check below.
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

// The cache lives as long as the program, so a file changed after its first use is not read again.
// Callers may keep pointers into the result, as BuildObject does for queued fields: std::map never
// moves its entries, and none are removed. A file that fails is not stored and is tried again next
// time.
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

// Use a builder for one document. The ids, queued fields and created objects are not cleared
// between calls, so a second Build would meet the ids and fields of the first.
SceneBuilder::SceneBuilder(World& world, int sceneHandle) : world_(world), scene_(sceneHandle) {}

namespace {

// Walks a document that failed to parse, to say where it failed: the line and column, and the
// place in the document ("objects[0].position[1]"). Only runs after a failure.
class FailureLocator : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  // The container counts as a value of the list around it, so Value() must run before the new
  // frame is pushed. An index starts at -1 and the first element makes it 0.
  bool start_object(std::size_t) override {
    Value();
    frames_.push_back({false, -1, ""});
    return true;
  }
  bool key(string_t& k) override {
    frames_.back().key = k;
    return true;
  }
  bool end_object() override {
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    Value();
    frames_.push_back({true, -1, ""});
    return true;
  }
  bool end_array() override {
    frames_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    position_ = position;
    // The failing value is the one after the last complete one.
    for (size_t i = 0; i < frames_.size(); ++i) {
      // A frame below the top holds a container still open, whose index is already right; a list
      // on top failed on the element after the last one counted. For {"objects": [{"position": [1,
      // x the frames give "objects", 0, "position" and 0 + 1, so the path is
      // objects[0].position[1].
      const Frame& f = frames_[i];
      bool top = i + 1 == frames_.size();
      if (f.array) {
        long index = top ? f.index + 1 : f.index;
        if (index >= 0) path_ += "[" + std::to_string(index) + "]";
      } else if (!f.key.empty()) {
        path_ += (path_.empty() ? "" : ".") + f.key;
      }
    }
    return false;
  }

  std::size_t position() const { return position_; }
  const std::string& path() const { return path_; }

 private:
  struct Frame {
    bool array;
    long index;
    std::string key;
  };
  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  std::vector<Frame> frames_;
  std::size_t position_ = 0;
  std::string path_;
};

// The library's message without its "[json.exception.x.n] " prefix.
std::string Reason(const Json::exception& e) {
  std::string m = e.what();
  if (m.rfind("[json.exception.", 0) == 0)
    if (size_t end = m.find("] "); end != std::string::npos) m.erase(0, end + 2);
  return m;
}

// How deeply lists and objects nest, outside strings.
int NestingDepth(const std::string& text) {
  // Counts brackets without parsing, so the limit holds before anything recursive walks the
  // document. {"a": [1, "[["]} gives 2, as brackets in a string do not count.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Json SceneBuilder::Parse(const std::string& text, const std::string& fileName) {
  // Loaders walk documents recursively; no content file comes near this.
  constexpr int kMaxNesting = 256;
  if (NestingDepth(text) > kMaxNesting)
    throw DataError(fileName + ": lists and objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    FailureLocator where;
    Json::sax_parse(text, &where);
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < where.position() && i < text.size(); ++i) {
      if (text[i] == '\n') ++line, column = 1;
      else ++column;
    }
    std::string place = fileName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                        (where.path().empty() ? "" : ": " + where.path());
    // A number the reader cannot hold (1e400) is well-formed JSON but no value we can use.
    if (e.id == 406) throw DataError(place + ": a number out of range (" + Reason(e) + ")");
    throw DataError(fileName + ": not valid JSON (" + Reason(e) + ")" +
                    (where.path().empty() ? "" : " at " + where.path()));
  }
}

Json SceneBuilder::ParseFile(const std::string& contentPath) {
  return Parse(Content::ReadText(contentPath), contentPath);
}

std::vector<GameObject*> SceneBuilder::Build(const Json& document, const std::string& file, Transform* parent) {
  return RefuseUnexpectedValues(file, [&] { return BuildDocument(document, file, parent); });
}

std::vector<GameObject*> SceneBuilder::BuildDocument(const Json& document, const std::string& file, Transform* parent) {
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
    throw DataError(file + ": expected {\"objects\": [...]}");
  std::vector<GameObject*> roots;
  try {
    for (const Json& o : document["objects"]) roots.push_back(BuildObject(o, file, "", parent, 0));
    // Runs after the last object exists, so a field may refer to an object further down the
    // document. The queue points into `document` and the template cache, so the caller must keep
    // the document alive and unchanged until Build returns.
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

// Builds one object and its subtree, or one template instance. For an instance the template's root
// is built by a nested call, then the keys given here are laid over it; "components" and
// "children" are read for plain objects, "overrides" for instances. `prefix` is put before the ids
// stored, and `depth` is the number of templates entered.
GameObject* SceneBuilder::BuildObject(const Json& o, const std::string& file, const std::string& prefix,
                                      Transform* parent, int depth) {
  const bool named = o.is_object() && o.contains("name") && o["name"].is_string();
  std::string where = file + ": object '" + (parent ? ObjectPath(parent->gameObject()) + "/" : std::string()) +
                      (named ? o["name"].get<std::string>() : std::string("?")) + "'";
  if (!o.is_object()) throw DataError(file + ": an object must be a JSON object");
  for (auto it = o.begin(); it != o.end(); ++it)
    if (!ObjectKeys().count(it.key())) throw DataError(where + ": unknown key '" + it.key() + "'");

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
      throw DataError(where + ": " + e.what());
    }
    // An instance without an id still needs a prefix of its own, or two instances of one template
    // would store the same inner ids and clash. The counter makes it unique:
    // "#1-templates/x.json", then "#2-templates/x.json".
    if (id.empty()) id = "#" + std::to_string(++anonymous_) + "-" + path;
    // The prefix grows with nesting: instance "gun" inside instance "p1" stores its inner id
    // "barrel" as "p1/gun/barrel".
    innerPrefix = prefix + id + "/";
    go = BuildObject((*doc)["objects"][0], path, innerPrefix, parent, depth + 1);
    body = nullptr;
  } else {
    go = world_.CreateUnderConstruction(str("name", "GameObject"), scene_, parent);
    // Recorded at once, before a later check can throw, so BuildDocument can abandon it. Instances
    // are recorded by the nested call that creates them.
    created_.emplace_back(go);
  }
  if (!id.empty()) {
    if (!ids_.emplace(prefix + id, go).second) throw DataError(where + ": the id '" + id + "' is used twice");
  }

  // Placement and flags given here apply to template instances too.
  struct NoRefs : ReadContext {
    Object* Resolve(const Json&) override { throw FieldError("no references here"); }
  } noRefs;
  try {
    // Keys that are absent change nothing, so an instance keeps the template's own values for
    // them.
    if (o.contains("name")) go->name = str("name", go->name);
    if (o.contains("tag")) go->tag = str("tag", go->tag);
    if (o.contains("layer")) {
      const Json& l = o["layer"];
      // Stays -1 for a value that is neither text nor a whole number, such as 1.5 or true, so the
      // range check refuses it too.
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
        // The object already has its Transform, so this entry adds none; it serves to give it an
        // id or fields.
        if (type == "Transform") {
          comp = go->transform();
        } else {
          if (!info->create) throw DataError(where + ": component type '" + type + "' cannot be created from data");
          comp = go->AddComponent(info->create());
        }
        if (c.contains("id")) {
          if (!c["id"].is_string()) throw DataError(where + ": a component id must be a string");
          // Components share the id table with objects, so a plain {"ref": "id"} can name a
          // component, and one id cannot serve both.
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
      GameObject* target = go;
      if (ov.contains("object") && ov["object"].is_string() && !ov["object"].get<std::string>().empty()) {
        // The target is named by an id inside the template, hence innerPrefix. The nested call has
        // already created its objects, so the lookup works before any fields are applied.
        auto it = ids_.find(innerPrefix + ov["object"].get<std::string>());
        target = it == ids_.end() ? nullptr : dynamic_cast<GameObject*>(it->second);
        if (!target) throw DataError(where + ": override names no object '" + ov["object"].get<std::string>() + "'");
      }
      std::string type = ov["component"].get<std::string>();
      Component* comp = TypeRegistry::Get().FindComponent(*target, type);
      if (!comp) throw DataError(where + ": override names no " + type + " on '" + target->name + "'");
      // Queued behind the template's own fields, so these values win. The prefix is the outer one,
      // since references in an override are written from the point of view of the document that
      // holds it.
      pending_.push_back({comp, &ov["fields"], file, prefix, type});
    }
  }
  return go;
}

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
  const Json doc = SceneBuilder::ParseFile(file);
  RefuseUnexpectedValues(file, [&] { ReadBuildList(doc, file); });
}

void JsonSceneSource::ReadBuildList(const Json& doc, const std::string& file) {
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw DataError(file + ": expected {\"scenes\": [{\"name\", \"path\"}, ...]}");
  int index = 0;
  for (const Json& s : doc["scenes"]) {
    if (!s.is_object() || !s.contains("name") || !s.contains("path") || !s["name"].is_string() || !s["path"].is_string())
      throw DataError(file + ": scene #" + std::to_string(index) + " needs a name and a path");
    BuildEntry e{index++, s["name"].get<std::string>(), s["path"].get<std::string>()};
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

// `state` carries the parsed document between calls, and an empty one means the first step. The
// caller must hand back the same pointer; if parsing throws, it stays empty. The return value is
// true once the objects are built.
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
  const Json doc = SceneBuilder::ParseFile(file);
  RefuseUnexpectedValues(file, [&] { ReadLayerNames(doc, file); });
}

void ReadLayerNames(const Json& doc, const std::string& file) {
  if (!doc.is_array() || doc.size() > 32) throw DataError(file + ": expected a list of at most 32 layer names");
  // Entries past the end of the list stay empty: ["Default", "", "Water"] names layers 0 and 2 and
  // leaves 1 and 3 to 31 without a name.
  std::array<std::string, 32> names{};
  for (size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_string()) throw DataError(file + ": layer " + std::to_string(i) + " must be a name (or \"\")");
    names[i] = doc[i].get<std::string>();
    // Empty names may repeat; a real name may not, since a scene can give a layer by name and must
    // get one answer.
    for (size_t k = 0; k < i; ++k)
      if (!names[i].empty() && names[k] == names[i]) throw DataError(file + ": the layer name '" + names[i] + "' is used twice");
  }
  // Reached once the whole list has passed, so a bad file leaves the layer table as it was.
  Layers::SetNames(names);
}

}  // namespace engine
