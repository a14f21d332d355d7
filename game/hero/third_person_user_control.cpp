/*
 * Builds one world-space movement request per physics step from the input state and hands it to
 * the character. Awake finds the camera and components, Update catches the jump press every frame,
 * and FixedUpdate reads the rest and calls Move. m_Jump links the two rates: Update sets it and
 * FixedUpdate clears it.
 */
#include "game/hero/third_person_user_control.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/input/virtual_input.h"
#include "game/hud/gameplay_ui_handler.h"
#include "kit/game_control.h"

namespace game {
using namespace engine;

namespace {
// Without the kit's control singleton the on-screen layer is read; it hears keys and pads too.
bool SimpleMode() {
  return kit::GameControl::manager && kit::GameControl::manager->controlMode == kit::ControlMode::simple;
}
}  // namespace

void ThirdPersonUserControl::Reflect(TypeBuilder<ThirdPersonUserControl>& t) {
  t.base<Behaviour>()
      .field("m_Character", &ThirdPersonUserControl::m_Character)
      .field("m_Cam", &ThirdPersonUserControl::m_Cam)
      .field("m_CamForward", &ThirdPersonUserControl::m_CamForward)
      .field("m_Move", &ThirdPersonUserControl::m_Move)
      .field("m_Jump", &ThirdPersonUserControl::m_Jump)
      .field("isSprinting", &ThirdPersonUserControl::isSprinting)
      .field("animator", &ThirdPersonUserControl::animator)
      .field("h", &ThirdPersonUserControl::h)
      .field("v", &ThirdPersonUserControl::v);
}

void ThirdPersonUserControl::Awake() {
  animator = GetComponent<Animator>();
  if (Camera* cam = Camera::main()) {
    m_Cam = cam->transform();
  } else {
    LogWarning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.");
  }
  m_Character = GetComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::Update() {
  // A button-down lasts one frame, and a frame may pass without a physics step. The press is
  // therefore kept until FixedUpdate uses it; reading again here would overwrite it with false.
  if (m_Jump) return;
  m_Jump = SimpleMode() ? Input::GetButtonDown("Jump") : VirtualInput::GetButtonDown("Jump");
}

void ThirdPersonUserControl::FixedUpdate() {
  // Without an animator sprinting is allowed; with one, a held weapon blocks it.
  if (VirtualInput::GetButton("Sprint"))
    isSprinting = !(animator && animator->GetBool("isHoldingWeapon"));
  else
    isSprinting = false;

  if (isSprinting) {
    h = 0;
    v = 1;
  } else if (SimpleMode()) {
    h = Input::GetAxis("Horizontal");
    v = Input::GetAxis("Vertical");
  } else {
    h = VirtualInput::GetAxis("HorizontalJoystick");
    v = VirtualInput::GetAxis("VerticalJoystick");
    GameplayUIHandler* hud = GameplayUIHandler::Instance();
    if (hud && hud->playerJoystick) {
      // The stick's share is doubled and added without a clamp, so half a push, 0.5, already adds
      // 1.
      h += 2 * hud->playerJoystick->Horizontal();
      v += 2 * hud->playerJoystick->Vertical();
    }
  }
  // The "Crouch" button: C and the pad's B as shipped, whatever the player rebinds it to, held
  // or toggled as the player chose.
  bool crouch = Input::GetButton("Crouch");

  if (m_Cam) {
    Vec3 f = m_Cam->forward();
    // Dropping the camera's tilt shortens the vector, so it is normalised again: looking down by
    // 60 degrees leaves a level length of 0.5, which becomes 1.
    m_CamForward = math::Normalized(Vec3(f.x, 0, f.z));
    m_Move = v * m_CamForward + h * m_Cam->right();
  } else {
    m_Move = v * Vec3(0, 0, 1) + h * Vec3(1, 0, 0);
  }
  if (m_Character) m_Character->Move(m_Move, crouch, m_Jump, isSprinting, true, false);
  m_Jump = false;
}

}  // namespace game
