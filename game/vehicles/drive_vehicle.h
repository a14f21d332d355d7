#pragma once
// DriveVehicle: on the hero and on every character that can drive. Standing in a vehicle's
// handle trigger (a trigger tagged "HandleTrigger" on a vehicle: the nearest object above it
// that carries the vehicle's fixtures is the vehicle),
// the hero boards when the player presses "VehicleInteraction"; an agent boards when its
// `drive` flag is set. Boarding walks the character to the handle, plays the boarding steps
// one per frame on the animator (float "CarStatus" / "BikeStatus", bool "DriveCar" /
// "DriveBike", states "Drive Car" / "Drive Bike"; each step waits for the state's normalised
// time), seats it under the fixtures' `sitPoint` with its own parts off (CharacterComponents),
// and gives the vehicle to the player (status `Player`, the vehicle camera on) or to the agent
// (`AI`, the fixtures' `driving` and `driver`). Leaving runs the steps back out and puts the
// character beside the door with everything on again. A helicopter (HeliControls, with car
// fixtures) boards through the car steps, its engine on while the hero is aboard.
//
// The kit calls AbandonVehicle (VehicleDriver) when a driven vehicle is stopped under its
// driver: that sets `drive`, and a seated agent leaves. The police dispatcher switches boarding
// off (VehicleBoarding) on the officers it sends on foot.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_registry.h"
#include "game/city/vehicle_boarding.h"
#include "game/vehicles/character_components.h"
#include "kit/camera_view_setting.h"
#include "kit/vehicle_driver.h"

namespace kit {
class AIVehicle;
class BikeComponents;
class BikeControl;
class CarComponents;
class VehicleControl;
class WheeledControl;
}  // namespace kit

namespace game {

class HeliControls;

enum class AgentType { Player = 0, NPC = 1 };
enum class PlayerCarStatus { Idle = 0, OpenDoor = 1, inCar = 2, RollDoor = 3, Sit = 4, OutCar = 5, CloseDoor = 6 };
enum class PlayerBikeStatus { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3 };

class DriveVehicle : public engine::Behaviour,
                     public engine::ContactListener,
                     public kit::VehicleDriver,
                     public VehicleBoarding {
 public:
  static void Reflect(engine::TypeBuilder<DriveVehicle>& t);

  AgentType agentType = AgentType::Player;
  bool drive = false;
  CharacterComponents characterComponents;
  PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
  PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
  bool gettingOnCar = false;
  bool gettingOnBike = false;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<kit::CarComponents> carComponents;
  engine::Ref<kit::BikeComponents> bikeComponents;
  engine::Ref<kit::AIVehicle> m_AIVehicle;
  engine::Ref<HeliControls> heliControls;
  engine::Ref<kit::VehicleControl> m_VehicleControl;
  engine::Ref<kit::BikeControl> m_BikeControl;
  engine::Ref<engine::Transform> handleTrigger;
  engine::Ref<engine::Transform> door;
  engine::Ref<engine::Transform> sitPoint;

  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void AbandonVehicle() override;
  void SetBoardingEnabled(bool on) override { SetEnabled(on); }

  // Switches the character's own parts on (true) or off (false).
  void ComponentsStatus(bool active);
  // The HUD's enter buttons for the vehicle `other` belongs to (hero only).
  void TriggerEnterUI(engine::Collider& other, bool state);
  // The HUD's exit button (hero only).
  void TriggerExitUI(bool state);
  // The HUD's control set: 0 on foot, 1 car or bike, 2 helicopter, anything else none (hero only).
  void TriggerControls(int mode);

  // Seated in a vehicle (the car or bike sequence waits in `Sit`).
  bool seated() const;

 private:
  bool IsHero() const { return agentType == AgentType::Player; }
  // The hero's boarding or leaving press this frame (by the driving input's control mode).
  bool InteractionPressed() const;
  bool LeaveWanted() const { return IsHero() ? InteractionPressed() : drive; }
  void CarSequence();
  void BikeSequence();
  // The normalised time of the animator's current state.
  float StateTime();
  // Starts the animator's current state again from its beginning.
  void RestartState();
  void SetStatus(const char* parameter, int value);
  void WalkTo(const engine::Transform& target);
  bool ArrivedAt(const engine::Transform& target) const;
  void SwingDoor(engine::Transform* hinge, const engine::Vec3& euler, float speed);
  void SeatCameras(const kit::CameraViewSetting& views);
  void FootCameras();
  void SetYawOnly();
  void StepOutWhereItStands();
  // The hero's driving input goes to `vehicle` (none: on foot).
  void HandOver(kit::WheeledControl* vehicle);
  void PlayDoor(bool open);
  void ShowPrompt(bool shown);
};

}  // namespace game
