#pragma once
// WheeledControl: what the car and bike controllers share. Every physics step it works out the
// request for the vehicle's wheels (the engine's RaycastVehicle on the same object):
// - traffic agent in `AI` and the fixtures `driving`: the agent's request (AIVehicle::Drive);
// - in `Player`: the request handed over by SetPlayerInput (the player's driving input);
// - otherwise (parked, left, or no longer driven): brakes on, no throttle.
// `steer` turns the steered wheels by up to `maxSteerAngle` degrees, `throttle` drives the
// powered wheels with up to `motorForce` newtons (none above `topSpeed` m/s), `brake` brakes
// every wheel with up to `brakeForce` newtons.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "kit/drive_input.h"

namespace engine {
class RaycastVehicle;
}

namespace kit {

class AIVehicle;

class WheeledControl : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<WheeledControl>& t);

  float maxSteerAngle = 35.0f;  // degrees
  float motorForce = 3000.0f;   // newtons at full throttle
  float brakeForce = 3000.0f;   // newtons at full brake
  float topSpeed = 25.0f;       // m/s
  // Runs (plays) unless the traffic agent says parked (`EmptyOff`); its pitch follows the speed.
  engine::Ref<engine::AudioSource> engineSound;

  // The player's request for the coming steps (used while the status is `Player`).
  void SetPlayerInput(const DriveInput& input) { playerInput_ = input; }
  // The request applied in the last step.
  const DriveInput& lastInput() const { return applied_; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 protected:
  // Whether the fixtures say the vehicle is driven (CarComponents / BikeComponents.driving).
  virtual bool Driving() const { return false; }

 private:
  DriveInput Request();

  DriveInput playerInput_;
  DriveInput applied_;
  engine::Ref<engine::RaycastVehicle> vehicle_;
  engine::Ref<AIVehicle> agent_;
};

}  // namespace kit
