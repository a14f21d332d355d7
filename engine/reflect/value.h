#pragma once
// The constant argument of a bound operation (event lists, buttons, animation events).
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

// Enum: a value of a reflected enum, named in data; `i` holds the value, `s` its name.
enum class ArgKind { None, Bool, Int, Float, String, Object, Asset, Enum };

struct Value {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Ref<Object> object;
  // Asset: the content path is `s`; the asset loaded as `assetType`.
  const std::type_info* assetType = nullptr;
  std::shared_ptr<void> asset;

  static Value None() { return {}; }
  static Value Bool(bool v) { Value x; x.kind = ArgKind::Bool; x.b = v; return x; }
  static Value Int(int v) { Value x; x.kind = ArgKind::Int; x.i = v; return x; }
  static Value Float(float v) { Value x; x.kind = ArgKind::Float; x.f = v; return x; }
  static Value String(std::string v) { Value x; x.kind = ArgKind::String; x.s = std::move(v); return x; }
  static Value FromObject(Object* o) { Value x; x.kind = ArgKind::Object; x.object = Ref<Object>(o); return x; }
  static Value Enum(int v, std::string name) {
    Value x;
    x.kind = ArgKind::Enum;
    x.i = v;
    x.s = std::move(name);
    return x;
  }
  static Value Asset(std::string path, const std::type_info* type, std::shared_ptr<void> a) {
    Value x;
    x.kind = ArgKind::Asset;
    x.s = std::move(path);
    x.assetType = type;
    x.asset = std::move(a);
    return x;
  }
};

const char* ArgKindName(ArgKind kind);

}  // namespace engine
