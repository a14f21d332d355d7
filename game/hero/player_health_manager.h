#pragma once
// PlayerHealthManager: the hero's health and energy. Only the hero of the selected character
// stays in the scene; it becomes the follow camera's target.
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/hero/damageable.h"

namespace game {

class GameplayUIHandler;
class PlayerPrefsManager;

class PlayerHealthManager : public engine::Behaviour, public IDamageable {
 public:
  static void Reflect(engine::TypeBuilder<PlayerHealthManager>& t);

  int characterIndex = 0;
  engine::EventList OnDie;
  bool isAlive = true;
  float maxHealth = 100;
  engine::AssetRef<engine::Template> hitImpact;
  float maxEnergy = 10;
  float currentEnergy = 0;  // read directly by the laser
  float regainAfterSeconds = 2;

  engine::AssetRef<engine::Template> damageEffect() const override { return hitImpact; }
  void GetDamage(float _amount, engine::Transform* _attacker) override;
  float GetCurrentHealth() const override { return health; }
  void ConsumeEnergy(float _amount);
  void RegainEnergy(float _amount);
  float GetEnergy() const { return currentEnergy; }

  void Start() override;
  void Update() override;

  bool canRegainNow() const { return canRegain; }  // for tests and reports
  float regainCounter() const { return counter; }

 private:
  float health = 0;
  bool canRegain = false;
  float counter = 0;
  engine::Ref<GameplayUIHandler> gameplayUI;
  engine::Ref<PlayerPrefsManager> prefs;

  float HealthFraction() const;
  float EnergyFraction() const;
};

}  // namespace game
