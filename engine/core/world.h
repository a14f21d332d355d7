#pragma once
// World: every loaded scene with its objects, the clocks, the random generator, and the frame
// loop that calls components in order. It is made of parts, one job each: the object store
// (ownership, creation order), the indexes (lookups by type and tag), the frame passes, the
// routine scheduler (routines, delayed calls) and the scene table; the world itself runs the
// lifecycle (activation, Start, destruction) and the frame, and loads scenes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/frame_pass.h"
#include "engine/core/game_object.h"
#include "engine/core/object_index.h"
#include "engine/core/object_store.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_table.h"
#include "engine/core/time.h"

namespace engine {

// An engine system that takes part in the frame (physics, animation, input, render, audio).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}               // device input, before physics
  virtual void FixedStep(float /*dt*/) {}    // after every FixedUpdate: step and contacts
  virtual void Animate(float /*dt*/) {}      // after routines, before LateUpdate
  virtual void Present(float /*realDt*/) {}  // after the end of the frame: draw, mix
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code runs in: the most recently created one that still exists.
  static World& Current();
  static World* CurrentOrNull();

  // One frame of `realDeltaTime` seconds (headless runs pass a fixed value).
  void Step(float realDeltaTime);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RandomGenerator& random() { return random_; }

  // Objects
  GameObject* CreateGameObject(std::string name = "GameObject", int sceneHandle = 0);
  // A hierarchy being built from data: no callbacks until FinishConstruction.
  GameObject* CreateUnderConstruction(std::string name, int sceneHandle, Transform* parent);
  void FinishConstruction(GameObject* root);
  void AbandonConstruction(GameObject* root);  // for a failed build: gone without callbacks
  void Destroy(Object* object, float delaySeconds = 0);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(GameObject* object);
  // Live objects of the loaded scenes in creation order (includes inactive ones).
  std::vector<GameObject*> AllGameObjects() const;
  std::vector<GameObject*> RootGameObjects(int sceneHandle) const;

  // The first T on an active object (any object with includeInactive), in creation order;
  // T may be an interface that components implement. Kept in an index: no search.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    TypeList<T>().Walk([&](Component* c) {
      if (c->IsDestroying() || (!includeInactive && !c->gameObject()->activeInHierarchy())) return false;
      found = CastTo<T>(c);
      return true;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    TypeList<T>().Walk([&](Component* c) {
      if (!c->IsDestroying() && (includeInactive || c->gameObject()->activeInHierarchy())) out.push_back(CastTo<T>(c));
      return false;
    });
    return out;
  }
  // How many components each per-frame pass holds (switched on, with that hook).
  struct FramePassSizes {
    size_t fixedUpdate, update, lateUpdate;
  };
  FramePassSizes framePassSizes() const {
    return {fixedUpdatePass_.size(), updatePass_.size(), lateUpdatePass_.size()};
  }
  // Active objects with this tag, in creation order. Kept in an index: no search.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Every object with this tag, active or not, in creation order: the index's own list, kept
  // up to date and valid for the life of the world, so a component may hold on to it instead
  // of looking the tag up every step. Walking it checks nothing; callers test activeInHierarchy.
  const TaggedObjects& TaggedWith(std::string_view tag) { return index_.MakeTagList(tag); }

  // Watched transforms (Transform::Watch) whose world pose or object layer changed since the
  // last call, each once, in the order they changed; the list starts empty again. One system
  // (physics) takes it, so that a step looks only at what moved.
  std::vector<Transform*> TakeChangedTransforms();
  // True while the world destroys everything it holds (its destructor): no object may be
  // assumed alive, and nothing is kept up to date.
  bool tearingDown() const { return tearingDown_; }

  // Scenes
  const std::vector<Scene>& scenes() const { return scenes_.scenes(); }
  Scene* FindScene(int handle) { return scenes_.Find(handle); }
  int activeSceneHandle() const { return scenes_.active(); }
  int dontDestroyOnLoadScene() const { return scenes_.dontDestroyOnLoad(); }
  void SetSceneSource(std::unique_ptr<SceneSource> source) { scenes_.SetSource(std::move(source)); }
  SceneSource* sceneSource() const { return scenes_.source(); }
  const BuildEntry* FindBuildEntry(const std::string& name) const { return scenes_.FindBuildEntry(name); }
  const BuildEntry* FindBuildEntry(int buildIndex) const { return scenes_.FindBuildEntry(buildIndex); }
  // Requests a load at the end of this frame; async ones report progress until activated.
  std::shared_ptr<AsyncOperation> RequestSceneLoad(const BuildEntry& entry, bool async);
  // Loads at once (start of a run, tools, tests): builds and activates; throws on bad data.
  void LoadSceneNow(const BuildEntry& entry);

  // Routines and delayed calls
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }
  void StopRoutinesOf(const Behaviour& owner) { routines_.StopAllOf(owner); }
  bool IsRoutineRunning(RoutineHandle handle) const { return routines_.IsRunning(handle); }
  size_t routineCount() const { return routines_.count(); }
  void ScheduleInvoke(Behaviour& owner, std::string_view operation, float seconds);
  void CancelInvokes(const Behaviour& owner, std::string_view operation) {  // empty: all
    routines_.Cancel(owner, operation);
  }
  bool HasInvoke(const Behaviour& owner, std::string_view operation) const { return routines_.Has(owner, operation); }
  static void SetOperationCaller(OperationCaller caller);

  // Subsystems, called in the order they were added. A subsystem may be added at any time
  // (components usually create theirs on first use).
  template <class T, class... Args>
  T* AddSubsystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    subsystems_.push_back({std::type_index(typeid(T)), std::move(s)});
    return raw;
  }
  template <class T>
  T* GetSubsystem() const {
    for (const auto& [type, s] : subsystems_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class GameObjectTag;
  friend class Behaviour;
  friend class Transform;
  template <class T>
  static T* CastTo(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
  template <class T>
  ObjectIndex::ComponentList& TypeList() const {
    if (ObjectIndex::ComponentList* list = index_.FindTypeList(std::type_index(typeid(T)))) return *list;
    return index_.MakeTypeList(std::type_index(typeid(T)), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
                               store_);
  }
  void RetagObject(GameObject& go, const std::string& oldTag);
  void Unregister(GameObject& go);  // out of every index and pass, before it is deleted
  void Unregister(Component& c);
  struct PendingLoad;
  struct DelayedDestroy;

  GameObject* NewObject(std::string name, int sceneHandle);
  void RegisterComponent(Component* c);
  void OnComponentAdded(GameObject& go, Component& c);
  void RefreshActive(GameObject& go);  // after activeSelf, parent or construction changed
  void ActivateObject(GameObject& go);
  void ActivateHierarchies(const std::vector<GameObject*>& roots);
  bool RunActivationCallbacks(GameObject& go);  // false when the object went away meanwhile
  void DeactivateObject(GameObject& go);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void RunPendingStarts();
  template <class F>
  void RunPass(FramePass& pass, F&& f);
  void EndOfFrame();
  void DestroyNow(Object* object);
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const;
  void Compact();
  void ProcessSceneLoads();
  void ActivateLoadedScene(int newScene, const BuildEntry& entry);
  void UnloadScene(int handle);
  int NewLoadingScene(const BuildEntry& entry);

  TimeState time_;
  RandomGenerator random_;
  ObjectStore store_;
  mutable ObjectIndex index_;  // lists for types are made on first lookup
  FramePass fixedUpdatePass_{0};
  FramePass updatePass_{1};
  FramePass lateUpdatePass_{2};
  RoutineScheduler routines_{time_};
  SceneTable scenes_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<std::unique_ptr<PendingLoad>> pendingLoads_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems_;
  std::vector<Transform*> changedTransforms_;  // see TakeChangedTransforms
  World* previous_ = nullptr;
  bool indexHoles_ = false;  // components left the indexes since the last compaction
  bool tearingDown_ = false;
};

// Game-facing helpers on the current world.
void Destroy(Object* object, float delaySeconds = 0);
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0) {
  Destroy(ref.AsObject(), delaySeconds);
}
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
