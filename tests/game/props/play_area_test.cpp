// The play area: a player who leaves it is brought back to the respawn point, at rest.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/props/play_area.h"

namespace game {
namespace {
using namespace engine;

TEST(PlayArea, APlayerOutsideIsBroughtBackAtRestAndOthersAreLeftAlone) {
  engine::testing::TestWorld tw(0.05f);
  RegisterAllTypes();
  GameObject* respawn = tw.Create("Respawn");
  respawn->transform()->SetPosition({1, 0.5f, 2});
  auto* area = tw.Create("Area")->AddComponent<PlayArea>();
  area->min = Vec3(-10, -5, -10);
  area->max = Vec3(10, 50, 10);
  area->respawnPoint = respawn->transform();

  auto body = [&](const char* name, const char* tag, Vec3 at) {
    GameObject* go = tw.Create(name);
    go->tag = tag;
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
  };
  Rigidbody* hero = body("Hero", "Player", {0, 1, 0});
  Rigidbody* crate = body("Crate", "Untagged", {30, 1, 0});
  hero->SetVelocity({12, 0, 0});  // on its way out over the east edge
  crate->SetVelocity({1, 0, 0});

  for (int i = 0; i < 40 && area->respawns() == 0; ++i) tw.Step();
  ASSERT_EQ(area->respawns(), 1);
  tw.Step();
  const Vec3 p = hero->transform()->position();
  EXPECT_NEAR(p.x, 1, 0.05f);
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_NEAR(p.z, 2, 0.05f);
  EXPECT_NEAR(hero->velocity().x, 0, 1e-4f);
  EXPECT_GT(crate->transform()->position().x, 30.0f) << "only players are brought back";

  // Falling off the world counts too.
  hero->transform()->SetPosition({0, -20, 0});
  hero->SetPosition({0, -20, 0});
  tw.Step();
  EXPECT_EQ(area->respawns(), 2);
  EXPECT_NEAR(hero->transform()->position().y, 0.5f, 0.05f);
}

// The area keeps the world's list of players rather than looking the tag up every step; the
// list must still follow a hero who arrives later and the tag passing to another hero.
TEST(PlayArea, AHeroWhoArrivesLaterOrTakesOverTheTagIsWatched) {
  engine::testing::TestWorld tw(0.05f);
  RegisterAllTypes();
  auto* area = tw.Create("Area")->AddComponent<PlayArea>();
  area->min = Vec3(-10, -5, -10);
  area->max = Vec3(10, 50, 10);
  tw.Step();  // the area has run with nobody about

  auto outside = [&](GameObject* go) { go->transform()->SetPosition({40, 1, 0}); };
  GameObject* first = tw.Create("First");
  first->tag = "Player";
  outside(first);
  tw.Step();
  EXPECT_EQ(area->respawns(), 1) << "a hero made after the area's first step";

  GameObject* second = tw.Create("Second");
  outside(second);
  tw.Step();
  EXPECT_EQ(area->respawns(), 1) << "untagged: left alone";
  first->tag = "Untagged";
  second->tag = "Player";
  outside(first);
  tw.Step();
  EXPECT_EQ(area->respawns(), 2);
  EXPECT_NEAR(second->transform()->position().x, 0, 1e-4f);
  EXPECT_NEAR(first->transform()->position().x, 40, 1e-4f) << "no longer the player";

  second->SetActive(false);
  outside(second);
  GameObject* third = tw.Create("Third");
  third->tag = "Player";
  outside(third);
  tw.Step();
  EXPECT_EQ(area->respawns(), 3) << "only the active hero comes back";
  EXPECT_NEAR(second->transform()->position().x, 40, 1e-4f);
  Destroy(third);
  tw.Step();
  second->SetActive(true);
  tw.Step();
  EXPECT_EQ(area->respawns(), 4);
}

}  // namespace
}  // namespace game
