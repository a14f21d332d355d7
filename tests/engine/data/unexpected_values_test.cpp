// Well-formed JSON holding values the loaders do not expect: each is refused with the usual
// message naming the file, the object and the field, and nothing is left half-built.
#include <gtest/gtest.h>

#include "engine/data/scene_builder.h"
#include "engine/testing/test_world.h"
#include "fixture_content.h"

namespace engine::testing {
namespace {

class UnexpectedValues : public FixtureContentTest {};

// Wraps the given fields in a document with one object, A, holding one Probe. The argument is
// pasted in as raw JSON with its own braces; the tail then closes the component, its list, the
// object, the object list and the document.
std::string Probe(const std::string& fields) {
  return R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": )" + fields + "}]}]}";
}

TEST_F(UnexpectedValues, AreRefusedNamingTheFileTheObjectAndTheField) {
  struct Case {
    std::string json;
    std::vector<std::string> expect;  // every one appears in the message
  };
  // The numbers fail at two depths. 1e400 fits no double, so the parser refuses it and the message
  // carries a line number: 3 in the second row, whose text has two line breaks before the value.
  // 1e39 fits a double but not a float, whose limit is about 3.4e38, so the field is named
  // instead.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})",
       {"case.json:1:", "objects[0].position[1]", "out of range", "1e400"}},
      {"{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\": \"B\", \"scale\": [1, 1, -1e999]}]}",
       {"case.json:3:", "objects[1].scale[2]", "out of range"}},
      {R"({"objects": [{"name": 5}]})", {"case.json: object '?'", "'name' must be a string"}},
      {R"({"objects": [{"name": "A", "children": [{"name": ["B"]}]}]})", {"object 'A/?'", "'name' must be a string"}},
      {Probe(R"({"target": {"slot": "x", "gen": 1}})"), {"object 'A', field 'Probe.target'", "\"slot\" and \"gen\""}},
      {Probe(R"({"other": {"slot": 1, "gen": -4}})"), {"field 'Probe.other'", "whole numbers"}},
      {Probe(R"({"speed": 1e39})"), {"field 'Probe.speed'", "out of range"}},
      {Probe(R"({"offset": [0, -3.5e38, 0]})"), {"field 'Probe.offset'", "out of range"}},
      {Probe(R"({"turn": {"x": 0, "y": 0, "z": 0, "w": 0}})"), {"field 'Probe.turn'", "length above 0"}},
      {Probe(R"({"curve": [[0, 1e300]]})"), {"field 'Probe.curve'", "out of range"}},
      {Probe(R"({"onEvent": [{"target": null, "component": 5, "method": "Bump"}]})"),
       {"field 'Probe.onEvent'", "component must be a type name"}},
      {Probe(R"({"onEvent": [{"target": null, "component": "Probe", "method": "Take", "argument": 1e50}]})"),
       {"field 'Probe.onEvent'", "argument: the number"}},
      {Probe(R"({"records": [{"amount": 7e88}]})"), {"field 'Probe.records': [0]: amount:", "out of range"}},
      {std::string(300, '[') + std::string(300, ']'), {"case.json: lists and objects nest deeper than"}},
  };
  for (const Case& c : cases) {
    // Stays empty if the document is accepted, so the searches below then fail without a separate
    // check.
    std::string msg;
    try {
      tw.Load(c.json, "case.json");
    } catch (const UnexpectedValueError& e) {
      // The narrower type is caught first; the DataError handler would otherwise take it and hide
      // that no specific check had fired.
      ADD_FAILURE() << "refused by the safety net, not by a check of its own: " << e.what();
    } catch (const DataError& e) {
      msg = e.what();
    }
    for (const std::string& part : c.expect)
      EXPECT_NE(msg.find(part), std::string::npos) << "missing '" << part << "' in: " << msg << "\nfor: " << c.json;
    // The cases share one world, so an object left by one would also fail those after it.
    EXPECT_TRUE(tw.world().AllGameObjects().empty()) << "a refused document leaves no object: " << c.json;
  }
}

TEST_F(UnexpectedValues, AJsonLibraryErrorAChecksMissedIsStillADataErrorNamingTheFile) {
  const Json doc = Json::parse(R"({"objects": [{"name": "A"}]})");
  try {
    // Asking for a string as an int makes the JSON library itself throw, which stands in for a
    // mistake that no loader check foresaw.
    RefuseUnexpectedValues("case.json", [&] { return doc["objects"][0]["name"].get<int>(); });
    FAIL() << "expected a DataError";
  } catch (const UnexpectedValueError& e) {
    // rfind with position 0 can only match at the start, so this demands a prefix: the file name
    // and then the fixed text.
    EXPECT_EQ(std::string(e.what()).rfind(std::string("case.json: ") + kUnexpectedValue, 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace engine::testing
