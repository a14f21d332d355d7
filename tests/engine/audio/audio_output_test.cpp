// Choosing the output: headless runs are silent; a window run tries the sound device and
// falls back to the silent output, with one warning, when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

size_t LinesStartingWith(const std::string& prefix) {
  size_t n = 0;
  for (const std::string& t : LogSink::Texts()) n += t.rfind(prefix, 0) == 0;
  return n;
}

struct DeviceOutput {
  DeviceOutput() { AudioSystem::UseDeviceOutput(true); }
  ~DeviceOutput() { AudioSystem::UseDeviceOutput(false); }
};

TEST(AudioOutputChoice, HeadlessIsSilentAndStillMixes) {
  testing::TestWorld tw;
  RegisterAudioTypes();
  AudioSystem& audio = AudioSystem::Of(tw.world());
  EXPECT_STREQ(audio.output().name(), "silent");
  tw.Step(3);
  EXPECT_EQ(audio.framesMixed(), 3u * 2205u);
}

TEST(AudioOutputChoice, MissingDeviceFallsBackToSilentWithAWarning) {
  DeviceOutput device;
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  testing::TestWorld tw;
  AudioSystem& audio = AudioSystem::Of(tw.world());
  EXPECT_STREQ(audio.output().name(), "silent");
  EXPECT_EQ(LinesStartingWith("Audio: no sound device"), 1u);
}

TEST(AudioOutputChoice, EnvironmentCanKeepAWindowRunSilent) {
  DeviceOutput device;
  ScopedEnv silent("SKYHOOK_AUDIO", "silent");
  testing::TestWorld tw;
  EXPECT_STREQ(AudioSystem::Of(tw.world()).output().name(), "silent");
  EXPECT_EQ(LinesStartingWith("Audio:"), 0u);
}

TEST(AudioOutputChoice, DeviceOutputTakesTheMix) {
  DeviceOutput device;
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  testing::TestWorld tw;
  AudioSystem& audio = AudioSystem::Of(tw.world());
  if (std::string(audio.output().name()) != "sdl") GTEST_SKIP() << "SDL has no dummy audio driver here";
  tw.Step(3);
  EXPECT_EQ(audio.framesMixed(), 3u * 2205u);
}

}  // namespace
}  // namespace engine
