/*
 * Ties the subtitle layer to this component's enable state. Both hooks look the layer up afresh
 * through the manager rather than keeping it, and both return before raising their event when that
 * lookup finds nothing.
 */
#include "game/cutscenes/timeline_events.h"

#include "engine/core/game_object.h"
#include "game/cutscenes/timeline_manager.h"

namespace game {
using namespace engine;

void TimelineEvents::Reflect(TypeBuilder<TimelineEvents>& t) {
  t.base<Behaviour>()
      .field("SkipAble", &TimelineEvents::SkipAble)
      .field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
      .field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
}

namespace {
GameObject* SubtitleLayer() {
  TimelineManager* manager = TimelineManager::Instance();
  return manager ? manager->Subtitles.get() : nullptr;
}
}  // namespace

void TimelineEvents::OnEnable() {
  GameObject* subtitles = SubtitleLayer();
  if (!subtitles) return;
  subtitles->SetActive(true);
  // Raised after the layer is switched on, so listeners already find it active.
  OnTimelineStart.Invoke();
}

void TimelineEvents::OnDisable() {
  GameObject* subtitles = SubtitleLayer();
  if (!subtitles) return;
  subtitles->SetActive(false);
  OnTimelineEnd.Invoke();
}

}  // namespace game
