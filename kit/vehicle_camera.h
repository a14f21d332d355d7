#pragma once
// VehicleCamera: the camera that follows a driven car or bike. It sits `distance` metres behind
// `target` (along its heading) and `height` metres above it, and looks along that heading
// tipped down by `Angle` degrees from level. Turning follows the target's heading at `rotationDamping`
// (1/s; 0 turns with it at once), so a sharp turn swings the view round behind it.
//
// `cameraSwitchView` holds the vehicle's other views (its fixtures' cameraViews, copied in by
// the boarding code): SwitchView steps from the follow view to each of them in turn and back;
// in one of them the camera sits at that view's transform. A new target, or enabling the camera
// again, starts in the follow view right behind it.
//
//   {"type": "VehicleCamera", "fields": {"distance": 6.5, "height": 2.2, "Angle": 10}}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace kit {

class VehicleCamera : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<VehicleCamera>& t);

  engine::Ref<engine::Transform> target;
  float distance = 6.0f;  // metres behind
  float height = 2.0f;    // metres above
  float Angle = 10.0f;    // degrees below level
  float rotationDamping = 3.0f;  // 1/s
  std::vector<engine::Ref<engine::Transform>> cameraSwitchView;

  // The next view: follow, then each of cameraSwitchView, then follow again.
  void SwitchView();
  int view() const { return view_; }  // 0: follow; k: cameraSwitchView[k - 1]

  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Transform> followed_;
  float yaw_ = 0;  // heading the follow view looks along, degrees
  int view_ = 0;
  bool reseed_ = true;
};

}  // namespace kit
