#include "game/ads/loading_ad_pause.h"

#include <utility>

#include "engine/core/time.h"
#include "game/ads/my_ads_manager.h"

namespace game {

void CallLoadingAd(LoadingAdCall call) {
  MyAdsManager* ads = MyAdsManager::instance.get();
  if (!ads) return;
  switch (call) {
    case LoadingAdCall::None: break;
    case LoadingAdCall::ShowInterstitialAds: ads->ShowInterstitialAds(); break;
    case LoadingAdCall::ShowApplovinInterstitial: ads->ShowApplovinInterstitial(); break;
  }
}

// The body is a lambda's coroutine (a member function) rather than a free function's: clang 14
// with coverage and undefined-behaviour instrumentation cannot emit a free function's coroutine
// ("Cannot represent a difference across sections"). The lambda captures nothing; the pause is
// copied into the routine's frame as its argument.
engine::Routine RunLoadingAdPause(LoadingAdPause pause) {
  return [](LoadingAdPause p) -> engine::Routine {
    if (p.startGameTime) engine::Time::SetTimeScale(1);
    if (p.waitPanel) p.waitPanel->SetActive(true);
    if (p.waitBefore > 0) co_await engine::WaitForSeconds{p.waitBefore};
    if (p.beforeAdCall) p.beforeAdCall();
    CallLoadingAd(p.adCall);
    if (p.afterAdCall) p.afterAdCall();
    if (p.waitAfter > 0) co_await engine::WaitForSeconds{p.waitAfter};
    if (p.waitPanel) p.waitPanel->SetActive(false);
    if (p.finalStep) p.finalStep();
  }(std::move(pause));
}

}  // namespace game
