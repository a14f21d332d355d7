/*
 * Tests a line component attached to objects in a test world: its list of points, its space
 * conversion and its place in the draw list. Points set through the component are read back by
 * index, as a whole list, or as world positions computed from the object's transform. Scene JSON
 * fills the same fields through the registered effect types, which is why registration precedes
 * every test. Bad indexes are checked through the shared log sink, so that test clears the sink
 * first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/line_renderer.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class LineRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFxTypes(); }
  testing::TestWorld tw;
};

TEST_F(LineRendererTest, PositionCountGrowsWithOriginPointsAndShrinksFromTheEnd) {
  auto* lr = tw.Create("rope")->AddComponent<LineRenderer>();
  EXPECT_EQ(lr->positionCount(), 0);
  lr->SetPositions({{1, 2, 3}, {4, 5, 6}});
  lr->SetPositionCount(4);
  EXPECT_THAT(lr->positions(), ElementsAre(Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(0), Vec3(0)));
  lr->SetPositionCount(1);
  EXPECT_THAT(lr->positions(), ElementsAre(Vec3(1, 2, 3)));
  // A negative count is treated as zero and empties the line.
  lr->SetPositionCount(-3);
  EXPECT_EQ(lr->positionCount(), 0);
}

TEST_F(LineRendererTest, SetAndGetPositionByIndex) {
  auto* lr = tw.Create("rope")->AddComponent<LineRenderer>();
  lr->SetPositionCount(3);
  lr->SetPosition(2, {0, 7, 0});
  EXPECT_EQ(lr->GetPosition(2), Vec3(0, 7, 0));
  EXPECT_EQ(lr->GetPosition(0), Vec3(0));
}

TEST_F(LineRendererTest, AnIndexOutsideTheLineIsAnErrorAndChangesNothing) {
  auto* lr = tw.Create("rope")->AddComponent<LineRenderer>();
  lr->SetPositions({{1, 1, 1}, {2, 2, 2}});
  LogSink::Clear();
  lr->SetPosition(2, {9, 9, 9});
  lr->SetPosition(-1, {9, 9, 9});
  // A bad read logs too, but still returns a usable value, the zero vector.
  EXPECT_EQ(lr->GetPosition(5), Vec3(0));
  EXPECT_THAT(lr->positions(), ElementsAre(Vec3(1, 1, 1), Vec3(2, 2, 2)));
  EXPECT_TRUE(LogSink::Contains("LineRenderer 'rope': SetPosition index 2 is outside 0..1"));
  EXPECT_TRUE(LogSink::Contains("LineRenderer 'rope': SetPosition index -1 is outside 0..1"));
  EXPECT_TRUE(LogSink::Contains("LineRenderer 'rope': GetPosition index 5 is outside 0..1"));
}

TEST_F(LineRendererTest, LocalSpacePointsFollowTheObject) {
  GameObject* go = tw.Create("rope");
  go->transform()->SetPosition({10, 0, 0});
  go->transform()->SetRotation(math::Euler(0, 90, 0));  // forward (+Z) turns to +X
  auto* lr = go->AddComponent<LineRenderer>();
  lr->SetPositions({{0, 0, 0}, {0, 0, 2}});
  lr->useWorldSpace = false;
  // The local point (0, 0, 2) turns to (2, 0, 0) under the 90 degree yaw, and adding the object's
  // x of 10 gives 12.
  auto world = lr->WorldPositions();
  ASSERT_EQ(world.size(), 2u);
  EXPECT_NEAR(world[1].x, 12.0f, 1e-4f);
  EXPECT_NEAR(world[1].z, 0.0f, 1e-4f);
  // Nothing was converted in place: with the flag back on, the stored point comes out as it was
  // set.
  lr->useWorldSpace = true;
  EXPECT_EQ(lr->WorldPositions()[1], Vec3(0, 0, 2));
}

TEST_F(LineRendererTest, SceneDataSetsPointsWidthsAndColours) {
  // Colours come in two forms, a list of channels and a hex string; the string without alpha reads
  // as opaque.
  tw.Load(R"({"objects": [{"name": "rope", "components": [{"type": "LineRenderer", "fields": {
      "positions": [[0, 0, 0], [0, 1, 0], [0, 2, 0]], "startWidth": 0.2, "endWidth": 0.05,
      "startColor": [1, 0, 0, 1], "endColor": "#00FF00"}}]}]})");
  auto* lr = tw.world().FindObjectOfType<LineRenderer>();
  ASSERT_NE(lr, nullptr);
  EXPECT_EQ(lr->positionCount(), 3);
  EXPECT_EQ(lr->GetPosition(2), Vec3(0, 2, 0));
  EXPECT_FLOAT_EQ(lr->startWidth, 0.2f);
  EXPECT_FLOAT_EQ(lr->endWidth, 0.05f);
  EXPECT_EQ(lr->endColor, Color(0, 1, 0, 1));
}

TEST_F(LineRendererTest, OnlyEnabledLinesAreListedForDrawing) {
  auto* a = tw.Create("a")->AddComponent<LineRenderer>();
  auto* b = tw.Create("b")->AddComponent<LineRenderer>();
  FxSystem& fx = FxSystem::Of(tw.world());
  EXPECT_THAT(fx.Lines(), ElementsAre(a, b));
  // One line is hidden by its own switch and the other through its inactive object; either is
  // enough to drop it.
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  EXPECT_TRUE(fx.Lines().empty());
  a->SetEnabled(true);
  EXPECT_THAT(fx.Lines(), ElementsAre(a));
}

}  // namespace
}  // namespace engine
