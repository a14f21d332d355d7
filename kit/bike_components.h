#pragma once
// BikeComponents: a bike's fixtures: the seat (`sitPoint`), where a character stands to get on
// (`handleTrigger`), the rider (`driver`) and whether it rides (`driving`). Once a frame the
// driver rule runs: a rider other than the hero of a bike that is no longer driven is ordered
// off (see VehicleDriver) and forgotten.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "kit/camera_view_setting.h"

namespace kit {

class BikeComponents : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<BikeComponents>& t);

  engine::Ref<engine::Transform> handleTrigger;
  engine::Ref<engine::Transform> sitPoint;
  engine::Ref<engine::Transform> driver;
  CameraViewSetting cameraViewSetting;
  bool driving = false;

  void Update() override;
};

}  // namespace kit
