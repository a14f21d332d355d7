#pragma once
// Reading an object template as data: its objects, their components by type name and the
// field values its file gives, without building anything. No GameObject or Component is
// created and no Awake, OnEnable or Start runs, so code may look into templates (which
// pickup carries which weapon) without setting them off.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/instantiate.h"
#include "engine/data/scene_builder.h"

namespace engine {

struct TemplateComponent {
  std::string type;  // the registered type name written in the file
  Json fields;       // the values the file gives, nested template overrides applied; {} for none
};

struct TemplateObject {
  std::string name, tag;
  std::string path;  // names from the template's root, "Root/Child"
  int layer = 0;
  bool active = true;
  int parent = -1;   // index in TemplateView::objects(); -1 for the root
  std::vector<TemplateComponent> components;

  // The first component of `type` or of a type derived from it; null when there is none.
  const TemplateComponent* Find(std::string_view type) const;
};

class TemplateView {
 public:
  // Reads a template file, following nested template instances and their overrides. Every
  // component type and field name is checked as a load would; a bad one throws DataError
  // naming the file, the object and the field.
  static TemplateView Read(const std::string& contentPath);
  static TemplateView Read(const AssetRef<Template>& t);

  const std::string& path() const { return path_; }
  // The root first, then depth first in child order.
  const std::vector<TemplateObject>& objects() const { return objects_; }
  const TemplateObject& root() const { return objects_.front(); }
  // The first component of `type` on the root, then on the other objects in order.
  const TemplateComponent* FindComponent(std::string_view type) const;

  // A field's value as the file gives it, read as T. Empty when the file leaves the field at
  // the component's default (that value belongs to the code and is not read here) or the
  // template has no such component. References cannot be read this way (DataError).
  template <class T>
  std::optional<T> Field(std::string_view type, const std::string& field) const {
    const TemplateComponent* c = FindComponent(type);
    if (!c || !c->fields.contains(field)) return std::nullopt;
    T value{};
    DecodeField(*c, field, [&](ReadContext& ctx) { Codec<T>::Read(value, c->fields[field], ctx); });
    return value;
  }

 private:
  void DecodeField(const TemplateComponent& c, const std::string& field,
                   const std::function<void(ReadContext&)>& read) const;
  std::string path_;
  std::vector<TemplateObject> objects_;
};

}  // namespace engine
