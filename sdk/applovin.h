#pragma once
// The stand-in of the second ad network (AppLovin MAX): one SDK per world, ads addressed by
// their unit-id texts, every result reported through the listener the game registers. Nothing
// contacts a network: what a load or a show does comes from the runtime's profile (section
// "AppLovin"), and each callback is queued on the runtime (sdk/runtime.h), on the main thread,
// never inside the call that asked, and dropped once the listener's receiver is gone. Every
// call and callback is in the runtime's journal.
#include <functional>
#include <string>

#include "sdk/runtime.h"

namespace sdk::applovin {

inline constexpr const char* kSource = "AppLovin";

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

struct ErrorInfo {
  int code = 0;
  std::string message;
  std::string codeName() const;  // the error code's name: "NoFill", "AdLoadFailed", ...
};
struct AdInfo {
  std::string unitId;
  std::string networkName = "Test";
  double revenue = 0;
};
struct Reward {
  std::string label;
  int amount = 0;
};

using AdCallback = std::function<void(const std::string& unitId, const AdInfo& info)>;
using ErrorCallback = std::function<void(const std::string& unitId, const ErrorInfo& error)>;
using DisplayErrorCallback = std::function<void(const std::string& unitId, const ErrorInfo& error, const AdInfo& info)>;
using RewardCallback = std::function<void(const std::string& unitId, const Reward& reward, const AdInfo& info)>;

// The callbacks of one full-screen format; any may be empty.
struct FullScreenListener {
  AdCallback onLoaded;
  ErrorCallback onLoadFailed;
  AdCallback onDisplayed;
  DisplayErrorCallback onDisplayFailed;
  AdCallback onClicked;
  AdCallback onHidden;
  AdCallback onRevenuePaid;
  RewardCallback onRewardReceived;  // rewarded formats only
};
struct ViewListener {  // banners and medium rectangles
  AdCallback onLoaded;
  ErrorCallback onLoadFailed;
  AdCallback onClicked;
  AdCallback onRevenuePaid;
};
struct Listener {
  std::function<void()> onSdkInitialized;
  FullScreenListener interstitial;
  FullScreenListener rewarded;
  FullScreenListener rewardedInterstitial;
  ViewListener banner;
  ViewListener mrec;
};

// The game's listener; a later call replaces it.
void SetListener(Receiver receiver, Listener listener);

void SetSdkKey(const std::string& sdkKey);
void SetUserId(const std::string& userId);
void InitializeSdk();
bool IsInitialized();

void LoadInterstitial(const std::string& unitId);
bool IsInterstitialReady(const std::string& unitId);
void ShowInterstitial(const std::string& unitId);

void LoadRewardedAd(const std::string& unitId);
bool IsRewardedAdReady(const std::string& unitId);
void ShowRewardedAd(const std::string& unitId);

void LoadRewardedInterstitialAd(const std::string& unitId);
bool IsRewardedInterstitialAdReady(const std::string& unitId);
void ShowRewardedInterstitialAd(const std::string& unitId);

// Banners and the medium rectangle load when created and show once loaded, until hidden.
void CreateBanner(const std::string& unitId, BannerPosition position);
void SetBannerWidth(const std::string& unitId, float width);
void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a);
void ShowBanner(const std::string& unitId);
void HideBanner(const std::string& unitId);
void DestroyBanner(const std::string& unitId);
bool IsBannerShowing(const std::string& unitId);

void CreateMRec(const std::string& unitId, BannerPosition position);
void ShowMRec(const std::string& unitId);
void HideMRec(const std::string& unitId);
bool IsMRecShowing(const std::string& unitId);

}  // namespace sdk::applovin
