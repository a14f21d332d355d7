#pragma once
// CanvasGroup: settings for a whole branch of the UI. `alpha` multiplies the colour alpha of
// every graphic on this object and below it (nested groups multiply); `interactable` false
// makes the controls below it refuse pointers; `blocksRaycasts` false lets pointers pass
// through its graphics to what lies underneath. ignoreParentGroups starts afresh here.
// `touchOnly` marks on-screen controls: the branch is drawn and takes pointers only while the
// screen is played by touch (see UiSystem::touchControlsShown); otherwise it is neither drawn
// nor in the way of a click, and stays active all the same.
//
// Scene JSON: {"type": "CanvasGroup", "fields": {"alpha": 1, "interactable": true,
//   "blocksRaycasts": true, "ignoreParentGroups": false, "touchOnly": false}}
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/ui_state.h"

namespace engine {

class CanvasGroup : public Behaviour, public UiStateSource {
 public:
  static void Reflect(TypeBuilder<CanvasGroup>& t);

  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  bool touchOnly = false;

  float alpha() const { return alpha_; }
  void SetAlpha(float a);  // clamped to 0..1

  void HashUiState(UiStateHash& h) const override;

 private:
  float alpha_ = 1.0f;
};

// False when an enabled group on `go` or its ancestors (up to the first that ignores its
// parents' groups) is not interactable.
class GameObject;
bool GroupsInteractable(const GameObject& go);

}  // namespace engine
