/*
 * FixedUpdate keeps recording the flight velocity until OnCollisionEnter uses it for the push. The
 * first contact settles everything: damage, effect, push and removal.
 */
#include "game/weapons/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/hero/damageable.h"

namespace game {
using namespace engine;

namespace {
// Seconds an impact or hit effect stays before it is removed.
constexpr float kEffectLifetime = 2;

void PlaceEffect(const AssetRef<Template>& effect, const ContactPoint& contact) {
  Quat facing = math::LookRotation(contact.normal);
  if (GameObject* instance = Instantiate(effect, contact.point, facing)) Destroy(instance, kEffectLifetime);
}
}  // namespace

void Bullet::Reflect(TypeBuilder<Bullet>& t) {
  t.base<Behaviour>()
      .field("hitImpact", &Bullet::hitImpact)
      .field("damage", &Bullet::damage)
      .field("force", &Bullet::force);
}

void Bullet::FixedUpdate() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) flightVelocity = body->velocity();
}

void Bullet::OnCollisionEnter(const Collision& collision) {
  // The flag keeps a second collision from dealing damage again. A collision without contact
  // points leaves it unset, so a later one can still count.
  if (hasStruck || collision.contacts.empty()) return;
  hasStruck = true;
  const ContactPoint& contact = collision.contacts.front();
  Transform* struckTransform = collision.transform.get();

  IDamageable* target = struckTransform ? struckTransform->GetComponentInParent<IDamageable>() : nullptr;
  if (target) {
    target->GetDamage(static_cast<float>(damage), transform());
    if (AssetRef<Template> effect = target->damageEffect()) {
      PlaceEffect(effect, contact);
      // Emptied so that the bullet's own effect is not placed as well at the end.
      hitImpact = AssetRef<Template>();
    }
    if (Rigidbody* body = struckTransform->GetComponent<Rigidbody>()) {
      // The push has the size of force whatever the bullet's speed; the length check avoids
      // normalizing a zero vector.
      Vec3 push = math::Magnitude(flightVelocity) > 0.00001f ? math::Normalized(flightVelocity) * force : Vec3(0.0f);
      body->AddForceAtPosition(push, contact.point, ForceMode::Impulse);
    }
  }
  if (hitImpact) PlaceEffect(hitImpact, contact);
  Destroy(gameObject());
}

}  // namespace game
