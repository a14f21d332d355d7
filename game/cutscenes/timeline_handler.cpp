/*
 * Takes a character's animator controller away and gives it back around a timeline, working on the
 * animator that Awake looked up on the same object.
 */
#include "game/cutscenes/timeline_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {
using namespace engine;

void TimelineHandler::Reflect(TypeBuilder<TimelineHandler>& t) {
  t.base<Behaviour>()
      .field("AnimatorController", &TimelineHandler::AnimatorController)
      .field("m_Animator", &TimelineHandler::m_Animator)
      .field("collider", &TimelineHandler::collider)
      .field("rigidbody", &TimelineHandler::rigidbody)
      .method("IsTimeLine", &TimelineHandler::IsTimeLine);
}

void TimelineHandler::Awake() {
  m_Animator = GetComponent<Animator>();
  collider = GetComponent<Collider>();
  rigidbody = GetComponent<Rigidbody>();
}

void TimelineHandler::IsTimeLine(bool timeline) {
  if (!gameObject()->activeInHierarchy()) return;
  if (timeline) {
    if (m_Animator) m_Animator->runtimeAnimatorController = {};
    Log("Null Animator");
  } else if (m_Animator) {
    // What comes back is the `AnimatorController` field, not whatever the animator held before, so
    // that field has to be filled for the character to animate again.
    m_Animator->runtimeAnimatorController = AnimatorController;
  }
}

}  // namespace game
