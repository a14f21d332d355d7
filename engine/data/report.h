#pragma once
// The run report: a JSON snapshot of a world for developers and tests.
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// frames, time, the active scene, the log lines, and every live object (path, active flag,
// position, rotation) with each component's reflected fields. `extra` keys are merged in.
// `include`, when given, picks the objects listed (a trace of a big scene lists a few).
Json BuildReport(World& world, const Json& extra = Json::object(),
                 const std::function<bool(const GameObject&)>& include = nullptr);
// Writes the report; false (and a log line) when the file cannot be written.
bool WriteReport(World& world, const std::string& file, const Json& extra = Json::object());

}  // namespace engine
