// Guns: semi against automatic fire, the magazine and the reload, several shoot points, and a
// gun that has nothing to fire.
#include <cmath>

#include "weapons_fixture.h"

namespace game::weapons_test {
namespace {

using Mode = Gun::ShootingMode;

// Each mode gets a newly built hero and gun, and the button stays down through all 40 frames, so
// the only difference between the cases is whether holding it counts as one press or as continuous
// fire.
TEST_F(WeaponsTest, SemiFiresOncePerPressAndAutoEveryFireRateWhileHeld) {
  const struct {
    Mode mode;
    int shotsIn40Frames;  // fire rate 0.25 s at 1/16 s a frame: a shot every 4th frame
  } cases[] = {{Mode::Semi, 1}, {Mode::Auto, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode == Mode::Semi ? "Semi" : "Auto");
    HeroWithGun();
    gun->shootingMode = c.mode;
    // A magazine of 100 keeps ammunition out of the result: ten automatic shots would empty one of
    // 10 and bring a reload into the count.
    gun->magLimit = gun->bulletsInCurrentMag = 100;
    // Five frames are 0.3125 s, past the 0.25 s fire rate, so the first held frame can already
    // fire. Automatic shots then fall on held frames 1, 5, 9 and so on up to 37, which makes ten.
    tw.Step(5);  // the fire rate counts from the gun's start
    VirtualInput::SetButtonDown("Fire3");
    tw.Step(40);
    EXPECT_EQ(gun->shotsFired(), c.shotsIn40Frames);
    EXPECT_EQ(gun->bulletsInCurrentMag, 100 - c.shotsIn40Frames);
    VirtualInput::SetButtonUp("Fire3");
    tw.Step(2);
    Destroy(hero);
    tw.Step();
  }
}

TEST_F(WeaponsTest, ASemiPressBeforeTheFireRateHasPassedIsLost) {
  HeroWithGun();
  gun->fireRate = 0.5f;  // 8 frames
  tw.Step(10);
  // Each pass takes two frames, one pressed and one released, so the presses land on frames 1, 3
  // and 5 while the gun needs 8 frames between shots.
  for (int press = 0; press < 3; ++press) {
    VirtualInput::SetButtonDown("Fire3");
    tw.Step();
    VirtualInput::SetButtonUp("Fire3");
    tw.Step();
  }
  EXPECT_EQ(gun->shotsFired(), 1) << "the second and third press come 2 and 4 frames after the shot";
  // Counting the last release, the next press comes 14 frames after the shot, well past the 8 that
  // the fire rate asks for.
  tw.Step(8);
  VirtualInput::SetButtonDown("Fire3");
  tw.Step();
  EXPECT_EQ(gun->shotsFired(), 2);
}

TEST_F(WeaponsTest, ReloadMovesSpareRoundsIntoTheMagazine) {
  const struct {
    // A reload moves the smaller of the room left in the magazine and the spare rounds, so the sum
    // of both stays the same. With 3 of 10 loaded there is room for 7: 4 spare give 7 and 0, while
    // 20 spare give 10 and 13. A full magazine or no spare rounds moves nothing.
    int mag, spare, magAfter, spareAfter;
  } cases[] = {{3, 4, 7, 0}, {3, 20, 10, 13}, {0, 30, 10, 20}, {0, 6, 6, 0}, {10, 5, 10, 5}, {0, 0, 0, 0}};
  HeroWithGun();
  tw.Step();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mag << " of 10 with " << c.spare << " spare");
    gun->bulletsInCurrentMag = c.mag;
    gun->totalBullets = c.spare;
    // Raised by hand for each case, so that the check below shows Reload lowering it even when no
    // round moves.
    animator->SetBool("isReloading", true);
    gun->Reload();
    EXPECT_EQ(gun->bulletsInCurrentMag, c.magAfter);
    EXPECT_EQ(gun->totalBullets, c.spareAfter);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_FALSE(animator->GetBool("isReloading"));
  }
}

TEST_F(WeaponsTest, AnEmptyMagazineStartsTheReloadAndFiresNothingUntilItIsDone) {
  HeroWithGun();
  AudioSource* source = gun->gameObject()->AddComponent<AudioSource>();
  source->playOnAwake = false;
  // Long enough to be still playing at the end of the test: every click stays counted.
  gun->dryFireClip = {"sounds/dry.json", AssetLoaders::Load<AudioClip>("sounds/dry.json")};
  gun->shootingMode = Mode::Auto;
  gun->bulletsInCurrentMag = 0;
  gun->totalBullets = 4;
  gun->isAiming = true;
  VirtualInput::SetButtonDown("Fire3");
  tw.Step();
  EXPECT_TRUE(animator->GetBool("isReloading")) << "the reload animation starts at once";
  EXPECT_EQ(source->oneShotCount(), 1u) << "the dry fire of the first frame, before the flag rose";
  EXPECT_FALSE(gun->isAiming) << "a dry fire ends aiming";
  // Both arrays are sampled before each step, so entry i holds the state after i further frames,
  // and the difference between entries i - 1 and i is the work of the one frame that began with
  // flag[i - 1].
  bool flag[6];
  size_t clicks[6];
  for (int i = 0; i < 6; ++i) {
    flag[i] = gun->isReloading;
    clicks[i] = source->oneShotCount();
    tw.Step();
  }
  for (int i = 1; i < 6; ++i) {
    EXPECT_NE(flag[i], flag[i - 1]) << "the flag rises and falls on alternate frames";
    // A frame that begins with the flag down clicks once more.
    EXPECT_EQ(clicks[i] - clicks[i - 1], flag[i - 1] ? 0u : 1u) << "frame " << i;
  }
  EXPECT_TRUE(animator->GetBool("isReloading")) << "the animator's bool waits for the reload";
  EXPECT_EQ(gun->shotsFired(), 0);

  gun->Reload();  // the reload animation's event
  EXPECT_EQ(gun->bulletsInCurrentMag, 4);
  EXPECT_EQ(gun->totalBullets, 0);
  // The button is still held and the last 0.25 s have long passed, so the gun fires on the first
  // and fifth of these 8 frames; a third shot would need a ninth.
  tw.Step(8);
  EXPECT_EQ(gun->shotsFired(), 2);
}

// Two shoot points share one magazine. With a single round left only one of them may fire, and
// after a reload one press costs two rounds: 10 becomes 8 and the shot count goes from 1 to 3.
TEST_F(WeaponsTest, SeveralShootPointsFireNoMoreProjectilesThanTheMagazineHolds) {
  HeroWithGun(2);
  gun->bulletsInCurrentMag = 1;
  gun->totalBullets = 30;
  tw.Step(5);
  VirtualInput::SetButtonDown("Fire3");
  tw.Step();
  EXPECT_EQ(gun->shotsFired(), 1);
  EXPECT_EQ(gun->bulletsInCurrentMag, 0) << "never below empty";
  EXPECT_EQ(Count("Bullet(Clone)"), 1);
  gun->Reload();
  EXPECT_EQ(gun->bulletsInCurrentMag, 10);
  EXPECT_EQ(gun->totalBullets, 20);

  // The button has to come up for the next press to be a new one, and the five frames also let the
  // fire rate pass.
  VirtualInput::SetButtonUp("Fire3");
  tw.Step(5);
  VirtualInput::SetButtonDown("Fire3");
  tw.Step();
  EXPECT_EQ(gun->shotsFired(), 3) << "with rounds enough, one from each point";
  EXPECT_EQ(gun->bulletsInCurrentMag, 8);
}

TEST_F(WeaponsTest, AShotThrowsTheBulletFromThePointTowardsTheAimAndTurnsTheShooter) {
  HeroWithGun();
  gun->muzzleFlash = Fixture("templates/flash.json");
  gun->flashDestroyTime = 0.1f;
  gun->shellPrefab = Fixture("templates/case.json");
  GameObject* exit = tw.Create("ShellExit", gun->transform());
  gun->shellExitPoints.push_back(exit->transform());
  gun->shellDestroyTime = 1;
  aim->SetPosition({10.3f, 1.4f, 10});  // 45 degrees to the right
  tw.Step(5);
  VirtualInput::SetButtonDown("Fire3");
  tw.Step();
  ASSERT_EQ(gun->shotsFired(), 1);

  GameObject* bullet = GameObject::Find("Bullet(Clone)");
  ASSERT_TRUE(bullet);
  EXPECT_EQ(bullet->GetComponent<Bullet>()->damage, 20);
  EXPECT_FLOAT_EQ(bullet->GetComponent<Bullet>()->force, 30) << "10 times the gun's force";
  Vec3 v = bullet->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(math::Magnitude(v), 400, 1);
  // At 45 degrees the sideways part is about 0.71 of the speed, while a shot straight ahead would
  // have almost none, so half separates the two with room for the small offsets of gun and aim
  // point.
  EXPECT_GT(v.x, 0.5f * math::Magnitude(v)) << "the shoot point looked at the aim point";
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 45, 3) << "the shooter turns to the aim point";

  GameObject* flash = GameObject::Find("Flash(Clone)");
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->transform()->parent(), gun->shootPoints[0].get());
  EXPECT_EQ(Count("Case(Clone)"), 1);
  // Three frames are 0.1875 s: past the flash's 0.1 s but well short of the shell's 1 s. The 16
  // frames after them add another full second and outlast the shell too.
  tw.Step(3);
  EXPECT_EQ(Count("Flash(Clone)"), 0) << "gone after flashDestroyTime";
  EXPECT_EQ(Count("Case(Clone)"), 1);
  tw.Step(16);
  EXPECT_EQ(Count("Case(Clone)"), 0);
}

TEST_F(WeaponsTest, AGunWithoutProjectileOrShootPointsSaysSoAndNeverFires) {
  for (bool withPrefab : {false, true}) {
    SCOPED_TRACE(withPrefab ? "no shoot points" : "no projectile");
    // Clearing the log on each pass makes the count of one belong to this case alone. It also
    // shows that 20 frames of held automatic fire don't repeat the message.
    LogSink::Clear();
    HeroWithGun(withPrefab ? 0 : 1);
    // The prefab is taken away before the first step, so the gun never runs a frame with it.
    if (!withPrefab) gun->bulletPrefab = {};
    gun->shootingMode = Mode::Auto;
    VirtualInput::SetButtonDown("Fire3");
    tw.Step(20);
    EXPECT_EQ(LogSink::Count("No Bullet or ShootPoint found!"), 1u);
    EXPECT_EQ(gun->shotsFired(), 0);
    EXPECT_EQ(gun->bulletsInCurrentMag, 10);
    EXPECT_FALSE(gun->armed());
    VirtualInput::SetButtonUp("Fire3");
    Destroy(hero);
    tw.Step();
  }
}

TEST_F(WeaponsTest, AnAgentsGunFiresOnItsOwnAtTheHerosChest) {
  Hero({0, 0, 10}, kShooterController);  // the hero, 10 m ahead
  // Kinematic, so that physics can't move the hero and the aim point can be compared with fixed
  // coordinates.
  rb->SetIsKinematic(true);
  GameObject* agent = tw.Create("Agent");
  agent->AddComponent<Animator>()->SetController(AnimatorController::Parse(kShooterController, "agent.json"));
  agent->AddComponent<WeaponManager>();
  IK* ik = agent->AddComponent<IK>();
  GameObject* g = tw.Create("Pistol", agent->transform());
  g->transform()->SetLocalPosition({0, 1.4f, 0.5f});
  Gun* agentGun = g->AddComponent<Gun>();
  agentGun->autoFire = agentGun->aimTowardsPlayer = true;
  agentGun->fireRate = 0.5f;
  agentGun->magLimit = agentGun->bulletsInCurrentMag = 10;
  agentGun->bulletPrefab = Fixture("templates/bullet.json");
  agentGun->bulletSpeed = 0.8f;
  agentGun->bulletDestroyTime = 2;
  GameObject* p = tw.Create("ShootPoint", g->transform());
  agentGun->shootPoints.push_back(p->transform());
  agentGun->aimCorrector = tw.Create("AgentAim")->transform();
  // The agent starts a quarter turn away from the hero, who stands along +z at yaw 0, so facing
  // the hero at the end proves that the gun turned it.
  agent->transform()->SetEulerAngles({0, 90, 0});
  tw.Step(16);
  EXPECT_EQ(agentGun->shotsFired(), 2) << "a shot every half second without input";
  ability_test::ExpectNear(agentGun->aimCorrector->position(), {0, 1.5f, 10}, 1e-4f, "on the hero's chest");
  EXPECT_EQ(ik->lookAtTransform.get(), agentGun->aimCorrector.get());
  // The remainder folds the angle into -180 to 180, so a yaw of 359.9999 counts as -0.0001 and not
  // as nearly a full turn.
  EXPECT_NEAR(std::remainder(agent->transform()->eulerAngles().y, 360.0f), 0, 1e-3f) << "turned to face the hero";
}

TEST_F(WeaponsTest, TheGunTypeInHandPicksTheTwoHandedLayerAndAReloadRaisesIt) {
  HeroWithGun();
  hero->AddComponent<IK>();
  gun->gunType = Gun::GunType::Rifle;
  GameObject* holder = tw.Create("Holder", hero->transform());
  tw.Create("Empty", holder->transform());
  // The gun becomes child 1 of the holder, after "Empty" at 0, which is the index given to the
  // manager below. Holder and indices are set before the first step so that the manager starts
  // with them.
  gun->transform()->SetParent(holder->transform(), false);
  manager->weaponHolder = holder->transform();
  manager->startWeaponIndices = {1};
  manager->index = 1;
  tw.Step();
  ASSERT_EQ(manager->inHand(), gun->gameObject());
  EXPECT_EQ(animator->GetLayerWeight(1), 1);
  EXPECT_EQ(animator->GetLayerWeight(2), 1) << "a rifle is held with both hands";

  gun->gunType = Gun::GunType::Pistol;
  manager->Switch();  // the manager reads the type as the gun is taken in hand
  tw.Step();
  EXPECT_EQ(animator->GetLayerWeight(2), 0) << "a pistol with one";
  // Emptying the magazine is enough to start the reload, so layer 2 rises even for a pistol and
  // drops again once Reload has filled the magazine.
  gun->bulletsInCurrentMag = 0;
  tw.Step();
  EXPECT_EQ(animator->GetLayerWeight(2), 1) << "reloading";
  gun->Reload();
  tw.Step();
  EXPECT_EQ(animator->GetLayerWeight(2), 0);
}

}  // namespace
}  // namespace game::weapons_test
