// Clips that key numbers on components: cinematic bars sliding, growing and fading.
#include <cstdlib>

#include "engine/ui/rect_transform.h"
#include "timeline_fixture.h"

namespace timeline_test {
namespace {

// Keys reach the child through its path below the animator, here "Top", and write single numbers
// inside its components. Elements without a key must keep the value they had.
TEST_F(TimelineTest, AnAnimatorKeysUiRectsAndImageColours) {
  auto roots = tw.Load(R"({"objects": [{"name": "CinematicBars", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/bars.json"}}],
    "children": [{"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
  auto* animator = roots[0]->GetComponent<Animator>();
  GameObject* top = roots[0]->transform()->Find("Top")->gameObject();
  auto* rect = top->GetComponent<RectTransform>();
  auto* image = top->GetComponent<Image>();
  // One step brings the slide to 5%: the position falls from 60 to 57, the height grows from 0 to
  // 4 and the alpha rises to 0.05.
  tw.Step();
  EXPECT_NEAR(rect->anchoredPosition.y, 60 - 60 * 0.05f, 1e-3) << "one frame into the slide in";
  EXPECT_NEAR(rect->sizeDelta.y, 80 * 0.05f, 1e-3);
  EXPECT_NEAR(rect->sizeDelta.x, 100, 1e-6) << "elements not keyed stay";
  EXPECT_NEAR(image->color.a, 0.05f, 1e-3);
  tw.StepSeconds(1);
  EXPECT_NEAR(rect->anchoredPosition.y, 0, 1e-4);
  EXPECT_NEAR(image->color.a, 1, 1e-4);
  EXPECT_NEAR(image->color.r, 1, 1e-6);

  animator->Play("CinematicBarsOut");
  // A quarter second is half of the exit, so the position is 30 and the alpha 0.5. The half second
  // stepped later runs past the end, where the last keys hold.
  tw.StepSeconds(0.25f);
  EXPECT_NEAR(rect->anchoredPosition.y, 30, 1e-3);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3);
  EXPECT_NEAR(rect->sizeDelta.y, 80, 1e-4) << "the exit does not key the height: it keeps it";
  tw.StepSeconds(0.5f);
  EXPECT_NEAR(rect->anchoredPosition.y, 60, 1e-4);
  EXPECT_NEAR(image->color.a, 0, 1e-4);
}

TEST_F(TimelineTest, TheGamesCinematicBarsComeInAndGoOut) {
  // From here on assets are read from the content folder named by the environment, so this test
  // checks the controller file found there and depends on its clip names and its height of 90.
  Content::SetRoot(std::getenv("SKYHOOK_CONTENT"));
  auto roots = tw.Load(R"({"objects": [{"name": "CinematicBars", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/cinematic_bars.json"}}],
    "children": [{"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                 {"name": "Bottom", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
  auto* animator = roots[0]->GetComponent<Animator>();
  auto* top = roots[0]->transform()->Find("Top")->gameObject();
  auto* bottom = roots[0]->transform()->Find("Bottom")->gameObject();
  // The step lets the controller's starting state write its keys before the resting height is
  // read.
  tw.Step();
  EXPECT_EQ(top->GetComponent<RectTransform>()->sizeDelta.y, 0) << "hidden at rest";
  animator->Play("CinematicBarsIn");
  tw.StepSeconds(1);
  for (GameObject* bar : {top, bottom}) {
    EXPECT_NEAR(bar->GetComponent<RectTransform>()->sizeDelta.y, 90, 1e-4);
    EXPECT_NEAR(bar->GetComponent<Image>()->color.a, 1, 1e-5);
  }
  animator->Play("CinematicBarsOut");
  tw.StepSeconds(1);
  // No call asks for this state. The controller has to move on by itself once the exit clip is
  // over, and the bars must stay flat and clear there.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
  for (GameObject* bar : {top, bottom}) {
    EXPECT_NEAR(bar->GetComponent<RectTransform>()->sizeDelta.y, 0, 1e-4);
    EXPECT_NEAR(bar->GetComponent<Image>()->color.a, 0, 1e-5);
  }
}

// A wrong component, field or element has to stop the load with a message, before any animator
// tries to write through it.
TEST_F(TimelineTest, KeyedPropertiesAreCheckedWhenTheControllerLoads) {
  struct Case {
    const char* property;
    const char* expect;
  };
  // Each entry is the part of a property key that names its target. The cases go from an unknown
  // component to an unknown field, then to fields that are not a single number, and to elements
  // that do not exist: a two-part size has no z, and q is no element name.
  const Case cases[] = {
      {R"({"component": "Rect", "field": "sizeDelta.y"})", "no component type named \"Rect\""},
      {R"({"component": "RectTransform", "field": "size.y"})", "RectTransform has no field \"size\""},
      {R"({"component": "RectTransform", "field": "sizeDelta"})", "the field is not a number"},
      {R"({"component": "RectTransform", "field": "sizeDelta.z"})", "the field has no such element"},
      {R"({"component": "Image", "field": "color.q"})", "\"q\" is not one of x, y, z, w, r, g, b, a"},
      {R"({"component": "Image", "field": "raycastTarget"})", "the field is not a number"},
  };
  for (const Case& c : cases) {
    // The path and keys are inserted at index 1, just after the opening brace, so each case
    // becomes a complete property and its target is the one thing wrong with it.
    std::string json = std::string(R"({"clips": {"Out": {"properties": [)") +
                       std::string(c.property).insert(1, R"("path": "Top", "keys": [[0, 1]], )") +
                       R"(]}}, "layers": [{"name": "Base", "states": [{"name": "Out", "motion": "Out"}]}]})";
    // It stays empty if Parse accepts the property, and then both checks below fail, so a missing
    // error is caught as well as a wrong one.
    std::string msg;
    try {
      AnimatorController::Parse(json, "animators/case.json");
    } catch (const DataError& e) {
      msg = e.what();
    }
    EXPECT_NE(msg.find(c.expect), std::string::npos) << "got: " << msg;
    // Searching backwards from position 0 can match at the start alone, so this asks that the
    // message begins with the file, the clip and the property's index.
    EXPECT_EQ(msg.rfind("animators/case.json: clip \"Out\": properties[0]", 0), 0u) << msg;
  }
}

}  // namespace
}  // namespace timeline_test
