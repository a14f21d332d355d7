/*
 * Copies six scene strings into class-wide statics on Awake.
 */
#include "game/props/add_ids.h"

namespace game {
using namespace engine;

void AddIds::Reflect(TypeBuilder<AddIds>& t) {
  t.base<Behaviour>()
      .field("appId", &AddIds::appId)
      .field("admobAppId", &AddIds::admobAppId)
      .field("admobBannerId", &AddIds::admobBannerId)
      .field("admobInterstitialId", &AddIds::admobInterstitialId)
      .field("admobRewardedId", &AddIds::admobRewardedId)
      .field("applovinSdkKey", &AddIds::applovinSdkKey);
}

void AddIds::Awake() {
  // The statics are shared, so with several instances the last to awake wins, and an empty field
  // replaces an earlier value with an empty string.
  AppId = appId;
  AdmobAppId = admobAppId;
  AdmobBannerId = admobBannerId;
  AdmobInterstitialId = admobInterstitialId;
  AdmobRewardedId = admobRewardedId;
  ApplovinSdkKey = applovinSdkKey;
}

}  // namespace game
