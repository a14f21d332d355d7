/*
 * Adds one thing to the shared timed loader: an interstitial request as loading begins.
 */
#include "game/shell/loading.h"

#include "game/ads/my_ads_manager.h"

namespace game {

void Loading::Reflect(engine::TypeBuilder<Loading>& t) { ReflectShared(t); }

void Loading::OnLoadBegun() {
  if (MyAdsManager::instance) MyAdsManager::instance->ShowInterstitialAds();
}

}  // namespace game
