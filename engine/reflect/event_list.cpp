/*
 * Runs configured calls by name through the type registry, and reads and writes them as JSON.
 * Reading checks each call's type, operation, component and argument, so types and enum names must
 * be registered before a list is loaded. ReadOperationArgument turns the constant into a Value
 * whose kind later selects the overload in TypeRegistry::Call. Invoke looks the component up
 * afresh on each run and passes over what it no longer finds.
 */
#include "engine/reflect/event_list.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void EventList::Invoke() const {
  // Copies, so that a call may change this list (a button that removes its own handlers).
  std::vector<EventCall> persistent = calls;
  auto listeners = listeners_;
  TypeRegistry& registry = TypeRegistry::Get();
  for (const EventCall& call : persistent) {
    // Looked up when the call's turn comes, so a target that an earlier call of this run removed
    // is skipped too.
    GameObject* go = call.target.get();
    if (!go) continue;
    Object* target = go;
    if (call.component != "GameObject") {
      target = registry.FindComponent(*go, call.component);
      if (!target) continue;
    }
    // The result is dropped: when no overload takes this kind of argument, nothing runs and the
    // next call follows.
    registry.Call(*target, call.method, call.argument);
  }
  for (auto& [id, fn] : listeners)
    if (fn) fn();
}

EventList::ListenerId EventList::AddListener(std::function<void()> listener) {
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove somebody
  // else's listener.
  ListenerId id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void EventList::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void EventList::RemoveAllListeners() { listeners_.clear(); }

// Whether a constant of this JSON kind can be the argument of an operation taking `kind`.
static bool ArgumentFits(ArgKind kind, const Json& arg) {
  // Float accepts whole numbers too, but Int refuses 2.0, which JSON holds as a float. With an int
  // and a float overload, 2.0 goes to the float one and 2 to whichever is listed first.
  switch (kind) {
    case ArgKind::None: return arg.is_null();
    case ArgKind::Bool: return arg.is_boolean();
    case ArgKind::Int: return arg.is_number_integer();
    case ArgKind::Float: return arg.is_number();
    case ArgKind::String:
    case ArgKind::Enum: return arg.is_string();
    case ArgKind::Object: return arg.is_null() || arg.is_object();
    case ArgKind::Asset: return arg.is_null() || arg.is_string();
  }
  return false;
}

Value ReadOperationArgument(const TypeInfo& type, const std::string& method, const Json& arg, ReadContext& ctx) {
  std::vector<const MethodInfo*> overloads = type.FindMethods(method);
  if (overloads.empty()) throw FieldError(type.name + " has no operation '" + method + "'");
  const std::string& typeName = type.name;
  Value out;
  // Of several overloads, the first whose kind of argument the constant can be.
  const MethodInfo* m = overloads.front();
  // With one overload, or when none fits, m stays the first one and the switch below reports the
  // mismatch against it.
  if (overloads.size() > 1)
    for (const MethodInfo* o : overloads)
      if (ArgumentFits(o->arg, arg)) {
        m = o;
        break;
      }
  auto mismatch = [&] {
    return FieldError(typeName + "." + method + " takes " + ArgKindName(m->arg) + ", got " +
                      JsonKind(arg));
  };
  switch (m->arg) {
    case ArgKind::None:
      if (!arg.is_null()) throw mismatch();
      break;
    case ArgKind::Bool:
      if (!arg.is_boolean()) throw mismatch();
      out = Value::Bool(arg.get<bool>());
      break;
    case ArgKind::Int: {
      int x = 0;
      try {
        // The codec also takes 3.0 as 3. A refusal such as 3.5 is reported as the operation's
        // mismatch instead of the codec's own message.
        Codec<int>::Read(x, arg, ctx);
      } catch (const FieldError&) {
        throw mismatch();
      }
      out = Value::Int(x);
      break;
    }
    case ArgKind::Float:
      if (!arg.is_number()) throw mismatch();
      try {
        out = Value::Float(FloatOf(arg));
      } catch (const FieldError& e) {
        throw FieldError(std::string("argument: ") + e.what());
      }
      break;
    case ArgKind::String:
      if (!arg.is_string()) throw mismatch();
      out = Value::String(arg.get<std::string>());
      break;
    case ArgKind::Enum: {
      if (!arg.is_string()) throw mismatch();
      const std::string name = arg.get<std::string>();
      std::string known;
      bool found = false;
      for (const auto& [n, x] : *m->enumNames) {
        if (n == name) {
          // Both parts are needed: the call uses the number, and Codec<EventList>::Write saves the
          // name.
          out = Value::Enum(x, n);
          found = true;
          break;
        }
        known += (known.empty() ? "" : ", ") + n;
      }
      if (!found)
        throw FieldError(typeName + "." + method + ": '" + name + "' is not one of " +
                         (known.empty() ? "nothing" : known));
      break;
    }
    case ArgKind::Asset:
      if (arg.is_null()) {
        // Null becomes an asset Value without an asset, not None, because Call picks the overload
        // by the argument's kind.
        out = Value::Asset({}, m->assetType, nullptr);
        break;
      }
      if (!arg.is_string()) throw mismatch();
      try {
        out = m->loadAsset(arg.get<std::string>());
      } catch (const std::exception& e) {
        throw FieldError("argument: asset '" + arg.get<std::string>() + "': " + e.what());
      }
      break;
    case ArgKind::Object:
      if (arg.is_null()) {
        out = Value::FromObject(nullptr);
      } else {
        try {
          out = Value::FromObject(ctx.Resolve(arg));
        } catch (const FieldError& e) {
          throw FieldError(std::string("argument: ") + e.what());
        }
      }
      break;
  }
  return out;
}

// {"target": {"ref": "id"}, "component": "Type", "method": "Name", "argument": constant}
void Codec<EventList>::Read(EventList& v, const Json& j, ReadContext& ctx) {
  if (!j.is_array()) throw FieldError("expected a list of calls, got " + JsonKind(j));
  // Filled aside and moved into v at the end, so a list that fails halfway leaves the old calls in
  // place.
  std::vector<EventCall> calls;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& c = j[i];
    std::string where = "[" + std::to_string(i) + "]: ";
    if (!c.is_object() || !c.contains("target") || !c.contains("method"))
      throw FieldError(where + "a call needs a target and a method");
    // A misspelt key such as "arguments" fails here instead of being silently ignored.
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
        throw FieldError(where + "unknown key '" + it.key() + "'");
    EventCall call;
    try {
      Codec<Ref<GameObject>>::Read(call.target, c["target"], ctx);
    } catch (const FieldError& e) {
      throw FieldError(where + "target: " + e.what());
    }
    // Checked before value() below, which would throw the JSON library's own exception on a
    // non-string.
    if (c.contains("component") && !c["component"].is_string())
      throw FieldError(where + "component must be a type name, got " + JsonKind(c["component"]));
    call.component = c.value("component", std::string("GameObject"));
    if (!c["method"].is_string()) throw FieldError(where + "method must be a name");
    call.method = c["method"].get<std::string>();

    const TypeInfo* type = TypeRegistry::Get().Find(call.component);
    if (!type) throw FieldError(where + "unknown component type '" + call.component + "'");
    std::vector<const MethodInfo*> overloads = type->FindMethods(call.method);
    if (overloads.empty()) throw FieldError(where + call.component + " has no operation '" + call.method + "'");
    // A null target is allowed; its type and operation are still checked, but there is no object
    // to search for the component.
    if (call.target && call.component != "GameObject" &&
        !TypeRegistry::Get().FindComponent(*call.target, call.component))
      throw FieldError(where + "object '" + call.target->name + "' has no " + call.component);

    // A missing argument reads as null, which fits an operation without argument, or stands for no
    // object or no asset. The contains() test is required, since [] on a const object must not be
    // given an absent key.
    const Json arg = c.contains("argument") ? c["argument"] : Json();
    try {
      call.argument = ReadOperationArgument(*type, call.method, arg, ctx);
    } catch (const FieldError& e) {
      throw FieldError(where + e.what());
    }
    calls.push_back(std::move(call));
  }
  // Only the persistent calls are replaced; listeners added by code stay.
  v.calls = std::move(calls);
}

Json Codec<EventList>::Write(const EventList& v, WriteContext& ctx) {
  Json a = Json::array();
  for (const EventCall& c : v.calls) {
    Json o = Json::object();
    o["target"] = c.target ? ctx.RefFor(c.target.get()) : Json(nullptr);
    o["component"] = c.component;
    o["method"] = c.method;
    switch (c.argument.kind) {
      // The key is left out, and Read turns its absence back into null.
      case ArgKind::None: break;
      case ArgKind::Bool: o["argument"] = c.argument.b; break;
      case ArgKind::Int: o["argument"] = c.argument.i; break;
      case ArgKind::Float: o["argument"] = c.argument.f; break;
      case ArgKind::String: o["argument"] = c.argument.s; break;
      case ArgKind::Object: o["argument"] = c.argument.object ? ctx.RefFor(c.argument.object.get()) : Json(nullptr); break;
      case ArgKind::Enum: o["argument"] = c.argument.s; break;
      case ArgKind::Asset: o["argument"] = c.argument.s.empty() ? Json(nullptr) : Json(c.argument.s); break;
    }
    a.push_back(o);
  }
  return a;
}

}  // namespace engine
