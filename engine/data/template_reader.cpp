/*
 * Flattens a template's JSON into a list of objects without building any of them. Reader walks the
 * document depth first and puts the objects of a nested template's file in place of the instance,
 * then lets the instance's own properties and overrides change them. A parent is appended before
 * its children, so an index serves as the parent link and one later pass can build the paths.
 * TemplateView keeps the finished list, and its lookups and field decoding work on that list
 * alone.
 */
#include "engine/data/template_reader.h"

#include <unordered_map>

#include "engine/core/layers.h"

namespace engine {
namespace {

// Counts templates within templates, not levels of children: 16 nested loads below the first file
// pass, the seventeenth throws. This is what ends the recursion when a template contains itself.
constexpr int kMaxDepth = 16;

class Reader {
 public:
  explicit Reader(std::vector<TemplateObject>& out) : out_(out) {}

  // Appends the object (and its children) and returns its index.
  int Object(const Json& o, const std::string& file, const std::string& prefix, int parent, int depth) {
    std::string where = file + ": object '" + (o.is_object() ? o.value("name", std::string("?")) : "?") + "'";
    if (!o.is_object()) throw DataError(file + ": an object must be a JSON object");
    auto text = [&](const char* key) {
      if (!o[key].is_string()) throw DataError(where + ": '" + key + "' must be a string");
      return o[key].get<std::string>();
    };
    std::string id = o.contains("id") ? text("id") : std::string();
    int index;
    std::string inner = prefix;
    if (o.contains("template")) {
      if (depth >= kMaxDepth) throw DataError(where + ": templates nest too deep (a template that holds itself?)");
      std::string path = text("template");
      Json doc;
      try {
        doc = Document(path);
      } catch (const DataError& e) {
        throw DataError(where + ": " + e.what());
      }
      // Ids inside the nested file are stored under this prefix, so two instances of one template
      // do not clash. With id "gun", an inner "barrel" becomes "gun/barrel"; an instance without
      // an id gets a numbered prefix such as "#1-<path>/".
      inner = prefix + (id.empty() ? "#" + std::to_string(++anonymous_) + "-" + path : id) + "/";
      // The nested root takes the instance's place: it gets the instance's parent, and no extra
      // object is added.
      index = Object(doc["objects"][0], path, inner, parent, depth + 1);
    } else {
      index = static_cast<int>(out_.size());
      out_.push_back({});
      out_[index].name = "GameObject";
      out_[index].parent = parent;
    }
    if (!id.empty()) ids_[prefix + id] = index;
    // Bound only after the nested Object call, which may grow out_ and move its elements.
    // Properties given on an instance replace those of the nested root; absent ones keep the
    // nested values.
    TemplateObject& self = out_[index];
    if (o.contains("name")) self.name = text("name");
    if (o.contains("tag")) self.tag = text("tag");
    if (o.contains("active")) {
      if (!o["active"].is_boolean()) throw DataError(where + ": 'active' must be true or false");
      self.active = o["active"].get<bool>();
    }
    if (o.contains("layer")) {
      const Json& l = o["layer"];
      // Stays -1 for an unknown name or for a value that is neither string nor integer (3.0,
      // true), so they all end in the same error.
      int layer = -1;
      if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
      else if (l.is_number_integer()) layer = l.get<int>();
      if (layer < 0 || layer > 31) throw DataError(where + ": '" + l.dump() + "' is not a layer");
      self.layer = layer;
    }
    if (o.contains("template")) {
      // Runs once the nested objects are complete and their ids known. Inner instances have
      // applied their own overrides by then, so the outermost value wins.
      if (o.contains("overrides")) Overrides(o["overrides"], where, inner, index);
      return index;
    }
    if (o.contains("components")) {
      if (!o["components"].is_array()) throw DataError(where + ": 'components' must be a list");
      for (const Json& c : o["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw DataError(where + ": a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        if (!info || !info->isComponent) throw DataError(where + ": unknown component type '" + type + "'");
        Json fields = c.contains("fields") ? c["fields"] : Json::object();
        if (!fields.is_object()) throw DataError(where + ": " + type + ".fields must be an object");
        CheckFields(*info, fields, where);
        out_[index].components.push_back({type, std::move(fields)});
      }
    }
    if (o.contains("children")) {
      if (!o["children"].is_array()) throw DataError(where + ": 'children' must be a list");
      // Children keep the prefix, so ids share one namespace per file instance, and keep the
      // depth, since no further template was opened.
      for (const Json& child : o["children"]) Object(child, file, prefix, index, depth);
    }
    return index;
  }

 private:
  static Json Document(const std::string& path) {
    Json doc = SceneBuilder::ParseFile(path);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
      throw DataError(path + ": a template holds exactly one root object in \"objects\"");
    return doc;
  }
  // Checks names only; whether a value fits its field shows when the field is decoded.
  static void CheckFields(const TypeInfo& info, const Json& fields, const std::string& where) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (!info.FindField(it.key())) throw DataError(where + ": " + info.name + " has no field '" + it.key() + "'");
  }
  void Overrides(const Json& list, const std::string& where, const std::string& inner, int root) {
    if (!list.is_array()) throw DataError(where + ": 'overrides' must be a list");
    for (const Json& ov : list) {
      if (!ov.is_object() || !ov.contains("component") || !ov.contains("fields") || !ov["component"].is_string() ||
          !ov["fields"].is_object())
        throw DataError(where + ": an override is {\"object\", \"component\", \"fields\"}");
      int target = root;
      if (ov.contains("object") && ov["object"].is_string() && !ov["object"].get<std::string>().empty()) {
        // The name is relative to the instance: under "gun/", "scope/lens" finds "gun/scope/lens",
        // so an override can reach through several nested instances.
        auto it = ids_.find(inner + ov["object"].get<std::string>());
        if (it == ids_.end()) throw DataError(where + ": override names no object '" + ov["object"].get<std::string>() + "'");
        target = it->second;
      }
      std::string type = ov["component"].get<std::string>();
      TemplateComponent* c = nullptr;
      for (TemplateComponent& k : out_[target].components) {
        const TypeInfo* info = TypeRegistry::Get().Find(k.type);
        if (!c && info && info->IsA(type)) c = &k;
      }
      if (!c) throw DataError(where + ": override names no " + type + " on '" + out_[target].name + "'");
      // Checked against the component's actual type, so an override that names a base type may
      // still set fields of the derived one.
      CheckFields(*TypeRegistry::Get().Find(c->type), ov["fields"], where);
      for (auto it = ov["fields"].begin(); it != ov["fields"].end(); ++it) c->fields[it.key()] = it.value();
    }
  }

  std::vector<TemplateObject>& out_;
  std::unordered_map<std::string, int> ids_;
  int anonymous_ = 0;
};

}  // namespace

const TemplateComponent* TemplateObject::Find(std::string_view type) const {
  for (const TemplateComponent& c : components) {
    const TypeInfo* info = TypeRegistry::Get().Find(c.type);
    if (info && info->IsA(type)) return &c;
  }
  return nullptr;
}

TemplateView TemplateView::Read(const std::string& contentPath) {
  TemplateView v;
  v.path_ = contentPath;
  RefuseUnexpectedValues(contentPath, [&] {
    Json doc = SceneBuilder::ParseFile(contentPath);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
      throw DataError(contentPath + ": a template holds exactly one root object in \"objects\"");
    Reader(v.objects_).Object(doc["objects"][0], contentPath, "", -1, 0);
  });
  // Paths wait until the whole tree is read, because an instance may rename a nested root after
  // that root's children were appended. Going forward works as a parent's path is ready before its
  // children need it: "Crate", then "Crate/Lid".
  for (TemplateObject& o : v.objects_)
    o.path = o.parent < 0 ? o.name : v.objects_[o.parent].path + "/" + o.name;
  return v;
}

TemplateView TemplateView::Read(const AssetRef<Template>& t) {
  if (!t) throw DataError("no template to read");
  return Read(t->path);
}

const TemplateComponent* TemplateView::FindComponent(std::string_view type) const {
  for (const TemplateObject& o : objects_)
    if (const TemplateComponent* c = o.Find(type)) return c;
  return nullptr;
}

void TemplateView::DecodeField(const TemplateComponent& c, const std::string& field,
                               const std::function<void(ReadContext&)>& read) const {
  // There are no built objects here for a reference to point to, so resolving one fails; the catch
  // below adds the file, component type and field to the message.
  struct NoRefs : ReadContext {
    engine::Object* Resolve(const Json&) override { throw FieldError("a reference is not read from a template"); }
  } noRefs;
  try {
    RefuseUnexpectedValues(path_, [&] { read(noRefs); });
  } catch (const FieldError& e) {
    throw DataError(path_ + ", field '" + c.type + "." + field + "': " + e.what());
  }
}

}  // namespace engine
