#pragma once
// My_Level_Manager: one run of a level of the level mode. On creation it shows the chosen
// level's objective text on the objective panel; the start button activates the level; the
// three endings (complete, failed, the pause ad) each show the loading-ad panel, wait 2 s of
// game time, ask for an interstitial, wait 0.5 s and then show their result. Its buttons lead
// to the level selection, a restart of the scene or the main menu.
//
// The level comes from stored "CurrentLevel" and the campaign from "Crime" (1: the crime
// campaign). A level index outside the campaign's lists shows no text and activates nothing.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class WantedLevelManager;

class My_Level_Manager : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<My_Level_Manager>& t);

  int currentLevelIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> My_Levels;     // the normal campaign
  std::vector<engine::Ref<engine::GameObject>> Crime_Levels;  // the crime campaign
  std::vector<std::string> My_Objectives;
  std::vector<std::string> Crime_Objectives;
  engine::Ref<engine::GameObject> failed_panel;
  engine::Ref<engine::GameObject> complete_panel;
  engine::Ref<engine::GameObject> objective_panel;
  engine::Ref<engine::Text> objectiveUIText;
  engine::Ref<engine::Text> CrimeObjUIText;
  engine::Ref<engine::Image> objective_image;  // not used by the operations
  engine::Ref<WantedLevelManager> wanted_level_manager;
  int levelsCounter = 0;  // stored "unlockLevels"
  int selectedLevel = 0;  // stored "CurrentLevel" at creation
  // Set by "next"; the level selection reads it when it arrives (defined here, so that reading
  // it needs this header only).
  static inline bool adoncomplete = false;

 private:
  bool GPADs = false;

 public:
  engine::Ref<engine::GameObject> GPpanel;  // not used by the operations
  engine::Ref<engine::GameObject> waitforad;
  // The store pages the two other-game buttons open.
  std::string animalLink;
  std::string crimeLink;

  void start_btn_click();
  void Set_Level_GamePlay();
  void my_level_complete();
  void my_level_failed();
  void forpause();
  void showEnterExitADS();
  void SetObjectiveText(const std::string& _text);
  void next_click();
  void restart_click();
  void main_menu_click();
  void AnimalLink();
  void CrimeLink();

  void Awake() override;

  static constexpr float kAdWait = 2;     // seconds of game time before the interstitial
  static constexpr float kAfterAd = 0.5f;  // and after it, before the result shows

 private:
  engine::Routine waitforloadingadcomplete();
  engine::Routine waitforloadingadfail();
  engine::Routine waitforloadingadpause();
  engine::Routine waitfortheads();

  bool CrimeCampaign() const;
  // The campaign's entry of `list` at currentLevelIndex, or null outside it.
  template <class T>
  const T* AtLevel(const std::vector<T>& list) const;
};

}  // namespace game
