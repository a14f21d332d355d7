/*
 * Drives the life of game objects and components, from creation through activation, Start and the
 * per-frame callbacks to destruction, and swaps scenes. Step is the hub: it advances the clocks,
 * runs fixed steps, updates and routines, and then EndOfFrame carries out what was only queued
 * during the frame, destructions first and scene loads after them. Activation feeds the frame
 * passes through EnableComponent, and DisableComponent takes components out again. Game callbacks
 * run in the middle of many of these operations and may create, switch off or destroy objects, so
 * the code holds Refs across them, walks by index and tests state again afterwards.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>

#include "engine/core/checks.h"
#include "engine/core/log.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Shared by every world; Step hands it to the scheduler when delayed calls are due.
OperationCaller g_operationCaller = nullptr;

#if SKYHOOK_CHECKS_ON
// Whether `object` lives in `world` (a component not attached to any object yet counts as yes).
bool LivesIn(const World& world, const Object* object) {
  const World* home = nullptr;
  if (auto* go = dynamic_cast<const GameObject*>(object))
    home = &go->world();
  else if (auto* c = dynamic_cast<const Component*>(object); c && c->gameObject())
    home = &c->world();
  // No home means nothing to object to. dynamic_cast of a null pointer gives null, so a null
  // object passes too, as CreateUnderConstruction needs for a root without a parent.
  return !home || home == &world;
}
#endif
}  // namespace

// Objects are handed to the world that holds them; another world's would join the wrong lists.
#define SKYHOOK_CHECK_OWN(object) SKYHOOK_CHECK(LivesIn(*this, object), "a component or game object used off its world")

// The two handles tell how far a load has come: both are 0 before its first step, buildingScene is
// set once its scene exists, and builtScene is set when an async load only waits for activation. A
// synchronous load never sets builtScene, since it is built and activated in one go.
struct World::PendingLoad {
  BuildEntry entry;
  std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  int builtScene = 0;                  // the scene built and waiting for activation
  int buildingScene = 0;               // the scene being built over several frames
  std::shared_ptr<void> state;         // the scene source's own progress
};

// A Destroy call with a delay. `due` is on the scaled clock time_.time, so a 2 second delay takes
// about 4 real seconds at timeScale 0.5 and does not run down at timeScale 0.
struct World::DelayedDestroy {
  Ref<Object> object;
  double due;
};

World::World() {
  // Worlds form a chain through previous_: a second world hides the first, and its destructor
  // makes the first current again.
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Tear down without game callbacks: routines first (their frames hold Refs), then objects.
  tearingDown_ = true;
  // The passes and the index are emptied before the store, so that neither still lists a component
  // while the objects are deleted. Subsystems go last and still exist while components are
  // destroyed.
  fixedUpdatePass_.Clear();
  updatePass_.Clear();
  lateUpdatePass_.Clear();
  index_.Clear();
  routines_.Clear();
  store_.Clear();
  subsystems_.clear();
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  SKYHOOK_CHECK(g_current, "a world used where none exists");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

void World::SetOperationCaller(OperationCaller caller) { g_operationCaller = caller; }

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, int sceneHandle) {
  // Handle 0 stands for the active scene.
  if (sceneHandle == 0) sceneHandle = scenes_.active();
  GameObject* raw = store_.Add(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), sceneHandle)));
  index_.AddTagged(*raw);
  // The transform comes with the object and does not pass through RegisterComponent, so it is put
  // in the index here.
  index_.AddComponent(*raw->transform_);
  return raw;
}

GameObject* World::CreateGameObject(std::string name, int sceneHandle) {
  GameObject* go = NewObject(std::move(name), sceneHandle);
  RefreshActive(*go);
  return go;
}

GameObject* World::CreateUnderConstruction(std::string name, int sceneHandle, Transform* parent) {
  SKYHOOK_CHECK_OWN(parent);
  GameObject* go = NewObject(std::move(name), sceneHandle);
  // Set before attaching, so the object already counts as under construction if its active state
  // is worked out while it joins an active parent.
  go->constructing_ = true;
  if (parent) parent->AttachChild(go->transform());
  return go;
}

void World::FinishConstruction(GameObject* root) {
  SKYHOOK_CHECK_OWN(root);
  ActivateHierarchies({root});
}

void World::ActivateHierarchies(const std::vector<GameObject*>& roots) {
  // Every object that turns active is marked first, so that Awake and OnEnable, which run
  // after, find all of them (a manager found by a search from another object's Awake).
  std::vector<GameObject*> all;
  for (GameObject* r : roots) CollectSubtree(r, all);
  for (GameObject* go : all) go->constructing_ = false;
  std::vector<Ref<GameObject>> woken;
  // CollectSubtree lists parents before their children, so a parent's flag is settled by the time
  // its child's is computed.
  for (GameObject* go : all)
    if (!go->activeInHierarchy_ && go->ComputeActiveInHierarchy()) {
      go->activeInHierarchy_ = true;
      woken.emplace_back(go);
    }
  // An earlier callback may have destroyed or switched off an object further down the list, which
  // is then skipped. There is no recursion as in ActivateObject, because `woken` already contains
  // the descendants.
  for (auto& ref : woken)
    if (ref && ref->activeInHierarchy_) RunActivationCallbacks(*ref);
}

// Clears the active flags directly instead of going through DeactivateObject or
// DestroyGameObjectNow, which is what keeps OnDisable and OnDestroy from running. Each phase
// covers the whole subtree before the next one begins.
void World::AbandonConstruction(GameObject* root) {
  SKYHOOK_CHECK_OWN(root);
  std::vector<GameObject*> all;
  CollectSubtree(root, all);
  for (GameObject* go : all) go->activeInHierarchy_ = false;
  root->transform()->DetachFromParent();
  for (GameObject* go : all) Unregister(*go);
  // All links are cut before the first deletion, so no transform is deleted while a relative still
  // points to it.
  for (GameObject* go : all) {
    go->transform_->children_.clear();
    go->transform_->parent_ = nullptr;
  }
  for (GameObject* go : all) store_.Delete(*go);
}

// Depth first, with each object ahead of its children; ActivateHierarchies depends on that order.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
  out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

std::vector<GameObject*> World::AllGameObjects() const { return store_.All(); }

std::vector<GameObject*> World::RootGameObjects(int sceneHandle) const { return store_.Roots(sceneHandle); }

void World::RegisterComponent(Component* c) {
  // Numbered before it is indexed, because type lookups promise creation order.
  c->creationOrder_ = store_.NextCreationOrder();
  index_.AddComponent(*c);
}

// Leaves the passes here as well as in DisableComponent, since AbandonConstruction arrives without
// disabling anything. Must run before the component is deleted.
void World::Unregister(Component& c) {
  fixedUpdatePass_.Remove(c);
  updatePass_.Remove(c);
  lateUpdatePass_.Remove(c);
  index_.RemoveComponent(c);
  indexHoles_ = true;
}

void World::Unregister(GameObject& go) {
  for (auto& comp : go.components_) Unregister(*comp);
  index_.RemoveTagged(go, go.tag);
  indexHoles_ = true;
}

void World::RetagObject(GameObject& go, const std::string& oldTag) {
  // NewObject adds the tag entry only after the store has taken the object, so for an object not
  // held yet there is nothing to move.
  if (tearingDown_ || !store_.Holds(go)) return;
  index_.RemoveTagged(go, oldTag);
  index_.AddTagged(go);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  if (const auto* list = index_.TagList(tag))
    list->Walk([&](GameObject* go) {
      // Returning false continues the walk and true ends it, so the first active object wins. The
      // result stays null if the tag has no list or no active object.
      if (!go->activeInHierarchy()) return false;
      found = go;
      return true;
    });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (const auto* list = index_.TagList(tag))
    list->Walk([&](GameObject* go) {
      if (go->activeInHierarchy()) out.push_back(go);
      return false;
    });
  return out;
}

void World::OnComponentAdded(GameObject& go, Component& c) {
  // A component added to an inactive object is left alone; RunActivationCallbacks wakes it when
  // the object first turns active.
  if (!go.activeInHierarchy()) return;
  c.awakened_ = true;
  c.Awake();
  // Awake may have switched the object or component off, or asked for its destruction, so all
  // three are tested after it.
  if (go.activeInHierarchy() && c.enabledSelf() && !c.IsDestroying()) EnableComponent(c);
}

// enabledNotified_ pairs the callbacks: OnEnable cannot repeat without an OnDisable between.
// Joining a pass before Start has run is harmless, because RunPass skips components whose started_
// is still false.
void World::EnableComponent(Component& c) {
  if (c.enabledNotified_) return;
  c.enabledNotified_ = true;
  if (c.framePasses_ & kFixedUpdatePass) fixedUpdatePass_.Add(c);
  if (c.framePasses_ & kUpdatePass) updatePass_.Add(c);
  if (c.framePasses_ & kLateUpdatePass) lateUpdatePass_.Add(c);
  c.OnEnable();
  // Start happens once in a component's life, so enabling it again later queues nothing.
  if (!c.started_) QueueStart(c);
}

void World::DisableComponent(Component& c) {
  if (!c.enabledNotified_) return;
  c.enabledNotified_ = false;
  fixedUpdatePass_.Remove(c);
  updatePass_.Remove(c);
  lateUpdatePass_.Remove(c);
  c.OnDisable();
}

void World::QueueStart(Component& c) {
  // startQueued_ keeps a component to one entry when it is switched on, off and on again before
  // the queue is run.
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(Ref<Component>(&c));
}

void World::RefreshActive(GameObject& go) {
  bool now = go.ComputeActiveInHierarchy();
  // Also bounds the recursion: a child whose state does not change is left alone together with
  // everything below it.
  if (now == go.activeInHierarchy_) return;
  if (now)
    ActivateObject(go);
  else
    DeactivateObject(go);
}

bool World::RunActivationCallbacks(GameObject& go) {
  Ref<GameObject> self(&go);
  // Callbacks may add components or children; walk by index and re-check as we go.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c == go.transform_) continue;
    if (!c->awakened_) {
      // Set before the call, so that an Awake which switches its object off and on again is not
      // entered twice.
      c->awakened_ = true;
      c->Awake();
      // `self` must be tested first: if the callback destroyed the object, `go` can no longer be
      // read.
      if (!self || !go.activeInHierarchy_) return false;
    }
    if (c->enabledSelf() && !c->IsDestroying()) EnableComponent(*c);
    if (!self || !go.activeInHierarchy_) return false;
  }
  return true;
}

void World::ActivateObject(GameObject& go) {
  go.activeInHierarchy_ = true;
  if (!RunActivationCallbacks(go)) return;
  // Callbacks of one child may move or destroy its siblings, so the walk uses a copy made of Refs,
  // and a child that has since moved to another parent is passed over.
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go.transform_->children()) children.emplace_back(t->gameObject());
  for (auto& child : children)
    if (child && child->transform()->parent() == go.transform_) RefreshActive(*child);
}

void World::DeactivateObject(GameObject& go) {
  go.activeInHierarchy_ = false;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c == go.transform_) continue;
    DisableComponent(*c);
    // DisableComponent does not stop routines, and it returns early for a component that is
    // already off, so routines are stopped here separately.
    if (c->routineCount_ > 0)
      if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutinesOf(*b);
  }
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go.transform_->children()) children.emplace_back(t->gameObject());
  for (auto& child : children)
    if (child) RefreshActive(*child);
}

void World::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  SKYHOOK_CHECK_OWN(object);
  if (delaySeconds > 0) {
    // destroying_ stays false during the delay, so the object goes on as normal. EndOfFrame calls
    // Destroy again without a delay once it is due, and the tests below apply then.
    delayedDestroys_.push_back({Ref<Object>(object), time_.time + delaySeconds});
    return;
  }
  if (object->destroying_) return;
  if (dynamic_cast<Transform*>(object)) {
    LogError("Destroying the transform component is not permitted; destroy the GameObject instead.");
    return;
  }
  // Makes repeated requests for the same object do nothing. Only this object is marked now; its
  // subtree is marked in DestroyGameObjectNow.
  object->destroying_ = true;
  destroyQueue_.push_back(Ref<Object>(object));
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  SKYHOOK_CHECK_OWN(object);
  object->destroying_ = true;
  DestroyNow(object);  // holes are compacted at the end of the frame
}

std::vector<Transform*> World::TakeChangedTransforms() {
  std::vector<Transform*> out;
  out.swap(changedTransforms_);
  // Clearing the flag lets the transform be listed again at its next change.
  for (Transform* t : out) t->listed_ = false;
  return out;
}

void World::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object))
    DestroyGameObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponentNow(c);
}

// Works in phases over the whole subtree: mark everything, switch everything off, call OnDestroy,
// then delete. An OnDestroy therefore runs after the OnDisable calls of the entire hierarchy,
// while its objects have not yet been deleted by this call.
void World::DestroyGameObjectNow(GameObject* go) {
  std::vector<GameObject*> all;
  CollectSubtree(go, all);
  std::vector<Ref<GameObject>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (r) r->destroying_ = true;
  // OnDisable for what was switched on, then OnDestroy for what had woken up.
  for (auto& r : refs) {
    if (!r) continue;
    r->activeInHierarchy_ = false;
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      DisableComponent(*c);
      if (auto* b = dynamic_cast<Behaviour*>(c); b && c->routineCount_ > 0) StopRoutinesOf(*b);
    }
  }
  for (auto& r : refs) {
    if (!r) continue;
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      // Components that never woke up get no OnDestroy. The flag is cleared before the call, so a
      // nested destruction cannot deliver it twice.
      if (c->awakened_) {
        c->awakened_ = false;
        c->OnDestroy();
      }
    }
  }
  if (go->transform_) go->transform_->DetachFromParent();
  for (auto& r : refs) {
    GameObject* raw = r.get();
    if (!raw) continue;
    Unregister(*raw);
    // Children are separate entries; cut the links so nothing dangles while deleting.
    raw->transform_->children_.clear();
    raw->transform_->parent_ = nullptr;
    store_.Delete(*raw);
  }
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  DisableComponent(*c);
  if (auto* b = dynamic_cast<Behaviour*>(c); b && c->routineCount_ > 0) StopRoutinesOf(*b);
  if (c->awakened_) {
    c->awakened_ = false;
    c->OnDestroy();
  }
  // Has to come before the erase, which ends the object's ownership of the component; `c` must not
  // be used after that.
  Unregister(*c);
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  SKYHOOK_CHECK_OWN(object);
  // Scenes are unloaded by root object and subtree, so the whole hierarchy moves, even when a
  // child was passed in.
  Transform* root = object->transform()->root();
  std::vector<GameObject*> all;
  CollectSubtree(root->gameObject(), all);
  for (GameObject* go : all) go->scene_ = scenes_.dontDestroyOnLoad();
}

void World::Compact() {
  store_.Compact();
  if (!indexHoles_) return;
  index_.Compact();
  indexHoles_ = false;
}

// ---------------------------------------------------------------- frame

template <class F>
void World::RunPass(FramePass& pass, F&& f) {
  // Components switched on during the pass wait for the next one.
  pass.ForEach([&](Component& c) {
    // Tested right before each call, because a component that ran earlier in the same pass may
    // have switched this one off or requested its destruction.
    if (c.started_ && c.enabledNotified_ && !c.IsDestroying() && c.gameObject_->activeInHierarchy_) f(c);
  });
}

void World::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> batch;
  // Starts queued by a Start land in the emptied list and wait for the next call of this method;
  // until then RunPass leaves those components out.
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared before the tests, so a component skipped because it is off can be queued again when
    // it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->enabledNotified_ || !c->gameObject_->activeInHierarchy_) continue;
    c->started_ = true;
    c->Start();
  }
}

void World::Step(float realDeltaTime) {
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = realDeltaTime;
  t.unscaledTime += realDeltaTime;
  // The cap applies before the scale: with a real 0.5 s, a maximum of 0.1 and timeScale 2,
  // deltaTime is 0.2, while unscaledTime still advances by 0.5.
  t.deltaTime = std::min(realDeltaTime, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  // Walked by index, here and below, because a subsystem may be added during the calls, which
  // could invalidate iterators.
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->BeginFrame();

  t.accumulator += t.deltaTime;
  const double eps = 1e-7;
  // With fixedDeltaTime 0.02, a deltaTime of 0.05 runs two steps and carries 0.01 over; the next
  // such frame has 0.06 and runs three. The epsilon keeps rounding, such as 0.0599999999, from
  // losing that third step. A callback that sets timeScale to 0 ends the loop after the current
  // step.
  while (t.timeScale > 0 && t.accumulator + eps >= t.fixedDeltaTime) {
    t.inFixedStep = true;
    RunPendingStarts();
    RunPass(fixedUpdatePass_, [](Component& c) { c.FixedUpdate(); });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->FixedStep(t.fixedDeltaTime);
    t.fixedTime += t.fixedDeltaTime;
    t.accumulator -= t.fixedDeltaTime;
    t.inFixedStep = false;
  }

  RunPendingStarts();
  RunPass(updatePass_, [](Component& c) { c.Update(); });
  routines_.ResumeDue();
  routines_.CallDue(g_operationCaller);
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->Animate(t.deltaTime);
  RunPass(lateUpdatePass_, [](Component& c) { c.LateUpdate(); });
  EndOfFrame();
  // Comes after EndOfFrame, so objects destroyed this frame are already gone, and gets the real
  // time, neither capped nor scaled.
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->Present(realDeltaTime);
}

void World::EndOfFrame() {
  // Delayed destructions that are due join this frame's requests.
  for (auto& d : delayedDestroys_)
    if (d.object && d.due <= time_.time) {
      // Without a delay Destroy only queues or ignores the request and runs no game code, so
      // delayedDestroys_ cannot change under this loop.
      Destroy(d.object.get());
      d.object.Reset();
    }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

  // OnDestroy may request more destructions; keep going until none are left.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& ref : batch)
      if (Object* o = ref.get()) DestroyNow(o);
  }
  // Loads follow the destructions, and compaction comes last because unloading a scene or
  // abandoning a failed build leaves more holes.
  ProcessSceneLoads();
  routines_.DropFinished();
  Compact();
}

// ---------------------------------------------------------------- routines

bool RoutineHandle::IsRunning() const {
  // With no world at all the answer is simply false, where Current() would fail its check.
  World* w = World::CurrentOrNull();
  return w && w->IsRoutineRunning(*this);
}

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
  SKYHOOK_CHECK_OWN(&owner);
  return routines_.Start(owner, std::move(routine));
}

void World::ScheduleInvoke(Behaviour& owner, std::string_view operation, float seconds) {
  SKYHOOK_CHECK_OWN(&owner);
  routines_.Schedule(owner, operation, seconds);
}

// ---------------------------------------------------------------- scenes

std::shared_ptr<AsyncOperation> World::RequestSceneLoad(const BuildEntry& entry, bool async) {
  auto load = std::make_unique<PendingLoad>();
  load->entry = entry;
  if (async) load->op = std::make_shared<AsyncOperation>();
  // Copied before the move below empties `load`. The caller gets null for a synchronous load.
  auto op = load->op;
  pendingLoads_.push_back(std::move(load));
  return op;
}

void World::UnloadScene(int handle) {
  // What the scene's objects make as they go (OnDestroy) lands in the same scene, and goes with
  // it; a few rounds settle any chain of that.
  if (Scene* s = FindScene(handle)) s->isUnloading = true;
  // The limit stops the loop if OnDestroy callbacks keep creating objects; normally it ends as
  // soon as a round finds no roots.
  for (int round = 0; round < 8; ++round) {
    std::vector<GameObject*> roots = RootGameObjects(handle);
    if (roots.empty()) break;
    for (GameObject* go : roots) {
      go->destroying_ = true;
      DestroyGameObjectNow(go);
    }
  }
  scenes_.Remove(handle);
}

void World::ActivateLoadedScene(int newScene, const BuildEntry& entry) {
  // Every other loaded scene goes, except the one holding objects kept alive.
  std::vector<int> old;
  // Handles are gathered first because UnloadScene removes entries from the table being walked.
  for (const Scene& s : scenes_.scenes())
    if (s.handle != newScene && s.handle != scenes_.dontDestroyOnLoad()) old.push_back(s.handle);
  for (int h : old) UnloadScene(h);
  scenes_.SetActive(newScene);
  if (Scene* s = scenes_.Find(newScene)) s->isLoaded = true;
  (void)entry;
  // Runs last, so Awake and OnEnable of the new scene find it active and marked as loaded, with
  // the old scenes gone.
  ActivateHierarchies(RootGameObjects(newScene));
}

int World::NewLoadingScene(const BuildEntry& entry) {
  const int handle = scenes_.Add(entry.name, entry.buildIndex);
  // Stays false until ActivateLoadedScene, so a scene still being built can be told from a
  // finished one.
  scenes_.Find(handle)->isLoaded = false;
  return handle;
}

void World::LoadSceneNow(const BuildEntry& entry) {
  SceneSource* source = scenes_.source();
  if (!source) throw std::runtime_error("no scene source is set");
  int handle = NewLoadingScene(entry);
  try {
    source->Build(*this, handle, entry);
  } catch (...) {
    for (GameObject* root : RootGameObjects(handle)) AbandonConstruction(root);
    scenes_.Remove(handle);
    // This method can run outside a frame, so it compacts by itself; ProcessSceneLoads leaves that
    // to EndOfFrame.
    Compact();
    throw;
  }
  ActivateLoadedScene(handle, entry);
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<std::unique_ptr<PendingLoad>> loads;
  // Loads put back below go into the emptied list and get their next turn a frame later. An async
  // build that finishes in frame 10 is thus activated in frame 11 at the earliest.
  loads.swap(pendingLoads_);
  for (auto& load : loads) {
    if (load->op && load->builtScene != 0) {
      // Built last frame: activate unless the caller holds it back.
      if (!load->op->allowSceneActivation) {
        pendingLoads_.push_back(std::move(load));
        continue;
      }
      ActivateLoadedScene(load->builtScene, load->entry);
      load->op->progress_ = 1.0f;
      load->op->done_ = true;
      continue;
    }
    // Kept between frames, so every BuildStep of a load adds to the same scene.
    int handle = load->buildingScene;
    if (handle == 0) {
      handle = NewLoadingScene(load->entry);
      load->buildingScene = handle;
    }
    bool built = false;
    try {
      SceneSource* source = scenes_.source();
      if (!source) throw std::runtime_error("no scene source is set");
      if (load->op) {
        float progress = load->op->progress_;
        built = source->BuildStep(*this, handle, load->entry, load->state, progress);
        // Capped because 1.0 is kept for an activated scene: a build reporting 0.97 shows as 0.9.
        load->op->progress_ = std::min(progress, 0.9f);
      } else {
        source->Build(*this, handle, load->entry);
        built = true;
      }
    } catch (const std::exception& ex) {
      LogError("Scene '" + load->entry.name + "' could not be loaded: " + ex.what());
      // The half-built scene is removed without callbacks. Since ActivateLoadedScene is not
      // reached, the scenes loaded before stay in place, and an async caller sees done together
      // with failed.
      for (GameObject* root : RootGameObjects(handle)) AbandonConstruction(root);
      scenes_.Remove(handle);
      if (load->op) {
        load->op->failed_ = true;
        load->op->done_ = true;
      }
      continue;
    }
    if (!built) {
      pendingLoads_.push_back(std::move(load));  // more next frame
    } else if (load->op) {
      // Ready: progress rests at 0.9 for a frame, then the scene becomes active.
      load->builtScene = handle;
      // Frees the source's progress data now, as the caller may hold activation back for many
      // frames.
      load->state.reset();
      load->op->progress_ = 0.9f;
      pendingLoads_.push_back(std::move(load));
    } else {
      ActivateLoadedScene(handle, load->entry);
    }
  }
}

// ---------------------------------------------------------------- helpers

void Destroy(Object* object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace engine
