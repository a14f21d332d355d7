/*
 * Drives a particle emitter through fixed frames and checks how many particles live, whether it
 * still plays or emits, and where its cycle stands. Activating the object starts playback, so
 * fields are set while it is inactive and the frames stepped afterwards add up to the emitter's
 * clock. Emitting and playing are separate states: emission can end while the living particles
 * keep the system playing.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/particle_system.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// Frames of 0.05 s; the emitter fires 10 particles per second that live 0.5 s.
class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFxTypes(); }

  // The emitter comes back already playing at time zero, so the first Step of a test is the first
  // frame of its cycle. Fields not set here, such as burstCount and maxParticles, keep their
  // defaults.
  ParticleSystem* MakeEmitter(bool looping) {
    GameObject* go = tw.Create("fx");
    go->SetActive(false);  // set fields before it plays on activation
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = looping;
    ps->duration = 1.0f;
    ps->emissionRate = 10;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2;
    go->SetActive(true);
    return ps;
  }

  testing::TestWorld tw;
};

TEST_F(ParticleSystemTest, PlaysOnActivationAndEmitsAtItsRate) {
  ParticleSystem* ps = MakeEmitter(true);
  EXPECT_TRUE(ps->isPlaying());
  tw.Step(4);  // 0.2 s: two particles, each younger than its life
  EXPECT_EQ(ps->particleCount(), 2);
  tw.Step(16);  // 1.0 s in all: steady state holds rate × lifetime particles
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, WithoutLoopingItStopsAfterItsDurationOnceTheLastParticleDies) {
  ParticleSystem* ps = MakeEmitter(false);
  tw.Step(20);  // 1.0 s: the cycle is over
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "particles still alive";
  EXPECT_GT(ps->particleCount(), 0);
  tw.Step(10);  // 0.5 s more: the last particle's life is over
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingKeepsPlaying) {
  ParticleSystem* ps = MakeEmitter(true);
  tw.Step(100);  // five cycles
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndStopWithClearRemovesThem) {
  ParticleSystem* ps = MakeEmitter(true);
  tw.Step(10);
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());
  int alive = ps->particleCount();
  EXPECT_GT(alive, 0);
  tw.Step(1);
  EXPECT_LE(ps->particleCount(), alive) << "no new particles after Stop";
  // Eleven frames since Stop make 0.55 s, longer than the 0.5 s life, so even a particle born just
  // before Stop is gone.
  tw.Step(10);
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  tw.Step(6);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestartTheCycle) {
  ParticleSystem* ps = MakeEmitter(false);
  tw.Step(10);
  ps->Play();  // asked for every frame by effects code
  // Had Play restarted the cycle, time would be 0 here and the emitter would still be emitting ten
  // frames later.
  EXPECT_NEAR(ps->time(), 0.5f, 1e-4f);
  tw.Step(10);
  EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, RunsOnScaledTime) {
  ParticleSystem* ps = MakeEmitter(true);
  tw.Step(4);
  // At scale 0 the twenty frames still run, but each advances the emitter by 0 s.
  Time::SetTimeScale(0);
  tw.Step(20);
  EXPECT_EQ(ps->particleCount(), 2) << "frozen while the game is paused";
  EXPECT_NEAR(ps->time(), 0.2f, 1e-4f);
  Time::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, ParticlesFlyForwardAndFallWithGravity) {
  GameObject* go = tw.Create("fx");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  // No rate and a burst of one give a single particle to follow; the zero cone keeps it on the
  // forward axis, and its 10 s life outlasts the flight.
  ps->emissionRate = 0;
  ps->burstCount = 1;
  ps->coneAngle = 0;
  ps->startSpeed = 4;
  ps->startLifetime = 10;
  ps->gravityModifier = 1;
  go->transform()->SetPosition({0, 10, 0});
  go->SetActive(true);
  tw.Step(1);  // emitted at the emitter this frame
  ASSERT_EQ(ps->particleCount(), 1);
  tw.Step(20);  // 1 s of flight
  const Particle& p = ps->particles()[0];
  // 4 units per second for 20 frames of 0.05 s. The frame of emission adds no movement, otherwise
  // z would be 4.2.
  EXPECT_NEAR(p.position.z, 4.0f, 1e-3f);
  // Semi-implicit Euler over 20 steps of 0.05 s: y = 10 - g·dt²·(1 + 2 + ... + 20).
  EXPECT_NEAR(p.position.y, 10.0f - 9.81f * 0.0025f * 210.0f, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
}

TEST_F(ParticleSystemTest, DeactivationClearsAndReactivationReplays) {
  ParticleSystem* ps = MakeEmitter(true);
  tw.Step(5);
  ps->gameObject()->SetActive(false);
  // Clearing happens within SetActive, with no frame in between.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, NoMoreThanMaxParticles) {
  ParticleSystem* ps = MakeEmitter(true);
  ps->maxParticles = 3;
  // At 10 per second, 2 s would emit 20 particles; with such a long life none dies to make room,
  // so the cap alone sets the count.
  ps->startLifetime = 100;
  tw.Step(40);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, SceneDataAndOperationsByName) {
  tw.Load(R"({"objects": [{"name": "boom", "components": [{"type": "ParticleSystem", "fields": {
      "duration": 2, "looping": false, "playOnAwake": false, "burstCount": 12, "startColor": [1, 0.5, 0, 1]}}]}]})");
  auto* ps = tw.world().FindObjectOfType<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // With playOnAwake off, loading an active object does not start it; the call by name does.
  EXPECT_FALSE(ps->isPlaying());
  ASSERT_TRUE(TypeRegistry::Get().Call(*ps, "Play"));
  tw.Step(1);
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_EQ(ps->particles()[0].color, Color(1, 0.5f, 0, 1));
  ASSERT_TRUE(TypeRegistry::Get().Call(*ps, "Stop"));
  EXPECT_FALSE(ps->isEmitting());
}

}  // namespace
}  // namespace engine
