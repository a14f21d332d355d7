#pragma once
// envselection: the mode selection. Confirming a mode passes an ad pause (the wait panel for
// 2 s, the mediated interstitial, 0.5 s more) and then shows the difficulty panel over the
// mode panel; from there the game goes on to the loading scene "Loading 1", or back to
// "MainMenu".
//
// Scene form: {"type": "envselection", "fields": {"Modeselection": {"ref": "modePanel"},
//   "Diff": {"ref": "difficultyPanel"}, "waitforad": {"ref": "waitPanel"}}}
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_registry.h"

namespace game {

class envselection : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<envselection>& t);

  engine::Ref<engine::GameObject> Modeselection;
  engine::Ref<engine::GameObject> Diff;
  engine::Ref<engine::GameObject> waitforad;

  void modeselectionoff();
  void Difficuliyoff();
  void Nextscreen();
  void backscene();

 private:
  engine::Routine waitforloadingad();
};

}  // namespace game
