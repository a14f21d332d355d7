/*
 * Checks Camera's conversions between world space, screen pixels and rays, along with the choice
 * of the main camera and loading of lens fields from scene data. The fixture fixes a 960 by 540
 * screen and a 60 degree vertical view, so expected pixels can be worked out by hand. The screen
 * size is static and not part of one camera, which is why tests may change it through the class
 * and TearDown puts it back.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    Camera::SetScreenSize(960, 540);
    GameObject* go = tw.Create("camera");
    go->tag = "MainCamera";
    cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
  }
  // Zero by zero is the state without a window; leaving 960 by 540 behind would carry over into
  // later tests.
  void TearDown() override { Camera::SetScreenSize(0, 0); }
  testing::TestWorld tw;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  auto* other = tw.Create("other")->AddComponent<Camera>();
  (void)other;
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
}

TEST_F(CameraTest, ScreenPointsCountFromTheBottomLeftWithDepthInMetres) {
  cam->transform()->SetPosition({0, 0, 0});
  Vec3 ahead = cam->WorldToScreenPoint({0, 0, 10});
  // A point on the view axis lands in the middle of the screen: 960 / 2 = 480 and 540 / 2 = 270.
  EXPECT_NEAR(ahead.x, 480, 1e-3f);
  EXPECT_NEAR(ahead.y, 270, 1e-3f);
  EXPECT_NEAR(ahead.z, 10, 1e-5f);
  // At 10 m the top edge of a 60° view is 10·tan 30° above the axis.
  Vec3 top = cam->WorldToScreenPoint({0, 10 * std::tan(30 * kDeg2Rad), 10});
  EXPECT_NEAR(top.y, 540, 1e-2f);
  Vec3 right = cam->WorldToScreenPoint({1, 0, 10});
  // Worked out, half the view at 10 m is about 10.26 wide, so 1 m to the right gives roughly 480 +
  // 480 / 10.26 = 527 pixels. The test asks only for the direction.
  EXPECT_GT(right.x, 480);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTripsFromAnyPose) {
  const struct {
    Vec3 position, euler;
  } poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{5, 2, -3}, {20, 45, 0}}, {{-10, 30, 4}, {60, -120, 10}}};
  const Vec3 points[] = {{0, 0, 10}, {3, -1, 25}, {-7, 4, 8}};
  for (const auto& pose : poses) {
    cam->transform()->SetPosition(pose.position);
    cam->transform()->SetRotation(math::Euler(pose.euler));
    for (const Vec3& local : points) {
      // The points are given in camera space, so they stay in front of the camera whatever the
      // pose.
      Vec3 world = cam->transform()->TransformPoint(local);
      Vec3 screen = cam->WorldToScreenPoint(world);
      Vec3 back = cam->ScreenToWorldPoint(screen);
      EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
      // The ray through the screen point passes through the world point.
      Ray ray = cam->ScreenPointToRay(screen);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      Vec3 toPoint = world - ray.origin;
      // With a unit direction, the length of the cross product is the distance from the point to
      // the ray's line. The dot product below then rules out a point behind the origin.
      EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0.0f, 1e-3f);
      EXPECT_GT(glm::dot(ray.direction, toPoint), 0.0f);
      // Along a slanted ray the near plane is further away than nearClipPlane, by one over the
      // cosine of the angle to the forward axis.
      EXPECT_NEAR(glm::distance(ray.origin, cam->transform()->position()),
                  cam->nearClipPlane / glm::dot(ray.direction, cam->transform()->forward()), 1e-3f)
          << "the ray starts on the near plane";
    }
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithWorldToScreen) {
  cam->transform()->SetPosition({1, 2, 3});
  cam->transform()->SetRotation(math::Euler(10, 30, 0));
  const Vec3 world(4, 1, 20);
  Vec4 clip = cam->projectionMatrix() * cam->viewMatrix() * Vec4(world, 1.0f);
  // The perspective divide brings visible points into -1 to 1, which the lines below map to
  // pixels: -1 becomes 0, and 1 becomes 960 or 540.
  Vec3 ndc = Vec3(clip) / clip.w;
  Vec3 screen = cam->WorldToScreenPoint(world);
  EXPECT_NEAR((ndc.x + 1) * 0.5f * 960, screen.x, 1e-2f);
  EXPECT_NEAR((ndc.y + 1) * 0.5f * 540, screen.y, 1e-2f);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
}

TEST_F(CameraTest, WithoutAWindowTheRequestedResolutionSizesTheView) {
  Camera::SetScreenSize(0, 0);
  EXPECT_GT(Camera::pixelWidth(), 0);
  EXPECT_GT(Camera::pixelHeight(), 0);
  Camera::SetScreenSize(1280, 720);
  EXPECT_EQ(Camera::pixelWidth(), 1280);
  EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
}

TEST_F(CameraTest, SceneDataSetsTheLens) {
  tw.Load(R"({"objects": [{"name": "cam2", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 500}}]}]})");
  // The world also holds the fixture's camera, so the test takes the last one found as the one
  // just loaded.
  Camera* c = tw.world().FindObjectsOfType<Camera>().back();
  EXPECT_FLOAT_EQ(c->fieldOfView, 45);
  EXPECT_FLOAT_EQ(c->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(c->farClipPlane, 500);
}

}  // namespace
}  // namespace engine
