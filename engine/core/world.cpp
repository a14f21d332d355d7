#include "engine/core/world.h"

#include <algorithm>
#include <exception>

#include "engine/core/checks.h"
#include "engine/core/log.h"

namespace engine {

namespace {
World* g_current = nullptr;
OperationCaller g_operationCaller = nullptr;

#if SKYHOOK_CHECKS_ON
// The world an object lives in; null for a component not attached to any object yet.
const World* WorldOf(const Object* object) {
  if (auto* go = dynamic_cast<const GameObject*>(object)) return &go->world();
  if (auto* c = dynamic_cast<const Component*>(object)) return c->gameObject() ? &c->world() : nullptr;
  return nullptr;
}
#endif
}  // namespace

// Objects are handed to the world that holds them; another world's would join the wrong lists.
#define SKYHOOK_CHECK_OWN(object) \
  SKYHOOK_CHECK(!(object) || WorldOf(object) == nullptr || WorldOf(object) == this, "a component or game object used off its world")

struct World::RoutineEntry {
  uint64_t id;
  Ref<Behaviour> owner;
  std::coroutine_handle<Routine::promise_type> handle;
  long suspendedFrame = 0;
  double waitStart = 0;
  bool stopped = false;
  bool running = false;
};

struct World::InvokeEntry {
  Ref<Behaviour> owner;
  std::string operation;
  double due;
  bool cancelled = false;
};

struct World::PendingLoad {
  BuildEntry entry;
  std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  int builtScene = 0;                  // the scene built and waiting for activation
  int buildingScene = 0;               // the scene being built over several frames
  std::shared_ptr<void> state;         // the scene source's own progress
};

struct World::DelayedDestroy {
  Ref<Object> object;
  double due;
};

World::World() {
  previous_ = g_current;
  g_current = this;
  ddolScene_ = NewSceneHandle("DontDestroyOnLoad", -1);
  activeScene_ = NewSceneHandle("Untitled", -1);
}

World::~World() {
  // Tear down without game callbacks: routines first (their frames hold Refs), then objects.
  tearingDown_ = true;
  fixedUpdatePass_.Clear();
  updatePass_.Clear();
  lateUpdatePass_.Clear();
  index_.Clear();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
  objects_.clear();
  subsystems_.clear();
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  SKYHOOK_CHECK(g_current, "a world used where none exists");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

void World::SetOperationCaller(OperationCaller caller) { g_operationCaller = caller; }

int World::NewSceneHandle(std::string name, int buildIndex) {
  Scene s;
  s.handle = nextSceneHandle_++;
  s.name = std::move(name);
  s.buildIndex = buildIndex;
  scenes_.push_back(s);
  return s.handle;
}

Scene* World::FindScene(int handle) {
  for (Scene& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, int sceneHandle) {
  if (sceneHandle == 0) sceneHandle = activeScene_;
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), sceneHandle));
  GameObject* raw = go.get();
  raw->worldIndex_ = static_cast<int>(objects_.size());
  raw->creationOrder_ = nextCreationOrder_++;
  raw->transform_->creationOrder_ = nextCreationOrder_++;
  objects_.push_back(std::move(go));
  index_.AddTagged(*raw);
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
  for (GameObject* go : all)
    if (!go->activeInHierarchy_ && go->ComputeActiveInHierarchy()) {
      go->activeInHierarchy_ = true;
      woken.emplace_back(go);
    }
  for (auto& ref : woken)
    if (ref && ref->activeInHierarchy_) RunActivationCallbacks(*ref);
}

void World::AbandonConstruction(GameObject* root) {
  SKYHOOK_CHECK_OWN(root);
  std::vector<GameObject*> all;
  CollectSubtree(root, all);
  for (GameObject* go : all) go->activeInHierarchy_ = false;
  root->transform()->DetachFromParent();
  for (GameObject* go : all) Unregister(*go);
  for (GameObject* go : all) {
    go->transform_->children_.clear();
    go->transform_->parent_ = nullptr;
  }
  for (GameObject* go : all) objects_[go->worldIndex_].reset();
  holes_ = true;
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
  out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}

std::vector<GameObject*> World::AllGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go) out.push_back(go.get());
  return out;
}

std::vector<GameObject*> World::RootGameObjects(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go && go->sceneHandle() == sceneHandle && !go->transform()->parent()) out.push_back(go.get());
  return out;
}

void World::RegisterComponent(Component* c) {
  c->creationOrder_ = nextCreationOrder_++;
  index_.AddComponent(*c);
}

void World::Unregister(Component& c) {
  fixedUpdatePass_.Remove(c);
  updatePass_.Remove(c);
  lateUpdatePass_.Remove(c);
  index_.RemoveComponent(c);
}

void World::Unregister(GameObject& go) {
  for (auto& comp : go.components_) Unregister(*comp);
  index_.RemoveTagged(go, go.tag);
}

void World::RetagObject(GameObject& go, const std::string& oldTag) {
  if (tearingDown_ || go.worldIndex_ < 0 || !objects_[go.worldIndex_]) return;
  index_.RemoveTagged(go, oldTag);
  index_.AddTagged(go);
}

ObjectIndex::ComponentList& World::MakeTypeList(std::type_index type, ObjectIndex::TypeTest test) const {
  ObjectIndex::ComponentList& list = index_.AddTypeList(type, test);
  for (const auto& go : objects_)
    if (go)
      for (const auto& c : go->components_)
        if (test(c.get())) list.Insert(c.get(), {go->creationOrder_, c->creationOrder_});
  return list;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  if (const auto* list = index_.TagList(tag))
    list->Walk([&](GameObject* go) {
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
  if (!go.activeInHierarchy()) return;
  c.awakened_ = true;
  c.Awake();
  if (go.activeInHierarchy() && c.enabledSelf() && !c.IsDestroying()) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  if (c.enabledNotified_) return;
  c.enabledNotified_ = true;
  if (c.framePasses_ & kFixedUpdatePass) fixedUpdatePass_.Add(c);
  if (c.framePasses_ & kUpdatePass) updatePass_.Add(c);
  if (c.framePasses_ & kLateUpdatePass) lateUpdatePass_.Add(c);
  c.OnEnable();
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
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(Ref<Component>(&c));
}

void World::RefreshActive(GameObject& go) {
  bool now = go.ComputeActiveInHierarchy();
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
      c->awakened_ = true;
      c->Awake();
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
    delayedDestroys_.push_back({Ref<Object>(object), time_.time + delaySeconds});
    return;
  }
  if (object->destroying_) return;
  if (dynamic_cast<Transform*>(object)) {
    LogError("Destroying the transform component is not permitted; destroy the GameObject instead.");
    return;
  }
  object->destroying_ = true;
  destroyQueue_.push_back(Ref<Object>(object));
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  SKYHOOK_CHECK_OWN(object);
  object->destroying_ = true;
  DestroyNow(object);  // holes are compacted at the end of the frame
}

void World::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object))
    DestroyGameObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponentNow(c);
}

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
    objects_[raw->worldIndex_].reset();
  }
  holes_ = true;
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  DisableComponent(*c);
  if (auto* b = dynamic_cast<Behaviour*>(c); b && c->routineCount_ > 0) StopRoutinesOf(*b);
  if (c->awakened_) {
    c->awakened_ = false;
    c->OnDestroy();
  }
  Unregister(*c);
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
  holes_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  SKYHOOK_CHECK_OWN(object);
  Transform* root = object->transform()->root();
  std::vector<GameObject*> all;
  CollectSubtree(root->gameObject(), all);
  for (GameObject* go : all) go->scene_ = ddolScene_;
}

void World::Compact() {
  if (!holes_) return;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = static_cast<int>(i);
  index_.Compact();
  holes_ = false;
}

// ---------------------------------------------------------------- frame

template <class F>
void World::RunPass(FramePass& pass, F&& f) {
  // Components switched on during the pass wait for the next one.
  pass.ForEach([&](Component& c) {
    if (c.started_ && c.enabledNotified_ && !c.IsDestroying() && c.gameObject_->activeInHierarchy_) f(c);
  });
}

void World::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> batch;
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c) continue;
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
  t.deltaTime = std::min(realDeltaTime, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->BeginFrame();

  t.accumulator += t.deltaTime;
  const double eps = 1e-7;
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
  RunRoutines();
  RunInvokes();
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->Animate(t.deltaTime);
  RunPass(lateUpdatePass_, [](Component& c) { c.LateUpdate(); });
  EndOfFrame();
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].second->Present(realDeltaTime);
}

void World::EndOfFrame() {
  // Delayed destructions that are due join this frame's requests.
  for (auto& d : delayedDestroys_)
    if (d.object && d.due <= time_.time) {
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
  ProcessSceneLoads();
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle; });
  Compact();
}

// ---------------------------------------------------------------- routines

bool RoutineHandle::IsRunning() const {
  World* w = World::CurrentOrNull();
  return w && w->IsRoutineRunning(*this);
}

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
  SKYHOOK_CHECK_OWN(&owner);
  if (!routine) return {};
  if (!owner.gameObject()->activeInHierarchy()) {
    LogError("Coroutine couldn't be started because the game object '" + owner.gameObject()->name +
             "' is inactive!");
    return {};  // the Routine's destructor frees the frame
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = Ref<Behaviour>(&owner);
  entry->handle = routine.Release();
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  ++owner.routineCount_;
  RoutineHandle h{raw->id};
  ResumeRoutine(*raw);  // runs up to the first wait, in this frame
  return h;
}

void World::ResumeRoutine(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  auto& promise = e.handle.promise();
  if (e.stopped || e.handle.done() || promise.failed) {
    e.handle.destroy();
    e.handle = {};
    if (Behaviour* b = e.owner.get()) --b->routineCount_;
    return;
  }
  e.suspendedFrame = time_.frameCount;
  e.waitStart = promise.wait.kind == WaitKind::RealSeconds ? time_.unscaledTime : time_.time;
}

void World::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e->id == handle.id && e->handle) {
      if (e->running) {
        e->stopped = true;  // freed once it suspends
      } else {
        e->handle.destroy();
        e->handle = {};
        if (Behaviour* b = e->owner.get()) --b->routineCount_;
      }
    }
}

void World::StopRoutinesOf(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e->handle && e->owner.get() == &owner) StopRoutine({e->id});
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
  for (const auto& e : routines_)
    if (e->id == handle.id) return e->handle && !e->stopped;
  return false;
}

size_t World::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& e) { return e->handle && !e->stopped; }));
}

void World::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (!e->handle || e->stopped) continue;
    Behaviour* owner = e->owner.get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      e->handle.destroy();
      e->handle = {};
      if (owner) --owner->routineCount_;
      continue;
    }
    if (e->suspendedFrame >= time_.frameCount) continue;  // suspended during this frame
    const RoutineWait& w = e->handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::ScaledSeconds: ready = time_.time - e->waitStart + 1e-9 >= w.seconds; break;
      case WaitKind::RealSeconds: ready = time_.unscaledTime - e->waitStart + 1e-9 >= w.seconds; break;
      case WaitKind::Until: ready = !w.condition || w.condition(); break;
      case WaitKind::Routine: ready = !IsRoutineRunning({w.routineId}); break;
    }
    if (ready) ResumeRoutine(*e);
  }
}

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& ex) {
    LogError(std::string("Routine failed: ") + ex.what());
  } catch (...) {
    LogError("Routine failed with an unknown error");
  }
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(Behaviour& owner, std::string_view operation, float seconds) {
  SKYHOOK_CHECK_OWN(&owner);
  invokes_.push_back({Ref<Behaviour>(&owner), std::string(operation), time_.time + std::max(0.0f, seconds)});
}

void World::CancelInvokes(const Behaviour& owner, std::string_view operation) {
  for (auto& inv : invokes_)
    if (inv.owner.get() == &owner && (operation.empty() || inv.operation == operation)) inv.cancelled = true;
}

bool World::HasInvoke(const Behaviour& owner, std::string_view operation) const {
  for (const auto& inv : invokes_)
    if (!inv.cancelled && inv.owner.get() == &owner && (operation.empty() || inv.operation == operation))
      return true;
  return false;
}

void World::RunInvokes() {
  // Calls made by a delayed call that is running are kept for later frames.
  std::vector<InvokeEntry> due;
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.due <= time_.time + 1e-9) {
      due.push_back(inv);
      inv.cancelled = true;
    }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.owner; });
  std::stable_sort(due.begin(), due.end(), [](const InvokeEntry& a, const InvokeEntry& b) { return a.due < b.due; });
  for (auto& inv : due) {
    Behaviour* b = inv.owner.get();
    if (!b || b->IsDestroying()) continue;
    if (!g_operationCaller || !g_operationCaller(*b, inv.operation))
      LogError("Trying to Invoke method: " + b->gameObject()->name + "." + inv.operation + " couldn't be called.");
  }
}

// ---------------------------------------------------------------- scenes

void World::SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }

const BuildEntry* World::FindBuildEntry(const std::string& name) const {
  if (!sceneSource_) return nullptr;
  for (const BuildEntry& e : sceneSource_->BuildList())
    if (e.name == name) return &e;
  return nullptr;
}

const BuildEntry* World::FindBuildEntry(int buildIndex) const {
  if (!sceneSource_) return nullptr;
  for (const BuildEntry& e : sceneSource_->BuildList())
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

std::shared_ptr<AsyncOperation> World::RequestSceneLoad(const BuildEntry& entry, bool async) {
  auto load = std::make_unique<PendingLoad>();
  load->entry = entry;
  if (async) load->op = std::make_shared<AsyncOperation>();
  auto op = load->op;
  pendingLoads_.push_back(std::move(load));
  return op;
}

void World::UnloadScene(int handle) {
  // What the scene's objects make as they go (OnDestroy) lands in the same scene, and goes with
  // it; a few rounds settle any chain of that.
  if (Scene* s = FindScene(handle)) s->isUnloading = true;
  for (int round = 0; round < 8; ++round) {
    std::vector<GameObject*> roots = RootGameObjects(handle);
    if (roots.empty()) break;
    for (GameObject* go : roots) {
      go->destroying_ = true;
      DestroyGameObjectNow(go);
    }
  }
  std::erase_if(scenes_, [&](const Scene& s) { return s.handle == handle; });
}

void World::ActivateLoadedScene(int newScene, const BuildEntry& entry) {
  // Every other loaded scene goes, except the one holding objects kept alive.
  std::vector<int> old;
  for (const Scene& s : scenes_)
    if (s.handle != newScene && s.handle != ddolScene_) old.push_back(s.handle);
  for (int h : old) UnloadScene(h);
  activeScene_ = newScene;
  for (Scene& s : scenes_)
    if (s.handle == newScene) s.isLoaded = true;
  (void)entry;
  ActivateHierarchies(RootGameObjects(newScene));
}

void World::LoadSceneNow(const BuildEntry& entry) {
  if (!sceneSource_) throw std::runtime_error("no scene source is set");
  int handle = NewSceneHandle(entry.name, entry.buildIndex);
  FindScene(handle)->isLoaded = false;
  try {
    sceneSource_->Build(*this, handle, entry);
  } catch (...) {
    for (GameObject* root : RootGameObjects(handle)) AbandonConstruction(root);
    std::erase_if(scenes_, [&](const Scene& s) { return s.handle == handle; });
    Compact();
    throw;
  }
  ActivateLoadedScene(handle, entry);
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<std::unique_ptr<PendingLoad>> loads;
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
    int handle = load->buildingScene;
    if (handle == 0) {
      handle = NewSceneHandle(load->entry.name, load->entry.buildIndex);
      FindScene(handle)->isLoaded = false;
      load->buildingScene = handle;
    }
    bool built = false;
    try {
      if (!sceneSource_) throw std::runtime_error("no scene source is set");
      if (load->op) {
        float progress = load->op->progress_;
        built = sceneSource_->BuildStep(*this, handle, load->entry, load->state, progress);
        load->op->progress_ = std::min(progress, 0.9f);
      } else {
        sceneSource_->Build(*this, handle, load->entry);
        built = true;
      }
    } catch (const std::exception& ex) {
      LogError("Scene '" + load->entry.name + "' could not be loaded: " + ex.what());
      for (GameObject* root : RootGameObjects(handle)) AbandonConstruction(root);
      std::erase_if(scenes_, [&](const Scene& s) { return s.handle == handle; });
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
