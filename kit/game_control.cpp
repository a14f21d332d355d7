/*
 * Turns the player's axes and buttons into a DriveInput and hands it to the seated vehicle once a
 * frame. One cached reference, shared by `manager`, Awake and OnDestroy, decides which instance
 * the rest of the kit sees.
 */
#include "kit/game_control.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "kit/wheeled_control.h"

namespace kit {
using namespace engine;

namespace {
Ref<GameControl>& Cached() {
  static Ref<GameControl> cached;
  return cached;
}
}  // namespace

GameControl::Manager GameControl::manager;

GameControl* GameControl::Manager::get() const {
  Ref<GameControl>& cached = Cached();
  // A destroyed instance leaves the reference empty, which starts a new search; with no world the
  // result is null.
  if (!cached) {
    World* w = World::CurrentOrNull();
    cached = w ? w->FindObjectOfType<GameControl>() : nullptr;
  }
  return cached.get();
}

void GameControl::Reflect(TypeBuilder<GameControl>& t) {
  t.base<Behaviour>().field("controlMode", &GameControl::controlMode).field("getInVehicle", &GameControl::getInVehicle);
}

void GameControl::Awake() {
  // The first instance to wake keeps the place; later ones do not replace it.
  if (!Cached()) Cached() = this;
}

DriveInput GameControl::PlayerDriveInput(ControlMode mode) {
  DriveInput in;
  if (mode == ControlMode::simple) {
    in.steer = Input::GetAxis("Horizontal");
    in.throttle = Input::GetAxis("Vertical");
    in.brake = Input::GetButton("Handbrake") ? 1.0f : 0.0f;
  } else if (mode == ControlMode::touch) {
    in.steer = VirtualInput::GetAxis("Horizontal");
    in.throttle = VirtualInput::GetAxis("Vertical");
    in.brake = VirtualInput::GetButton("Handbrake") ? 1.0f : 0.0f;
  } else {
    return DriveInput::Stop();
  }
  // Keeps the ranges DriveInput promises: an axis reading of 1.4 becomes 1.
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  return in;
}

void GameControl::Update() {
  if (WheeledControl* vehicle = playerVehicle.get()) vehicle->SetPlayerInput(PlayerDriveInput(controlMode));
}

void GameControl::OnDestroy() {
  // Destroying a duplicate must not clear the reference to the instance in use.
  if (Cached() == this) Cached().Reset();
}

}  // namespace kit
