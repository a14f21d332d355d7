#pragma once
// UiSystem: the world's user interface. It lays out every canvas, routes pointers to the
// controls, and hands the renderer the frame's quads (it installs the UI draw provider).
// Created on first use by UiSystem::Of (a Canvas does so when enabled).
//
// Pointer routing, once per frame: a pointer that goes down is captured by the control it
// landed on (the topmost raycast-target graphic under it, handled by a PointerHandler on that
// object or its nearest ancestor; a control without any Graphic is hit by its own rect).
// Every later move and the release of that pointer go to the same control, so several
// fingers work at once (a joystick steered by one while another presses a button).
// A graphic without a handler still stops the pointer: a panel shields what lies beneath it.
// A pointer missing from the list it was in last frame counts as canceled.
//
// Each frame BeginFrame routes the world's input pointers (InputSystem::pointers(): the mouse
// while a button is held, then fingers). Tests that route by hand with RoutePointers and also
// step the world call SetPointerSource(nullptr) first, or feed fingers through the InputSystem.
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Canvas;

class UiSystem : public Subsystem {
 public:
  static UiSystem& Of(World& world);

  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The screen the UI is laid out for, pixels (default 960 × 540). The draw provider sets it
  // from the renderer's screen every drawn frame; headless runs and tests set it here.
  void SetScreenSize(int width, int height);  // sizes below 1 are ignored
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Routes one frame of pointers (positions in screen pixels, origin top-left).
  void RoutePointers(const std::vector<Pointer>& pointers);
  // Where BeginFrame takes each frame's pointers from (default: the world's input system);
  // an empty source makes BeginFrame route nothing.
  using PointerSource = std::function<std::vector<Pointer>()>;
  void SetPointerSource(PointerSource source) { pointerSource_ = std::move(source); }

  // Lays out every canvas for the current screen (RectTransform::rect() then holds the result).
  void Layout();
  // Lays out and appends this frame's quads; a positive out.screenWidth/Height sets the screen.
  void BuildDrawList(UiDrawList& out);
  // The control a pointer going down at `screenPixels` lands on (a non-interactable one
  // swallows it without being captured), or null when nothing takes pointers there.
  Component* HandlerAt(Vec2 screenPixels);

  // Whether on-screen controls (CanvasGroup::touchOnly) are drawn and take pointers: in touch
  // mode, or when a finger was the last thing to touch the game; a key, mouse button, wheel,
  // mouse move or pad input after it hides them again. Decided at the start of every frame,
  // before pointers are routed, so the touch that shows them also reaches them.
  bool touchControlsShown() const { return touchControlsShown_; }
  // Touch mode: on-screen controls always shown (the default on phones and tablets).
  void SetTouchMode(bool on) {
    touchMode_ = on;
    touchControlsShown_ = touchControlsShown_ || on;
  }
  bool touchMode() const { return touchMode_; }

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  void BeginFrame() override;

 private:
  struct Node {
    GameObject* go = nullptr;
    UiRect rect;    // canvas units, y up
    UiRect pixels;  // screen pixels, y down
    float scale = 1.0f;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
  };
  struct PointerState {
    Ref<Component> handler;  // empty: the pointer landed on nothing that takes it
    Vec2 lastPosition{0.0f};
  };

  void Visit(GameObject* go, const UiRect& parent, float scale, float alpha, bool blocks, bool isRoot);
  const Node* NodeOf(const GameObject* go);
  Component* Raycast(Vec2 screen);
  UiPointerEvent MakeEvent(const Node& node, int id, Vec2 screen, Vec2 previous) const;
  void Down(const Pointer& p);
  void Drag(const Pointer& p, PointerState& state);
  void Up(int id, Vec2 position, bool canceled);
  PointerHandler* LiveHandler(const PointerState& state);

  World* world_;
  int screenWidth_ = 960;
  int screenHeight_ = 540;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Node> nodes_;
  std::unordered_map<const GameObject*, size_t> nodeIndex_;
  std::map<int, PointerState> pointers_;
  std::set<int> lost_;  // dropped for going missing; ignored until they begin again
  PointerSource pointerSource_;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  bool touchMode_ = true;
#else
  bool touchMode_ = false;
#endif
  bool touchControlsShown_ = touchMode_;
  uint64_t fontResetsSeen_ = 0;
};

}  // namespace engine
