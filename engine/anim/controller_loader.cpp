// Reads controller files. Every name in a file (parameters, clips, states, bones) is
// resolved here, once; a bad file throws DataError naming the file and the place.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <initializer_list>
#include <set>

#include "engine/anim/animator_controller.h"
#include "engine/anim/human_bones.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"

namespace engine {

namespace {

using PT = AnimatorControllerParameterType;

// Fills one controller from one document. Names become indices into the controller's lists as they
// are met, so each list must be complete before something refers to it: parameters and clips come
// first, then the states of all layers, then motions, transitions and masks. Event assets wait
// until the end. The reader keeps a reference to the controller, which has to outlive it.
class ControllerReader {
 public:
  ControllerReader(AnimatorController& c, std::string file) : c_(c), file_(std::move(file)) {}

  void Read(const Json& doc) {
    Expect(doc.is_object(), "", "the document must be an object");
    Keys(doc, "", {"parameters", "clips", "layers", "comment"});
    // Each optional key is tested with contains before it is indexed, because a const Json may not
    // be indexed by a key it lacks.
    if (doc.contains("parameters")) ReadParameters(doc["parameters"]);
    if (doc.contains("clips")) ReadClips(doc["clips"]);
    Expect(doc.contains("layers") && doc["layers"].is_array() && !doc["layers"].empty(), "",
           "\"layers\" must be a non-empty list");
    // States first, so that transitions may name states declared later.
    for (size_t i = 0; i < doc["layers"].size(); ++i) DeclareLayer(doc["layers"][i], i);
    // The index fits both lists, since DeclareLayer appends exactly one layer per entry or throws.
    for (size_t i = 0; i < doc["layers"].size(); ++i) FillLayer(doc["layers"][i], c_.layers[i]);
    // Has to run before the sort below: the noted assets point at events by their index in file
    // order, and sorting would put arguments on the wrong events.
    LoadEventAssets();
    // The sort is stable, so events at the same time keep the order they have in the file.
    for (AnimationClip& clip : c_.clips)
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Sized only now, when the clips have added all their bones. One clip with position keys is
    // enough to mark a bone.
    c_.positionKeyed.assign(c_.bones.size(), false);
    for (const AnimationClip& clip : c_.clips)
      for (const BoneTrack& t : clip.tracks)
        if (!t.position.empty()) c_.positionKeyed[t.bone] = true;
  }

 private:
  // Joins the parts as "file: where: what", and an empty place drops the middle part. It never
  // returns, so callers may use a looked-up index right after the test that calls it.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw DataError(file_ + (where.empty() ? "" : ": " + where) + ": " + what);
  }
  // The message strings are built even when the check passes, so an expression used in them must
  // be valid in both cases. Where it would not be worth building, callers test first and call
  // Fail.
  void Expect(bool ok, const std::string& where, const std::string& what) const {
    if (!ok) Fail(where, what);
  }
  // An unknown key is an error and not ignored. Otherwise a misspelt "lenght" would leave the clip
  // at its default length without a word. A new key in the format has to be added to the matching
  // list here too.
  void Keys(const Json& o, const std::string& where, std::initializer_list<const char*> allowed) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known |= it.key() == a;
      if (!known) Fail(where, "unknown key \"" + it.key() + "\"");
    }
  }
  // The fallback stands in for an absent key only; a key that is present with the wrong kind of
  // value fails.
  float Number(const Json& o, const char* key, float fallback, const std::string& where) const {
    if (!o.contains(key)) return fallback;
    Expect(o[key].is_number(), where, std::string("\"") + key + "\" must be a number");
    return Float(o[key], where);
  }
  // A number that fits a float (a larger one would come through as an infinity).
  float Float(const Json& j, const std::string& where) const {
    // The comparison is made as a double, before narrowing: 1e39 is a valid double but lies above
    // the largest float, about 3.4e38.
    Expect(j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max(), where,
           "the number " + j.dump() + " is out of range");
    return j.get<float>();
  }
  bool Flag(const Json& o, const char* key, bool fallback, const std::string& where) const {
    if (!o.contains(key)) return fallback;
    Expect(o[key].is_boolean(), where, std::string("\"") + key + "\" must be true or false");
    return o[key].get<bool>();
  }
  // Has no fallback: a missing key, another kind of value and an empty string fail alike. For an
  // optional text the caller tests contains first.
  std::string Text(const Json& o, const char* key, const std::string& where) const {
    Expect(o.contains(key) && o[key].is_string() && !o[key].get<std::string>().empty(), where,
           std::string("\"") + key + "\" must be a non-empty string");
    return o[key].get<std::string>();
  }
  Vec3 Vector3(const Json& j, const std::string& where) const {
    Expect(j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number(), where,
           "expected [x, y, z]");
    return {Float(j[0], where), Float(j[1], where), Float(j[2], where)};
  }
  // Never returns -1, so the result can index the parameter list directly.
  int Parameter(const std::string& name, const std::string& where) const {
    int p = c_.FindParameter(name);
    if (p < 0) Fail(where, "no parameter named \"" + name + "\"");
    return p;
  }

  // An event argument still to be loaded. It holds indices and not pointers, because the lists of
  // clips and events are still growing when it is noted, and growth moves their elements.
  struct EventAsset {
    size_t clip, event, listed;  // the clip, the event in the clip, its place in the file's list
    std::string kind, path;
  };

  // Follows nested blend trees down to their clips. The motions must have been filled in by
  // FillLayer; before that, each state holds a clip index of -1 and nothing matches.
  static bool Plays(const Motion& m, int clip) {
    if (m.kind == Motion::Kind::Clip) return m.clip == clip;
    for (const BlendChild& c : m.children)
      if (Plays(c.motion, clip)) return true;
    return false;
  }
  // Where an event of the clip is reported: the first state that plays the clip.
  std::string EventPlace(const EventAsset& a) const {
    std::string clip = "clip \"" + c_.clips[a.clip].name + "\"";
    // While place still equals the clip's own text no state has been found, so the first match in
    // layer order stays. A result reads: layer "Base Layer": state "Walk" (clip "walk"): events[0]
    // "Step". A clip that no state plays is reported by its name alone.
    std::string place = clip;
    for (const AnimatorLayer& l : c_.layers)
      for (const AnimatorState& st : l.states)
        if (place == clip && Plays(st.motion, static_cast<int>(a.clip)))
          place = "layer \"" + l.name + "\": state \"" + st.name + "\" (" + clip + ")";
    return place + ": events[" + std::to_string(a.listed) + "] \"" + c_.clips[a.clip].events[a.event].functionName +
           "\"";
  }
  void LoadEventAssets() {
    for (const EventAsset& a : assets_) {
      std::string where = EventPlace(a);
      // The handler for UnexpectedValueError stands before the general one so that this kind
      // passes through unchanged, while other failures are reported with the event's place.
      try {
        AssetLoaders::Untyped u = AssetLoaders::LoadKind(a.kind, a.path);
        c_.clips[a.clip].events[a.event].argument = Value::Asset(a.path, u.type, std::move(u.asset));
      } catch (const UnexpectedValueError&) {
        throw;  // a check the asset's own loader lacks; kept apart for the fuzz target
      } catch (const std::exception& ex) {
        Fail(where, "argument " + a.kind + " \"" + a.path + "\": " + ex.what());
      }
    }
  }

  void ReadParameters(const Json& list) {
    Expect(list.is_array(), "parameters", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& p = list[i];
      std::string where = "parameters[" + std::to_string(i) + "]";
      Expect(p.is_object(), where, "must be an object");
      Keys(p, where, {"name", "type", "default"});
      AnimatorControllerParameter param;
      // From here on messages name the parameter and no longer its position in the list.
      param.name = Text(p, "name", where);
      where = "parameter \"" + param.name + "\"";
      // The parameter is not yet in the list at this point, so a match can only be an earlier one.
      Expect(c_.FindParameter(param.name) < 0, where, "declared twice");
      std::string type = Text(p, "type", where);
      if (type == "Float") param.type = PT::Float;
      else if (type == "Int") param.type = PT::Int;
      else if (type == "Bool") param.type = PT::Bool;
      else if (type == "Trigger") param.type = PT::Trigger;
      else Fail(where, "type \"" + type + "\" is not one of Float, Int, Bool, Trigger");
      // Without this key the value starts at 0 or false, as the struct's initialisers set it.
      if (p.contains("default")) {
        const Json& d = p["default"];
        switch (param.type) {
          case PT::Float:
            Expect(d.is_number(), where, "the default must be a number");
            param.defaultFloat = Float(d, where);
            break;
          case PT::Int:
            // A number written as 2.0 is refused, since Json stores it as floating point. The
            // range is compared as a double, which holds each int exactly; a larger number would
            // otherwise be cut down by get<int>.
            Expect(d.is_number_integer() && d.get<double>() >= INT_MIN && d.get<double>() <= INT_MAX, where,
                   "the default must be a whole number");
            param.defaultInt = d.get<int>();
            break;
          case PT::Bool:
            Expect(d.is_boolean(), where, "the default must be true or false");
            param.defaultBool = d.get<bool>();
            break;
          // Needs no break, because Fail does not return.
          case PT::Trigger: Fail(where, "a trigger has no default");
        }
      }
      c_.parameters.push_back(std::move(param));
    }
  }

  // Gives a bone its index the first time a clip names it and the same index afterwards, so all
  // clips of the controller share one numbering. Indices stay valid because bones are only
  // appended.
  int Bone(const std::string& name) {
    int b = c_.FindBone(name);
    if (b >= 0) return b;
    c_.bones.push_back(name);
    return static_cast<int>(c_.bones.size()) - 1;
  }

  // Besides the shape of each key this checks the order that sampling relies on: times strictly
  // increase, which leaves a gap above zero between neighbours. Times 0, 0.5, 0.5 fail at the
  // third key, reported as [2]. A first key after 0 or a last key before 1 is accepted.
  std::vector<BoneKey> Keys(const Json& keys, const std::string& where) {
    Expect(keys.is_array() && !keys.empty(), where, "expected a non-empty list of [time, [x, y, z]] keys");
    std::vector<BoneKey> out;
    for (size_t i = 0; i < keys.size(); ++i) {
      const Json& k = keys[i];
      std::string w = where + "[" + std::to_string(i) + "]";
      Expect(k.is_array() && k.size() == 2 && k[0].is_number(), w, "expected [time, [x, y, z]]");
      BoneKey key{Float(k[0], w), Vector3(k[1], w)};
      Expect(key.time >= 0 && key.time <= 1, w, "key times are normalised, 0 to 1");
      Expect(out.empty() || key.time > out.back().time, w, "key times must increase");
      out.push_back(key);
    }
    return out;
  }

  static Value EventArgument(const Json& a) {
    if (a.is_null()) return Value::None();
    if (a.is_boolean()) return Value::Bool(a.get<bool>());
    // The integer test must come before is_number, which is true for integers as well: 2 becomes
    // an Int, 2.5 a Float.
    if (a.is_number_integer()) return Value::Int(a.get<int>());
    if (a.is_number()) return Value::Float(static_cast<float>(a.get<double>()));
    // What remains is a string, because the caller has already refused lists and handled objects
    // as assets.
    return Value::String(a.get<std::string>());
  }

  void ReadClips(const Json& clips) {
    Expect(clips.is_object(), "clips", "must be an object of clips by name");
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      const Json& j = it.value();
      std::string where = "clip \"" + it.key() + "\"";
      Expect(!it.key().empty(), "clips", "a clip needs a name");
      Expect(j.is_object(), where, "must be an object");
      Keys(j, where, {"length", "loop", "rootMotion", "bones", "properties", "events", "comment"});
      AnimationClip clip;
      clip.name = it.key();
      clip.length = Number(j, "length", 1, where);
      Expect(clip.length > 0 && std::isfinite(clip.length), where, "\"length\" must be above 0 seconds");
      // A clip loops unless the file says otherwise.
      clip.loop = Flag(j, "loop", true, where);
      if (j.contains("rootMotion")) {
        const Json& r = j["rootMotion"];
        Expect(r.is_object(), where + ": rootMotion", "must be an object");
        Keys(r, where + ": rootMotion", {"velocity", "yaw"});
        if (r.contains("velocity")) clip.rootVelocity = Vector3(r["velocity"], where + ": rootMotion.velocity");
        clip.rootYawSpeed = Number(r, "yaw", 0, where + ": rootMotion");
      }
      if (j.contains("bones")) {
        const Json& bones = j["bones"];
        Expect(bones.is_object(), where + ": bones", "must be an object of tracks by bone name");
        for (auto b = bones.begin(); b != bones.end(); ++b) {
          std::string w = where + ": bone \"" + b.key() + "\"";
          BoneTrack track;
          // Adds the bone to the controller if it is new, which is why layer masks can be sized
          // only after all clips are read.
          track.bone = Bone(b.key());
          // A plain list is the short form for a bone with rotation keys alone; position keys need
          // the object form.
          if (b.value().is_array()) {
            track.rotation = Keys(b.value(), w);
          } else {
            Expect(b.value().is_object(), w, "expected a list of rotation keys or {\"rotation\", \"position\"}");
            Keys(b.value(), w, {"rotation", "position"});
            if (b.value().contains("rotation")) track.rotation = Keys(b.value()["rotation"], w + ".rotation");
            if (b.value().contains("position")) track.position = Keys(b.value()["position"], w + ".position");
          }
          clip.tracks.push_back(std::move(track));
        }
      }
      if (j.contains("properties")) ReadProperties(j["properties"], where, clip);
      if (j.contains("events")) {
        const Json& events = j["events"];
        Expect(events.is_array(), where + ": events", "must be a list");
        for (size_t i = 0; i < events.size(); ++i) {
          const Json& e = events[i];
          std::string w = where + ": events[" + std::to_string(i) + "]";
          Expect(e.is_object(), w, "must be an object");
          Keys(e, w, {"time", "function", "argument"});
          AnimationEvent ev;
          ev.time = Number(e, "time", 0, w);
          Expect(ev.time >= 0 && ev.time <= 1, w, "\"time\" is normalised, 0 to 1");
          ev.functionName = Text(e, "function", w);
          if (e.contains("argument") && e["argument"].is_object()) {
            // An asset, named by kind and content path; loaded once every state is known,
            // so that a bad one is reported with the state that plays it.
            const Json& a = e["argument"];
            Keys(a, w + ": argument", {"kind", "path"});
            // Both sizes are the indices the clip and the event are about to get, since each is
            // appended further down. Appending either one earlier would make the noted index point
            // one too far.
            assets_.push_back({c_.clips.size(), clip.events.size(), i, Text(a, "kind", w + ": argument"),
                               Text(a, "path", w + ": argument")});
          } else if (e.contains("argument")) {
            const Json& a = e["argument"];
            Expect(a.is_null() || a.is_boolean() || a.is_number() || a.is_string(), w,
                   "\"argument\" must be a bool, a number, a string or an asset {\"kind\", \"path\"}");
            Expect(!a.is_number() || std::fabs(a.get<double>()) <= std::numeric_limits<float>::max(), w,
                   "\"argument\" is out of range");
            ev.argument = EventArgument(a);
          }
          clip.events.push_back(std::move(ev));
        }
      }
      c_.clips.push_back(std::move(clip));
    }
  }

  // "properties": [{"path": "Top", "component": "RectTransform", "field": "anchoredPosition.y",
  //                 "keys": [[0, 0], [1, 80]]}]: numbers keyed on components, checked against the
  // registered type (its field must write a number, or a list holding the element named).
  void ReadProperties(const Json& list, const std::string& clipWhere, AnimationClip& clip) {
    Expect(list.is_array(), clipWhere + ": properties", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& p = list[i];
      std::string w = clipWhere + ": properties[" + std::to_string(i) + "]";
      Expect(p.is_object(), w, "must be an object");
      Keys(p, w, {"path", "component", "field", "keys"});
      PropertyTrack track;
      // A missing or empty path means the animator's own object; PropertyComponent then uses its
      // transform directly.
      if (p.contains("path")) {
        Expect(p["path"].is_string(), w, "\"path\" must be a string");
        track.path = p["path"].get<std::string>();
      }
      track.component = Text(p, "component", w);
      std::string field = Text(p, "field", w);
      w += " " + track.component + "." + field;
      // Splits at the first dot: "anchoredPosition.y" becomes field "anchoredPosition" with
      // element 1. With a second dot the rest, such as "y.z", matches no element name and is
      // refused.
      if (size_t dot = field.find('.'); dot != std::string::npos) {
        static const std::string kElements[] = {"x", "y", "z", "w", "r", "g", "b", "a"};
        std::string e = field.substr(dot + 1);
        // The colour letters repeat the indices of x, y, z, w: "g" stands at 5, and 5 % 4 gives
        // element 1. A suffix that matches none leaves the element negative, which the next check
        // reports.
        for (int k = 0; k < 8; ++k)
          if (e == kElements[k]) track.element = k % 4;
        Expect(track.element >= 0, w, "\"" + e + "\" is not one of x, y, z, w, r, g, b, a");
        field = field.substr(0, dot);
      }
      track.field = field;
      // Runs before the keys are read, so a wrong component or field is reported ahead of a fault
      // in its keys.
      CheckProperty(track, w);
      Expect(p.contains("keys") && p["keys"].is_array() && !p["keys"].empty(), w,
             "expected a non-empty list of [time, value] keys");
      for (size_t k = 0; k < p["keys"].size(); ++k) {
        const Json& key = p["keys"][k];
        std::string kw = w + ": keys[" + std::to_string(k) + "]";
        Expect(key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number(), kw,
               "expected [time, value]");
        PropertyKey pk{Float(key[0], kw), Float(key[1], kw)};
        Expect(pk.time >= 0 && pk.time <= 1, kw, "key times are normalised, 0 to 1");
        // Equal times are refused too, as for bone keys.
        Expect(track.keys.empty() || pk.time > track.keys.back().time, kw, "key times must increase");
        track.keys.push_back(pk);
      }
      clip.properties.push_back(std::move(track));
    }
  }
  void CheckProperty(const PropertyTrack& track, const std::string& where) const {
    const TypeInfo* type = TypeRegistry::Get().Find(track.component);
    Expect(type && type->isComponent, where, "no component type named \"" + track.component + "\"");
    const FieldInfo* f = type->FindField(track.field);
    Expect(f != nullptr, where, track.component + " has no field \"" + track.field + "\"");
    // What the field holds, read from a fresh component of the type.
    Json sample;
    // A type without a create function leaves the sample null, which is neither a number nor a
    // list, so the track is refused below.
    if (type->create) {
      struct NoRefs : WriteContext {
        Json RefFor(const Object*) override { return nullptr; }
      } ctx;
      // The probe shows what the field writes when it holds its default value. It belongs to no
      // object and is destroyed at the end of this block.
      std::unique_ptr<Component> probe = type->create();
      sample = f->write(static_cast<void*>(probe.get()), ctx);
    }
    // A list of two numbers accepts element 1 (".y") but not element 2 (".z"). Without an element
    // the field itself must be a number, so a vector field has to name one.
    bool fits = track.element < 0 ? sample.is_number()
                                  : sample.is_array() && static_cast<int>(sample.size()) > track.element &&
                                        sample[static_cast<size_t>(track.element)].is_number();
    Expect(fits, where, track.element < 0 ? "the field is not a number" : "the field has no such element");
  }

  void DeclareLayer(const Json& l, size_t index) {
    std::string where = "layers[" + std::to_string(index) + "]";
    Expect(l.is_object(), where, "must be an object");
    Keys(l, where, {"name", "weight", "blending", "ikPass", "defaultState", "mask", "states", "anyState", "comment"});
    AnimatorLayer layer;
    layer.name = Text(l, "name", where);
    where = "layer \"" + layer.name + "\"";
    Expect(c_.FindLayer(layer.name) < 0, where, "declared twice");
    // The first layer weighs 1 whatever its "weight" says; the value is not even read. Other
    // layers start at 0 when they give none, and 1.5 becomes 1.
    layer.defaultWeight = index == 0 ? 1.0f : math::Clamp01(Number(l, "weight", 0, where));
    // The first layer takes part in the IK pass unless it opts out, the others only when they ask
    // for it.
    layer.ikPass = Flag(l, "ikPass", index == 0, where);
    if (l.contains("blending")) {
      std::string b = Text(l, "blending", where);
      if (b == "Override") layer.blending = AnimatorLayerBlending::Override;
      else if (b == "Additive") layer.blending = AnimatorLayerBlending::Additive;
      else Fail(where, "blending \"" + b + "\" is not one of Override, Additive");
    }
    Expect(l.contains("states") && l["states"].is_array() && !l["states"].empty(), where,
           "\"states\" must be a non-empty list");
    for (size_t i = 0; i < l["states"].size(); ++i) {
      const Json& s = l["states"][i];
      std::string w = where + ": states[" + std::to_string(i) + "]";
      Expect(s.is_object(), w, "must be an object");
      AnimatorState state;
      state.name = Text(s, "name", w);
      // The dot is kept for the "Layer.State" form, in which a state can also be looked up.
      Expect(state.name.find('.') == std::string::npos, w, "a state name may not hold '.'");
      // Searches the layer being built, which holds the states before this one.
      Expect(layer.FindState(state.name) < 0, where + ": state \"" + state.name + "\"", "declared twice");
      state.nameHash = AnimatorStringToHash(state.name);
      state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
      layer.states.push_back(std::move(state));
    }
    // The first state in the list is the default one unless the file names another.
    layer.defaultState = 0;
    if (l.contains("defaultState")) {
      std::string d = Text(l, "defaultState", where);
      layer.defaultState = layer.FindState(d);
      if (layer.defaultState < 0) Fail(where, "default state \"" + d + "\" is not a state of this layer");
    }
    // At this point the states have names and hashes but no motions or transitions, and the layer
    // has no mask. FillLayer adds them once all layers are declared.
    c_.layers.push_back(std::move(layer));
  }

  Motion ReadMotion(const Json& m, const std::string& where, int depth) {
    // A state's own motion has depth 0, so there can be eight levels at most, the clip name at the
    // bottom included. The limit also bounds the recursion of Plays and MarkBones, which walk the
    // same trees.
    Expect(depth < 8, where, "blend trees nest too deep");
    Motion motion;
    if (m.is_string()) {
      motion.kind = Motion::Kind::Clip;
      motion.clip = c_.FindClip(m.get<std::string>());
      if (motion.clip < 0) Fail(where, "no clip named \"" + m.get<std::string>() + "\"");
      return motion;
    }
    Expect(m.is_object(), where, "a motion is a clip name or a blend tree object");
    Keys(m, where, {"blend", "parameter", "parameters", "children"});
    std::string kind = Text(m, "blend", where);
    // Returns the index of a blend parameter. An Int is accepted beside a Float because the
    // animator reads it as a float value when blending; a Bool or a Trigger has no position on a
    // blend axis.
    auto floatParameter = [&](const Json& name) {
      Expect(name.is_string(), where, "a blend parameter is named by a string");
      int p = Parameter(name.get<std::string>(), where);
      Expect(c_.parameters[p].type == PT::Float || c_.parameters[p].type == PT::Int, where,
             "blend parameter \"" + name.get<std::string>() + "\" must be a Float or Int");
      return p;
    };
    if (kind == "1D") {
      motion.kind = Motion::Kind::Blend1D;
      Expect(m.contains("parameter"), where, "a 1D blend tree needs \"parameter\"");
      motion.parameterX = floatParameter(m["parameter"]);
    } else if (kind == "2D") {
      motion.kind = Motion::Kind::Blend2D;
      Expect(m.contains("parameters") && m["parameters"].is_array() && m["parameters"].size() == 2, where,
             "a 2D blend tree needs \"parameters\": [x, y]");
      motion.parameterX = floatParameter(m["parameters"][0]);
      motion.parameterY = floatParameter(m["parameters"][1]);
    } else {
      Fail(where, "blend \"" + kind + "\" is not one of 1D, 2D");
    }
    Expect(m.contains("children") && m["children"].is_array() && !m["children"].empty(), where,
           "\"children\" must be a non-empty list");
    for (size_t i = 0; i < m["children"].size(); ++i) {
      const Json& c = m["children"][i];
      std::string w = where + ".children[" + std::to_string(i) + "]";
      Expect(c.is_object() && c.contains("motion"), w, "a child is {\"motion\", \"threshold\" or \"position\"}");
      Keys(c, w, {"motion", "threshold", "position"});
      BlendChild child;
      // The child's place in messages grows with the nesting, for example
      // "motion.children[1].children[0]".
      child.motion = ReadMotion(c["motion"], w, depth + 1);
      if (motion.kind == Motion::Kind::Blend1D) {
        Expect(c.contains("threshold"), w, "a 1D child needs \"threshold\"");
        child.threshold = Number(c, "threshold", 0, w);
      } else {
        // A missing position becomes a null value, kept alive by the const reference, and then
        // fails the same check as a malformed one.
        const Json& p = c.contains("position") ? c["position"] : Json();
        Expect(p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number(), w,
               "a 2D child needs \"position\": [x, y]");
        child.position = {Float(p[0], w), Float(p[1], w)};
        // Children at one point would have no distance between them to blend over. The check
        // compares with the earlier children, so each pair is looked at once.
        for (const BlendChild& other : motion.children)
          Expect(other.position != child.position, w, "two children share a position");
      }
      motion.children.push_back(std::move(child));
    }
    // The file may list children in any order: thresholds 1, 0, 0.5 become 0, 0.5, 1. Equal
    // thresholds are allowed and keep their file order, as the sort is stable.
    if (motion.kind == Motion::Kind::Blend1D)
      std::stable_sort(motion.children.begin(), motion.children.end(),
                       [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    return motion;
  }

  AnimatorTransition ReadTransition(const Json& t, const AnimatorLayer& layer, const std::string& where,
                                    bool fromAny) {
    Expect(t.is_object(), where, "must be an object");
    Keys(t, where, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
    AnimatorTransition tr;
    std::string to = Text(t, "to", where);
    // Looks in this layer alone, so a transition cannot lead into another layer. The destination
    // may be the state the transition belongs to.
    tr.destination = layer.FindState(to);
    if (tr.destination < 0) Fail(where, "no state named \"" + to + "\" in layer \"" + layer.name + "\"");
    // The key's presence counts, not its value: "exitTime": 0 sets an exit time of 0, while
    // leaving it out sets none. There is no upper limit, because normalised time keeps growing
    // past 1.
    if (t.contains("exitTime")) {
      tr.hasExitTime = true;
      tr.exitTime = Number(t, "exitTime", 0, where);
      Expect(tr.exitTime >= 0, where, "\"exitTime\" may not be negative");
    }
    // A duration of 0, also the default, is a cut without a cross-fade.
    tr.duration = Number(t, "duration", 0, where);
    Expect(tr.duration >= 0, where, "\"duration\" may not be negative");
    tr.offset = Number(t, "offset", 0, where);
    Expect(tr.offset >= 0 && tr.offset <= 1, where, "\"offset\" is normalised, 0 to 1");
    tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", true, where);
    if (t.contains("conditions")) {
      const Json& list = t["conditions"];
      Expect(list.is_array(), where, "\"conditions\" must be a list");
      for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string w = where + ": conditions[" + std::to_string(i) + "]";
        Expect(c.is_object(), w, "must be an object");
        Keys(c, w, {"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        cond.parameter = Parameter(Text(c, "parameter", w), w);
        PT type = c_.parameters[cond.parameter].type;
        bool boolish = type == PT::Bool || type == PT::Trigger;
        // A Bool or Trigger condition may leave out the mode and means If. For a Float or Int the
        // empty text matches no mode and ends in Fail, so a numeric comparison is always spelled
        // out.
        std::string mode = c.contains("mode") ? Text(c, "mode", w) : (boolish ? "If" : "");
        // "Trigger" is stored as If. The text is kept so that the check further down can still
        // refuse it for a plain Bool.
        if (mode == "If" || mode == "Trigger") cond.mode = AnimatorConditionMode::If;
        else if (mode == "IfNot") cond.mode = AnimatorConditionMode::IfNot;
        else if (mode == "Greater") cond.mode = AnimatorConditionMode::Greater;
        else if (mode == "Less") cond.mode = AnimatorConditionMode::Less;
        else if (mode == "Equals") cond.mode = AnimatorConditionMode::Equals;
        else if (mode == "NotEqual") cond.mode = AnimatorConditionMode::NotEqual;
        else Fail(w, "mode \"" + mode + "\" is not one of If, IfNot, Trigger, Greater, Less, Equals, NotEqual");
        // If and IfNot go with Bool and Trigger, the four comparisons with Float and Int. Greater
        // on a Bool is refused, and so is If on a Float.
        bool wantsBool = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        Expect(wantsBool == boolish, w,
               "mode \"" + mode + "\" does not fit parameter \"" + c_.parameters[cond.parameter].name + "\"");
        Expect(!(mode == "Trigger" && type != PT::Trigger), w, "mode Trigger needs a trigger parameter");
        // A threshold given beside If or IfNot is accepted but not read.
        if (!wantsBool) {
          Expect(c.contains("threshold"), w, "mode \"" + mode + "\" needs \"threshold\"");
          cond.threshold = Number(c, "threshold", 0, w);
        }
        tr.conditions.push_back(cond);
      }
    }
    // Without conditions or an exit time it would fire on every update.
    Expect(tr.hasExitTime || !tr.conditions.empty(), where, "a transition needs conditions or an exit time");
    // Stricter than the check before it: an exit time alone is enough for a transition of one
    // state, but not for one that may start from any state, because exit time is measured on a
    // particular source state.
    Expect(!(fromAny && tr.conditions.empty()), where, "an Any State transition needs conditions");
    return tr;
  }

  void FillLayer(const Json& l, AnimatorLayer& layer) {
    std::string where = "layer \"" + layer.name + "\"";
    for (size_t i = 0; i < layer.states.size(); ++i) {
      // DeclareLayer added the states in file order, so the same index gives the entry and its
      // state.
      const Json& s = l["states"][i];
      AnimatorState& state = layer.states[i];
      std::string w = where + ": state \"" + state.name + "\"";
      // The keys of a state are checked here and not in DeclareLayer, which reads just the name.
      Keys(s, w, {"name", "motion", "speed", "speedParameter", "transitions", "comment"});
      Expect(s.contains("motion"), w, "a state needs \"motion\" (a clip name or a blend tree)");
      state.motion = ReadMotion(s["motion"], w + ": motion", 0);
      state.speed = Number(s, "speed", 1, w);
      if (s.contains("speedParameter")) {
        std::string p = Text(s, "speedParameter", w);
        state.speedParameter = Parameter(p, w);
        // Unlike a blend parameter, this one may not be an Int.
        Expect(c_.parameters[state.speedParameter].type == PT::Float, w, "the speed parameter must be a Float");
      }
      if (s.contains("transitions")) {
        Expect(s["transitions"].is_array(), w, "\"transitions\" must be a list");
        for (size_t t = 0; t < s["transitions"].size(); ++t)
          state.transitions.push_back(
              ReadTransition(s["transitions"][t], layer, w + ": transitions[" + std::to_string(t) + "]", false));
      }
    }
    if (l.contains("anyState")) {
      Expect(l["anyState"].is_array(), where, "\"anyState\" must be a list");
      for (size_t t = 0; t < l["anyState"].size(); ++t)
        layer.anyStateTransitions.push_back(
            ReadTransition(l["anyState"][t], layer, where + ": anyState[" + std::to_string(t) + "]", true));
    }
    // One entry per bone of the controller. Bones are added by ReadClips alone, so the list no
    // longer grows and its indices fit the mask.
    layer.mask.assign(c_.bones.size(), false);
    if (l.contains("mask")) {
      const Json& m = l["mask"];
      Expect(m.is_array(), where, "\"mask\" must be a list of bone names");
      for (const Json& b : m) {
        Expect(b.is_string(), where, "\"mask\" must be a list of bone names");
        int i = c_.FindBone(b.get<std::string>());
        // A bone no clip keys is still a real bone; only an unknown humanoid name is a typo.
        if (i < 0 && !HumanBoneFromName(b.get<std::string>()))
          Fail(where, "mask bone \"" + b.get<std::string>() + "\" is keyed by no clip");
        // A humanoid bone that no clip keys has no index, hence no mask entry, and is passed over.
        if (i >= 0) layer.mask[i] = true;
      }
    } else {
      // Without a "mask" the layer writes the bones its own states can move, not all bones of the
      // controller. An empty list is different: it leaves the mask all false.
      for (const AnimatorState& s : layer.states) MarkBones(s.motion, layer.mask);
    }
  }

  // Adds to what is already marked, so the result is the union over all clips of a tree. A bone
  // keyed by one child alone is marked, whatever weight that child has at run time.
  void MarkBones(const Motion& m, std::vector<bool>& mask) const {
    if (m.kind == Motion::Kind::Clip) {
      for (const BoneTrack& t : c_.clips[m.clip].tracks) mask[t.bone] = true;
      return;
    }
    for (const BlendChild& c : m.children) MarkBones(c.motion, mask);
  }

  AnimatorController& c_;
  std::vector<EventAsset> assets_;
  std::string file_;
};

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& fileName) {
  auto c = std::make_shared<AnimatorController>();
  c->path = fileName;
  const Json doc = SceneBuilder::Parse(text, fileName);
  // The reader lives for this call only. If it throws, the half-filled controller is released with
  // c and no caller receives it; the result is handed out only after the whole document has been
  // read.
  RefuseUnexpectedValues(fileName, [&] { ControllerReader(*c, fileName).Read(doc); });
  return c;
}

// The content path serves twice, to find the text and as the file name in messages. It also ends
// up in the controller's path.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& contentPath) {
  return Parse(Content::ReadText(contentPath), contentPath);
}

}  // namespace engine
