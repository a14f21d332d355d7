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
// The UI is laid out again only when something it shows has changed since the last layout
// (ui_state.h): a field of a UI component, an object or component switched on or off, added or
// removed, the screen size, the on-screen controls shown or hidden. A text set to the text it
// already has is no change. Until then the rects and the quads of the last layout stand.
//
// Each frame BeginFrame routes the world's input pointers (InputSystem::pointers(): the mouse
// while a button is held, then fingers). Tests that route by hand with RoutePointers and also
// step the world call SetPointerSource(nullptr) first, or feed fingers through the InputSystem.
//
// Keyboard and pad (focus_group.h): after the pointers, while a FocusGroup is shown, BeginFrame
// reads the menu input (the arrows, the "Horizontal" and "Vertical" axes, the d-pad; a held
// direction repeats after 0.4 s every 0.12 s of real time, so it works while the game is
// paused; "Submit"; "Cancel") and hands it to Navigate. The focused control is drawn with a
// frame of focusColor on top of the UI. A pointer pressing a control gives it the focus.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_state.h"

namespace engine {

class Canvas;
class FocusGroup;
class Selectable;

// A label drawn for one frame (UiSystem::DrawLabel).
struct UiLabel {
  UiRect pixels;  // screen pixels from the top-left (min = top-left corner)
  std::string text;
  Color color = Color::White();
  int fontSize = 14;  // pixels
};

// The player's UI scale in the desktop settings: every canvas is drawn this much larger.
inline constexpr const char* kUiScaleKey = "ui.scale";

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

  // The player's UI scale, 0.5..2 (default 1): read from the settings when they change (at
  // the start of a frame); SetUiScale sets it for this world only, until they change again.
  float uiScale() const { return uiScale_; }
  void SetUiScale(float scale);  // clamped; NaN is ignored
  static constexpr float kMinUiScale = 0.5f, kMaxUiScale = 2.0f;

  // Routes one frame of pointers (positions in screen pixels, origin top-left).
  void RoutePointers(const std::vector<Pointer>& pointers);
  // Where BeginFrame takes each frame's pointers from (default: the world's input system);
  // an empty source makes BeginFrame route nothing.
  using PointerSource = std::function<std::vector<Pointer>()>;
  void SetPointerSource(PointerSource source) { pointerSource_ = std::move(source); }

  // Lays out every canvas for the current screen (RectTransform::rect() then holds the result).
  void Layout();
  // The same, but only when the UI changed since the last layout; true when it laid out.
  bool LayOutIfChanged();
  // How many layouts the UI has made.
  uint64_t layoutCount() const { return layoutCount_; }
  // Appends this frame's quads, laying out first when the UI changed (an unchanged UI hands
  // out the quads of the last layout again); a positive out.screenWidth/Height sets the screen.
  void BuildDrawList(UiDrawList& out);
  // The control a pointer going down at `screenPixels` lands on (a non-interactable one
  // swallows it without being captured), or null when nothing takes pointers there.
  Component* HandlerAt(Vec2 screenPixels);

  // Whether on-screen controls (CanvasGroup::touchOnly) are drawn and take pointers: in touch
  // mode, when a finger was the last thing to touch the game (a key, mouse button, wheel,
  // mouse move or pad input after it hides them again), or while the desktop mapping is empty
  // (its file could not be read), when they are the only way to play. Decided at the start of every frame,
  // before pointers are routed, so the touch that shows them also reaches them.
  bool touchControlsShown() const { return touchControlsShown_; }
  // Touch mode: on-screen controls always shown (the default on phones and tablets).
  void SetTouchMode(bool on) {
    touchMode_ = on;
    touchControlsShown_ = touchControlsShown_ || on;
  }
  bool touchMode() const { return touchMode_; }

  // ---- keyboard and pad focus
  struct NavigationInput {
    Vec2 move{0.0f};  // one step: (±1, 0) or (0, ±1), canvas directions (y up); 0: none
    bool submit = false;
    bool cancel = false;
  };
  // One frame of menu input: moves the focus, presses the focused control, or runs the
  // topmost group's onCancel. Lays the UI out first when it changed.
  void Navigate(const NavigationInput& input);
  // The topmost shown focus group and its focused control (both null without a shown group).
  // Valid for the last layout.
  FocusGroup* activeFocusGroup();
  Selectable* focused();
  // Gives the focus to an interactable control of the topmost group (others are ignored).
  void SetFocus(Selectable* control);
  // Whether a shown group took a Cancel this frame (so the same Escape is not also a pause).
  bool cancelHandledThisFrame() const;
  Color focusColor{1.0f, 0.82f, 0.25f, 1.0f};
  float focusFrameWidth = 3.0f;  // pixels

  // ---- immediate-mode labels
  // Draws `text` for this frame only, upper-left in `pixels` (screen pixels from the top-left,
  // not scaled by the UI scale), `fontSize` pixels high, over every canvas. The frame's labels
  // are forgotten when the next frame begins; until then every drawn frame shows them.
  void DrawLabel(const UiRect& pixels, std::string text, Color color, int fontSize = 14);
  const std::vector<UiLabel>& labels() const { return labels_; }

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

  void UpdateTouchControls();  // touchControlsShown_ from the input's last use
  std::vector<Canvas*> RootCanvases();
  // The hash of everything the UI shows (ui_state.h) for the current screen; none when what is
  // laid out is no longer the same.
  std::optional<uint64_t> StateOfUi();
  void Visit(GameObject* go, const UiRect& parent, float scale, float alpha, bool blocks, bool isRoot);
  void BuildQuads();  // the quads of the last layout, into quads_
  const Node* NodeOf(const GameObject* go);
  Component* Raycast(Vec2 screen);
  UiPointerEvent MakeEvent(const Node& node, int id, Vec2 screen, Vec2 previous) const;
  void Down(const Pointer& p);
  void Drag(const Pointer& p, PointerState& state);
  void Up(int id, Vec2 position, bool canceled);
  PointerHandler* LiveHandler(const PointerState& state);
  // Focus: the shown groups' controls, and the validation of the focus for the last layout.
  size_t TopGroupNode() const;  // index into nodes_, or nodes_.size()
  std::vector<Selectable*> GroupControls(size_t groupNode) const;
  void SettleFocus();
  NavigationInput ReadNavigation();
  void AppendFocusFrame(std::vector<UiQuad>& out);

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
  float uiScale_ = 1.0f;
  uint64_t settingsVersion_ = 0;
  void FollowSettings();

  bool sawFocusGroup_ = false;  // the last layout met a shown group
  Ref<FocusGroup> focusGroup_;
  Ref<Selectable> focused_;
  // The focus each covered group had, given back when the group on top of it closes.
  std::vector<std::pair<Ref<FocusGroup>, Ref<Selectable>>> coveredFocus_;
  long cancelFrame_ = -1;
  Vec2 heldMove_{0.0f};
  float repeatIn_ = 0.0f;
  // What the last layout laid out, object by object, for the change check: each object's
  // components (instance id, and what it shows if it is a UI component).
  struct Watched {
    Ref<GameObject> go;
    std::vector<std::pair<int64_t, const UiStateSource*>> components;
  };
  std::vector<Watched> watched_;
  std::vector<int64_t> layoutRoots_;  // the root canvases laid out, in order
  bool laidOut_ = false;
  uint64_t layoutState_ = 0;  // StateOfUi() right after the last layout
  uint64_t layoutCount_ = 0;
  std::vector<UiLabel> labels_;  // this frame's
  std::vector<UiQuad> quads_;  // the quads of the last layout, once built
  bool quadsValid_ = false;
  bool quadsHaveText_ = false;
};

// DrawLabel on the current world's UI.
void DrawLabel(const UiRect& pixels, std::string text, Color color, int fontSize = 14);

}  // namespace engine
