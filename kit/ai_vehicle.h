#pragma once
// AIVehicle: the traffic agent of a car or bike. Its `vehicleStatus` says who has the vehicle:
// `EmptyOff` (parked, nobody in it), `EmptyOn` (left with the engine on: a hit stopped it or a
// driver got out), `AI` (the agent drives it through the road graph) and `Player` (the hero
// drives). Only in `AI`, and while the fixtures say `driving`, does the agent drive; otherwise
// the controller holds the brakes (or takes the player's input).
//
// Driving: the agent heads for `currentNode`, keeping `laneOffset` metres to the right of the
// line from the node it came from, at up to `maxSpeed`. Within `nodeReachDistance` of the node
// (`junctionReachDistance` of a junction, or half way through its turn) it takes the next: along the road (the node's `nextNode`, or `previousNode` when the road is
// driven the other way) or, at a junction (WaysControl), an exit drawn at random that does not
// lead back the way it came (unless there is no other). The exit is chosen as the junction
// comes up, and the agent drives from the road's last node for it at `turnSpeed`: straight
// across, or, when it turns, along its lane to where that meets the exit's lane and round that
// corner, so a turn keeps to the road rather than cutting across the pavement's corner.
// On the junction's threshold it waits while another agent is in the junction or nearer to it. A road whose `nextNode` leads back into the junction is driven along
// `previousNode`. A route on the same object (VehicleRoute, the game's police cars) chooses
// instead. Ahead it sweeps a ball against `obstacleLayers`: behind a vehicle it slows to keep
// its distance; for anyone else (people, the hero) it stops. Only bodies count: what has no
// Rigidbody (street furniture) does not hold it up. Two agents that block each other
// (nose to nose in a junction) do not wait for ever: the one made later creeps on. `forceBrake`
// stops it outright.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_registry.h"
#include "kit/drive_input.h"

namespace kit {

enum class VehicleStatus { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };

class VehicleRoute;

class AIVehicle : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<AIVehicle>& t);

  VehicleStatus vehicleStatus = VehicleStatus::EmptyOff;
  engine::Ref<engine::Transform> currentNode;
  bool forceBrake = false;

  float maxSpeed = 10.0f;          // m/s on an open road
  float laneOffset = 0.0f;         // metres right of the node line
  float nodeReachDistance = 3.0f;  // metres: a node closer than this is reached
  float junctionReachDistance = 6.0f;  // metres: the same for a junction, so turns cut the corner
  float lookAhead = 14.0f;         // metres of road looked at ahead, at least
  float followGap = 3.0f;          // metres kept to the vehicle ahead when stopped behind it
  float turnSpeed = 5.0f;          // m/s through a junction
  engine::LayerMask obstacleLayers = engine::Physics::kDefaultRaycastLayers;
  engine::Ref<engine::AudioSource> horn;  // a police car's siren loops on it

  engine::Ref<engine::Transform> lastNode;  // the node reached before currentNode

  void Start() override;

  // One step of driving for the vehicle on this object: where it is, where it faces and how
  // fast it goes ahead (m/s). Advances through the road graph as nodes are reached.
  DriveInput Drive(const engine::Vec3& position, const engine::Vec3& forward, float forwardSpeed);

  // The next node after reaching `reached` (moving from `from`): along a road or out of a
  // junction by the rules above. Empty at a dead end. Draws from the engine's Random at junctions.
  engine::Ref<engine::Transform> NextNode(engine::Transform& reached, const engine::Ref<engine::Transform>& from);

  // Why the agent is slowing: none, a vehicle, or something else (a person, the hero).
  enum class Blocked { None, Vehicle, Other };
  Blocked blocked() const { return blocked_; }

 private:
  engine::Ref<engine::Transform> Choose(engine::Transform& reached, const engine::Ref<engine::Transform>& from);
  void Advance();
  bool Reached(const engine::Transform& node, const engine::Vec3& position) const;
  bool MustYield(const engine::Transform& junction, const engine::Vec3& position) const;
  float ObstacleSpeed(const engine::Vec3& position, const engine::Vec3& forward, float speed, float cruise);

  VehicleRoute* route_ = nullptr;
  bool alongNext_ = true;  // travelling the road along nextNode links
  Blocked blocked_ = Blocked::None;
  engine::Ref<engine::Transform> blocker_;      // the object of the body that blocks it
  engine::Ref<engine::Transform> plannedExit_;  // while heading into a junction: the way out
};

}  // namespace kit
