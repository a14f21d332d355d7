// Lookups by type and by tag come from the world's indexes; they must answer exactly what a
// scan of every object answers (the first active object in creation order, its first
// matching component), whatever happened to the objects in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/testing/test_world.h"

namespace engine::testing {
namespace {

// An interface that components implement without it being a component itself.
class Hurtable {
 public:
  // The virtual functions make the type polymorphic, which a lookup needs to find it from a
  // component that doesn't share its base.
  virtual ~Hurtable() = default;
  virtual int Toughness() const = 0;
};

struct Plain : Component {};
struct Walker : Behaviour {
  void Update() override { ++updates; }
  int updates = 0;
};
struct Crate : Behaviour, Hurtable {
  int Toughness() const override { return 3; }
};
// Answers to several lookups at once: Walker, Behaviour and Hurtable as well as its own type. The
// random test adds no bare Walker, so there Walker is found only through this class.
struct Pedestrian : Walker, Hurtable {
  int Toughness() const override { return 1; }
};

// The scans the indexes stand in for.
template <class T>
T* ScanFirst(World& w, bool includeInactive) {
  // Activity is judged in the hierarchy, so an object under an inactive parent is skipped even if
  // its own flag is on.
  for (GameObject* go : w.AllGameObjects())
    if (includeInactive || go->activeInHierarchy())
      if (T* c = go->GetComponent<T>()) return c;
  return nullptr;
}
template <class T>
std::vector<T*> ScanAll(World& w, bool includeInactive) {
  std::vector<T*> out;
  // Results are ordered by object creation first and by place on the object second, not by when a
  // component was added.
  for (GameObject* go : w.AllGameObjects())
    if (includeInactive || go->activeInHierarchy())
      for (T* c : go->GetComponents<T>()) out.push_back(c);
  return out;
}
std::vector<GameObject*> ScanTag(World& w, const std::string& tag) {
  std::vector<GameObject*> out;
  // Unlike the type scans, a tag lookup has no option to include inactive objects.
  for (GameObject* go : w.AllGameObjects())
    if (go->activeInHierarchy() && go->tag == tag) out.push_back(go);
  return out;
}

template <class T>
void ExpectSameAsScan(World& w, const char* what) {
  for (bool inactive : {false, true}) {
    EXPECT_EQ(w.FindObjectOfType<T>(inactive), ScanFirst<T>(w, inactive)) << what << " includeInactive=" << inactive;
    EXPECT_EQ(w.FindObjectsOfType<T>(inactive), ScanAll<T>(w, inactive)) << what << " includeInactive=" << inactive;
  }
}

// Runs after every random change. The list mixes concrete types, base classes and an interface, so
// an index that handles only exact types would differ from the scan.
void ExpectAllSameAsScan(World& w, const std::string& step) {
  ExpectSameAsScan<Plain>(w, step.c_str());
  ExpectSameAsScan<Walker>(w, step.c_str());
  ExpectSameAsScan<Crate>(w, step.c_str());
  ExpectSameAsScan<Pedestrian>(w, step.c_str());
  ExpectSameAsScan<Hurtable>(w, step.c_str());
  ExpectSameAsScan<Behaviour>(w, step.c_str());
  for (const char* tag : {"Player", "Enemy", "Untagged"}) {
    auto scan = ScanTag(w, tag);
    // The tag lookups take no world, so w has to be the world they search.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(tag), scan) << step << " tag " << tag;
    EXPECT_EQ(GameObject::FindWithTag(tag), scan.empty() ? nullptr : scan.front()) << step << " tag " << tag;
  }
}

TEST(ObjectIndex, AComponentAddedLaterToAnOlderObjectIsFoundFirst) {
  TestWorld tw;
  GameObject* older = tw.Create("older");
  GameObject* newer = tw.Create("newer");
  Crate* onNewer = newer->AddComponent<Crate>();
  EXPECT_EQ(FindObjectOfType<Crate>(), onNewer);  // looked up once: the list exists from here
  // Added last but owned by the older object, so it has to go in front of the entry already in the
  // list; appending it would return the newer object's crate.
  Crate* onOlder = older->AddComponent<Crate>();
  EXPECT_EQ(FindObjectOfType<Crate>(), onOlder);
  EXPECT_EQ(FindObjectOfType<Hurtable>(), static_cast<Hurtable*>(onOlder));
  // The list keeps the inactive object's crate: the plain lookup passes over it, and the one that
  // includes inactive objects still returns it first.
  older->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Crate>(), onNewer);
  EXPECT_EQ(FindObjectOfType<Crate>(true), onOlder);
  Destroy(onNewer);  // asked to go: no longer found, although it is there until the frame ends
  EXPECT_EQ(FindObjectOfType<Crate>(), nullptr);
  tw.Step();
  // The step removes the destroyed crate for good, so even a search that includes inactive objects
  // finds only the older one.
  EXPECT_EQ(FindObjectsOfType<Crate>(true), std::vector<Crate*>{onOlder});
}

TEST(ObjectIndex, TagsFollowAssignmentsAndActivation) {
  TestWorld tw;
  GameObject* a = tw.Create("a");
  GameObject* b = tw.Create("b");
  b->tag = "Player";
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  // Assigning the tag is enough to update the index. This object was tagged second but created
  // first, so it becomes the answer.
  a->tag = "Player";
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);  // created first
  // Retagging must take the object out of the old tag's list as well as put it into the new one.
  a->tag = "Enemy";
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  // Made active again first, so that the empty result below comes from the destruction and not
  // from inactivity.
  b->SetActive(true);
  DestroyImmediate(b);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  EXPECT_TRUE(a->CompareTag("Enemy"));
}

// Random runs of everything that changes what a lookup finds, checked against the scans after
// every change.
TEST(ObjectIndex, RandomChangesAlwaysAnswerLikeTheScan) {
  for (uint64_t seed : {1u, 7u, 42u}) {
    TestWorld tw;
    RandomGenerator rng(seed);
    std::vector<Ref<GameObject>> objects;
    const char* tags[] = {"Untagged", "Player", "Enemy"};
    // Drops handles whose objects are gone, then draws one of the rest, or null if none are left.
    // The result of Range is used directly as an index, so its upper bound is exclusive.
    auto pick = [&]() -> GameObject* {
      std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
      return objects.empty() ? nullptr : objects[static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())))].get();
    };
    for (int step = 0; step < 300; ++step) {
      GameObject* target = pick();
      const int op = rng.Range(0, 10);
      // Seed, step and operation go into every failure message, enough to replay the run up to the
      // change that broke a lookup.
      std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " + std::to_string(op);
      switch (op) {
        case 0:
        case 1: {
          // About one new object in three gets a parent if there is a target, so later activity
          // changes and destruction also reach objects through their parents.
          Transform* parent = target && rng.Range(0, 3) == 0 ? target->transform() : nullptr;
          objects.emplace_back(tw.Create("o" + std::to_string(step), parent));
          break;
        }
        case 2:
          if (target) target->AddComponent<Plain>();
          break;
        case 3:
          if (target) target->AddComponent<Crate>();
          break;
        case 4:
          if (target) target->AddComponent<Pedestrian>();
          break;
        case 5:
          if (target) target->SetActive(!target->activeSelf());
          break;
        case 6:
          if (target) target->tag = tags[rng.Range(0, 3)];
          break;
        case 7:
          if (target) {
            // The draw starts at 1, so the first component always stays, and an object with only
            // that one is left alone.
            const auto& comps = target->components();
            if (comps.size() > 1) Destroy(comps[static_cast<size_t>(rng.Range(1, static_cast<int>(comps.size())))].get());
          }
          break;
        case 8:
          // Destruction asked for here takes effect when a frame ends, so the comparisons before
          // the next step cover objects that are on their way out.
          if (target) Destroy(target);
          break;
        case 9:
          tw.Step();
          break;
      }
      ExpectAllSameAsScan(tw.world(), what);
      // Stops at the first difference; later steps would only repeat it under misleading step
      // numbers.
      if (HasFailure()) return;
    }
  }
}

TEST(FramePass, OnlyComponentsWithTheHookAreWalkedAndOrderSurvivesSwitching) {
  TestWorld tw;
  // A baseline, so the checks below count only what this test adds.
  const auto before = tw.world().framePassSizes();
  for (int i = 0; i < 50; ++i) tw.Create("scenery")->AddComponent<Plain>();
  EXPECT_EQ(tw.world().framePassSizes().update, before.update);

  std::vector<std::string> order;
  struct Named : Behaviour {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back(gameObject()->name); }
  };
  std::vector<Named*> named;
  for (const char* n : {"a", "b", "c"}) {
    Named* c = tw.Create(n)->AddComponent<Named>();
    // Set before the first step, because Update writes through this pointer without checking it.
    c->log = &order;
    named.push_back(c);
  }
  // The three components count at once, before any frame has run, while the fifty without an
  // Update hook added nothing.
  EXPECT_EQ(tw.world().framePassSizes().update, before.update + 3);
  tw.Step();
  named[0]->SetEnabled(false);
  named[0]->SetEnabled(true);  // back in its place, not at the end
  // The same round trip as above, but through the object's active flag; it must not cost the
  // component its place either.
  named[1]->gameObject()->SetActive(false);
  named[1]->gameObject()->SetActive(true);
  order.clear();
  tw.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  named[2]->SetEnabled(false);
  order.clear();
  tw.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  // A disabled component leaves the pass instead of being skipped on each walk, so the size drops
  // from 3 to 2 above the baseline.
  EXPECT_EQ(tw.world().framePassSizes().update, before.update + 2);
}

}  // namespace
}  // namespace engine::testing
