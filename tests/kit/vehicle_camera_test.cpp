// The vehicle camera: behind and above its target looking down the target's heading, swinging
// round after a turn, and stepping through the vehicle's other views.
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "kit/player_camera.h"
#include "kit/vehicle_camera.h"

namespace kit {
namespace {
using namespace engine;

float Heading(const Transform& t) {
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * 57.2958f;
}

struct Rig {
  explicit Rig(engine::testing::TestWorld& tw) {
    car = tw.Create("Car")->transform();
    camera = tw.Create("Camera")->AddComponent<VehicleCamera>();
    camera->target = car;
    camera->distance = 6;
    camera->height = 2;
    camera->Angle = 10;
  }
  Transform* car;
  VehicleCamera* camera;
};

TEST(VehicleCamera, SitsBehindAndAboveLookingDownTheHeading) {
  engine::testing::TestWorld tw;
  Rig r(tw);
  r.car->SetPosition({5, 0, 5});
  r.car->SetRotation(math::Euler(0, 90, 0));  // facing +X
  tw.Step();
  const Transform* cam = r.camera->transform();
  EXPECT_NEAR(glm::length(cam->position() - Vec3(-1, 2, 5)), 0, 1e-3f);
  EXPECT_NEAR(Heading(*cam), 90, 0.1f);
  EXPECT_NEAR(std::asin(-cam->forward().y) * 57.2958f, 10, 0.1f);  // tipped down
}

TEST(VehicleCamera, SwingsRoundBehindAfterATurn) {
  for (float damping : {3.0f, 0.0f}) {
    SCOPED_TRACE(damping);
    engine::testing::TestWorld tw;
    Rig r(tw);
    r.camera->rotationDamping = damping;
    tw.Step();
    r.car->SetRotation(math::Euler(0, -120, 0));  // the short way round is to the left
    tw.Step();
    const float first = Heading(*r.camera->transform());
    if (damping > 0) {
      EXPECT_LT(first, -1);
      EXPECT_GT(first, -60);
    } else {
      EXPECT_NEAR(first, -120, 0.1f);
    }
    tw.StepSeconds(3);
    EXPECT_NEAR(Heading(*r.camera->transform()), -120, 0.5f);
  }
}

TEST(VehicleCamera, SwitchViewStepsThroughTheVehiclesViewsAndBack) {
  engine::testing::TestWorld tw;
  RegisterKitTypes();
  Rig r(tw);
  Transform* cockpit = tw.Create("Cockpit", r.car)->transform();
  cockpit->SetLocalPosition({0, 1.2f, 0.3f});
  Transform* wheel = tw.Create("Wheel", r.car)->transform();
  wheel->SetLocalPosition({1.5f, 0.5f, 1});
  r.camera->cameraSwitchView = {cockpit, wheel};
  tw.Step();
  EXPECT_EQ(r.camera->view(), 0);
  ASSERT_TRUE(TypeRegistry::Get().Call(*r.camera, "SwitchView"));  // as a button calls it
  tw.Step();
  EXPECT_EQ(r.camera->view(), 1);
  EXPECT_NEAR(glm::length(r.camera->transform()->position() - cockpit->position()), 0, 1e-4f);
  r.camera->SwitchView();
  tw.Step();
  EXPECT_NEAR(glm::length(r.camera->transform()->position() - wheel->position()), 0, 1e-4f);
  r.camera->SwitchView();
  tw.Step();
  EXPECT_EQ(r.camera->view(), 0);
  EXPECT_NEAR(r.camera->transform()->position().z, -6, 1e-3f);
  // A new target starts behind it, in the follow view.
  r.camera->SwitchView();
  r.camera->target = tw.Create("Bike")->transform();
  tw.Step();
  EXPECT_EQ(r.camera->view(), 0);
}

}  // namespace
}  // namespace kit
