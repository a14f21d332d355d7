// MyAdsManager's channel to the first network (AdMob stand-in, sdk/admob.h): initialisation,
// which starts the second network; banners with their retries and fall-back; interstitials and
// rewarded ads; the app-open ad with its four-hour life.
#include <chrono>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/my_ads_manager.h"

namespace game {

namespace admob = sdk::admob;

namespace {
// "<what> paid {0} {1}.": the value as the network reports it, then its currency code.
std::string PaidLine(const char* what, const admob::AdValue& value) {
  // The amount stays in micros and is not converted: valueMicros 1500 with currencyCode "USD"
  // after "Banner view" reads "Banner view paid 1500 USD."
  return std::string(what) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}
// Default stream formatting drops trailing zeros and keeps six significant digits, so 1.0 reads
// "1" and 2.5 reads "2.5", where std::to_string would give "1.000000".
std::string AmountText(double amount) {
  std::ostringstream s;
  s << amount;
  return s.str();
}
}  // namespace

// Coroutine that waits 0.1 s and then starts the first network. Everything else hangs on its
// completion callback, so the second network is not set up from here until the first has reported
// back.
engine::Routine MyAdsManager::AdmobSdkInitialization() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  admob::Initialize(this, [this] {
    // Set before the requests are scheduled, because both return at once while it is false. Invoke
    // finds its target by name, so renaming either method means changing its string too.
    isAdmobInitialized = true;
    Invoke("RequestAdmobInterstitialAd", 1);
    Invoke("RequestAdmobRewardedAd", 2);
    InitializeMaxSdk();
  });
}

// Shared by all four AdMob formats in this channel. The keyword is added for test ads only; live
// requests go out without one.
admob::AdRequest MyAdsManager::CreateAdRequest() const {
  admob::AdRequest request;
  if (adsType == AdsType::TestAds) request.keywords.push_back("vantor-admob-sample");
  return request;
}

// ------------------------------------------------------------------ banner

void MyAdsManager::RequestAdmobBanner() {
  // Before initialisation the call is dropped and not queued, so the caller has to ask again
  // later.
  if (!isAdmobInitialized) return;
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  bannerView = admob::BannerView::Create(AdmobBannerId, admob::BannerSize::Banner, AdmobBannerPosition, this);
  // The handlers go on before LoadAd, so that a result cannot arrive while the view has none.
  ListenToBannerAdEvents();
  bannerView->LoadAd(CreateAdRequest());
}

// Needs a non-null bannerView. The handlers capture this and not the local reference, and onLoaded
// reads the member afresh, with a null check, since the view may have been dropped by then.
void MyAdsManager::ListenToBannerAdEvents() {
  admob::BannerView& b = *bannerView;
  b.onLoaded = [this] {
    // Besides enabling Show and Hide below, this flag keeps ShowApplovinBanner from putting up the
    // second network's banner.
    isAdmobBannerLoaded = true;
    DebugLog("Banner view loaded an ad with response : " + (bannerView ? bannerView->responseInfo() : std::string()));
  };
  b.onLoadFailed = [this](const admob::AdError& error) {
    isAdmobBannerLoaded = false;
    ++bannerRetryCount;
    // The retry limit is the number of characters in the banner id. With an id of 38 characters,
    // failures 1 to 38 each schedule another request and failure 39 takes the give-up branch. A
    // successful load does not reset the count in onLoaded, so failures add up across loads.
    if (bannerRetryCount > static_cast<int32_t>(AdmobBannerId.size())) {
      // The banner gives up for the rest of the run.
      if (bannerAdSequence == AdSequence::Admob_Vantor) {
        bannerAdSequence = AdSequence::Vantor;
      } else if (bannerAdSequence == AdSequence::Admob_Applovin) {
        // The order is switched before ShowBanner, so whatever that call runs already sees
        // Applovin. Orders other than the two tested here stay as they are and simply stop
        // retrying.
        bannerAdSequence = AdSequence::Applovin;
        ShowBanner();
      }
    } else {
      // RequestAdmobBanner destroys the current view, which is the one whose callback is running
      // now. The delay moves that to after the callback has returned.
      Invoke("RequestAdmobBanner", 0.6f);
    }
    if (isDebugLog) engine::LogError("Banner view failed to load an ad with error : " + error.message);
  };
  b.onPaid = [this](const admob::AdValue& value) { DebugLog(PaidLine("Banner view", value)); };
  b.onImpression = [this] { DebugLog("Banner view recorded an impression."); };
  b.onClicked = [this] { DebugLog("Banner view was clicked."); };
  b.onOpened = [this] { DebugLog("Banner view full screen content opened."); };
  b.onClosed = [this] { DebugLog("Banner view full screen content closed."); };
}

void MyAdsManager::ShowAdmobBanner() {
  if (bannerView && isAdmobBannerLoaded) bannerView->Show();
}

void MyAdsManager::HideAdmobBanner() {
  if (bannerView && isAdmobBannerLoaded) bannerView->Hide();
}

// Clearing the pointer makes a second call return at the check above, and ShowAdmobBanner and
// HideAdmobBanner then do nothing.
void MyAdsManager::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

// ------------------------------------------------------------------ interstitial

void MyAdsManager::RequestAdmobInterstitialAd() {
  if (!isAdmobInitialized) return;
  // Dropped before the old ad is destroyed, so the ad is not reported as available during the
  // whole load.
  isAdmobInterstitialAvailable = false;
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  // Each request takes the next number, and its callback keeps a copy. If request 2 starts while 1
  // is loading, the callback of 1 finds the counter at 2 and discards its ad.
  const uint64_t request = ++interstitialRequests_;
  admob::InterstitialAd::Load(AdmobInterstitialID, CreateAdRequest(), this,
                              [this, request](std::shared_ptr<admob::InterstitialAd> ad, std::optional<admob::AdError> error) {
                                // A newer request is under way: its ad is the one to keep.
                                if (request != interstitialRequests_) {
                                  // No member holds a late ad, so it has to be destroyed here.
                                  if (ad) ad->Destroy();
                                  return;
                                }
                                // On failure the flag stays false and interstitialAd stays empty,
                                // as the request left them. This callback does not schedule
                                // another try.
                                if (!ad || error) {
                                  engine::LogError("interstitial ad failed to load an ad with error : " +
                                                   (error ? error->message : std::string()));
                                  return;
                                }
                                engine::Log("Interstitial ad loaded with response : " + ad->responseInfo());
                                // The ad is stored and its handlers attached before the flag goes
                                // up, so whoever sees the flag finds an ad that is ready to show
                                // and reports its closing.
                                interstitialAd = ad;
                                ListenToInterstitialAdEvents(*ad);
                                isAdmobInterstitialAvailable = true;
                              });
}

// The handlers live inside the ad, so they capture only this. Capturing the shared_ptr would make
// the ad keep itself alive.
void MyAdsManager::ListenToInterstitialAdEvents(admob::InterstitialAd& ad) {
  admob::FullScreenCallbacks& c = ad.callbacks;
  c.onPaid = [this](const admob::AdValue& value) { DebugLog(PaidLine("Interstitial ad", value)); };
  c.onImpression = [this] { DebugLog("Interstitial ad recorded an impression."); };
  c.onClicked = [this] { DebugLog("Interstitial ad was clicked."); };
  c.onOpened = [this] { DebugLog("Interstitial ad full screen content opened."); };
  // A shown ad is spent, so the flag drops at once. The next request comes 1 s later and destroys
  // the old ad then, outside its own callback.
  c.onClosed = [this] {
    isAdmobInterstitialAvailable = false;
    Invoke("RequestAdmobInterstitialAd", 1);
    Invoke("SetAppOpenBool", 2);
    StartInterstitialClosed();
    RestoreAudio();
    DebugLog("Interstitial ad full screen content closed.");
  };
  // The ad never opened, so StartInterstitialClosed is not run, but the audio still has to be
  // restored.
  c.onFailedToShow = [this](const admob::AdError& error) {
    isAdmobInterstitialAvailable = false;
    Invoke("SetAppOpenBool", 2);
    RestoreAudio();
    if (isDebugLog) engine::LogError("Interstitial ad failed to open full screen content with error : " + error.message);
  };
}

bool MyAdsManager::IsAdmobInterstitialAvailable() { return isAdmobInterstitialAvailable; }

// Checks only that an ad is held; asking IsAdmobInterstitialAvailable first is left to the caller.
void MyAdsManager::ShowAdmobInterstitialNow() {
  if (interstitialAd) interstitialAd->Show();
}

// ------------------------------------------------------------------ rewarded

void MyAdsManager::RequestAdmobRewardedAd() {
  if (!isAdmobInitialized) return;
  isAdmobRewardedAvailable = false;
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  // Rewarded ads have their own counter, so an interstitial request does not make a rewarded load
  // stale.
  const uint64_t request = ++rewardedRequests_;
  admob::RewardedAd::Load(AdmobRVId, CreateAdRequest(), this,
                          [this, request](std::shared_ptr<admob::RewardedAd> ad, std::optional<admob::AdError> error) {
                            if (request != rewardedRequests_) {
                              if (ad) ad->Destroy();
                              return;
                            }
                            if (!ad || error) {
                              engine::LogError("Rewarded ad failed to load an ad with error : " +
                                               (error ? error->message : std::string()));
                              return;
                            }
                            DebugLog("Rewarded ad loaded with response : " + ad->responseInfo());
                            rewardedAd = ad;
                            ListenToRewardedAdEvents(*ad);
                            isAdmobRewardedAvailable = true;
                          });
}

void MyAdsManager::ListenToRewardedAdEvents(admob::RewardedAd& ad) {
  admob::FullScreenCallbacks& c = ad.callbacks;
  c.onPaid = [this](const admob::AdValue& value) { DebugLog(PaidLine("Rewarded ad", value)); };
  c.onImpression = [this] { DebugLog("Rewarded ad recorded an impression."); };
  c.onClicked = [this] { DebugLog("Rewarded ad was clicked."); };
  c.onOpened = [this] { DebugLog("Rewarded ad full screen content opened."); };
  // Runs whether or not a reward was granted. The reward takes a separate path, through the
  // callback given to Show and on to OnRewardEarned.
  c.onClosed = [this] {
    isAdmobRewardedAvailable = false;
    Invoke("RequestAdmobRewardedAd", 1);
    StartRewardedClosedEvent();
    RestoreAudio();
    DebugLog("Rewarded ad full screen content closed.");
  };
  c.onFailedToShow = [this](const admob::AdError& error) {
    isAdmobRewardedAvailable = false;
    Invoke("SetAppOpenBool", 2);
    RestoreAudio();
    if (isDebugLog) engine::LogError("Rewarded ad failed to open full screen content with error : " + error.message);
  };
}

void MyAdsManager::ShowAdmobRewardedNow() {
  if (!rewardedAd) return;
  // The amount is only logged; OnRewardEarned takes no argument, so the size of the reward does
  // not reach the game from here.
  rewardedAd->Show([this](const admob::Reward& reward) {
    DebugLog("Rewarded ad granted a reward: " + AmountText(reward.amount));
    OnRewardEarned();
  });
}

void MyAdsManager::OnRewardEarned() {
  // Lowered already when the reward arrives, without waiting for onClosed, which lowers it again.
  isAdmobRewardedAvailable = false;
  StartGiveReward();
  Invoke("SetAppOpenBool", 2);
}

bool MyAdsManager::IsAdmobRewardedAvailable() { return isAdmobRewardedAvailable; }

// ------------------------------------------------------------------ app-open ad

bool MyAdsManager::IsAdAvailable() const {
  // Despite its name, loadTime holds the moment the ad expires. An ad loaded at 10:00 gets 14:00:
  // at 13:59 it is available, at 14:00 exactly it no longer is. The null check must stay first, as
  // CanShow is called through the pointer.
  return appOpenAd && appOpenAd->CanShow() && sdk::Runtime::Current().LocalNow() < loadTime;
}

void MyAdsManager::LoadAdmobAppOpenAd() {
  // A usable ad is kept and the call does nothing. An expired or unshowable one is destroyed below
  // and replaced.
  if (IsAdAvailable()) return;
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  const uint64_t request = ++appOpenRequests_;
  admob::AppOpenAd::Load(AdmobAppOpenId, CreateAdRequest(), this,
                         [this, request](std::shared_ptr<admob::AppOpenAd> ad, std::optional<admob::AdError> error) {
                           if (request != appOpenRequests_) {
                             if (ad) ad->Destroy();
                             return;
                           }
                           if (!ad || error) {
                             if (isDebugLog)
                               engine::LogError("app open ad failed to load an ad with error : " +
                                                (error ? error->message : std::string()));
                             return;
                           }
                           DebugLog("App open ad loaded with response : " + ad->responseInfo());
                           // The expiry must be set before ShowAppOpenAd, because the show goes
                           // ahead only if IsAdAvailable finds the time still before it.
                           loadTime = sdk::Runtime::Current().LocalNow() + std::chrono::hours(4);
                           appOpenAd = ad;
                           ListenToAppOpenAdEvents(*ad);
                           // A loaded app-open ad is shown straight away, so calling
                           // LoadAdmobAppOpenAd amounts to asking for a show.
                           ShowAppOpenAd();
                         });
}

void MyAdsManager::ListenToAppOpenAdEvents(admob::AppOpenAd& ad) {
  admob::FullScreenCallbacks& c = ad.callbacks;
  // Copied into each handler that uses it, since this local is gone when they run. The panel is
  // optional, hence the check.
  auto hidePanel = [this] {
    if (AD_Panel) AD_Panel->SetActive(false);
  };
  c.onPaid = [this](const admob::AdValue& value) { DebugLog(PaidLine("App open ad", value)); };
  c.onImpression = [this] { DebugLog("App open ad recorded an impression."); };
  c.onClicked = [this] { DebugLog("App open ad was clicked."); };
  c.onOpened = [this, hidePanel] {
    isShowingAppOpenAd = true;
    hidePanel();
    DebugLog("App open ad full screen content opened.");
  };
  c.onClosed = [this, hidePanel] {
    isShowingAppOpenAd = false;
    hidePanel();
    DebugLog("App open ad full screen content closed.");
  };
  // isShowingAppOpenAd needs no reset here, as only onOpened raises it.
  c.onFailedToShow = [this, hidePanel](const admob::AdError& error) {
    hidePanel();
    if (isDebugLog) engine::LogError("App open ad failed to open full screen content with error : " + error.message);
  };
}

void MyAdsManager::ShowAppOpenAd() {
  // The network's main-thread executor: the show runs in the next frame.
  sdk::Runtime::Current().Post(this, 0, admob::kSource, "executor: ShowAdmobAppOpenAd", [this] { ShowAdmobAppOpenAd(); });
  // Post only queues the show, so the panel is hidden now, ahead of the ad.
  if (AD_Panel) AD_Panel->SetActive(false);
}

void MyAdsManager::ShowAdmobAppOpenAd() {
  // Checked again because time passes between the post and this call: the ad may have expired or
  // been replaced, or one may already be open.
  if (IsAdAvailable() && !isShowingAppOpenAd) appOpenAd->Show();
}

}  // namespace game
