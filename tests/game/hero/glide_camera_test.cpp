// The follow camera while the hero glides through the sandbox district: flying into a
// building's wall, pressed against it, along it and past its corner, the camera stays on the
// hero's side of the wall and its near plane never cuts into one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/player_health_manager.h"
#include "kit/player_camera.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

std::string Str(const Vec3& v) {
  char b[64];
  std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return b;
}

class GlideCamera : public ::testing::Test {
 protected:
  GlideCamera() {
    RegisterAllTypes();
    LoadLayerNames();
    PlayerPrefs::SetInt("SelectedCharacter", 0);
    tw.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry("Sandbox"));
    tw.Step(3);
    hero = FindObjectsOfType<PlayerHealthManager>().at(0)->transform();
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    follow = cam->GetComponent<kit::PlayerCamera>();
    view = cam->GetComponent<Camera>();
  }

  // The hero high in the air at `at`, heading `yaw`, with the view behind it and then turned
  // by `turn` degrees.
  void Launch(const Vec3& at, float yaw, float turn) {
    Rigidbody* body = hero->GetComponent<Rigidbody>();
    body->SetPosition(at);
    body->SetRotation(math::Euler(0, yaw, 0));
    body->SetVelocity(Vec3(0.0f));
    hero->SetPositionAndRotation(at, math::Euler(0, yaw, 0));
    follow->SetEnabled(false);
    follow->SetEnabled(true);  // the view behind the hero again
    tw.Step();
    input().SetAxisOverride("Mouse X", turn / follow->mouseSensitivity);
    tw.Step();
    input().SetAxisOverride("Mouse X", 0);
  }

  InputSystem& input() { return InputSystem::Of(tw.world()); }

  bool Solid(const Collider* c) const { return c && !c->transform()->IsChildOf(*hero); }
  bool Blocked(const Vec3& from, const Vec3& to) const {
    RaycastHit hit;
    return Physics::Linecast(from, to, hit, follow->collisionMask, QueryTriggerInteraction::Ignore) &&
           Solid(hit.collider.get());
  }
  bool Inside(const Vec3& p) const {
    for (Collider* c : Physics::OverlapSphere(p, 1e-3f, follow->collisionMask, QueryTriggerInteraction::Ignore))
      if (Solid(c)) return true;
    return false;
  }

  // What is wrong with this frame's view, or "".
  std::string Fault() const {
    const Transform& eye = *view->transform();
    const Vec3 p = eye.position();
    if (Inside(p)) return "the camera is inside a wall";
    if (Blocked(follow->pivot(), p)) return "a wall between the hero and the camera";
    const float h = view->nearClipPlane * std::tan(view->fieldOfView * 0.5f * kDeg2Rad);
    const float w = h * view->aspect();
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vec3 corner = p + eye.forward() * view->nearClipPlane + eye.right() * (sx * w) + eye.up() * (sy * h);
        if (Inside(corner) || Blocked(p, corner)) return "the near plane cuts into a wall";
      }
    return "";
  }

  TestWorld tw;
  Transform* hero = nullptr;
  kit::PlayerCamera* follow = nullptr;
  Camera* view = nullptr;
};

TEST_F(GlideCamera, KeepsOffTheWallsTheHeroGlidesIntoAndAlong) {
  // The block east of the lawn: its west wall is the plane x = 18 from z = 59 to 81, 18 m high.
  // The hall at the north end of the plaza has its south-west corner at x = -8, z = 73.
  struct Case {
    const char* name;
    Vec3 at;
    float yaw, turn;  // the hero's heading; the view's turn from behind it, degrees
    float h, v;       // the stick, held from the launch on
    bool crowded;     // a wall comes between the pivot and where the camera would be
  };
  const Case cases[] = {
      {"into the wall, seen from behind", {8, 16, 70}, 90, 0, 0, 1, false},
      {"into the wall, seen from in front", {8, 16, 70}, 90, 180, 0, -1, true},
      {"along the wall, the view swung to its side", {17.6f, 16, 62}, 0, -60, 0.87f, 0.5f, true},
      {"past the hall's corner, the view close behind", {-3, 14, 66}, -45, 20, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch(c.at, c.yaw, c.turn);
    input().SetAxisOverride("Horizontal", c.h);
    input().SetAxisOverride("Vertical", c.v);
    bool glided = false;
    float closest = INFINITY;
    for (int frame = 0; frame < 60; ++frame) {
      tw.Step();
      glided = glided || hero->GetComponent<Animator>()->GetBool("isGliding");
      std::string fault = Fault();
      ASSERT_EQ(fault, "") << "frame " << frame << ": camera at " << Str(view->transform()->position())
                           << ", pivot " << Str(follow->pivot());
      closest = std::min(closest, follow->distance());
    }
    EXPECT_TRUE(glided);
    if (c.crowded) {
      EXPECT_LT(closest, 4.0f) << "no wall came between the hero and the camera";
    }
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X"}) input().SetAxisOverride(axis, 0);
  }
}

}  // namespace
}  // namespace game
