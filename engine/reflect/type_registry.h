#pragma once
// The registry of component types, their fields and their operations, by name.
//
//   void GrappleSystem::Reflect(TypeBuilder<GrappleSystem>& t) {
//     t.base<Behaviour>()
//      .field("grappleRange", &GrappleSystem::grappleRange)
//      .method("CancleGrapple", &GrappleSystem::CancleGrapple);
//   }
//   TypeRegistry::Get().Register<GrappleSystem>("GrappleSystem");
//
// Fields are read from and written to JSON through Codec<T>; a field of a type without a
// codec does not compile.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/value.h"

namespace engine {

using Json = nlohmann::ordered_json;

// A field's value does not fit; the message says what was expected. Loaders add the file,
// the object and the field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves references while reading: {"ref": "id"} names an object of the same document.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual Object* Resolve(const Json& ref) = 0;  // throws FieldError when it names nothing
};

// Turns references into JSON while writing (object paths in reports, ids in copies).
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json RefFor(const Object* object) = 0;
  // Reports and logs write a secret field as "(set)" or "(unset)", never its value; copies
  // (instantiation) write the value.
  virtual bool HidesSecrets() const { return false; }
};

// What a report or a log line shows of a secret: "(set)" or "(unset)" (null or empty).
const char* SecretMark(const Json& value);
const char* SecretMark(const std::string& value);

template <class T, class Enable = void>
struct Codec;  // static void Read(T&, const Json&, ReadContext&); static Json Write(const T&, WriteContext&)

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& value, ReadContext& ctx)> read;
  std::function<Json(const void* self, WriteContext& ctx)> write;
  bool secret = false;  // a key or password: see WriteContext::HidesSecrets
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // For an asset argument (AssetRef<T>): typeid(T), and how to load one by its content path.
  const std::type_info* assetType = nullptr;
  std::function<Value(const std::string& path)> loadAsset;
  // For an enum argument: the enum's registered names and values.
  const std::vector<std::pair<std::string, int>>* enumNames = nullptr;
  std::function<void(void* self, const Value& argument)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  std::function<std::unique_ptr<Component>()> create;  // components with a default constructor
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;    // also in base types
  const MethodInfo* FindMethod(std::string_view n) const;  // also in base types; the first overload
  // Every operation of that name (overloads taking different arguments), this type's first.
  std::vector<const MethodInfo*> FindMethods(std::string_view n) const;
  // The overload of that name taking this kind of argument, or null.
  const MethodInfo* FindMethod(std::string_view n, ArgKind arg) const;
  bool IsA(std::string_view typeName) const;               // this type or one of its bases
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // Registers T under `name` through T::Reflect. Registering a type twice is harmless.
  template <class T>
  const TypeInfo& Register(std::string name);
  // The same with the reflection given here instead of T::Reflect (for engine base types).
  template <class T, class F>
  const TypeInfo& Register(std::string name, F reflect);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // The registered type of a live component (its most derived type), or null.
  const TypeInfo* TypeOf(const Component& c) const;
  // The first component of `go` whose type is or derives from `typeName`.
  Component* FindComponent(const GameObject& go, std::string_view typeName) const;
  std::vector<const TypeInfo*> All() const;

  // Calls an operation by name; false when the type or operation is unknown or the argument
  // does not fit. `target` is a component, or a GameObject for "GameObject" operations.
  bool Call(Object& target, std::string_view operation, const Value& argument = {}) const;

 private:
  TypeRegistry();
  TypeInfo& Add(std::string name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ------------------------------------------------------------------ enums

template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string, int>>& Entries() {
    static std::vector<std::pair<std::string, int>> e;
    return e;
  }
};

template <class E>
void RegisterEnum(std::initializer_list<std::pair<const char*, E>> entries) {
  auto& e = EnumNames<E>::Entries();
  e.clear();
  for (auto& [n, v] : entries) e.emplace_back(n, static_cast<int>(v));
}

// ------------------------------------------------------------------ builder

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = TypeRegistry::Get().Find<B>();
    if (!info_.base) throw std::logic_error("base type of " + info_.name + " is not registered");
    return *this;
  }

  template <class M, class C>
  TypeBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* self, const Json& j, ReadContext& ctx) { Codec<M>::Read(Self(self)->*member, j, ctx); };
    f.write = [member](const void* self, WriteContext& ctx) {
      return Codec<M>::Write(Self(const_cast<void*>(self))->*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Marks the field added last as a secret (an account key): reports and logs hide its value.
  TypeBuilder& secret() {
    if (info_.fields.empty()) throw std::logic_error("secret() of " + info_.name + " follows no field");
    info_.fields.back().secret = true;
    return *this;
  }

  // A value reached through a getter and a setter (`enabled`).
  template <class R, class C1, class A, class C2>
  TypeBuilder& property(std::string name, R (C1::*getter)() const, void (C2::*setter)(A)) {
    using V = std::decay_t<A>;
    FieldInfo f;
    f.name = std::move(name);
    f.read = [setter](void* self, const Json& j, ReadContext& ctx) {
      V v{};
      Codec<V>::Read(v, j, ctx);
      (Self(self)->*setter)(v);
    };
    f.write = [getter](const void* self, WriteContext& ctx) {
      return Codec<V>::Write(static_cast<V>((Self(const_cast<void*>(self))->*getter)()), ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C>
  TypeBuilder& method(std::string name, R (C::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](void* self, const Value&) { (Self(self)->*fn)(); };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <class R, class C, class A>
  TypeBuilder& method(std::string name, R (C::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = std::move(name);
    m.arg = ArgOf<V>();
    if constexpr (std::is_enum_v<V>) m.enumNames = &EnumNames<V>::Entries();
    if constexpr (IsAssetRef<V>::value) {
      using A0 = typename IsAssetRef<V>::Asset;
      m.assetType = &typeid(A0);
      m.loadAsset = [](const std::string& path) {
        return Value::Asset(path, &typeid(A0), AssetLoaders::Load<A0>(path));
      };
    }
    m.call = [fn](void* self, const Value& v) { (Self(self)->*fn)(Extract<V>(v)); };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  static T* Self(void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(p));
    else
      return static_cast<T*>(p);
  }

 private:
  template <class V>
  struct IsAssetRef : std::false_type {};
  template <class A0>
  struct IsAssetRef<AssetRef<A0>> : std::true_type {
    using Asset = A0;
  };
  template <class V>
  static constexpr ArgKind ArgOf() {
    if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return ArgKind::String;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<Object, std::remove_pointer_t<V>>) return ArgKind::Object;
    else if constexpr (IsAssetRef<V>::value) return ArgKind::Asset;
    else if constexpr (std::is_enum_v<V>) return ArgKind::Enum;
    else static_assert(sizeof(V) == 0,
                       "an operation takes no argument or one bool, int, float, string, object, asset or enum");
  }
  template <class V>
  static V Extract(const Value& v) {
    if constexpr (std::is_same_v<V, bool>) return v.b;
    else if constexpr (std::is_same_v<V, int>) return v.i;
    else if constexpr (std::is_same_v<V, float>) return v.f;
    else if constexpr (std::is_same_v<V, std::string>) return v.s;
    else if constexpr (std::is_enum_v<V>) return static_cast<V>(v.i);
    else if constexpr (IsAssetRef<V>::value) {
      using A0 = typename IsAssetRef<V>::Asset;
      // An asset of another kind reaches the operation as none.
      if (v.kind != ArgKind::Asset || !v.asset || !v.assetType || *v.assetType != typeid(A0)) return V{};
      return V(v.s, std::static_pointer_cast<A0>(v.asset));
    } else return dynamic_cast<V>(v.object.get());
  }

  TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeRegistry::Register(std::string name) {
  return Register<T>(std::move(name), [](TypeBuilder<T>& b) { T::Reflect(b); });
}

template <class T, class F>
const TypeInfo& TypeRegistry::Register(std::string name, F reflect) {
  if (const TypeInfo* existing = Find<T>()) return *existing;
  TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)));
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isComponent = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.create = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
  }
  TypeBuilder<T> builder(info);
  reflect(builder);
  return info;
}

// ------------------------------------------------------------------ codecs

std::string JsonKind(const Json& j);  // "a number", "a string", ... for messages
// A JSON number as a float; throws FieldError for anything else and for numbers beyond a
// float's range, which would come through as infinities.
float FloatOf(const Json& j);

template <>
struct Codec<bool> {
  static void Read(bool& v, const Json& j, ReadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(j));
    v = j.get<bool>();
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

template <>
struct Codec<int> {
  static void Read(int& v, const Json& j, ReadContext&);
  static Json Write(const int& v, WriteContext&) { return v; }
};

template <>
struct Codec<float> {
  static void Read(float& v, const Json& j, ReadContext&) { v = FloatOf(j); }
  static Json Write(const float& v, WriteContext&) { return v; }
};

template <>
struct Codec<double> {
  static void Read(double& v, const Json& j, ReadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + JsonKind(j));
    v = j.get<double>();
  }
  static Json Write(const double& v, WriteContext&) { return v; }
};

template <>
struct Codec<std::string> {
  static void Read(std::string& v, const Json& j, ReadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + JsonKind(j));
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

void ReadFloats(float* out, int n, const Json& j, const char* what);

template <>
struct Codec<Vec2> {
  static void Read(Vec2& v, const Json& j, ReadContext&) { ReadFloats(&v.x, 2, j, "[x, y]"); }
  static Json Write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static void Read(Vec3& v, const Json& j, ReadContext&) { ReadFloats(&v.x, 3, j, "[x, y, z]"); }
  static Json Write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vec4> {
  static void Read(Vec4& v, const Json& j, ReadContext&) { ReadFloats(&v.x, 4, j, "[x, y, z, w]"); }
  static Json Write(const Vec4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler degrees [x, y, z]; {"x","y","z","w"} quaternions are read too.
template <>
struct Codec<Quat> {
  static void Read(Quat& v, const Json& j, ReadContext&);
  static Json Write(const Quat& v, WriteContext&);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
  static void Read(Color& v, const Json& j, ReadContext&);
  static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
// Layer masks: a list of layer names, or the bit mask as a number.
template <>
struct Codec<LayerMask> {
  static void Read(LayerMask& v, const Json& j, ReadContext&);
  static Json Write(const LayerMask& v, WriteContext&);
};
// Curves: [[time, value, inTangent, outTangent], ...]; the tangents may be left out.
template <>
struct Codec<AnimationCurve> {
  static void Read(AnimationCurve& v, const Json& j, ReadContext&);
  static Json Write(const AnimationCurve& v, WriteContext&);
};
template <>
struct Codec<EventList> {
  static void Read(EventList& v, const Json& j, ReadContext& ctx);
  static Json Write(const EventList& v, WriteContext& ctx);
};

// The constant argument of a call of `type`'s operation `method` as data writes it (event
// lists, timeline signals): picks the overload the constant fits and reads the constant for it.
// Throws FieldError ("Type.Method takes an int, got a string") when there is no such operation
// or the constant does not fit.
Value ReadOperationArgument(const TypeInfo& type, const std::string& method, const Json& arg, ReadContext& ctx);

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& v, const Json& j, ReadContext&) {
    const auto& names = EnumNames<E>::Entries();
    if (j.is_string()) {
      for (auto& [n, x] : names)
        if (n == j.get<std::string>()) {
          v = static_cast<E>(x);
          return;
        }
      throw FieldError("'" + j.get<std::string>() + "' is not one of " + List(names));
    }
    if (j.is_number_integer()) {
      int x = j.get<int>();
      bool known = names.empty();
      for (auto& [n, y] : names) known |= y == x;
      if (!known) throw FieldError(std::to_string(x) + " is not one of " + List(names));
      v = static_cast<E>(x);
      return;
    }
    throw FieldError("expected a name or a number, got " + JsonKind(j));
  }
  static Json Write(const E& v, WriteContext&) {
    for (auto& [n, x] : EnumNames<E>::Entries())
      if (x == static_cast<int>(v)) return n;
    return static_cast<int>(v);
  }
  static std::string List(const std::vector<std::pair<std::string, int>>& names) {
    std::string s;
    for (auto& [n, x] : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "nothing" : s;
  }
};

// A reference: {"ref": "id"} (optionally with "component": "Type"), or null for none.
template <class T>
struct Codec<Ref<T>> {
  static void Read(Ref<T>& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v.Reset();
      return;
    }
    Object* o = ctx.Resolve(j);
    T* result = nullptr;
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
      if (auto* c = dynamic_cast<Component*>(o)) o = c->gameObject();
      result = dynamic_cast<T*>(o);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      result = dynamic_cast<T*>(o);
      if (!result) {
        GameObject* go = dynamic_cast<GameObject*>(o);
        if (!go)
          if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
        if (go) result = go->GetComponent<T>();
        if (!result) {
          const TypeInfo* ti = TypeRegistry::Get().Find<T>();
          throw FieldError("object '" + (go ? go->name : std::string("?")) + "' has no " +
                           (ti ? ti->name : std::string("component of the expected type")));
        }
      }
    } else {
      result = dynamic_cast<T*>(o);
      if (!result) throw FieldError("the reference names an object of the wrong kind");
    }
    v = Ref<T>(result);
  }
  static Json Write(const Ref<T>& v, WriteContext& ctx) {
    Object* o = v.AsObject();
    return o ? ctx.RefFor(o) : Json(nullptr);
  }
};

// An asset: its path under content/, or null for none.
template <class T>
struct Codec<AssetRef<T>> {
  static void Read(AssetRef<T>& v, const Json& j, ReadContext&) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) throw FieldError("expected an asset path, got " + JsonKind(j));
    std::string path = j.get<std::string>();
    try {
      v = AssetRef<T>(path, AssetLoaders::Load<T>(path));
    } catch (const FieldError&) {
      throw;
    } catch (const std::exception& ex) {
      throw FieldError("asset '" + path + "': " + ex.what());
    }
  }
  static Json Write(const AssetRef<T>& v, WriteContext&) { return v.path.empty() ? Json(nullptr) : Json(v.path); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + JsonKind(j));
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        Codec<T>::Read(out[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(out);
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const T& x : v) a.push_back(Codec<T>::Write(x, ctx));
    return a;
  }
};

// Plain records with their own Reflect (ObjectiveTrigger, WantedLevelData, ...).
template <class R>
struct RecordInfo {
  static const TypeInfo& Get() {
    static TypeInfo info = [] {
      TypeInfo i;
      i.name = "record";
      i.type = std::type_index(typeid(R));
      TypeBuilder<R> b(i);
      R::Reflect(b);
      return i;
    }();
    return info;
  }
};

void ReadRecordFields(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx);
Json WriteRecordFields(const TypeInfo& info, const void* self, WriteContext& ctx);

template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Object, R> &&
                                 std::is_same_v<decltype(&R::Reflect), void (*)(TypeBuilder<R>&)>>> {
  static void Read(R& v, const Json& j, ReadContext& ctx) { ReadRecordFields(RecordInfo<R>::Get(), &v, j, ctx); }
  static Json Write(const R& v, WriteContext& ctx) { return WriteRecordFields(RecordInfo<R>::Get(), &v, ctx); }
};

// The engine's own base types (Component, Behaviour, GameObject); called once at start-up.
void RegisterCoreTypes();

}  // namespace engine
