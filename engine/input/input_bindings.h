#pragma once
// The player's own key and pad bindings on top of the shipped mapping: every named button and
// the two directions of every axis can be given another key (or mouse button) and another pad
// button, saved as text, shown with their conflicts within a context, and put back to the
// defaults. Sticks and mouse movement stay as shipped.
//
// Stored text of a binding: the control names separated by spaces, "Space PadA"; an axis names
// its directions, "negative: A LeftArrow; positive: D RightArrow". An empty text unbinds.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_map.h"

namespace engine {

enum class BindingPart { Button, Negative, Positive };
enum class BindingDevice { Keyboard, Pad };  // keys and mouse buttons; pad buttons and triggers

// One row of the controls screen: a button, or one direction of an axis.
struct BindingSlot {
  std::string name;
  BindingPart part = BindingPart::Button;
  bool operator==(const BindingSlot&) const = default;
};

std::string SlotLabel(const BindingSlot& slot);  // "Jump", "Horizontal -", "Horizontal +"
bool OfDevice(const InputControl& control, BindingDevice device);

class InputBindings {
 public:
  InputBindings() = default;
  explicit InputBindings(InputMap defaults);

  const InputMap& defaults() const { return defaults_; }
  const InputMap& current() const { return current_; }

  // The rows of a context, in its order; a button gives one row, an axis with keys or pad
  // buttons two (an axis of sticks or mouse alone has none). Empty for an unknown context.
  std::vector<BindingSlot> Slots(std::string_view context) const;
  // The slot's controls of one device, in order.
  std::vector<InputControl> Controls(const BindingSlot& slot, BindingDevice device) const;
  // Replaces the slot's controls of the control's device by that one control.
  void Rebind(const BindingSlot& slot, InputControl control);
  // Removes the slot's controls of one device.
  void Unbind(const BindingSlot& slot, BindingDevice device);
  void RestoreDefaults() { current_ = defaults_; }

  // The other rows of `context` that share a control with `slot`.
  std::vector<BindingSlot> ConflictsWith(std::string_view context, const BindingSlot& slot) const;

  // "bind.<context>.<name>", with the first context that lists the name ("bind.other.<name>"
  // for a name in none).
  std::string StorageKey(std::string_view name) const;
  std::string Text(std::string_view name) const;  // the current binding as stored
  bool IsDefault(std::string_view name) const;
  // Takes a stored binding; throws DataError naming what it cannot read and changes nothing.
  void SetText(std::string_view name, std::string_view text);
  // Every named button and axis, buttons first.
  std::vector<std::string> Names() const;

 private:
  std::vector<InputControl>* List(const BindingSlot& slot);
  const std::vector<InputControl>* List(const BindingSlot& slot) const;

  InputMap defaults_;
  InputMap current_;
};

}  // namespace engine
