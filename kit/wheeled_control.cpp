#include "kit/wheeled_control.h"

#include "engine/core/game_object.h"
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

void WheeledControl::Awake() { agent_ = GetComponent<AIVehicle>(); }

DriveInput WheeledControl::Request() {
  AIVehicle* agent = agent_.get();
  if (!agent) return DriveInput::Stop();
  switch (agent->vehicleStatus) {
    case VehicleStatus::AI: {
      if (!Driving()) return DriveInput::Stop();
      Transform* t = transform();
      return agent->Drive(t->position(), t->forward(), 0.0f);
    }
    case VehicleStatus::Player: return playerInput_;
    default: return DriveInput::Stop();
  }
}

void WheeledControl::FixedUpdate() { applied_ = Request(); }

}  // namespace kit
