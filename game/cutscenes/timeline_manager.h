#pragma once
// TimelineManager: the scene's cut-scene player. It holds the cut-scene timelines
// (`Custscens`, indexed by Cutscene or by number) and the director that plays them, and skips
// a running cut-scene to its end with the cinematic bars going out. Nothing in code starts a
// cut-scene: scenes bind PlayFromTimelines and SkipCutscene to event lists and buttons.
//
// The first manager made becomes `Instance`; a later one stays in the scene unused by it.
// An empty list, a negative index or an empty entry plays nothing; a skip moves nothing while
// the director has played nothing since it last stopped, or has no timeline.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/timeline/playable_director.h"
#include "game/cutscenes/cutscene.h"
#include "kit/player_camera.h"

namespace game {

class TimelineHandler;

class TimelineManager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<TimelineManager>& t);

  // The scene's manager, searched for again once the stored one is gone; may be null.
  static TimelineManager* Instance();

  bool InitFromGameManager = true;
  engine::Ref<engine::PlayableDirector> playableDirector;
  std::vector<engine::AssetRef<engine::TimelineAsset>> Custscens;
  Cutscene CurrentCutscene = Cutscene::Intro;
  engine::Ref<engine::GameObject> AllCutscenesAssets;
  engine::Ref<engine::Animator> CinematicBars;
  engine::Ref<engine::GameObject> Subtitles;
  engine::Ref<TimelineHandler> Player;
  engine::Ref<kit::PlayerCamera> MainCamera;

  // Stores the cut-scene in CurrentCutscene, then plays entry min(value, count - 1).
  void PlayFromTimelines(Cutscene cutscene);
  // Plays entry min(index, count - 1); CurrentCutscene stays.
  void PlayFromTimelines(int index);
  // Moves the director to 0.1 s before the end of its timeline (playback goes on from there)
  // and plays "CinematicBarsOut" on the bars.
  void SkipCutscene();
  void isTimeLine(bool value) { (void)value; }
  void SkipButtonHadler(bool value) { (void)value; }
  void Init() {}

  void Awake() override;

  static constexpr double kSkipLead = 0.1;  // seconds before the end a skip lands

 private:
  static engine::Ref<TimelineManager> _Instance;

  void PlayEntry(int index);
  // Switches off every child of AllCutscenesAssets, in child order.
  void DisableAllCutscenes();
};

// Moves `director` to `lead` seconds before the end of its timeline, if it has one and has
// played since it last stopped; true when it moved.
bool SkipNearEnd(engine::PlayableDirector* director, double lead);

}  // namespace game
