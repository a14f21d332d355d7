// UiSystem's keyboard and pad focus: which control of the topmost menu has the focus, how a
// move finds the next one, and the frame that shows it.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr float kRepeatDelay = 0.4f;   // seconds a direction is held before it repeats
constexpr float kRepeatEvery = 0.12f;  // seconds between repeats

// The root counts as under itself, so controls on the group's own object belong to the group.
bool IsUnder(const GameObject* go, const GameObject* root) {
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

FocusGroup* ShownGroup(const GameObject* go) {
  FocusGroup* g = go->GetComponent<FocusGroup>();
  return g && g->enabled() ? g : nullptr;
}

}  // namespace

// Searches from the last node, the one drawn on top, and returns nodes_.size() when no group is
// shown. GroupControls takes that value and answers with an empty list.
size_t UiSystem::TopGroupNode() const {
  for (size_t i = nodes_.size(); i-- > 0;)
    if (ShownGroup(nodes_[i].go)) return i;
  return nodes_.size();
}

std::vector<Selectable*> UiSystem::GroupControls(size_t groupNode) const {
  std::vector<Selectable*> out;
  if (groupNode >= nodes_.size()) return out;
  const GameObject* root = nodes_[groupNode].go;
  // Layout visits depth first: the group's objects follow it without a gap.
  for (size_t i = groupNode; i < nodes_.size() && IsUnder(nodes_[i].go, root); ++i)
    for (Selectable* s : nodes_[i].go->GetComponents<Selectable>())
      if (s->enabled() && s->IsInteractable() && nodes_[i].blocksRaycasts) out.push_back(s);
  return out;
}

// Brings focusGroup_ and focused_ in line with the last layout. It drops remembered focus of
// closed groups, swaps focus when the topmost group changed, then makes sure the focused control
// is still usable. Entry points call it before they rely on focused_, since a control may have
// been hidden or disabled since.
void UiSystem::SettleFocus() {
  const size_t top = TopGroupNode();
  FocusGroup* group = top < nodes_.size() ? ShownGroup(nodes_[top].go) : nullptr;

  // Groups that are no longer shown forget their focus; a covered group keeps it.
  std::erase_if(coveredFocus_, [&](const auto& entry) {
    FocusGroup* g = entry.first.get();
    return !g || !NodeOf(g->gameObject()) || !g->enabled();
  });
  if (group != focusGroup_.get()) {
    FocusGroup* before = focusGroup_.get();
    // The old group still has a node and is enabled, so it is merely covered: its focus is set
    // aside for its return. A closed group is not remembered and starts afresh.
    if (before && NodeOf(before->gameObject()) && before->enabled() && focused_)
      coveredFocus_.emplace_back(Ref<FocusGroup>(before), focused_);
    focused_.Reset();
    for (auto it = coveredFocus_.begin(); it != coveredFocus_.end(); ++it)
      if (it->first.get() == group) {
        // The entry moves back into focused_ and leaves the list, so a group is not stored twice
        // when it is covered again.
        focused_ = it->second;
        coveredFocus_.erase(it);
        break;
      }
    focusGroup_ = Ref<FocusGroup>(group);
  }
  if (!group) {
    focused_.Reset();
    return;
  }
  const std::vector<Selectable*> controls = GroupControls(top);
  auto has = [&](Selectable* s) { return s && std::find(controls.begin(), controls.end(), s) != controls.end(); };
  // A focus that is still among the controls stays. Otherwise firstSelected is tried, then the
  // first control in hierarchy order, and with no controls the focus is empty.
  if (has(focused_.get())) return;
  if (Selectable* first = group->firstSelected.get(); has(first))
    focused_ = Ref<Selectable>(first);
  else if (!controls.empty())
    focused_ = Ref<Selectable>(controls.front());
  else
    focused_.Reset();
}

bool UiSystem::cancelHandledThisFrame() const { return cancelFrame_ == world_->time().frameCount; }

FocusGroup* UiSystem::activeFocusGroup() {
  // Layout comes first because SettleFocus reads the nodes it produces.
  LayOutIfChanged();
  SettleFocus();
  return focusGroup_.get();
}

Selectable* UiSystem::focused() {
  LayOutIfChanged();
  SettleFocus();
  return focused_.get();
}

void UiSystem::SetFocus(Selectable* control) {
  SettleFocus();  // on the last layout: a pointer press calls it mid-routing
  const std::vector<Selectable*> controls = GroupControls(TopGroupNode());
  // A control outside the topmost group, or one that cannot be used now, is ignored and the focus
  // stays where it was.
  if (control && std::find(controls.begin(), controls.end(), control) != controls.end()) focused_ = Ref<Selectable>(control);
}

// Handles at most one action per call: cancel goes before submit, and submit before a move.
void UiSystem::Navigate(const NavigationInput& input) {
  LayOutIfChanged();
  SettleFocus();
  FocusGroup* group = focusGroup_.get();
  if (!group) return;
  if (input.cancel) {
    // Recorded before the calls run, so cancelHandledThisFrame() is already true inside them and
    // for the rest of the frame.
    cancelFrame_ = world_->time().frameCount;
    group->onCancel.Invoke();  // may close the group
    return;
  }
  Selectable* current = focused_.get();
  if (input.submit) {
    if (current) current->OnSubmit();
    return;
  }
  if (input.move == Vec2(0.0f) || !current) return;
  // The focused control gets the move first; if it uses it, the focus stays.
  if (current->OnNavigate(input.move)) return;
  if (group->listOrder && input.move.y != 0.0f) {
    const std::vector<Selectable*> controls = GroupControls(TopGroupNode());
    auto it = std::find(controls.begin(), controls.end(), current);
    if (it == controls.end()) return;
    const size_t n = controls.size(), at = static_cast<size_t>(it - controls.begin());
    // With three controls, down from index 2 gives 3 % 3 = 0 and up from index 0 gives (0 + 3 - 1)
    // % 3 = 2. Adding n first keeps the unsigned index from going below zero.
    focused_ = Ref<Selectable>(controls[input.move.y < 0 ? (at + 1) % n : (at + n - 1) % n]);
    return;
  }

  // The nearest control in the direction of the move, counting a sideways offset twice, so
  // that the next row of a column wins over a control far off to the side.
  const Node* from = NodeOf(current->gameObject());
  if (!from) return;
  // The length cannot be zero here, because an empty move returned earlier.
  const Vec2 dir = input.move / std::sqrt(input.move.x * input.move.x + input.move.y * input.move.y);
  const Vec2 c = from->rect.center();
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* s : GroupControls(TopGroupNode())) {
    if (s == current) continue;
    const Node* n = NodeOf(s->gameObject());
    if (!n) continue;
    const Vec2 v = n->rect.center() - c;
    const float along = v.x * dir.x + v.y * dir.y;
    // Skips controls behind the current one or level with it, leaving only those that lie more
    // than half a unit ahead.
    if (along <= 0.5f) continue;
    const Vec2 side = v - dir * along;
    // A control 40 ahead and straight in line scores 40; one 20 ahead but 30 aside scores 20 + 2 ×
    // 30 = 80 and loses. On equal scores the earlier one in hierarchy order stays.
    const float score = along + 2.0f * std::sqrt(side.x * side.x + side.y * side.y);
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) focused_ = Ref<Selectable>(best);
}

// Keeps the held direction and repeat timer between calls and takes a frame's time off the timer,
// so it is meant to run once per frame; a second call would hasten the repeats.
UiSystem::NavigationInput UiSystem::ReadNavigation() {
  NavigationInput out;
  InputSystem* input = world_->GetSubsystem<InputSystem>();
  if (!input) return out;
  const InputMap& map = input->map();
  auto axis = [&](const char* name) { return map.FindAxis(name) ? input->GetAxisRaw(name) : 0.0f; };
  auto button = [&](const char* name) { return map.FindButton(name) && input->GetButtonDown(name); };
  float x = axis("Horizontal"), y = axis("Vertical");
  // Keys and d-pad override the axes, and later lines win: left with right gives right, down with
  // up gives up.
  if (input->GetKey(KeyCode::LeftArrow) || input->GetGamepadButton(GamepadButton::DPadLeft)) x = -1;
  if (input->GetKey(KeyCode::RightArrow) || input->GetGamepadButton(GamepadButton::DPadRight)) x = 1;
  if (input->GetKey(KeyCode::DownArrow) || input->GetGamepadButton(GamepadButton::DPadDown)) y = -1;
  if (input->GetKey(KeyCode::UpArrow) || input->GetGamepadButton(GamepadButton::DPadUp)) y = 1;
  auto step = [](float v) { return v > 0.5f ? 1.0f : v < -0.5f ? -1.0f : 0.0f; };
  // One direction at a time, the vertical one first (menus are columns).
  Vec2 held = step(y) != 0.0f ? Vec2(0.0f, step(y)) : Vec2(step(x), 0.0f);
  if (held == Vec2(0.0f)) {
    heldMove_ = held;
  } else if (held != heldMove_) {
    // A new direction moves at once and then waits the longer delay before repeating.
    heldMove_ = held;
    repeatIn_ = kRepeatDelay;
    out.move = held;
  } else {
    repeatIn_ -= world_->time().unscaledDeltaTime;
    if (repeatIn_ <= 1e-4f) {  // frame times do not add up exactly
      // Carries the overshoot on to keep the pace: -0.01 becomes 0.11. After a long frame, -0.3 is
      // raised to 0, so missed repeats do not pile up.
      repeatIn_ = std::max(repeatIn_ + kRepeatEvery, 0.0f);
      out.move = held;
    }
  }
  out.submit = button("Submit");
  out.cancel = button("Cancel");
  return out;
}

void UiSystem::AppendFocusFrame(std::vector<UiQuad>& out) {
  if (!sawFocusGroup_) return;
  SettleFocus();
  Selectable* s = focused_.get();
  const Node* n = s ? NodeOf(s->gameObject()) : nullptr;
  if (!n || n->alpha <= 0.0f) return;
  const float w = focusFrameWidth;
  const UiRect& r = n->pixels;
  Color c = focusColor;
  c.a *= n->alpha;
  auto quad = [&](Vec2 a, Vec2 b) {
    UiQuad q;
    q.min = a;
    q.max = b;
    q.color = c;
    out.push_back(q);
  };
  // Top and bottom strips include the corners and the side strips stop between them, so a
  // translucent colour is not blended twice there.
  quad({r.min.x - w, r.min.y - w}, {r.max.x + w, r.min.y});  // top
  quad({r.min.x - w, r.max.y}, {r.max.x + w, r.max.y + w});  // bottom
  quad({r.min.x - w, r.min.y}, {r.min.x, r.max.y});          // left
  quad({r.max.x, r.min.y}, {r.max.x + w, r.max.y});          // right
}

}  // namespace engine
