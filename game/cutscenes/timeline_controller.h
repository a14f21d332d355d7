#pragma once
// TimelineController: starts a cut-scene: entry `Cutscene` of the scene's manager (Play), or
// its own timeline on a director it is given (PlayThisTimeline), whose skip it binds to the
// skip button. A skip button shared by several controllers skips the timeline started last.
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/button.h"
#include "game/cutscenes/cutscene.h"

namespace game {

class TimelineController : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<TimelineController>& t);

  game::Cutscene Cutscene = game::Cutscene::Intro;
  engine::AssetRef<engine::TimelineAsset> OverideThisTimeline;
  engine::Ref<engine::Button> SkipButton;  // may be absent
  engine::Ref<engine::PlayableDirector> playableDirector;

  // Asks the scene's manager to play `Cutscene` (its Cutscene form of PlayFromTimelines).
  void Play();
  // Plays OverideThisTimeline on `director`, keeps the director, and makes the skip button skip
  // it (in place of what code bound to the button before; the scene's own bindings stay).
  // Without a skip button it logs the error "NoSkipButtton" and the timeline plays unskippable.
  void PlayThisTimeline(engine::PlayableDirector* director);
  // Moves the kept director to 0.2 s before the end of its timeline; nothing before a
  // PlayThisTimeline, or once the director has stopped or lost its timeline.
  void SkipCutscene();

  static constexpr double kSkipLead = 0.2;  // seconds
};

}  // namespace game
