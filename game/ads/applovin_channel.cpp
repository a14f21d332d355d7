// MyAdsManager's channel to the second network (AppLovin MAX stand-in, sdk/applovin.h): set up
// once the first network has initialised; banner, interstitial, rewarded, rewarded
// interstitial and medium rectangle, with the load back-off of 2, 4, 8, 16, 32 and then 64 s.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/ads/my_ads_manager.h"

namespace game {

namespace max = sdk::applovin;

namespace {
// Callers count the failure first, so attempt 1 gives 2 s, attempt 3 gives 8 s and attempt 6 gives
// 64 s. The cap is applied to the exponent, so attempt 9 still gives 64 s.
float BackOff(int32_t attempt) { return std::pow(2.0f, static_cast<float>(std::min(6, attempt))); }
}  // namespace

// Builds one listener for all formats and returns it by value; InitializeMaxSdk installs it. The
// handlers ignore the ad unit id they receive, so each format is taken to have a single unit.
max::Listener MyAdsManager::MakeApplovinListener() {
  max::Listener l;
  l.onSdkInitialized = [this] {
    engine::Log("MAX SDK Initialized");
    // From here the banner is asked for at once, and the first interstitial and rewarded loads
    // follow after 1 s and 2 s. Rewarded interstitials and the medium rectangle are not started
    // here.
    appLovinInitialized = true;
    ShowBanner();
    Invoke("InitializeApplovinInterstitial", 1);
    Invoke("InitializeApplovinRewarded", 2);
  };

  // Banner.
  l.banner.onLoaded = [this](const std::string&, const max::AdInfo&) {
    // Must be set before the next call, because ShowApplovinBanner does nothing while it is false.
    isApplovinBannerLoaded = true;
    ShowApplovinBanner();
    DebugLog("Applovin Banner ad loaded");
  };
  l.banner.onLoadFailed = [this](const std::string&, const max::ErrorInfo& e) {
    // While this is false, both ShowApplovinBanner and HideApplovinBanner leave the banner alone.
    isApplovinBannerLoaded = false;
    DebugLog("Banner ad failed to load with error code: " + e.codeName());
  };
  l.banner.onClicked = [this](const std::string&, const max::AdInfo&) { DebugLog("Banner ad clicked"); };
  l.banner.onRevenuePaid = [this](const std::string&, const max::AdInfo&) { DebugLog("Banner ad revenue paid"); };

  // Interstitial.
  l.interstitial.onLoaded = [this](const std::string&, const max::AdInfo&) { interstitialRetryAttempt = 0; };
  // The count goes up before BackOff reads it, so the first failure waits 2 s and not 1 s. A
  // successful load sets it back to 0.
  l.interstitial.onLoadFailed = [this](const std::string&, const max::ErrorInfo&) {
    ++interstitialRetryAttempt;
    Invoke("LoadApplovinInterstitial", BackOff(interstitialRetryAttempt));
  };
  // A display failure is not a load failure: the reload comes after a fixed 1 s and the retry
  // count is untouched. The audio was silenced before the show, so it must be restored here too.
  l.interstitial.onDisplayFailed = [this](const std::string&, const max::ErrorInfo& e, const max::AdInfo&) {
    DebugLog("Interstitial failed to display with error code: " + e.codeName());
    Invoke("LoadApplovinInterstitial", 1);
    RestoreAudio();
  };
  // The only interstitial handler here that runs StartInterstitialClosed, so code waiting for the
  // ad to end is not told through it when the display fails.
  l.interstitial.onHidden = [this](const std::string&, const max::AdInfo&) {
    DebugLog("Interstitial dismissed");
    Invoke("LoadApplovinInterstitial", 1);
    StartInterstitialClosed();
    RestoreAudio();
  };
  l.interstitial.onRevenuePaid = [this](const std::string&, const max::AdInfo&) { DebugLog("Interstitial revenue paid"); };

  // Rewarded.
  l.rewarded.onLoaded = [this](const std::string&, const max::AdInfo&) {
    // After a success the back-off starts over: three failures wait 2, 4 and 8 s, and the first
    // failure after a good load waits 2 s again.
    rewardedRetryAttempt = 0;
    DebugLog("Rewarded ad loaded");
  };
  l.rewarded.onLoadFailed = [this](const std::string&, const max::ErrorInfo& e) {
    ++rewardedRetryAttempt;
    Invoke("LoadApplovinRewarded", BackOff(rewardedRetryAttempt));
    DebugLog("Rewarded ad failed to load with error code: " + e.codeName());
  };
  l.rewarded.onDisplayFailed = [this](const std::string&, const max::ErrorInfo& e, const max::AdInfo&) {
    Invoke("LoadApplovinRewarded", 1);
    RestoreAudio();
    DebugLog("Rewarded ad failed to display with error code: " + e.codeName());
  };
  l.rewarded.onDisplayed = [this](const std::string&, const max::AdInfo&) { DebugLog("Rewarded ad displayed"); };
  l.rewarded.onClicked = [this](const std::string&, const max::AdInfo&) { DebugLog("Rewarded ad clicked"); };
  // Reports the closing with or without a reward, and loads the next ad after 1 s.
  l.rewarded.onHidden = [this](const std::string&, const max::AdInfo&) {
    Invoke("LoadApplovinRewarded", 1);
    StartRewardedClosedEvent();
    RestoreAudio();
    DebugLog("Rewarded ad dismissed");
  };
  // The reward is given here and not on closing, so it does not depend on which of the two events
  // comes first. An ad that is both rewarded and dismissed runs RestoreAudio twice, so that method
  // has to bear repeated calls.
  l.rewarded.onRewardReceived = [this](const std::string&, const max::Reward&, const max::AdInfo&) {
    StartGiveReward();
    RestoreAudio();
    DebugLog("Rewarded ad received reward");
  };
  l.rewarded.onRevenuePaid = [this](const std::string&, const max::AdInfo&) { DebugLog("Rewarded ad revenue paid"); };

  // Rewarded interstitial.
  l.rewardedInterstitial.onLoaded = [this](const std::string&, const max::AdInfo&) {
    rewardedInterstitialRetryAttempt = 0;
    DebugLog("Rewarded interstitial ad loaded");
  };
  l.rewardedInterstitial.onLoadFailed = [this](const std::string&, const max::ErrorInfo& e) {
    ++rewardedInterstitialRetryAttempt;
    Invoke("LoadApplovinRewardedInterstitial", BackOff(rewardedInterstitialRetryAttempt));
    DebugLog("Rewarded interstitial ad failed to load with error code: " + e.codeName());
  };
  // Unlike the other two full-screen formats, this one reloads at once and not after 1 s, both
  // here and in onHidden.
  l.rewardedInterstitial.onDisplayFailed = [this](const std::string&, const max::ErrorInfo& e, const max::AdInfo&) {
    LoadApplovinRewardedInterstitial();
    RestoreAudio();
    DebugLog("Rewarded interstitial ad failed to display with error code: " + e.codeName());
  };
  l.rewardedInterstitial.onDisplayed = [this](const std::string&, const max::AdInfo&) {
    DebugLog("Rewarded interstitial ad displayed");
  };
  l.rewardedInterstitial.onClicked = [this](const std::string&, const max::AdInfo&) {
    DebugLog("Rewarded interstitial ad clicked");
  };
  l.rewardedInterstitial.onHidden = [this](const std::string&, const max::AdInfo&) {
    LoadApplovinRewardedInterstitial();
    RestoreAudio();
    DebugLog("Rewarded interstitial ad dismissed");
  };
  l.rewardedInterstitial.onRewardReceived = [this](const std::string&, const max::Reward&, const max::AdInfo&) {
    DebugLog("Rewarded interstitial ad received reward");
  };
  l.rewardedInterstitial.onRevenuePaid = [this](const std::string&, const max::AdInfo&) {
    DebugLog("Rewarded interstitial ad revenue paid");
  };

  // Medium rectangle.
  l.mrec.onLoaded = [this](const std::string&, const max::AdInfo&) { DebugLog("MRec ad loaded"); };
  l.mrec.onLoadFailed = [this](const std::string&, const max::ErrorInfo& e) {
    DebugLog("MRec ad failed to load with error code: " + e.codeName());
  };
  l.mrec.onClicked = [this](const std::string&, const max::AdInfo&) { DebugLog("MRec ad clicked"); };
  l.mrec.onRevenuePaid = [this](const std::string&, const max::AdInfo&) { DebugLog("MRec ad revenue paid"); };
  return l;
}

void MyAdsManager::InitializeMaxSdk() {
  // The listener and the key are set before InitializeSdk, so that onSdkInitialized, which starts
  // all loading on this network, has a handler when it fires.
  max::SetListener(this, MakeApplovinListener());
  max::SetSdkKey(MaxSdkKey);
  max::SetUserId("USER_ID");
  max::InitializeSdk();
}

// ------------------------------------------------------------------ banner

void MyAdsManager::InitializeApplovinBanner() {
  // Only creates and styles the banner. Showing it is left to ShowApplovinBanner, once a load has
  // been reported.
  max::CreateBanner(BannerAdUnitId, applovinBannerPosition);
  max::SetBannerWidth(BannerAdUnitId, 320);
  // All four components are 0, alpha included, so the background is fully transparent.
  max::SetBannerBackgroundColor(BannerAdUnitId, 0, 0, 0, 0);
}

void MyAdsManager::ShowApplovinBanner() {
  // Shows only when the first network has no banner loaded, so the two do not overlap.
  // isBannerShowing makes repeated calls harmless: a second onLoaded while the banner is up
  // changes nothing.
  if (max::IsInitialized() && !isAdmobBannerLoaded && !isBannerShowing && isApplovinBannerLoaded) {
    isBannerShowing = true;
    max::ShowBanner(BannerAdUnitId);
  }
}

void MyAdsManager::HideApplovinBanner() {
  // Acts only after an earlier show. Clearing the flag is what lets the next ShowApplovinBanner
  // through.
  if (!isAdmobBannerLoaded && isBannerShowing && isApplovinBannerLoaded) {
    isBannerShowing = false;
    max::HideBanner(BannerAdUnitId);
  }
}

// ------------------------------------------------------------------ interstitial

void MyAdsManager::InitializeApplovinInterstitial() { LoadApplovinInterstitial(); }
// Reached by name through Invoke from the handlers above, so it must keep its name and take no
// arguments.
void MyAdsManager::LoadApplovinInterstitial() { max::LoadInterstitial(InterstitialAdUnitId); }
bool MyAdsManager::IsApplovinInterstitialReady() const { return max::IsInterstitialReady(InterstitialAdUnitId); }

void MyAdsManager::ShowApplovinInterstitial() {
  if (!IsApplovinInterstitialReady()) return;
  // Silenced only after the readiness check. Otherwise, with no ad to show, no onHidden or
  // onDisplayFailed would follow to bring the sound back.
  SilenceAudio();
  max::ShowInterstitial(InterstitialAdUnitId);
}

void MyAdsManager::Show_Applovin_Interstitial() {
  if (!IsApplovinInterstitialReady()) return;
  // The one difference from ShowApplovinInterstitial: this path also marks that another ad is on
  // screen.
  isShowingOtherAds = true;
  SilenceAudio();
  max::ShowInterstitial(InterstitialAdUnitId);
}

// ------------------------------------------------------------------ rewarded

void MyAdsManager::InitializeApplovinRewarded() { LoadApplovinRewarded(); }
void MyAdsManager::LoadApplovinRewarded() { max::LoadRewardedAd(RewardedAdUnitId); }
// Asks the SDK on every call, where the AdMob counterpart returns a flag kept by its callbacks.
bool MyAdsManager::IsApplovinRewardedReady() { return max::IsRewardedAdReady(RewardedAdUnitId); }

// ------------------------------------------------------------------ rewarded interstitial

void MyAdsManager::InitializeApplovinRewardedInterstitial() { LoadApplovinRewardedInterstitial(); }
void MyAdsManager::LoadApplovinRewardedInterstitial() { max::LoadRewardedInterstitialAd(RewardedInterstitialAdUnitId); }

// Does nothing when no ad is ready; it neither loads one nor tells the caller.
void MyAdsManager::ShowRewardedInterstitialAd() {
  if (max::IsRewardedInterstitialAdReady(RewardedInterstitialAdUnitId))
    max::ShowRewardedInterstitialAd(RewardedInterstitialAdUnitId);
}

// ------------------------------------------------------------------ medium rectangle

void MyAdsManager::InitializeMRecAds() {
  max::CreateMRec(MRecAdUnitId, max::BannerPosition::BottomCenter);
  // Matches a rectangle that has been created but not shown, so the first ToggleMRecVisibility
  // shows it and the second hides it.
  isMRecShowing = false;
}

void MyAdsManager::ToggleMRecVisibility() {
  if (isMRecShowing)
    max::HideMRec(MRecAdUnitId);
  else
    max::ShowMRec(MRecAdUnitId);
  // Flipped after the branch, which needs the old value. The flag is this class's own record, so a
  // show or hide made elsewhere would put it out of step.
  isMRecShowing = !isMRecShowing;
}

// ------------------------------------------------------------------ app-open (not served)

void MyAdsManager::LoadApplovinAppOpenAd() {}
void MyAdsManager::OnAppOpenLoadedEvent() {}

}  // namespace game
