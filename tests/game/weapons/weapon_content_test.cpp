// The game's own guns (content/templates/weapons, written by make_weapons.py), fired from a
// hero's hand at a training dummy and into a stack of crates.
#include <array>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/data/template_reader.h"
#include "weapons_fixture.h"

namespace game::weapons_test {
namespace {

// Puts the game's own gun templates in a hero's hand and checks their settings, their effect on a
// dummy and on crates, and the reload driven by the hero's animation. Carry() builds hero and gun
// and must run first, since AimByHand() and Fire() work on the shared `gun` it sets. AimByHand()
// then fixes the aim point, and Fire() waits out the fire rate and presses the button for a single
// step. The reload test builds its hero by hand instead, because it needs the real animator
// controller and a filled weapon holder.
class GameGuns : public WeaponsTest {
 protected:
  GameGuns() : WeaponsTest(0.02f) {
    // This has to come before any read: it puts back the content root kept in oldRoot, so
    // layers.json and the gun templates come from the game's content.
    Content::SetRoot(oldRoot);
    // The game's layer table, as a scene load would install it.
    std::array<std::string, 32> names{};
    Json table = Json::parse(Content::ReadText("layers.json"));
    // The copy stops at the shorter of the file's table and the 32 slots; layers beyond a short
    // table keep an empty name.
    for (size_t i = 0; i < table.size() && i < names.size(); ++i) names[i] = table[i].get<std::string>();
    Layers::SetNames(names);
  }

  // The hero with the gun template in its hand, the way a weapon holder carries it: the grip
  // in front of the chest, the barrel forward.
  Gun* Carry(const std::string& file) {
    Hero({0, 0, 0}, kShooterController);
    // Forces and gravity do not move a kinematic body, so the muzzle stays where the tests expect
    // it.
    rb->SetIsKinematic(true);
    manager = hero->AddComponent<WeaponManager>();
    GameObject* holder = tw.Create("WeaponHolder", hero->transform());
    holder->transform()->SetLocalPosition({0.25f, 1.35f, 0.35f});
    GameObject* g = Instantiate(Fixture("templates/weapons/" + file), holder->transform());
    gun = g->GetComponent<Gun>();
    return gun;
  }
  // No camera here: the aim point stays where it is put, apart from the gun.
  void AimByHand(const Vec3& at) {
    gun->aimCorrector->GetComponent<Behaviour>()->SetEnabled(false);
    gun->aimCorrector->SetParent(nullptr);
    gun->aimCorrector->SetPosition(at);
  }
  void Fire() {
    // The extra 0.05 s is more than two steps of 0.02 s, so rounding to whole steps cannot leave
    // the shot inside the fire rate.
    tw.StepSeconds(gun->fireRate + 0.05f);
    VirtualInput::SetButtonDown("Fire3");
    tw.Step();
    VirtualInput::SetButtonUp("Fire3");
  }
};

TEST_F(GameGuns, EachGunIsNamedAsItsWeaponAndShootsFromClearOfItsShooter) {
  const struct {
    const char* file;
    const char* name;
    Gun::GunType type;
    bool agent;
    bool rocket;
  } guns[] = {{"pistol.json", "Pistol", Gun::GunType::Pistol, false, false},
              {"rifle.json", "Rifle", Gun::GunType::Rifle, false, false},
              {"rocket_launcher.json", "Rocket Launcher", Gun::GunType::Rifle, false, true},
              {"agent_pistol.json", "Pistol", Gun::GunType::Pistol, true, false}};
  for (const auto& c : guns) {
    SCOPED_TRACE(c.file);
    Carry(c.file);
    ASSERT_TRUE(gun);
    // The name is read from the template itself, because an instance's name can carry a "(Clone)"
    // suffix.
    EXPECT_EQ(TemplateView::Read(std::string("templates/weapons/") + c.file).root().name, c.name);
    EXPECT_EQ(gun->weaponName, c.name);
    // The launcher is typed Rifle too, so only its name and its projectile tell it from the rifle.
    EXPECT_EQ(gun->gunType, c.type);
    EXPECT_EQ(gun->autoFire, c.agent);
    EXPECT_EQ(gun->aimTowardsPlayer, c.agent);
    EXPECT_EQ(gun->fireButton, "Fire3");
    EXPECT_TRUE(gun->muzzleFlash);
    EXPECT_TRUE(gun->fireClip);
    EXPECT_GT(gun->bulletsInCurrentMag, 0);
    ASSERT_EQ(gun->shootPoints.size(), 1u);
    // The shot starts outside the hero's capsule (radius 0.3 about its axis).
    Vec3 p = gun->shootPoints[0]->position();
    // This is the horizontal distance from the hero's axis. The holder's offset of 0.25 and 0.35
    // gives only about 0.43, so the gun's own muzzle offset has to supply the rest of the 0.5.
    EXPECT_GT(std::hypot(p.x, p.z), 0.3f + 0.2f);
    AssetRef<Template> projectile = gun->bulletPrefab;
    // Fifty units up the projectile is clear of hero and gun, and it is destroyed before the next
    // step, so it never flies.
    GameObject* shot = Instantiate(projectile, Vec3(0, 50, 0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(shot);
    // A fast projectile covers a long stretch in one step; with discrete detection it could pass a
    // thin wall between two positions.
    EXPECT_EQ(shot->GetComponent<Rigidbody>()->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(shot->GetComponent<WarheadRPG>() != nullptr, c.rocket);
    EXPECT_EQ(shot->GetComponent<Bullet>() != nullptr, !c.rocket);
    Destroy(shot);
    Destroy(hero);
    tw.Step();
  }
}

TEST_F(GameGuns, ThePistolTakesATrainingDummysHealthTwentyAShot) {
  Carry("pistol.json");
  tw.Step();
  GameObject* d = Box("Dummy", {0.25f, 1.35f, 12}, {0.6f, 1.95f, 0.45f});
  TrainingDummy* dummy = d->AddComponent<TrainingDummy>();
  dummy->maxHealth = 50;
  AimByHand({0.25f, 1.35f, 12});
  tw.Step();
  for (int shot = 0; shot < 3; ++shot) {
    Fire();
    // Gives the bullet time to reach the dummy before the next shot.
    tw.Step(5);
  }
  EXPECT_EQ(gun->bulletsInCurrentMag, 9);
  EXPECT_LE(dummy->GetCurrentHealth(), 0) << "50 less three shots of 20";
  // Two shots leave 50 - 40 = 10, so the dummy still has health when the third one lands and all
  // three count.
  EXPECT_EQ(dummy->hitCount(), 3);
}

TEST_F(GameGuns, ARocketBlowsAStackOfCratesApart) {
  Carry("rocket_launcher.json");
  Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
  std::vector<Rigidbody*> crates;
  // The rows hold 3, 2 and 1 crates. Row 0 stands at x = -1.05, 0 and 1.05, leaving gaps of 0.05,
  // and each higher row shifts by 0.525 to rest across two crates. The ground's top is at y = 0,
  // so the lowest centres are at 0.5.
  for (int layer = 0; layer < 3; ++layer)
    for (int i = 0; i < 3 - layer; ++i) {
      GameObject* c = Box("Crate", {-1.05f + 1.05f * static_cast<float>(i) + 0.525f * static_cast<float>(layer),
                                    0.5f + static_cast<float>(layer), 14}, {1, 1, 1});
      Rigidbody* body = c->AddComponent<Rigidbody>();
      body->SetMass(25);
      crates.push_back(body);
    }
  AimByHand({0, 1, 14});
  tw.Step(50);  // settled
  // Taken after settling, so the small shifts of the stack coming to rest do not count as thrown.
  std::vector<Vec3> before;
  for (Rigidbody* c : crates) before.push_back(c->transform()->position());
  Fire();
  tw.Step(60);
  EXPECT_EQ(Count("Explosion(Clone)"), 1);
  int thrown = 0;
  // A crate counts once it has moved more than 1 unit, its own width.
  for (size_t i = 0; i < crates.size(); ++i) thrown += math::Distance(crates[i]->transform()->position(), before[i]) > 1;
  EXPECT_GE(thrown, 5) << "of 6 crates";
  EXPECT_EQ(gun->bulletsInCurrentMag, 0);
}

TEST_F(GameGuns, TheHerosReloadClipSoundsTheReloadAndRefillsTheGunInHand) {
  // The hero's own controller, its weapon manager holding the pistol, and IK weighting layer 2.
  Hero({0, 0, 0}, nullptr);
  rb->SetIsKinematic(true);
  animator->SetController(AnimatorController::Load("animators/hero.json"));
  GameObject* holder = tw.Create("WeaponHolder", hero->transform());
  holder->transform()->SetLocalPosition({0.25f, 1.35f, 0.35f});
  // Bare hands must be created first: the pistol is then child 1, the entry that
  // startWeaponIndices and index name below.
  tw.Create("Empty", holder->transform());
  GameObject* pistol = Instantiate(Fixture("templates/weapons/pistol.json"), holder->transform());
  gun = pistol->GetComponent<Gun>();
  manager = hero->AddComponent<WeaponManager>();
  manager->weaponHolder = holder->transform();
  manager->startWeaponIndices = {1};
  manager->index = 1;
  hero->AddComponent<IK>();
  // An empty magazine with spare rounds is all it takes to start the reload; the test never asks
  // for one.
  gun->bulletsInCurrentMag = 0;
  gun->totalBullets = 20;
  tw.Step();
  ASSERT_EQ(manager->inHand(), pistol);
  AudioSource* source = pistol->GetComponent<AudioSource>();
  ASSERT_TRUE(source);

  bool heard = false;
  int frames = 0;
  // The loop ends in the frame the rounds arrive, so `frames` measures the delay; 150 frames, or 3
  // s, bound it if they never do.
  for (; frames < 150 && gun->bulletsInCurrentMag == 0; ++frames) {
    tw.Step();
    for (const std::string& clip : source->playingClipPaths()) heard |= clip == "sounds/reload.json";
  }
  // The magazine takes 12 of the 20 spare rounds, which leaves 8.
  EXPECT_EQ(gun->bulletsInCurrentMag, 12) << "refilled by the clip's event";
  EXPECT_EQ(gun->totalBullets, 8);
  EXPECT_TRUE(heard) << "the reload sound played on the gun";
  // 0.9 of 1.5 s is 1.35 s, about 67 frames, and the tolerance of 0.1 s allows five frames either
  // way.
  EXPECT_NEAR(static_cast<float>(frames) * 0.02f, 0.9f * 1.5f, 0.1f) << "at the Reload event, 0.9 into the 1.5 s clip";
  EXPECT_FALSE(animator->GetBool("isReloading"));
  // Only 0.15 s of the clip is left after the event, so 0.4 s is enough to leave the state.
  tw.Step(20);
  EXPECT_NE(animator->GetCurrentAnimatorStateInfo(2).name, "Reload") << "the state ends with the reload";
}

}  // namespace
}  // namespace game::weapons_test
