#pragma once
// Sound through SDL2's audio device: 44100 Hz stereo float, fed from the main thread with
// SDL_QueueAudio (no callback runs game or engine code on SDL's audio thread).
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

// Opens the default device; null with `error` set when there is none (no sound server,
// SDL_AUDIODRIVER naming a missing driver, ...).
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(int sampleRate, std::string& error);

}  // namespace engine
