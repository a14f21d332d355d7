#include "game/shell/loading.h"

namespace game {

void Loading::Reflect(engine::TypeBuilder<Loading>& t) { ReflectShared(t); }

void Loading::OnLoadBegun() {
  // TODO(ads): MyAdsManager::instance->ShowInterstitialAds()
}

}  // namespace game
