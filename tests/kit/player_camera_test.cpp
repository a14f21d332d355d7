#include "kit/player_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/input/input_map.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui.h"

namespace kit {
namespace {

using namespace engine;

constexpr const char* kLookMap = R"({
  "axes": {
    "Mouse X": {"analog": [{"control": "MouseX", "scale": 0.1}]},
    "Mouse Y": {"analog": [{"control": "MouseY", "scale": 0.1}]}
  }
})";

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  if (math::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// A camera on a hero standing at the origin facing +Z. The offset puts the camera level with
// the pivot, 4 m behind it, so the resting view has no pitch and every angle is easy to read.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterKitTypes();
    input.SetMap(InputMap::Parse(kLookMap, "look-map.json"));
    hero = tw.Create("Hero");
    GameObject* go = tw.Create("Main Camera");
    camera = go->AddComponent<PlayerCamera>();
    camera->target = hero->transform();
    camera->targetOffset = Vec3(0, 1.5f, -4);
    camera->pivotHeight = 1.5f;
  }

  Vec3 CameraPosition() const { return camera->transform()->position(); }
  // Where the camera belongs for a view of (pitch, yaw) at `distance` from the hero's pivot.
  Vec3 Expected(float pitch, float yaw, float distance) const {
    return camera->pivot() - math::Euler(pitch, yaw, 0) * Vec3(0, 0, 1) * distance;
  }
  void ExpectLooksAtPivot() const {
    Vec3 toPivot = math::Normalized(camera->pivot() - CameraPosition());
    EXPECT_TRUE(Near(camera->transform()->forward(), toPivot));
  }
  GameObject* Wall(const std::string& name, const Vec3& center, const Vec3& size, Transform* parent = nullptr) {
    GameObject* go = tw.Create(name, parent);
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // One frame with the mouse moved by `pixels` (y down, as the window reports it).
  void MoveMouse(Vec2 pixels) {
    input.QueueMouseMotion(Vec2(480, 270), pixels);
    tw.Step();
  }

  engine::testing::TestWorld tw{0.05f};
  InputSystem& input = InputSystem::Of(tw.world());
  GameObject* hero = nullptr;
  PlayerCamera* camera = nullptr;
};

TEST_F(CameraTest, FollowsAMovingTargetAtItsOffsetAndLooksAtThePivot) {
  camera->targetOffset = Vec3(1, 3, -4);  // over the shoulder and above
  hero->transform()->SetPosition({10, 0, 5});
  hero->transform()->SetEulerAngles({0, 90, 0});  // facing +X
  tw.Step();
  // Behind the hero's heading: its local -Z is world -X, its local +X is world -Z.
  EXPECT_TRUE(Near(CameraPosition(), Vec3(10 - 4, 3, 5 - 1)));
  ExpectLooksAtPivot();

  for (int i = 1; i <= 5; ++i) {
    hero->transform()->SetPosition(Vec3(10 + 2.0f * i, 0.5f * i, 5));
    tw.Step();
    SCOPED_TRACE(i);
    EXPECT_TRUE(Near(CameraPosition() - hero->transform()->position(), Vec3(-4, 3, -1)));
    ExpectLooksAtPivot();
  }

  // Turning the hero does not swing the camera round: movement relative to the camera's
  // forward would otherwise chase its own tail.
  const Vec3 before = CameraPosition();
  hero->transform()->SetEulerAngles({0, 180, 0});
  tw.Step();
  EXPECT_TRUE(Near(CameraPosition(), before));
}

TEST_F(CameraTest, OffsetChangesAtRunTimeMoveTheCamera) {
  tw.Step();
  EXPECT_NEAR(camera->distance(), 4, 1e-4f);
  // A longer offset (pulling the view back) is reached over a few frames, not in one jump.
  camera->targetOffset = Vec3(0, 1.5f, -8);
  tw.Step();
  EXPECT_GT(camera->distance(), 4.1f);
  EXPECT_LT(camera->distance(), 7.9f);
  tw.StepSeconds(1.5f);
  EXPECT_NEAR(camera->distance(), 8, 1e-2f);
  // A shorter one is taken at once.
  camera->targetOffset = Vec3(0, 1.5f, -2);
  tw.Step();
  EXPECT_TRUE(Near(CameraPosition(), Expected(0, 0, 2)));
  // Height in the offset tilts the view: 3 m above the pivot, 3 m behind it looks 45° down.
  camera->targetOffset = Vec3(0, 4.5f, -3);
  tw.StepSeconds(1.5f);
  EXPECT_NEAR(camera->pitch(), 45, 1e-3f);
  EXPECT_TRUE(Near(CameraPosition(), Vec3(0, 4.5f, -3)));
  ExpectLooksAtPivot();
}

TEST_F(CameraTest, MouseOrbitsYawAndPitchWithinThePitchLimits) {
  struct Case {
    const char* name;
    Vec2 pixels;  // mouse movement in one frame, y down
    float yaw, pitch;  // the view afterwards, from rest (0, 0)
  };
  const Case cases[] = {
      {"right turns right", {50, 0}, 10, 0},
      {"left turns left", {-30, 0}, -6, 0},
      {"up looks up", {0, -50}, 0, -10},
      {"down looks down", {0, 40}, 0, 8},
      {"diagonal", {25, 25}, 5, 5},
      {"far down stops at maxPitch", {0, 2000}, 0, 70},
      {"far up stops at minPitch", {0, -2000}, 0, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->target = Ref<Transform>();
    tw.Step();
    camera->target = hero->transform();  // a new target: back to the resting view
    tw.Step();
    ASSERT_TRUE(Near(CameraPosition(), Expected(0, 0, 4)));
    MoveMouse(c.pixels);
    EXPECT_NEAR(math::DeltaAngle(camera->yaw(), c.yaw), 0, 1e-3f);
    EXPECT_NEAR(camera->pitch(), c.pitch, 1e-3f);
    EXPECT_TRUE(Near(CameraPosition(), Expected(c.pitch, c.yaw, 4)));
    ExpectLooksAtPivot();
  }

  // Pushing past a limit does not wind up: the first move back turns the view at once.
  MoveMouse({0, 50});
  EXPECT_NEAR(camera->pitch(), -20, 1e-3f);
  // And a still mouse leaves the view where it is.
  const Vec3 before = CameraPosition();
  tw.Step(3);
  EXPECT_TRUE(Near(CameraPosition(), before));
}

TEST_F(CameraTest, NothingTurnsTheCameraWhileGameTimeIsStopped) {
  tw.Step();
  Time::SetTimeScale(0);
  MoveMouse({200, 100});
  Time::SetTimeScale(1);
  EXPECT_TRUE(Near(CameraPosition(), Expected(0, 0, 4)));
}

// The HUD's look area: the right half of a 960 × 540 screen.
class TouchCameraTest : public CameraTest {
 protected:
  TouchCameraTest() {
    GameObject* canvas = tw.Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* area = tw.Create("Look", canvas->transform());
    auto* rect = area->AddComponent<RectTransform>();
    rect->anchorMin = {0.5f, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    field = area->AddComponent<TouchField>();
    camera->touchField = field;
    tw.Step();
  }
  TouchField* field = nullptr;
};

TEST_F(TouchCameraTest, DraggingTheTouchFieldOrbitsAndMouseWaitsForIt) {
  input.QueueFinger(1, PointerPhase::Began, {700, 300});
  tw.Step(2);
  ASSERT_TRUE(field->Pressed());
  // 60 px right and 50 px up (screen y grows downwards) at 0.2° per unit.
  input.QueueFinger(1, PointerPhase::Moved, {760, 250});
  tw.Step(2);
  EXPECT_NEAR(camera->yaw(), 12, 1e-3f);
  EXPECT_NEAR(camera->pitch(), -10, 1e-3f);
  EXPECT_TRUE(Near(CameraPosition(), Expected(-10, 12, 4)));
  ExpectLooksAtPivot();

  // While the field is held, a mouse moving over it does not turn the view a second time.
  input.QueueFinger(1, PointerPhase::Moved, {770, 250});
  input.QueueMouseMotion({480, 270}, {100, 0});
  tw.Step(2);
  EXPECT_NEAR(camera->yaw(), 14, 1e-3f);

  // Dragging far down stops at the pitch limit.
  input.QueueFinger(1, PointerPhase::Moved, {770, 2000});
  tw.Step(2);
  EXPECT_NEAR(camera->pitch(), 70, 1e-3f);

  // Released, the mouse turns it again.
  input.QueueFinger(1, PointerPhase::Ended, {770, 2000});
  tw.Step(2);
  ASSERT_FALSE(field->Pressed());
  MoveMouse({50, 0});
  EXPECT_NEAR(camera->yaw(), 24, 1e-3f);
}

TEST_F(CameraTest, WallsBetweenPivotAndCameraPullItInFront) {
  // The camera wants to be 4 m behind the pivot at (0, 1.5, 0), i.e. at z = -4; the sweep uses
  // a ball of 0.2 m, and box edges are rounded by a few centimetres.
  struct Case {
    const char* name;
    float wallZ;    // centre of a 0.2 m thick wall across the way
    int layer;
    bool trigger;
    float distance;  // where the camera ends up from the pivot
  };
  const Case cases[] = {
      {"nothing in the way", 0, -1, false, 4},
      {"wall halfway", -2, 0, false, 2 - 0.1f - 0.2f},
      {"wall close behind the hero", -0.8f, 0, false, 0.8f - 0.1f - 0.2f},
      {"wall just beyond the camera", -4.35f, 0, false, 4},
      {"wall on a layer the mask leaves out", -2, 9, false, 4},
      {"trigger volume", -2, 0, true, 4},
  };
  camera->collisionMask = LayerMask(~(1u << 9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* wall = nullptr;
    if (c.layer >= 0) {
      wall = Wall("Wall", {0, 1.5f, c.wallZ}, {6, 6, 0.2f});
      wall->layer = c.layer;
      wall->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
    }
    camera->SetEnabled(false);
    camera->SetEnabled(true);  // start from the wanted distance, not from the last case
    tw.Step();
    EXPECT_NEAR(camera->distance(), c.distance, 0.05f);
    EXPECT_TRUE(Near(CameraPosition(), Expected(0, 0, c.distance), 0.05f));
    ExpectLooksAtPivot();
    if (c.layer == 0 && !c.trigger && c.distance < 4) {
      EXPECT_GT(CameraPosition().z, c.wallZ + 0.1f);  // on the hero's side of the wall
    }
    if (wall) wall->SetActive(false);
  }
}

TEST_F(CameraTest, TurningTowardsAWallPullsInAndEasesBackOutWhenItIsGone) {
  GameObject* wall = Wall("Wall", {-2.5f, 1.5f, 0}, {0.2f, 6, 6});  // 2.5 m to the hero's left
  tw.Step();
  EXPECT_NEAR(camera->distance(), 4, 1e-4f);
  MoveMouse({450, 0});  // 90° right: the camera swings round to the hero's left, into the wall
  EXPECT_NEAR(camera->distance(), 2.5f - 0.1f - 0.2f, 0.05f);
  EXPECT_GT(CameraPosition().x, -2.4f);

  wall->SetActive(false);
  tw.Step();
  const float first = camera->distance();
  EXPECT_GT(first, 2.3f);
  EXPECT_LT(first, 3.9f);
  tw.Step();
  EXPECT_GT(camera->distance(), first);
  tw.StepSeconds(1.5f);
  EXPECT_NEAR(camera->distance(), 4, 1e-2f);
  EXPECT_TRUE(Near(CameraPosition(), Expected(0, 90, 4), 1e-2f));
}

TEST_F(CameraTest, AWallTheBallTouchesAtThePivotStillStopsIt) {
  // The wall's face is 0.1 m behind the pivot, closer than the ball's 0.2 m (the hero pressed
  // against a wall with the view swung round to it): the camera stays on the hero's side.
  Wall("Wall", {0, 1.5f, -0.2f}, {6, 6, 0.2f});
  tw.Step();
  EXPECT_LT(camera->distance(), 0.1f);
  EXPECT_GT(CameraPosition().z, -0.1f);
}

TEST_F(CameraTest, WithACameraTheBallHoldsItsNearPlane) {
  // A post beside the way back, 0.3 m to the side, where the near plane of a camera 4 m back
  // would be. Without a Camera the 0.2 m ball passes it; with one (near plane 0.3 m, 60°,
  // 16:9) the camera stops short, so no corner of its near plane is inside the post.
  Wall("Post", {0.35f, 1.5f, -3.7f}, {0.1f, 6, 0.1f});
  tw.Step();
  EXPECT_NEAR(camera->distance(), 4, 1e-4f);

  Camera* view = camera->gameObject()->AddComponent<Camera>();
  ASSERT_NEAR(view->aspect(), 16.0f / 9.0f, 1e-3f);
  tw.Step();
  EXPECT_LT(camera->distance(), 3.5f);
  const Transform& eye = *camera->transform();
  const float h = view->nearClipPlane * std::tan(view->fieldOfView * 0.5f * kDeg2Rad), w = h * view->aspect();
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      Vec3 corner = eye.position() + eye.forward() * view->nearClipPlane + eye.right() * (sx * w) + eye.up() * (sy * h);
      EXPECT_TRUE(Physics::OverlapSphere(corner, 1e-3f).empty()) << sx << ", " << sy;
      EXPECT_FALSE(Physics::Linecast(eye.position(), corner)) << sx << ", " << sy;
    }
}

TEST_F(CameraTest, TheTargetsOwnCollidersDoNotPullTheCameraIn) {
  // A backpack-like box on the hero, right in the sweep's way behind the pivot.
  Wall("Pack", {0, 1.5f, -1}, {1, 1, 0.6f}, hero->transform());
  tw.Step();
  EXPECT_NEAR(camera->distance(), 4, 1e-4f);

  // A real wall beyond it still counts.
  GameObject* wall = Wall("Wall", {0, 1.5f, -3}, {6, 6, 0.2f});
  camera->SetEnabled(false);
  camera->SetEnabled(true);
  tw.Step();
  EXPECT_NEAR(camera->distance(), 3 - 0.1f - 0.2f, 0.05f);
  wall->SetActive(false);

  // The same box belonging to someone else blocks the view.
  GameObject* other = Wall("Crate", {0, 1.5f, -1}, {1, 1, 0.6f});
  camera->SetEnabled(false);
  camera->SetEnabled(true);
  tw.Step();
  EXPECT_NEAR(camera->distance(), 1 - 0.3f - 0.2f, 0.05f);
  other->SetActive(false);

  // A target that is a point on a moving body: the body's colliders are the target's own.
  // Its box sits behind the seat, clear of the pivot, so only being the target's own spares it.
  GameObject* car = tw.Create("Car");
  car->transform()->SetPosition({20, 1.5f, -1});
  car->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* seat = tw.Create("Seat", car->transform());
  seat->transform()->SetLocalPosition({0, -1.5f, 2});
  camera->target = seat->transform();
  tw.Step();
  EXPECT_NEAR(camera->distance(), 4, 1e-4f);
}

TEST_F(CameraTest, ASwitchedTargetIsFollowedFromBehindIt) {
  GameObject* other = tw.Create("Other Hero");
  other->transform()->SetPosition({-30, 2, 40});
  other->transform()->SetEulerAngles({0, -90, 0});  // facing -X
  tw.Step();
  MoveMouse({100, 50});  // the player had turned the view
  ASSERT_GT(camera->yaw(), 1);

  camera->target = other->transform();
  tw.Step();
  EXPECT_TRUE(Near(CameraPosition(), Vec3(-30 + 4, 3.5f, 40)));
  ExpectLooksAtPivot();
  other->transform()->SetPosition({-35, 2, 40});
  tw.Step();
  EXPECT_TRUE(Near(CameraPosition(), Vec3(-35 + 4, 3.5f, 40)));

  // Switched off while the hero drives, on again after: behind the hero where it got out.
  camera->SetEnabled(false);
  hero->transform()->SetPosition({5, 0, 5});
  hero->transform()->SetEulerAngles({0, 180, 0});
  camera->target = hero->transform();
  tw.Step(3);
  EXPECT_TRUE(Near(CameraPosition(), Vec3(-35 + 4, 3.5f, 40)));  // off: left alone
  camera->SetEnabled(true);
  tw.Step();
  EXPECT_TRUE(Near(CameraPosition(), Vec3(5, 1.5f, 9)));
  ExpectLooksAtPivot();

  // A target that goes away leaves the camera where it was.
  const Vec3 before = CameraPosition();
  Destroy(hero);
  tw.Step(2);
  EXPECT_FALSE(camera->target);
  EXPECT_TRUE(Near(CameraPosition(), before));
}

TEST_F(CameraTest, ScenesSetEveryFieldAndBadOnesAreRefused) {
  auto roots = tw.Load(R"({"objects": [
    {"id": "look", "name": "Look", "components": [{"type": "TouchField"}]},
    {"id": "hero", "name": "Hero", "position": [3, 0, 0]},
    {"name": "Cam", "components": [{"type": "PlayerCamera", "fields": {
      "target": {"ref": "hero"}, "targetOffset": [0, 2, -6], "pivotHeight": 1.2,
      "touchField": {"ref": "look", "component": "TouchField"}, "touchSensitivity": 0.5,
      "mouseSensitivity": 3, "minPitch": -10, "maxPitch": 40, "smoothing": 4,
      "collisionMask": ["Default"], "collisionRadius": 0.3}}]}]})");
  ASSERT_EQ(roots.size(), 3u);
  auto* cam = roots[2]->GetComponent<PlayerCamera>();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->target.get(), roots[1]->transform());
  EXPECT_EQ(cam->touchField.get(), roots[0]->GetComponent<TouchField>());
  EXPECT_EQ(cam->targetOffset, Vec3(0, 2, -6));
  EXPECT_FLOAT_EQ(cam->pivotHeight, 1.2f);
  EXPECT_FLOAT_EQ(cam->touchSensitivity, 0.5f);
  EXPECT_FLOAT_EQ(cam->mouseSensitivity, 3);
  EXPECT_FLOAT_EQ(cam->minPitch, -10);
  EXPECT_FLOAT_EQ(cam->maxPitch, 40);
  EXPECT_FLOAT_EQ(cam->smoothing, 4);
  EXPECT_EQ(cam->collisionMask, LayerMask(1u));
  EXPECT_FLOAT_EQ(cam->collisionRadius, 0.3f);

  // A scene that only names the target keeps the defaults, as the shipped scenes do.
  auto plain = tw.Load(R"({"objects": [{"name": "Cam", "components": [{"type": "PlayerCamera"}]}]})");
  auto* defaults = plain[0]->GetComponent<PlayerCamera>();
  EXPECT_EQ(defaults->targetOffset, Vec3(0, 2, -4));
  EXPECT_EQ(defaults->collisionMask, Physics::kDefaultRaycastLayers);

  const char* bad[] = {
      R"({"objects": [{"name": "Cam", "components": [{"type": "PlayerCamera", "fields": {"collisionMask": ["Nowhere"]}}]}]})",
      R"({"objects": [{"name": "Cam", "components": [{"type": "PlayerCamera", "fields": {"maxPitch": "steep"}}]}]})",
      R"({"objects": [{"name": "Cam", "components": [{"type": "PlayerCamera", "fields": {"touchField": {"ref": "gone"}}}]}]})",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_THROW(tw.Load(json, "bad_camera.json"), DataError);
  }
}

// Desktop mouse look: a click into the view takes the cursor, Escape gives it back, and a
// click on an on-screen button leaves it alone.
TEST_F(CameraTest, AClickIntoTheViewCapturesTheCursorAndEscapeReleasesIt) {
  GameObject* canvas = tw.Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = tw.Create("Button", canvas->transform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2(0, 0);
  rt->anchoredPosition = Vec2(100, 100);  // pixels 60..140 across, 420..460 down
  rt->sizeDelta = Vec2(80, 40);
  button->AddComponent<Image>();
  button->AddComponent<Button>();
  auto click = [&](Vec2 at) {
    input.QueueMouseMotion(at, Vec2(0.0f));
    input.QueueMouseButton(0, true);
    tw.Step();
    input.QueueMouseButton(0, false);
    tw.Step();
  };
  click({100, 440});
  EXPECT_FALSE(input.cursorLocked()) << "a click on a button";
  click({600, 200});
  EXPECT_TRUE(input.cursorLocked());
  input.QueueKey(KeyCode::Escape, true);
  tw.Step();
  EXPECT_FALSE(input.cursorLocked());
  input.QueueKey(KeyCode::Escape, false);
  camera->lockCursorOnClick = false;
  click({600, 200});
  EXPECT_FALSE(input.cursorLocked()) << "switched off";
}

}  // namespace
}  // namespace kit
