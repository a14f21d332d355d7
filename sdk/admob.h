#pragma once
// The stand-in of the first ad network (AdMob): initialisation, banners, interstitials, rewarded
// and app-open ads addressed by handles. Nothing contacts a network: what a load or a show does
// comes from the runtime's profile (section "AdMob"), and every result reaches the game as a
// callback queued on the runtime (sdk/runtime.h), on the main thread, never inside the call
// that asked. Every call and callback is in the runtime's journal.
//
// A handle's callbacks go to the receiver given when it was loaded and are dropped once that
// receiver is gone or the handle has been destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "sdk/ad_screen.h"
#include "sdk/runtime.h"

namespace sdk::admob {

inline constexpr const char* kSource = "AdMob";

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdError {
  int code = 0;
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0;
};
// What an impression earned, as the network reports it: micro-units of the currency.
struct AdValue {
  long valueMicros = 0;
  std::string currencyCode;
};
// The stand-in's earning of one impression.
inline const AdValue kTestAdValue{1000, "USD"};
struct AdRequest {
  std::vector<std::string> keywords;
};

// What a full-screen ad tells its owner. Set them before Show.
struct FullScreenCallbacks {
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToShow;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void(const AdValue& value)> onPaid;
};

enum class Format { Interstitial, Rewarded, AppOpen };

// A loaded full-screen ad. It shows once; Destroy releases it (its later callbacks are dropped).
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(Format format, std::string unitId, Receiver owner);
  virtual ~FullScreenAd() = default;

  Format format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  std::string responseInfo() const;  // the network's description of what served the ad
  bool CanShow() const { return !shown_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  void Destroy();

  FullScreenCallbacks callbacks;

 protected:
  // Opens the ad (the test advertisement), then reports as the profile says; `onReward` is paid
  // by the rewarded format.
  void Present(std::function<void(const Reward&)> onReward);

 private:
  Format format_;
  std::string unitId_;
  Receiver owner_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
  // Loads an ad for `unitId`; `done` gets the ad or the error, for `owner`.
  static void Load(const std::string& unitId, const AdRequest& request, Receiver owner, LoadCallback done);
  void Show();
};

class RewardedAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& unitId, const AdRequest& request, Receiver owner, LoadCallback done);
  // Shows the ad; `onReward` is called when the viewer has earned the reward.
  void Show(std::function<void(const Reward&)> onReward);
};

class AppOpenAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& unitId, const AdRequest& request, Receiver owner, LoadCallback done);
  void Show();
};

enum class BannerSize { Banner, LargeBanner, MediumRectangle, Adaptive };

// A banner: loads, then shows itself at its position until hidden or destroyed.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string unitId, BannerSize size, AdPosition position, Receiver owner);
  static std::shared_ptr<BannerView> Create(std::string unitId, BannerSize size, AdPosition position, Receiver owner);

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  const std::string& unitId() const { return unitId_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_ && loaded_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  std::string responseInfo() const;

  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onLoadFailed;
  std::function<void(const AdValue& value)> onPaid;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpened;
  std::function<void()> onClosed;

 private:
  void Draw();  // the test banner strip follows visible()
  std::string unitId_;
  BannerSize size_;
  AdPosition position_;
  Receiver owner_;
  bool loaded_ = false;
  bool visible_ = true;  // a banner shows itself once loaded
  bool destroyed_ = false;
};

// Initialises the network; `done` is called for `owner` once it is ready.
void Initialize(Receiver owner, std::function<void()> done);
bool initialized();
// The banners of this world that are neither destroyed nor hidden and have loaded.
std::vector<std::shared_ptr<BannerView>> VisibleBanners();

}  // namespace sdk::admob
