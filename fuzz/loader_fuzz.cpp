// Arbitrary bytes into every content loader. The first byte picks the loader, the rest is the
// file. A loader accepts a file or refuses it with a DataError that names the place; anything
// else (a crash, a sanitizer report, another exception, or a refusal that only the JSON safety
// net caught) is a finding and stops the run.
//
//   s scene or template    c animator controller   i input map      p physics (collision layers)
//   k collision mesh       a sound recipe          m material       g mesh
//   l layer names          t input script     e timeline
//
// tools/fuzz builds it with clang's libFuzzer and runs it from a seed corpus made of content/.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/audio/sound_recipe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_map.h"
#include "engine/input/input_script.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/collision_mesh.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_asset.h"
#include "engine/timeline/timeline_asset.h"
#include "game/game_types.h"

using namespace engine;

namespace {

World* g_world = nullptr;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "loader_fuzz: %s\n", what.c_str());
  std::abort();
}

void BuildScene(const std::string& text) {
  const Json doc = SceneBuilder::Parse(text, "fuzz.json");
  SceneBuilder builder(*g_world, g_world->activeSceneHandle());
  // Built under construction and taken down again: no game code runs, only the loader.
  for (GameObject* root : builder.Build(doc, "fuzz.json")) g_world->AbandonConstruction(root);
}

// A loader of parsed JSON, behind the same net as when it reads a content file. The material
// and layer readers name the field only (FieldError), and their callers add the file.
template <class F>
void FromJson(const std::string& text, F&& parse, bool namesTheFieldOnly = false) {
  const Json doc = SceneBuilder::Parse(text, "fuzz.json");
  try {
    RefuseUnexpectedValues("fuzz.json", [&] { parse(doc); });
  } catch (const FieldError& e) {
    if (!namesTheFieldOnly) throw;
    throw DataError(std::string("fuzz.json: ") + e.what());
  }
}

void Load(char kind, const std::string& text) {
  switch (kind) {
    case 's': BuildScene(text); break;
    case 'c': AnimatorController::Parse(text, "fuzz.json"); break;
    case 'i': InputMap::Parse(text, "fuzz.json"); break;
    case 'p': FromJson(text, [](const Json& d) { CollisionMatrix::Parse(d, "fuzz.json"); }); break;
    case 'k': FromJson(text, [](const Json& d) { CollisionMesh::Parse(d, "fuzz.json"); }); break;
    case 'a': FromJson(text, [](const Json& d) { ParseSoundRecipe(d, "fuzz.json"); }); break;
    case 'm': FromJson(text, [](const Json& d) { ParseMaterial(d, "material"); }, true); break;
    case 'g': FromJson(text, [](const Json& d) { ParseMeshJson(d, "fuzz.json"); }); break;
    case 'l':
      try {
        FromJson(text, [](const Json& d) { ReadLayerNames(d, "fuzz.json"); }, true);
      } catch (...) {
        LoadLayerNames();
        throw;
      }
      LoadLayerNames();  // the scenes of later inputs use the real names
      break;
    case 't': InputScript::Parse(text, "fuzz.txt"); break;
    case 'e': TimelineAsset::Parse(text, "fuzz.json"); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LogSink::SetEcho(false);
  PlayerPrefs::UseMemoryOnly();
  game::RegisterAllTypes();
  LoadLayerNames();
  g_world = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char kKinds[] = "scipkamglte";
  char kind = static_cast<char>(data[0]);
  if (std::string(kKinds).find(kind) == std::string::npos) kind = kKinds[data[0] % (sizeof kKinds - 1)];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    Load(kind, text);
  } catch (const UnexpectedValueError& e) {
    Finding(std::string("a check is missing, only the safety net refused the file: ") + e.what());
  } catch (const DataError&) {
    // refused cleanly
  } catch (const std::exception& e) {
    Finding(std::string("not a DataError: ") + e.what());
  }
  LogSink::Clear();
  return 0;
}
