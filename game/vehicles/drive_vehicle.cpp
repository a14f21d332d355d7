/*
 * Takes a character into a vehicle, through the ride and out again, with one state machine for
 * cars and helicopters and another for bikes. A trigger contact finds the vehicle, stores
 * references to its parts and raises `gettingOnCar` or `gettingOnBike`; Update then runs the
 * matching sequence until its last step clears the flag. After the walk to the handle, steps
 * advance on the animator state's normalised time, so moving on also restarts that state. For an
 * agent, `drive` is first the request to board and later the request to leave. Camera and
 * driving-input changes are made for the hero only.
 */
#include "game/vehicles/drive_vehicle.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/collider.h"
#include "game/city/ai_agent.h"
#include "game/city/ai_controller.h"
#include "game/hero/gliding_system.h"
#include "game/hero/grapple_system.h"
#include "game/hero/ik.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/other_inputs.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"
#include "game/hero/wall_crawling_system.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/vehicles/heli_controls.h"
#include "game/weapons/weapon_manager.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/bike_control.h"
#include "kit/car_components.h"
#include "kit/game_control.h"
#include "kit/vehicle_camera.h"
#include "kit/vehicle_control.h"

namespace game {
using namespace engine;
using namespace engine::math;

namespace {
constexpr float kWalkSpeed = 3.0f;      // units per second towards a boarding point
constexpr float kWalkTurnSpeed = 250.0f;  // degrees per second
constexpr float kSeatTurnSpeed = 500.0f;  // degrees per second, settling into the seat

// Null stands for a part the character does not have, so ComponentsStatus can name every part
// without testing it first.
void Switch(Behaviour* b, bool on) {
  if (b) b->SetEnabled(on);
}
void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}
HeliControls* HeliOn(GameObject* go) { return go->GetComponent<HeliControls>(); }
// The vehicle `part` belongs to: the nearest object from it upwards that carries a vehicle's
// fixtures or helicopter controls (parked cars stand grouped under a scene object of their own),
// else the top of its hierarchy.
Transform* VehicleRoot(Transform* part) {
  for (Transform* t = part; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (go->GetComponent<kit::CarComponents>() || go->GetComponent<kit::BikeComponents>() || HeliOn(go)) return t;
  }
  // Callers dereference the result at once, so a transform has to come back even when nothing
  // above carries fixtures.
  return part->root();
}
}  // namespace

void DriveVehicle::Reflect(TypeBuilder<DriveVehicle>& t) {
  t.base<Behaviour>()
      .field("agentType", &DriveVehicle::agentType)
      .field("drive", &DriveVehicle::drive)
      .field("characterComponents", &DriveVehicle::characterComponents)
      .field("playerCarStatus", &DriveVehicle::playerCarStatus)
      .field("playerBikeStatus", &DriveVehicle::playerBikeStatus)
      .field("gettingOnCar", &DriveVehicle::gettingOnCar)
      .field("gettingOnBike", &DriveVehicle::gettingOnBike)
      .field("m_Animator", &DriveVehicle::m_Animator)
      .field("carComponents", &DriveVehicle::carComponents)
      .field("bikeComponents", &DriveVehicle::bikeComponents)
      .field("m_AIVehicle", &DriveVehicle::m_AIVehicle)
      .field("heliControls", &DriveVehicle::heliControls)
      .field("m_VehicleControl", &DriveVehicle::m_VehicleControl)
      .field("m_BikeControl", &DriveVehicle::m_BikeControl)
      .field("handleTrigger", &DriveVehicle::handleTrigger)
      .field("door", &DriveVehicle::door)
      .field("sitPoint", &DriveVehicle::sitPoint);
}

// Whatever the template put in `drive` is replaced: an agent starts out ready to board at the
// first handle trigger it stands in. The hero's boarding goes by the button and does not read the
// flag.
void DriveVehicle::Start() {
  m_Animator = GetComponent<Animator>();
  drive = true;
}

// The sequences run here and not in the contact callback, so boarding goes on after the collider
// is switched off. If both flags were set, the car sequence would run.
void DriveVehicle::Update() {
  if (gettingOnCar)
    CarSequence();
  else if (gettingOnBike)
    BikeSequence();
}

bool DriveVehicle::seated() const {
  return (gettingOnCar && playerCarStatus == PlayerCarStatus::Sit) ||
         (gettingOnBike && playerBikeStatus == PlayerBikeStatus::Sit);
}

// Only raises the request. A seated agent acts on it in the `Sit` step, once that state has played
// through; the hero's LeaveWanted reads the button instead, so this does not put the hero out.
void DriveVehicle::AbandonVehicle() { drive = true; }

// The same press boards and leaves. Without a GameControl, or in a control mode other than these
// two, it is never seen, and the hero can do neither.
bool DriveVehicle::InteractionPressed() const {
  kit::GameControl* control = kit::GameControl::manager.get();
  if (!control) return false;
  if (control->controlMode == kit::ControlMode::simple) return Input::GetButtonDown("VehicleInteraction");
  if (control->controlMode == kit::ControlMode::touch) return VirtualInput::GetButtonDown("VehicleInteraction");
  return false;
}

void DriveVehicle::ShowPrompt(bool shown) {
  if (kit::GameControl* control = kit::GameControl::manager.get()) SetActive(control->getInVehicle, shown);
}

// --- HUD -------------------------------------------------------------------------------------

void DriveVehicle::TriggerEnterUI(Collider& other, bool state) {
  if (!IsHero()) return;
  GameplayUIHandler* hud = GameplayUIHandler::Instance();
  if (!hud) return;
  GameObject* root = VehicleRoot(other.transform())->gameObject();
  // The three tests are independent: a helicopter with car fixtures switches both the car and the
  // helicopter button. Hiding runs the same tests, so it reaches the same buttons that showing
  // did.
  if (root->GetComponent<kit::CarComponents>()) SetActive(hud->carEnterButton, state);
  if (root->GetComponent<kit::BikeComponents>()) SetActive(hud->bikeEnterButton, state);
  if (HeliOn(root)) SetActive(hud->heliEnterButton, state);
}

void DriveVehicle::TriggerExitUI(bool state) {
  if (!IsHero()) return;
  if (GameplayUIHandler* hud = GameplayUIHandler::Instance()) SetActive(hud->exitButton, state);
}

// Modes 0 to 2 switch one set on and leave the others as they are, so a change from one set to
// another takes two calls: first -1 to hide all three, then the new mode.
void DriveVehicle::TriggerControls(int mode) {
  if (!IsHero()) return;
  GameplayUIHandler* hud = GameplayUIHandler::Instance();
  if (!hud) return;
  switch (mode) {
    case 0: SetActive(hud->playerControls, true); break;
    case 1: SetActive(hud->carControls, true); break;
    case 2: SetActive(hud->heliControls, true); break;
    default:
      SetActive(hud->playerControls, false);
      SetActive(hud->carControls, false);
      SetActive(hud->heliControls, false);
  }
}

// --- the character's own parts ----------------------------------------------------------------

void DriveVehicle::ComponentsStatus(bool active) {
  CharacterComponents& c = characterComponents;
  Switch(c.myThirdPersonUserControl.get(), active);
  Switch(c.myThirdPersonCharacter.get(), active);
  Switch(c.myNavMeshObstacle.get(), active);
  // The flag is inverted: with the parts off the body is kinematic, so physics forces do not fight
  // the sequence that moves the transform.
  if (Rigidbody* rb = c.myRigidbody.get()) rb->SetIsKinematic(!active);
  Switch(c.myCollider.get(), active);
  Switch(c.otherInputs.get(), active);
  Switch(c.glidingSystem.get(), active);
  Switch(c.grapplingSystem.get(), active);
  Switch(c.wallCrawlingSystem.get(), active);
  Switch(c.agent.get(), active);
  Switch(c.ik.get(), active);
  Switch(c.weaponManager.get(), active);
  Switch(c.meleeCombat.get(), active);
}

// --- contacts ----------------------------------------------------------------------------------

void DriveVehicle::OnTriggerStay(Collider& other) {
  // Contacts reach switched-off components too: an officer whose boarding is off never boards.
  if (!isActiveAndEnabled() || !other.gameObject()->CompareTag("HandleTrigger")) return;
  // Runs for as long as the contact lasts. The hero gets the button and prompt each time but goes
  // on only in the frame of the press; an agent goes on as soon as `drive` is set.
  TriggerEnterUI(other, true);
  if (IsHero()) {
    ShowPrompt(true);
    if (!InteractionPressed()) return;
  } else if (!drive) {
    return;
  }

  TriggerExitUI(false);
  TriggerControls(-1);
  // Spends the boarding request. Left set, it would make an agent leave as soon as its `Sit` step
  // allowed, since LeaveWanted reads the same flag.
  drive = false;
  // The trigger is only a part of the vehicle; the fixtures and controls looked up below sit on
  // the object VehicleRoot finds.
  GameObject* root = VehicleRoot(other.transform())->gameObject();
  if (auto* car = root->GetComponent<kit::CarComponents>()) {
    carComponents = car;
    m_AIVehicle = root->GetComponent<kit::AIVehicle>();
    m_VehicleControl = root->GetComponent<kit::VehicleControl>();
    door = car->door;
    handleTrigger = car->handleTrigger;
    sitPoint = car->sitPoint;
    gettingOnCar = true;
    gettingOnBike = false;
    ShowPrompt(false);
    TriggerControls(1);
  }
  if (auto* bike = root->GetComponent<kit::BikeComponents>()) {
    bikeComponents = bike;
    m_AIVehicle = root->GetComponent<kit::AIVehicle>();
    m_BikeControl = root->GetComponent<kit::BikeControl>();
    handleTrigger = bike->handleTrigger;
    sitPoint = bike->sitPoint;
    gettingOnCar = false;
    gettingOnBike = true;
    ShowPrompt(false);
    TriggerControls(1);
  }
  if (HeliControls* heli = HeliOn(root); heli && IsHero()) {
    // A helicopter with car fixtures has already been through the car branch, so the references
    // set there are dropped. In the car steps that follow, HandOver then gets null, PlayDoor stays
    // silent and no traffic agent's status is written.
    m_VehicleControl.Reset();
    m_BikeControl.Reset();
    m_AIVehicle.Reset();
    heliControls = heli;
    heli->engineEnabled = true;
    // CarSequence cannot run without fixtures, a handle and a seat; if one is missing, it puts the
    // character back on foot at the next Update.
    carComponents = root->GetComponent<kit::CarComponents>();
    if (kit::CarComponents* car = carComponents.get()) {
      door = car->door;
      handleTrigger = car->handleTrigger;
      sitPoint = car->sitPoint;
    }
    gettingOnCar = true;
    ShowPrompt(false);
    // The car branch may have shown the car controls, so they are hidden before the helicopter set
    // comes on.
    TriggerControls(-1);
    TriggerControls(2);
  }
  TriggerEnterUI(other, false);
  // The exit button shows from here on, though a press to leave is only read once the sequence has
  // reached `Sit`.
  TriggerExitUI(true);
}

void DriveVehicle::OnTriggerExit(Collider& other) {
  if (!other.gameObject()->CompareTag("HandleTrigger")) return;
  // The prompt is the hero's: an agent walking out of a trigger leaves it alone.
  if (IsHero()) ShowPrompt(false);
  TriggerEnterUI(other, false);
}

// --- motion and animation helpers ----------------------------------------------------------------

float DriveVehicle::StateTime() {
  // 1 means the state has played through once. Without an animator the answer stays 0, so steps
  // that wait for the clock do not pass.
  Animator* a = m_Animator.get();
  return a ? a->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
}

// Puts the clock back to 0. Without it, a step that ended at t >= 1 could hand that same time to
// the next step, which would then end one frame later with its movement skipped.
void DriveVehicle::RestartState() {
  Animator* a = m_Animator.get();
  if (!a) return;
  AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  if (!s.name.empty()) a->Play(s.name, 0, 0.0f);
}

void DriveVehicle::SetStatus(const char* parameter, int value) {
  if (Animator* a = m_Animator.get()) a->SetFloat(parameter, static_cast<float>(value));
}

// Walking and arriving are worked out in the frame of the seat the character is parented to,
// so that a pose reached once stays exactly reached however far from the origin the vehicle is.
namespace {
struct LocalPose {
  Vec3 position;
  Quat rotation;
};
// Without a parent, local and world pose are the same. With one, its rotation is taken out: a seat
// yawed 90 degrees and a target yawed 120 degrees give a local yaw of 30.
LocalPose InParentFrame(const Transform& self, const Transform& target) {
  const Transform* parent = self.parent();
  if (!parent) return {target.position(), target.rotation()};
  return {parent->InverseTransformPoint(target.position()), Inverse(parent->rotation()) * target.rotation()};
}
}  // namespace

// Moves one frame's share, without overshooting the goal. With a frame of 0.02 s that is at most
// 0.06 units and 5 degrees. Position and rotation advance separately, so either may finish first.
void DriveVehicle::WalkTo(const Transform& target) {
  Transform* t = transform();
  const float dt = Time::deltaTime();
  const LocalPose goal = InParentFrame(*t, target);
  t->SetLocalPosition(MoveTowards(t->localPosition(), goal.position, kWalkSpeed * dt));
  t->SetLocalRotation(RotateTowards(t->localRotation(), goal.rotation, kWalkTurnSpeed * dt));
}

// The limits are tight: 1e-10 squared is a distance of 0.00001 units, and the dot product allows
// about 0.16 degrees. That works because MoveTowards and RotateTowards end on the goal itself. The
// absolute value is needed because q and -q are the same rotation.
bool DriveVehicle::ArrivedAt(const Transform& target) const {
  const Transform* t = transform();
  const LocalPose goal = InParentFrame(*t, target);
  return SqrMagnitude(t->localPosition() - goal.position) < 1e-10f &&
         std::abs(glm::dot(t->localRotation(), goal.rotation)) > 0.999999f;
}

// The angles are local to the hinge's parent, so the door follows the vehicle. At 300 degrees per
// second a 45 degree swing takes 0.15 s. A vehicle without a door passes null and the step simply
// runs on.
void DriveVehicle::SwingDoor(Transform* hinge, const Vec3& euler, float speed) {
  if (!hinge) return;
  hinge->SetLocalRotation(RotateTowards(hinge->localRotation(), Euler(euler), speed * Time::deltaTime()));
}

// Called in every frame of `Sit`, so the view settings are written again each time; a distance,
// height or angle set elsewhere lasts only until the next seated frame.
void DriveVehicle::SeatCameras(const kit::CameraViewSetting& views) {
  if (!IsHero()) return;
  AIContoller* population = AIContoller::manager.get();
  if (!population) return;
  if (kit::PlayerCamera* foot = population->playerCamera.get()) foot->SetEnabled(false);
  GameObject* go = population->vehicleCamera.get();
  kit::VehicleCamera* cam = go ? go->GetComponent<kit::VehicleCamera>() : nullptr;
  if (!cam) return;
  cam->cameraSwitchView = views.cameraViews;
  cam->distance = views.distance;
  cam->height = views.height;
  cam->Angle = views.Angle;
  if (Transform* handle = handleTrigger.get()) cam->target = VehicleRoot(handle);
  // An enabled component on an inactive object does not run, so the object is activated as well.
  // FootCameras later disables just the component.
  if (!go->activeSelf()) go->SetActive(true);
  cam->SetEnabled(true);
}

void DriveVehicle::FootCameras() {
  if (!IsHero()) return;
  AIContoller* population = AIContoller::manager.get();
  if (!population) return;
  if (kit::PlayerCamera* foot = population->playerCamera.get()) foot->SetEnabled(true);
  if (GameObject* go = population->vehicleCamera.get())
    if (auto* cam = go->GetComponent<kit::VehicleCamera>()) cam->SetEnabled(false);
}

// Called in every seated frame, so the reference is written only when it differs. Null takes the
// vehicle away from the driving input.
void DriveVehicle::HandOver(kit::WheeledControl* vehicle) {
  if (!IsHero()) return;
  if (kit::GameControl* control = kit::GameControl::manager.get()) {
    if (control->playerVehicle.get() != vehicle) control->playerVehicle = vehicle;
  }
}

// A vehicle on a slope passes its tilt to the character in the seat. Dropping pitch and roll
// stands it upright with its heading kept: (10, 90, 5) becomes (0, 90, 0).
void DriveVehicle::SetYawOnly() {
  Transform* t = transform();
  t->SetEulerAngles(Vec3(0, t->eulerAngles().y, 0));
}

void DriveVehicle::PlayDoor(bool open) {
  kit::VehicleControl* control = m_VehicleControl.get();
  if (!control) return;
  AudioSource* s = (open ? control->carSounds.openDoor : control->carSounds.closeDoor).get();
  if (s) s->Play();
}

// --- the car (and helicopter) sequence ---------------------------------------------------------------

// The vehicle went while the character was boarding or seated: it stands where it is, on foot.
void DriveVehicle::StepOutWhereItStands() {
  // Detaching comes first, because SetYawOnly works on the world rotation of a character that no
  // longer hangs under a seat.
  transform()->SetParent(nullptr, true);
  ComponentsStatus(true);
  FootCameras();
  SetYawOnly();
}

void DriveVehicle::CarSequence() {
  // The references are read afresh in every frame, since the vehicle can be destroyed at any step.
  kit::CarComponents* car = carComponents.get();
  Transform* handle = handleTrigger.get();
  Transform* seat = sitPoint.get();
  if (!car || !handle || !seat) {  // the vehicle went while boarding: step out where we are
    gettingOnCar = false;
    // Back to `Idle`, so the next boarding begins with the walk and not in the middle of the
    // steps.
    playerCarStatus = PlayerCarStatus::Idle;
    StepOutWhereItStands();
    return;
  }
  Animator* anim = m_Animator.get();
  // Read once, before the switch: a state restarted below is judged by its new time in the next
  // frame at the earliest, and at most one step passes per frame.
  const float t = StateTime();
  switch (playerCarStatus) {
    case PlayerCarStatus::Idle:
      // Parented to the seat already during the walk, so a vehicle that still moves carries the
      // character along. This step repeats every frame until both position and facing have
      // arrived.
      transform()->SetParent(car->sitPoint.get(), true);
      ComponentsStatus(false);
      WalkTo(*handle);
      if (ArrivedAt(*handle)) {
        RestartState();
        SetStatus("CarStatus", 1);
        if (anim) {
          anim->SetBool("DriveCar", true);
          anim->Play("Drive Car", 0, 0.0f);
        }
        PlayDoor(true);
        playerCarStatus = PlayerCarStatus::OpenDoor;
      }
      break;
    case PlayerCarStatus::OpenDoor:
      if (t >= 1) {
        SetStatus("CarStatus", 2);
        RestartState();
        playerCarStatus = PlayerCarStatus::inCar;
      } else if (t > 0.6f) {
        // The door starts to move at 0.6 of the animation, and the next step waits for the
        // animation's end, not for the door.
        SwingDoor(door.get(), Vec3(0, 45, 0), 300);
      }
      break;
    case PlayerCarStatus::inCar:
      if (IsHero()) {
        // `driving` marks a vehicle driven by an agent, so the hero clears it. CopVehicleAI copies
        // this flag into the officer's `drive` to order it out of the car.
        car->driving = false;
      } else {
        car->driving = true;
        car->driver = transform();
      }
      if (t >= 1) {
        SetStatus("CarStatus", 3);
        RestartState();
        playerCarStatus = PlayerCarStatus::RollDoor;
      } else if (t > 0.3f) {
        WalkTo(*seat);
      } else {
        // Identity in the seat's frame is the seat's own facing. The character turns on the spot
        // first, 180 degrees in 0.36 s, and from 0.3 of the animation WalkTo slides it to the
        // seat.
        transform()->SetLocalRotation(
            RotateTowards(transform()->localRotation(), Quat(1, 0, 0, 0), kSeatTurnSpeed * Time::deltaTime()));
      }
      break;
    case PlayerCarStatus::RollDoor:
      if (t >= 1) {
        SetStatus("CarStatus", 4);
        RestartState();
        PlayDoor(false);
        playerCarStatus = PlayerCarStatus::Sit;
      } else if (t > 0.5f) {
        // The door closes in the second half of the animation, at 250 degrees per second: 45
        // degrees in 0.18 s.
        SwingDoor(door.get(), Vec3(0, 0, 0), 250);
      }
      break;
    case PlayerCarStatus::Sit:
      // Camera, input and vehicle status are set again in every seated frame, so they hold for as
      // long as this step lasts.
      SeatCameras(car->cameraViewSetting);
      HandOver(m_VehicleControl.get());
      if (kit::AIVehicle* agent = m_AIVehicle.get())
        agent->vehicleStatus = IsHero() ? kit::VehicleStatus::Player : kit::VehicleStatus::AI;
      // Leaving waits until the seated state has played once. An agent's `drive` stays set until
      // then, but a hero's earlier press is lost and has to be made again.
      if (t >= 1 && LeaveWanted()) {
        TriggerExitUI(false);
        TriggerControls(-1);
        TriggerControls(0);
        HandOver(nullptr);
        // Spends the request to leave; still set, it would make an agent board again at the handle
        // where it gets out.
        drive = false;
        SetStatus("CarStatus", 5);
        RestartState();
        // Comes after the status written above in the same frame, and holds because the step
        // changes to `OutCar` here.
        if (kit::AIVehicle* agent = m_AIVehicle.get()) agent->vehicleStatus = kit::VehicleStatus::EmptyOn;
        PlayDoor(true);
        playerCarStatus = PlayerCarStatus::OutCar;
      }
      break;
    case PlayerCarStatus::OutCar:
      if (t >= 1) {
        SetStatus("CarStatus", 6);
        RestartState();
        playerCarStatus = PlayerCarStatus::CloseDoor;
        // The engine runs until the character has climbed out. Clearing the reference keeps a
        // later car ride from switching this helicopter off again.
        if (HeliControls* heli = heliControls.get()) {
          heli->engineEnabled = false;
          heliControls.Reset();
        }
      } else if (t > 0.3f) {
        // The same point it boarded from: still parented to the seat, the character walks back to
        // the handle.
        WalkTo(*handle);
      } else if (t > 0.1f) {
        SwingDoor(door.get(), Vec3(0, 45, 0), 250);
      }
      break;
    case PlayerCarStatus::CloseDoor:
      FootCameras();
      if (t > 0.5f) {
        // From here Update no longer calls the sequence, so everything has to be undone in this
        // one frame: the seat as parent, the parts that were off, the tilt and the status.
        gettingOnCar = false;
        transform()->SetParent(nullptr, true);
        ComponentsStatus(true);
        PlayDoor(false);
        SetYawOnly();
        playerCarStatus = PlayerCarStatus::Idle;
      } else if (t > 0.2f) {
        // The door is looked up from the handle's vehicle, not taken from `door`. It closes
        // between 0.2 and 0.5 of the animation, before the character is released.
        auto* fixtures = VehicleRoot(handle)->gameObject()->GetComponent<kit::CarComponents>();
        SwingDoor(fixtures ? fixtures->door.get() : nullptr, Vec3(0, 0, 0), 250);
        if (anim) anim->SetBool("DriveCar", false);
      }
      break;
  }
}

// --- the bike sequence ----------------------------------------------------------------------------

void DriveVehicle::BikeSequence() {
  // Follows the car steps without the door: `GettingOn` covers what the car spreads over three
  // steps, and `GettingOff` covers the way out.
  kit::BikeComponents* bike = bikeComponents.get();
  Transform* handle = handleTrigger.get();
  Transform* seat = sitPoint.get();
  if (!bike || !handle || !seat) {  // the bike went while boarding
    gettingOnBike = false;
    playerBikeStatus = PlayerBikeStatus::Idle;
    StepOutWhereItStands();
    return;
  }
  Animator* anim = m_Animator.get();
  const float t = StateTime();
  switch (playerBikeStatus) {
    case PlayerBikeStatus::Idle:
      // As with the car, the walk is done as a child of the seat with the character's own parts
      // off.
      transform()->SetParent(bike->sitPoint.get(), true);
      ComponentsStatus(false);
      WalkTo(*handle);
      if (ArrivedAt(*handle)) {
        RestartState();
        SetStatus("BikeStatus", 1);
        if (anim) {
          anim->SetBool("DriveBike", true);
          anim->Play("Drive Bike", 0, 0.0f);
        }
        playerBikeStatus = PlayerBikeStatus::GettingOn;
      }
      break;
    case PlayerBikeStatus::GettingOn:
      // Marks the bike as driven by an agent or not, by the same rule as for the car.
      if (IsHero()) {
        bike->driving = false;
      } else {
        bike->driving = true;
        bike->driver = transform();
      }
      if (t >= 1) {
        SetStatus("BikeStatus", 2);
        RestartState();
        playerBikeStatus = PlayerBikeStatus::Sit;
      } else if (t > 0.4f) {
        // The climb starts at 0.4 of the animation and may go on until its end, when `Sit` takes
        // over.
        WalkTo(*seat);
      }
      break;
    case PlayerBikeStatus::Sit:
      SeatCameras(bike->cameraViewSetting);
      HandOver(m_BikeControl.get());
      if (kit::AIVehicle* agent = m_AIVehicle.get())
        agent->vehicleStatus = IsHero() ? kit::VehicleStatus::Player : kit::VehicleStatus::AI;
      // The same wait and the same order as for leaving a car.
      if (t >= 1 && LeaveWanted()) {
        TriggerExitUI(false);
        TriggerControls(-1);
        TriggerControls(0);
        HandOver(nullptr);
        drive = false;
        SetStatus("BikeStatus", 3);
        RestartState();
        if (kit::AIVehicle* agent = m_AIVehicle.get()) agent->vehicleStatus = kit::VehicleStatus::EmptyOn;
        playerBikeStatus = PlayerBikeStatus::GettingOff;
      }
      break;
    case PlayerBikeStatus::GettingOff:
      FootCameras();
      // Release goes by the clock, not by arrival: the walk back to the handle has the time
      // between 0.4 and 0.8 of the animation, and the character stands wherever that has brought
      // it.
      if (t > 0.8f) {
        gettingOnBike = false;
        transform()->SetParent(nullptr, true);
        ComponentsStatus(true);
        SetYawOnly();
        playerBikeStatus = PlayerBikeStatus::Idle;
      } else if (t > 0.4f) {
        WalkTo(*handle);
        if (anim) anim->SetBool("DriveBike", false);
      }
      break;
  }
}

}  // namespace game
