/*
 * Turns its object a little every frame; Awake derives the sign of the turn from Clock_Wise, and
 * Change_Rotation updates both together.
 */
#include "game/props/fan.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {
using namespace engine;

void Fan::Reflect(TypeBuilder<Fan>& t) {
  t.base<Behaviour>()
      .field("speed", &Fan::speed)
      .field("x", &Fan::x)
      .field("y", &Fan::y)
      .field("z", &Fan::z)
      .field("Clock_Wise", &Fan::Clock_Wise)
      .method("Change_Rotation", &Fan::Change_Rotation);
}

void Fan::Awake() { c = Clock_Wise ? -1 : 1; }

void Fan::Update() {
  // At speed 250, a 0.02 s frame gives 5 degrees, or -5 when c is -1.
  const float degrees = static_cast<float>(c) * speed * Time::deltaTime();
  if (x) transform()->Rotate(Vec3(1, 0, 0), degrees, Space::Self);
  else if (y) transform()->Rotate(Vec3(0, 1, 0), degrees, Space::Self);
  else if (z) transform()->Rotate(Vec3(0, 0, 1), degrees, Space::Self);
}

void Fan::Change_Rotation() {
  Clock_Wise = !Clock_Wise;
  c = Clock_Wise ? -1 : 1;
}

}  // namespace game
