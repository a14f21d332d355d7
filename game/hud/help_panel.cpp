/*
 * Opens and closes a panel that lists the controls, keeps the play held while it is open, and puts
 * the player's rebound controls into its two text columns. Show rewrites the columns, activates
 * the panel and takes one menu hold from the GameManager; Hide and OnDestroy give that hold back
 * through holder_. The shipped texts are copied on the first Show, so later rewrites start from
 * them and not from an earlier rewrite.
 */
#include "game/hud/help_panel.h"

#include <algorithm>
#include <sstream>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"

namespace game {
using namespace engine;

void HelpPanel::Reflect(TypeBuilder<HelpPanel>& t) {
  t.base<Behaviour>()
      .field("panel", &HelpPanel::panel)
      .field("toggleButton", &HelpPanel::toggleButton)
      .field("keysColumn", &HelpPanel::keysColumn)
      .field("padColumn", &HelpPanel::padColumn)
      .field("rowNames", &HelpPanel::rowNames)
      .method("Toggle", &HelpPanel::Toggle)
      .method("Show", &HelpPanel::Show)
      .method("Hide", &HelpPanel::Hide);
}

bool HelpPanel::isShown() const { return panel && panel->activeSelf(); }

namespace {

// getline yields no part after a final separator, so an empty one is added to keep the parts in
// step with rowNames: "a\n" gives "a" and "", while an empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) out.push_back(part);
  if (!text.empty() && text.back() == by) out.emplace_back();
  return out;
}

// The player's controls of one device for the names of a line, as the controls screen names them.
std::string Controls(const InputBindings& b, const std::vector<std::string>& names, BindingDevice device) {
  std::vector<std::string> shown;
  for (const std::string& name : names) {
    std::vector<BindingSlot> slots;
    // A name may be a button, an axis or both; one that is neither adds nothing to the line.
    if (b.current().FindButton(name)) slots.push_back({name, BindingPart::Button});
    if (b.current().FindAxis(name)) slots.insert(slots.end(), {{name, BindingPart::Negative}, {name, BindingPart::Positive}});
    for (const BindingSlot& slot : slots)
      for (const InputControl& c : b.Controls(slot, device)) {
        // A control bound to several slots is listed once, at the place where it was first met.
        std::string n = ControlDisplayName(c);
        if (std::find(shown.begin(), shown.end(), n) == shown.end()) shown.push_back(std::move(n));
      }
  }
  std::string text;
  for (const std::string& n : shown) text += (text.empty() ? "" : " / ") + n;
  return text.empty() ? "-" : text;
}

}  // namespace

void HelpPanel::ShowPlayersBindings() {
  // Copied once only: after a rewrite the columns may hold the player's controls, and copying
  // those would lose the shipped words for a row that is set back to default.
  if (!keptShipped_) {
    shippedKeys_ = keysColumn ? keysColumn->text : "";
    shippedPad_ = padColumn ? padColumn->text : "";
    keptShipped_ = true;
  }
  const InputBindings& b = InputSystem::Of(world()).bindings();
  for (auto [column, shipped, device] : {std::tuple{keysColumn.get(), &shippedKeys_, BindingDevice::Keyboard},
                                         std::tuple{padColumn.get(), &shippedPad_, BindingDevice::Pad}}) {
    if (!column) continue;
    std::vector<std::string> lines = Split(*shipped, '\n');
    // Lines and names pair by index; lines past the end of rowNames keep their shipped words.
    for (size_t i = 0; i < lines.size() && i < rowNames.size(); ++i) {
      std::vector<std::string> names;
      for (std::string& n : Split(rowNames[i], ','))
        if (!n.empty()) names.push_back(std::move(n));
      // With no names any_of is false and the line stays as shipped. One rebound name replaces the
      // whole line, and in both columns, since IsDefault is not asked per device.
      const bool changed = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return !b.IsDefault(n); });
      if (changed) lines[i] = Controls(b, names, device);
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    column->text = text;
  }
}

void HelpPanel::Show() {
  if (!panel) return;
  ShowPlayersBindings();
  panel->SetActive(true);
  // A second Show while the panel is open must not take a second hold, because Hide gives back
  // just one.
  if (!holder_)
    if (GameManager* manager = GameManager::Instance()) {
      manager->HoldForMenu();
      holder_ = Ref<GameManager>(manager);
    }
}

void HelpPanel::Hide() {
  if (panel) panel->SetActive(false);
  // The release goes to the manager that was held. Without an earlier Show holder_ is empty and
  // nothing is released, which is why Awake can call Hide.
  if (GameManager* manager = holder_.get()) manager->ReleaseForMenu();
  holder_.Reset();
}

void HelpPanel::OnDestroy() {
  if (GameManager* manager = holder_.get()) manager->ReleaseForMenu();
  holder_.Reset();
}

void HelpPanel::Toggle() {
  if (isShown())
    Hide();
  else
    Show();
}

void HelpPanel::Awake() { Hide(); }

void HelpPanel::Update() {
  // The on-screen layer also hears the desktop button of the same name; while the panel holds
  // the play that layer hears nothing, and the desktop button is read as the menus read it.
  if (toggleButton.empty()) return;
  const InputSystem& input = InputSystem::Of(world());
  // GetButtonDown is asked only for a name the map knows. Joining both sources with "or" means a
  // press heard by both in one frame toggles once, not twice.
  const bool desktop = input.map().FindButton(toggleButton) && input.GetButtonDown(toggleButton);
  if (desktop || VirtualInput::GetButtonDown(toggleButton)) Toggle();
}

}  // namespace game
