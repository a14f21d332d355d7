// People who react to the hero: their disposition, their choice of fists or gun, and how they
// move and steer, on a small built world with the game's own controller and mover.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/data/scene_builder.h"
#include "engine/testing/test_world.h"
#include "game/city/ai_agent.h"
#include "game/city/ai_behaviour.h"
#include "game/city/npc_health_manager.h"
#include "game/city/police_animation_set.h"
#include "game/game_types.h"
#include "game/hero/melee_combat_system.h"
#include "game/weapons/weapon_manager.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

std::string V3(Vec3 v) {
  std::ostringstream s;
  s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
  return s.str();
}

std::string Box(const std::string& name, Vec3 centre, Vec3 size) {
  return R"({"name": ")" + name + R"(", "position": )" + V3(centre) +
         R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + V3(size) + "}}]}";
}

struct Person {
  Vec3 position{0.0f};
  float yaw = 0;
  bool moves = true;  // with the mover and the steering
  bool gun = false;   // carries a gun besides bare hands from the start
  int aggression = 10;
  const char* state = "Normal";
  bool health = false;  // with an NPCHealthManager of 10
};

// A person on the "NPC" layer: body, the hero's controller, mover, fists, a holder of bare hands
// and one gun, behaviour and steering. Its feelers see the default layer only.
std::string PersonJson(const std::string& name, const Person& p) {
  std::string components;
  if (p.moves)
    components += R"(
      {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]}},
      {"type": "Rigidbody", "fields": {"mass": 70, "constraints": "FreezeRotation"}},
      {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/hero.json", "applyRootMotion": true}},
      {"type": "ThirdPersonCharacter", "fields": {"footsSoundActive": false, "m_GroundCheckDistance": 0.3}},)";
  components += R"({"type": "MeleeCombatSystem"},)";
  if (p.health) components += R"({"type": "NPCHealthManager", "fields": {"maxHealth": 10}},)";
  components += R"({"type": "WeaponManager", "fields": {"weaponHolder": {"ref": ")" + name +
                R"(Holder"}, "startWeaponIndices": )" + (p.gun ? "[1]" : "[]") + "}},";
  components += R"({"type": "AIBehaviour", "fields": {"aggressionProbability": )" + std::to_string(p.aggression) +
                R"(, "agentCurrentState": ")" + p.state + R"(", "armedProbability": 0,
        "minDistanceForWeaponAttack": 8, "minDistanceForMeleeAttack": 1.2}})";
  if (p.moves)
    components += R"(, {"type": "AIAgent", "fields": {"rayLength": 2, "maxAngle": 40,
        "detectableLayers": ["Default"], "turnSpeed": 120}})";
  const std::string holder = R"({"id": ")" + name + R"(Holder", "name": "WeaponHolder",
      "children": [{"name": "Empty"}, {"name": "Gun"}]})";
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "layer": "NPC", "position": )" + V3(p.position) +
         R"(, "rotation": [0, )" + std::to_string(p.yaw) + R"(, 0], "components": [)" + components +
         R"(], "children": [)" + holder + "]}";
}

class Agents : public ::testing::Test {
 protected:
  Agents() { Reset(); }
  // A fresh world.
  void Reset() {
    world.reset();
    world = std::make_unique<TestWorld>(0.05f);
    RegisterAllTypes();
    LoadLayerNames();
  }
  // Loads the scenery, a hero at `heroAt` (none when `withHero` is false) and the people.
  void Stage(const std::string& scenery, Vec3 heroAt, const std::vector<Person>& people, bool withHero = true) {
    std::string objects = scenery;
    if (withHero) {
      if (!objects.empty()) objects += ", ";
      objects += R"({"name": "Hero", "tag": "Player", "layer": "Player", "position": )" + V3(heroAt) + "}";
    }
    for (size_t i = 0; i < people.size(); ++i) {
      if (!objects.empty()) objects += ", ";
      objects += PersonJson("P" + std::to_string(i), people[i]);
    }
    world->Load(R"({"objects": [)" + objects + "]}");
    world->Step();  // Start
  }
  static std::string Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }
  GameObject* P(int i) { return GameObject::Find("P" + std::to_string(i)); }
  AIBehaviour* B(int i) { return P(i)->GetComponent<AIBehaviour>(); }
  float Distance(int i) {
    return math::Distance(P(i)->transform()->position(), GameObject::Find("Hero")->transform()->position());
  }

  std::unique_ptr<TestWorld> world;
};

TEST_F(Agents, DispositionsFollowTheAggressionAndTheArmedShare) {
  struct Case {
    int aggression, armed;
    float aggressiveShare, armedShare;  // of all, of the aggressive
  };
  for (Case c : {Case{0, 10, 0, 0}, Case{10, 10, 1, 1}, Case{10, 0, 1, 0}, Case{3, 5, 0.3f, 0.5f}}) {
    SCOPED_TRACE("aggression " + std::to_string(c.aggression) + ", armed " + std::to_string(c.armed));
    Random::InitState(7);
    constexpr int kPeople = 300;
    std::vector<GameObject*> people;
    for (int i = 0; i < kPeople; ++i) {
      GameObject* go = world->Create("Person");
      go->SetActive(false);
      Transform* holder = world->Create("Holder", go->transform())->transform();
      for (const char* n : {"Empty", "Pistol", "Rifle"}) world->Create(n, holder);
      go->AddComponent<WeaponManager>()->weaponHolder = holder;
      auto* b = go->AddComponent<AIBehaviour>();
      b->aggressionProbability = c.aggression;
      b->armedProbability = c.armed;
      go->SetActive(true);
      people.push_back(go);
    }
    world->Step();  // the weapon managers start and hand out the random guns
    int aggressive = 0, armed = 0;
    for (GameObject* go : people) {
      auto* b = go->GetComponent<AIBehaviour>();
      auto* w = go->GetComponent<WeaponManager>();
      bool isAggressive = b->agentBehaviour == AgentBehaviour::Aggressive;
      aggressive += isAggressive;
      armed += b->Armed();
      EXPECT_EQ(w->setectRandomWeaponOnStart, b->Armed());
      if (!isAggressive) {
        EXPECT_FALSE(b->Armed()) << "only the aggressive arm themselves";
      }
      Destroy(go);
    }
    world->Step();
    EXPECT_NEAR(aggressive / float(kPeople), c.aggressiveShare, 0.08f);
    if (aggressive > 0) {
      EXPECT_NEAR(armed / float(aggressive), c.armedShare, 0.12f);
    }
  }
}

TEST_F(Agents, TheStateMachineChoosesFistsOrGunByDistanceAndArms) {
  // An unarmed (P0) and an armed (P1) person, standing; the hero along +z at the case's distance.
  Stage("", {0, 0, 0}, {{{0, 0, 0}, 0, false, false}, {{0, 0, 0}, 0, false, true}});
  using S = AgentState;
  struct Case {
    AgentBehaviour disposition;
    S state;
    float distance;
    bool armed;
    S after;
    bool attack;  // the melee wish afterwards; it starts true, so a frame without action keeps it
    int hand;     // the weapon manager's index afterwards; it starts at 0
  };
  const AgentBehaviour A = AgentBehaviour::Aggressive, N = AgentBehaviour::Normal;
  const Case cases[] = {
      {A, S::Insane, 1.0f, true, S::Insane, true, 0},           // close: fists even with a gun
      {A, S::Insane, 5.0f, true, S::Insane, false, 1},          // gun range, armed: shoots
      {A, S::Insane, 5.0f, false, S::RunTowards, true, 0},      // gun range, unarmed: closes in
      {A, S::Insane, 12.0f, true, S::RunTowards, true, 0},      // beyond: closes in
      {A, S::RunTowards, 12.0f, true, S::RunTowards, false, 0}, // still far: runs
      {A, S::RunTowards, 1.0f, false, S::Insane, true, 0},      // within fists' reach
      {A, S::RunTowards, 5.0f, true, S::Insane, false, 0},      // armed, in gun range
      {A, S::RunTowards, 5.0f, false, S::RunTowards, false, 0}, // unarmed keeps coming
      {A, S::RunTowards, 8.0f, true, S::RunTowards, true, 0},   // exactly at gun range: nothing
      {A, S::Normal, 1.0f, true, S::Normal, false, 0},          // calm: never attacks
      {N, S::Insane, 1.0f, true, S::Insane, false, 0},          // a normal person never attacks
      {N, S::Normal, 5.0f, true, S::Normal, false, 0},
  };
  for (const Case& c : cases) {
    int i = c.armed ? 1 : 0;
    SCOPED_TRACE("state " + std::to_string(int(c.state)) + " at " + std::to_string(c.distance) +
                 (c.armed ? " armed" : " unarmed") + (c.disposition == N ? " normal" : " aggressive"));
    GameObject::Find("Hero")->transform()->SetPosition({0, 0, c.distance});
    AIBehaviour* b = B(i);
    auto* melee = P(i)->GetComponent<MeleeCombatSystem>();
    auto* weapons = P(i)->GetComponent<WeaponManager>();
    ASSERT_EQ(b->Armed(), c.armed);
    b->agentBehaviour = c.disposition;
    b->agentCurrentState = c.state;
    melee->attack = true;
    weapons->index = 0;
    weapons->Switch();
    world->Step();
    EXPECT_EQ(b->agentCurrentState, c.after);
    EXPECT_EQ(melee->attack, c.attack);
    EXPECT_EQ(weapons->index, c.hand);
    EXPECT_EQ(weapons->holdingWeapon(), c.hand == 1);
  }
}

TEST_F(Agents, APosedFigureStartsInItsAnimation) {
  world->Load(R"({"objects": [{"name": "Posed", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/hero.json"}},
      {"type": "police_animation_set", "fields": {"m_animation": "HitReaction"}}]}]})");
  world->Step();
  Animator* animator = GameObject::Find("Posed")->GetComponent<Animator>();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("HitReaction"));
}

TEST_F(Agents, AShotOfficerPutsItsGunAwayAndLiesStill) {
  Person officer{{0, 0, -5}, 0, true, true, 10, "Insane"};
  officer.health = true;
  Stage(Floor(), {0, 0, 0}, {officer});
  world->Step(3);
  auto* weapons = P(0)->GetComponent<WeaponManager>();
  ASSERT_TRUE(weapons->holdingWeapon()) << "in gun range with a gun: it shoots";
  P(0)->GetComponent<NPCHealthManager>()->GetDamage(50, GameObject::Find("Hero")->transform());
  world->Step();
  EXPECT_FALSE(weapons->holdingWeapon());
  Vec3 at = P(0)->transform()->position();
  GameObject::Find("Hero")->transform()->SetPosition({0, 0, -30});  // out of range: it would come
  world->StepSeconds(2);
  EXPECT_FALSE(weapons->holdingWeapon());
  EXPECT_LT(math::Distance(P(0)->transform()->position(), at), 0.3f);
}

TEST_F(Agents, WithoutAHeroNobodyDecidesOrMoves) {
  Stage(Floor(), {}, {{{0, 0, 0}, 0, true, true}}, /*withHero=*/false);
  B(0)->agentBehaviour = AgentBehaviour::Aggressive;
  B(0)->agentCurrentState = AgentState::Insane;
  P(0)->GetComponent<MeleeCombatSystem>()->attack = true;
  world->StepSeconds(2);
  EXPECT_EQ(B(0)->agentCurrentState, AgentState::Insane);
  EXPECT_TRUE(P(0)->GetComponent<MeleeCombatSystem>()->attack) << "no distance, no action";
  Vec3 at = P(0)->transform()->position();
  EXPECT_NEAR(at.x, 0, 0.05f);
  EXPECT_NEAR(at.z, 0, 0.05f);
  EXPECT_FALSE(B(0)->target);
}

TEST_F(Agents, TheFeelersTurnAwayFromWallsAndReachFartherAhead) {
  struct Case {
    const char* what;
    std::vector<std::string> walls;
    bool left, front, right;
    float turn;  // degrees this frame: + right, - left
  };
  // The person at the origin faces +z; feelers 2 m at the sides, 2.6 m ahead.
  const std::string left = Box("L", {-1.2f, 1, 0}, {0.2f, 2, 6});
  const std::string right = Box("R", {1.2f, 1, 0}, {0.2f, 2, 6});
  const std::string ahead = Box("F", {0, 1, 2.4f}, {6, 2, 0.2f});
  const std::string justBeyond = Box("F", {0, 1, 2.75f}, {6, 2, 0.2f});
  const float step = 120 * 0.05f;
  const Case cases[] = {
      {"left only", {left}, true, false, false, step},
      {"right only", {right}, false, false, true, -step},
      {"ahead, past the side feelers' reach", {ahead}, false, true, false, -step},
      {"left, ahead and right", {left, ahead, right}, true, true, true, 0},
      {"left and ahead", {left, ahead}, true, true, false, step},
      {"ahead beyond 1.3 x the reach", {justBeyond}, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string scenery = Floor();
    for (const std::string& w : c.walls) scenery += ", " + w;
    // The hero straight ahead, far: the mover itself has nothing to turn.
    Reset();
    Stage(scenery, {0, 0, 60}, {{{0, 0, 0}, 0, true, true, 10, "RunTowards"}});
    float before = P(0)->transform()->eulerAngles().y;
    world->Step();
    auto* agent = P(0)->GetComponent<AIAgent>();
    EXPECT_EQ(agent->leftHit(), c.left);
    EXPECT_EQ(agent->frontHit(), c.front);
    EXPECT_EQ(agent->rightHit(), c.right);
    float turned = std::remainder(P(0)->transform()->eulerAngles().y - before, 360.0f);
    EXPECT_NEAR(turned, c.turn, 0.05f);
  }
}

TEST_F(Agents, TheyCloseInToTheirStoppingDistanceOrGetAway) {
  struct Case {
    const char* what;
    int aggression;
    const char* state;
    bool gun;
    float from, nearest, farthest;  // the distance to the hero at the start and after 10 s
  };
  const Case cases[] = {
      {"armed officer: stops at gun range and shoots", 10, "RunTowards", true, 20, 7.0f, 8.6f},
      {"unarmed officer: comes into fists' reach", 10, "Insane", false, 20, 0.3f, 1.2f},
      {"calm aggressive person walks away", 10, "Normal", false, 4, 7, 40},
      {"frightened person runs away", 0, "RunTowards", false, 4, 12, 80},
  };
  std::vector<float> fled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Stage(Floor(), {0, 0, 0}, {{{0, 0, -c.from}, 0, true, c.gun, c.aggression, c.state}});
    world->StepSeconds(10);
    float d = Distance(0);
    EXPECT_GT(d, c.nearest);
    EXPECT_LT(d, c.farthest);
    if (c.aggression == 0 || std::string(c.state) == "Normal") fled.push_back(d);
    auto* weapons = P(0)->GetComponent<WeaponManager>();
    auto* melee = P(0)->GetComponent<MeleeCombatSystem>();
    if (c.gun) {
      EXPECT_EQ(B(0)->agentCurrentState, AgentState::Insane);
      EXPECT_TRUE(weapons->holdingWeapon()) << "the gun is out";
      EXPECT_FALSE(melee->attack);
    } else if (c.aggression == 10 && std::string(c.state) != "Normal") {
      EXPECT_EQ(B(0)->agentCurrentState, AgentState::Insane);
      EXPECT_TRUE(melee->attack) << "punching";
      EXPECT_FALSE(weapons->holdingWeapon());
    }
  }
  ASSERT_EQ(fled.size(), 2u);
  EXPECT_GT(fled[1], fled[0]) << "running gets farther than walking";
}

TEST_F(Agents, AnOfficerFeelsItsWayRoundAWallToTheHero) {
  // A wall 4 m wide across the way, 5 m ahead of the officer; the hero 12 m ahead.
  Stage(Floor() + ", " + Box("Wall", {0.3f, 1, 5}, {4, 2, 0.3f}), {0, 0, 12},
        {{{0, 0, 0}, 0, true, false, 10, "RunTowards"}});
  float closest = 1e9f;
  for (int frame = 0; frame < 600 && closest > 1.2f; ++frame) {
    world->Step();
    Vec3 at = P(0)->transform()->position();
    EXPECT_FALSE(std::abs(at.z - 5) < 0.3f && at.x > -1.7f && at.x < 2.3f) << "inside the wall";
    closest = std::min(closest, Distance(0));
  }
  EXPECT_LT(closest, 1.2f) << "it came round the wall to punching distance";
}

}  // namespace
}  // namespace game
