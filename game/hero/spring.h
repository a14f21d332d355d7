#pragma once
// Spring: a one-dimensional damped spring. The grappling rope uses its value as the height
// of the rope's sideways wave, so the line whips out and settles straight.
namespace game {

class Spring {
 public:
  // One explicit Euler step of `deltaTime` seconds: the velocity first, then the value.
  void Update(float deltaTime);
  // Velocity and value back to 0; strength, damper and target stay.
  void Reset();
  void SetValue(float value) { this->value = value; }
  void SetTarget(float target) { this->target = target; }
  void SetDamper(float damper) { this->damper = damper; }
  void SetStrength(float strength) { this->strength = strength; }
  void SetVelocity(float velocity) { this->velocity = velocity; }
  float Value() const { return value; }
  float Velocity() const { return velocity; }  // for tests and reports

 private:
  float strength = 0;
  float damper = 0;
  float target = 0;
  float velocity = 0;
  float value = 0;
};

}  // namespace game
