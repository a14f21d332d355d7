// Cut-scenes: the manager plays an entry of its list by name or number and skips to the end
// with the bars going out; a controller plays a timeline of its own and binds the skip button
// to it; the events show the subtitles and raise their lists; a character's animator controller
// is taken away for a timeline and given back. Unset pieces make each of them do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/testing/test_world.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/button.h"
#include "game/cutscenes/timeline_controller.h"
#include "game/cutscenes/timeline_events.h"
#include "game/cutscenes/timeline_handler.h"
#include "game/cutscenes/timeline_manager.h"
#include "game/game_types.h"

namespace game {
namespace {
using namespace engine;

// Notes each call, with whether the subtitle layer was on at the time.
class Recorder : public Behaviour {
 public:
  // Scene JSON binds calls by component and method name, so Note must be registered here before a
  // list entry such as "component": "Recorder", "method": "Note" can reach it.
  static void Reflect(TypeBuilder<Recorder>& t) { t.base<Behaviour>().method("Note", &Recorder::Note); }
  // Static, so the notes of every Recorder land in one list in call order. The list outlives a
  // test, which is why SetUp clears it.
  static inline std::vector<std::string> notes;
  static inline GameObject* watched = nullptr;
  // The suffix is read at the moment of the call, so each note also proves an order: "start +subs"
  // means the subtitles were already on when the list was raised. With nothing watched the suffix
  // is " -subs".
  void Note(const std::string& what) { notes.push_back(what + (watched && watched->activeSelf() ? " +subs" : " -subs")); }
};

// Pasted into the scene as the manager's Custscens array, so entry 0 is one.json and entry 2 is
// three.json. The skip tests rely on two.json lasting 3 s and three.json 4 s.
const char* const kThree = R"(["timelines/one.json", "timelines/two.json", "timelines/three.json"])";

class Cutscenes : public ::testing::Test {
 protected:
  // The content root and the asset cache are shared by the whole process, so the cache is emptied
  // once the root has changed, and no asset cached by an earlier test is used. Types are
  // registered before any Build, since the scene names them as strings.
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/content");
    AssetLoaders::ClearCache();
    RegisterAllTypes();
    TypeRegistry::Get().Register<Recorder>("Recorder");
    Recorder::notes.clear();
  }
  // Runs before the fixture's members are destroyed, so the watched pointer is dropped while its
  // object still exists.
  void TearDown() override {
    Recorder::watched = nullptr;
    AssetLoaders::ClearCache();
    Content::SetRoot("");
  }

  // The manager with `timelines` on its director (which holds the end), the bars, the
  // subtitles, and `more` objects of the same file.
  std::vector<GameObject*> Build(const std::string& timelines = kThree, const std::string& more = "") {
    // Both arguments are spliced into the JSON text: `timelines` must be a whole array, and `more`
    // must begin with a comma because it follows the last object. The result keeps file order, so
    // the manager's object, shot, bars and subtitles are 0 to 3 and the first object of `more` is
    // roots[4].
    auto roots = tw.Load(R"({"objects": [
      {"id": "m", "name": "Cutscenes", "components": [
        {"type": "PlayableDirector", "fields": {"playOnAwake": false, "extrapolationMode": "Hold",
          "bindings": [{"track": "Shot", "target": {"ref": "shot"}}]}},
        {"type": "TimelineManager", "fields": {"playableDirector": {"ref": "m", "component": "PlayableDirector"},
          "Custscens": )" + timelines + R"(, "CinematicBars": {"ref": "bars", "component": "Animator"},
          "Subtitles": {"ref": "subs"}}}]},
      {"id": "shot", "name": "Shot", "active": false},
      {"id": "bars", "name": "Bars", "components": [{"type": "Animator", "fields": {"runtimeAnimatorController": "animators/bars.json"}}]},
      {"id": "subs", "name": "Subtitles", "active": false})" + more + R"(
    ]})", "cutscenes.json");
    manager = roots[0]->GetComponent<TimelineManager>();
    director = roots[0]->GetComponent<PlayableDirector>();
    bars = roots[2]->GetComponent<Animator>();
    subtitles = roots[3];
    return roots;
  }
  // Looks only at the manager's director; what a controller plays on a director of its own does
  // not show here.
  std::string Playing() const { return director->playableAsset ? director->playableAsset.path : "nothing"; }
  std::string BarsState() const { return bars->GetCurrentAnimatorStateInfo(0).name; }

  engine::testing::TestWorld tw{0.05f};
  TimelineManager* manager = nullptr;
  PlayableDirector* director = nullptr;
  Animator* bars = nullptr;
  GameObject* subtitles = nullptr;
};

TEST_F(Cutscenes, TheManagerPlaysAnEntryByNameOrNumberTheLastForAnIndexPastTheEnd) {
  auto roots = Build(kThree, R"(,
    {"name": "ByName", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "m"}, "component": "TimelineManager", "method": "PlayFromTimelines", "argument": "Intro"}]}}]},
    {"name": "ByNumber", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "m"}, "component": "TimelineManager", "method": "PlayFromTimelines", "argument": 1}]}}]})");
  EXPECT_EQ(TimelineManager::Instance(), manager);

  // A value that neither the index 5 nor its clamped form 2 would produce, so a write by the
  // number form would be noticed.
  manager->CurrentCutscene = static_cast<Cutscene>(1);
  manager->PlayFromTimelines(5);
  EXPECT_EQ(Playing(), "timelines/three.json") << "index 5 of three plays the third";
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_EQ(manager->CurrentCutscene, static_cast<Cutscene>(1)) << "the number form leaves CurrentCutscene";

  manager->PlayFromTimelines(Cutscene::Intro);
  EXPECT_EQ(Playing(), "timelines/one.json");
  EXPECT_EQ(manager->CurrentCutscene, Cutscene::Intro);

  // Both forms bound in a scene: a name reaches the Cutscene form, a number the other.
  manager->CurrentCutscene = static_cast<Cutscene>(2);
  // roots[5] is ByNumber. It goes first, while CurrentCutscene is 2, so that a write of either 1
  // or Intro would show.
  roots[5]->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Playing(), "timelines/two.json");
  EXPECT_EQ(manager->CurrentCutscene, static_cast<Cutscene>(2));
  roots[4]->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Playing(), "timelines/one.json");
  EXPECT_EQ(manager->CurrentCutscene, Cutscene::Intro);
}

TEST_F(Cutscenes, AnEmptyListANegativeIndexOrNoDirectorPlaysNothing) {
  Build("[]");
  manager->PlayFromTimelines(Cutscene::Intro);
  manager->PlayFromTimelines(0);
  EXPECT_EQ(Playing(), "nothing");
  EXPECT_EQ(director->state(), PlayState::Paused);

  // The list now has one valid entry, so only the negative index can be what stops playback.
  manager->Custscens = {AssetRef<TimelineAsset>("timelines/one.json", TimelineAsset::Load("timelines/one.json"))};
  manager->PlayFromTimelines(-1);
  EXPECT_EQ(Playing(), "nothing");
  // Only the manager's reference is cleared. The fixture's own pointer still reaches the
  // component, so its state can be checked after a call with a valid index.
  manager->playableDirector.Reset();
  manager->PlayFromTimelines(0);
  EXPECT_EQ(director->state(), PlayState::Paused);
}

TEST_F(Cutscenes, TheManagersSkipLandsATenthBeforeTheEndAndTakesTheBarsOut) {
  Build();
  manager->SkipCutscene();
  EXPECT_EQ(BarsState(), "Hidden") << "nothing played yet: nothing to skip";

  manager->PlayFromTimelines(1);  // three seconds
  tw.StepSeconds(1);
  manager->SkipCutscene();
  // The jump goes to the length less a tenth, 3 - 0.1 = 2.9, from about 1 s.
  EXPECT_DOUBLE_EQ(director->time(), 2.9);
  EXPECT_EQ(director->state(), PlayState::Playing) << "playback goes on from there";
  EXPECT_EQ(BarsState(), "CinematicBarsOut");
  // Three frames of 0.05 s make 0.15 s, more than the 0.1 s left. The director's Hold mode keeps
  // the time at 3 rather than 3.05.
  tw.Step(3);
  EXPECT_DOUBLE_EQ(director->time(), 3) << "and reaches the end";

  // Within the last tenth a skip moves playback back to it.
  director->SetTime(2.95);
  manager->SkipCutscene();
  EXPECT_DOUBLE_EQ(director->time(), 2.9);

  // A director that has stopped, or has no timeline, is not moved.
  director->Stop();
  // Stop has put the time back to 0, so a skip that still acted would show up as 2.9.
  manager->SkipCutscene();
  EXPECT_DOUBLE_EQ(director->time(), 0);
  director->playableAsset = {};
  manager->SkipCutscene();
  EXPECT_DOUBLE_EQ(director->time(), 0);
}

TEST_F(Cutscenes, AControllersSkipMovesOnlyTheDirectorItPlayedLast) {
  auto roots = Build(kThree, R"(,
    {"id": "d1", "name": "First", "components": [{"type": "PlayableDirector", "fields": {"playOnAwake": false}},
      {"type": "TimelineController", "fields": {"OverideThisTimeline": "timelines/two.json",
        "SkipButton": {"ref": "skip", "component": "Button"}}}]},
    {"id": "d2", "name": "Second", "components": [{"type": "PlayableDirector", "fields": {"playOnAwake": false}},
      {"type": "TimelineController", "fields": {"OverideThisTimeline": "timelines/three.json",
        "SkipButton": {"ref": "skip", "component": "Button"}}}]},
    {"id": "skip", "name": "Skip", "components": [{"type": "Recorder"}, {"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "skip"}, "component": "Recorder", "method": "Note", "argument": "scene's own"}]}}]})");
  auto* first = roots[4]->GetComponent<TimelineController>();
  auto* second = roots[5]->GetComponent<TimelineController>();
  auto* d1 = roots[4]->GetComponent<PlayableDirector>();
  auto* d2 = roots[5]->GetComponent<PlayableDirector>();
  Button* skip = roots[6]->GetComponent<Button>();

  first->SkipCutscene();  // before anything was given to it
  EXPECT_FALSE(first->playableDirector);

  // The order matters: both controllers share one skip button, and the second call takes it over
  // from the first.
  first->PlayThisTimeline(d1);
  second->PlayThisTimeline(d2);
  EXPECT_EQ(first->playableDirector.get(), d1);
  EXPECT_EQ(d1->playableAsset.path, "timelines/two.json");
  tw.StepSeconds(1);
  skip->onClick.Invoke();
  // three.json lasts 4 s and a controller stops 0.2 s short, so 4 - 0.2 = 3.8; the manager's own
  // skip leaves 0.1 s.
  EXPECT_DOUBLE_EQ(d2->time(), 3.8) << "the second's timeline, 0.2 s before its end";
  EXPECT_EQ(d2->state(), PlayState::Playing);
  EXPECT_NEAR(d1->time(), 1, 1e-6) << "the first plays on";
  // Counts listeners added by code, not the scene's binding, which the next check finds still
  // working. Two here would mean the first controller's listener was left behind and one press
  // would skip both timelines.
  EXPECT_EQ(skip->onClick.listenerCount(), 1u);
  EXPECT_EQ(Recorder::notes.size(), 1u) << "the scene's binding stays";

  // No skip button: an error line, and the timeline plays all the same.
  first->SkipButton.Reset();
  // Emptied so that the checks below can only match lines written by this call.
  LogSink::Clear();
  first->PlayThisTimeline(d1);
  EXPECT_TRUE(LogSink::Contains("NoSkipButtton"));
  EXPECT_EQ(LogSink::Lines().back().level, LogLevel::Error);
  EXPECT_EQ(d1->state(), PlayState::Playing);

  // Play asks the manager for the controller's entry.
  first->Cutscene = Cutscene::Intro;
  // Goes through the manager's list and director, which is why Playing() sees it, unlike
  // PlayThisTimeline above.
  first->Play();
  EXPECT_EQ(Playing(), "timelines/one.json");
}

TEST_F(Cutscenes, TheEventsShowTheSubtitlesThenRaiseTheirLists) {
  auto roots = Build(kThree, R"(,
    {"id": "scene", "name": "IntroScene", "active": false, "components": [{"type": "Recorder"},
      {"type": "TimelineEvents", "fields": {
        "OnTimelineStart": [{"target": {"ref": "scene"}, "component": "Recorder", "method": "Note", "argument": "start"}],
        "OnTimelineEnd": [{"target": {"ref": "scene"}, "component": "Recorder", "method": "Note", "argument": "end"}]}}]})");
  GameObject* scene = roots[4];
  Recorder::watched = subtitles;
  // The object loads inactive, so this first activation is what raises OnTimelineStart, after
  // `watched` has been set. Deactivating it raises OnTimelineEnd.
  scene->SetActive(true);
  EXPECT_TRUE(subtitles->activeSelf());
  scene->SetActive(false);
  EXPECT_FALSE(subtitles->activeSelf());
  // The subtitles change before each list is raised: already on at "start", already off at "end".
  EXPECT_EQ(Recorder::notes, (std::vector<std::string>{"start +subs", "end -subs"}));

  // Without the subtitle layer, or without a manager, nothing happens.
  manager->Subtitles.Reset();
  scene->SetActive(true);
  scene->SetActive(false);
  tw.world().Destroy(manager->gameObject());
  // The step lets the destruction take effect before Instance() is read.
  tw.Step();
  ASSERT_EQ(TimelineManager::Instance(), nullptr);
  scene->SetActive(true);
  scene->SetActive(false);
  // Still the two notes from the first round, so neither the round without subtitles nor the one
  // without a manager raised a list.
  EXPECT_EQ(Recorder::notes.size(), 2u);
}

TEST_F(Cutscenes, TheFirstManagerStaysTheInstanceUntilItIsGone) {
  Build();
  GameObject* other = tw.Create("Other");
  // A second manager does not displace the first while that one lives.
  auto* later = other->AddComponent<TimelineManager>();
  EXPECT_EQ(TimelineManager::Instance(), manager);
  tw.world().Destroy(manager->gameObject());
  tw.Step();
  EXPECT_EQ(TimelineManager::Instance(), later) << "searched for again";
}

TEST_F(Cutscenes, ACharactersControllerIsTakenForATimelineAndGivenBack) {
  // Loads its own scene instead of calling Build, so the fixture's manager, director and bars stay
  // null and Playing() or BarsState() must not be used here.
  auto roots = tw.Load(R"({"objects": [
    {"name": "Hero", "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody"},
      {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/bars.json"}},
      {"type": "TimelineHandler", "fields": {"AnimatorController": "animators/walk.json"}}]}]})");
  GameObject* hero = roots[0];
  auto* handler = hero->GetComponent<TimelineHandler>();
  auto* animator = hero->GetComponent<Animator>();
  // The scene sets only AnimatorController on the handler; it finds the animator, collider and
  // rigidbody on its own object.
  EXPECT_EQ(handler->m_Animator.get(), animator);
  EXPECT_TRUE(handler->collider);
  EXPECT_TRUE(handler->rigidbody);

  LogSink::Clear();
  handler->IsTimeLine(true);
  EXPECT_FALSE(animator->hasController());
  EXPECT_TRUE(LogSink::Contains("Null Animator"));
  tw.Step();
  handler->IsTimeLine(false);
  // The hero was loaded with bars.json, so walk.json can only have come from the handler's field.
  EXPECT_EQ(animator->runtimeAnimatorController.path, "animators/walk.json")
      << "the handler's controller, not the one it had before";

  hero->SetActive(false);
  // Had the call acted, the animator would have lost its controller as it did above; the path
  // still being walk.json shows that it did not.
  handler->IsTimeLine(true);
  EXPECT_EQ(animator->runtimeAnimatorController.path, "animators/walk.json") << "ignored while inactive";
}

}  // namespace
}  // namespace game
