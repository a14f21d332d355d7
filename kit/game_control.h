#pragma once
// GameControl: the driving-input singleton of the vehicle kit. Its control mode says where
// the hero's driver takes its input: `simple` reads the desktop axes and buttons (Input),
// `touch` the on-screen layer (VirtualInput, which also hears the keyboard and pad).
//
//   if (GameControl::manager && GameControl::manager->controlMode == ControlMode::touch) ...
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "kit/drive_input.h"

namespace kit {

class WheeledControl;

enum class ControlMode { simple = 1, touch = 2 };

class GameControl : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<GameControl>& t);

  // The scene's GameControl: the cached one, else the first active one found (searched again
  // once the cached one is gone). Reads like a field: `GameControl::manager->controlMode`.
  struct Manager {
    GameControl* get() const;
    GameControl* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
  };
  static Manager manager;

  // touch by default: the on-screen controls work, and through them keyboard and pad too.
  ControlMode controlMode = ControlMode::touch;
  engine::Ref<engine::GameObject> getInVehicle;  // the boarding prompt, shown by the boarding code

  // The car or bike the player sits in (set by the boarding code while seated, empty on foot).
  // Each frame its controller is handed the player's request (PlayerDriveInput), which it
  // uses while its traffic agent says `Player`.
  engine::Ref<WheeledControl> playerVehicle;

  // The player's driving request of this frame: "Horizontal" steers, "Vertical" drives ahead
  // (positive) or back, "Handbrake" held brakes fully. `simple` reads the desktop axes and
  // buttons, `touch` the on-screen layer (which hears keyboard and pad too); any other mode
  // gives no input (brakes on).
  static DriveInput PlayerDriveInput(ControlMode mode);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace kit
