#pragma once
// MyAdsManager: the game's one advertising component. It lives on the "Ads" object of the first
// scene, survives every later scene load, and mediates between the game and the two ad
// networks (sdk/admob.h, sdk/applovin.h): a network order (AdSequence) per format says which
// network is tried first and which one takes over. Around every interstitial and rewarded ad
// it pauses the global audio at volume 0 and restores it (unpaused, volume 1) afterwards;
// reward and close notifications reach the game 0.4 s of unscaled time after the network
// reports them.
//
// Callers reach it through `instance` and skip their call when it is absent. The facade is in
// my_ads_manager.cpp, the first network's channel in admob_channel.cpp, the second's in
// applovin_channel.cpp.
//
// A rewarded callback may name the object that asked for it (AdAction's owner): once that object
// is gone the callback is dropped, and the reward is announced by the event instead. A load
// result of the first network that arrives after a newer request of the same format is released
// and does not replace the newer ad.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "game/ads/ad_event.h"
#include "game/ads/ad_sequence.h"
#include "game/ads/ads_type.h"
#include "sdk/admob.h"
#include "sdk/applovin.h"

namespace game {

// The callbacks of the three events: no arguments, no result.
using actionRewardedCompleted = std::function<void()>;
using actionRewardedClosed = std::function<void()>;

// A parameterless callback, optionally tied to the object that asked for it.
class AdAction {
 public:
  AdAction() = default;
  template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::remove_cvref_t<F>, AdAction>)
  AdAction(F call)  // NOLINT: implicit, so a lambda is a callback
      : call_(std::move(call)) {}
  // Dropped instead of called once `owner` is gone.
  template <class T, class F>
  AdAction(const engine::Ref<T>& owner, F call)
      : call_(std::move(call)), owner_(engine::Ref<engine::Object>::FromObject(owner.AsObject())), tied_(true) {}
  template <class T, class F>
    requires std::is_base_of_v<engine::Object, T>
  AdAction(T* owner, F call) : AdAction(engine::Ref<T>(owner), std::move(call)) {}

  explicit operator bool() const { return static_cast<bool>(call_); }
  bool ownerGone() const { return tied_ && !owner_; }
  void operator()() const {
    if (call_) call_();
  }

 private:
  std::function<void()> call_;
  engine::Ref<engine::Object> owner_;
  bool tied_ = false;
};

class MyAdsManager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<MyAdsManager>& t);

  // ---- fields, in their order
  AdEvent onRewardedVideoAdCompletedEvent;  // a rewarded video paid and no callback was pending
  AdEvent onRewardedVideoAdClosedEvent;     // a rewarded video closed
  AdEvent onInterstitialAdClosedEvent;      // an interstitial closed
  static engine::Ref<MyAdsManager> instance;  // the one live component; empty until one is made

  engine::Ref<engine::GameObject> AD_Panel;  // only ever hidden (app-open ad)
  AdsType adsType = AdsType::TestAds;
  AdSequence bannerAdSequence = AdSequence::Admob_Applovin_Vantor;
  AdSequence interstitialAdSequence = AdSequence::Admob_Applovin_Vantor;
  AdSequence rewardedAdSequence = AdSequence::Admob_Applovin_Vantor;
  sdk::admob::AdPosition AdmobBannerPosition = sdk::admob::AdPosition::Bottom;
  std::string AdmobAppId;
  std::string AdmobBannerId;
  std::string AdmobInterstitialID;
  std::string AdmobRVId;
  std::string AdmobAppOpenId;
  sdk::applovin::BannerPosition applovinBannerPosition = sdk::applovin::BannerPosition::TopCenter;
  std::string MaxSdkKey = "ENTER_MAX_SDK_KEY_HERE";
  std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
  std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
  std::string AppOpenAdUnitId = "ENTER_APP_OPEN_AD_UNIT_ID_HERE";
  std::string RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
  std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
  bool isDebugLog = false;
  bool isAdmobBannerLoaded = false;
  bool isNativeLoaded = false;
  bool isBannerShowing = false;
  bool isApplovinBannerLoaded = false;
  bool isMRecShowing = false;
  bool isAdmobInitialized = false;
  bool isShowingOtherAds = true;
  std::shared_ptr<sdk::admob::AppOpenAd> appOpenAd;
  std::shared_ptr<sdk::admob::BannerView> bannerView;
  std::shared_ptr<sdk::admob::InterstitialAd> interstitialAd;
  std::shared_ptr<sdk::admob::RewardedAd> rewardedAd;
  std::shared_ptr<sdk::admob::FullScreenAd> rewardedInterstitialAd;
  bool applovinOpenLoaded = false;
  bool appLovinInitialized = false;
  bool isAdmobRewardedAvailable = false;
  bool isVantorRewardedAvailable = false;
  bool isVantorInterstitialAvailable = false;
  bool isAdmobInterstitialAvailable = false;
  bool isVantorAdShowing = false;
  bool isShowingAppOpenAd = false;
  bool isAdmobFirstTime = true;
  bool isVantorFirstTime = true;
  bool isApplovinFirstTime = true;
  bool firebaseResponded = false;
  int32_t interstitialRetryAttempt = 0;
  int32_t rewardedRetryAttempt = 0;
  int32_t rewardedInterstitialRetryAttempt = 0;
  int32_t bannerRetryCount = 0;
  AdAction rewardedAction;  // the completion callback of the rewarded video under way
  std::chrono::system_clock::time_point loadTime;  // expiry of the loaded app-open ad

  // ---- access
  // `instance`, or the first MyAdsManager of the loaded scenes (kept across scene loads); may be null.
  static MyAdsManager* Instance();

  // ---- the game's operations
  void ShowBanner();
  void HideBanner();
  bool IsInterstitialAvailable();
  void ShowInterstitialAds();
  bool IsRewardedAvailable();
  void ShowRewardedVideos();
  void ShowRewardedVideos(AdAction callback);
  void ShowApplovinInterstitial();

  // ---- first network (admob_channel.cpp)
  void RequestAdmobBanner();
  void ShowAdmobBanner();
  void HideAdmobBanner();
  void DestroyBannerAd();
  void RequestAdmobInterstitialAd();
  bool IsAdmobInterstitialAvailable();
  void RequestAdmobRewardedAd();
  bool IsAdmobRewardedAvailable();
  void LoadAdmobAppOpenAd();
  void ShowAdmobAppOpenAd();

  // ---- second network (applovin_channel.cpp)
  void InitializeMaxSdk();
  void ShowApplovinBanner();
  void HideApplovinBanner();
  void LoadApplovinRewarded();
  bool IsApplovinRewardedReady();
  void Show_Applovin_Interstitial();
  void LoadApplovinAppOpenAd();

  // ---- the dispatch of each order (my_ads_manager.cpp); the Vantor ones are empty
  void Show_Admob_Interstitial();
  void Show_Admob_Applovin_Interstitial();
  void Show_Applovin_Admob_Interstitial();
  void Show_Vantor_Interstitial();
  void Show_Admob_Vantor_Interstitial();
  void Show_Vantor_Admob_Interstitial();
  void Show_Applovin_Vantor_Interstitial();
  void Show_Admob_Applovin_Vantor_Interstitial();
  void Show_Admob_Vantor_Applovin_Interstitial();
  void Show_Applovin_Admob_Vantor_Interstitial();
  void Show_Admob_Rewarded();
  void Show_Applovin_Rewarded();
  void Show_Admob_Applovin_Rewarded();
  void Show_Applovin_Admob_Rewarded();
  void Show_Vantor_Rewarded();
  void Show_Admob_Vantor_Rewarded();
  void Show_Vantor_Admob_Rewarded();
  void Show_Applovin_Vantor_Rewarded();
  void Show_Admob_Applovin_Vantor_Rewarded();
  void Show_Admob_Vantor_Applovin_Rewarded();
  void Show_Applovin_Admob_Vantor_Rewarded();

  // Clears isShowingOtherAds; a delayed call 2 s after an AdMob close, show failure or reward.
  void SetAppOpenBool();

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  // On the desktop the app-open ad comes when the window gets the focus back (the game returns
  // to the foreground): the one loaded is shown, or a new one is loaded and then shown.
  void Update() override;
  void OnDestroy() override;

  // The audio convention: silence pauses the global audio at volume 0; restore unpauses it at 1.
  static void SilenceAudio();
  static void RestoreAudio();

 private:
  // Deferred notifications, 0.4 s of unscaled time after the network reported.
  engine::Routine GiveReward();
  engine::Routine InterstitialClosed();
  engine::Routine RewardedClosedEvent();
  void StartGiveReward();
  void StartInterstitialClosed();
  void StartRewardedClosedEvent();

  // First network.
  engine::Routine AdmobSdkInitialization();
  sdk::admob::AdRequest CreateAdRequest() const;
  void ListenToBannerAdEvents();
  void ListenToInterstitialAdEvents(sdk::admob::InterstitialAd& ad);
  void ListenToRewardedAdEvents(sdk::admob::RewardedAd& ad);
  void ListenToAppOpenAdEvents(sdk::admob::AppOpenAd& ad);
  void OnRewardEarned();
  bool IsAdAvailable() const;
  void ShowAppOpenAd();
  void ShowAdmobInterstitialNow();
  void ShowAdmobRewardedNow();

  // Second network.
  sdk::applovin::Listener MakeApplovinListener();
  void InitializeApplovinBanner();
  void InitializeApplovinInterstitial();
  void LoadApplovinInterstitial();
  void InitializeApplovinRewarded();
  void InitializeApplovinRewardedInterstitial();
  void LoadApplovinRewardedInterstitial();
  void ShowRewardedInterstitialAd();
  void InitializeMRecAds();
  void ToggleMRecVisibility();
  void OnAppOpenLoadedEvent();
  bool IsApplovinInterstitialReady() const;
  void DebugLog(const std::string& line) const;

  // The latest load request of each first-network format: a result of an older one is released
  // instead of replacing the ad of the newer.
  uint64_t interstitialRequests_ = 0;
  uint64_t rewardedRequests_ = 0;
  uint64_t appOpenRequests_ = 0;
  uint64_t focusRegainsSeen_ = 0;
};

}  // namespace game
