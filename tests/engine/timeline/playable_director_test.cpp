/*
 * Drives a PlayableDirector through the shared fixture's timeline and checks what its tracks do to
 * the scene: bars switched on and off, an arm posed, a camera moved and subtitle signals sent.
 * Build sets up the scene with a wrap mode, after which a test either jumps with SetTime or calls
 * Play and steps the world. Activation and transform tracks take effect inside SetTime itself,
 * while an animated pose shows after the next world step. That is why checks on ArmAngle follow a
 * Step and the others need none.
 */
#include <cmath>

#include "timeline_fixture.h"

namespace timeline_test {
namespace {

TEST_F(TimelineTest, SettingTheTimeEvaluatesThereWhileStopped) {
  Build();
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_DOUBLE_EQ(director->duration(), 4);
  director->SetTime(2);
  tw.Step();  // the animator poses in its part of the frame
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_DOUBLE_EQ(director->time(), 2) << "a stopped director does not advance";
  EXPECT_TRUE(bars->activeSelf());
  EXPECT_NEAR(ArmAngle(), 45, 0.01) << "half-way through the wave, at full weight";
  EXPECT_NEAR(camera->transform()->localPosition().x, 4, 1e-4);
  EXPECT_TRUE(subtitles->said.empty()) << "a jump passes signals over";

  // No step follows this jump. The bars' clip runs from 1 s to 3 s, so 0.5 s is before it, and the
  // camera is at 4 * 0.146, about 0.59.
  director->SetTime(0.5);
  EXPECT_FALSE(bars->activeSelf());
  EXPECT_NEAR(camera->transform()->localPosition().x, 4 * (0.5f - 0.5f * std::cos(3.14159265f / 4)), 1e-4)
      << "harmonic: a quarter of the way in time is 15% of the way in space";
}

TEST_F(TimelineTest, PlayingToTheEndHoldsStopsOrLoops) {
  struct Case {
    const char* wrap;
    PlayState state;
    double time;
    bool barsActive;
    std::vector<std::string> said;
  };
  // Five seconds are played on a four-second timeline. Hold stays at 4 and still counts as
  // playing, None rewinds to 0 and reports the stop, and Loop wraps to 5 - 4 = 1, which sends the
  // first signal a second time.
  const Case cases[] = {
      {"Hold", PlayState::Playing, 4, false, {"Look up", "Hold on"}},
      {"None", PlayState::Paused, 0, false, {"Look up", "Hold on", "stopped"}},
      {"Loop", PlayState::Playing, 1, true, {"Look up", "Hold on", "Look up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    Build(c.wrap);
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    tw.StepSeconds(5);
    EXPECT_EQ(director->state(), c.state);
    EXPECT_NEAR(director->time(), c.time, 1e-6);
    EXPECT_EQ(bars->activeSelf(), c.barsActive) << "the bars' clip ends at 3 s; a loop is back in it at 1 s";
    EXPECT_EQ(subtitles->said, c.said);
  }
}

TEST_F(TimelineTest, PauseResumeStopAndUnscaledTime) {
  Build("Hold");
  director->Play();
  // The clock reads 1.5 here, keeps that through the paused second, and reaches 2 after the half
  // second that follows Resume.
  tw.StepSeconds(1.5f);
  director->Pause();
  tw.StepSeconds(1);
  EXPECT_NEAR(director->time(), 1.5, 1e-6);
  EXPECT_TRUE(bars->activeSelf()) << "a pause holds the frame";
  director->Resume();
  tw.StepSeconds(0.5f);
  EXPECT_NEAR(director->time(), 2, 1e-6);
  director->Stop();
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_DOUBLE_EQ(director->time(), 0);
  EXPECT_FALSE(bars->activeSelf());
  EXPECT_EQ(subtitles->said.back(), "stopped");
  director->Resume();
  EXPECT_EQ(director->state(), PlayState::Paused) << "nothing to resume after a stop";

  // The time scale is global, so it is set back to 1 at the end. Leaving it at 0 would freeze game
  // time for later tests.
  Time::SetTimeScale(0);
  director->Play();
  tw.StepSeconds(1);
  EXPECT_DOUBLE_EQ(director->time(), 0) << "game time stands still";
  // The mode is switched while the director is playing and takes effect without another Play.
  director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
  tw.StepSeconds(1);
  EXPECT_NEAR(director->time(), 1, 1e-6);
  Time::SetTimeScale(1);
}

TEST_F(TimelineTest, ActivationFollowsTheClipEdges) {
  Build();
  director->Play();
  std::vector<std::pair<double, bool>> seen;
  for (int i = 0; i < 70; ++i) {
    tw.Step();
    // Frames after playback are left out, because a director that has stopped is back at time 0
    // and no longer tells where in the clip it was.
    if (director->state() == PlayState::Playing) seen.emplace_back(director->time(), bars->activeSelf());
  }
  ASSERT_FALSE(seen.empty());
  // A clip covers its start but not its end: on at exactly 1 s, off at exactly 3 s. The small
  // tolerance absorbs the rounding of summed frame steps.
  for (auto& [t, on] : seen) EXPECT_EQ(on, t >= 1 - 1e-9 && t < 3 - 1e-9) << "at " << t;
  EXPECT_FALSE(bars->activeSelf()) << "post-playback: inactive";
}

TEST_F(TimelineTest, AnAnimationTrackPosesAnAnimatorAndGivesControlBack) {
  Build("Hold");
  auto* animator = hero->GetComponent<Animator>();
  ASSERT_FALSE(animator->hasController());
  // The expected angle is the clip's angle times its ease weight. At 1.25 s the clip is 0.25 s in,
  // so it gives 90 * 0.25 / 2 = 11.25 at weight 0.25 / 0.5 = 0.5. At 2.75 s it gives 78.75, again
  // at half weight on the way out.
  struct Probe {
    double time;
    float angle;
  };
  // Keyed 0..90 over the clip's two seconds; eased in and out over half a second each.
  const Probe probes[] = {{1.25, 0.5f * 11.25f}, {2, 45}, {2.75, 0.5f * 78.75f}};
  for (const Probe& p : probes) {
    director->SetTime(p.time);
    tw.Step();
    EXPECT_NEAR(ArmAngle(), p.angle, 0.05) << "at " << p.time;
  }
  // The override has to be gone as soon as the time is set, before the animator's next update.
  director->SetTime(3.5);
  EXPECT_FALSE(animator->hasOverrideClip()) << "after the clip the animator is its own again";

  // A controlled animator: the clip weighs over the controller's pose, which returns after it.
  animator->SetController(AssetLoaders::Load<AnimatorController>("animators/cutscene.json"));
  tw.Step();
  EXPECT_NEAR(ArmAngle(), 10, 0.01);
  // The same eased moment as in the first probe, but now the other half of the weight goes to the
  // controller's 10 degrees: 5 + 5.625 = 10.625.
  director->SetTime(1.25);
  tw.Step();
  EXPECT_NEAR(ArmAngle(), 0.5f * 10 + 0.5f * 11.25f, 0.05) << "half the idle, half the wave";
  director->SetTime(2);
  tw.Step();
  EXPECT_NEAR(ArmAngle(), 45, 0.05);
  director->Stop();
  tw.Step();
  EXPECT_NEAR(ArmAngle(), 10, 0.01) << "stopping gives the controller its bones back";
}

TEST_F(TimelineTest, ATransformTrackMovesAndTurnsAlongItsCurve) {
  Build("Hold");
  struct Probe {
    double time;
    float x, yaw;
  };
  auto harmonic = [](float u) { return 0.5f - 0.5f * std::cos(u * 3.14159265f); };
  // Position and yaw share one eased curve from 0 s to 2 s, so the midpoint in time is also the
  // midpoint in space. The probe at 3 s lies past the last key and shows that the final pose is
  // held.
  const Probe probes[] = {{0, 0, 0}, {0.5, 4 * harmonic(0.25f), 90 * harmonic(0.25f)}, {1, 2, 45}, {2, 4, 90}, {3, 4, 90}};
  for (const Probe& p : probes) {
    director->SetTime(p.time);
    Transform* t = camera->transform();
    EXPECT_NEAR(t->localPosition().x, p.x, 1e-4) << "at " << p.time;
    EXPECT_NEAR(t->localPosition().z, -4, 1e-4);
    EXPECT_NEAR(math::ToEuler(t->localRotation()).y, p.yaw, 0.01) << "at " << p.time;
  }
}

TEST_F(TimelineTest, PlayingAnotherTimelineAndPlayOnAwake) {
  Build("Hold");
  director->Play();
  tw.StepSeconds(2);
  auto other = AssetLoaders::Load<TimelineAsset>("timelines/intro.json");
  // The asset is the one already playing, so Play must neither rewind the director nor start it
  // afresh.
  director->Play(AssetRef<TimelineAsset>("timelines/intro.json", other));
  EXPECT_NEAR(director->time(), 2, 1e-6) << "the same timeline plays on";

  auto roots = tw.Load(R"({"objects": [{"name": "Auto", "components": [{"type": "PlayableDirector", "fields": {
      "playableAsset": "timelines/intro.json"}}]}]})");
  auto* autoDirector = roots[0]->GetComponent<PlayableDirector>();
  EXPECT_EQ(autoDirector->state(), PlayState::Playing) << "playOnAwake is on by default";
  tw.StepSeconds(1);
  EXPECT_NEAR(autoDirector->time(), 1, 1e-6);
  // Deactivating the object stops the director at once, with no world step in between.
  roots[0]->SetActive(false);
  EXPECT_EQ(autoDirector->state(), PlayState::Paused) << "a director switched off stops";
}

}  // namespace
}  // namespace timeline_test
