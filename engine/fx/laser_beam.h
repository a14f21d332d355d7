#pragma once
// LaserBeam: a glowing beam from its object along the object's forward (+Z), up to
// `maxLength` metres. When FxSystem has a ray caster installed, the beam ends at the first
// surface it meets; otherwise it is always drawn at full length.
//
// Scene form: {"type": "LaserBeam", "fields": {"maxLength": 50, "width": 0.12,
//   "color": [1, 0.1, 0.05, 1], "coreColor": [1, 0.9, 0.8, 1], "pulse": 0.15, "enabled": true}}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class LaserBeam : public Behaviour {
 public:
  static void Reflect(TypeBuilder<LaserBeam>& t);

  float width = 0.12f;                      // metres across the glow
  Color color{1.0f, 0.1f, 0.05f, 1.0f};     // the glow around the core
  Color coreColor{1.0f, 0.9f, 0.8f, 1.0f};  // the bright centre line
  float pulse = 0.15f;                      // how much the width flickers, 0..1

  float maxLength() const { return maxLength_; }
  // Metres; negative counts as 0.
  void SetMaxLength(float metres) { length_ = maxLength_ = metres > 0 ? metres : 0; }

  // The beam's length this frame: maxLength, or less when it meets a surface.
  float length() const { return length_; }
  Vec3 StartPoint() const;
  Vec3 EndPoint() const;
  // Width this frame including the flicker.
  float CurrentWidth() const;

  // Once per frame from FxSystem: measures the length and advances the flicker.
  void Tick(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float maxLength_ = 50;
  float length_ = 50;
  float phase_ = 0;
};

}  // namespace engine
