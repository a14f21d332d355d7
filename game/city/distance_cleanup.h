#pragma once
// DistanceCleanup: removes a spawned person or vehicle once it is farther than `clearDistance`
// from the centre of the population (AIContoller's `player`), and keeps the counts right.
// `human`, `vehicle` and `cop` say what it is attached to: an officer or a police car counts
// among the police (WantedLevelManager), anyone else in the population (AIContoller).
//
// Whoever counts an object in (the police dispatcher, the spawner) marks it here with
// `counted`. Only a marked object counts down, and exactly once: at its death or at its
// clean-up, whichever comes first. No count goes below 0. An object that is none of `human`,
// `vehicle` and `cop` is only removed.
//
// Police (`cop`) show on the HUD's minimap where they are (MinimapMark).
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "game/hud/minimap.h"

namespace game {

class DistanceCleanup : public engine::Behaviour, public MinimapMark {
 public:
  static void Reflect(engine::TypeBuilder<DistanceCleanup>& t);

  float clearDistance = 150;  // metres
  engine::Ref<engine::GameObject> myRoot;
  engine::Ref<engine::MeshRenderer> myBody;
  bool human = false;
  bool vehicle = false;
  bool cop = false;

  // Set by whoever counted this object in; cleared once it has counted down.
  bool counted = false;

  void Update() override;

  // A person died: an officer leaves the police count, anyone else the population's.
  void CountDownPerson();
  // A vehicle was destroyed: a police car (`police`) leaves the police-car count, any other the
  // traffic's.
  void CountDownVehicle(bool police);

  bool countedDown() const { return countedDown_; }

  // Whoever counts `object` in marks it here (on its DistanceCleanup, if it has one).
  static void MarkCounted(engine::GameObject& object);

  MinimapMarkKind MinimapKind() const override { return cop ? MinimapMarkKind::Police : MinimapMarkKind::None; }
  engine::Vec3 MinimapPosition() const override { return transform()->position(); }

 private:
  bool countedDown_ = false;

  // Runs `count` once for a counted object; false when it has nothing (more) to count down.
  bool TakeCount();
  void CountDownRemoved();
};

// Lowers a count by one, never below 0.
void DecrementCount(int& count);

}  // namespace game
