/*
 * Both PlayFromTimelines overloads end in PlayEntry, which picks a timeline from the list and
 * hands it to the director; SkipCutscene then works on whatever that director holds. The manager
 * is shared through _Instance, filled by Awake or by an earlier Instance() call.
 */
#include "game/cutscenes/timeline_manager.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/cutscenes/timeline_handler.h"

namespace game {
using namespace engine;

Ref<TimelineManager> TimelineManager::_Instance;

void TimelineManager::Reflect(TypeBuilder<TimelineManager>& t) {
  // PlayFromTimelines is overloaded, so a cast has to select the member pointer for each of its
  // two registrations.
  t.base<Behaviour>()
      .field("InitFromGameManager", &TimelineManager::InitFromGameManager)
      .field("playableDirector", &TimelineManager::playableDirector)
      .field("Custscens", &TimelineManager::Custscens)
      .field("CurrentCutscene", &TimelineManager::CurrentCutscene)
      .field("AllCutscenesAssets", &TimelineManager::AllCutscenesAssets)
      .field("CinematicBars", &TimelineManager::CinematicBars)
      .field("Subtitles", &TimelineManager::Subtitles)
      .field("Player", &TimelineManager::Player)
      .field("MainCamera", &TimelineManager::MainCamera)
      .method("PlayFromTimelines", static_cast<void (TimelineManager::*)(Cutscene)>(&TimelineManager::PlayFromTimelines))
      .method("PlayFromTimelines", static_cast<void (TimelineManager::*)(int)>(&TimelineManager::PlayFromTimelines))
      .method("SkipCutscene", &TimelineManager::SkipCutscene)
      .method("isTimeLine", &TimelineManager::isTimeLine)
      .method("SkipButtonHadler", &TimelineManager::SkipButtonHadler)
      .method("Init", &TimelineManager::Init);
}

TimelineManager* TimelineManager::Instance() {
  // The search also serves callers that run before the manager's own Awake.
  if (!_Instance) _Instance = FindObjectOfType<TimelineManager>();
  return _Instance.get();
}

void TimelineManager::Awake() {
  if (!_Instance) _Instance = Ref<TimelineManager>(this);
}

void TimelineManager::PlayFromTimelines(Cutscene cutscene) {
  CurrentCutscene = cutscene;
  // The enum's number is the list position, so the order of Custscens has to follow Cutscene.
  PlayEntry(static_cast<int>(cutscene));
}

void TimelineManager::PlayFromTimelines(int index) { PlayEntry(index); }

void TimelineManager::PlayEntry(int index) {
  // An empty list or a negative index has no entry to play.
  if (Custscens.empty() || index < 0) return;
  // The index is not negative here, so the cast keeps its value. Past the end it clamps to the
  // last entry: with 4 entries, index 7 gives min(7, 3) = 3.
  const size_t entry = std::min(static_cast<size_t>(index), Custscens.size() - 1);
  if (!Custscens[entry] || !playableDirector) return;
  playableDirector->Play(Custscens[entry]);
}

bool SkipNearEnd(PlayableDirector* director, double lead) {
  if (!director || !director->playableAsset || !director->live()) return false;
  // With a lead of 0.1, a 12 s timeline lands at 11.9; one of 0.05 s would give a negative time,
  // so it lands at 0.
  director->SetTime(std::max(0.0, director->duration() - lead));
  return true;
}

void TimelineManager::SkipCutscene() {
  // The bars go out only when the director was moved, so a press with nothing playing leaves them
  // as they are.
  if (!SkipNearEnd(playableDirector.get(), kSkipLead)) return;
  if (CinematicBars) CinematicBars->Play("CinematicBarsOut");
}

void TimelineManager::DisableAllCutscenes() {
  if (!AllCutscenesAssets) return;
  // Children are copied into Refs before the first SetActive, because switching an object off runs
  // OnDisable hooks that may change the hierarchy; the null test below passes over any child gone
  // by then.
  std::vector<Ref<GameObject>> children;
  for (Transform* child : AllCutscenesAssets->transform()->children()) children.emplace_back(child->gameObject());
  for (Ref<GameObject>& child : children)
    if (child) child->SetActive(false);
}

}  // namespace game
