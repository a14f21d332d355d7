#pragma once
// HeliAudioManager: the rotor sound. It loops `audioClip` on the object's AudioSource for the
// whole life of the helicopter; SetPitch (called every frame by Movement) slides the pitch with
// critically damped smoothing towards onPitch (engine on, hovering), movingPitch (engine on,
// a stick moved) or offPitch (engine off). Without a clip the helicopter is silent.
//
// Scene form: {"type": "HeliAudioManager", "fields": {"onPitch": 1, "movingPitch": 1.3,
//   "offPitch": 0, "pitchSmoothness": 0.6, "audioClip": "sounds/rotor_loop.json"}}
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class HeliAudioManager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<HeliAudioManager>& t);

  float onPitch = 1.0f;
  float movingPitch = 1.3f;
  float offPitch = 0.0f;
  float pitchSmoothness = 0.6f;  // seconds

  engine::AssetRef<engine::AudioClip> audioClip;

  void Awake() override;
  void SetPitch(bool isEnable, bool isMoving);
  float pitch() const { return finalPitch; }
  engine::AudioSource* source() const { return audioSource.get(); }

 private:
  float pitchVel = 0;
  float finalPitch = 0;
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
