#include "game/city/wanted_level_data.h"

namespace game {

void WantedLevelData::Reflect(engine::TypeBuilder<WantedLevelData>& t) {
  t.field("level", &WantedLevelData::level)
      .field("killsRequiredToGainThisLevel", &WantedLevelData::killsRequiredToGainThisLevel)
      .field("numberOfCopVehicles", &WantedLevelData::numberOfCopVehicles)
      .field("numberOfCopNpcs", &WantedLevelData::numberOfCopNpcs)
      .field("coolDownTime", &WantedLevelData::coolDownTime)
      .field("OnLevelReached", &WantedLevelData::OnLevelReached)
      .field("OnLevelDropped", &WantedLevelData::OnLevelDropped);
}

}  // namespace game
