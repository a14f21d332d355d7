/*
 * Passes the global pause and volume on to the current world's AudioSystem. The getters only look
 * for an existing system and otherwise report unpaused and full volume; without a current world
 * the setters do nothing.
 */
#include "engine/audio/audio_listener.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) { t.base<Behaviour>(); }

bool AudioListener::pause() {
  World* w = World::CurrentOrNull();
  AudioSystem* s = w ? AudioSystem::Find(*w) : nullptr;
  return s ? s->paused() : false;
}

void AudioListener::SetPause(bool paused) {
  if (World* w = World::CurrentOrNull()) AudioSystem::Of(*w).SetPaused(paused);
}

float AudioListener::volume() {
  World* w = World::CurrentOrNull();
  AudioSystem* s = w ? AudioSystem::Find(*w) : nullptr;
  return s ? s->volume() : 1.0f;
}

void AudioListener::SetVolume(float value) {
  if (World* w = World::CurrentOrNull()) AudioSystem::Of(*w).SetVolume(value);
}

// Uses the world this component belongs to, whereas the static methods use the current one.
void AudioListener::OnEnable() { AudioSystem::Of(world()).AddListener(*this); }

}  // namespace engine
