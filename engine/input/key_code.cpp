/*
 * Translates between key codes, their text names and SDL scancodes, all from one constant table.
 * The table is laid out so that a key's enum value is also its index, which a compile-time check
 * enforces; looking up a name from a key is therefore a plain array access. Going from a name to a
 * key scans the table, while going from a scancode uses a reverse array built from it on the first
 * call. Unknown input gives an empty optional or None rather than an error.
 */
#include "engine/input/key_code.h"

#include <SDL_scancode.h>

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// One row of the table. The name is a string literal, so views of it handed to callers stay valid
// for the whole run.
struct KeyEntry {
  KeyCode key;
  const char* name;
  int scancode;
};

// A new key needs its row at the same position as its enumerator, or the build stops at the
// static_assert below. The None row has scancode 0 and holds index 0, so that A sits at 1.
constexpr KeyEntry kKeys[] = {
    {KeyCode::None, "None", 0},
    {KeyCode::A, "A", SDL_SCANCODE_A}, {KeyCode::B, "B", SDL_SCANCODE_B}, {KeyCode::C, "C", SDL_SCANCODE_C},
    {KeyCode::D, "D", SDL_SCANCODE_D}, {KeyCode::E, "E", SDL_SCANCODE_E}, {KeyCode::F, "F", SDL_SCANCODE_F},
    {KeyCode::G, "G", SDL_SCANCODE_G}, {KeyCode::H, "H", SDL_SCANCODE_H}, {KeyCode::I, "I", SDL_SCANCODE_I},
    {KeyCode::J, "J", SDL_SCANCODE_J}, {KeyCode::K, "K", SDL_SCANCODE_K}, {KeyCode::L, "L", SDL_SCANCODE_L},
    {KeyCode::M, "M", SDL_SCANCODE_M}, {KeyCode::N, "N", SDL_SCANCODE_N}, {KeyCode::O, "O", SDL_SCANCODE_O},
    {KeyCode::P, "P", SDL_SCANCODE_P}, {KeyCode::Q, "Q", SDL_SCANCODE_Q}, {KeyCode::R, "R", SDL_SCANCODE_R},
    {KeyCode::S, "S", SDL_SCANCODE_S}, {KeyCode::T, "T", SDL_SCANCODE_T}, {KeyCode::U, "U", SDL_SCANCODE_U},
    {KeyCode::V, "V", SDL_SCANCODE_V}, {KeyCode::W, "W", SDL_SCANCODE_W}, {KeyCode::X, "X", SDL_SCANCODE_X},
    {KeyCode::Y, "Y", SDL_SCANCODE_Y}, {KeyCode::Z, "Z", SDL_SCANCODE_Z},
    {KeyCode::Alpha0, "Alpha0", SDL_SCANCODE_0}, {KeyCode::Alpha1, "Alpha1", SDL_SCANCODE_1},
    {KeyCode::Alpha2, "Alpha2", SDL_SCANCODE_2}, {KeyCode::Alpha3, "Alpha3", SDL_SCANCODE_3},
    {KeyCode::Alpha4, "Alpha4", SDL_SCANCODE_4}, {KeyCode::Alpha5, "Alpha5", SDL_SCANCODE_5},
    {KeyCode::Alpha6, "Alpha6", SDL_SCANCODE_6}, {KeyCode::Alpha7, "Alpha7", SDL_SCANCODE_7},
    {KeyCode::Alpha8, "Alpha8", SDL_SCANCODE_8}, {KeyCode::Alpha9, "Alpha9", SDL_SCANCODE_9},
    {KeyCode::Space, "Space", SDL_SCANCODE_SPACE}, {KeyCode::Return, "Return", SDL_SCANCODE_RETURN},
    {KeyCode::Escape, "Escape", SDL_SCANCODE_ESCAPE}, {KeyCode::Tab, "Tab", SDL_SCANCODE_TAB},
    {KeyCode::Backspace, "Backspace", SDL_SCANCODE_BACKSPACE}, {KeyCode::Insert, "Insert", SDL_SCANCODE_INSERT},
    {KeyCode::Delete, "Delete", SDL_SCANCODE_DELETE}, {KeyCode::Home, "Home", SDL_SCANCODE_HOME},
    {KeyCode::End, "End", SDL_SCANCODE_END}, {KeyCode::PageUp, "PageUp", SDL_SCANCODE_PAGEUP},
    {KeyCode::PageDown, "PageDown", SDL_SCANCODE_PAGEDOWN},
    {KeyCode::UpArrow, "UpArrow", SDL_SCANCODE_UP}, {KeyCode::DownArrow, "DownArrow", SDL_SCANCODE_DOWN},
    {KeyCode::LeftArrow, "LeftArrow", SDL_SCANCODE_LEFT}, {KeyCode::RightArrow, "RightArrow", SDL_SCANCODE_RIGHT},
    {KeyCode::LeftShift, "LeftShift", SDL_SCANCODE_LSHIFT}, {KeyCode::RightShift, "RightShift", SDL_SCANCODE_RSHIFT},
    {KeyCode::LeftControl, "LeftControl", SDL_SCANCODE_LCTRL},
    {KeyCode::RightControl, "RightControl", SDL_SCANCODE_RCTRL},
    {KeyCode::LeftAlt, "LeftAlt", SDL_SCANCODE_LALT}, {KeyCode::RightAlt, "RightAlt", SDL_SCANCODE_RALT},
    {KeyCode::F1, "F1", SDL_SCANCODE_F1}, {KeyCode::F2, "F2", SDL_SCANCODE_F2}, {KeyCode::F3, "F3", SDL_SCANCODE_F3},
    {KeyCode::F4, "F4", SDL_SCANCODE_F4}, {KeyCode::F5, "F5", SDL_SCANCODE_F5}, {KeyCode::F6, "F6", SDL_SCANCODE_F6},
    {KeyCode::F7, "F7", SDL_SCANCODE_F7}, {KeyCode::F8, "F8", SDL_SCANCODE_F8}, {KeyCode::F9, "F9", SDL_SCANCODE_F9},
    {KeyCode::F10, "F10", SDL_SCANCODE_F10}, {KeyCode::F11, "F11", SDL_SCANCODE_F11},
    {KeyCode::F12, "F12", SDL_SCANCODE_F12},
    {KeyCode::Minus, "Minus", SDL_SCANCODE_MINUS}, {KeyCode::Equals, "Equals", SDL_SCANCODE_EQUALS},
    {KeyCode::LeftBracket, "LeftBracket", SDL_SCANCODE_LEFTBRACKET},
    {KeyCode::RightBracket, "RightBracket", SDL_SCANCODE_RIGHTBRACKET},
    {KeyCode::Backslash, "Backslash", SDL_SCANCODE_BACKSLASH}, {KeyCode::Semicolon, "Semicolon", SDL_SCANCODE_SEMICOLON},
    {KeyCode::Quote, "Quote", SDL_SCANCODE_APOSTROPHE}, {KeyCode::Backquote, "Backquote", SDL_SCANCODE_GRAVE},
    {KeyCode::Comma, "Comma", SDL_SCANCODE_COMMA}, {KeyCode::Period, "Period", SDL_SCANCODE_PERIOD},
    {KeyCode::Slash, "Slash", SDL_SCANCODE_SLASH},
    {KeyCode::Keypad0, "Keypad0", SDL_SCANCODE_KP_0}, {KeyCode::Keypad1, "Keypad1", SDL_SCANCODE_KP_1},
    {KeyCode::Keypad2, "Keypad2", SDL_SCANCODE_KP_2}, {KeyCode::Keypad3, "Keypad3", SDL_SCANCODE_KP_3},
    {KeyCode::Keypad4, "Keypad4", SDL_SCANCODE_KP_4}, {KeyCode::Keypad5, "Keypad5", SDL_SCANCODE_KP_5},
    {KeyCode::Keypad6, "Keypad6", SDL_SCANCODE_KP_6}, {KeyCode::Keypad7, "Keypad7", SDL_SCANCODE_KP_7},
    {KeyCode::Keypad8, "Keypad8", SDL_SCANCODE_KP_8}, {KeyCode::Keypad9, "Keypad9", SDL_SCANCODE_KP_9},
    {KeyCode::KeypadEnter, "KeypadEnter", SDL_SCANCODE_KP_ENTER},
    {KeyCode::KeypadPlus, "KeypadPlus", SDL_SCANCODE_KP_PLUS},
    {KeyCode::KeypadMinus, "KeypadMinus", SDL_SCANCODE_KP_MINUS},
};
// Checks both position and length: the loop catches swapped or misplaced rows, and the final
// comparison catches rows missing at the end, which the loop alone would accept.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kKeys); ++i)
    if (static_cast<size_t>(kKeys[i].key) != i) return false;
  return std::size(kKeys) == static_cast<size_t>(KeyCode::Count);
}
static_assert(InEnumOrder(), "one entry per key, in the order of KeyCode");

// The casts to unsigned char matter because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold for non-ASCII bytes.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // A lone digit is shorthand for the top-row key, not the keypad one: "7" gives Alpha0 + 7, which
  // is Alpha7. This relies on Alpha0 to Alpha9 being consecutive in the enum.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  // None is skipped, so the text "None" yields nullopt just like an unknown or empty name, and a
  // returned key is always a real one.
  for (const auto& e : kKeys)
    if (e.key != KeyCode::None && SameIgnoringCase(name, e.name)) return e.key;
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  // Count itself is rejected here too, since it is one past the last row.
  if (i < 0 || i >= kKeyCodeCount) return "None";
  return kKeys[i].name;
}

KeyCode KeyCodeFromScancode(int scancode) {
  // Built once, on the first call; later calls are a single array read. Value-initialization fills
  // each slot with None (0), so scancodes without a row come out as None.
  static const std::array<KeyCode, SDL_NUM_SCANCODES> table = [] {
    std::array<KeyCode, SDL_NUM_SCANCODES> t{};
    for (const auto& e : kKeys)
      if (e.scancode > 0) t[e.scancode] = e.key;
    return t;
  }();
  // Guards the array index, as the scancode is a plain int from the caller.
  if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return KeyCode::None;
  return table[scancode];
}

}  // namespace engine
