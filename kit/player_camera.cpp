#include "kit/player_camera.h"

#include "engine/core/game_object.h"

namespace kit {
using namespace engine;

void PlayerCamera::Reflect(TypeBuilder<PlayerCamera>& t) {
  t.base<Behaviour>().field("target", &PlayerCamera::target).field("targetOffset", &PlayerCamera::targetOffset);
}

void PlayerCamera::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  float yaw = t->eulerAngles().y;
  Vec3 focus = t->position();
  transform()->SetPosition(focus + math::Euler(0, yaw, 0) * targetOffset);
  transform()->LookAt(focus + Vec3(0, targetOffset.y * 0.5f, 0));
}

void RegisterKitTypes() { TypeRegistry::Get().Register<PlayerCamera>("PlayerCamera"); }

}  // namespace kit
