#pragma once
// A sound asset. Clips are made from recipes under content/sounds/ (no recorded files).
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  std::string path;  // content path of the recipe
  float length = 0;  // seconds
  int frequency = 44100;
  std::vector<float> samples;  // mono PCM in -1..1; filled by the synthesizer
};

}  // namespace engine
