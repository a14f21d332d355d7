#pragma once
// Rotator: spins the helicopter's rotors. Each call of Rotate moves the rotor speed one step of
// 0.2 towards the target (up while the engine runs, down to 0 when it does not) and turns every
// fan about its own axes by rotationDirection × speed × 10 degrees per second. With isTimeLine
// the rotor spins up by itself (a helicopter placed in a cut-scene, with no pilot and no mover).
//
// Scene form: {"type": "Rotator", "fields": {"fans": [{"fan": {"ref": "mainRotor"},
//   "rotationDirection": [0, 1, 0]}], "isTimeLine": false}}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

struct FanSettings {
  static void Reflect(engine::TypeBuilder<FanSettings>& t);

  engine::Ref<engine::Transform> fan;
  engine::Vec3 rotationDirection{0.0f, 1.0f, 0.0f};  // axis and sense of the spin, in the fan's own axes
};

class Rotator : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Rotator>& t);
  static constexpr float kStep = 0.2f;           // rotor speed change per call
  static constexpr float kTimeLineSpeed = 30.0f;  // what a cut-scene rotor spins up to

  std::vector<FanSettings> fans;
  float currentRotationSpeed = 0;
  bool isTimeLine = false;

  void Awake() override;
  void Update() override;
  void Rotate(bool value, float speed);
  float GetCurrentRotationSpeed() const { return currentRotationSpeed; }
};

}  // namespace game
