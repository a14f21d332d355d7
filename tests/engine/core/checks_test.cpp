// The engine's own rules are checked in every build the tests use: breaking one stops the
// program at once with the rule's name, instead of corrupting a list or reading a freed object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/checks.h"
#include "engine/core/frame_pass.h"
#include "engine/testing/test_world.h"

namespace engine::testing {
namespace {

// Breaks each engine rule on purpose in a death test and expects the process to stop with that
// rule's message. Every case is a self-contained function that builds its own worlds, because it
// runs in a child process and must end in the failed check; one that returns normally fails the
// test. The two component types differ in that this one has an Update hook and the other has none.
struct Ticker : Behaviour {
  void Update() override {}
};
struct Plain : Component {};  // on none of the world's passes

struct Case {
  const char* name;
  // Matched as a regular expression after the common prefix, so a rule text with brackets or other
  // special characters would need escaping.
  const char* rule;  // the start of the message the check prints
  std::function<void()> breakIt;
};

TEST(EngineChecksDeathTest, EachRuleStopsTheProgramWithItsName) {
  // Without the checks nothing stops the program, and the cases would go on into undefined
  // behaviour.
  if (!SKYHOOK_CHECKS_ON) GTEST_SKIP() << "built without the engine's checks";
  // This style runs the test binary afresh for each death instead of only forking, which is sound
  // even when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<Case> cases = {
      {"a tag given while the tag's list is walked", "an index changed while it is walked",
       [] {
         TestWorld tw;
         tw.Create("hero")->tag = "Player";
         GameObject* other = tw.Create("other");
         tw.world().TaggedWith("Player").Walk([&](GameObject*) {
           other->tag = "Player";
           return false;
         });
       }},
      {"a frame pass settled from inside its own walk", "a frame pass changed while it is walked",
       [] {
         TestWorld tw;
         auto* a = tw.Create("a")->AddComponent<Plain>();
         auto* b = tw.Create("b")->AddComponent<Plain>();
         // A pass of the test's own. Its components are on none of the world's passes, so adding
         // them by hand does not list them twice. The inner ForEach has the newly added component
         // to settle while the outer walk is still using the list.
         FramePass pass(1);
         pass.Add(*a);
         pass.ForEach([&](Component&) {
           pass.Add(*b);
           pass.ForEach([](Component&) {});
         });
       }},
      {"a handle kept past its object, whose slot another object took",
       "a handle used after its object was destroyed",
       [] {
         TestWorld tw;
         GameObject* gone = tw.Create("gone");
         Ref<GameObject> ref(gone);
         // The slot number is noted before the object is destroyed, since it can't be read
         // afterwards.
         const uint32_t slot = gone->slot();
         DestroyImmediate(gone);
         bool reused = false;
         // Creates objects until one of them, or its transform, takes the freed slot; both are
         // compared because either may get it. If none does in 16 tries, the function returns and
         // the test fails rather than passing unproven.
         for (int i = 0; i < 16 && !reused; ++i) {
           GameObject* fresh = tw.Create("fresh");
           reused = fresh->slot() == slot || fresh->transform()->slot() == slot;
         }
         // The handle must already read as empty although its slot is in use again; only then is
         // it dereferenced to set off the check.
         if (reused && !ref) (void)ref->name;
       }},
      {"a handle never set", "an empty handle used",
       [] {
         Ref<GameObject> never;
         (void)never->name;
       }},
      {"one world told to destroy another world's object", "a component or game object used off its world",
       [] {
         TestWorld first;
         GameObject* theirs = first.Create("theirs");
         TestWorld second;
         second.world().Destroy(theirs->transform()->gameObject());
       }},
      {"a routine started through another world", "a component or game object used off its world",
       [] {
         TestWorld first;
         auto* owner = first.Create("owner")->AddComponent<Ticker>();
         TestWorld second;
         second.world().ScheduleInvoke(*owner, "Nothing", 1.0f);
       }},
      {"one component given to two objects", "a component added to a second object",
       [] {
         TestWorld tw;
         // The first object already owns this component. Wrapping the same pointer in a second
         // unique_ptr gives it two owners, which would delete it twice if the program went on.
         auto* c = tw.Create("first")->AddComponent<Ticker>();
         tw.Create("second")->AddComponent(std::unique_ptr<Component>(c));
       }},
      {"the current world asked for when there is none", "a world used where none exists",
       [] {
         // The check is reached only if no world is alive, so the child process must not have one
         // left over.
         if (!World::CurrentOrNull()) (void)World::Current();
       }},
  };
  for (const Case& c : cases) EXPECT_DEATH(c.breakIt(), std::string("engine check failed: ") + c.rule) << c.name;
}

}  // namespace
}  // namespace engine::testing
