#pragma once
// AddIds: the game's advertising and application identifiers as static strings. Nothing in the
// game reads them. Their values are settings of the scene (this component's fields), copied
// into the statics when the component is created, never written into the code.
//
// Scene form: {"type": "AddIds", "fields": {"appId": "...", "admobAppId": "...", ...}}
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class AddIds : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<AddIds>& t);

  static inline std::string AppId, AdmobAppId, AdmobBannerId, AdmobInterstitialId, AdmobRewardedId,
      ApplovinSdkKey;

  // The values in the scene.
  std::string appId, admobAppId, admobBannerId, admobInterstitialId, admobRewardedId, applovinSdkKey;

  void Awake() override;
};

}  // namespace game
