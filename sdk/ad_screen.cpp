#include "sdk/ad_screen.h"

#include <utility>

namespace sdk {

AdScreen::AdScreen(engine::World& world) : world_(world) {}

AdScreen& AdScreen::Of(engine::World& world) {
  if (AdScreen* s = world.GetSubsystem<AdScreen>()) return *s;
  return *world.AddSubsystem<AdScreen>(world);
}

AdScreen& AdScreen::Current() { return Of(engine::World::Current()); }

void AdScreen::Open(AdShow show, Receiver receiver, std::function<void()> closed) {
  if (showing_) Close();
  Runtime& rt = Runtime::Of(world_);
  show_ = std::move(show);
  showing_ = true;
  ++shownCount_;
  openedFrame_ = world_.time().frameCount;
  closed_ = std::move(closed);
  receiver_ = std::make_unique<Receiver>(receiver);
  timer_ = 0;
  if (show_.closeAfter >= 0)
    timer_ = rt.Post(receiver, show_.closeAfter, show_.network, "AdScreenTimeUp", [this] { Finish(true); }, show_.format);
}

void AdScreen::Close() { Finish(false); }

void AdScreen::Finish(bool now) {
  if (!showing_) return;
  Runtime& rt = Runtime::Of(world_);
  if (timer_) rt.Cancel(timer_);
  timer_ = 0;
  showing_ = false;
  std::function<void()> closed = std::move(closed_);
  closed_ = nullptr;
  Receiver receiver = receiver_ ? *receiver_ : Receiver(std::weak_ptr<void>());
  receiver_.reset();
  if (!closed) return;
  // From the queue's own delivery the close reports at once; asked by a caller, it is queued.
  if (now) {
    if (receiver.alive()) closed();
  } else {
    rt.Post(receiver, 0, show_.network, "AdScreenClosed", std::move(closed), show_.format);
  }
}

void AdScreen::BeginFrame() {}
void AdScreen::Animate(float) {}

}  // namespace sdk
