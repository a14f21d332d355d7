#pragma once
// What a player could observe of a run, beyond the objects' fields: the sounds playing and
// their clips, the particle systems playing, the animators' layer weights, the window, the global
// audio pause and volume, and the journal of the outside services' stand-ins (sdk/runtime.h);
// and what checks of the city need every step without every object's fields: the navigation
// agents and their distance from the mesh, the wheeled vehicles' boxes, and the population's
// clean-up marks. Goes into the run's report and into each line of its trace.
#include "engine/core/world.h"
#include "engine/reflect/type_registry.h"

namespace engine {
class Window;
}

// `window`: null for a headless run.
engine::Json ObservedState(engine::World& world, const engine::Window* window);
