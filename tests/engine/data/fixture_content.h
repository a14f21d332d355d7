#pragma once
// The loaders' tests: the fixture content folder as the content root, its layer names and the
// probe component registered, and a world to load into.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/testing/test_world.h"
#include "probe.h"

namespace engine::testing {

class FixtureContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/content");
    LoadLayerNames();
    RegisterProbe();
  }
  void TearDown() override { Content::SetRoot(""); }
  TestWorld tw;
};

}  // namespace engine::testing
