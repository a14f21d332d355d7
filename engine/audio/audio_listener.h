#pragma once
// AudioListener: the ears of the scene, usually on the main camera. Positional sounds are
// attenuated and panned relative to the first enabled listener; without one they are heard
// from the world origin, facing +Z.
//
// The global pause and volume belong to the current world's audio, not to a listener
// object, so they stay as set across scene loads (the ad layer relies on that):
// pause() holds every source where it is and silences the output; volume() scales it.
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  static void Reflect(TypeBuilder<AudioListener>& t);

  static bool pause();
  static void SetPause(bool paused);
  static float volume();              // 0..1, default 1
  static void SetVolume(float value);  // clamped to 0..1; NaN is ignored

  void OnEnable() override;
};

}  // namespace engine
