#pragma once
// A component the missions' test scenes bind their event lists to: every call notes a word in
// one shared record, so a test reads which lists ran and in what order.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace game::missions_test {

struct MissionProbe : engine::Behaviour {
  static void Reflect(engine::TypeBuilder<MissionProbe>& t) {
    t.base<engine::Behaviour>().field("watch", &MissionProbe::watch).method("Note", &MissionProbe::Note);
  }
  // Notes `word`, with a "*" when the watched object is already on its way out.
  void Note(std::string word) {
    if (watch && watch->IsDestroying()) word += "*";
    notes().push_back(word);
  }
  static std::vector<std::string>& notes() {
    static std::vector<std::string> n;
    return n;
  }
  engine::Ref<engine::GameObject> watch;
};

inline void RegisterProbe() { engine::TypeRegistry::Get().Register<MissionProbe>("MissionProbe"); }

// An event list of calls to the probe, one per word, in JSON.
inline std::string Notes(std::initializer_list<const char*> words) {
  std::string s = "[";
  for (const char* w : words) {
    if (s.size() > 1) s += ", ";
    s += R"({"target": {"ref": "probe"}, "component": "MissionProbe", "method": "Note", "argument": ")" +
         std::string(w) + "\"}";
  }
  return s + "]";
}

}  // namespace game::missions_test
