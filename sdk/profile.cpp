/*
 * Parses a JSON profile that steers the simulated services, and answers typed questions about it.
 * Parse checks the network sections and the clock up front, so a mistyped key or value stops the
 * load with a ProfileError naming its path. The accepted JSON is kept as it is, and Format,
 * InitDelay and the clock methods read it anew on each call, laying the given values over
 * defaults. Sections of other services are only required to be objects here.
 */
#include "sdk/profile.h"

#include <fstream>
#include <sstream>

namespace sdk {

namespace {
// Only sections with these names have their formats checked by Parse; a network missing here would
// be passed over as another service.
const char* const kNetworks[] = {"AdMob", "AppLovin"};
const char* const kFormats[] = {"banner", "interstitial", "rewarded", "appOpen", "rewardedInterstitial", "mrec"};

bool IsNetwork(std::string_view name) {
  for (const char* n : kNetworks)
    if (name == n) return true;
  return false;
}
bool IsFormat(std::string_view name) {
  for (const char* f : kFormats)
    if (name == f) return true;
  return false;
}

// A missing key leaves out untouched, which is how defaults survive. Conversion follows the JSON
// library, so numbers convert among themselves: 3.7 read into an int is accepted as 3.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw ProfileError(where + "." + key + ": " + it->dump() + " is not a value of the right kind");
  }
}

// Keep these keys in step with the list in CheckFormat: one found only here is refused by Parse,
// one found only there is accepted and ignored.
void ReadFormat(const nlohmann::json& j, FormatProfile& out, const std::string& where) {
  Read(j, "fill", out.fill, where);
  Read(j, "loadDelay", out.loadDelay, where);
  Read(j, "errorCode", out.errorCode, where);
  Read(j, "errorText", out.errorText, where);
  Read(j, "showFails", out.showFails, where);
  Read(j, "showErrorCode", out.showErrorCode, where);
  Read(j, "showErrorText", out.showErrorText, where);
  Read(j, "closeAfter", out.closeAfter, where);
  Read(j, "reward", out.reward, where);
  Read(j, "rewardAfter", out.rewardAfter, where);
  Read(j, "rewardType", out.rewardType, where);
  Read(j, "rewardAmount", out.rewardAmount, where);
}

void CheckFormat(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) throw ProfileError(where + ": an object is expected");
  static const char* const keys[] = {"fill",       "loadDelay", "errorCode",   "errorText",  "showFails",  "showErrorCode",
                                     "showErrorText", "closeAfter", "reward",  "rewardAfter", "rewardType", "rewardAmount"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw ProfileError(where + ": unknown key \"" + it.key() + "\"");
  }
  FormatProfile probe;  // reading it checks every value's kind
  ReadFormat(j, probe, where);
}

const nlohmann::json& Empty() {
  // Static, so the reference handed out by Section stays valid after the call.
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}
}  // namespace

// The where text starts each error message, so a bad value reads like
// "file.json.AdMob.banner.fill: ...". Checking stops at the first error.
Profile Profile::Parse(std::string_view text, std::string_view where) {
  Profile p;
  const std::string at(where);
  try {
    p.json_ = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ProfileError(at + ": not JSON (" + e.what() + ")");
  }
  if (!p.json_.is_object()) throw ProfileError(at + ": an object of services is expected");
  for (auto svc = p.json_.begin(); svc != p.json_.end(); ++svc) {
    if (!svc->is_object()) throw ProfileError(at + "." + svc.key() + ": an object is expected");
    if (svc.key() == "Clock") {
      for (auto k = svc->begin(); k != svc->end(); ++k) {
        if (k.key() != "start" && k.key() != "speed") throw ProfileError(at + ".Clock: unknown key \"" + k.key() + "\"");
        if (!k->is_number()) throw ProfileError(at + ".Clock." + k.key() + ": a number is expected");
      }
      continue;
    }
    if (!IsNetwork(svc.key())) continue;  // another stand-in's section; it checks its own
    for (auto f = svc->begin(); f != svc->end(); ++f) {
      const std::string fwhere = at + "." + svc.key() + "." + f.key();
      if (f.key() == "initDelay") {
        // The value is thrown away; reading it only checks its kind, and InitDelay reads it again
        // later.
        float d = 0;
        Read(*svc, "initDelay", d, at + "." + svc.key());
      } else if (IsFormat(f.key())) {
        CheckFormat(*f, fwhere);
      } else {
        throw ProfileError(at + "." + svc.key() + ": unknown key \"" + f.key() + "\"");
      }
    }
  }
  return p;
}

// The path doubles as the prefix of Parse's error messages.
Profile Profile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProfileError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// A network or format absent from the profile gives plain defaults. A section holding just
// {"fill": false} changes that one field and keeps the rest.
FormatProfile Profile::Format(std::string_view network, std::string_view format) const {
  FormatProfile out;
  const nlohmann::json& svc = Section(network);
  auto it = svc.find(std::string(format));
  if (it == svc.end()) return out;
  ReadFormat(*it, out, std::string(network) + "." + std::string(format));
  return out;
}

float Profile::InitDelay(std::string_view network) const {
  float d = 0;
  Read(Section(network), "initDelay", d, std::string(network));
  return d;
}

double Profile::ClockStart() const {
  // Returned unchanged when the profile gives no start.
  double start = -1;
  Read(Section("Clock"), "start", start, "Clock");
  return start;
}

double Profile::ClockSpeed() const {
  double speed = 1;
  Read(Section("Clock"), "speed", speed, "Clock");
  return speed;
}

// A missing section yields a shared empty object, so callers can search the result without testing
// for it. Otherwise the reference points into this profile and must not outlive it.
const nlohmann::json& Profile::Section(std::string_view service) const {
  auto it = json_.find(std::string(service));
  if (it == json_.end() || !it->is_object()) return Empty();
  return *it;
}

}  // namespace sdk
