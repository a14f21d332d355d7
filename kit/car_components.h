#pragma once
// CarComponents: a car's fixtures. `sitPoint` is the seat the driver is parented to, `door` the
// door that swings when someone gets in or out, `handleTrigger` where a character stands to open
// it (the trigger tagged "HandleTrigger" that starts boarding sits there). `driver` is the
// character in the seat, `driving` whether it drives: a hit takes it away, boarding sets it.
// Once a frame the driver rule runs: an agent driver of a car whose traffic agent is still in
// `AI` but which is no longer driven is ordered out (see VehicleDriver) and forgotten.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "kit/camera_view_setting.h"

namespace kit {

class CarComponents : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<CarComponents>& t);

  engine::Ref<engine::Transform> handleTrigger;
  engine::Ref<engine::Transform> door;
  engine::Ref<engine::Transform> sitPoint;
  engine::Ref<engine::Transform> driver;
  CameraViewSetting cameraViewSetting;
  bool driving = false;

  void Update() override;
};

}  // namespace kit
