#pragma once
// Light: the scene's directional light (the sun). It shines along its object's forward (+Z).
// RenderSettings: scene-wide look: ambient light and fog.
//
// Scene forms:
//   {"type": "Light", "fields": {"color": [1, 0.96, 0.9, 1], "intensity": 1, "shadows": true,
//     "shadowDistance": 60, "shadowStrength": 0.6}}
//   {"type": "RenderSettings", "fields": {"ambientLight": [0.4, 0.42, 0.48, 1], "fog": true,
//     "fogMode": "Linear", "fogColor": [0.7, 0.75, 0.8, 1], "fogDensity": 0.01,
//     "fogStartDistance": 40, "fogEndDistance": 300}}
// The first enabled Light found is the sun; without one a default sun shines from above-left.
// The first enabled RenderSettings found applies; without one: soft ambient light, no fog.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

class Light : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Light>& t);

  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1;         // multiplies the colour
  bool shadows = true;         // cast shadows from MeshRenderers that cast them
  float shadowDistance = 60;   // metres of the view that receive shadows
  float shadowStrength = 0.6f; // 0: no darkening, 1: shadowed parts lose all direct light
};

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings : public Behaviour {
 public:
  static void Reflect(TypeBuilder<RenderSettings>& t);

  Color ambientLight{0.42f, 0.44f, 0.5f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
  float fogDensity = 0.01f;      // per metre, for the exponential modes
  float fogStartDistance = 40;   // metres, linear mode
  float fogEndDistance = 300;    // metres, linear mode
};

}  // namespace engine
