// The consent gate against the consent package's stand-in: every state and way out, with and
// without a network, and that the gate ends only once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/app/recording_platform.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/shell/cmp.h"
#include "sdk/consent.h"
#include "sdk/runtime.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

class ConsentGate : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/startup");
    RegisterAllTypes();
    PlayerPrefs::UseMemoryOnly();
    sdk::ConsentInformation::Reset();
    auto platform = std::make_unique<RecordingPlatform>();
    // The raw pointer is taken before the move, because Application owns the platform from then
    // on. It is good only until TearDown sets the platform to nullptr.
    recorder_ = platform.get();
    Application::SetPlatform(std::move(platform));
    tw_.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    tw_.world().LoadSceneNow(*tw_.world().FindBuildEntry("Consent"));
  }
  void TearDown() override {
    Application::SetPlatform(nullptr);
    // Reachability belongs to Application, not to the world, so a test that switched the network
    // off would otherwise pass that on to the next one.
    Application::SetInternetReachability(NetworkReachability::ViaLocalArea);
    sdk::ConsentInformation::Reset();
    Content::SetRoot("");
  }

  // The gate of a launch with this consent profile and network.
  CMP* Launch(const std::string& consentProfile, NetworkReachability network) {
    // consentProfile must be the text of a whole JSON value, since it is pasted in as the
    // "Consent" section. The profile and the network are both in place before the gate exists.
    const sdk::Profile profile = sdk::Profile::Parse("{\"Consent\": " + consentProfile + "}");
    sdk::CheckConsentProfile(profile);
    sdk::Runtime::Of(tw_.world()).SetProfile(profile);
    Application::SetInternetReachability(network);
    // The panel starts hidden, so a shown panel is the gate's doing. localConsent is filled in
    // after AddComponent, which is early enough because the gate's Start waits for the first step.
    panel_ = tw_.Create("LocalConsent");
    panel_->SetActive(false);
    CMP* gate = tw_.Create("CMP")->AddComponent<CMP>();
    gate->localConsent = panel_;
    return gate;
  }
  // How often the game asked the consent package for `name` ("" : for anything).
  int Calls(const std::string& name) {
    int n = 0;
    // The journal holds entries of other kinds and sources too, so all three conditions must hold
    // for an entry to add 1.
    for (const sdk::JournalEntry& e : sdk::Runtime::Of(tw_.world()).journal())
      n += e.kind == "call" && e.source == "Consent" && (name.empty() || e.name == name);
    return n;
  }
  // The Ref is tested first, as the panel may have gone with its scene by the time a test asks.
  bool PanelShown() const { return panel_ && panel_->activeSelf(); }
  static std::string Active() { return SceneManager::GetActiveScene().name; }
  // Steps until the splash scene is active (at most `seconds`); the seconds it took.
  float UntilSplash(float seconds) {
    // When the splash never comes, the result is about `seconds` itself. Callers therefore compare
    // it with a smaller bound: UntilSplash(1) checked against 0.2 fails if nothing was loaded.
    const float start = Time::unscaledTime();
    while (Active() != "Loading_Splash" && Time::unscaledTime() - start < seconds) tw_.Step();
    return Time::unscaledTime() - start;
  }

  TestWorld tw_;
  RecordingPlatform* recorder_ = nullptr;
  Ref<GameObject> panel_;
};

// One row of the state table: what the launch finds, and which of the two exits the gate must
// take.
struct GateCase {
  const char* name;
  NetworkReachability network;
  int storedConsent;          // "Consent" before the launch
  const char* profile;        // the consent section of the stand-in's profile
  bool panel;                 // the gate ends up showing its own panel (else it loads the splash)
  bool asksThePackage;        // an information update was asked for
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GateCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class GateStates : public ConsentGate, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateStates, EachStateLeadsToItsExit) {
  const GateCase& c = GetParam();
  // A 0 leaves the key unwritten, as on a first launch.
  if (c.storedConsent) PlayerPrefs::SetInt("Consent", c.storedConsent);
  Launch(c.profile, c.network);
  // Long enough for the slowest row: a form that is open for 1 s and the 0.1 s wait before the
  // panel.
  tw_.StepSeconds(3.0f);
  EXPECT_EQ(PanelShown(), c.panel);
  // With the panel up the gate waits for the player, so Accept has to be called by hand. It hides
  // the panel and stores the consent at once, but the splash needs the four further steps to
  // become active. Both branches then meet in the same check of the active scene.
  if (c.panel) {
    EXPECT_EQ(Active(), "Consent");
    EXPECT_EQ(PlayerPrefs::GetInt("Consent"), 0);
    FindObjectOfType<CMP>()->Accept();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(PlayerPrefs::GetInt("Consent"), 1);
    tw_.Step(4);
  }
  EXPECT_EQ(Active(), "Loading_Splash");
  // Comparing with exactly 1 also catches a gate that asks for the update twice.
  EXPECT_EQ(Calls("ConsentInformation.Update"), c.asksThePackage ? 1 : 0);
}

// Without a network, or with "notRequired", the stored consent decides: 0 brings the panel, 1 goes
// on by itself. "obtained" goes on without an update, while "required" and "unknown" ask for one
// first. After that, an error in the update or in showing the form goes on, but a missing form or
// one that fails to load falls back to the panel. The lambda makes the row's name the test's
// suffix, so names must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, GateStates,
    ::testing::Values(
        GateCase{"FirstLaunchWithoutANetworkShowsThePanel", NetworkReachability::NotReachable, 0,
                 R"({"status": "required"})", true, false},
        GateCase{"SecondLaunchWithoutANetworkAcceptsByItself", NetworkReachability::NotReachable, 1,
                 R"({"status": "required"})", false, false},
        GateCase{"CarrierDataCountsAsANetwork", NetworkReachability::ViaCarrier, 0,
                 R"({"status": "obtained"})", false, false},
        GateCase{"ObtainedGoesStraightOn", NetworkReachability::ViaLocalArea, 0, R"({"status": "obtained"})",
                 false, false},
        GateCase{"NotRequiredTakesTheLocalPath", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "notRequired"})", true, false},
        GateCase{"NotRequiredWithConsentStoredAcceptsByItself", NetworkReachability::ViaLocalArea, 1,
                 R"({"status": "notRequired"})", false, false},
        GateCase{"AnUpdateErrorGoesOn", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "unknown", "updateError": {"code": 2, "message": "offline"}})", false, true},
        GateCase{"AnUpdateThatFindsConsentGoesOn", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "unknown", "updateStatus": "obtained"})", false, true},
        GateCase{"NoFormAvailableOffersThePanel", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "required", "formAvailable": false})", true, true},
        GateCase{"AFormThatFailsToLoadOffersThePanel", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "required", "loadError": {"code": 1, "message": "no form"}})", true, true},
        GateCase{"AFormLoadedWithAnUnknownStatusOffersThePanel", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "unknown", "updateStatus": "unknown"})", true, true},
        GateCase{"ConsentThroughTheFormGoesOn", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "required", "user": "consent", "formSeconds": 1})", false, true},
        GateCase{"AFormThatCannotBeShownGoesOn", NetworkReachability::ViaLocalArea, 0,
                 R"({"status": "required", "showError": {"code": 3, "message": "no activity"}})", false, true}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(ConsentGate, WithoutANetworkThePanelComesAfterATenthOfASecondAndThePackageIsNotAsked) {
  Launch(R"({"status": "required"})", NetworkReachability::NotReachable);
  tw_.Step();  // Start
  EXPECT_FALSE(PanelShown());
  // The wait begins in Start, during the step before. This brings it to 0.05 s, and the next 0.1 s
  // carries it past the mark.
  tw_.StepSeconds(0.05f);
  EXPECT_FALSE(PanelShown()) << "0.1 s have not passed";
  tw_.StepSeconds(0.1f);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Calls(""), 0) << "no call of the consent package at all";
}

TEST_F(ConsentGate, ObtainedLoadsTheSplashInTheFirstFrame) {
  Launch(R"({"status": "obtained"})", NetworkReachability::ViaLocalArea);
  tw_.Step();
  // The gate has ended although the splash is not active yet, as the load takes a few more frames.
  // The gate must be looked up now, before its scene is replaced.
  EXPECT_TRUE(FindObjectOfType<CMP>()->gateEnded());
  EXPECT_LE(UntilSplash(1), 0.2f);
  EXPECT_FALSE(PanelShown());
}

TEST_F(ConsentGate, ClosingTheFormOffersThePanelAndShowsTheFormAgainAndAcceptingStillEndsTheGateOnce) {
  CMP* gate = Launch(R"({"status": "required", "user": "close", "formSeconds": 1})", NetworkReachability::ViaLocalArea);
  // The form stays open for 1 s, so at this point it has been shown once and not yet closed.
  tw_.StepSeconds(1.0f);
  EXPECT_EQ(Calls("ConsentForm.Show"), 1);
  EXPECT_FALSE(PanelShown());
  tw_.StepSeconds(0.3f);  // closed: the panel after 0.1 s, and the form loaded and shown again
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Calls("ConsentForm.Load"), 2);
  EXPECT_EQ(Calls("ConsentForm.Show"), 2) << "shown again over the panel";
  // The second form is still open here, since it also takes 1 s and was shown less than 0.3 s ago.
  // Accepting must therefore end the gate while an answer is still due.
  gate->Accept();
  EXPECT_TRUE(gate->gateEnded());
  // The form is closed again meanwhile: its answer changes nothing, and one load of the splash
  // was asked for.
  gate->OnShowForm(sdk::FormError{3, "late"});
  // An update without an error would normally carry the gate forward. After gateEnded it must
  // neither bring back the panel nor disturb the load under way.
  gate->OnConsentInfoUpdated(std::nullopt);
  EXPECT_FALSE(PanelShown());
  EXPECT_LE(UntilSplash(1), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetInt("Consent"), 1);
}

TEST_F(ConsentGate, AnswersForAGateThatIsGoneAreDropped) {
  Launch(R"({"status": "required", "user": "consent", "formSeconds": 1, "delay": 0.5})",
         NetworkReachability::ViaLocalArea);
  tw_.Step();
  // The update's answer is delayed by 0.5 s, so one step after the launch it is still on its way
  // when the gate is destroyed. A living gate would go on from a "required" answer to load the
  // form, which is why a count of 0 loads shows that the answer was dropped.
  Destroy(FindObjectOfType<CMP>()->gameObject());
  tw_.StepSeconds(3);
  EXPECT_EQ(Active(), "Consent") << "nothing was left to load the splash";
  EXPECT_EQ(Calls("ConsentForm.Load"), 0) << "the update's answer never reached the gate";
}

TEST_F(ConsentGate, TheLinkButtonsOpenTheirAddresses) {
  CMP* gate = Launch(R"({"status": "required"})", NetworkReachability::NotReachable);
  gate->OpenURL("https://skyhookcity.example/privacy");
  // The recording platform only notes the address, so no browser is needed. The world is not
  // stepped either: the button works without the gate having started.
  EXPECT_EQ(recorder_->openedURLs(), std::vector<std::string>{"https://skyhookcity.example/privacy"});
}

}  // namespace
}  // namespace game
