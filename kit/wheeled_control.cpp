/*
 * Turns a drive request into steering, engine and brake values for the wheels, and keeps the
 * engine sound in step with the vehicle. Awake looks up the agent and the RaycastVehicle once;
 * each FixedUpdate then takes its input from Request, which picks the source by the agent's
 * status. Update touches nothing but the sound.
 */
#include "kit/wheeled_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/raycast_vehicle.h"
#include "kit/ai_vehicle.h"

namespace kit {
using namespace engine;

void WheeledControl::Reflect(TypeBuilder<WheeledControl>& t) {
  t.base<Behaviour>()
      .field("maxSteerAngle", &WheeledControl::maxSteerAngle)
      .field("motorForce", &WheeledControl::motorForce)
      .field("brakeForce", &WheeledControl::brakeForce)
      .field("topSpeed", &WheeledControl::topSpeed)
      .field("engineSound", &WheeledControl::engineSound);
}

void WheeledControl::Awake() {
  agent_ = GetComponent<AIVehicle>();
  vehicle_ = GetComponent<RaycastVehicle>();
}

// The status lives on the agent, so a vehicle without one is held stopped and the player's input
// is not used either.
DriveInput WheeledControl::Request() {
  AIVehicle* agent = agent_.get();
  if (!agent) return DriveInput::Stop();
  switch (agent->vehicleStatus) {
    case VehicleStatus::AI: {
      if (!Driving()) return DriveInput::Stop();
      Transform* t = transform();
      const RaycastVehicle* v = vehicle_.get();
      return agent->Drive(t->position(), t->forward(), v ? v->forwardSpeed() : 0.0f);
    }
    case VehicleStatus::Player: return playerInput_;
    default: return DriveInput::Stop();
  }
}

void WheeledControl::Update() {
  AudioSource* sound = engineSound.get();
  if (!sound) return;
  // The engine runs unless the vehicle stands parked. Once a frame: a source reads as playing
  // only after the frame's sound is mixed.
  const AIVehicle* agent = agent_.get();
  const bool running = agent && agent->vehicleStatus != VehicleStatus::EmptyOff;
  if (running && !sound->isPlaying()) sound->Play();
  if (!running && sound->isPlaying()) sound->Stop();
  const RaycastVehicle* v = vehicle_.get();
  const float speed = v ? std::abs(v->forwardSpeed()) : 0.0f;
  // Pitch runs from 0.8 at rest to 1.8 at top speed and beyond: 12.5 m/s with `topSpeed` 25 gives
  // 1.3. Reversing sounds the same, as the speed is taken without its sign.
  sound->pitch = 0.8f + std::min(speed / topSpeed, 1.0f);
}

void WheeledControl::FixedUpdate() {
  // Stored before the vehicle check and before clamping, so lastInput() gives the raw request even
  // when there are no wheels to drive.
  applied_ = Request();
  RaycastVehicle* v = vehicle_.get();
  if (!v) return;
  const float speed = v->forwardSpeed();
  float throttle = std::clamp(applied_.throttle, -1.0f, 1.0f);
  // The product is positive only when the throttle pushes the way the vehicle already rolls. At 26
  // m/s with `topSpeed` 25, throttle 1 becomes 0, while -1 is kept and slows it down.
  if (std::abs(speed) >= topSpeed && throttle * speed > 0) throttle = 0;  // no more than top speed
  v->SetSteering(std::clamp(applied_.steer, -1.0f, 1.0f) * maxSteerAngle);
  v->SetEngineForce(throttle * motorForce);
  v->SetBrake(std::clamp(applied_.brake, 0.0f, 1.0f) * brakeForce);
}

}  // namespace kit
