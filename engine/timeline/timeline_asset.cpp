// Reads timeline files. Every name (track types, controllers, clips, operations, enum values)
// is checked here, once; a bad file throws DataError naming the file and the track.
#include "engine/timeline/timeline_asset.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/reflect/asset.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// Takes the lower of two ramps: for a clip from 2 to 6 with easeIn 1 and easeOut 2, the weight is
// 0.5 at 2.5, 1 at 3.5 and 0.5 at 5. An ease of 0 is left out, which also avoids dividing by it.
float TimelineClip::WeightAt(double t) const {
  double w = 1;
  if (easeIn > 0) w = std::min(w, (t - start) / easeIn);
  if (easeOut > 0) w = std::min(w, (end - t) / easeOut);
  return math::Clamp01(static_cast<float>(w));
}

// A clip holds its start but not its end, so of two clips meeting at 2 the later one is chosen at
// 2. The exception is a clip reaching the timeline's end: with duration 4, a clip from 2 to 4
// still counts at 4, so the held last frame keeps it. Returns -1 in a gap.
int TimelineTrack::ClipAt(double t, double duration) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    const TimelineClip& c = clips[i];
    if (t >= c.start && (t < c.end || (t >= duration && c.end >= duration))) return static_cast<int>(i);
  }
  return -1;
}

// Reshapes the fraction between two keys: 0.5 becomes 0.75 under Deceleration, and 0.25 becomes
// about 0.15 under Harmonic, which starts and ends slowly. Only the input is clamped; what a
// Custom curve returns is passed on as it is.
float TimelineTrack::Ease(float u) const {
  u = math::Clamp01(u);
  switch (interpolation) {
    case TransformInterpolation::Linear: return u;
    case TransformInterpolation::Deceleration: return 1 - (1 - u) * (1 - u);
    case TransformInterpolation::Harmonic: return 0.5f - 0.5f * std::cos(u * 3.14159265358979f);
    case TransformInterpolation::Custom: return curve.Evaluate(u);
  }
  return u;
}

// The two keys around t and how far t lies between them.
static void Between(const std::vector<TransformKey>& keys, double t, size_t& a, size_t& b, float& u) {
  // Needs at least one key and times in order, which TransformKeys checks; Apply skips an empty
  // list before asking for a value.
  a = b = 0;
  u = 0;
  // Outside the keys a and b are the same key, so the value there is constant whatever Ease
  // returns.
  if (keys.size() == 1 || t <= keys.front().time) return;
  if (t >= keys.back().time) {
    a = b = keys.size() - 1;
    return;
  }
  // upper_bound finds the first key later than t; the returns above guarantee one, with another
  // before it. For keys at 0, 2 and 5 and t 3, b is 2, a is 1 and u is 1/3.
  b = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), t,
                                           [](double v, const TransformKey& k) { return v < k.time; }) -
                          keys.begin());
  a = b - 1;
  // The divisor is above zero: key b is later than t and key a is not.
  u = static_cast<float>((t - keys[a].time) / (keys[b].time - keys[a].time));
}

Vec3 TimelineTrack::PositionAt(double t) const {
  size_t a, b;
  float u;
  Between(position, t, a, b, u);
  return math::Lerp(position[a].value, position[b].value, Ease(u));
}

// Keys hold Euler angles. Each is made a quaternion first, so the eased fraction runs between two
// orientations rather than angle by angle.
Quat TimelineTrack::RotationAt(double t) const {
  size_t a, b;
  float u;
  Between(rotation, t, a, b, u);
  return math::Slerp(math::Euler(rotation[a].value), math::Euler(rotation[b].value), Ease(u));
}

namespace {

// Fills one TimelineAsset from a parsed document, track by track. The first bad value throws and
// leaves the asset half filled, so the caller must drop it.
class TimelineReader {
 public:
  TimelineReader(TimelineAsset& t, std::string file) : t_(t), file_(std::move(file)) {}

  void Read(const Json& doc) {
    Expect(doc.is_object(), "", "the document must be an object");
    Keys(doc, "", {"duration", "tracks", "comment"});
    Expect(doc.contains("tracks") && doc["tracks"].is_array(), "", "\"tracks\" must be a list");
    // Grows to the latest clip end, key or signal. A stated duration may lengthen the timeline but
    // not cut it: with the last signal at 5, a duration of 6 is accepted and 4.5 refused. With no
    // tracks it stays 0.
    double end = 0;
    for (size_t i = 0; i < doc["tracks"].size(); ++i) {
      TimelineTrack track = ReadTrack(doc["tracks"][i], i);
      for (const TimelineClip& c : track.clips) end = std::max(end, c.end);
      for (const TransformKey& k : track.position) end = std::max(end, k.time);
      for (const TransformKey& k : track.rotation) end = std::max(end, k.time);
      for (const TimelineSignal& s : track.signals) end = std::max(end, s.time);
      t_.tracks.push_back(std::move(track));
    }
    t_.duration = end;
    if (doc.contains("duration")) {
      double d = Seconds(doc, "duration", "");
      Expect(d >= end, "", "\"duration\" " + Json(d).dump() + " ends before the last clip, key or signal (" +
                               Json(end).dump() + ")");
      t_.duration = d;
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw DataError(file_ + (where.empty() ? "" : ": " + where) + ": " + what);
  }
  void Expect(bool ok, const std::string& where, const std::string& what) const {
    if (!ok) Fail(where, what);
  }
  // Refuses misspelled keys, which would otherwise be ignored and leave a default in place.
  void Keys(const Json& o, const std::string& where, std::initializer_list<const char*> allowed) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known |= it.key() == a;
      if (!known) Fail(where, "unknown key \"" + it.key() + "\"");
    }
  }
  double Number(const Json& j, const std::string& where, const std::string& what) const {
    Expect(j.is_number() && std::isfinite(j.get<double>()), where, what + " must be a number");
    return j.get<double>();
  }
  // A time or length in seconds: a number, not negative.
  double Seconds(const Json& o, const char* key, const std::string& where, double fallback = 0) const {
    if (!o.contains(key)) return fallback;
    double v = Number(o[key], where, std::string("\"") + key + "\"");
    Expect(v >= 0, where, std::string("\"") + key + "\" may not be negative");
    return v;
  }
  std::string Text(const Json& o, const char* key, const std::string& where) const {
    Expect(o.contains(key) && o[key].is_string() && !o[key].get<std::string>().empty(), where,
           std::string("\"") + key + "\" must be a non-empty string");
    return o[key].get<std::string>();
  }
  // Matches names exactly, case included. Only a missing key gives the fallback; an unknown name
  // fails with the list gathered in names, and as Fail never returns, no return is needed after
  // it.
  template <class E>
  E Choice(const Json& o, const char* key, const std::string& where,
           std::initializer_list<std::pair<const char*, E>> choices, E fallback) const {
    if (!o.contains(key)) return fallback;
    std::string v = Text(o, key, where);
    std::string names;
    for (auto& [n, e] : choices) {
      if (v == n) return e;
      names += (names.empty() ? "" : ", ") + std::string(n);
    }
    Fail(where, std::string("\"") + key + "\" \"" + v + "\" is not one of " + names);
  }

  TimelineTrack ReadTrack(const Json& j, size_t index) {
    std::string where = "tracks[" + std::to_string(index) + "]";
    Expect(j.is_object(), where, "must be an object");
    TimelineTrack track;
    track.name = Text(j, "name", where);
    where = "track \"" + track.name + "\"";
    // Bindings find tracks by name, so two tracks of one name could not be bound apart. t_.tracks
    // holds only the tracks read before this one.
    for (const TimelineTrack& other : t_.tracks) Expect(other.name != track.name, where, "declared twice");
    using K = TimelineTrackKind;
    // Tested here so that the type is never left to Choice's fallback.
    Expect(j.contains("type"), where, "\"type\" must be one of Activation, Animation, Transform, Signal");
    track.kind = Choice<K>(j, "type", where,
                           {{"Activation", K::Activation}, {"Animation", K::Animation}, {"Transform", K::Transform},
                            {"Signal", K::Signal}},
                           K::Activation);
    switch (track.kind) {
      case K::Activation:
        Keys(j, where, {"name", "type", "clips", "postPlaybackState"});
        track.postPlaybackState = Choice<PostPlaybackState>(
            j, "postPlaybackState", where,
            {{"LeaveAsIs", PostPlaybackState::LeaveAsIs}, {"Active", PostPlaybackState::Active},
             {"Inactive", PostPlaybackState::Inactive}, {"Revert", PostPlaybackState::Revert}},
            PostPlaybackState::LeaveAsIs);
        ReadClips(j, where, track, false);
        break;
      case K::Animation:
        Keys(j, where, {"name", "type", "clips"});
        ReadClips(j, where, track, true);
        break;
      case K::Transform: ReadTransform(j, where, track); break;
      case K::Signal: ReadSignals(j, where, track); break;
    }
    return track;
  }

  // Accepts clips in time order without overlap, so at most one covers a given time and ClipAt can
  // take the first match. Touching clips are allowed. "start" defaults to 0, so a clip after the
  // first has to state it, or the order check fails.
  void ReadClips(const Json& j, const std::string& where, TimelineTrack& track, bool animation) {
    Expect(j.contains("clips") && j["clips"].is_array(), where, "\"clips\" must be a list");
    for (size_t i = 0; i < j["clips"].size(); ++i) {
      const Json& c = j["clips"][i];
      std::string w = where + ": clips[" + std::to_string(i) + "]";
      Expect(c.is_object(), w, "must be an object");
      if (animation)
        Keys(c, w, {"start", "end", "duration", "controller", "clip", "clipIn", "speed", "easeIn", "easeOut"});
      else
        Keys(c, w, {"start", "end", "duration"});
      TimelineClip clip;
      clip.start = Seconds(c, "start", w);
      Expect(c.contains("end") != c.contains("duration"), w, "give \"end\" or \"duration\", one of them");
      clip.end = c.contains("end") ? Seconds(c, "end", w) : clip.start + Seconds(c, "duration", w);
      Expect(clip.end > clip.start, w, "a clip must end after it starts");
      Expect(track.clips.empty() || clip.start >= track.clips.back().end, w,
             "clips must follow one another without overlapping");
      if (animation) ReadAnimation(c, w, clip);
      track.clips.push_back(std::move(clip));
    }
  }

  void ReadAnimation(const Json& c, const std::string& w, TimelineClip& clip) {
    clip.controllerPath = Text(c, "controller", w);
    std::string name = Text(c, "clip", w);
    try {
      clip.controller = AssetLoaders::Load<AnimatorController>(clip.controllerPath);
    } catch (const std::exception& e) {
      Fail(w, "controller \"" + clip.controllerPath + "\": " + e.what());
    }
    // Kept as an index, which Apply uses on the controller's clips without a check of its own; a
    // negative result must not get past here.
    clip.clip = clip.controller->FindClip(name);
    Expect(clip.clip >= 0, w, "no clip named \"" + name + "\" in " + clip.controllerPath);
    clip.clipIn = Seconds(c, "clipIn", w);
    if (c.contains("speed")) {
      double s = Number(c["speed"], w, "\"speed\"");
      // The upper bound is tested before the cast, as a double beyond the float range has no
      // defined conversion.
      Expect(s > 0 && s <= std::numeric_limits<float>::max(), w, "\"speed\" must be above 0");
      clip.speed = static_cast<float>(s);
    }
    clip.easeIn = Seconds(c, "easeIn", w);
    clip.easeOut = Seconds(c, "easeOut", w);
    // Keeps the two ramps from crossing, so the weight reaches 1 at some point. The 1e-9 allows
    // for rounding: 0.1 and 0.2 add up to slightly more than 0.3 and would be refused on a clip of
    // 0.3 seconds.
    Expect(clip.easeIn + clip.easeOut <= clip.end - clip.start + 1e-9, w,
           "\"easeIn\" and \"easeOut\" together are longer than the clip");
  }

  std::vector<TransformKey> TransformKeys(const Json& keys, const std::string& where) {
    Expect(keys.is_array() && !keys.empty(), where, "expected a non-empty list of [time, [x, y, z]] keys");
    std::vector<TransformKey> out;
    for (size_t i = 0; i < keys.size(); ++i) {
      const Json& k = keys[i];
      std::string w = where + "[" + std::to_string(i) + "]";
      Expect(k.is_array() && k.size() == 2 && k[1].is_array() && k[1].size() == 3, w, "expected [time, [x, y, z]]");
      TransformKey key;
      key.time = Number(k[0], w, "the time");
      Expect(key.time >= 0, w, "the time may not be negative");
      float* v = &key.value.x;
      for (size_t e = 0; e < 3; ++e) {
        double x = Number(k[1][e], w, "each of x, y, z");
        Expect(std::fabs(x) <= std::numeric_limits<float>::max(), w, "the number " + k[1][e].dump() + " is out of range");
        v[e] = static_cast<float>(x);
      }
      // Between searches with upper_bound, which needs sorted times. Unlike signals, two keys may
      // not share a time.
      Expect(out.empty() || key.time > out.back().time, w, "key times must increase");
      out.push_back(key);
    }
    return out;
  }

  void ReadTransform(const Json& j, const std::string& where, TimelineTrack& track) {
    Keys(j, where, {"name", "type", "position", "rotation", "interpolation", "curve"});
    using I = TransformInterpolation;
    track.interpolation = Choice<I>(j, "interpolation", where,
                                    {{"Linear", I::Linear}, {"Deceleration", I::Deceleration},
                                     {"Harmonic", I::Harmonic}, {"Custom", I::Custom}},
                                    I::Linear);
    Expect(j.contains("position") || j.contains("rotation"), where, "a transform track keys \"position\" or \"rotation\"");
    if (j.contains("position")) track.position = TransformKeys(j["position"], where + ": position");
    if (j.contains("rotation")) track.rotation = TransformKeys(j["rotation"], where + ": rotation");
    Expect((track.interpolation == I::Custom) == j.contains("curve"), where,
           "\"curve\" goes with \"interpolation\": \"Custom\", and only with it");
    if (j.contains("curve")) {
      // Reading a curve takes a context that can resolve object references. None belong in a
      // curve, so this one throws, and the handler below turns the FieldError into an error that
      // names the track.
      struct NoRefs : ReadContext {
        Object* Resolve(const Json&) override { throw FieldError("no references here"); }
      } ctx;
      try {
        Codec<AnimationCurve>::Read(track.curve, j["curve"], ctx);
      } catch (const FieldError& e) {
        Fail(where + ": curve", e.what());
      }
      Expect(track.curve.length() > 0, where + ": curve", "needs at least one key");
    }
  }

  // Checks component types, methods and arguments at load, so a misspelled one fails here and
  // FireSignals only has to allow for an object without the component.
  void ReadSignals(const Json& j, const std::string& where, TimelineTrack& track) {
    Keys(j, where, {"name", "type", "signals"});
    Expect(j.contains("signals") && j["signals"].is_array(), where, "\"signals\" must be a list");
    struct NoRefs : ReadContext {
      Object* Resolve(const Json&) override {
        throw FieldError("a signal's argument cannot name a scene object");
      }
    } ctx;
    for (size_t i = 0; i < j["signals"].size(); ++i) {
      const Json& s = j["signals"][i];
      std::string w = where + ": signals[" + std::to_string(i) + "]";
      Expect(s.is_object(), w, "must be an object");
      Keys(s, w, {"time", "component", "method", "argument"});
      TimelineSignal signal;
      signal.time = Seconds(s, "time", w);
      // FireSignals takes the name GameObject to mean the bound object itself, not a component on
      // it.
      signal.component = s.contains("component") ? Text(s, "component", w) : std::string("GameObject");
      signal.method = Text(s, "method", w);
      const TypeInfo* type = TypeRegistry::Get().Find(signal.component);
      Expect(type != nullptr, w, "unknown component type \"" + signal.component + "\"");
      try {
        // A missing argument is passed as JSON null, leaving ReadOperationArgument to judge it
        // against the method.
        signal.argument = ReadOperationArgument(*type, signal.method, s.contains("argument") ? s["argument"] : Json(), ctx);
      } catch (const FieldError& e) {
        Fail(w, e.what());
      }
      // Equal times pass; the stable sort in FireSignals then keeps them in file order.
      Expect(track.signals.empty() || signal.time >= track.signals.back().time, w, "signals must be in time order");
      track.signals.push_back(std::move(signal));
    }
  }

  TimelineAsset& t_;
  std::string file_;
};

}  // namespace

// The same name goes into path and the error messages. If reading throws, the shared pointer frees
// the partly filled asset, so a caller gets a full timeline or an exception.
std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const std::string& text, const std::string& fileName) {
  auto t = std::make_shared<TimelineAsset>();
  t->path = fileName;
  const Json doc = SceneBuilder::Parse(text, fileName);
  RefuseUnexpectedValues(fileName, [&] { TimelineReader(*t, fileName).Read(doc); });
  return t;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Load(const std::string& contentPath) {
  return Parse(Content::ReadText(contentPath), contentPath);
}

// Names are unique in a parsed timeline, so the first match is the only one; null when there is
// none.
const TimelineTrack* TimelineAsset::FindTrack(std::string_view name) const {
  for (const TimelineTrack& t : tracks)
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace engine
