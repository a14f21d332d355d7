/*
 * Routes a show request through a switch on that format's network order to a method that shows a
 * ready ad, turns to the other network or starts a load. Start puts the ad ids in place before it
 * launches the SDK initialization, and Update offers an app-open ad when the window regains focus.
 * The show paths here mark an ad as under way and silence the audio first; outcomes reach the game
 * through the deferred routines at the end. The pending reward callback, the availability flags
 * and isShowingOtherAds are the state these steps share.
 */
#include "game/ads/my_ads_manager.h"

#include "engine/app/application.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

using engine::Ref;

Ref<MyAdsManager> MyAdsManager::instance;

namespace {
// The network's published test ad-unit ids.
constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
// Unscaled, so a notification still arrives while the game holds its time scale at 0.
constexpr float kNotificationDelay = 0.4f;  // seconds of unscaled time
}  // namespace

// Delayed calls and scene event lists find members by these strings, so a renamed string must be
// changed wherever it is used. ShowRewardedVideos is overloaded, and the cast picks the version
// without a callback; its bare address would be ambiguous.
void MyAdsManager::Reflect(engine::TypeBuilder<MyAdsManager>& t) {
  t.field("AD_Panel", &MyAdsManager::AD_Panel)
      .field("adsType", &MyAdsManager::adsType)
      .field("bannerAdSequence", &MyAdsManager::bannerAdSequence)
      .field("interstitialAdSequence", &MyAdsManager::interstitialAdSequence)
      .field("rewardedAdSequence", &MyAdsManager::rewardedAdSequence)
      .field("AdmobBannerPosition", &MyAdsManager::AdmobBannerPosition)
      .field("AdmobAppId", &MyAdsManager::AdmobAppId)
      .field("AdmobBannerId", &MyAdsManager::AdmobBannerId)
      .field("AdmobInterstitialID", &MyAdsManager::AdmobInterstitialID)
      .field("AdmobRVId", &MyAdsManager::AdmobRVId)
      .field("AdmobAppOpenId", &MyAdsManager::AdmobAppOpenId)
      .field("applovinBannerPosition", &MyAdsManager::applovinBannerPosition)
      .field("MaxSdkKey", &MyAdsManager::MaxSdkKey)
      .secret()
      .field("BannerAdUnitId", &MyAdsManager::BannerAdUnitId)
      .field("InterstitialAdUnitId", &MyAdsManager::InterstitialAdUnitId)
      .field("RewardedAdUnitId", &MyAdsManager::RewardedAdUnitId)
      .field("AppOpenAdUnitId", &MyAdsManager::AppOpenAdUnitId)
      .field("RewardedInterstitialAdUnitId", &MyAdsManager::RewardedInterstitialAdUnitId)
      .field("MRecAdUnitId", &MyAdsManager::MRecAdUnitId)
      .field("isDebugLog", &MyAdsManager::isDebugLog)
      .method("ShowBanner", &MyAdsManager::ShowBanner)
      .method("HideBanner", &MyAdsManager::HideBanner)
      .method("ShowInterstitialAds", &MyAdsManager::ShowInterstitialAds)
      .method("ShowRewardedVideos", static_cast<void (MyAdsManager::*)()>(&MyAdsManager::ShowRewardedVideos))
      .method("ShowApplovinInterstitial", &MyAdsManager::ShowApplovinInterstitial)
      // Delayed calls by name (Invoke) of the channels.
      .method("RequestAdmobBanner", &MyAdsManager::RequestAdmobBanner)
      .method("RequestAdmobInterstitialAd", &MyAdsManager::RequestAdmobInterstitialAd)
      .method("RequestAdmobRewardedAd", &MyAdsManager::RequestAdmobRewardedAd)
      .method("SetAppOpenBool", &MyAdsManager::SetAppOpenBool)
      .method("InitializeApplovinInterstitial", &MyAdsManager::InitializeApplovinInterstitial)
      .method("InitializeApplovinRewarded", &MyAdsManager::InitializeApplovinRewarded)
      .method("LoadApplovinInterstitial", &MyAdsManager::LoadApplovinInterstitial)
      .method("LoadApplovinRewarded", &MyAdsManager::LoadApplovinRewarded)
      .method("LoadApplovinRewardedInterstitial", &MyAdsManager::LoadApplovinRewardedInterstitial)
      .method("LoadAdmobAppOpenAd", &MyAdsManager::LoadAdmobAppOpenAd)
      // The second network's rewarded interstitial and medium rectangle: nothing in the game
      // calls them; a scene may, through its event lists.
      .method("InitializeApplovinRewardedInterstitial", &MyAdsManager::InitializeApplovinRewardedInterstitial)
      .method("ShowRewardedInterstitialAd", &MyAdsManager::ShowRewardedInterstitialAd)
      .method("InitializeMRecAds", &MyAdsManager::InitializeMRecAds)
      .method("ToggleMRecVisibility", &MyAdsManager::ToggleMRecVisibility);
}

// ------------------------------------------------------------------ lifetime

MyAdsManager* MyAdsManager::Instance() {
  // The search runs only while `instance` is empty, for example when a caller gets here before
  // Awake. The component found must be made persistent here, because its own Awake then sees
  // itself as `instance` and takes neither branch.
  if (!instance) {
    instance = engine::FindObjectOfType<MyAdsManager>();
    if (instance) engine::DontDestroyOnLoad(instance->gameObject());
  }
  return instance.get();
}

void MyAdsManager::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    // The first one stays; a duplicate arriving with a reloaded scene removes itself.
    engine::Destroy(gameObject());
  }
}

void MyAdsManager::Start() {
  if (instance.get() != this) return;  // a duplicate on its way out
  // Takes the present count as the baseline, so focus changes from before this point do not bring
  // up an app-open ad.
  focusRegainsSeen_ = engine::Application::focusRegains();
  // The test ids replace whatever the scene configured. This has to come before the initialization
  // routine starts, so that it already finds them in the fields. MaxSdkKey keeps its configured
  // value.
  if (adsType == AdsType::TestAds) {
    AdmobAppId = "Test App Id";
    AdmobBannerId = kTestBannerId;
    AdmobRVId = kTestRewardedId;
    AdmobInterstitialID = kTestInterstitialId;
    AdmobAppOpenId = kTestAppOpenId;
    BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
    InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
    RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    AppOpenAdUnitId = "ENTER_APP_OPEN_AD_UNIT_ID_HERE";
    RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
    MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
  }
  StartCoroutine(AdmobSdkInitialization());
}

void MyAdsManager::Update() {
  const uint64_t regains = engine::Application::focusRegains();
  // A counter is compared instead of a focus state, so several regains between two frames count as
  // one: 3 seen and 5 now gives a single attempt.
  if (regains == focusRegainsSeen_ || instance.get() != this) return;
  // Marked as seen before the next check, so a regain during an app-open ad is used up and does
  // not trigger another ad once that one closes.
  focusRegainsSeen_ = regains;
  if (isShowingAppOpenAd) return;  // the one on show stays; a new load would release it
  if (IsAdAvailable())
    ShowAppOpenAd();
  else
    LoadAdmobAppOpenAd();
}

void MyAdsManager::OnDestroy() {
  // Only the registered component clears the reference. A duplicate that destroys itself also
  // comes through here and must leave the surviving one registered.
  if (instance.get() == this) instance.Reset();
}

// ------------------------------------------------------------------ audio

void MyAdsManager::SilenceAudio() {
  // This state is global and calls are not counted: a single RestoreAudio undoes any number of
  // silences, and it sets the volume to 1, not to an earlier value.
  engine::AudioListener::SetPause(true);
  engine::AudioListener::SetVolume(0);
}

void MyAdsManager::RestoreAudio() {
  engine::AudioListener::SetPause(false);
  engine::AudioListener::SetVolume(1);
}

void MyAdsManager::DebugLog(const std::string& line) const {
  if (isDebugLog) engine::Log(line);
}

// ------------------------------------------------------------------ the game's operations

void MyAdsManager::ShowBanner() {
  // The first call only requests the banner, and the flag is cleared beforehand so later calls do
  // not request it again. Those calls show the banner once it is loaded; while the load is pending
  // they do nothing.
  auto admobBranch = [this] {
    if (isAdmobFirstTime) {
      isAdmobFirstTime = false;
      RequestAdmobBanner();
    } else if (isAdmobBannerLoaded && bannerView) {
      bannerView->Show();
    }
  };
  auto applovinBranch = [this] {
    // Returning before the first-time flag is touched keeps the first call's setup for a later
    // attempt, when the SDK is ready.
    if (!sdk::applovin::IsInitialized()) return;
    if (isApplovinFirstTime) {
      isApplovinFirstTime = false;
      InitializeApplovinBanner();
    } else if (isApplovinBannerLoaded) {
      ShowApplovinBanner();
    }
  };
  // Banners have no takeover between networks: Admob_Applovin uses the first network alone.
  switch (bannerAdSequence) {
    case AdSequence::Admob:
    case AdSequence::Admob_Vantor:
    case AdSequence::Admob_Applovin: admobBranch(); break;
    case AdSequence::Applovin: applovinBranch(); break;
    default: break;  // None, Vantor and the other orders show no banner
  }
}

void MyAdsManager::HideBanner() {
  if (bannerAdSequence == AdSequence::None) return;
  // Both networks are told to hide, whichever order is configured, so a banner of either one goes
  // away.
  if (bannerView && isAdmobBannerLoaded) bannerView->Hide();
  HideApplovinBanner();
}

bool MyAdsManager::IsInterstitialAvailable() {
  // Asks about every network regardless of the configured order, and starts no load.
  return isAdmobInterstitialAvailable || IsApplovinInterstitialReady() || isVantorInterstitialAvailable;
}

bool MyAdsManager::IsRewardedAvailable() {
  return isAdmobRewardedAvailable || IsApplovinRewardedReady() || isVantorRewardedAvailable;
}

void MyAdsManager::ShowInterstitialAds() {
  switch (interstitialAdSequence) {
    case AdSequence::Admob: Show_Admob_Interstitial(); break;
    case AdSequence::Applovin: Show_Applovin_Interstitial(); break;
    case AdSequence::Admob_Applovin: Show_Admob_Applovin_Interstitial(); break;
    case AdSequence::Applovin_Admob: Show_Applovin_Admob_Interstitial(); break;
    default: break;  // None and every order that names Vantor show nothing
  }
}

void MyAdsManager::ShowRewardedVideos() {
  switch (rewardedAdSequence) {
    case AdSequence::Admob: Show_Admob_Rewarded(); break;
    case AdSequence::Applovin: Show_Applovin_Rewarded(); break;
    case AdSequence::Admob_Applovin: Show_Admob_Applovin_Rewarded(); break;
    case AdSequence::Applovin_Admob: Show_Applovin_Admob_Rewarded(); break;
    default: break;
  }
}

void MyAdsManager::ShowRewardedVideos(AdAction callback) {
  // GiveReward reads the callback only after the video has paid, so it must be stored before
  // anything can be shown. A later call replaces a callback that is still pending.
  rewardedAction = std::move(callback);  // always, before the order is looked at
  ShowRewardedVideos();
}

// ------------------------------------------------------------------ dispatch

void MyAdsManager::Show_Admob_Interstitial() {
  // Both the ad object and its flag are required. The under-way mark and the silence come before
  // the show call, so they already hold when the ad opens; when there is no ad neither is touched
  // and a load is started instead.
  if (interstitialAd && isAdmobInterstitialAvailable) {
    isShowingOtherAds = true;
    SilenceAudio();
    ShowAdmobInterstitialNow();
  } else {
    RequestAdmobInterstitialAd();
  }
}

void MyAdsManager::Show_Admob_Applovin_Interstitial() {
  if (interstitialAd && isAdmobInterstitialAvailable) {
    Show_Admob_Interstitial();
    return;
  }
  // Reached when the first network has nothing ready. The second one fills in if it can, and the
  // first is asked for a new ad in either case, so that it can lead again next time.
  if (IsApplovinInterstitialReady()) Show_Applovin_Interstitial();
  RequestAdmobInterstitialAd();
}

void MyAdsManager::Show_Applovin_Admob_Interstitial() {
  // Here the first network is the reserve: it is asked to load only when neither network has an
  // ad, not when the second one has just shown its own.
  if (IsApplovinInterstitialReady())
    Show_Applovin_Interstitial();
  else if (interstitialAd && isAdmobInterstitialAvailable)
    Show_Admob_Interstitial();
  else
    RequestAdmobInterstitialAd();
}

void MyAdsManager::Show_Admob_Rewarded() {
  if (rewardedAd && isAdmobRewardedAvailable) {
    isShowingOtherAds = true;
    SilenceAudio();
    ShowAdmobRewardedNow();
  } else {
    RequestAdmobRewardedAd();
  }
}

void MyAdsManager::Show_Applovin_Rewarded() {
  // Leaves before the mark and the silence, so there is nothing to undo when no ad is ready. No
  // load is requested from here.
  if (!IsApplovinRewardedReady()) return;
  isShowingOtherAds = true;
  SilenceAudio();
  sdk::applovin::ShowRewardedAd(RewardedAdUnitId);
}

void MyAdsManager::Show_Admob_Applovin_Rewarded() {
  if (rewardedAd && isAdmobRewardedAvailable) {
    Show_Admob_Rewarded();
    return;
  }
  // Same pattern as the interstitial order: the second network may show now, and the first is
  // asked to reload whether or not it did.
  if (IsApplovinRewardedReady()) Show_Applovin_Rewarded();
  RequestAdmobRewardedAd();
}

void MyAdsManager::Show_Applovin_Admob_Rewarded() {
  if (IsApplovinRewardedReady())
    Show_Applovin_Rewarded();
  else if (rewardedAd && isAdmobRewardedAvailable)
    Show_Admob_Rewarded();
  else
    RequestAdmobRewardedAd();
}

// Vantor has no implementation: its orders show nothing.
void MyAdsManager::Show_Vantor_Interstitial() {}
void MyAdsManager::Show_Admob_Vantor_Interstitial() {}
void MyAdsManager::Show_Vantor_Admob_Interstitial() {}
void MyAdsManager::Show_Applovin_Vantor_Interstitial() {}
void MyAdsManager::Show_Admob_Applovin_Vantor_Interstitial() {}
void MyAdsManager::Show_Admob_Vantor_Applovin_Interstitial() {}
void MyAdsManager::Show_Applovin_Admob_Vantor_Interstitial() {}
void MyAdsManager::Show_Vantor_Rewarded() {}
void MyAdsManager::Show_Admob_Vantor_Rewarded() {}
void MyAdsManager::Show_Vantor_Admob_Rewarded() {}
void MyAdsManager::Show_Applovin_Vantor_Rewarded() {}
void MyAdsManager::Show_Admob_Applovin_Vantor_Rewarded() {}
void MyAdsManager::Show_Admob_Vantor_Applovin_Rewarded() {}
void MyAdsManager::Show_Applovin_Admob_Vantor_Rewarded() {}

void MyAdsManager::SetAppOpenBool() { isShowingOtherAds = false; }

// ------------------------------------------------------------------ notifications

engine::Routine MyAdsManager::GiveReward() {
  co_await engine::WaitForSecondsRealtime{kNotificationDelay};
  // A callback whose owner has gone is dropped; the reward is then announced by the event.
  if (rewardedAction && !rewardedAction.ownerGone()) {
    // Runs a copy, so code called from the callback can assign rewardedAction without destroying
    // the function that is still executing.
    AdAction action = rewardedAction;
    action();
  } else if (onRewardedVideoAdCompletedEvent.HasSubscribers()) {
    onRewardedVideoAdCompletedEvent.Raise();
  }
  // Emptied on every path, whether the callback ran, was dropped or never existed, so one callback
  // cannot be paid twice. The audio returns only after the game has been told.
  rewardedAction = AdAction();
  RestoreAudio();
}

// Only informs the game; unlike GiveReward it does not touch the audio.
engine::Routine MyAdsManager::InterstitialClosed() {
  co_await engine::WaitForSecondsRealtime{kNotificationDelay};
  if (onInterstitialAdClosedEvent.HasSubscribers()) onInterstitialAdClosedEvent.Raise();
}

engine::Routine MyAdsManager::RewardedClosedEvent() {
  co_await engine::WaitForSecondsRealtime{kNotificationDelay};
  if (onRewardedVideoAdClosedEvent.HasSubscribers()) onRewardedVideoAdClosedEvent.Raise();
}

// The routines run on this component, which survives scene loads, so a notification that is still
// waiting is not lost when the scene changes.
void MyAdsManager::StartGiveReward() { StartCoroutine(GiveReward()); }
void MyAdsManager::StartInterstitialClosed() { StartCoroutine(InterstitialClosed()); }
void MyAdsManager::StartRewardedClosedEvent() { StartCoroutine(RewardedClosedEvent()); }

}  // namespace game
