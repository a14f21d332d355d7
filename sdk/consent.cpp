/*
 * Answers consent questions from the profile's "Consent" section and remembers what the session
 * and the user's form have settled. Each request picks its answer from the profile when it is
 * called and posts the handler to the runtime. Status changes are made inside the posted callback,
 * just before the handler, so they do not happen if the receiver is gone by then. The session
 * status lives in memory for the whole process, while consent given through the form is also
 * written to the settings store; consentStatus combines both with the profile.
 */
#include "sdk/consent.h"

#include <optional>

#include "engine/prefs/player_prefs.h"

namespace sdk {
namespace {

constexpr const char* kSource = "Consent";
constexpr const char* kStoredStatus = "sdk.consent.status";  // the package's own stored data

// The status of this session once an information update has answered.
std::optional<ConsentStatus>& SessionStatus() {
  // Shared by the whole process rather than tied to a world, so a change of world keeps it; Reset
  // empties it.
  static std::optional<ConsentStatus> status;
  return status;
}

// These spellings are both the journal text and the values accepted in the profile, since StatusAt
// and CheckConsentProfile compare against them.
const char* Name(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::NotRequired: return "notRequired";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
    case ConsentStatus::Unknown: break;
  }
  return "unknown";
}

const nlohmann::json& Section() { return Runtime::Current().profile().Section(kSource); }

// A missing key, a value that is not a string and an unknown name all give the fallback.
ConsentStatus StatusAt(const char* key, ConsentStatus fallback) {
  const nlohmann::json& s = Section();
  auto it = s.find(key);
  if (it == s.end() || !it->is_string()) return fallback;
  for (ConsentStatus v : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                          ConsentStatus::Obtained})
    if (*it == Name(v)) return v;
  return fallback;
}

// A missing key and an explicit null both mean success. Any other entry must be an object, or
// value() throws; CheckConsentProfile enforces that shape.
std::optional<FormError> ErrorAt(const char* key) {
  const nlohmann::json& s = Section();
  auto it = s.find(key);
  if (it == s.end() || it->is_null()) return std::nullopt;
  return FormError{it->value("code", 0), it->value("message", std::string())};
}

float SecondsAt(const char* key, float fallback) {
  const nlohmann::json& s = Section();
  auto it = s.find(key);
  return it != s.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Describe(const std::optional<FormError>& e) {
  return e ? "error " + std::to_string(e->errorCode) + ": " + e->message : "ok";
}

// The enum's number is the stored format: Obtained is written as 3, so renumbering the enum would
// misread settings saved earlier.
void Store(ConsentStatus status) {
  engine::PlayerPrefs::Settings().SetNumber(kStoredStatus, static_cast<double>(status));
}

}  // namespace

// Goes through the keys present and throws at the first bad one. All keys are optional, so a
// missing or empty section passes.
void CheckConsentProfile(const Profile& profile) {
  const nlohmann::json& s = profile.Section(kSource);
  static const char* const keys[] = {"status",    "updateStatus", "updateError", "formAvailable", "loadError",
                                     "showError", "user",         "delay",       "formSeconds"};
  for (auto it = s.begin(); it != s.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw ProfileError(std::string(kSource) + ": unknown key \"" + it.key() + "\"");
    const std::string where = std::string(kSource) + "." + it.key() + ": ";
    const std::string& k = it.key();
    if (k == "status" || k == "updateStatus") {
      bool ok = false;
      for (ConsentStatus v : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                              ConsentStatus::Obtained})
        ok = ok || *it == Name(v);
      if (!ok) throw ProfileError(where + "one of \"unknown\", \"notRequired\", \"required\", \"obtained\"");
    } else if (k == "updateError" || k == "loadError" || k == "showError") {
      // A missing code or message is replaced by a null value, which is neither an integer nor a
      // string, so an incomplete error object is refused as well.
      if (!it->is_null() && !(it->is_object() && it->value("code", nlohmann::json()).is_number_integer() &&
                               it->value("message", nlohmann::json()).is_string()))
        throw ProfileError(where + "null or {\"code\": N, \"message\": \"...\"}");
    } else if (k == "formAvailable") {
      if (!it->is_boolean()) throw ProfileError(where + "true or false");
    } else if (k == "user") {
      if (*it != "consent" && *it != "close") throw ProfileError(where + "\"consent\" or \"close\"");
    } else if (!it->is_number() || it->get<double>() < 0) {
      // Only delay and formSeconds get this far: the other known keys have their own branches and
      // unknown ones were refused above.
      throw ProfileError(where + "seconds, not negative");
    }
  }
}

// Later sources override earlier ones: the profile's status, then the session's, then a stored
// Obtained. With 3 in the store, an update that answered "required" still yields Obtained. The
// default of -1 equals no status, so an empty store changes nothing.
ConsentStatus ConsentInformation::consentStatus() {
  ConsentStatus status = StatusAt("status", ConsentStatus::Unknown);
  if (SessionStatus()) status = *SessionStatus();
  if (engine::PlayerPrefs::Settings().GetNumber(kStoredStatus, -1) == static_cast<double>(ConsentStatus::Obtained))
    status = ConsentStatus::Obtained;
  Runtime::Current().RecordCall(kSource, "ConsentInformation.ConsentStatus", Name(status));
  return status;
}

bool ConsentInformation::IsConsentFormAvailable() {
  const nlohmann::json& s = Section();
  const bool available = s.value("formAvailable", true);
  Runtime::Current().RecordCall(kSource, "ConsentInformation.IsConsentFormAvailable", available ? "true" : "false");
  return available;
}

void ConsentInformation::Update(const ConsentRequestParameters& request, Receiver receiver, UpdateHandler onUpdated) {
  Runtime& runtime = Runtime::Current();
  runtime.RecordCall(kSource, "ConsentInformation.Update",
                     std::string("tagForUnderAgeOfConsent=") + (request.tagForUnderAgeOfConsent ? "true" : "false"));
  const std::optional<FormError> error = ErrorAt("updateError");
  const ConsentStatus answered = StatusAt("updateStatus", ConsentStatus::Required);
  // The status reported to the journal and the one applied on delivery are both the values chosen
  // above, even if the profile changes in between.
  runtime.Post(std::move(receiver), SecondsAt("delay", 0), kSource, "OnConsentInfoUpdated",
               [error, answered, onUpdated = std::move(onUpdated)] {
                 // Set before the handler, so consentStatus called from onUpdated sees the new
                 // answer. An error leaves the earlier session status in place.
                 if (!error) SessionStatus() = answered;
                 onUpdated(error);
               },
               error ? Describe(error) : std::string("status ") + Name(answered));
}

// Afterwards consentStatus falls back to the profile's "status". An update or form still queued
// can set a status again when it is delivered.
void ConsentInformation::Reset() {
  SessionStatus().reset();
  engine::PlayerPrefs::Settings().Remove(kStoredStatus);
}

void ConsentForm::Load(Receiver receiver, LoadHandler onLoaded) {
  Runtime& runtime = Runtime::Current();
  runtime.RecordCall(kSource, "ConsentForm.Load");
  const std::optional<FormError> error = ErrorAt("loadError");
  runtime.Post(std::move(receiver), SecondsAt("delay", 0), kSource, "OnLoadConsentForm",
               [error, onLoaded = std::move(onLoaded)] {
                 // The handler gets either a form or an error, never both and never neither.
                 onLoaded(error ? nullptr : std::make_shared<ConsentForm>(), error);
               },
               Describe(error));
}

void ConsentForm::Show(Receiver receiver, DismissHandler onDismissed) {
  Runtime& runtime = Runtime::Current();
  runtime.RecordCall(kSource, "ConsentForm.Show");
  const std::optional<FormError> error = ErrorAt("showError");
  // A form that cannot be shown answers without the form's delay, though still through the queue,
  // and leaves the status alone.
  if (error) {
    runtime.Post(std::move(receiver), 0, kSource, "OnShowForm", [error, onDismissed = std::move(onDismissed)] {
      onDismissed(error);
    }, Describe(error));
    return;
  }
  const bool consents = Section().value("user", std::string("consent")) == "consent";
  runtime.Post(std::move(receiver), SecondsAt("formSeconds", 2), kSource, "OnShowForm",
               [consents, onDismissed = std::move(onDismissed)] {
                 // Session and store are both updated before onDismissed, so the handler can read
                 // the result at once.
                 if (consents) {
                   SessionStatus() = ConsentStatus::Obtained;
                   Store(ConsentStatus::Obtained);
                 }
                 // Closing without consent is not an error: the handler gets no error in both
                 // cases and must ask consentStatus to tell them apart.
                 onDismissed(std::nullopt);
               },
               consents ? "consented" : "closed without consent");
}

}  // namespace sdk
