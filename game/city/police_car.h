#pragma once
// PoliceCar: a car of the wanted level's dispatch. The police car's own component (CopVehicleAI,
// which builds on this folder and lives with the vehicles) implements it, so that the city's
// damage can tell a police car from the traffic: a destroyed one counts down the police cars.
namespace game {

class PoliceCar {
 public:
  virtual ~PoliceCar() = default;
};

}  // namespace game
