/*
 * Finds types, fields and operations by name, and converts field values to and from JSON. Lookups
 * start at a type and climb its base links, so a derived type's entry wins over a base entry of
 * the same name. Call takes the target's registered type, picks the overload by the argument's
 * kind and runs its stored function. The codecs throw FieldError for a value that does not fit,
 * and ReadRecordFields puts the field's name in front. A base must be registered before the types
 * that name it.
 */
#include "engine/reflect/type_registry.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/world.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
    case ArgKind::Asset: return "an asset";
    case ArgKind::Enum: return "an enum value";
  }
  return "?";
}

// The result points into the type's vector, so adding fields to that type later can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view n) const {
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n) out.push_back(&m);
  return out;
}

// The kind must match exactly: an Int argument does not reach a float overload. Two overloads
// taking different enums share one kind, so the first found wins.
const MethodInfo* TypeInfo::FindMethod(std::string_view n, ArgKind arg) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n && m.arg == arg) return &m;
  return nullptr;
}

// Follows only the links declared with base<B>(); a C++ base class that was not declared there
// does not count.
bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

static bool CallWithoutArgument(Component& target, std::string_view operation) {
  // The None argument selects only an overload that takes no argument.
  return TypeRegistry::Get().Call(target, operation, Value::None());
}

// Runs once, at the first Get(), and hands World a plain function through which it can call
// operations by name.
TypeRegistry::TypeRegistry() { World::SetOperationCaller(&CallWithoutArgument); }

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // Register returns early for a type it already knows, so a taken name here means two different
  // types.
  if (byName_.count(name)) throw std::logic_error("two types are registered as " + name);
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  // The TypeInfo lives on the heap, so this pointer, both maps and the base links stay valid while
  // types_ grows. The name is read back through it below because the parameter was moved from.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// typeid gives the object's actual class, and only that class is looked up: an unregistered class
// yields null even when its base is registered.
const TypeInfo* TypeRegistry::TypeOf(const Component& c) const { return Find(std::type_index(typeid(c))); }

Component* TypeRegistry::FindComponent(const GameObject& go, std::string_view typeName) const {
  for (const auto& c : go.components()) {
    const TypeInfo* t = TypeOf(*c);
    if (t && t->IsA(typeName)) return c.get();
  }
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

bool TypeRegistry::Call(Object& target, std::string_view operation, const Value& argument) const {
  const TypeInfo* type = nullptr;
  void* self = nullptr;
  if (auto* go = dynamic_cast<GameObject*>(&target)) {
    type = Find<GameObject>();
    self = go;
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    type = TypeOf(*c);
    // The void* must hold exactly a Component*, because TypeBuilder::Self casts it back to
    // Component* before going down to T. A pointer to another class could carry a different
    // address.
    self = static_cast<Component*>(c);
  }
  if (!type) return false;
  const MethodInfo* m = type->FindMethod(operation, argument.kind);
  if (!m) return false;
  m->call(self, argument);
  return true;
}

void RegisterCoreTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // Component comes first because base<Component>() throws when it is not registered yet.
  r.Register<Component>("Component", [](TypeBuilder<Component>&) {});
  r.Register<Behaviour>("Behaviour", [](TypeBuilder<Behaviour>& t) {
    t.base<Component>().property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
  });
  r.Register<Transform>("Transform", [](TypeBuilder<Transform>& t) { t.base<Component>(); });
  r.Register<GameObject>("GameObject", [](TypeBuilder<GameObject>& t) { t.method("SetActive", &GameObject::SetActive); });
}

// ------------------------------------------------------------------ codecs

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

float FloatOf(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + JsonKind(j));
  double d = j.get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused too. 1e39 is
  // refused, as a float ends near 3.4e38.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) throw FieldError("the number " + j.dump() + " is out of range");
  return static_cast<float>(d);
}

void Codec<int>::Read(int& v, const Json& j, ReadContext&) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (d != static_cast<double>(static_cast<long long>(d))) throw FieldError("expected a whole number, got " + j.dump());
  } else if (!j.is_number()) {
    throw FieldError("expected a whole number, got " + JsonKind(j));
  }
  double d = j.get<double>();
  // A double holds both limits exactly, so 2147483647 passes and 2147483648 is refused.
  if (d < -2147483648.0 || d > 2147483647.0) throw FieldError("number out of range: " + j.dump());
  v = static_cast<int>(j.get<long long>());
}

// `out` must have room for n consecutive floats. The count must match exactly, and elements before
// a bad one have already been stored when it throws.
void ReadFloats(float* out, int n, const Json& j, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    throw FieldError(std::string("expected ") + what + ", got " + (j.is_array() ? "a list of " + std::to_string(j.size()) : JsonKind(j)));
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) throw FieldError(std::string("expected ") + what + " of numbers");
    out[i] = FloatOf(j[i]);
  }
}

void Codec<Quat>::Read(Quat& v, const Json& j, ReadContext&) {
  if (j.is_object()) {
    for (const char* k : {"x", "y", "z", "w"})
      if (!j.contains(k) || !j[k].is_number()) throw FieldError("a quaternion needs numbers x, y, z and w");
    // The constructor takes w first, unlike the x, y, z, w order of the message.
    Quat q(FloatOf(j["w"]), FloatOf(j["x"]), FloatOf(j["y"]), FloatOf(j["z"]));
    // A length near zero cannot be normalized, and huge components can overflow the length to
    // infinity; the negated test also refuses NaN.
    if (!(glm::length(q) > 1e-6f && std::isfinite(glm::length(q)))) throw FieldError("a quaternion needs a length above 0");
    v = glm::normalize(q);
    return;
  }
  Vec3 e;
  ReadFloats(&e.x, 3, j, "Euler angles [x, y, z]");
  v = math::Euler(e);
}

Json Codec<Quat>::Write(const Quat& v, WriteContext&) {
  Vec3 e = math::ToEuler(v);
  // Keeps three decimals, which hides the noise of the conversion: 44.99996 becomes 45.
  auto round = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
  return Json::array({round(e.x), round(e.y), round(e.z)});
}

void Codec<Color>::Read(Color& v, const Json& j, ReadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r, g, b, a = 255;
    // Seven characters are '#' and six digits, nine add two for alpha. Testing every digit first
    // guarantees that sscanf fills r, g and b; alpha stays 255 in the short form. "#FF8000" gives
    // 255, 128, 0, so about (1, 0.5, 0, 1).
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (ok) {
      std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
      if (s.size() == 9) std::sscanf(s.c_str() + 7, "%2x", &a);
      v = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
      return;
    }
    throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
  }
  if (j.is_array() && j.size() == 3) {
    float c[3];
    ReadFloats(c, 3, j, "[r, g, b]");
    v = Color(c[0], c[1], c[2], 1.0f);
    return;
  }
  // Every other shape lands here, so a list of the wrong length is reported against the
  // four-number form.
  float c[4];
  ReadFloats(c, 4, j, "a colour [r, g, b, a]");
  v = Color(c[0], c[1], c[2], c[3]);
}

void Codec<LayerMask>::Read(LayerMask& v, const Json& j, ReadContext&) {
  if (j.is_number_integer()) {
    // Keeps the low 32 bits, so -1 selects all 32 layers.
    v = LayerMask(static_cast<uint32_t>(j.get<long long>()));
    return;
  }
  if (!j.is_array()) throw FieldError("expected a list of layer names, got " + JsonKind(j));
  uint32_t bits = 0;
  for (const Json& n : j) {
    if (!n.is_string()) throw FieldError("expected a list of layer names");
    int l = LayerMask::NameToLayer(n.get<std::string>());
    if (l < 0) throw FieldError("'" + n.get<std::string>() + "' is not a layer");
    // Layers 1 and 3 give 2 + 8 = 10; an empty list gives 0.
    bits |= 1u << l;
  }
  v = LayerMask(bits);
}

Json Codec<LayerMask>::Write(const LayerMask& v, WriteContext&) {
  Json a = Json::array();
  for (int i = 0; i < 32; ++i)
    if (v.Contains(i)) {
      std::string n = LayerMask::LayerToName(i);
      // One unnamed layer turns the whole mask into a number, since a list of names could not
      // carry it; Read takes both forms.
      if (n.empty()) return static_cast<long long>(v.value);  // an unnamed layer: keep the number
      a.push_back(n);
    }
  return a;
}

void Codec<AnimationCurve>::Read(AnimationCurve& v, const Json& j, ReadContext&) {
  if (!j.is_array()) throw FieldError("expected a list of keys [time, value, inTangent, outTangent]");
  std::vector<Keyframe> keys;
  for (const Json& k : j) {
    if (!k.is_array() || k.size() < 2 || k.size() > 4) throw FieldError("a key is [time, value] or [time, value, in, out]");
    // Left-out tangents stay 0: [0.5, 1] is time 0.5, value 1 and two flat tangents.
    float f[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) throw FieldError("a key holds numbers");
      f[i] = FloatOf(k[i]);
    }
    keys.push_back({f[0], f[1], f[2], f[3]});
  }
  v = AnimationCurve(std::move(keys));
}

Json Codec<AnimationCurve>::Write(const AnimationCurve& v, WriteContext&) {
  Json a = Json::array();
  for (const Keyframe& k : v.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

// `self` must be the pointer TypeBuilder::Self expects: a Component* for component types, the
// record itself otherwise. Fields missing from the JSON keep their values, and those before a
// failing one have already been read.
void ReadRecordFields(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected an object of fields, got " + JsonKind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = info.FindField(it.key());
    if (!f) throw FieldError("unknown field '" + it.key() + "'");
    try {
      f->read(self, it.value(), ctx);
    } catch (const FieldError& e) {
      // Nested records and lists each add their part, so the message reads as a path, such as
      // "outer: [2]: inner: expected a number, got a string".
      throw FieldError(it.key() + ": " + e.what());
    }
  }
}

Json WriteRecordFields(const TypeInfo& info, const void* self, WriteContext& ctx) {
  Json o = Json::object();
  std::vector<const TypeInfo*> chain;
  // Inserting at the front puts the root type first, so base fields are written before derived
  // ones.
  for (const TypeInfo* t = &info; t; t = t->base) chain.insert(chain.begin(), t);
  for (const TypeInfo* t : chain)
    for (const FieldInfo& f : t->fields) {
      Json value = f.write(self, ctx);
      // The mark replaces the whole value and is a fixed text, so nothing of the secret reaches
      // the output.
      o[f.name] = f.secret && ctx.HidesSecrets() ? Json(SecretMark(value)) : std::move(value);
    }
  return o;
}

const char* SecretMark(const Json& value) {
  // Only null, an empty string and an empty list or object count as unset; false and 0 are shown
  // as "(set)".
  const bool unset = value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()) ||
                     ((value.is_array() || value.is_object()) && value.empty());
  return unset ? "(unset)" : "(set)";
}

const char* SecretMark(const std::string& value) { return value.empty() ? "(unset)" : "(set)"; }

}  // namespace engine
