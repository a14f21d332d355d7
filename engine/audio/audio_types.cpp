/*
 * Registers the audio enums and component types under their text names, and installs
 * LoadSoundRecipe as the AudioClip loader, so that loading a clip parses and synthesizes a recipe.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synthesizer.h"

namespace engine {

void RegisterAudioTypes() {
  RegisterEnum<AudioRolloffMode>({{"Logarithmic", AudioRolloffMode::Logarithmic}, {"Linear", AudioRolloffMode::Linear}});
  RegisterEnum<AudioCategory>({{"Effects", AudioCategory::Effects}, {"Music", AudioCategory::Music}});
  TypeRegistry::Get().Register<AudioSource>("AudioSource");
  TypeRegistry::Get().Register<AudioListener>("AudioListener");
  AssetLoaders::Register<AudioClip>(LoadSoundRecipe, "AudioClip");
}

}  // namespace engine
