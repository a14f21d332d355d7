#pragma once
// GameManager: display and timing when a scene starts, the sound switch, scene loads behind
// a loading overlay, restart, pause, the click sound, web links and quitting.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/image.h"
#include "kit/player_camera.h"

namespace game {

class GameManager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<GameManager>& t);

  // The first active manager of the loaded scenes, found again after a scene change.
  static GameManager* Instance();

  engine::Ref<kit::PlayerCamera> playercamera;
  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::Image> loadingBar;
  engine::Ref<engine::GameObject> audioMuteBtn;
  engine::Ref<engine::GameObject> audioUnmuteBtn;
  engine::AssetRef<engine::AudioClip> buttonClickAudio;
  bool forceStopAudio = false;
  engine::Ref<engine::AudioSource> audioSource;

  void LoadScene(int _sceneIndex);
  void Restart();
  void Redirect(const std::string& _url);
  void TriggerAudio(bool _enable);
  void Quit();
  void PlayButtonAudio();
  void Pause(bool _enable);

  // Menus that stop the play while they are shown (the pause menu, the help panel) hold it
  // here. The first hold pauses through Pause(true), frees the mouse and holds the play input
  // (InputSystem::SetPlayHeld: play reads nothing, the menus read on); the last release gives
  // back the pause state that was in force before it (forceStopAudio and the time scale: a
  // frozen level stays frozen), not simply time scale 1.
  void HoldForMenu();
  void ReleaseForMenu();
  int menuHolds() const { return menuHolds_; }

  void Start() override;
  void Update() override;

 private:
  static engine::Ref<GameManager> gameManager;

  void SetupAudioSources(int _value);
  void AudioSourceVolume(int _v);
  engine::Routine Load(int index);
  engine::Routine RestartLevel();

  int menuHolds_ = 0;
  bool heldForceStopAudio_ = false;
  float heldTimeScale_ = 1;
};

}  // namespace game
