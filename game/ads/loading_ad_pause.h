#pragma once
// The loading-ad pause: the screen-change sequence of the menus and the level mode. Show the
// wait panel, wait, ask the ad component for an interstitial (skipped when there is none),
// wait again, hide the panel, then carry out the screen's own final step. Every wait counts
// scaled game time, so nothing advances while the time scale is 0 (unless `startGameTime`
// sets it to 1 first). The sequence does not wait for the ad to close.
//
// The owner starts it as one of its deferred routines, so it ends with the owner:
//
//   StartCoroutine(RunLoadingAdPause({.startGameTime = true, .waitPanel = waitforad,
//                                     .adCall = LoadingAdCall::ShowInterstitialAds,
//                                     .finalStep = [this] { complete_panel->SetActive(true); }}));
//
// The two shorter variants are the same routine with other values: `CompleteLoading` waits
// 2.5 s and 2 s with the loading panel as its wait panel; `waitfortheads` has no panel, waits
// 0.5 s, logs "Ad Show" before the call and does not wait after it.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

enum class LoadingAdCall {
  None,                      // no ad is asked for
  ShowInterstitialAds,       // by the configured network order
  ShowApplovinInterstitial,  // the second network directly
};

struct LoadingAdPause {
  bool startGameTime = false;                  // step 1: set the time scale to 1 first
  engine::Ref<engine::GameObject> waitPanel;   // shown first, hidden before the final step; may be empty
  float waitBefore = 2.0f;                     // seconds of game time before the ad call
  LoadingAdCall adCall = LoadingAdCall::ShowInterstitialAds;
  float waitAfter = 0.5f;                      // seconds after it; 0: none
  std::function<void()> beforeAdCall;          // e.g. a log line; may be empty
  std::function<void()> afterAdCall;           // e.g. a log line; may be empty
  std::function<void()> finalStep;             // may be empty
};

// The routine of one pause; start it with the owner's StartCoroutine.
engine::Routine RunLoadingAdPause(LoadingAdPause pause);

// Asks the ad component for the call (nothing when there is no ad component).
void CallLoadingAd(LoadingAdCall call);

}  // namespace game
