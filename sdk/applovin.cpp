/*
 * Plays an ad SDK inside one world: a request is journaled, its outcome is read from the profile
 * at once, and the result is queued for the game's listener. The public load, show and view
 * functions pick a Kind and hand over to shared helpers. A full-screen load sets a loaded flag,
 * which a show uses up before AdScreen runs the ad and reports its close. Banners and rectangles
 * keep their flags in the same Unit, and DrawView turns these into a strip. The loaded and
 * initialized flags turn true inside the queued reports, so SetListener must come before
 * InitializeSdk or a load for the result to count.
 */
#include "sdk/applovin.h"

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "engine/reflect/type_registry.h"
#include "sdk/ad_screen.h"

namespace sdk::applovin {

namespace {

struct Unit {
  bool loaded = false;   // full-screen: ready to show; views: loaded
  bool created = false;  // views
  bool visible = false;  // views: asked to show
  BannerPosition position = BannerPosition::BottomCenter;
};

// The SDK's state in one world.
struct State : engine::Subsystem {
  // Null until SetListener has been called, which is how ListenerReceiver tells that there is
  // nobody to deliver to.
  std::unique_ptr<Receiver> receiver;
  Listener listener;
  bool initialized = false;
  // The array size must match the number of Kind values. The same unit id under two kinds gives
  // two independent entries.
  std::map<std::string, Unit> units[5];  // by Kind
};

// The values index both State::units and kKindNames, so the three must keep the same order and
// length.
enum Kind { kInterstitial, kRewarded, kRewardedInterstitial, kBanner, kMRec };
// These are also the format keys looked up in the profile; a name that differs from the profile's
// key would silently get the default behaviour.
const char* const kKindNames[] = {"interstitial", "rewarded", "rewardedInterstitial", "banner", "mrec"};

State& StateOf() {
  engine::World& w = engine::World::Current();
  if (State* s = w.GetSubsystem<State>()) return *s;
  return *w.AddSubsystem<State>();
}

Receiver ListenerReceiver() {
  State& s = StateOf();
  if (s.receiver) return *s.receiver;
  return Receiver(std::weak_ptr<void>());  // no listener: nothing is delivered
}

// Valid for the three full-screen kinds only: whatever is not interstitial or rewarded ends up at
// rewardedInterstitial.
FullScreenListener& FullScreenOf(Kind k) {
  Listener& l = StateOf().listener;
  return k == kInterstitial ? l.interstitial : k == kRewarded ? l.rewarded : l.rewardedInterstitial;
}
ViewListener& ViewOf(Kind k) {
  Listener& l = StateOf().listener;
  return k == kBanner ? l.banner : l.mrec;
}

// For unit "u1" and error 204 with text "No fill" this gives "u1 error 204 No fill".
std::string ErrorDetail(const std::string& unit, const ErrorInfo& e) {
  return unit + " error " + std::to_string(e.code) + " " + e.message;
}

// Queues a listener call; the listener is looked up when it is delivered, so a listener set
// meanwhile gets it.
void Report(float delay, const std::string& name, const std::string& detail, std::function<void()> f) {
  // The receiver is fixed here, at queue time. If it is gone by delivery, f does not run at all,
  // and the state changes inside f are lost with the callback.
  Runtime::Current().Post(ListenerReceiver(), delay, kSource, name, std::move(f), detail);
}

// The outcome is settled by the profile as it stands now, but the loaded flag changes only on
// delivery. Until then an ad loaded earlier for this unit stays ready.
void LoadFullScreen(Kind k, const std::string& unitId) {
  Runtime& rt = Runtime::Current();
  const std::string name = kKindNames[k];
  rt.RecordCall(kSource, "Load " + name, unitId);
  const FormatProfile p = rt.profile().Format(kSource, name);
  if (p.fill) {
    Report(p.loadDelay, name + " loaded", unitId, [k, unitId] {
      // Set before the listener runs, so that onLoaded can check readiness and show the ad
      // straight away.
      StateOf().units[k][unitId].loaded = true;
      if (auto& f = FullScreenOf(k).onLoaded) f(unitId, AdInfo{unitId});
    });
  } else {
    // A profile error code of 3 is reported as 204, which codeName calls "NoFill"; other codes
    // pass unchanged.
    ErrorInfo e{p.errorCode == 3 ? 204 : p.errorCode, p.errorText};
    Report(p.loadDelay, name + " failed to load", ErrorDetail(unitId, e), [k, unitId, e] {
      // A failed load also takes away the readiness left by an earlier successful one.
      StateOf().units[k][unitId].loaded = false;
      if (auto& f = FullScreenOf(k).onLoadFailed) f(unitId, e);
    });
  }
}

// Uses find rather than operator[], so asking about an unknown unit does not create an entry.
bool IsReady(Kind k, const std::string& unitId) {
  auto& units = StateOf().units[k];
  auto it = units.find(unitId);
  return it != units.end() && it->second.loaded;
}

// Either reports a display failure and stops, or uses up the ad, queues the displayed report and
// opens the ad screen. The loaded flag is cleared during the call, so a second show without a new
// load fails even before the first ad has appeared.
void ShowFullScreen(Kind k, const std::string& unitId) {
  Runtime& rt = Runtime::Current();
  const std::string name = kKindNames[k];
  rt.RecordCall(kSource, "Show " + name, unitId);
  const FormatProfile p = rt.profile().Format(kSource, name);
  Unit& u = StateOf().units[k][unitId];
  if (!u.loaded || p.showFails) {
    // A missing ad takes precedence over the profile's showFails and has a fixed error, -24. With
    // an ad loaded, the profile's code is used, and a code of 0 becomes -23.
    ErrorInfo e = u.loaded ? ErrorInfo{p.showErrorCode ? p.showErrorCode : -23, p.showErrorText}
                           : ErrorInfo{-24, "No ad is ready for this unit."};
    // A refused show uses up the ad too: trying again without a load gives -24.
    u.loaded = false;
    Report(0, name + " failed to display", ErrorDetail(unitId, e), [k, unitId, e] {
      if (auto& f = FullScreenOf(k).onDisplayFailed) f(unitId, e, AdInfo{unitId});
    });
    return;
  }
  u.loaded = false;  // an ad shows once
  Report(0, name + " displayed", unitId, [k, unitId] {
    if (auto& f = FullScreenOf(k).onDisplayed) f(unitId, AdInfo{unitId});
    if (auto& f = FullScreenOf(k).onRevenuePaid) f(unitId, AdInfo{unitId});
  });
  // An interstitial never pays, even if its profile section sets reward.
  const bool pays = k != kInterstitial && p.reward;
  const Reward reward{p.rewardType, p.rewardAmount};
  // A rewardAfter of 0 or more is a delay counted from this call. A negative one, such as -1,
  // moves the reward to the moment the ad closes.
  if (pays && p.rewardAfter >= 0)
    Report(p.rewardAfter, name + " reward received", unitId, [k, unitId, reward] {
      if (auto& f = FullScreenOf(k).onRewardReceived) f(unitId, reward, AdInfo{unitId});
    });
  const bool rewardAtClose = pays && p.rewardAfter < 0;
  // The closing callback comes from the ad screen and not through Report, so it writes its own
  // journal entries. A reward due at close is delivered before onHidden, so a game that moves on
  // in onHidden already has it.
  AdScreen::Current().Open({kSource, name, unitId, p.closeAfter}, ListenerReceiver(), [k, unitId, name, reward, rewardAtClose] {
    Runtime& r = Runtime::Current();
    if (rewardAtClose) {
      r.Record("callback", kSource, name + " reward received", unitId);
      if (auto& f = FullScreenOf(k).onRewardReceived) f(unitId, reward, AdInfo{unitId});
    }
    r.Record("callback", kSource, name + " hidden", unitId);
    if (auto& f = FullScreenOf(k).onHidden) f(unitId, AdInfo{unitId});
  });
}

void DrawView(Kind k, const std::string& unitId);

// Creating starts the load as well. An existing entry is reused: position and visibility are
// overwritten, while its loaded flag is kept.
void CreateView(Kind k, const std::string& unitId, BannerPosition position) {
  Runtime& rt = Runtime::Current();
  const std::string name = kKindNames[k];
  rt.RecordCall(kSource, "Create " + name, unitId);
  Unit& u = StateOf().units[k][unitId];
  u.created = true;
  u.position = position;
  u.visible = k == kBanner;  // a banner shows itself once loaded; the rectangle waits for Show
  const FormatProfile p = rt.profile().Format(kSource, name);
  if (p.fill) {
    Report(p.loadDelay, name + " loaded", unitId, [k, unitId] {
      // If the banner was destroyed while loading, this makes a new entry whose created flag is
      // false, so ViewShowing still answers false and no strip appears.
      StateOf().units[k][unitId].loaded = true;
      DrawView(k, unitId);
      if (auto& f = ViewOf(k).onLoaded) f(unitId, AdInfo{unitId});
    });
  } else {
    ErrorInfo e{p.errorCode == 3 ? 204 : p.errorCode, p.errorText};
    Report(p.loadDelay, name + " failed to load", ErrorDetail(unitId, e), [k, unitId, e] {
      if (auto& f = ViewOf(k).onLoadFailed) f(unitId, e);
    });
  }
}

// Visibility is a wish that is remembered: a show before the load has finished takes effect when
// the load's report calls DrawView. An unknown unit is journaled but gets no entry.
void SetViewVisible(Kind k, const std::string& unitId, bool visible) {
  Runtime::Current().RecordCall(kSource, std::string(visible ? "Show " : "Hide ") + kKindNames[k], unitId);
  auto& units = StateOf().units[k];
  auto it = units.find(unitId);
  if (it != units.end()) it->second.visible = visible;
  DrawView(k, unitId);
}

bool ViewShowing(Kind k, const std::string& unitId) {
  auto& units = StateOf().units[k];
  auto it = units.find(unitId);
  return it != units.end() && it->second.created && it->second.loaded && it->second.visible;
}

// The test strip of a banner or medium rectangle follows whether it is on show.
void DrawView(Kind k, const std::string& unitId) {
  auto& units = StateOf().units[k];
  auto it = units.find(unitId);
  // A destroyed or unknown unit has no position; the fallback only fills the argument, as
  // ViewShowing is false for it.
  const BannerPosition at = it != units.end() ? it->second.position : BannerPosition::BottomCenter;
  // Anchors run from 0 at the left and bottom to 1 at the right and top, so TopRight is {1, 1}.
  // Centered keeps this initial value.
  engine::Vec2 anchor{0.5f, 0.5f};
  switch (at) {
    case BannerPosition::TopLeft: anchor = {0, 1}; break;
    case BannerPosition::TopCenter: anchor = {0.5f, 1}; break;
    case BannerPosition::TopRight: anchor = {1, 1}; break;
    case BannerPosition::Centered: break;
    case BannerPosition::CenterLeft: anchor = {0, 0.5f}; break;
    case BannerPosition::CenterRight: anchor = {1, 0.5f}; break;
    case BannerPosition::BottomLeft: anchor = {0, 0}; break;
    case BannerPosition::BottomCenter: anchor = {0.5f, 0}; break;
    case BannerPosition::BottomRight: anchor = {1, 0}; break;
  }
  const engine::Vec2 size = k == kMRec ? engine::Vec2{300, 250} : engine::Vec2{320, 50};
  AdScreen::Current().SetStrip(std::string(kSource) + " " + unitId, ViewShowing(k, unitId),
                               std::string("AppLovin ") + (k == kMRec ? "medium rectangle" : "banner") + " stand-in",
                               anchor, size);
}

}  // namespace

// Replaces receiver and callbacks together. Reports already queued keep the old receiver, but call
// the new listener if that receiver is still there.
void SetListener(Receiver receiver, Listener listener) {
  State& s = StateOf();
  s.receiver = std::make_unique<Receiver>(std::move(receiver));
  s.listener = std::move(listener);
}

std::string ErrorInfo::codeName() const {
  switch (code) {
    case 204: return "NoFill";
    case -23: return "FullscreenAdAlreadyShowing";
    case -24: return "FullscreenAdNotReady";
    case -1000: return "NoNetwork";
    case -1001: return "NetworkTimeout";
    case -5001: return "AdLoadFailed";
    default: return "Unspecified";
  }
}

// The key is a secret of the account: the journal says only whether one was given.
void SetSdkKey(const std::string& sdkKey) {
  Runtime::Current().RecordCall(kSource, "SetSdkKey", engine::SecretMark(sdkKey));
}

void SetUserId(const std::string& userId) { Runtime::Current().RecordCall(kSource, "SetUserId", userId); }

void InitializeSdk() {
  Runtime& rt = Runtime::Current();
  rt.RecordCall(kSource, "InitializeSdk");
  Report(rt.profile().InitDelay(kSource), "sdk initialized", "", [] {
    // Set before the handler, so IsInitialized is already true inside onSdkInitialized.
    StateOf().initialized = true;
    if (auto& f = StateOf().listener.onSdkInitialized) f();
  });
}

bool IsInitialized() { return StateOf().initialized; }

void LoadInterstitial(const std::string& unitId) { LoadFullScreen(kInterstitial, unitId); }
bool IsInterstitialReady(const std::string& unitId) { return IsReady(kInterstitial, unitId); }
void ShowInterstitial(const std::string& unitId) { ShowFullScreen(kInterstitial, unitId); }

void LoadRewardedAd(const std::string& unitId) { LoadFullScreen(kRewarded, unitId); }
bool IsRewardedAdReady(const std::string& unitId) { return IsReady(kRewarded, unitId); }
void ShowRewardedAd(const std::string& unitId) { ShowFullScreen(kRewarded, unitId); }

void LoadRewardedInterstitialAd(const std::string& unitId) { LoadFullScreen(kRewardedInterstitial, unitId); }
bool IsRewardedInterstitialAdReady(const std::string& unitId) { return IsReady(kRewardedInterstitial, unitId); }
void ShowRewardedInterstitialAd(const std::string& unitId) { ShowFullScreen(kRewardedInterstitial, unitId); }

void CreateBanner(const std::string& unitId, BannerPosition position) { CreateView(kBanner, unitId, position); }
void SetBannerWidth(const std::string& unitId, float width) {
  // The cast drops the fraction, so 320.7 is journaled as 320. The strip's size does not depend on
  // this width.
  Runtime::Current().RecordCall(kSource, "SetBannerWidth", unitId + " " + std::to_string(static_cast<int>(width)));
}
void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a) {
  // Each %g takes at most 12 characters, so four of them with their spaces and the terminator need
  // at most 53 of the 64 bytes.
  char text[64];
  std::snprintf(text, sizeof text, " %g %g %g %g", r, g, b, a);
  Runtime::Current().RecordCall(kSource, "SetBannerBackgroundColor", unitId + text);
}
void ShowBanner(const std::string& unitId) { SetViewVisible(kBanner, unitId, true); }
void HideBanner(const std::string& unitId) { SetViewVisible(kBanner, unitId, false); }
void DestroyBanner(const std::string& unitId) {
  Runtime::Current().RecordCall(kSource, "Destroy banner", unitId);
  // Erase before drawing: DrawView then finds no unit and takes the strip off the screen.
  StateOf().units[kBanner].erase(unitId);
  DrawView(kBanner, unitId);
}
bool IsBannerShowing(const std::string& unitId) { return ViewShowing(kBanner, unitId); }

void CreateMRec(const std::string& unitId, BannerPosition position) { CreateView(kMRec, unitId, position); }
void ShowMRec(const std::string& unitId) { SetViewVisible(kMRec, unitId, true); }
void HideMRec(const std::string& unitId) { SetViewVisible(kMRec, unitId, false); }
bool IsMRecShowing(const std::string& unitId) { return ViewShowing(kMRec, unitId); }

}  // namespace sdk::applovin
