#pragma once
// Stand-in for the ad network's consent package (its user-messaging platform): the consent
// status, the information update, whether a form is available, and loading, showing and
// dismissing the form. Nothing contacts a network: what the package answers comes from the
// "Consent" section of the profile (sdk/profile.h):
//
//   "Consent": {"status": "unknown",          status before the first update: unknown,
//                                             notRequired, required or obtained
//               "updateStatus": "required",   status an update without an error reports
//               "updateError": null,          or {"code": 2, "message": "..."}
//               "formAvailable": true,
//               "loadError": null, "showError": null,
//               "user": "consent",            what the user does with a shown form: consent
//                                             (status obtained) or close (status unchanged)
//               "delay": 0,                   unscaled seconds before update and load answer
//               "formSeconds": 2}             unscaled seconds the user takes with the form
//
// The status the user gave through the form is the package's own stored data: it is kept
// in the settings store ("sdk.consent.status") and holds for later launches.
//
// Every answer is a callback queued on the runtime: delivered on the main thread in its phase
// of the frame, never inside the call that asked, and dropped when the receiver is gone.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/runtime.h"

namespace sdk {

// The values are the package's own.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct FormError {
  int errorCode = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

class ConsentForm {
 public:
  using LoadHandler = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
  using DismissHandler = std::function<void(std::optional<FormError>)>;

  // Loads a form; `onLoaded` gets it, or an error (and no form).
  static void Load(Receiver receiver, LoadHandler onLoaded);
  // Shows the form; `onDismissed` when the user has closed it, or with an error when it could
  // not be shown.
  void Show(Receiver receiver, DismissHandler onDismissed);
};

class ConsentInformation {
 public:
  using UpdateHandler = std::function<void(std::optional<FormError>)>;

  static ConsentStatus consentStatus();
  static bool IsConsentFormAvailable();
  // Asks for the consent information; `onUpdated` gets an error or none.
  static void Update(const ConsentRequestParameters& request, Receiver receiver, UpdateHandler onUpdated);
  // Forgets the status of this session and the stored one (a fresh install).
  static void Reset();
};

// Refuses a "Consent" section with an unknown key or a value of the wrong kind (ProfileError).
void CheckConsentProfile(const Profile& profile);

}  // namespace sdk
