/*
 * Lists the bindings of one input context as rows and lets the player replace a binding by
 * pressing a new control. Rebuild reads the context's slots and makes a row for each, while
 * Refresh only rewrites texts and colours. A click on a row's button goes to StartRebind, which
 * sets waiting_; Update then watches for the press, applies and saves it, or cancels. waiting_
 * holds an index into slots_, so it is cleared before the slots are read anew.
 */
#include "game/hud/controls_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/rect_transform.h"

namespace game {
using namespace engine;

namespace {

const char* ContextTitle(const std::string& context) {
  if (context == "foot") return "CONTROLS - ON FOOT";
  if (context == "car") return "CONTROLS - IN A VEHICLE";
  if (context == "menu") return "CONTROLS - MENUS";
  return "CONTROLS";
}

const Color kPlain{0.9f, 0.93f, 0.97f, 1};
const Color kConflict{1, 0.35f, 0.3f, 1};
const Color kWaiting{1, 0.82f, 0.3f, 1};

// Gives null when the row has no such child or the child holds no text, so callers test the result
// and a row may lack a column.
Text* ChildText(GameObject* row, const char* child) {
  Transform* t = row->transform()->Find(child);
  return t ? t->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
}

}  // namespace

void ControlsScreen::Reflect(TypeBuilder<ControlsScreen>& t) {
  t.base<Behaviour>()
      .field("panel", &ControlsScreen::panel)
      .field("rowTemplate", &ControlsScreen::rowTemplate)
      .field("list", &ControlsScreen::list)
      .field("contextTitle", &ControlsScreen::contextTitle)
      .field("status", &ControlsScreen::status)
      .field("rowHeight", &ControlsScreen::rowHeight)
      .field("context", &ControlsScreen::context)
      .field("onClose", &ControlsScreen::onClose)
      .field("openButton", &ControlsScreen::openButton)
      .method("Open", &ControlsScreen::Open)
      .method("Close", &ControlsScreen::Close)
      .method("ShowContext", &ControlsScreen::ShowContext)
      .method("NextContext", &ControlsScreen::NextContext)
      .method("PreviousContext", &ControlsScreen::PreviousContext)
      .method("RestoreDefaults", &ControlsScreen::RestoreDefaults);
}

// The template stays hidden and serves only as the source for Instantiate; Rebuild activates each
// copy.
void ControlsScreen::Awake() {
  if (rowTemplate) rowTemplate->SetActive(false);
  if (panel) panel->SetActive(false);
}

bool ControlsScreen::isOpen() const { return panel && panel->activeSelf(); }

void ControlsScreen::Open() {
  if (panel) panel->SetActive(true);
  waiting_.reset();
  RestFocus(false);
  Rebuild();
}

void ControlsScreen::Close() {
  waiting_.reset();
  RestFocus(false);
  if (panel) panel->SetActive(false);
  onClose.Invoke();
}

// A wait points at a row of the old context, so it is dropped before the rows are replaced. Update
// gives the focus back later.
void ControlsScreen::ShowContext(std::string name) {
  context = std::move(name);
  waiting_.reset();
  Rebuild();
}

void ControlsScreen::NextContext() {
  const auto& contexts = InputSystem::Of(world()).bindings().current().contexts();
  if (contexts.empty()) return;
  auto it = std::find_if(contexts.begin(), contexts.end(), [&](const InputContext& c) { return c.name == context; });
  // Steps forward with wrap-around: with three contexts, index 2 goes to (2 + 1) % 3 = 0. An
  // unknown context name starts at the first.
  size_t i = it == contexts.end() ? 0 : (static_cast<size_t>(it - contexts.begin()) + 1) % contexts.size();
  ShowContext(contexts[i].name);
}

void ControlsScreen::PreviousContext() {
  const auto& contexts = InputSystem::Of(world()).bindings().current().contexts();
  if (contexts.empty()) return;
  auto it = std::find_if(contexts.begin(), contexts.end(), [&](const InputContext& c) { return c.name == context; });
  size_t at = it == contexts.end() ? 0 : static_cast<size_t>(it - contexts.begin());
  // The size is added before subtracting because the index is unsigned: at 0 of three, (0 + 3 - 1)
  // % 3 = 2, the last one.
  ShowContext(contexts[(at + contexts.size() - 1) % contexts.size()].name);
}

void ControlsScreen::RestoreDefaults() {
  InputSystem& input = InputSystem::Of(world());
  waiting_.reset();
  input.bindings().RestoreDefaults();
  input.ApplyBindings();
  input.SaveBindings();
  Refresh();
}

void ControlsScreen::StartRebind(int row, BindingDevice device) {
  if (row < 0 || static_cast<size_t>(row) >= slots_.size()) return;
  waiting_ = Waiting{static_cast<size_t>(row), device};
  // Update ignores presses in this frame, so the click or button that started the wait is not
  // taken as the new binding.
  startedWaitFrame_ = world().time().frameCount;
  RestFocus(true);
  Refresh();
}

// The flag is the opposite of the group's enabled state: true switches focus handling off so that
// a press meant for a binding does not also move the focus. The group is touched only when its
// state has to change.
void ControlsScreen::RestFocus(bool rest) {
  FocusGroup* group = panel ? panel->GetComponent<FocusGroup>() : nullptr;
  if (group && group->enabled() == rest) group->SetEnabled(!rest);
}

std::string ControlsScreen::LabelText(size_t row) const {
  if (row >= slots_.size()) return "";
  const InputBindings& b = InputSystem::Of(world()).bindings();
  auto label = [&](const BindingSlot& s) { return b.current().Label(SlotLabel(s)); };
  std::string text = label(slots_[row]);
  auto conflicts = b.ConflictsWith(context, slots_[row]);
  // The first conflict opens the bracket and later ones follow a comma, giving for example "Jump
  // (also Crouch, Sprint)".
  for (size_t i = 0; i < conflicts.size(); ++i) text += (i == 0 ? "  (also " : ", ") + label(conflicts[i]);
  if (!conflicts.empty()) text += ")";
  return text;
}

std::string ControlsScreen::BindingText(size_t row, BindingDevice device) const {
  if (row >= slots_.size()) return "";
  if (waiting_ && waiting_->row == row && waiting_->device == device) return "press...";
  const InputBindings& b = InputSystem::Of(world()).bindings();
  std::vector<std::string> names;
  auto add = [&](const InputControl& c) {
    std::string n = ControlDisplayName(c);
    // Two controls may share a display name; it is listed once.
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
  };
  for (const auto& c : b.Controls(slots_[row], device)) add(c);
  // An axis's sticks, mouse and wheel stay as shipped; they are shown after its keys and buttons.
  if (slots_[row].part != BindingPart::Button)
    if (const AxisBinding* axis = b.current().FindAxis(slots_[row].name))
      for (const auto& c : axis->analog)
        if (device == BindingDevice::Pad ? c.kind == InputControl::Kind::GamepadAxis
                                         : c.kind == InputControl::Kind::MouseAxis)
          add(c);
  // Names are joined as in "W / Up"; a slot with nothing bound on this device shows a dash.
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : " / ") + n;
  return text.empty() ? "-" : text;
}

void ControlsScreen::Rebuild() {
  for (auto& r : rows_)
    if (r) Destroy(r.get());
  rows_.clear();
  // Slots are read before the rows are made, since row i is filled from slot i and StartRebind
  // checks its index against this list.
  slots_ = InputSystem::Of(world()).bindings().Slots(context);
  if (rowTemplate && list) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      GameObject* row = Instantiate(rowTemplate.get(), list->transform());
      if (!row) continue;
      row->SetActive(true);
      // Rows are stacked downwards: with a rowHeight of 40, row 3 sits at y = -120.
      if (auto* rt = row->GetComponent<RectTransform>()) rt->anchoredPosition.y = -rowHeight * static_cast<float>(i);
      const int index = static_cast<int>(i);
      for (auto [child, device] : {std::pair{"Key", BindingDevice::Keyboard}, std::pair{"Pad", BindingDevice::Pad}}) {
        Transform* t = row->transform()->Find(child);
        Button* button = t ? t->gameObject()->GetComponent<Button>() : nullptr;
        // Index and device are copied into the listener because it runs long after the loop has
        // ended. The device needs its own initialiser, as a structured binding could not be
        // captured by name before C++20.
        if (button) button->onClick.AddListener([this, index, device = device] { StartRebind(index, device); });
      }
      rows_.emplace_back(row);
    }
  }
  Refresh();
}

void ControlsScreen::Refresh() {
  if (contextTitle) contextTitle->text = ContextTitle(context);
  if (status) {
    const InputMap& map = InputSystem::Of(world()).bindings().current();
    const bool pad = waiting_ && waiting_->device == BindingDevice::Pad;
    // The pad's B is offered as a way out only for a key wait; during a pad wait it is itself a
    // button that can be bound.
    status->text = waiting_ ? std::string("Press ") + (pad ? "a pad button" : "a key or mouse button") + " for " +
                                  map.Label(SlotLabel(slots_[waiting_->row])) +
                                  (pad ? " (Escape cancels)" : " (Escape or pad B cancels)")
                            : "Click a binding to change it.";
  }
  const InputBindings& b = InputSystem::Of(world()).bindings();
  for (size_t i = 0; i < rows_.size(); ++i) {
    GameObject* row = rows_[i].get();
    if (!row) continue;
    bool conflict = !b.ConflictsWith(context, slots_[i]).empty();
    if (Text* label = ChildText(row, "Label")) {
      label->text = LabelText(i);
      label->color = conflict ? kConflict : kPlain;
    }
    for (auto [child, device] : {std::pair{"Key", BindingDevice::Keyboard}, std::pair{"Pad", BindingDevice::Pad}}) {
      if (Text* text = ChildText(row, child)) {
        text->text = BindingText(i, device);
        bool mine = waiting_ && waiting_->row == i && waiting_->device == device;
        text->color = mine ? kWaiting : kPlain;
      }
    }
  }
}

void ControlsScreen::Update() {
  InputSystem& input = InputSystem::Of(world());
  // An empty openButton means no button opens the screen, and a name missing from the map is not
  // queried.
  const bool openPressed = !openButton.empty() && input.map().FindButton(openButton) && input.GetButtonDown(openButton);
  if (!isOpen()) {
    if (openPressed) Open();
    return;
  }
  const long frame = world().time().frameCount;
  if (waiting_) {
    if (startedWaitFrame_ == frame) return;
    std::optional<InputControl> pressed = input.PressedControl();
    // A key wait also ends on the pad's Cancel: a pad has no Escape.
    auto padCancel = [&] {
      const ButtonBinding* cancel = input.map().FindButton("Cancel");
      if (!pressed || waiting_->device != BindingDevice::Keyboard || !OfDevice(*pressed, BindingDevice::Pad) || !cancel)
        return false;
      // Compares kind and code with each control of "Cancel", so the cancelling button follows the
      // current map and is not fixed to B.
      return std::any_of(cancel->controls.begin(), cancel->controls.end(), [&](const InputControl& c) {
        return c.kind == pressed->kind && c.code == pressed->code;
      });
    };
    // Tested before the press is taken as a binding, so Escape cancels and cannot be bound here.
    if (input.GetKeyDown(KeyCode::Escape) || padCancel()) {
      // Without this the cancelling press, still held, could go on to act as "Cancel" and close
      // the screen.
      if (pressed) input.named().IgnoreUntilReleased(*pressed);
      waiting_.reset();
      endedWaitFrame_ = frame;
      Refresh();
      return;
    }
    // A press on the other device is passed over and the wait goes on.
    if (!pressed || !OfDevice(*pressed, waiting_->device)) return;
    // Copied first, because the row number is gone once waiting_ is reset.
    const BindingSlot slot = slots_[waiting_->row];
    waiting_.reset();
    endedWaitFrame_ = frame;
    // The new binding is stored, then applied to the live input, and only then is the held control
    // muted and the one changed name saved.
    input.bindings().Rebind(slot, *pressed);
    input.ApplyBindings();
    input.named().IgnoreUntilReleased(*pressed);  // the press that was taken does not also act
    input.SaveBinding(slot.name);
    Refresh();
    return;
  }
  if (endedWaitFrame_ == frame) return;
  // The branches that end a wait return before this point, so focus handling comes back in a later
  // Update and does not see the press that ended it.
  RestFocus(false);
  // The open button also closes the screen, so it works as a toggle.
  if (openPressed || (input.map().FindButton("Cancel") && input.GetButtonDown("Cancel"))) Close();
}

}  // namespace game
