#pragma once
// DriveInput: one step's request to a car or bike controller. `steer` -1 (full left) to 1
// (full right); `throttle` -1 (full reverse) to 1 (full ahead); `brake` 0 to 1 of the brake
// force. The traffic agent makes one every step while it drives; the player's driving input
// hands one to VehicleControl::SetPlayerInput / BikeControl::SetPlayerInput.
namespace kit {

struct DriveInput {
  float steer = 0;
  float throttle = 0;
  float brake = 1;  // a vehicle nobody drives stands braked

  static DriveInput Stop() { return {}; }
};

}  // namespace kit
