/*
 * Edits one copy of the input mapping, current_, and keeps a second, defaults_, to compare with
 * and restore from. The slot methods reach a control list through List(), which points straight
 * into current_, so an edit there takes effect at once. The text methods look a name up
 * themselves, and SetText() reads back what Text() writes. Both maps hold the same names, since
 * the methods here change control lists and never add or remove a name; several lookups rely on
 * that.
 */
#include "engine/input/input_bindings.h"

#include <algorithm>
#include <utility>

#include "engine/data/content.h"

namespace engine {
namespace {

// Scale is left out, so Rebind() setting it to 1 does not by itself make a binding differ from its
// default. The same axis with another `inverted` is a different control.
bool SameControl(const InputControl& a, const InputControl& b) {
  return a.kind == b.kind && a.code == b.code && a.inverted == b.inverted;
}

std::string Join(const std::vector<InputControl>& controls) {
  std::string out;
  for (const auto& c : controls) {
    if (!out.empty()) out += ' ';
    out += ControlName(c);
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<InputControl> ParseList(std::string_view text, const std::string& where) {
  std::vector<InputControl> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Trailing spaces leave i and j both at the end, which is no word.
    if (j > i) {
      std::string_view word = text.substr(i, j - i);
      auto c = ParseControl(word);
      if (!c) throw DataError(where + ": unknown control '" + std::string(word) + "'");
      if (c->kind == InputControl::Kind::MouseAxis)
        throw DataError(where + ": '" + std::string(word) + "' is not a key or a button");
      out.push_back(*c);
    }
    i = j;
  }
  return out;
}

// Digital use of a control: a pad trigger or stick counts as held past half way.
bool Bindable(const InputControl& c) { return c.kind != InputControl::Kind::MouseAxis; }

}  // namespace

std::string SlotLabel(const BindingSlot& slot) {
  switch (slot.part) {
    case BindingPart::Button: return slot.name;
    case BindingPart::Negative: return slot.name + " -";
    case BindingPart::Positive: return slot.name + " +";
  }
  return slot.name;
}

// Mouse buttons count as keyboard, and any pad axis as pad, sticks included. A mouse axis belongs
// to neither, so erasing by device leaves it in place.
bool OfDevice(const InputControl& c, BindingDevice device) {
  bool keyboard = c.kind == InputControl::Kind::Key || c.kind == InputControl::Kind::MouseButton;
  bool pad = c.kind == InputControl::Kind::GamepadButton || c.kind == InputControl::Kind::GamepadAxis;
  return device == BindingDevice::Keyboard ? keyboard : pad;
}

// Copies from defaults_, not from the parameter, which has been moved from by then; this needs
// defaults_ declared before current_.
InputBindings::InputBindings(InputMap defaults) : defaults_(std::move(defaults)), current_(defaults_) {}

std::vector<InputControl>* InputBindings::List(const BindingSlot& slot) {
  return const_cast<std::vector<InputControl>*>(std::as_const(*this).List(slot));
}

// Null when no button, or for the other parts no axis, has the name. The pointer goes stale when
// current_ is replaced, as RestoreDefaults() does.
const std::vector<InputControl>* InputBindings::List(const BindingSlot& slot) const {
  if (slot.part == BindingPart::Button) {
    const ButtonBinding* b = current_.FindButton(slot.name);
    return b ? &b->controls : nullptr;
  }
  const AxisBinding* a = current_.FindAxis(slot.name);
  if (!a) return nullptr;
  return slot.part == BindingPart::Negative ? &a->negative : &a->positive;
}

std::vector<BindingSlot> InputBindings::Slots(std::string_view context) const {
  std::vector<BindingSlot> out;
  for (const auto& c : current_.contexts()) {
    if (c.name != context) continue;
    for (const auto& name : c.names) {
      if (current_.FindButton(name)) {
        out.push_back({name, BindingPart::Button});
      } else if (const AxisBinding* d = defaults_.FindAxis(name)) {
        // An axis of sticks or mouse alone has no keys to rebind.
        if (d->negative.empty() && d->positive.empty()) continue;
        // Decided by the defaults, so an axis whose keys were all unbound keeps its two rows and
        // can be bound again.
        out.push_back({name, BindingPart::Negative});
        out.push_back({name, BindingPart::Positive});
      }
    }
  }
  return out;
}

std::vector<InputControl> InputBindings::Controls(const BindingSlot& slot, BindingDevice device) const {
  std::vector<InputControl> out;
  if (const auto* list = List(slot))
    for (const auto& c : *list)
      if (OfDevice(c, device)) out.push_back(c);
  return out;
}

void InputBindings::Rebind(const BindingSlot& slot, InputControl control) {
  auto* list = List(slot);
  if (!list || !Bindable(control)) return;
  // Mouse axes were refused above, so what is not keyboard must be pad.
  BindingDevice device = OfDevice(control, BindingDevice::Keyboard) ? BindingDevice::Keyboard : BindingDevice::Pad;
  control.scale = 1;
  std::erase_if(*list, [&](const InputControl& c) { return OfDevice(c, device); });
  // Keyboard controls first, as the shipped mapping lists them.
  auto at = device == BindingDevice::Keyboard ? list->begin() : list->end();
  // The position is taken after the erase, which invalidates earlier iterators. With "Space PadA",
  // LeftArrow gives "LeftArrow PadA" and PadB gives "Space PadB".
  list->insert(at, control);
}

void InputBindings::Unbind(const BindingSlot& slot, BindingDevice device) {
  if (auto* list = List(slot)) std::erase_if(*list, [&](const InputControl& c) { return OfDevice(c, device); });
}

std::vector<BindingSlot> InputBindings::ConflictsWith(std::string_view context, const BindingSlot& slot) const {
  std::vector<BindingSlot> out;
  const auto* mine = List(slot);
  if (!mine) return out;
  for (const auto& other : Slots(context)) {
    // Compares name and part, so the two directions of one axis can conflict with each other.
    if (other == slot) continue;
    // Not null: Slots() gives only names found in one of the two maps, and both hold the same
    // names.
    const auto* theirs = List(other);
    bool shared = false;
    for (const auto& a : *mine)
      for (const auto& b : *theirs) shared = shared || SameControl(a, b);
    if (shared) out.push_back(other);
  }
  return out;
}

// The key contains the context, so moving a name to another context in the mapping changes where
// its binding is stored.
std::string InputBindings::StorageKey(std::string_view name) const {
  const InputContext* c = current_.HomeContext(name);
  return "bind." + (c ? c->name : std::string("other")) + "." + std::string(name);
}

// An axis with nothing bound gives "negative: ; positive: ", which SetText() reads as two empty
// lists. An unknown name gives the same empty text as an unbound button.
std::string InputBindings::Text(std::string_view name) const {
  if (const ButtonBinding* b = current_.FindButton(name)) return Join(b->controls);
  if (const AxisBinding* a = current_.FindAxis(name))
    return "negative: " + Join(a->negative) + "; positive: " + Join(a->positive);
  return "";
}

bool InputBindings::IsDefault(std::string_view name) const {
  auto same = [](const std::vector<InputControl>& a, const std::vector<InputControl>& b) {
    // Order counts: "A LeftArrow" differs from "LeftArrow A". Passing both ends makes lists of
    // different length unequal instead of reading past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameControl);
  };
  if (const ButtonBinding* b = current_.FindButton(name)) return same(b->controls, defaults_.FindButton(name)->controls);
  if (const AxisBinding* a = current_.FindAxis(name)) {
    const AxisBinding* d = defaults_.FindAxis(name);
    return same(a->negative, d->negative) && same(a->positive, d->positive);
  }
  return true;
}

void InputBindings::SetText(std::string_view name, std::string_view text) {
  const std::string where = "binding '" + std::string(name) + "'";
  if (ButtonBinding* b = current_.FindButton(name)) {
    b->controls = ParseList(text, where);
    return;
  }
  AxisBinding* a = current_.FindAxis(name);
  if (!a) throw DataError(where + ": no axis or button of that name");
  // Parsed into locals first, so an error in either direction leaves the axis as it was. A
  // direction the text does not mention ends up empty: "negative: A" clears positive.
  std::vector<InputControl> negative, positive;
  size_t start = 0;
  // In "negative: A; positive: D" the parts start at 0 and 12; the second ends at 24, so start
  // becomes 25 and the loop stops. Empty text makes one pass with an empty part.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = Trim(text.substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    size_t colon = part.find(':');
    // Without a colon the whole part is the label, so "negative" alone means an empty list.
    std::string_view label = colon == std::string_view::npos ? part : Trim(part.substr(0, colon));
    std::string_view rest = colon == std::string_view::npos ? std::string_view() : part.substr(colon + 1);
    if (label == "negative") negative = ParseList(rest, where);
    else if (label == "positive") positive = ParseList(rest, where);
    else throw DataError(where + ": expected \"negative: ...\" or \"positive: ...\", not '" + std::string(part) + "'");
  }
  a->negative = std::move(negative);
  a->positive = std::move(positive);
}

std::vector<std::string> InputBindings::Names() const {
  std::vector<std::string> out;
  for (const auto& b : current_.buttons()) out.push_back(b.name);
  for (const auto& a : current_.axes()) out.push_back(a.name);
  return out;
}

}  // namespace engine
