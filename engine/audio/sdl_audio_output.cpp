/*
 * Plays interleaved stereo floats through an SDL queue device. OpenSdlAudioOutput starts the audio
 * subsystem, opens the device and passes it to the output object, which queues a lead of silence,
 * unpauses the device and from then on queues what Submit brings. The object owns both: its
 * destructor closes the device before it releases the subsystem.
 */
#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>

#include <vector>

namespace engine {
namespace {

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate) {
    Prime();
    SDL_PauseAudioDevice(device_, 0);
  }
  ~SdlAudioOutput() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  const char* name() const override { return "sdl"; }

  void Submit(const float* interleaved, int frames) override {
    if (frames <= 0) return;
    const Uint32 queuedFrames = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
    // The mixer follows the frame clock; the device follows its own. Keep the lead between
    // them bounded: drop a backlog that grew too long, refill after the device ran dry.
    if (queuedFrames > static_cast<Uint32>(rate_ * kMaxLeadSeconds)) {
      // At 44100 Hz this happens above 11025 queued frames; the old sound is dropped and playback
      // resumes behind a fresh lead of silence.
      SDL_ClearQueuedAudio(device_);
      Prime();
    } else if (queuedFrames == 0) {
      Prime();
    }
    SDL_QueueAudio(device_, interleaved, static_cast<Uint32>(frames) * kFrameBytes);
  }

 private:
  static constexpr Uint32 kFrameBytes = 2 * sizeof(float);
  static constexpr float kLeadSeconds = 0.06f;
  static constexpr float kMaxLeadSeconds = 0.25f;

  // Queues 0.06 s of silence, about 2646 frames at 44100 Hz, so that the device has something to
  // play until more samples arrive.
  void Prime() {
    std::vector<float> silence(static_cast<size_t>(rate_ * kLeadSeconds) * 2, 0.0f);
    SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
  }

  SDL_AudioDeviceID device_;
  int rate_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput(int sampleRate, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = SDL_GetError();
    // No output object exists yet to undo the init, so this path must do it itself.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioOutput>(device, sampleRate);
}

}  // namespace engine
