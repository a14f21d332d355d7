/*
 * Serves the loader tests as a target: documents fill the reflected fields, and events call the
 * reflected methods. Those methods leave their traces in plain members, which the tests read back
 * afterwards.
 */
#pragma once
// A component with one field of each kind the loaders handle.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/type_registry.h"

namespace engine::testing {

// The values skip 1, so a document that gives the number 2 shows that numbers are matched by value
// and not by position.
enum class Mood { Calm = 0, Angry = 2 };

// Nests an event list in a struct in a vector, so loading has to recurse through all three.
struct Record {
  std::string key;
  float amount = 0;
  EventList onHit;
  static void Reflect(TypeBuilder<Record>& t) {
    t.field("key", &Record::key).field("amount", &Record::amount).field("onHit", &Record::onHit);
  }
};

class Probe : public Behaviour {
 public:
  std::string label;
  float speed = 1;
  int count = 0;
  bool flag = false;
  Vec3 offset{0.0f};
  Quat turn{1, 0, 0, 0};
  Color tint;
  Mood mood = Mood::Calm;
  LayerMask mask;
  Ref<Probe> other;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  std::vector<int> numbers;
  std::vector<Record> records;
  EventList onEvent;
  AnimationCurve curve;
  AssetRef<Template> spawn;
  // This and the next two members are left out of Reflect, so documents cannot set them and they
  // change only through the methods below.
  int received = 0;
  float lastFloat = 0;
  std::vector<std::string> felt;  // what each Feel overload was given

  void Bump() { ++received; }
  void Take(float f) { lastFloat = f; }
  void Feel(Mood m) { felt.push_back(m == Mood::Angry ? "mood Angry" : "mood Calm"); }
  void Feel(int n) { felt.push_back("int " + std::to_string(n)); }

  // Feel is registered twice under one name, and the casts are needed because &Probe::Feel alone
  // is ambiguous.
  static void Reflect(TypeBuilder<Probe>& t) {
    t.base<Behaviour>()
        .field("label", &Probe::label)
        .field("speed", &Probe::speed)
        .field("count", &Probe::count)
        .field("flag", &Probe::flag)
        .field("offset", &Probe::offset)
        .field("turn", &Probe::turn)
        .field("tint", &Probe::tint)
        .field("mood", &Probe::mood)
        .field("mask", &Probe::mask)
        .field("other", &Probe::other)
        .field("target", &Probe::target)
        .field("anchor", &Probe::anchor)
        .field("numbers", &Probe::numbers)
        .field("records", &Probe::records)
        .field("onEvent", &Probe::onEvent)
        .field("curve", &Probe::curve)
        .field("spawn", &Probe::spawn)
        .method("Bump", &Probe::Bump)
        .method("Take", &Probe::Take)
        .method("Feel", static_cast<void (Probe::*)(Mood)>(&Probe::Feel))
        .method("Feel", static_cast<void (Probe::*)(int)>(&Probe::Feel));
  }
};

// The names given here are the ones documents use for Mood.
inline void RegisterProbe() {
  RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
  TypeRegistry::Get().Register<Probe>("Probe");
}

}  // namespace engine::testing
