#pragma once
// sdk::AdScreen: the full-screen test advertisement of the ad-network stand-ins. While an ad is
// shown, a panel plainly marked "TEST ADVERTISEMENT" covers the screen over every other canvas
// (an object "Test Advertisement" kept across scene loads, with a canvas of the highest sorting
// order). It closes after the profile's close time (unscaled) or when the player clicks or
// touches it or presses Escape; the panel shields the game's UI beneath it, and its Escape is
// not also a pause. Headless runs build the same panel and draw nothing. One ad is shown at a
// time: opening another while one is up closes the first.
//
// Banners and medium rectangles on show are strips of their own ("Test Banner <network>
// <unit>"), plainly marked "TEST BANNER", at their position and size in canvas pixels, under the
// full-screen advertisement and over the game. They take no clicks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/pointer_handler.h"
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
  engine::GameObject* panel() const;               // the shown panel's root; null when none

  // A banner strip on show or taken down; `key` names it (network and unit), `anchor` places it
  // (0..1 across and up the screen, the strip's own matching point on it), `size` in pixels.
  void SetStrip(const std::string& key, bool shown, const std::string& label, engine::Vec2 anchor, engine::Vec2 size);
  engine::GameObject* strip(const std::string& key) const;  // null while not on show

 private:
  void Finish(bool now);
  void BuildPanel();
  engine::World& world_;
  AdShow show_;
  bool showing_ = false;
  uint64_t timer_ = 0;  // the queued close after closeAfter
  std::function<void()> closed_;
  std::unique_ptr<Receiver> receiver_;
  long shownCount_ = 0;
  engine::Ref<engine::GameObject> panel_;
  std::map<std::string, engine::Ref<engine::GameObject>> strips_;
};

// The panel's own component: a click, a touch or Escape closes the advertisement.
class AdScreenPanel : public engine::Behaviour, public engine::PointerHandler {
 public:
  static void Reflect(engine::TypeBuilder<AdScreenPanel>& t);
  void OnPointerDown(const engine::UiPointerEvent& e) override;
  void Update() override;
};

// Registers the stand-ins' components for data and reports.
void RegisterSdkTypes();

}  // namespace sdk
