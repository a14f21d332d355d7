/*
 * Awake starts the loop once, and from then on SetPitch only bends the pitch of that running
 * sound. The smoothing advances by one frame time per call and carries its state in finalPitch and
 * pitchVel.
 */
#include "game/vehicles/heli_audio_manager.h"

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace game {
using namespace engine;

void HeliAudioManager::Reflect(TypeBuilder<HeliAudioManager>& t) {
  t.base<Behaviour>()
      .field("onPitch", &HeliAudioManager::onPitch)
      .field("movingPitch", &HeliAudioManager::movingPitch)
      .field("offPitch", &HeliAudioManager::offPitch)
      .field("pitchSmoothness", &HeliAudioManager::pitchSmoothness)
      .field("pitchVel", &HeliAudioManager::pitchVel)
      .field("finalPitch", &HeliAudioManager::finalPitch)
      .field("audioClip", &HeliAudioManager::audioClip)
      .field("audioSource", &HeliAudioManager::audioSource);
}

void HeliAudioManager::Awake() {
  audioSource = GetComponent<AudioSource>();
  if (audioSource && audioClip) {
    audioSource->clip = audioClip;
    audioSource->loop = true;
    audioSource->Play();
  }
}

void HeliAudioManager::SetPitch(bool isEnable, bool isMoving) {
  float target = offPitch;
  // Hovering and winding down use the slower time, 2.5 × 0.6 = 1.5 seconds at the defaults; only
  // flight with a stick moved uses pitchSmoothness unscaled.
  float time = 2.5f * pitchSmoothness;
  if (isEnable && isMoving) {
    target = movingPitch;
    time = pitchSmoothness;
  } else if (isEnable) {
    target = onPitch;
  }
  finalPitch = math::SmoothDamp(finalPitch, target, pitchVel, time, Time::deltaTime());
  if (audioSource) audioSource->pitch = finalPitch;
}

}  // namespace game
