/*
 * Exposes the camera view settings to reflection, so that a vehicle's fixtures can carry them as
 * one nested field.
 */
#include "kit/camera_view_setting.h"

namespace kit {
using namespace engine;

void CameraViewSetting::Reflect(TypeBuilder<CameraViewSetting>& t) {
  t.field("cameraViews", &CameraViewSetting::cameraViews)
      .field("distance", &CameraViewSetting::distance)
      .field("height", &CameraViewSetting::height)
      .field("Angle", &CameraViewSetting::Angle);
}

}  // namespace kit
