// The animator's parameters as one reflected value, for run reports and copies.
#include <vector>

#include "engine/anim/animator.h"

namespace engine {

using PT = AnimatorControllerParameterType;

// Copies the live params_ into a new map keyed by parameter name. The controller's declaration
// order doubles as the index into params_. Without a controller the map comes back empty.
AnimatorParameterValues Animator::parameterValues() const {
  AnimatorParameterValues out;
  // Sync only rebuilds the cached run-time state when the controller was swapped.
  const AnimatorController* c = const_cast<Animator*>(this)->Sync();
  if (!c) return out;
  // The second bound keeps the index inside params_ should it hold fewer entries than the
  // controller declares.
  for (size_t i = 0; i < c->parameters.size() && i < params_.size(); ++i) {
    const AnimatorControllerParameter& p = c->parameters[i];
    const Param& v = params_[i];
    switch (p.type) {
      case PT::Float: out.values[p.name] = v.f; break;
      case PT::Int: out.values[p.name] = v.i; break;
      case PT::Bool:
      // A trigger shares the bool slot, so a set trigger reads out as true.
      case PT::Trigger: out.values[p.name] = v.b; break;
    }
  }
  return out;
}

void Animator::SetParameterValues(const AnimatorParameterValues& values) {
  // An empty map is accepted even without a controller, because this return comes before that
  // check.
  if (values.values.empty()) return;
  const AnimatorController* c = Sync();
  if (!c) throw FieldError("there is no controller to hold the parameters (set runtimeAnimatorController first)");
  // Check everything first, so that a misfit leaves the values as they were.
  std::vector<std::pair<int, const Json*>> checked;
  for (auto it = values.values.begin(); it != values.values.end(); ++it) {
    int i = c->FindParameter(it.key());
    if (i < 0) throw FieldError("the controller " + c->path + " has no parameter '" + it.key() + "'");
    const Json& j = it.value();
    bool fits = false;
    const char* expected = "";
    switch (c->parameters[i].type) {
      case PT::Float: fits = j.is_number(); expected = "a number"; break;
      // A Float accepts 3 and 3.5, but an Int refuses 3.0 because it is not stored as an integer.
      case PT::Int: fits = j.is_number_integer(); expected = "a whole number"; break;
      case PT::Bool:
      case PT::Trigger: fits = j.is_boolean(); expected = "true or false"; break;
    }
    if (!fits) throw FieldError(it.key() + ": expected " + expected + ", got " + JsonKind(j));
    // The pointer stays valid because values outlives this call and is not changed by it.
    checked.emplace_back(i, &j);
  }
  for (auto [i, j] : checked) {
    Param& p = params_[i];
    switch (c->parameters[i].type) {
      case PT::Float:
        p.f = j->get<float>();
        // The velocity kept beside the old value is dropped with it.
        p.velocity = 0;
        break;
      case PT::Int: p.i = j->get<int>(); break;
      case PT::Bool:
      case PT::Trigger: p.b = j->get<bool>(); break;
    }
  }
}

}  // namespace engine
