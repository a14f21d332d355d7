#include "app/observation.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/render/window.h"
#include "game/city/distance_cleanup.h"
#include "sdk/runtime.h"

using namespace engine;

namespace {

constexpr float kMeshReach = 5.0f;  // metres: an agent farther than this from the mesh reads as off it

// To the millimetre (and so a few bytes each): a trace line per frame of a city stays small.
double Mm(float x) { return std::round(static_cast<double>(x) * 1000.0) / 1000.0; }
Json V3(const Vec3& v) { return Json::array({Mm(v.x), Mm(v.y), Mm(v.z)}); }

// A navigation agent: where its object is, and how far that is from the nearest mesh point.
Json AgentState(NavMeshAgent& a) {
  const Vec3 at = a.transform()->position() - Vec3(0, a.baseOffset, 0);
  NavMeshHit hit;
  const bool near = NavMesh::SamplePosition(at, hit, kMeshReach);
  return Json{{"object", a.transform()->HierarchyPath()}, {"position", V3(at)},
              {"fromMesh", near ? Json(Mm(hit.distance)) : Json(nullptr)}};
}

// A wheeled vehicle: its place, axes, speed, and its box colliders in the world (centre and
// half edges along its axes).
Json VehicleState(RaycastVehicle& v) {
  const Transform& t = *v.transform();
  Json boxes = Json::array();
  for (BoxCollider* b : v.gameObject()->GetComponents<BoxCollider>())
    if (b->enabled() && !b->isTrigger())
      boxes.push_back(Json{{"center", V3(t.TransformPoint(b->center()))},
                           {"half", V3(glm::abs(b->size() * t.lossyScale()) * 0.5f)}});
  return Json{{"object", t.HierarchyPath()}, {"position", V3(t.position())}, {"right", V3(t.right())},
              {"up", V3(t.up())}, {"forward", V3(t.forward())}, {"speed", Mm(v.forwardSpeed())}, {"boxes", boxes}};
}

}  // namespace

Json ObservedState(World& world, const Window* window) {
  Json sounds = Json::array(), particles = Json::array(), animators = Json::array();
  Json agents = Json::array(), vehicles = Json::array(), population = Json::array();
  const bool navigation = NavWorld::Find(world) != nullptr;
  for (GameObject* go : world.AllGameObjects()) {
    const std::string path = go->transform()->HierarchyPath();
    for (AudioSource* s : go->GetComponents<AudioSource>())
      if (s->isPlaying()) sounds.push_back(Json{{"object", path}, {"clips", s->playingClipPaths()}});
    for (ParticleSystem* p : go->GetComponents<ParticleSystem>())
      if (p->isPlaying()) particles.push_back(Json{{"object", path}});
    for (Animator* a : go->GetComponents<Animator>()) {
      Json layers = Json::array();
      for (int i = 0; i < a->layerCount(); ++i)
        layers.push_back(Json{{"name", a->GetLayerName(i)}, {"weight", a->GetLayerWeight(i)}});
      animators.push_back(Json{{"object", path}, {"layers", layers}});
    }
    if (!go->activeInHierarchy()) continue;
    if (navigation)
      for (NavMeshAgent* a : go->GetComponents<NavMeshAgent>())
        if (a->enabled()) agents.push_back(AgentState(*a));
    for (RaycastVehicle* v : go->GetComponents<RaycastVehicle>()) vehicles.push_back(VehicleState(*v));
    for (game::DistanceCleanup* c : go->GetComponents<game::DistanceCleanup>())
      population.push_back(Json{{"object", path}, {"id", go->GetInstanceID()}, {"position", V3(go->transform()->position())}, {"human", c->human},
                                {"vehicle", c->vehicle}, {"cop", c->cop}, {"counted", c->counted}});
  }
  Json w = nullptr;  // headless
  if (window) w = Json{{"width", window->width()}, {"height", window->height()}, {"fullScreen", window->fullScreen()}};
  // The stand-ins' journal: every call of the game and every callback, with frame and time.
  Json journal = Json::array();
  if (const sdk::Runtime* rt = world.GetSubsystem<sdk::Runtime>())
    for (const sdk::JournalEntry& e : rt->journal())
      journal.push_back(Json{{"frame", e.frame}, {"time", e.time}, {"kind", e.kind}, {"source", e.source},
                             {"name", e.name}, {"detail", e.detail}});
  const Json audio{{"pause", AudioListener::pause()}, {"volume", AudioListener::volume()}};
  return Json{{"sounds", sounds}, {"particles", particles}, {"animators", animators}, {"window", w},
              {"audio", audio},   {"sdkJournal", journal},  {"agents", agents},       {"vehicles", vehicles},
              {"population", population}};
}
