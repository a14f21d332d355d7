/*
 * Builds and takes down the test advertisement panel and the banner strips, and tells the opener
 * when its advertisement has closed. Open stores the show, its callback and its receiver, queues
 * the timed close and builds the panel. The timer, a click, Escape and a second Open all end in
 * Finish, which clears that state and reports the close once. Strips live apart from this in a map
 * by key and are not affected when an advertisement opens or closes.
 */
#include "sdk/ad_screen.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sdk {

namespace {
constexpr int kTopmost = 32000;  // above every canvas of the game

engine::GameObject* Stretched(const std::string& name, engine::Transform* parent, engine::Vec2 anchorMin,
                              engine::Vec2 anchorMax) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {0, 0};
  return go;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                    std::string text, int size, engine::Color color) {
  engine::GameObject* go = Stretched(name, parent, anchorMin, anchorMax);
  auto* t = go->AddComponent<engine::Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->color = color;
  t->raycastTarget = false;
  return t;
}
}  // namespace

AdScreen::AdScreen(engine::World& world) : world_(world) {}

// The subsystem is created on first use, so each world has its own screen, count and strips.
AdScreen& AdScreen::Of(engine::World& world) {
  if (AdScreen* s = world.GetSubsystem<AdScreen>()) return *s;
  return *world.AddSubsystem<AdScreen>(world);
}

AdScreen& AdScreen::Current() { return Of(engine::World::Current()); }

engine::GameObject* AdScreen::panel() const { return panel_.get(); }

void AdScreen::Open(AdShow show, Receiver receiver, std::function<void()> closed) {
  // The earlier advertisement must be finished before the fields below are overwritten, or its
  // callback and timer id would be lost. Its close report is queued, so it does not run inside
  // this call.
  if (showing_) Close();
  Runtime& rt = Runtime::Of(world_);
  show_ = std::move(show);
  showing_ = true;
  ++shownCount_;
  closed_ = std::move(closed);
  receiver_ = std::make_unique<Receiver>(receiver);
  timer_ = 0;
  // A negative time queues nothing and leaves `timer_` at 0, which Finish reads as no timer to
  // cancel. Zero still goes through the queue.
  if (show_.closeAfter >= 0)
    timer_ = rt.Post(receiver, show_.closeAfter, show_.network, "AdScreenTimeUp", [this] { Finish(true); }, show_.format);
  BuildPanel();
}

void AdScreen::BuildPanel() {
  using engine::Color;
  engine::GameObject* root = engine::GameObject::Create("Test Advertisement");
  world_.DontDestroyOnLoad(root);
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kTopmost;
  root->AddComponent<engine::FocusGroup>();  // takes Escape before the game's own menus
  engine::GameObject* back = Stretched("Panel", root->transform(), {0, 0}, {1, 1});
  auto* image = back->AddComponent<engine::Image>();
  image->color = Color{0.06f, 0.08f, 0.14f, 1.0f};
  back->AddComponent<AdScreenPanel>();
  engine::GameObject* band = Stretched("Band", back->transform(), {0.1f, 0.42f}, {0.9f, 0.74f});
  band->AddComponent<engine::Image>()->color = Color{0.95f, 0.78f, 0.18f, 1.0f};
  // The band, like the labels, gives up its raycasts so that a press on it reaches the panel
  // behind, which carries the AdScreenPanel that handles it.
  band->GetComponent<engine::Image>()->raycastTarget = false;
  Label("Title", band->transform(), {0, 0}, {1, 1}, "TEST ADVERTISEMENT", 56, Color{0.06f, 0.08f, 0.14f, 1.0f});
  Label("What", back->transform(), {0.05f, 0.28f}, {0.95f, 0.38f}, show_.network + " " + show_.format + " stand-in", 26,
        Color::White());
  Label("Hint", back->transform(), {0.05f, 0.12f}, {0.95f, 0.2f}, "Click or press Escape to close", 20,
        Color{0.75f, 0.78f, 0.85f, 1.0f});
  panel_ = root;
}

void AdScreen::SetStrip(const std::string& key, bool shown, const std::string& label, engine::Vec2 anchor,
                        engine::Vec2 size) {
  using engine::Color;
  auto it = strips_.find(key);
  // A strip counts as up only while its object still exists. If the object has gone, showing the
  // key again builds a new one and replaces the stale entry.
  const bool up = it != strips_.end() && it->second;
  // Nothing is redrawn for a strip already up, so a new label, anchor or size takes effect only
  // after it has been taken down and shown again.
  if (shown == up) return;
  if (!shown) {
    world_.Destroy(it->second.get());
    strips_.erase(it);
    return;
  }
  engine::GameObject* root = engine::GameObject::Create("Test Banner " + key);
  world_.DontDestroyOnLoad(root);
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>()->sortingOrder = kTopmost - 1;
  engine::GameObject* strip = Stretched("Strip", root->transform(), anchor, anchor);
  auto* rt = strip->GetComponent<engine::RectTransform>();
  // Using the anchor as the pivot keeps the strip inside the screen edge it is placed on: with
  // anchor (0.5, 0) and size 320 by 50 it is centred, rests on the bottom edge and reaches 50
  // pixels up.
  rt->pivot = anchor;
  rt->sizeDelta = size;
  auto* image = strip->AddComponent<engine::Image>();
  image->color = Color{0.95f, 0.78f, 0.18f, 1.0f};
  image->raycastTarget = false;
  Label("Title", strip->transform(), {0, 0.45f}, {1, 1}, "TEST BANNER", 20, Color{0.06f, 0.08f, 0.14f, 1.0f});
  Label("What", strip->transform(), {0, 0}, {1, 0.45f}, label, 12, Color{0.06f, 0.08f, 0.14f, 1.0f});
  strips_[key] = root;
}

engine::GameObject* AdScreen::strip(const std::string& key) const {
  auto it = strips_.find(key);
  return it == strips_.end() ? nullptr : it->second.get();
}

void AdScreen::Close() { Finish(false); }

// Does nothing unless an advertisement is showing, so a click and Escape in the same frame report
// one close. `show_` is left in place, because the queued report still reads its network and
// format.
void AdScreen::Finish(bool now) {
  if (!showing_) return;
  Runtime& rt = Runtime::Of(world_);
  if (timer_) rt.Cancel(timer_);
  timer_ = 0;
  showing_ = false;
  if (panel_) world_.Destroy(panel_.get());
  panel_.Reset();
  // The callback and receiver are moved to locals and the members emptied before anything is
  // called, so the callback may itself call Open without its new state being wiped here.
  std::function<void()> closed = std::move(closed_);
  closed_ = nullptr;
  Receiver receiver = receiver_ ? *receiver_ : Receiver(std::weak_ptr<void>());
  receiver_.reset();
  if (!closed) return;
  // From the queue's own delivery the close reports at once; asked by a caller, it is queued.
  if (now) {
    // This path skips the queue, so whether the receiver is still alive has to be tested here.
    if (receiver.alive()) closed();
  } else {
    rt.Post(receiver, 0, show_.network, "AdScreenClosed", std::move(closed), show_.format);
  }
}

void AdScreenPanel::Reflect(engine::TypeBuilder<AdScreenPanel>&) {}

void AdScreenPanel::OnPointerDown(const engine::UiPointerEvent&) {
  Runtime::Current().Record("input", "AdScreen", "clicked");
  AdScreen::Current().Close();
}

void AdScreenPanel::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  Runtime::Current().Record("input", "AdScreen", "Escape");
  AdScreen::Current().Close();
}

void RegisterSdkTypes() { engine::TypeRegistry::Get().Register<AdScreenPanel>("AdScreenPanel"); }

}  // namespace sdk
