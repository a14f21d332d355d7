#include "game/cutscenes/timeline_controller.h"

#include "engine/core/log.h"
#include "game/cutscenes/timeline_manager.h"

namespace game {
using namespace engine;

void TimelineController::Reflect(TypeBuilder<TimelineController>& t) {
  t.base<Behaviour>()
      .field("Cutscene", &TimelineController::Cutscene)
      .field("OverideThisTimeline", &TimelineController::OverideThisTimeline)
      .field("SkipButton", &TimelineController::SkipButton)
      .field("playableDirector", &TimelineController::playableDirector)
      .method("Play", &TimelineController::Play)
      .method("PlayThisTimeline", &TimelineController::PlayThisTimeline)
      .method("SkipCutscene", &TimelineController::SkipCutscene);
}

void TimelineController::Play() {
  if (TimelineManager* manager = TimelineManager::Instance()) manager->PlayFromTimelines(Cutscene);
}

void TimelineController::PlayThisTimeline(PlayableDirector* director) {
  if (!director) return;
  director->Play(OverideThisTimeline);
  playableDirector = Ref<PlayableDirector>(director);
  if (!SkipButton) {
    LogError("NoSkipButtton");
    return;
  }
  SkipButton->onClick.RemoveAllListeners();
  Ref<TimelineController> self(this);
  SkipButton->onClick.AddListener([self] {
    if (self) self->SkipCutscene();
  });
}

void TimelineController::SkipCutscene() { SkipNearEnd(playableDirector.get(), kSkipLead); }

}  // namespace game
