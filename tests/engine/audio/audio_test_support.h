#pragma once
// Small fixtures for the mixer tests: constant-level clips (exact to compare) and a test
// world whose mix goes into a buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"

namespace engine::testing {

// A clip holding `value` for `seconds` at 44100 Hz.
inline AssetRef<AudioClip> ConstantClip(float value, float seconds, const std::string& name = "constant") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(std::llround(seconds * 44100)), value);
  clip->length = static_cast<float>(clip->samples.size()) / 44100.0f;
  return AssetRef<AudioClip>("", clip);
}

class AudioTest : public ::testing::Test {
 protected:
  explicit AudioTest(float frameTime = 0.05f) : tw(frameTime) {
    RegisterAudioTypes();
    audio = &AudioSystem::Of(tw.world());
    auto out = std::make_unique<CaptureAudioOutput>();
    capture = out.get();
    audio->SetOutput(std::move(out));
  }

  // A source on a new object, neither playing on awake nor looping.
  AudioSource* NewSource(const std::string& name = "source", Vec3 position = Vec3(0)) {
    GameObject* go = tw.Create(name);
    go->transform()->SetPosition(position);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = false;
    return s;
  }

  TestWorld tw;
  AudioSystem* audio = nullptr;
  CaptureAudioOutput* capture = nullptr;
};

}  // namespace engine::testing
