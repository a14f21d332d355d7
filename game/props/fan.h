#pragma once
// Fan: spins its object about one of its own axes, `speed` degrees a second: about x if `x` is
// set, else about y if `y`, else about z if `z`, else not at all. `Clock_Wise` spins the
// negative way round the axis; Change_Rotation (bound to buttons or event lists) reverses it.
//
// Scene form: {"type": "Fan", "fields": {"speed": 250, "y": true, "Clock_Wise": false}}
#include <cstdint>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class Fan : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Fan>& t);

  float speed = 250;  // degrees per second
  bool x = false, y = false, z = false;
  bool Clock_Wise = false;

  void Change_Rotation();

  void Awake() override;
  void Update() override;

  int32_t sign() const { return c; }

 private:
  int32_t c = 1;  // -1 while Clock_Wise, +1 otherwise
};

}  // namespace game
