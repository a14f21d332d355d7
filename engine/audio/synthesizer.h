#pragma once
// Renders sound recipes to PCM. The result depends only on the recipe: the same recipe
// gives the same samples on every run (noise comes from the recipe's own seed).
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace engine {

// Renders `recipe` into a mono clip of round(length * sampleRate) samples in -1..1.
std::shared_ptr<AudioClip> SynthesizeClip(const SoundRecipe& recipe, int sampleRate = kAudioSampleRate);

// Parses and renders a recipe file under content/ (the AudioClip asset loader). Throws DataError.
std::shared_ptr<AudioClip> LoadSoundRecipe(const std::string& contentPath);

}  // namespace engine
