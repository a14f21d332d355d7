/*
 * Loads JSON documents into a world and checks the objects that come out, or the message when a
 * document is refused. Documents that should load are followed through to behaviour: references
 * are compared with the live objects, and events are invoked to see what they change. Bad
 * documents go through ErrorOf, which turns the DataError into text to search. The layer names and
 * the crate template come from the fixture content folder.
 */
#include <gtest/gtest.h>

#include "engine/data/scene_builder.h"
#include "engine/testing/test_world.h"
#include "fixture_content.h"

namespace engine::testing {
namespace {

class Builder : public FixtureContentTest {
 protected:
  // The message of the DataError a document raises, or "" when it loads.
  std::string ErrorOf(const std::string& json) {
    try {
      // "case.json" is a name for the messages, as the text comes from memory. Exceptions other
      // than DataError pass through and fail the test.
      tw.Load(json, "case.json");
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  }
  TestWorld tw;
};

// P refers to Q, which stands later in the document, so references have to work regardless of the
// order in which objects are listed.
TEST_F(Builder, ReadsEveryKindOfField) {
  auto roots = tw.Load(R"({"objects": [
    {"id": "p", "name": "P", "tag": "Player", "layer": "Impact", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "fields": {
       "label": "x", "speed": 2.5, "count": 7, "flag": true, "offset": [1, 0, 0], "turn": [0, 180, 0],
       "tint": "#FF000080", "mood": "Angry", "mask": ["Player", "Node"], "other": {"ref": "q", "component": "Probe"},
       "target": {"ref": "q"}, "anchor": {"ref": "q"}, "numbers": [1, 2, 3],
       "records": [{"key": "k", "amount": 3, "onHit": [{"target": {"ref": "q"}, "component": "Probe", "method": "Bump"}]}],
       "onEvent": [{"target": {"ref": "q"}, "component": "Probe", "method": "Take", "argument": 4},
                   {"target": {"ref": "q"}, "method": "SetActive", "argument": false}],
       "curve": [[0, 0], [1, 10]], "spawn": "templates/crate.json", "enabled": false}}]},
    {"id": "q", "name": "Q", "components": [{"type": "Probe", "fields": {"mood": 2}}]}
  ]})");
  GameObject* p = roots[0];
  auto* probe = p->GetComponent<Probe>();
  auto* q = roots[1]->GetComponent<Probe>();
  EXPECT_EQ(p->tag, "Player");
  EXPECT_EQ(p->layer, 8);
  EXPECT_NEAR(p->transform()->forward().x, 1, 1e-5);
  EXPECT_EQ(probe->label, "x");
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->count, 7);
  EXPECT_TRUE(probe->flag);
  // The last two hex digits of #FF000080 are the alpha: 80 is 128, which gives 128 / 255, about
  // 0.502.
  EXPECT_NEAR(probe->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(probe->mood, Mood::Angry);
  // Q gives its mood as the number 2 where P gives the name, and both must end up as Angry.
  EXPECT_EQ(q->mood, Mood::Angry);
  // The two layer names stand for bits 6 and 7, so the mask is 64 + 128 = 192.
  EXPECT_EQ(probe->mask.value, (1u << 6) | (1u << 7));
  EXPECT_EQ(probe->other.get(), q);
  EXPECT_EQ(probe->target.get(), roots[1]);
  EXPECT_EQ(probe->anchor.get(), roots[1]->transform());
  EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
  // The curve runs from 0 to 10, so a straight line gives 5 halfway. The wide tolerance leaves the
  // shape between the keys open.
  EXPECT_NEAR(probe->curve.Evaluate(0.5f), 5, 1.5);
  EXPECT_TRUE(probe->spawn);
  EXPECT_FALSE(probe->enabled());

  probe->records[0].onHit.Invoke();
  EXPECT_EQ(q->received, 1);
  // Runs both entries: Take gets the whole number 4 as a float, and SetActive, which names no
  // component, acts on the GameObject itself.
  probe->onEvent.Invoke();
  EXPECT_FLOAT_EQ(q->lastFloat, 4);
  EXPECT_FALSE(roots[1]->activeSelf()) << "GameObject.SetActive is bindable";
}

TEST_F(Builder, EventListsRunPersistentCallsThenListenersAndAllowRemovalInAHandler) {
  auto roots = tw.Load(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {
     "onEvent": [{"target": {"ref": "a"}, "component": "Probe", "method": "Bump"}]}}]}]})");
  auto* probe = roots[0]->GetComponent<Probe>();
  std::vector<std::string> order;
  // By the time this runs, Bump from the document has already raised received to 1. The handler
  // then empties the list that is being run, and "second" must still be called in this round.
  probe->onEvent.AddListener([&] {
    order.push_back(probe->received == 1 ? "after-persistent" : "before");
    probe->onEvent.RemoveAllListeners();
  });
  probe->onEvent.AddListener([&] { order.push_back("second"); });
  probe->onEvent.Invoke();
  EXPECT_EQ(order, (std::vector<std::string>{"after-persistent", "second"})) << "removal takes effect next time";
  // The listeners are gone but the call from the document stays, so order keeps its 2 entries
  // while received goes from 1 to 2.
  probe->onEvent.Invoke();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(probe->received, 2);
}

// Feel takes either a Mood or an int, and the kind of the argument decides: a name goes to the
// enum overload and a whole number to the int one, even though Mood has numeric values too.
TEST_F(Builder, EnumArgumentsAreNamedAndOverloadsArePickedByTheConstant) {
  auto roots = tw.Load(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {
     "onEvent": [{"target": {"ref": "a"}, "component": "Probe", "method": "Feel", "argument": "Angry"},
                 {"target": {"ref": "a"}, "component": "Probe", "method": "Feel", "argument": 5},
                 {"target": {"ref": "a"}, "component": "Probe", "method": "Feel", "argument": "Calm"}]}}]}]})");
  auto* probe = roots[0]->GetComponent<Probe>();
  probe->onEvent.Invoke();
  EXPECT_EQ(probe->felt, (std::vector<std::string>{"mood Angry", "int 5", "mood Calm"}));
  EXPECT_TRUE(TypeRegistry::Get().Call(*probe, "Feel", Value::Enum(2, "Angry")));
  EXPECT_TRUE(TypeRegistry::Get().Call(*probe, "Feel", Value::Int(7)));
  // A float fits neither overload, so Call returns false and runs nothing. That is why the last
  // entry below is still the one from Int(7).
  EXPECT_FALSE(TypeRegistry::Get().Call(*probe, "Feel", Value::Float(1)));
  EXPECT_EQ(probe->felt.back(), "int 7");

  struct Cases {
    // Raw JSON that is pasted into the document, so a string has to bring its own quotes.
    const char* argument;
    const char* expect;
  };
  const Cases cases[] = {{R"("Sleepy")", "Probe.Feel: 'Sleepy' is not one of Calm, Angry"},
                         {"1.5", "Probe.Feel takes an enum value, got a number"},
                         {"true", "Probe.Feel takes an enum value, got"}};
  for (const Cases& c : cases) {
    // The text stops right where the argument's value belongs. The tail then closes the event, its
    // list, the fields, the component, the components, the object, the objects and the document.
    std::string msg = ErrorOf(std::string(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe",
       "fields": {"onEvent": [{"target": {"ref": "a"}, "component": "Probe", "method": "Feel", "argument": )") +
                              c.argument + "}]}}]}]}");
    EXPECT_NE(msg.find(c.expect), std::string::npos) << "got: " << msg;
    EXPECT_NE(msg.find("object 'A', field 'Probe.onEvent'"), std::string::npos) << msg;
  }
}

// Each document has one mistake, since loading ends at the first error and a second one would
// never be seen.
TEST_F(Builder, BadDocumentsNameTheFileTheObjectAndTheFieldAndLeaveNothing) {
  struct Case {
    const char* json;
    const char* expect;
  };
  // A nested object is named by its path, as in 'A/B', and a list entry by its index, as in [0]. A
  // reference can fail in two ways: the id is unknown, or the object exists but lacks the
  // component. Events with a null target still have their method and argument checked against the
  // named component.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "object 'A': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]})", "Probe has no field 'sped'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
       "field 'Probe.count': expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mood": "Sleepy"}}]}]})",
       "'Sleepy' is not one of Calm, Angry"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mask": ["Nowhere"]}}]}]})",
       "'Nowhere' is not a layer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": "ghost"}}}]}]})",
       "no object with id 'ghost'"},
      {R"({"objects": [{"id": "b", "name": "B"}, {"name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": "b"}}}]}]})",
       "object 'B' has no Probe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "../../etc/passwd"}}]}]})",
       "leaves the content folder"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onEvent": [{"target": null, "component": "Probe", "method": "Fly"}]}}]}]})",
       "Probe has no operation 'Fly'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onEvent": [{"target": null, "component": "Probe", "method": "Take", "argument": "x"}]}}]}]})",
       "Probe.Take takes a float"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"records": [{"amount": "lots"}]}}]}]}]})",
       "object 'A/B', field 'Probe.records': [0]: amount: expected a number"},
      {R"({"objects": [{"name": "A", "layer": "Sky"}]})", "'\"Sky\"' is not a layer"},
      {R"({"objects": [{"id": "x", "name": "A"}, {"id": "x", "name": "B"}]})", "the id 'x' is used twice"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key 'colour'"},
      {R"({"objects": [{"name": "A", "template": "templates/missing.json"}]})", "templates/missing.json: cannot be read"},
      {R"({"objects": [)", "case.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string msg = ErrorOf(c.json);
    EXPECT_NE(msg.find(c.expect), std::string::npos) << "got: " << msg << "\nfor: " << c.json;
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the file name. The missing template is the exception, as its message names the
    // template's file.
    EXPECT_EQ(msg.rfind("case.json", 0) == 0 || msg.find("templates/") != std::string::npos, true) << msg;
    // Objects built before the mistake was found must be gone too, such as the first of the two
    // that share the id 'x'.
    EXPECT_TRUE(tw.world().AllGameObjects().empty()) << "a refused document leaves no object: " << c.json;
  }
}

// An id inside a template is reached from outside through the instance's id, as in "c1/lid", so
// several instances of one template can be told apart.
TEST_F(Builder, TemplateInstancesTakeOverridesAndScopedIds) {
  auto roots = tw.Load(R"({"objects": [
    {"id": "c1", "template": "templates/crate.json", "name": "CrateA", "position": [5, 0, 0],
     "overrides": [{"object": "lid", "component": "Probe", "fields": {"label": "changed"}}]},
    {"id": "user", "name": "User", "components": [{"type": "Probe", "fields": {"other": {"ref": "c1/lid", "component": "Probe"}}}]}
  ]})");
  GameObject* crate = roots[0];
  EXPECT_EQ(crate->name, "CrateA");
  // The instance gives a name but no tag, so the tag is the template's.
  EXPECT_EQ(crate->tag, "pick");
  GameObject* lid = crate->transform()->Find("Lid")->gameObject();
  EXPECT_EQ(lid->GetComponent<Probe>()->label, "changed");
  // The template's own reference to its lid must lead to the lid of this instance, the same object
  // that User reaches through the scoped id.
  EXPECT_EQ(crate->GetComponent<Probe>()->other.get(), lid->GetComponent<Probe>());
  EXPECT_EQ(roots[1]->GetComponent<Probe>()->other.get(), lid->GetComponent<Probe>());
  // The position given for the instance moves its root, and the lid follows as a child.
  EXPECT_NEAR(lid->transform()->position().x, 5, 1e-5);
}

}  // namespace
}  // namespace engine::testing
