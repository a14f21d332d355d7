#pragma once
// The content the flying runs play: the build's, copied, with only the hero's start in the City
// moved onto the tower roof beside the helicopter's door (the roof's top; the door is 1.7 m west
// of the helicopter), facing it.
#include <filesystem>
#include <fstream>

#include "tests/integration/program.h"

namespace skyhook_test {

inline fs::path ContentWithTheHeroOnTheHelicopterRoof(const ScratchDir& dir) {
  const fs::path content = dir / "content";
  fs::copy(ContentFile(""), content, fs::copy_options::recursive);
  const fs::path city = content / "scenes" / "City.json";
  engine::Json scene = ReadJson(city);
  bool moved = false;
  for (engine::Json& o : scene["objects"])
    if (o["name"] == "Hero") {
      o["position"] = {39.3, 29.65, -97.0};
      o["rotation"] = {0, 90, 0};
      moved = true;
    }
  EXPECT_TRUE(moved) << "no hero in the City";
  std::ofstream(city) << scene.dump();
  return content;
}

}  // namespace skyhook_test
