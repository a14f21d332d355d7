/*
 * Runs the consent flow as a chain of callbacks that end the gate, go on to the next consent step
 * or offer the local panel. Start checks the consent status; from there the path runs through
 * OnConsentInfoUpdated, LoadConsentForm, OnLoadConsentForm and OnShowForm. They share gateEnded_:
 * LoadSplash sets it, and a callback that arrives later returns at once. Without a connection, or
 * when consent is not required, the local panel takes over and Accept leads to the splash scene.
 */
#include "game/shell/cmp.h"

#include "engine/app/application.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"

namespace game {
using namespace engine;
using sdk::ConsentInformation;
using sdk::ConsentStatus;

void CMP::Reflect(TypeBuilder<CMP>& t) {
  t.base<Behaviour>()
      .field("localConsent", &CMP::localConsent)
      .field("SplashScreen", &CMP::SplashScreen)
      .method("ShowLocalConsent", &CMP::ShowLocalConsent)
      .method("Accept", &CMP::Accept)
      .method("OpenURL", &CMP::OpenURL);
}

bool CMP::IsInternetAvailable() {
  const NetworkReachability r = Application::internetReachability();
  return r == NetworkReachability::ViaCarrier || r == NetworkReachability::ViaLocalArea;
}

void CMP::Start() {
  if (IsInternetAvailable()) {
    sdk::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    const ConsentStatus status = ConsentInformation::consentStatus();
    if (status == ConsentStatus::Obtained) {
      LoadSplash();
      return;
    }
    if (status != ConsentStatus::NotRequired) {
      ConsentInformation::Update(request, this,
                                 [this](std::optional<sdk::FormError> error) { OnConsentInfoUpdated(std::move(error)); });
      return;
    }
  }
  OfferLocalConsent();
}

void CMP::OnConsentInfoUpdated(std::optional<sdk::FormError> error) {
  if (gateEnded_) return;
  // An error here ends the gate, whereas an error in OnLoadConsentForm leads to the local panel.
  if (error || ConsentInformation::consentStatus() == ConsentStatus::Obtained) {
    LoadSplash();
  } else if (ConsentInformation::IsConsentFormAvailable()) {
    LoadConsentForm();
  } else {
    OfferLocalConsent();
  }
}

void CMP::LoadConsentForm() {
  sdk::ConsentForm::Load(this, [this](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
    OnLoadConsentForm(std::move(form), std::move(error));
  });
}

void CMP::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
  if (gateEnded_) return;
  if (!error) {
    // The member keeps the form alive after this callback returns, while it is on screen.
    _consentForm = std::move(form);
    const ConsentStatus status = ConsentInformation::consentStatus();
    if (status == ConsentStatus::Obtained) {
      LoadSplash();
      return;
    }
    if (status == ConsentStatus::Required && _consentForm) {
      _consentForm->Show(this, [this](std::optional<sdk::FormError> shown) { OnShowForm(std::move(shown)); });
      return;
    }
  }
  OfferLocalConsent();
}

void CMP::OnShowForm(std::optional<sdk::FormError> error) {
  if (gateEnded_) return;
  if (error || ConsentInformation::consentStatus() == ConsentStatus::Obtained) {
    LoadSplash();
    return;
  }
  // Without consent, the local panel is queued and a form is loaded again; whichever reaches
  // LoadSplash first ends the gate.
  OfferLocalConsent();
  LoadConsentForm();
}

// The string has to match the method name registered in Reflect.
void CMP::OfferLocalConsent() { Invoke("ShowLocalConsent", 0.1f); }

void CMP::ShowLocalConsent() {
  // The gate may have ended during the 0.1 s delay.
  if (gateEnded_) return;
  if (PlayerPrefs::GetInt("Consent", 0) != 0) {
    Accept();
  } else if (localConsent) {
    localConsent->SetActive(true);
  }
}

void CMP::Accept() {
  PlayerPrefs::SetInt("Consent", 1);
  if (localConsent) localConsent->SetActive(false);
  LoadSplash();
}

void CMP::OpenURL(const std::string& str) { Application::OpenURL(str); }

void CMP::LoadSplash() {
  if (gateEnded_) return;
  // Set before the load is requested, so a second way out cannot start another.
  gateEnded_ = true;
  SceneManager::LoadSceneAsync(SplashScreen);
}

}  // namespace game
