#pragma once
// Population: what the spawner asks of the game's population manager. The game decides how many
// pedestrians and traffic vehicles may exist and counts them; the spawner only places them.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/instantiate.h"

namespace kit {

class Population {
 public:
  virtual ~Population() = default;
  // The centre of the population (the player camera), or null while there is none.
  virtual engine::Transform* PopulationCentre() const = 0;
  // True while one more pedestrian (`human`) or traffic vehicle may be created.
  virtual bool HasRoom(bool human) const = 0;
  // The templates of pedestrians or of traffic vehicles to create.
  virtual const std::vector<engine::AssetRef<engine::Template>>& Templates(bool human) const = 0;
  // `object` was just created: the game counts it in (and will count it out when it goes).
  virtual void CountIn(engine::GameObject& object, bool human) = 0;
};

}  // namespace kit
