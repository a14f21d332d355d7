/*
 * Other code reaches the HUD through one shared lookup, then either uses its public widget
 * references directly, as the hero's movement input does with the joystick, or calls an update
 * method. The references are registered by name through Reflect, and the implementation skips
 * those it finds empty. Private state is limited to the cached instance and the preferences
 * manager, both looked up at run time.
 */
#pragma once
// GameplayUIHandler: the heads-up display of a gameplay scene and the home of its on-screen
// controls: health and energy bars, wanted stars, coins, weapon text, the mission message,
// the three control sets and the vehicle buttons.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_field.h"

namespace game {

class PlayerPrefsManager;

class GameplayUIHandler : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<GameplayUIHandler>& t);

  // The HUD of the loaded scenes, found again after a scene change.
  static GameplayUIHandler* Instance();

  engine::Ref<engine::GameObject> playerControls;
  engine::Ref<engine::TouchField> playerTouchField;
  engine::Ref<engine::FixedJoystick> playerJoystick;
  engine::Ref<engine::GameObject> jumpButton;
  engine::Ref<engine::GameObject> playerSprintButton;
  engine::Ref<engine::GameObject> playerLaserAttackButton;
  engine::Ref<engine::GameObject> playerAttackButton;
  engine::Ref<engine::GameObject> playerGrapplingButton;
  engine::Ref<engine::GameObject> weaponSwitchButton;
  engine::Ref<engine::Text> weaponNameText;
  engine::Ref<engine::GameObject> carControls;
  engine::Ref<engine::GameObject> heliControls;
  engine::Ref<engine::FixedJoystick> moveXZJoystick;
  engine::Ref<engine::FixedJoystick> moveYJoystick;
  engine::Ref<engine::FixedJoystick> rotateYJoystick;
  engine::Ref<engine::GameObject> carEnterButton;
  engine::Ref<engine::GameObject> bikeEnterButton;
  engine::Ref<engine::GameObject> heliEnterButton;
  engine::Ref<engine::GameObject> exitButton;
  engine::Ref<engine::GameObject> HudObject;
  // Order matters: a level of n lights the first n entries, and empty entries are skipped.
  std::vector<engine::Ref<engine::GameObject>> wantedLevelStars;
  engine::Ref<engine::Slider> playerHealthBar;
  engine::Ref<engine::Image> playerHealthBarImg;
  engine::Ref<engine::Slider> playerEnergyBar;
  engine::Ref<engine::Image> playerEnergyBarImg;
  // Fill colour at a value of 1 or more; lower values blend linearly towards colorLow, reached at
  // 0.
  engine::Color colorHigh = engine::Color(0.2f, 0.9f, 0.3f, 1);
  engine::Color colorLow = engine::Color(0.9f, 0.15f, 0.1f, 1);
  // Shared by the mission and the wasted message; its RGB is kept and only its alpha is animated.
  engine::Ref<engine::Text> missionCompleteText;
  engine::Ref<engine::Text> coinsText;

  void UpdateWantedLevelStars(int _currentLevel);
  void UpdateHealthBar(float _val);
  void UpdateEnergyBar(float _val);
  // True fades the message in and leaves it up; false shows it, waits five seconds, fades it out
  // and deactivates the label.
  void TriggerMissionCompleteText(bool _enable);
  void TriggerWastedText(bool _enable);
  void on_canvas();
  void off_canvas();

  void Awake() override;
  void Update() override;

 private:
  static engine::Ref<GameplayUIHandler> gameplayUI;
  engine::Ref<PlayerPrefsManager> prefsManager;

  void UpdateBar(engine::Slider* bar, engine::Image* fill, float value);
  engine::Routine ShowText(bool _enable, std::string _text);
};

}  // namespace game
