/*
 * Applies the display, time scale and sound settings when a scene starts, then serves the scene's
 * buttons and menus. The stored sound switch is the source of truth: TriggerAudio writes it, and
 * Update reapplies it to the audio sources each frame unless forceStopAudio silences them. Pause
 * sets that flag together with the time scale, and the menu holds are built on Pause with a
 * counter and a saved state. Scene loads run as coroutines that drive the overlay and its bar.
 */
#include "game/shell/game_manager.h"

#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "game/shell/player_prefs_manager.h"

namespace game {
using namespace engine;

Ref<GameManager> GameManager::gameManager;

namespace {

// The sound switch's key comes from the scene's prefs manager; both name the same entry.
std::string AudioKey() {
  PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
  return prefs ? prefs->audioString : std::string("audio");
}

}  // namespace

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
  t.base<Behaviour>()
      .field("playercamera", &GameManager::playercamera)
      .field("loadingScreen", &GameManager::loadingScreen)
      .field("loadingBar", &GameManager::loadingBar)
      .field("audioMuteBtn", &GameManager::audioMuteBtn)
      .field("audioUnmuteBtn", &GameManager::audioUnmuteBtn)
      .field("buttonClickAudio", &GameManager::buttonClickAudio)
      .field("forceStopAudio", &GameManager::forceStopAudio)
      .field("audioSource", &GameManager::audioSource)
      .method("LoadScene", &GameManager::LoadScene)
      .method("Restart", &GameManager::Restart)
      .method("Redirect", &GameManager::Redirect)
      .method("TriggerAudio", &GameManager::TriggerAudio)
      .method("Quit", &GameManager::Quit)
      .method("PlayButtonAudio", &GameManager::PlayButtonAudio)
      .method("Pause", &GameManager::Pause);
}

GameManager* GameManager::Instance() {
  // The search runs when the cached reference is empty; the result can still be null, so callers
  // have to check it.
  if (!gameManager) gameManager = FindObjectOfType<GameManager>();
  return gameManager.get();
}

void GameManager::Start() {
  Screen::SetResolution(960, 540, true);
  Application::SetTargetFrameRate(20);
  if (loadingScreen) loadingScreen->SetActive(false);
  // The time scale outlives a scene, so a level left while paused would start this one frozen.
  Time::SetTimeScale(1);
  InputSystem::Of(world()).SetPlayHeld(false);  // a menu of the scene before held it
  AudioSource* source = gameObject()->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  audioSource = source;
  // "FirstRun" is 0 until the first start has stored a default: the sound is then switched on and
  // the flag set to 1.
  if (PlayerPrefs::GetInt("FirstRun") != 0) {
    SetupAudioSources(PlayerPrefs::GetInt(AudioKey()));
  } else {
    SetupAudioSources(1);
    PlayerPrefs::SetInt(AudioKey(), 1);
    PlayerPrefs::SetInt("FirstRun", 1);
  }
}

void GameManager::Update() {
  if (PlayerPrefs::GetInt("FirstRun") == 0) return;
  // A forced stop mutes the sources but leaves the stored switch and its buttons alone, so the
  // player's choice returns when the flag is cleared.
  if (forceStopAudio)
    AudioSourceVolume(0);
  else
    SetupAudioSources(PlayerPrefs::GetInt(AudioKey()));
}

void GameManager::SetupAudioSources(int _value) {
  // The value 1 means on and shows the mute button; any other value counts as off and shows the
  // unmute button.
  if (audioMuteBtn) audioMuteBtn->SetActive(_value == 1);
  if (audioUnmuteBtn) audioUnmuteBtn->SetActive(_value != 1);
  AudioSourceVolume(_value);
}

void GameManager::AudioSourceVolume(int _v) {
  // The audio system lists every source on an active object, also those made since the last
  // frame, so the switch reaches all of them without searching the scenes.
  AudioSystem::Of(world()).ForEachSource([&](AudioSource& source) { source.SetEnabled(_v == 1); });
}

void GameManager::LoadScene(int _sceneIndex) { StartCoroutine(Load(_sceneIndex)); }

void GameManager::Restart() { StartCoroutine(RestartLevel()); }

Routine GameManager::Load(int index) {
  if (loadingScreen) loadingScreen->SetActive(true);
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(index);
  for (;;) {
    // A scene that is not in the build list never loads: take the overlay down again.
    if (!op || op->isDone()) {
      if (loadingScreen) loadingScreen->SetActive(false);
      co_return;
    }
    // The bar is full at a progress of 0.9: 0.45 gives 0.5, and values above 0.9 are clamped to 1.
    if (loadingBar) loadingBar->SetFillAmount(math::Clamp01(op->progress() / 0.9f));
    co_await NextFrame();
  }
}

Routine GameManager::RestartLevel() {
  co_await WaitForSeconds{5.0f};
  StartCoroutine(Load(SceneManager::GetActiveScene().buildIndex));
}

void GameManager::Redirect(const std::string& _url) { Application::OpenURL(_url); }

void GameManager::TriggerAudio(bool _enable) {
  PlayerPrefs::SetInt(AudioKey(), _enable ? 1 : 0);
  SetupAudioSources(_enable ? 1 : 0);
}

void GameManager::Quit() {
  // Clearing the flag makes the next Start take the first-run branch, which sets the sound switch
  // back to 1.
  PlayerPrefs::SetInt("FirstRun", 0);
  Application::Quit();
}

void GameManager::PlayButtonAudio() {
  if (audioSource && buttonClickAudio) audioSource->PlayOneShot(buttonClickAudio);
}

void GameManager::Pause(bool _enable) {
  forceStopAudio = _enable;
  Time::SetTimeScale(_enable ? 0.0f : 1.0f);
}

void GameManager::HoldForMenu() {
  // Only the step from 0 to 1 saves the state. A second menu opened over the first would otherwise
  // save the paused values and the release would restore those.
  if (menuHolds_++ == 0) {
    heldForceStopAudio_ = forceStopAudio;
    heldTimeScale_ = Time::timeScale();
    Pause(true);
    InputSystem::Of(world()).SetPlayHeld(true);
  }
  Input::SetCursorLocked(false);
}

void GameManager::ReleaseForMenu() {
  // The zero test comes first, so a release without a hold cannot take the counter below 0. With
  // two holds the first release leaves 1 and returns; the second restores the play.
  if (menuHolds_ == 0 || --menuHolds_ > 0) return;
  InputSystem::Of(world()).SetPlayHeld(false);
  Pause(false);
  // These two lines override what Pause(false) has just set: a level held at time scale 0 goes
  // back to 0, not 1.
  forceStopAudio = heldForceStopAudio_;
  Time::SetTimeScale(heldTimeScale_);
}

}  // namespace game
