// The population: the manager's caps, frame-rate measurement and status overlay, and the
// clean-up of people and vehicles that got too far from the centre, counted down once.
#include "city_fixture.h"
#include "engine/ui/ui_system.h"

namespace game::city_test {
namespace {

// Drives the manager, which sets caps and shows counts, and DistanceCleanup, which measures from
// the manager's centre and lowers those counts on removal. The counts are plain fields that the
// tests set by hand before each check. The underscore keeps the class name apart from the
// inherited Population() helper, which a class of that name would hide.
class Population_ : public CityTest {};

TEST_F(Population_, TheManagerIsLiveFromCreationWithTheCapsOfTheScene) {
  AIContoller* p = Population({1, 2, 3}, 12, 6);
  EXPECT_EQ(AIContoller::manager.get(), p);
  EXPECT_EQ(p->player.get(), camera->transform());
  EXPECT_EQ(p->maxHumans, 12);
  EXPECT_EQ(p->maxVehicles, 6);
  // A cap written from outside lasts until the next frame, when the manager puts back the scene's
  // 12. To change a cap for good, the remembered value has to change.
  p->maxHumans = 1;
  tw.Step();
  EXPECT_EQ(p->maxHumans, 12) << "not wanted: the scene's caps";
  Destroy(p->gameObject());
  tw.Step();
  EXPECT_FALSE(AIContoller::manager);
}

// Being wanted lowers the caps, not the counts: 3 people against a cap of 0 is allowed, and nobody
// is removed to meet it. When the level is back at 0 the next step restores 12 and 6.
TEST_F(Population_, WhileTheHeroIsWantedTheCapsAreZeroAndThoseAlreadyThereStay) {
  AIContoller* p = Population({0, 0, 0}, 12, 6);
  EXPECT_EQ(p->wantedLevelManager.get(), wanted);
  p->currentHumans = 3;
  NPCHealthManager* person = Person({0, 0, 5});
  Ref<GameObject> ref = person->gameObject();
  wanted->UpdateWantedLevel();
  wanted->UpdateWantedLevel();  // two kills: one star
  ASSERT_EQ(wanted->currentWantedLevel, 1);
  tw.Step();
  EXPECT_EQ(p->maxHumans, 0);
  EXPECT_EQ(p->maxVehicles, 0);
  tw.Step(20);
  EXPECT_TRUE(Alive(ref));
  EXPECT_EQ(p->currentHumans, 3);
  wanted->currentWantedLevel = 0;
  tw.Step();
  EXPECT_EQ(p->maxHumans, 12);
  EXPECT_EQ(p->maxVehicles, 6);
}

TEST_F(Population_, MeasuresTheFrameRateOnlyWhileShowingItsStatus) {
  AIContoller* p = Population();
  EXPECT_TRUE(p->showStatus) << "on by default";
  tw.Step(20);  // 1 s at 20 frames a second, measured ten times a second
  EXPECT_NEAR(p->fps, 20, 0.5f);
  p->showStatus = false;
  // The 0 serves as a marker: a single measurement during the next second would overwrite it with
  // about 20.
  p->fps = 0;
  tw.Step(20);
  EXPECT_EQ(p->fps, 0);
}

TEST_F(Population_, ItsStatusShowsTheCountsAndTheRateInBlackAtTheTopLeftOnlyWhileOn) {
  AIContoller* p = Population({}, 5, 4);
  // 0.01 measurements a second is one every 100 s, while the test runs for three frames, so the
  // rates set by hand stay on show.
  p->updateRate = 0.01f;  // no new measurement while this runs: the rate shown is the one set
  p->currentVehicles = 3;
  p->currentHumans = 2;
  UiSystem& ui = UiSystem::Of(tw.world());
  const struct {
    // Values chosen to show rounding to one decimal: 19.96 becomes 20.0 and 7.04 becomes 7.0.
    float fps;
    int kills;
    std::array<const char*, 3> texts;
  } cases[] = {
      {19.96f, 0, {"Max Vehicles: 3/4", "Max Humans: 2/5", "FPS: 20.0"}},
      {7.04f, 2, {"Max Vehicles: 3/0", "Max Humans: 2/0", "FPS: 7.0"}},  // wanted: the caps are 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts[2]);
    p->fps = c.fps;
    // Two kills bring one star, so in the second case the texts must show the caps in force, 0,
    // beside unchanged counts of 3 and 2.
    for (int k = 0; k < c.kills; ++k) wanted->UpdateWantedLevel();
    tw.Step();
    ASSERT_EQ(ui.labels().size(), 3u);
    const float tops[] = {30, 60, 100};
    for (size_t i = 0; i < 3; ++i) {
      const UiLabel& label = ui.labels()[i];
      EXPECT_EQ(label.text, c.texts[i]);
      EXPECT_EQ(label.pixels.min, Vec2(10, tops[i]));
      EXPECT_EQ(label.pixels.max, Vec2(210, tops[i] + 20)) << "200 x 20";
      EXPECT_EQ(label.color, Color(0, 0, 0, 1));
    }
    // The labels are only data; the draw list holds what is painted, so the colour is checked
    // there as well.
    UiDrawList list;
    ui.BuildDrawList(list);
    EXPECT_FALSE(list.quads.empty());
    for (const UiQuad& q : list.quads) EXPECT_EQ(q.color, Color(0, 0, 0, 1));
  }

  p->showStatus = false;
  tw.Step();
  EXPECT_TRUE(ui.labels().empty()) << "nothing drawn while it is off";
  UiDrawList list;
  ui.BuildDrawList(list);
  EXPECT_TRUE(list.quads.empty());
}

// An officer or police car is taken off the police counts instead of the population's. Human and
// vehicle are judged separately, so a police car with its officer lowers both police counts by
// one, from 5 to 4.
TEST_F(Population_, CleanUpBeyondTheDistanceRemovesAndCountsDownOnce) {
  const struct {
    const char* name;
    bool human, vehicle, cop;
    int humansAfter, vehiclesAfter, copsAfter, copCarsAfter;
  } cases[] = {
      {"a person", true, false, false, 4, 5, 5, 5},
      {"a vehicle", false, true, false, 5, 4, 5, 5},
      {"an officer", true, false, true, 5, 5, 4, 5},
      {"a police car and its officer", true, true, true, 5, 5, 4, 4},
      {"none of them: only removed", false, false, false, 5, 5, 5, 5},
  };
  Population();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    population->currentHumans = 5;
    population->currentVehicles = 5;
    wanted->currentNumberOfCopNpcsInScene = 5;
    wanted->currentNumberOfCopVehiclesInScene = 5;
    GameObject* go = tw.Create("Spawned");
    // The limit is strict: at 100 m with clearDistance 100 the object stays, and at 100.5 m it
    // goes.
    go->transform()->SetPosition({0, 0, 100});
    auto* cleanup = go->AddComponent<DistanceCleanup>();
    cleanup->clearDistance = 100;
    cleanup->human = c.human;
    cleanup->vehicle = c.vehicle;
    cleanup->cop = c.cop;
    // Without this flag the object would still be removed but no count would fall.
    cleanup->counted = true;
    Ref<GameObject> ref = go;
    tw.Step(3);
    EXPECT_TRUE(ref) << "at exactly clearDistance it stays";
    go->transform()->SetPosition({0, 0, 100.5f});
    tw.Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(population->currentHumans, c.humansAfter);
    EXPECT_EQ(population->currentVehicles, c.vehiclesAfter);
    EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, c.copsAfter);
    EXPECT_EQ(wanted->currentNumberOfCopVehiclesInScene, c.copCarsAfter);
  }
}

TEST_F(Population_, APersonKilledAndThenCleanedUpCountsDownOnlyOnce) {
  Population();
  population->currentHumans = 2;
  NPCHealthManager* person = Person({0, 0, 0});
  // The death takes the count from 2 to 1 and clears the counted flag, so the removal for distance
  // that follows finds nothing to count down.
  person->GetDamage(100, Attacker({1, 0, 0}));
  EXPECT_EQ(population->currentHumans, 1);
  person->transform()->SetPosition({0, 0, 400});
  Ref<GameObject> ref = person->gameObject();
  // Two frames are far less than the 15 s a body lies, so the distance must be what removed it.
  tw.Step(2);
  EXPECT_FALSE(ref) << "cleaned up before its 15 s were over";
  EXPECT_EQ(population->currentHumans, 1);
}

TEST_F(Population_, WithoutAManagerOrItsCentreNothingIsCleanedUp) {
  GameObject* go = tw.Create("Far");
  go->transform()->SetPosition({0, 0, 1000});
  go->AddComponent<DistanceCleanup>()->human = true;
  Ref<GameObject> ref = go;
  tw.Step(3);
  EXPECT_TRUE(ref) << "no manager";
  AIContoller* p = Population();
  // Has to come before the next step: with the camera still as the centre, the object 1000 m away
  // would be measured against it.
  p->player = nullptr;
  tw.Step(3);
  EXPECT_TRUE(ref) << "a manager without its centre";
}

}  // namespace
}  // namespace game::city_test
