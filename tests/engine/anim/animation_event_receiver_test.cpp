// Animation events that carry an asset and reach components below the animator's object:
// a reload clip calls the holder's Reload on the character and the gun's sound operation
// on the gun in the hand.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/reflect/event_list.h"
#include "anim_test_support.h"

namespace anim_test {
namespace {

// Tests how animation events and event lists call component operations by name, and how asset
// arguments get to them. Two probe components count or store the calls they receive, and the
// fixture registers both so that JSON can refer to them. The clip tests step the world past the
// whole clip and then look at the probes and the log; the others feed bad documents to the parser
// or invoke a list loaded with a scene.
class ReloadProbe : public Behaviour {
 public:
  static void Reflect(TypeBuilder<ReloadProbe>& t) {
    t.base<Behaviour>().method("Reload", &ReloadProbe::Reload).field("onReload", &ReloadProbe::onReload);
  }
  int reloads = 0;
  EventList onReload;
  void Reload() { ++reloads; }
};

class GunProbe : public Behaviour {
 public:
  static void Reflect(TypeBuilder<GunProbe>& t) {
    t.base<Behaviour>().method("PlayReloadAudio", &GunProbe::PlayReloadAudio);
  }
  // One entry per call, empty clips included, so the size tells a call without a clip from no call
  // at all.
  std::vector<AssetRef<AudioClip>> played;
  void PlayReloadAudio(AssetRef<AudioClip> clip) { played.push_back(clip); }
};

// The events are written out of time order and the clip does not loop, so one pass over its 1 s
// raises each of them once: PlayReloadAudio at 0.2, Nobody at 0.3, Reload at 0.6.
const char* kReload = R"({
  "clips": {
    "Idle": {"length": 1},
    "Reload": {"length": 1, "loop": false, "events": [
      {"time": 0.6, "function": "Reload"},
      {"time": 0.2, "function": "PlayReloadAudio", "argument": {"kind": "AudioClip", "path": "sounds/reload.json"}},
      {"time": 0.3, "function": "Nobody"}]}
  },
  "layers": [{"name": "Base Layer", "defaultState": "Reload", "states": [
    {"name": "Idle", "motion": "Idle"}, {"name": "Reload", "motion": "Reload"}]}]
})";

class AnimationEventReceiverTest : public AnimTest {
 protected:
  AnimationEventReceiverTest() {
    RegisterAudioTypes();
    // These names, not the C++ class names, appear in scene JSON and in the animator's log
    // messages.
    TypeRegistry::Get().Register<ReloadProbe>("AnimReloadProbe");
    TypeRegistry::Get().Register<GunProbe>("AnimGunProbe");
  }
  // Hero (animator, holder) > Hips > Spine > RightUpperArm > Hand > Weapons > {Rifle (off), Pistol}.
  GunProbe* Gun(const char* name, Transform* parent, bool active) {
    GameObject* g = tw.Create(name, parent);
    g->SetActive(active);
    return g->AddComponent<GunProbe>();
  }
};

TEST_F(AnimationEventReceiverTest, EventsReachTheFirstObjectDepthFirstThatHasTheOperation) {
  MakeHero(nullptr);
  auto* holder = hero->AddComponent<ReloadProbe>();
  Transform* arm = hero->transform()->Find("Hips/Spine/RightUpperArm");
  ASSERT_NE(arm, nullptr);
  Transform* weapons = tw.Create("Weapons", tw.Create("Hand", arm)->transform())->transform();
  GunProbe* rifle = Gun("Rifle", weapons, false);  // put away: passed over
  GunProbe* pistol = Gun("Pistol", weapons, true);
  // A later sibling of the arm's branch is reached only after the whole branch.
  GunProbe* spare = Gun("Spare", hero->transform(), true);
  animator->SetController(AnimatorController::Parse(kReload, "reload.json"));
  LogSink::Clear();
  // 30 frames of 0.05 s make 1.5 s, enough to run past the end of the 1 s clip.
  tw.Step(30);

  EXPECT_EQ(holder->reloads, 1);  // on the animator's own object
  ASSERT_EQ(pistol->played.size(), 1u);
  EXPECT_EQ(pistol->played[0].path, "sounds/reload.json");
  ASSERT_TRUE(pistol->played[0]);
  EXPECT_GT(pistol->played[0]->sampleCount(), 0u);
  // The same pointer, not just equal data: the event and a direct load share one clip object.
  EXPECT_EQ(pistol->played[0].get(), AssetLoaders::Load<AudioClip>("sounds/reload.json").get());
  EXPECT_TRUE(rifle->played.empty());
  EXPECT_TRUE(spare->played.empty());
  // An operation that no object of the hierarchy has is reported once, and nothing is called.
  EXPECT_EQ(LogSink::Count("Animator on 'Hero': animation event 'Nobody' has no receiver on Hero or its children"), 1u);

  // With the pistol put away, the next gun in the walk takes the event.
  pistol->gameObject()->SetActive(false);
  // Starts the state again from time 0, since the clip has run out and would raise no more events.
  animator->Play("Reload", 0, 0);
  tw.Step(30);
  EXPECT_EQ(spare->played.size(), 1u);
  EXPECT_EQ(pistol->played.size(), 1u);
  // On the object itself, an operation wins over its children.
  auto* own = hero->AddComponent<GunProbe>();
  animator->Play("Reload", 0, 0);
  tw.Step(30);
  EXPECT_EQ(own->played.size(), 1u);
  EXPECT_EQ(spare->played.size(), 1u);
}

TEST_F(AnimationEventReceiverTest, AnAssetOfAnotherKindOrNoneReachesTheOperationAsNone) {
  MakeHero(R"({"clips": {"R": {"length": 1, "loop": false, "events": [
      {"time": 0.1, "function": "PlayReloadAudio"}, {"time": 0.2, "function": "PlayReloadAudio", "argument": 3}]}},
    "layers": [{"name": "Base Layer", "states": [{"name": "R", "motion": "R"}]}]})");
  GunProbe* gun = hero->AddComponent<GunProbe>();
  LogSink::Clear();
  tw.Step(30);
  ASSERT_EQ(gun->played.size(), 1u);  // no argument: the operation gets an empty clip
  EXPECT_FALSE(gun->played[0]);
  // The second event passes the number 3 where a clip is wanted. It is logged and the operation is
  // not called, which is why played holds one entry and not two.
  EXPECT_TRUE(LogSink::Contains("Animator on 'Hero': event 'PlayReloadAudio' has an argument that AnimGunProbe.PlayReloadAudio does not take"));
}

TEST_F(AnimationEventReceiverTest, ABadAssetArgumentRefusesTheControllerNamingStateAndEvent) {
  auto doc = [](const std::string& argument) {
    return R"({"clips": {"Reload": {"length": 1, "events": [{"time": 0.5, "function": "Tick"},
        {"time": 0.2, "function": "PlayReloadAudio", "argument": )" + argument + R"(}]}},
      "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "motion": "Reload"}]}]})";
  };
  struct Row {
    std::string argument, message;
  };
  // The index counts events as written, not by time: Tick at 0.5 s is events[0] and the asset
  // event at 0.2 s is events[1]. The state and its clip have different names, so the message must
  // put each in its own place.
  const std::string place = "bad.json: layer \"Base Layer\": state \"Idle\" (clip \"Reload\"): events[1] \"PlayReloadAudio\"";
  // The first three arguments have the right shape but lead to no asset, and the message must give
  // the full place. The last two are malformed, and a shorter part of the message is enough.
  const Row rows[] = {
      {R"({"kind": "AudioClip", "path": "sounds/nothing.json"})", place + ": argument AudioClip \"sounds/nothing.json\""},
      {R"({"kind": "AudioClip", "path": "../secret.json"})", place + ": argument AudioClip \"../secret.json\""},
      {R"({"kind": "Sound", "path": "sounds/reload.json"})", place + ": argument Sound \"sounds/reload.json\": no asset kind named \"Sound\""},
      {R"({"kind": "AudioClip"})", "events[1]: argument: \"path\" must be a non-empty string"},
      {R"({"kind": "AudioClip", "path": "sounds/reload.json", "loop": true})", "unknown key \"loop\""},
  };
  for (const Row& r : rows) {
    try {
      AnimatorController::Parse(doc(r.argument), "bad.json");
      ADD_FAILURE() << "accepted: " << r.argument;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(AnimationEventReceiverTest, EventListsBindAnAssetArgumentByPath) {
  // Here the argument is a bare path: unlike a clip event it names no kind, and the method's
  // parameter is an AudioClip.
  GameObject* gun = tw.Load(R"({"objects": [{"id": "g", "name": "Gun", "components": [
      {"type": "AnimGunProbe"},
      {"type": "AnimReloadProbe", "fields": {"onReload": [
        {"target": {"ref": "g"}, "component": "AnimGunProbe", "method": "PlayReloadAudio", "argument": "sounds/reload.json"}]}}]}]})")[0];
  gun->GetComponent<ReloadProbe>()->onReload.Invoke();
  auto* probe = gun->GetComponent<GunProbe>();
  ASSERT_EQ(probe->played.size(), 1u);
  EXPECT_EQ(probe->played[0].path, "sounds/reload.json");
  EXPECT_TRUE(probe->played[0]);
  // A path with no asset behind it fails while the scene loads, before anything is invoked.
  EXPECT_THROW(tw.Load(R"({"objects": [{"id": "g", "name": "Gun", "components": [
      {"type": "AnimGunProbe"},
      {"type": "AnimReloadProbe", "fields": {"onReload": [
        {"target": {"ref": "g"}, "component": "AnimGunProbe", "method": "PlayReloadAudio", "argument": "sounds/none.json"}]}}]}]})"),
               DataError);
}

}  // namespace
}  // namespace anim_test
