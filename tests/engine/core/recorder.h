#pragma once
// A component that writes every lifecycle callback it gets into a shared journal.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
  void Update() override { Journal().push_back(label + ".Update"); }
  void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

inline Recorder* AddRecorder(GameObject* go, const std::string& label) {
  // Added while inactive so the label is set before Awake.
  bool was = go->activeSelf();
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->label = label;
  go->SetActive(was);
  return r;
}

inline std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  out.swap(Journal());
  return out;
}

}  // namespace engine::testing
