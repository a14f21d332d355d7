/*
 * Turns the state of a world into one JSON object and can write it to a file. BuildReport takes
 * the clock, the active scene and the log, then walks the game objects and writes their components
 * through the type registry, with ReportWriteContext turning references into readable paths.
 * WriteReport wraps that in a file write and a success flag.
 */
#include "engine/data/report.h"

#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

class ReportWriteContext : public WriteContext {
 public:
  // A path, unlike the ids and slots used for copying, is text for a reader; a component adds its
  // type name, or "?" if that type is not registered.
  Json RefFor(const Object* o) override {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return Json{{"ref", go->transform()->HierarchyPath()}};
    if (auto* c = dynamic_cast<const Component*>(o)) {
      const TypeInfo* t = TypeRegistry::Get().TypeOf(*c);
      return Json{{"ref", c->transform()->HierarchyPath()}, {"component", t ? t->name : std::string("?")}};
    }
    return Json{{"ref", "?"}};
  }
  bool HidesSecrets() const override { return true; }
};

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

Json BuildReport(World& world, const Json& extra, const std::function<bool(const GameObject&)>& include) {
  ReportWriteContext ctx;
  Json r = Json::object();
  r["frames"] = world.time().frameCount;
  r["time"] = world.time().time;
  r["unscaledTime"] = world.time().unscaledTime;
  r["timeScale"] = world.time().timeScale;
  Scene* active = world.FindScene(world.activeSceneHandle());
  r["scene"] = Json{{"name", active ? active->name : ""}, {"buildIndex", active ? active->buildIndex : -1}};
  // The order matters: an extra key can replace the values set above, such as "scene", but "log"
  // and "objects" are assigned later and win over extra keys of those names.
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  Json log = Json::array();
  for (const LogLine& l : LogSink::Lines()) log.push_back(Json{{"level", LevelName(l.level)}, {"text", l.text}});
  r["log"] = log;
  Json objects = Json::array();
  for (GameObject* go : world.AllGameObjects()) {
    if (include && !include(*go)) continue;
    Json o = Json::object();
    Transform* t = go->transform();
    o["path"] = t->HierarchyPath();
    o["active"] = go->activeSelf();
    o["activeInHierarchy"] = go->activeInHierarchy();
    o["tag"] = go->tag.str();
    o["layer"] = LayerMask::LayerToName(go->layer);
    Scene* s = go->scene();
    o["scene"] = s ? s->name : "";
    o["position"] = Codec<Vec3>::Write(t->position(), ctx);
    o["rotation"] = Codec<Quat>::Write(t->rotation(), ctx);
    Json comps = Json::array();
    for (const auto& c : go->components()) {
      // The Transform is left out of the list, as its world pose is given above.
      if (c.get() == t) continue;
      const TypeInfo* info = TypeRegistry::Get().TypeOf(*c);
      Json cj = Json::object();
      cj["type"] = info ? info->name : "?";
      if (info) cj["fields"] = WriteRecordFields(*info, static_cast<Component*>(c.get()), ctx);
      comps.push_back(cj);
    }
    o["components"] = comps;
    objects.push_back(o);
  }
  r["objects"] = objects;
  return r;
}

bool WriteReport(World& world, const std::string& file, const Json& extra) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << BuildReport(world, extra).dump(2) << "\n";
  // Tested after the write, so a failed open and a stream error during writing take the same path.
  if (!out) {
    LogError("The run report could not be written to " + file);
    return false;
  }
  return true;
}

}  // namespace engine
