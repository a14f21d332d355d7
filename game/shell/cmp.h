#pragma once
// CMP: the consent gate of the first scene. It asks the ad network's consent package whether
// consent for personalised ads is needed and shows the package's form; when the package cannot
// decide, the game's own consent panel (localConsent). The gate ends by loading the splash
// scene, once: the first way out wins, and what the package reports after that is dropped.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "sdk/consent.h"

namespace game {

class CMP : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<CMP>& t);

  engine::Ref<engine::GameObject> localConsent;
  std::string SplashScreen = "Loading_Splash";
  std::shared_ptr<sdk::ConsentForm> _consentForm;

  // True when the device reaches the internet (carrier data or a local network).
  static bool IsInternetAvailable();
  void ShowLocalConsent();
  void Accept();
  void OpenURL(const std::string& str);

  // The consent package's completion and dismissal handlers.
  void OnConsentInfoUpdated(std::optional<sdk::FormError> error);
  void OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error);
  void OnShowForm(std::optional<sdk::FormError> error);

  // The splash is loading: the gate is over.
  bool gateEnded() const { return gateEnded_; }

  void Start() override;

 private:
  void LoadConsentForm();
  void LoadSplash();
  void OfferLocalConsent();

  bool gateEnded_ = false;
};

}  // namespace game
