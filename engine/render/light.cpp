/*
 * Binds each setting to the string key that scene data uses for it. The strings are the ones in
 * the scene forms of light.h, so renaming a key here also changes what scenes must say.
 */
#include "engine/render/light.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
  t.base<Behaviour>()
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowDistance", &Light::shadowDistance)
      .field("shadowStrength", &Light::shadowStrength);
}

// Both sets of fog parameters stay listed whatever fogMode holds.
void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
  t.base<Behaviour>()
      .field("ambientLight", &RenderSettings::ambientLight)
      .field("fog", &RenderSettings::fog)
      .field("fogMode", &RenderSettings::fogMode)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogDensity", &RenderSettings::fogDensity)
      .field("fogStartDistance", &RenderSettings::fogStartDistance)
      .field("fogEndDistance", &RenderSettings::fogEndDistance);
}

}  // namespace engine
