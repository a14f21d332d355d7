#pragma once
// VehicleBoarding: a character's getting in and out of vehicles. The boarding component
// (DriveVehicle, which builds on this folder and lives with the vehicles) implements it; the
// police dispatcher switches it off on the officers it sends on foot, so that they never board.
namespace game {

class VehicleBoarding {
 public:
  virtual ~VehicleBoarding() = default;
  // Switches boarding on or off (the component's own enabled switch).
  virtual void SetBoardingEnabled(bool on) = 0;
};

}  // namespace game
