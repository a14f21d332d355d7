#pragma once
// A world with the ad component on an "Ads" object and the stand-ins' profile set, and the
// journal read back as "Source name" lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/testing/test_world.h"
#include "game/ads/my_ads_manager.h"
#include "game/game_types.h"
#include "sdk/runtime.h"

namespace game::ads_test {

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    engine::LogSink::Clear();
    tw = std::make_unique<engine::testing::TestWorld>(0.05f);
  }
  void TearDown() override {
    tw.reset();
    MyAdsManager::instance.Reset();
  }
  sdk::Runtime& runtime() { return sdk::Runtime::Of(tw->world()); }

  // The ad component with these orders, under this profile; not yet started.
  MyAdsManager* Make(AdSequence interstitial, AdSequence rewarded, const std::string& profile = "{}",
                     AdSequence banner = AdSequence::None) {
    runtime().SetProfile(sdk::Profile::Parse(profile));
    engine::GameObject* go = tw->Create("Ads");
    MyAdsManager* m = go->AddComponent<MyAdsManager>();
    m->interstitialAdSequence = interstitial;
    m->rewardedAdSequence = rewarded;
    m->bannerAdSequence = banner;
    return m;
  }
  // Made, started, and both networks initialised with their first loads answered.
  MyAdsManager* MakeReady(AdSequence interstitial, AdSequence rewarded, const std::string& profile = "{}",
                          AdSequence banner = AdSequence::None) {
    MyAdsManager* m = Make(interstitial, rewarded, profile, banner);
    tw->StepSeconds(3);
    return m;
  }
  // The stand-in calls made since journal entry `from`, as "Source name".
  std::vector<std::string> CallsSince(size_t from) {
    std::vector<std::string> out;
    const auto& j = runtime().journal();
    for (size_t i = from; i < j.size(); ++i)
      if (j[i].kind == "call") out.push_back(j[i].source + " " + j[i].name);
    return out;
  }
  size_t mark() { return runtime().journal().size(); }
  bool audioSilenced() { return engine::AudioListener::pause() && engine::AudioListener::volume() == 0; }
  bool audioRestored() { return !engine::AudioListener::pause() && engine::AudioListener::volume() == 1; }

  std::unique_ptr<engine::testing::TestWorld> tw;
};

}  // namespace game::ads_test
