#pragma once
// The stand-ins' profile: what each outside service does on this run. A JSON object with one
// section per service ("AdMob", "AppLovin", "Consent", "Share", ...); an ad network's section
// holds "initDelay" and one object per format ("banner", "interstitial", "rewarded",
// "appOpen", "rewardedInterstitial", "mrec"):
//
//   { "AdMob": { "initDelay": 0.2,
//                "interstitial": { "fill": false, "errorCode": 3, "errorText": "No fill." },
//                "rewarded": { "loadDelay": 1.5, "closeAfter": 4, "reward": true } },
//     "AppLovin": { "rewarded": { "reward": false } } }
//
// A section "Clock" sets the device's local clock (see ClockStart). Whatever is not given keeps the default: every load fills at once, and a shown ad closes
// after 2 s of unscaled time, paying its reward first (rewarded formats). Other services read
// their own sections with `Section`. Unknown keys are refused, so a typing error in a profile
// is reported instead of ignored.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk {

// What one network does with one ad format.
struct FormatProfile {
  bool fill = true;          // a load succeeds; false: it fails with errorCode / errorText
  float loadDelay = 0;       // seconds from the load request to its result
  int errorCode = 3;         // of a failed load (3: no fill)
  std::string errorText = "No fill.";
  bool showFails = false;    // showing a loaded ad fails (display error) instead of opening
  int showErrorCode = 0;
  std::string showErrorText = "Ad failed to show.";
  float closeAfter = 2;      // seconds a shown ad stays open; negative: until clicked or Escape
  bool reward = true;        // a rewarded format pays before it closes
  float rewardAfter = -1;    // seconds into the show when the reward is paid; negative: at the close
  std::string rewardType = "coins";
  int rewardAmount = 1;
};

class ProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Profile {
 public:
  Profile() = default;  // the default: everything fills at once, a shown ad closes after 2 s
  // Parses a profile; throws ProfileError naming the bad key or value.
  static Profile Parse(std::string_view text, std::string_view where = "profile");
  // Reads a profile file; throws ProfileError naming the file.
  static Profile Load(const std::string& path);

  FormatProfile Format(std::string_view network, std::string_view format) const;
  float InitDelay(std::string_view network) const;
  // The device clock of section "Clock": "start" (seconds since 1970; negative or absent: the
  // moment the run began) and "speed" (local seconds per unscaled second, default 1).
  double ClockStart() const;
  double ClockSpeed() const;  // seconds from the initialise call to its report
  // A service's own section; an empty object when the profile has none.
  const nlohmann::json& Section(std::string_view service) const;
  const nlohmann::json& json() const { return json_; }

 private:
  nlohmann::json json_ = nlohmann::json::object();
};

}  // namespace sdk
