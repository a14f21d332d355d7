#pragma once
// CameraViewSetting: how the vehicle camera follows a vehicle, kept with the vehicle's fixtures
// and copied into the camera when someone takes the seat: the views it can switch between, and
// its distance behind (metres), height above (metres) and downward angle (degrees).
#include <vector>

#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace kit {

struct CameraViewSetting {
  static void Reflect(engine::TypeBuilder<CameraViewSetting>& t);

  std::vector<engine::Ref<engine::Transform>> cameraViews;
  float distance = 6.0f;
  float height = 2.0f;
  float Angle = 10.0f;
};

}  // namespace kit
