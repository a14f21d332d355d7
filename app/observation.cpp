#include "app/observation.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "engine/render/window.h"
#include "sdk/runtime.h"

using namespace engine;

Json ObservedState(World& world, const Window* window) {
  Json sounds = Json::array(), particles = Json::array(), animators = Json::array();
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
              {"audio", audio}, {"sdkJournal", journal}};
}
