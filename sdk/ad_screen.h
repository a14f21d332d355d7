#pragma once
// sdk::AdScreen: the full-screen test advertisement of the ad-network stand-ins. While an ad is
// shown, a windowed run draws a panel plainly marked "TEST ADVERTISEMENT" over everything; it
// closes after the profile's close time (unscaled) or, in a windowed run, on a click or Escape.
// Headless runs draw nothing and close after the close time. One ad is shown at a time: opening
// another while one is up closes the first.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "sdk/runtime.h"

namespace sdk {

struct AdShow {
  std::string network;  // "AdMob", "AppLovin"
  std::string format;   // "interstitial", "rewarded", ...
  std::string unitId;
  float closeAfter = 2;  // seconds of unscaled time; negative: until clicked or Escape
};

class AdScreen : public engine::Subsystem {
 public:
  explicit AdScreen(engine::World& world);
  static AdScreen& Of(engine::World& world);
  static AdScreen& Current();

  // Shows the advertisement; `closed` runs on the runtime's queue for `receiver` when it closes.
  void Open(AdShow show, Receiver receiver, std::function<void()> closed);
  // Closes the shown advertisement, as a click does; nothing when none is shown.
  void Close();
  bool showing() const { return showing_; }
  const AdShow& current() const { return show_; }
  long shownCount() const { return shownCount_; }  // advertisements opened in this world

  void BeginFrame() override;  // a click or Escape closes the shown advertisement
  void Animate(float dt) override;  // draws it (windowed runs)

 private:
  void Finish(bool now);
  engine::World& world_;
  AdShow show_;
  bool showing_ = false;
  uint64_t timer_ = 0;  // the queued close after closeAfter
  std::function<void()> closed_;
  std::unique_ptr<Receiver> receiver_;
  long shownCount_ = 0;
  long openedFrame_ = -1;
};

}  // namespace sdk
