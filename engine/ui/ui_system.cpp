#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

static UiSystem* g_drawing = nullptr;  // the system whose draw provider is installed

UiSystem& UiSystem::Of(World& world) {
  auto* s = world.GetSubsystem<UiSystem>();
  if (s) return *s;
  // Subsystems begin their frames in the order they were added: input first, so that the
  // pointers routed here are this frame's.
  InputSystem::Of(world);
  return *world.AddSubsystem<UiSystem>(world);
}

static PointerHandler* AsHandler(Component* c);

UiSystem::UiSystem(World& world) : world_(&world) {
  FollowSettings();
  pointerSource_ = [this] { return InputSystem::Of(*world_).pointers(); };
  // The input system was made first (Of) and goes first when the world ends, so it never asks
  // a UI that is gone.
  if (auto* input = world.GetSubsystem<InputSystem>()) {
    input->SetMouseClaimTest([this](Vec2 screen) {
      // The press itself may just have put the on-screen controls away.
      UpdateTouchControls();
      PointerHandler* h = AsHandler(HandlerAt(screen));
      return h && h->ClaimsMouseClicks();
    });
  }
  g_drawing = this;
  SetUiDrawProvider([this](UiDrawList& out) { BuildDrawList(out); });
}

UiSystem::~UiSystem() {
  if (g_drawing == this) {
    SetUiDrawProvider({});
    g_drawing = nullptr;
  }
}

void UiSystem::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) return;
  screenWidth_ = width;
  screenHeight_ = height;
}

void UiSystem::AddCanvas(Canvas* canvas) {
  Ref<Canvas> ref(canvas);
  if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

void UiSystem::SetUiScale(float scale) {
  if (std::isnan(scale)) return;
  uiScale_ = std::clamp(scale, kMinUiScale, kMaxUiScale);
}

void UiSystem::FollowSettings() {
  const SettingsStore& settings = PlayerPrefs::Settings();
  if (settings.version() == settingsVersion_) return;
  settingsVersion_ = settings.version();
  SetUiScale(static_cast<float>(settings.GetNumber(kUiScaleKey, 1.0)));
}

// Without a desktop mapping (a broken input file) the on-screen controls are the only way to play.
void UiSystem::UpdateTouchControls() {
  if (auto* input = world_->GetSubsystem<InputSystem>()) {
    const UsedInput used = input->devices().lastUsed();
    const bool noDesktopMapping = input->map().axes().empty() && input->map().buttons().empty();
    touchControlsShown_ = touchMode_ || used == UsedInput::Touch || noDesktopMapping;
  }
}

void UiSystem::BeginFrame() {
  labels_.clear();  // last frame's
  FollowSettings();
  // On-screen controls follow what the game is played with, before this frame's pointers
  // are routed to them.
  UpdateTouchControls();
  // ---- Pointer input: the one place the UI takes the frame's pointers. ----
  if (pointerSource_) RoutePointers(pointerSource_());
  else LayOutIfChanged();
  // ---- Keyboard and pad, only while a menu that takes them is shown. Its Submit and
  // Cancel are the menu's: the play beneath does not also get them (pad A is Submit and Jump).
  if (sawFocusGroup_) {
    const NavigationInput nav = ReadNavigation();
    Navigate(nav);
    if (auto* input = world_->GetSubsystem<InputSystem>()) {
      if (nav.submit) input->ConsumeButtonPress("Submit");
      if (nav.cancel) input->ConsumeButtonPress("Cancel");
    }
  }
}

// ------------------------------------------------------------------ layout

static bool HasCanvasAbove(const GameObject& go) {
  for (Transform* t = go.transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return true;
  return false;
}

std::vector<Canvas*> UiSystem::RootCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& c : canvases_)
    if (c->isActiveAndEnabled() && !HasCanvasAbove(*c->gameObject())) roots.push_back(c.get());
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

// Walks what the last layout laid out: nothing when the objects, their components or their
// children are no longer the same, else the hash of every value they show. Objects that are
// shown now but were not are children of laid-out objects, so they change the children.
std::optional<uint64_t> UiSystem::StateOfUi() {
  std::vector<Canvas*> roots = RootCanvases();
  if (roots.size() != layoutRoots_.size()) return std::nullopt;
  UiStateHash h;
  h.Add(screenWidth_);
  h.Add(screenHeight_);
  h.Add(touchControlsShown_);
  for (size_t i = 0; i < roots.size(); ++i) {
    if (roots[i]->GetInstanceID() != layoutRoots_[i]) return std::nullopt;
    h.Add(roots[i]->ComputeScaleFactor(screenWidth_, screenHeight_, uiScale_));
  }
  for (const Watched& w : watched_) {
    const GameObject* go = w.go.get();
    if (!go) return std::nullopt;
    const auto& components = go->components();
    if (components.size() != w.components.size()) return std::nullopt;
    for (size_t i = 0; i < components.size(); ++i) {
      const Component& c = *components[i];
      if (c.GetInstanceID() != w.components[i].first) return std::nullopt;
      h.Add(c.enabledSelf());
      h.Add(c.IsDestroying());
      if (const UiStateSource* s = w.components[i].second) s->HashUiState(h);
    }
    const std::vector<Transform*>& children = go->transform()->children();
    h.Add(children.size());
    for (const Transform* child : children) {
      h.Add(child->gameObject()->GetInstanceID());
      h.Add(child->gameObject()->activeSelf());
    }
  }
  return h.value();
}

bool UiSystem::LayOutIfChanged() {
  if (laidOut_ && StateOfUi() == layoutState_) return false;
  Layout();
  return true;
}

void UiSystem::Layout() {
  sawFocusGroup_ = false;
  nodes_.clear();
  nodeIndex_.clear();
  watched_.clear();
  layoutRoots_.clear();
  for (Canvas* c : RootCanvases()) {
    layoutRoots_.push_back(c->GetInstanceID());
    float scale = c->ComputeScaleFactor(screenWidth_, screenHeight_, uiScale_);
    c->scaleFactor_ = scale;
    UiRect root{{0.0f, 0.0f}, {static_cast<float>(screenWidth_) / scale, static_cast<float>(screenHeight_) / scale}};
    Visit(c->gameObject(), root, scale, 1.0f, true, true);
  }
  ++layoutCount_;
  laidOut_ = true;
  quadsValid_ = false;
  // Taken after the pass: the sliders have just placed their fills and handles.
  layoutState_ = StateOfUi().value_or(0);
}

void UiSystem::Visit(GameObject* go, const UiRect& parent, float scale, float alpha, bool blocks, bool isRoot) {
  if (!go->activeInHierarchy()) return;
  RectTransform* rt = go->GetComponent<RectTransform>();
  UiRect rect = isRoot || !rt ? parent : rt->ComputeRect(parent);
  if (rt) rt->rect_ = rect;

  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) {
      alpha = 1.0f;
      blocks = true;
    }
    alpha *= g->alpha();
    blocks = blocks && g->blocksRaycasts;
    if (g->touchOnly && !touchControlsShown_) {
      alpha = 0.0f;
      blocks = false;
    }
  }
  // The slider places its fill and handle (its descendants) before they are laid out.
  for (Slider* s : go->GetComponents<Slider>())
    if (s->enabled()) s->UpdateVisuals();

  if (!sawFocusGroup_)
    if (FocusGroup* g = go->GetComponent<FocusGroup>(); g && g->enabled()) sawFocusGroup_ = true;

  Node n;
  n.go = go;
  n.rect = rect;
  n.scale = scale;
  n.alpha = alpha;
  n.blocksRaycasts = blocks;
  float h = static_cast<float>(screenHeight_);
  n.pixels.min = {rect.min.x * scale, h - rect.max.y * scale};
  n.pixels.max = {rect.max.x * scale, h - rect.min.y * scale};
  nodeIndex_[go] = nodes_.size();
  nodes_.push_back(n);
  Watched& w = watched_.emplace_back();
  w.go = Ref<GameObject>(go);
  for (const auto& c : go->components())
    w.components.emplace_back(c->GetInstanceID(), dynamic_cast<const UiStateSource*>(c.get()));

  // Copy: the list of children is not ours to hold across calls.
  std::vector<Transform*> children = go->transform()->children();
  for (Transform* child : children) Visit(child->gameObject(), rect, scale, alpha, blocks, false);
}

const UiSystem::Node* UiSystem::NodeOf(const GameObject* go) {
  auto it = nodeIndex_.find(go);
  return it == nodeIndex_.end() ? nullptr : &nodes_[it->second];
}

// ------------------------------------------------------------------ drawing

void UiSystem::BuildDrawList(UiDrawList& out) {
  if (out.screenWidth > 0 && out.screenHeight > 0) SetScreenSize(out.screenWidth, out.screenHeight);
  out.screenWidth = screenWidth_;
  out.screenHeight = screenHeight_;
  LayOutIfChanged();
  // A glyph atlas cleared since the quads were built (it ran full) leaves them stale too.
  Font* font = quadsHaveText_ ? Font::Default() : nullptr;
  if (!quadsValid_ || (font && font->resetCount() != fontResetsSeen_)) BuildQuads();
  const size_t first = out.quads.size();
  out.quads.insert(out.quads.end(), quads_.begin(), quads_.end());
  AppendFocusFrame(out.quads);  // the focus moves without a new layout
  if (labels_.empty()) return;
  Font* labelFont = Font::Default();
  if (!labelFont) return;
  auto appendLabels = [&] {
    for (const UiLabel& label : labels_) {
      TextLayout layout;
      layout.pixelSize = label.fontSize;
      AppendTextQuads(*labelFont, label.text, layout, label.pixels, label.color, out.quads);
    }
  };
  const uint64_t resets = labelFont->resetCount();
  appendLabels();
  // The labels filled the atlas and it was cleared: every glyph quad of the frame is stale.
  if (labelFont->resetCount() != resets) {
    out.quads.resize(first);
    fontResetsSeen_ = labelFont->resetCount();
    BuildQuads();
    out.quads.insert(out.quads.end(), quads_.begin(), quads_.end());
    AppendFocusFrame(out.quads);
    appendLabels();
  }
}

void UiSystem::DrawLabel(const UiRect& pixels, std::string text, Color color, int fontSize) {
  labels_.push_back({pixels, std::move(text), color, fontSize});
}

void DrawLabel(const UiRect& pixels, std::string text, Color color, int fontSize) {
  UiSystem::Of(World::Current()).DrawLabel(pixels, std::move(text), color, fontSize);
}

void UiSystem::BuildQuads() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    quads_.clear();
    std::unordered_map<const Graphic*, Color> tints;
    for (const Node& n : nodes_)
      for (Selectable* s : n.go->GetComponents<Selectable>())
        if (s->enabled())
          if (Graphic* g = s->ResolvedTarget()) tints[g] = s->CurrentTint();
    bool sawText = false;
    for (const Node& n : nodes_) {
      for (Graphic* g : n.go->GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        UiDrawContext ctx;
        ctx.pixels = n.pixels;
        ctx.scale = n.scale;
        auto it = tints.find(g);
        ctx.multiply = it == tints.end() ? Color::White() : it->second;
        ctx.multiply.a *= n.alpha;
        if (ctx.multiply.a <= 0.0f) continue;
        sawText = sawText || dynamic_cast<Text*>(g) != nullptr;
        g->BuildQuads(ctx, quads_);
      }
    }
    quadsValid_ = true;
    quadsHaveText_ = sawText;
    // A glyph atlas that ran full mid-frame was cleared: quads built before are stale.
    Font* font = sawText ? Font::Default() : nullptr;
    if (!font || font->resetCount() == fontResetsSeen_) break;
    fontResetsSeen_ = font->resetCount();
  }
}

// ------------------------------------------------------------------ pointers

static PointerHandler* AsHandler(Component* c) {
  if (!c || !c->isActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

static Component* FirstHandler(const GameObject& go) {
  for (const auto& c : go.components())
    if (!c->IsDestroying() && AsHandler(c.get())) return c.get();
  return nullptr;
}

Component* UiSystem::Raycast(Vec2 screen) {
  for (size_t i = nodes_.size(); i-- > 0;) {
    const Node& n = nodes_[i];
    if (!n.blocksRaycasts || !n.pixels.Contains(screen)) continue;
    bool hasGraphic = false, hit = false;
    for (Graphic* g : n.go->GetComponents<Graphic>()) {
      hasGraphic = true;
      hit = hit || (g->enabled() && g->raycastTarget);
    }
    if (!hasGraphic) hit = FirstHandler(*n.go) != nullptr;
    if (!hit) continue;
    // The nearest handler on this object or above it, within the UI.
    for (Transform* t = n.go->transform(); t; t = t->parent()) {
      GameObject* go = t->gameObject();
      if (!NodeOf(go)) break;
      if (Component* h = FirstHandler(*go)) return h;
    }
    return nullptr;  // caught by a plain graphic
  }
  return nullptr;
}

Component* UiSystem::HandlerAt(Vec2 screenPixels) {
  LayOutIfChanged();
  return Raycast(screenPixels);
}

UiPointerEvent UiSystem::MakeEvent(const Node& node, int id, Vec2 screen, Vec2 previous) const {
  float h = static_cast<float>(screenHeight_);
  auto toCanvas = [&](Vec2 p) { return Vec2(p.x / node.scale, (h - p.y) / node.scale); };
  UiPointerEvent e;
  e.pointerId = id;
  e.screenPosition = screen;
  e.position = toCanvas(screen);
  e.delta = e.position - toCanvas(previous);
  e.rect = node.rect;
  return e;
}

PointerHandler* UiSystem::LiveHandler(const PointerState& state) {
  Component* c = state.handler.get();
  if (!c || c->IsDestroying()) return nullptr;
  return AsHandler(c);
}

void UiSystem::Down(const Pointer& p) {
  PointerState& state = pointers_[p.id];
  state.lastPosition = p.position;
  state.handler.Reset();
  Component* c = Raycast(p.position);
  PointerHandler* h = AsHandler(c);
  if (!h || !h->AcceptsPointers()) return;  // landed on nothing, or swallowed by a refusing control
  const Node* n = NodeOf(c->gameObject());
  if (!n) return;
  state.handler = Ref<Component>(c);
  if (auto* s = dynamic_cast<Selectable*>(c)) SetFocus(s);
  UiPointerEvent e = MakeEvent(*n, p.id, p.position, p.position);
  h->OnPointerDown(e);  // may run game code
  LayOutIfChanged();
}

void UiSystem::Drag(const Pointer& p, PointerState& state) {
  Vec2 previous = state.lastPosition;
  state.lastPosition = p.position;
  if (p.position == previous) return;
  PointerHandler* h = LiveHandler(state);
  if (!h) return;
  Component* c = state.handler.get();
  if (const Node* n = NodeOf(c->gameObject())) h->OnDrag(MakeEvent(*n, p.id, p.position, previous));
}

void UiSystem::Up(int id, Vec2 position, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState state = it->second;
  pointers_.erase(it);
  PointerHandler* h = LiveHandler(state);
  if (!h) return;
  Component* c = state.handler.get();
  const Node* n = NodeOf(c->gameObject());
  if (!n) return;
  UiPointerEvent e = MakeEvent(*n, id, position, state.lastPosition);
  bool inside = n->pixels.Contains(position);
  h->OnPointerUp(e, inside, canceled);  // may run game code (a click)
  LayOutIfChanged();  // the click may have changed the UI under the remaining pointers
}

void UiSystem::RoutePointers(const std::vector<Pointer>& pointers) {
  LayOutIfChanged();
  // Handlers that are gone or switched off lose their pointers (their OnDisable reset them).
  for (auto& [id, state] : pointers_)
    if (state.handler && !LiveHandler(state)) state.handler.Reset();
  for (auto& [id, state] : pointers_)
    if (PointerHandler* h = LiveHandler(state)) h->OnRouteBegin();

  // Pointers we were following that are not reported any more were lost.
  std::set<int> present;
  for (const Pointer& p : pointers) present.insert(p.id);
  std::vector<int> lost;
  for (auto& [id, state] : pointers_)
    if (!present.count(id)) lost.push_back(id);
  for (int id : lost) {
    Up(id, pointers_[id].lastPosition, true);
    lost_.insert(id);
  }

  for (const Pointer& p : pointers) {
    if (p.phase == PointerPhase::Began) lost_.erase(p.id);
    if (lost_.count(p.id)) {
      if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled) lost_.erase(p.id);
      continue;  // the rest of a pointer we already let go
    }
    auto it = pointers_.find(p.id);
    bool known = it != pointers_.end();
    switch (p.phase) {
      case PointerPhase::Began:
        if (known) Up(p.id, it->second.lastPosition, true);  // its end was never reported
        Down(p);
        break;
      case PointerPhase::Moved:
      case PointerPhase::Stationary:
        if (known) Drag(p, it->second);
        else pointers_[p.id].lastPosition = p.position;  // already down before we looked: follow, capture nothing
        break;
      case PointerPhase::Ended:
        if (!known) Down(p);  // down and up within one frame: a tap
        else Drag(p, it->second);
        Up(p.id, p.position, false);
        break;
      case PointerPhase::Canceled:
        if (known) Up(p.id, p.position, true);
        break;
    }
  }
}

}  // namespace engine
