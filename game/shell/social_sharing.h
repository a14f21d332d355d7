#pragma once
// SocialSharing: the menu's privacy, more-games, rate and share buttons.
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace game {

class SocialSharing : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<SocialSharing>& t);

  void PrivacyPolicy();  // the privacy-policy page
  void MoreApps();       // the developer's page in the app store
  void RateUS();         // this game's store listing
  void ShareAapp();      // the share sheet with a recommendation of the game

  // "Check out <product name>? " and, on the next line, the store listing's address.
  static std::string ShareText();
};

}  // namespace game
