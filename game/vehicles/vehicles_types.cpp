/*
 * Binds the vehicle components and their enums to the text names by which data refers to them. It
 * fills the shared TypeRegistry and keeps no state of its own.
 */
#include "game/vehicles/vehicles_types.h"

#include "engine/reflect/type_registry.h"
#include "game/vehicles/cop_vehicle_ai.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/vehicles/heli_audio_manager.h"
#include "game/vehicles/heli_controls.h"
#include "game/vehicles/movement.h"
#include "game/vehicles/path_finding.h"
#include "game/vehicles/rotator.h"
#include "game/vehicles/siren_lights.h"

namespace game {

void RegisterVehiclesTypes() {
  using engine::RegisterEnum;
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  // The string is the name a scene gives under "type", so renaming the class is harmless to scenes
  // but changing the string breaks those that use it. FanSettings, held by value in Rotator::fans,
  // gets no entry here.
  r.Register<Rotator>("Rotator");
  r.Register<HeliAudioManager>("HeliAudioManager");
  r.Register<Movement>("Movement");
  r.Register<HeliControls>("HeliControls");
  RegisterEnum<AgentType>({{"Player", AgentType::Player}, {"NPC", AgentType::NPC}});
  // The spelling of each name matters, including the small first letter of inCar. Idle and Sit
  // occur again in PlayerBikeStatus, which is a separate enum with its own table.
  RegisterEnum<PlayerCarStatus>({{"Idle", PlayerCarStatus::Idle},
                                 {"OpenDoor", PlayerCarStatus::OpenDoor},
                                 {"inCar", PlayerCarStatus::inCar},
                                 {"RollDoor", PlayerCarStatus::RollDoor},
                                 {"Sit", PlayerCarStatus::Sit},
                                 {"OutCar", PlayerCarStatus::OutCar},
                                 {"CloseDoor", PlayerCarStatus::CloseDoor}});
  RegisterEnum<PlayerBikeStatus>({{"Idle", PlayerBikeStatus::Idle},
                                  {"GettingOn", PlayerBikeStatus::GettingOn},
                                  {"Sit", PlayerBikeStatus::Sit},
                                  {"GettingOff", PlayerBikeStatus::GettingOff}});
  r.Register<DriveVehicle>("DriveVehicle");
  r.Register<PathFinding>("PathFinding");
  r.Register<CopVehicleAI>("CopVehicleAI");
  r.Register<SirenLights>("SirenLights");
}

}  // namespace game
