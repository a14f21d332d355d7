/*
 * Holds the settings of a UI branch, hashes them as UI state, and answers whether the groups above
 * an object let it be used, by walking from the object up through its parents.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.base<Behaviour>()
      .property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .field("touchOnly", &CanvasGroup::touchOnly)
      .method("SetAlpha", &CanvasGroup::SetAlpha);
}

void CanvasGroup::HashUiState(UiStateHash& h) const {
  h.Add(alpha_);
  h.Add(interactable);
  h.Add(blocksRaycasts);
  h.Add(ignoreParentGroups);
  h.Add(touchOnly);
}

void CanvasGroup::SetAlpha(float a) { alpha_ = math::Clamp01(a); }

bool GroupsInteractable(const GameObject& go) {
  bool interactable = true;
  for (Transform* t = go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      // A disabled group counts for nothing: neither its interactable nor its ignoreParentGroups
      // is read.
      if (!g->enabled()) continue;
      interactable = interactable && g->interactable;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked only after the inner loop, so all enabled groups on this object still count; just
    // the ancestors are left out.
    if (stop) break;
  }
  return interactable;
}

}  // namespace engine
