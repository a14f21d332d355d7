#pragma once
// HeldGunType: what the hero's IK asks of the weapon manager beside it (game/weapons implements
// it): whether the gun last taken in hand is held with both hands.
namespace game {

class HeldGunType {
 public:
  virtual ~HeldGunType() = default;
  // The manager's `currentGunType` is `Rifle`.
  virtual bool HoldsRifle() const = 0;
};

}  // namespace game
