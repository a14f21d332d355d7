#pragma once
// Spawner: fills the city around the population's centre. Every `spawnInterval` seconds it
// creates at most one pedestrian, on the walkable navigation mesh (area 0) between
// `minHumanDistance` and `maxHumanDistance` from the centre, and at most one traffic vehicle,
// on a road node between `minVehicleDistance` and `maxVehicleDistance`, heading for the node's
// next one and driven by its traffic agent. Nothing is created where the main camera sees it
// (`viewMargin` of the screen around it included), and only while the population (a kit
// Population on `population`, else on this object) has room; it counts in whatever it creates.
// A place that does not suit (in view, off the mesh, taken by another vehicle) is left for a
// later try. The road nodes are gathered once, at start.
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "kit/node.h"
#include "kit/population.h"

namespace kit {

class Spawner : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<Spawner>& t);

  engine::Ref<engine::GameObject> population;  // holds the Population; empty: this object
  float spawnInterval = 0.25f;                  // seconds between tries
  float minHumanDistance = 25;                  // metres from the centre
  float maxHumanDistance = 70;
  float minVehicleDistance = 40;
  float maxVehicleDistance = 110;
  float viewMargin = 0.1f;       // of the screen's size, around it, that counts as seen
  float vehicleClearance = 4;    // metres: no vehicle is put nearer than this to another body

  void Start() override;
  void Update() override;

  // One try each: true when something was created.
  bool TrySpawnHuman();
  bool TrySpawnVehicle();
  // Whether the main camera sees `point` (no camera: nothing is seen).
  bool InView(const engine::Vec3& point);

 private:
  Population* Source();
  engine::Ref<engine::Camera> camera_;
  std::vector<engine::Ref<Node>> nodes_;
  float timer_ = 0;
};

}  // namespace kit
