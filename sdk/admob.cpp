/*
 * Simulates the AdMob calls a game makes: initialisation, loading and showing full-screen ads, and
 * banners. The runtime's profile decides whether each request fills, fails or pays and after what
 * delay, and results come back through the runtime's queue for the owner given by the caller. A
 * full-screen ad goes from LoadFullScreen to Present, which hands the picture to AdScreen and
 * reports from its close callback. Banners keep their own loaded, visible and destroyed flags, and
 * Draw passes the outcome to an AdScreen strip.
 */
#include "sdk/admob.h"

#include <algorithm>
#include <utility>

namespace sdk::admob {

namespace {

// The network's state in one world.
struct State : engine::Subsystem {
  bool initialized = false;
  bool initializing = false;
  // Weak, so the list does not keep a banner alive after the game lets go of it; VisibleBanners
  // clears out the leftovers.
  std::vector<std::weak_ptr<BannerView>> banners;
  long served = 0;  // ads filled, for response information
};

State& StateOf() {
  engine::World& w = engine::World::Current();
  if (State* s = w.GetSubsystem<State>()) return *s;
  return *w.AddSubsystem<State>();
}

// The name is also the key for the format's profile and the start of its log entries, so changing
// one changes which profile entry is looked up.
const char* FormatName(Format f) {
  switch (f) {
    case Format::Interstitial: return "interstitial";
    case Format::Rewarded: return "rewarded";
    case Format::AppOpen: return "appOpen";
  }
  return "interstitial";
}

std::string ErrorDetail(const std::string& unit, const AdError& e) {
  return unit + " error " + std::to_string(e.code) + " " + e.message;
}

// The profile is read at the call, so fill or failure is settled now and only the report waits for
// `loadDelay`. The queued closure holds the new ad until delivery; after that it lives as long as
// the receiver of `done` keeps the pointer. A failure delivers a null ad with the error, a success
// an ad with no error.
template <class Ad>
void LoadFullScreen(Format format, const std::string& unitId, Receiver owner,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
  Runtime& rt = Runtime::Current();
  const char* name = FormatName(format);
  rt.RecordCall(kSource, std::string("Load ") + name, unitId);
  const FormatProfile p = rt.profile().Format(kSource, name);
  if (p.fill) {
    auto ad = std::make_shared<Ad>(format, unitId, owner);
    ++StateOf().served;
    rt.Post(owner, p.loadDelay, kSource, std::string(name) + " loaded",
            [done = std::move(done), ad] { done(ad, std::nullopt); }, unitId);
  } else {
    AdError e{p.errorCode, p.errorText};
    rt.Post(owner, p.loadDelay, kSource, std::string(name) + " failed to load",
            [done = std::move(done), e] { done(nullptr, e); }, ErrorDetail(unitId, e));
  }
}

}  // namespace

// ------------------------------------------------------------------ initialisation

void Initialize(Receiver owner, std::function<void()> done) {
  Runtime& rt = Runtime::Current();
  rt.RecordCall(kSource, "Initialize");
  State& s = StateOf();
  s.initializing = true;
  rt.Post(owner, rt.profile().InitDelay(kSource), kSource, "initialization complete", [done = std::move(done)] {
    State& st = StateOf();
    // The flags change before `done` runs, so initialized() is already true inside the callback.
    st.initialized = true;
    st.initializing = false;
    if (done) done();
  });
}

bool initialized() { return StateOf().initialized; }

// ------------------------------------------------------------------ full-screen ads

FullScreenAd::FullScreenAd(Format format, std::string unitId, Receiver owner)
    : format_(format), unitId_(std::move(unitId)), owner_(std::move(owner)) {}

std::string FullScreenAd::responseInfo() const { return "Test adapter; unit " + unitId_; }

// Silences the ad's later callbacks but leaves an advertisement on screen where it is, to be
// closed by its timer or the player. A repeated call is not recorded.
void FullScreenAd::Destroy() {
  if (destroyed_) return;
  Runtime::Current().RecordCall(kSource, std::string("Destroy ") + FormatName(format_), unitId_);
  destroyed_ = true;
}

// Shared path for the three formats. It first refuses an ad that can't be shown, then plays out a
// failure set by the profile, and otherwise queues the opening callbacks, arranges the reward and
// opens the screen. Apart from those run by the screen's close, callbacks are queued, so they do
// not run inside the caller's Show.
void FullScreenAd::Present(std::function<void(const Reward&)> onReward) {
  Runtime& rt = Runtime::Current();
  const char* name = FormatName(format_);
  rt.RecordCall(kSource, std::string("Show ") + name, unitId_);
  const FormatProfile p = rt.profile().Format(kSource, name);
  // The closures below hold this pointer, so the ad outlives its show even if the game drops its
  // own reference meanwhile.
  auto self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
  Receiver owner = owner_;
  // The handle's callbacks: dropped once the ad is destroyed (tested here) or its owner gone
  // (tested by the queue).
  auto call = [self](const std::function<void()>& f) {
    if (!self->destroyed_ && f) f();
  };
  if (!CanShow()) {
    // A profile without a show error code would give 0 here, so 1 is used instead.
    AdError e{p.showErrorCode ? p.showErrorCode : 1, "The ad has already been shown or destroyed."};
    rt.Post(owner, 0, kSource, std::string(name) + " failed to show", [self, e] {
      if (!self->destroyed_ && self->callbacks.onFailedToShow) self->callbacks.onFailedToShow(e);
    }, ErrorDetail(unitId_, e));
    return;
  }
  // Set before the profile's failure is looked at, so a show that fails also marks the ad as
  // shown.
  shown_ = true;
  if (p.showFails) {
    AdError e{p.showErrorCode, p.showErrorText};
    rt.Post(owner, 0, kSource, std::string(name) + " failed to show", [self, e] {
      if (!self->destroyed_ && self->callbacks.onFailedToShow) self->callbacks.onFailedToShow(e);
    }, ErrorDetail(unitId_, e));
    return;
  }
  rt.Post(owner, 0, kSource, std::string(name) + " opened", [self, call] {
    call(self->callbacks.onOpened);
    call(self->callbacks.onImpression);
    // Each callback is preceded by its own test of `destroyed_`, since onOpened or onImpression
    // may call Destroy.
    if (!self->destroyed_ && self->callbacks.onPaid) self->callbacks.onPaid(kTestAdValue);
  }, unitId_);
  // Both are needed: an interstitial passes no reward callback, so it does not pay even if its
  // profile has a reward.
  const bool pays = onReward && p.reward;
  const Reward reward{p.rewardType, static_cast<double>(p.rewardAmount)};
  // A reward time of zero or more runs on its own from the moment of showing and is not cancelled
  // by the close: with `rewardAfter` 3 and `closeAfter` 2 the reward arrives after onClosed. A
  // negative time ties the reward to the close instead.
  if (pays && p.rewardAfter >= 0)
    rt.Post(owner, p.rewardAfter, kSource, std::string(name) + " reward earned", [self, onReward, reward] {
      if (!self->destroyed_) onReward(reward);
    }, unitId_);
  // Runs once per show, when AdScreen finishes. The closing entry is recorded even for a destroyed
  // ad; only the callbacks are held back.
  AdScreen::Current().Open({kSource, name, unitId_, p.closeAfter}, owner, [self, call, pays, onReward, reward, p] {
    Runtime& r = Runtime::Current();
    if (pays && p.rewardAfter < 0) {
      // The reward comes before the close, each its own callback.
      r.Record("callback", kSource, std::string(FormatName(self->format_)) + " reward earned", self->unitId_);
      if (!self->destroyed_) onReward(reward);
    }
    r.Record("callback", kSource, std::string(FormatName(self->format_)) + " closed", self->unitId_);
    call(self->callbacks.onClosed);
  });
}

void InterstitialAd::Load(const std::string& unitId, const AdRequest&, Receiver owner, LoadCallback done) {
  LoadFullScreen<InterstitialAd>(Format::Interstitial, unitId, std::move(owner), std::move(done));
}
void InterstitialAd::Show() { Present(nullptr); }

void RewardedAd::Load(const std::string& unitId, const AdRequest&, Receiver owner, LoadCallback done) {
  LoadFullScreen<RewardedAd>(Format::Rewarded, unitId, std::move(owner), std::move(done));
}
void RewardedAd::Show(std::function<void(const Reward&)> onReward) {
  // An empty callback would read as an ad that does not pay. The no-op keeps the reward step and
  // its log entry for a caller that does not listen.
  if (!onReward) onReward = [](const Reward&) {};
  Present(std::move(onReward));
}

void AppOpenAd::Load(const std::string& unitId, const AdRequest&, Receiver owner, LoadCallback done) {
  LoadFullScreen<AppOpenAd>(Format::AppOpen, unitId, std::move(owner), std::move(done));
}
void AppOpenAd::Show() { Present(nullptr); }

// ------------------------------------------------------------------ banners

BannerView::BannerView(std::string unitId, BannerSize size, AdPosition position, Receiver owner)
    : unitId_(std::move(unitId)), size_(size), position_(position), owner_(std::move(owner)) {}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, BannerSize size, AdPosition position, Receiver owner) {
  auto b = std::make_shared<BannerView>(std::move(unitId), size, position, std::move(owner));
  Runtime::Current().RecordCall(kSource, "CreateBanner", b->unitId_);
  StateOf().banners.push_back(b);
  return b;
}

std::string BannerView::responseInfo() const { return "Test adapter; unit " + unitId_; }

void BannerView::LoadAd(const AdRequest&) {
  Runtime& rt = Runtime::Current();
  rt.RecordCall(kSource, "Load banner", unitId_);
  const FormatProfile p = rt.profile().Format(kSource, "banner");
  // Weak, unlike in Present: a pending load does not keep the banner alive, and if the game has
  // dropped it the result is ignored.
  std::weak_ptr<BannerView> weak = weak_from_this();
  if (p.fill) {
    rt.Post(owner_, p.loadDelay, kSource, "banner loaded", [weak] {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      self->loaded_ = true;
      self->Draw();
      // The handler may hide or destroy the banner, so both flags are read again before each later
      // callback. A banner hidden before its load finishes gets onLoaded but neither impression
      // nor payment.
      if (self->onLoaded) self->onLoaded();
      // A loaded banner is on show: its impression and what it earned.
      if (!self->destroyed_ && self->visible_ && self->onImpression) self->onImpression();
      if (!self->destroyed_ && self->visible_ && self->onPaid) self->onPaid(kTestAdValue);
    }, unitId_);
  } else {
    AdError e{p.errorCode, p.errorText};
    rt.Post(owner_, p.loadDelay, kSource, "banner failed to load", [weak, e] {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      // A failed reload clears the flag set by an earlier success, and Draw then brings the strip
      // into line before the handler runs.
      self->loaded_ = false;
      self->Draw();
      if (self->onLoadFailed) self->onLoadFailed(e);
    }, ErrorDetail(unitId_, e));
  }
}

void BannerView::Show() {
  Runtime::Current().RecordCall(kSource, "Show banner", unitId_);
  // May come before the load has finished; the delivery calls Draw again once `loaded_` is set.
  visible_ = true;
  Draw();
}

void BannerView::Hide() {
  Runtime::Current().RecordCall(kSource, "Hide banner", unitId_);
  visible_ = false;
  Draw();
}

void BannerView::Destroy() {
  if (destroyed_) return;
  Runtime::Current().RecordCall(kSource, "Destroy banner", unitId_);
  // Set before Draw, which works from the banner's current flags.
  destroyed_ = true;
  Draw();
}

// Called after every change of a flag and able to run repeatedly, since SetStrip ignores a state
// that already holds. The anchor gives the place on the screen, x to the right and y upwards, so
// TopRight is (1, 1). The strip is keyed by network and unit, so views of the same unit address
// the same strip.
void BannerView::Draw() {
  engine::Vec2 anchor{0.5f, 0.5f};
  switch (position_) {
    case AdPosition::Top: anchor = {0.5f, 1}; break;
    case AdPosition::Bottom: anchor = {0.5f, 0}; break;
    case AdPosition::TopLeft: anchor = {0, 1}; break;
    case AdPosition::TopRight: anchor = {1, 1}; break;
    case AdPosition::BottomLeft: anchor = {0, 0}; break;
    case AdPosition::BottomRight: anchor = {1, 0}; break;
    case AdPosition::Center: break;
  }
  // Sizes are in canvas pixels; a size other than the two named gets 320 by 50.
  const engine::Vec2 size = size_ == BannerSize::MediumRectangle ? engine::Vec2{300, 250}
                            : size_ == BannerSize::LargeBanner   ? engine::Vec2{320, 100}
                                                                 : engine::Vec2{320, 50};
  AdScreen::Current().SetStrip(std::string(kSource) + " " + unitId_, visible(), "AdMob banner stand-in", anchor, size);
}

// Drops expired and destroyed entries from the shared list first, then returns the visible banners
// in the order they were created. The returned pointers are owning, so they keep those banners
// alive while the caller holds them.
std::vector<std::shared_ptr<BannerView>> VisibleBanners() {
  State& s = StateOf();
  std::erase_if(s.banners, [](const std::weak_ptr<BannerView>& w) {
    auto b = w.lock();
    return !b || b->destroyed();
  });
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : s.banners)
    if (auto b = w.lock(); b && b->visible()) out.push_back(b);
  return out;
}

}  // namespace sdk::admob
