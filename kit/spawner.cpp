/*
 * Places pedestrians and traffic around the population's centre, one try of each per interval.
 * Both tries run the same course: ask the Population for room, a centre and templates, draw a
 * random place, reject it if it is too near, too far or in view, then create the object and count
 * it in. A failed check ends the try without a retry, so the next interval draws afresh. Vehicles
 * also depend on the node list that Start gathers.
 */
#include "kit/spawner.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/car_components.h"

namespace kit {
using namespace engine;

namespace {
constexpr int kWalkableArea = 1 << 0;   // pavements
constexpr float kSampleReach = 4;       // metres from a drawn point to the mesh
constexpr float kLookHeight = 1;        // metres above the ground that the camera must not see
constexpr float kTwoPi = 6.2831853f;

// Distance on the ground plane, so height differences on hills do not count: (3, 50, 4) is 5 from
// the origin.
float Flat(const Vec3& a, const Vec3& b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }
}  // namespace

void Spawner::Reflect(TypeBuilder<Spawner>& t) {
  t.base<Behaviour>()
      .field("population", &Spawner::population)
      .field("spawnInterval", &Spawner::spawnInterval)
      .field("minHumanDistance", &Spawner::minHumanDistance)
      .field("maxHumanDistance", &Spawner::maxHumanDistance)
      .field("minVehicleDistance", &Spawner::minVehicleDistance)
      .field("maxVehicleDistance", &Spawner::maxVehicleDistance)
      .field("viewMargin", &Spawner::viewMargin)
      .field("vehicleClearance", &Spawner::vehicleClearance);
}

void Spawner::Start() {
  nodes_.clear();
  // A vehicle takes its heading and first destination from `nextNode`, so dead ends are left out.
  for (Node* node : FindObjectsOfType<Node>())
    if (node->nextNode) nodes_.emplace_back(node);
}

Population* Spawner::Source() {
  GameObject* holder = population ? population.get() : gameObject();
  return holder ? holder->GetComponent<Population>() : nullptr;
}

void Spawner::Update() {
  timer_ += Time::deltaTime();
  if (timer_ < spawnInterval) return;
  // Starting again from zero drops any excess, so one long frame causes a single round of tries,
  // not several.
  timer_ = 0;
  TrySpawnHuman();
  TrySpawnVehicle();
}

bool Spawner::InView(const Vec3& point) {
  // The main camera is kept until its reference goes empty, then looked up again.
  if (!camera_) camera_ = Camera::main();
  Camera* cam = camera_.get();
  if (!cam || !cam->isActiveAndEnabled()) return false;
  const Vec3 v = cam->WorldToViewportPoint(point);
  // Viewport coordinates run from 0 to 1 across the screen, so a margin of 0.1 counts -0.1 to 1.1
  // as seen. A point behind the camera has a negative z and is never in view.
  return v.z > 0 && v.x > -viewMargin && v.x < 1 + viewMargin && v.y > -viewMargin && v.y < 1 + viewMargin;
}

bool Spawner::TrySpawnHuman() {
  Population* source = Source();
  if (!source || !source->HasRoom(true)) return false;
  Transform* centre = source->PopulationCentre();
  const auto& templates = source->Templates(true);
  if (!centre || templates.empty()) return false;
  const Vec3 c = centre->position();
  const float angle = Random::Range(0.0f, kTwoPi);
  const float radius = Random::Range(minHumanDistance, maxHumanDistance);
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(c + Vec3(std::sin(angle) * radius, 0, std::cos(angle) * radius), hit, kSampleReach,
                               kWalkableArea))
    return false;
  // The mesh point may lie up to `kSampleReach` from the drawn one, so the range is checked again:
  // a draw at 26 m can land at 23 m, inside a minimum of 25.
  const float d = Flat(hit.position, c);
  if (d < minHumanDistance || d > maxHumanDistance) return false;
  if (InView(hit.position + Vec3(0, kLookHeight, 0))) return false;
  const auto& original = templates[Random::Range(0, static_cast<int>(templates.size()))];
  // Half a turn from the drawn direction faces the centre: angle 0 places the person towards +Z,
  // looking along -Z.
  const Quat facing = math::LookRotation(Vec3(std::sin(angle + 3.14159f), 0, std::cos(angle + 3.14159f)));
  GameObject* person = Instantiate(original, hit.position, facing);
  if (!person) return false;
  source->CountIn(*person, true);
  return true;
}

bool Spawner::TrySpawnVehicle() {
  Population* source = Source();
  if (!source || !source->HasRoom(false) || nodes_.empty()) return false;
  Transform* centre = source->PopulationCentre();
  const auto& templates = source->Templates(false);
  if (!centre || templates.empty()) return false;
  Node* node = nodes_[Random::Range(0, static_cast<int>(nodes_.size()))].get();
  // The list dates from Start, so a node may have gone or lost its link since.
  if (!node || !node->nextNode) return false;
  const Vec3 at = node->transform()->position();
  const float d = Flat(at, centre->position());
  if (d < minVehicleDistance || d > maxVehicleDistance) return false;
  if (InView(at + Vec3(0, kLookHeight, 0))) return false;
  Vec3 ahead = node->nextNode->position() - at;
  ahead.y = 0;
  // With the height removed, a next node straight above or below leaves no heading, and
  // normalizing a zero vector would give no valid rotation.
  if (glm::length(ahead) < 1e-3f) return false;
  // Room for a car: no body of anything but the ground near the node.
  for (Collider* other : Physics::OverlapSphere(at + Vec3(0, 1.2f, 0), vehicleClearance, Physics::kAllLayers,
                                                QueryTriggerInteraction::Ignore))
    if (other->attachedRigidbody()) return false;
  const auto& original = templates[Random::Range(0, static_cast<int>(templates.size()))];
  GameObject* vehicle = Instantiate(original, Vec3(at.x, at.y + 0.05f, at.z), math::LookRotation(glm::normalize(ahead)));
  if (!vehicle) return false;
  // The agent starts as if it had just passed this node and is on its way to the next, which
  // matches the direction the vehicle faces.
  if (auto* agent = vehicle->GetComponent<AIVehicle>()) {
    agent->vehicleStatus = VehicleStatus::AI;
    agent->lastNode = node->transform();
    agent->currentNode = node->nextNode;
  }
  // Goes together with the `AI` status above: CarComponents orders the driver out of a car that
  // has that status while `driving` is false.
  if (auto* f = vehicle->GetComponent<CarComponents>()) f->driving = true;
  if (auto* f = vehicle->GetComponent<BikeComponents>()) f->driving = true;
  source->CountIn(*vehicle, false);
  return true;
}

}  // namespace kit
