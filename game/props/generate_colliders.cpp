/*
 * Adds or strips colliders across a hierarchy in one run, then destroys itself. Each operation
 * first copies the enabled components into a list of references, then works through it and skips
 * references that have become null.
 */
#include "game/props/generate_colliders.h"

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace game {
using namespace engine;

void GenerateColliders::Reflect(TypeBuilder<GenerateColliders>& t) {
  t.base<Behaviour>()
      .method("GanerateColliders", &GenerateColliders::GanerateColliders)
      .method("RemoveColliders", &GenerateColliders::RemoveColliders);
}

namespace {
// The render mesh's triangles as a collision mesh (both face along (b - a) x (c - a)).
std::shared_ptr<CollisionMesh> CollisionMeshOf(const Mesh& mesh) {
  auto out = std::make_shared<CollisionMesh>();
  out->vertices = mesh.vertices;
  out->triangles.reserve(mesh.triangles.size() / 3);
  // An incomplete last triple is dropped: 7 indices give triangles from 0-2 and 3-5.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
    out->triangles.push_back({static_cast<int>(mesh.triangles[i]), static_cast<int>(mesh.triangles[i + 1]),
                              static_cast<int>(mesh.triangles[i + 2])});
  return out;
}

template <class T>
std::vector<Ref<T>> Snapshot(GameObject& root) {
  // References rather than raw pointers, so that an entry destroyed during the walk reads as null.
  std::vector<Ref<T>> out;
  for (T* c : root.GetComponentsInChildren<T>())
    if (c->enabled()) out.emplace_back(c);
  return out;
}
}  // namespace

void GenerateColliders::GanerateColliders() {
  for (Ref<MeshRenderer>& ref : Snapshot<MeshRenderer>(*gameObject())) {
    MeshRenderer* renderer = ref.get();
    if (!renderer || !renderer->mesh) continue;
    GameObject* go = renderer->gameObject();
    // This also covers two renderers on one object: the collider added for the first makes the
    // second pass over it.
    if (go->GetComponent<Collider>()) continue;
    go->AddComponent<MeshCollider>()->SetMesh(CollisionMeshOf(*renderer->mesh));
    Log("Add MeshCollider To Object Named " + go->name);
  }
  // Must stay last, since no member may be touched once the component is destroyed.
  DestroyImmediate(this);
}

void GenerateColliders::RemoveColliders() {
  for (Ref<Collider>& ref : Snapshot<Collider>(*gameObject())) {
    Collider* collider = ref.get();
    if (!collider) continue;  // taken off already, as the first of its object
    // With colliders A and B on one object, A's turn removes A, and B's turn removes B, which is
    // first by then.
    if (Collider* first = collider->gameObject()->GetComponent<Collider>()) DestroyImmediate(first);
  }
  DestroyImmediate(this);
}

}  // namespace game
