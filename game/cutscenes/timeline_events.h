#pragma once
// TimelineEvents: on the scene object a cut-scene keeps active while it runs. Becoming active
// shows the manager's subtitle layer, then raises OnTimelineStart; becoming inactive hides
// it, then raises OnTimelineEnd. Without a manager or its subtitle layer it does nothing.
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/type_registry.h"

namespace game {

class TimelineEvents : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<TimelineEvents>& t);

  bool SkipAble = false;  // not consulted
  engine::EventList OnTimelineStart;
  engine::EventList OnTimelineEnd;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
