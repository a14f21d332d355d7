// The HUD's crosshair on the real generated HUD: it sits on the screen point of what the grapple
// (else the laser) would strike, changes look out of reach, and hides while neither can fire; a
// gun in hand goes before both.
#include <gtest/gtest.h>

#include "ability_world.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/hero/crosshair.h"
#include "game/hero/grapple_system.h"
#include "game/hero/laser_attack.h"
#include "game/hero/player_health_manager.h"
#include "game/hero/third_person_user_control.h"
#include "game/weapons/camera_aim_point.h"
#include "game/weapons/gun.h"

namespace game::ability_test {
namespace {

class CrosshairAim : public AbilityWorld {
 protected:
  void SetUp() override {
    MakeHero();
    hero->AddComponent<ThirdPersonUserControl>();
    grapple = hero->AddComponent<GrappleSystem>();
    grapple->grappleRange = 200;
    grapple->detectableLayers = NotPlayer();
    health = hero->AddComponent<PlayerHealthManager>();
    laser = hero->AddComponent<LaserAttack>();
    laser->range = 40;
    laser->detectableLayers = NotPlayer();
    tw.Load(R"({"objects": [{"id": "hud", "template": "ui/gameplay_hud.json", "name": "HUD"}]})");
    std::vector<Crosshair*> found = FindObjectsOfType<Crosshair>(true);
    if (!found.empty()) crosshair = found.front();
    ASSERT_NE(crosshair, nullptr) << "the HUD has a crosshair";
    ASSERT_TRUE(crosshair->mark);
  }
  void Frame(bool fire = false) {
    grapple->SetGrappleInput(fire, false);
    tw.Step();
    grapple->SetGrappleInput(false, false);
  }
  bool MarkShown() const { return crosshair->mark->activeSelf(); }
  // Where the mark's centre was laid out, in screen pixels from the bottom-left corner.
  Vec2 MarkPixels() const {
    auto* rect = crosshair->mark->GetComponent<RectTransform>();
    float scale = crosshair->GetComponentInParent<Canvas>()->scaleFactor();
    return rect->rect().center() * scale;
  }
  Color MarkColour() const { return crosshair->tinted.front()->color; }

  GrappleSystem* grapple = nullptr;
  PlayerHealthManager* health = nullptr;
  LaserAttack* laser = nullptr;
  Crosshair* crosshair = nullptr;
};

TEST_F(CrosshairAim, SitsOnTheGrapplePointAndChangesLookOutOfReach) {
  // A wall off to one side, the camera turned towards it so that the hit is not the origin.
  Box("wall", {30, 1, 100.5f}, {60, 60, 1});
  camera->transform()->SetEulerAngles({-4, 12, 0});
  Frame();
  Frame();  // the layout of the mark's new position is drawn from this frame on
  ASSERT_TRUE(crosshair->shown());
  ASSERT_TRUE(MarkShown());
  EXPECT_TRUE(crosshair->onTarget());
  EXPECT_EQ(MarkColour(), crosshair->onTargetColor);
  Vec3 expected = camera->WorldToScreenPoint(crosshair->aimPoint());
  EXPECT_NEAR(crosshair->screenPoint().x, expected.x, 1.0f);
  EXPECT_NEAR(crosshair->screenPoint().y, expected.y, 1.0f);
  EXPECT_NEAR(MarkPixels().x, expected.x, 2.0f);
  EXPECT_NEAR(MarkPixels().y, expected.y, 2.0f);

  // Firing lands the line exactly where the crosshair sat.
  Vec3 aim = crosshair->aimPoint();
  Frame(true);
  ASSERT_TRUE(grapple->isGrappling);
  EXPECT_NEAR(math::Distance(grapple->GetGrapplePoint(), aim), 0, 1e-3f);
  EXPECT_FALSE(crosshair->shown()) << "pulling: a press lets go, and the laser is blocked";
  EXPECT_FALSE(MarkShown());
  Frame(true);  // let go
  ASSERT_FALSE(grapple->isGrappling);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(crosshair->shown());

  // The same wall out of reach: the mark stays on the line of aim at the end of reach.
  grapple->grappleRange = 20;
  Frame();
  Frame();
  ASSERT_TRUE(crosshair->shown());
  EXPECT_FALSE(crosshair->onTarget());
  EXPECT_EQ(MarkColour(), crosshair->outOfReachColor);
  Transform* view = camera->transform();
  EXPECT_NEAR(math::Distance(crosshair->aimPoint(), view->position() + view->forward() * 20.0f), 0, 1e-3f);
  expected = camera->WorldToScreenPoint(crosshair->aimPoint());
  EXPECT_NEAR(MarkPixels().x, expected.x, 2.0f);
  EXPECT_NEAR(MarkPixels().y, expected.y, 2.0f);
}

TEST_F(CrosshairAim, FallsBackToTheLaserAndHidesWhenNothingCanFire) {
  Box("post", {0, 1, 30}, {2, 6, 2});
  grapple->SetEnabled(false);
  Frame();
  ASSERT_TRUE(crosshair->shown()) << "the laser can fire";
  EXPECT_TRUE(crosshair->onTarget()) << "the post is within the laser's 40";
  EXPECT_NEAR(crosshair->aimPoint().z, 29, 1e-3f);

  health->currentEnergy = 0;  // the laser blocks without energy
  Frame();
  EXPECT_FALSE(crosshair->shown());
  EXPECT_FALSE(MarkShown());

  grapple->SetEnabled(true);
  Frame();
  EXPECT_TRUE(crosshair->shown()) << "the grapple can";
  Time::SetTimeScale(0);  // a menu holds the game
  Frame();
  EXPECT_FALSE(crosshair->shown());
  Time::SetTimeScale(1);
  hero->SetActive(false);  // in a vehicle, say
  Frame();
  EXPECT_FALSE(crosshair->shown());
}

TEST_F(CrosshairAim, AGunInHandShowsWhereItsShotWouldGoBeforeTheGrapple) {
  Box("wall", {0, 1, 100.5f}, {60, 60, 1});
  GameObject* holder = tw.Create("Holder", hero->transform());
  GameObject* pistol = Instantiate(AssetRef<Template>{"templates/weapons/pistol.json",
                                                      AssetLoaders::Load<Template>("templates/weapons/pistol.json")},
                                   holder->transform());
  ASSERT_TRUE(pistol);
  CameraAimPoint* aim = pistol->GetComponentInChildren<CameraAimPoint>();
  ASSERT_TRUE(aim);
  aim->range = 20;  // short of the wall the grapple reaches
  Frame();
  Frame();
  ASSERT_TRUE(crosshair->shown());
  EXPECT_FALSE(crosshair->onTarget()) << "the gun's ray, out of its reach";
  EXPECT_NEAR(math::Distance(crosshair->aimPoint(), camera->transform()->position()), 20, 0.01f);
  EXPECT_NEAR(math::Distance(aim->transform()->position(), crosshair->aimPoint()), 0, 0.01f)
      << "the gun aims at the very point the crosshair shows";

  pistol->SetActive(false);  // put away
  Frame();
  Frame();
  EXPECT_TRUE(crosshair->onTarget()) << "the grapple's wall";
}

}  // namespace
}  // namespace game::ability_test
