#include "game/ads/loading_ad_pause.h"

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

engine::Routine RunLoadingAdPause(LoadingAdPause pause) {
  if (pause.startGameTime) engine::Time::SetTimeScale(1);
  if (pause.waitPanel) pause.waitPanel->SetActive(true);
  if (pause.waitBefore > 0) co_await engine::WaitForSeconds{pause.waitBefore};
  if (pause.beforeAdCall) pause.beforeAdCall();
  CallLoadingAd(pause.adCall);
  if (pause.afterAdCall) pause.afterAdCall();
  if (pause.waitAfter > 0) co_await engine::WaitForSeconds{pause.waitAfter};
  if (pause.waitPanel) pause.waitPanel->SetActive(false);
  if (pause.finalStep) pause.finalStep();
}

}  // namespace game
