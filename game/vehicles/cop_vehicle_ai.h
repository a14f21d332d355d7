#pragma once
// CopVehicleAI: on a police car of the wanted level's dispatch. When the car is made it asks the
// scene's PathFinding for a path from the road node nearest the hero (either way along the
// road, at even odds), moves to the far end of it (2 m up, a metre or two aside) and gives the
// traffic agent (AIVehicle) that end as its node. The agent then drives the path back toward the
// hero: this component is its route (kit::VehicleRoute), naming at every node and junction the
// next node still on the path and taking it off, and its horn loops as the siren. At a junction
// none of whose exits is on the path (the path entered it along a lane of the other way, and a
// junction lists only the lanes leaving it) it goes on to the path's far end still to drive.
//
// Within kStopDistance of the path's first node the car brakes (every such frame) and, once,
// the stop sequence lets the officer out: 2 s, then for a car 1 s, the fixtures' `driving`
// copied into the driver's DriveVehicle `drive` (the seated officer gets out), 3 s; then the
// driver's AIBehaviour goes `Insane` and it fights. Without a path finder, a hero or a node in
// reach the car stays where its template put it and never brakes; a driver without a
// behaviour, or one already gone, is skipped.
//
//   {"type": "CopVehicleAI", "fields": {"driver": {"ref": "officer", "component": "Transform"}}}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/city/police_car.h"
#include "kit/vehicle_route.h"

namespace kit {
class AIVehicle;
}

namespace game {

class AIBehaviour;
class PathFinding;

class CopVehicleAI : public engine::Behaviour, public kit::VehicleRoute, public PoliceCar {
 public:
  static void Reflect(engine::TypeBuilder<CopVehicleAI>& t);

  std::vector<engine::Ref<engine::Transform>> nodes;  // the path still to drive, nearest the hero first

 private:
  bool stopCheck = false;
  engine::Ref<engine::Transform> firstNode;

 public:
  engine::Ref<engine::Transform> driver;

 private:
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<AIBehaviour> aiBehaviour;
  engine::Ref<kit::AIVehicle> aiVehicle;
  engine::Ref<PathFinding> pathFinding;

 public:
  static constexpr float kStopDistance = 15;  // metres from the first node

  // Placement on the path.
  void Awake() override;
  // The arrival test.
  void Update() override;

  bool ChooseNextNode(engine::Transform& reached, engine::Ref<engine::Transform>& next) override;
  bool LoopsHorn() const override { return true; }

  engine::Transform* first() const { return firstNode.get(); }
  bool stopping() const { return stopCheck; }

 private:
  engine::Routine Stop();
  // Takes `node` off the path (its first entry).
  void Take(const engine::Transform* node);
  bool OnPath(const engine::Transform* node) const;
};

}  // namespace game
