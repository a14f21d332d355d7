/*
 * Builds the shell's web addresses from links.json, which is parsed again on each request. Entry
 * turns an absent or unusable entry into "" after logging it, and the callers pass that on instead
 * of making a partial address.
 */
#include "game/shell/store_links.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"

namespace game {
using namespace engine;

namespace {

constexpr const char* kFile = "links.json";

// The text under `key` of the links file, or "" with an error line.
std::string Entry(const char* key) {
  try {
    const Json doc = SceneBuilder::ParseFile(kFile);
    // The tests run left to right: the key is read only once it is known to exist, and as text
    // only once it is a string.
    if (doc.is_object() && doc.contains(key) && doc[key].is_string() && !doc[key].get<std::string>().empty())
      return doc[key].get<std::string>();
    LogError(std::string(kFile) + ": no address \"" + key + "\"; nothing is opened");
  } catch (const DataError& e) {
    LogError(std::string(e.what()) + "; nothing is opened");
  }
  return "";
}

std::string StorePage(const char* path, const std::string& id) {
  const std::string store = Entry("store");
  if (store.empty() || id.empty()) return "";
  return store + path + "?id=" + id;
}

}  // namespace

std::string StoreLinks::PrivacyPolicy() { return Entry("privacyPolicy"); }
std::string StoreLinks::TermsAndConditions() { return Entry("termsAndConditions"); }
std::string StoreLinks::StoreListing() { return StorePage("/store/apps/details", Application::identifier()); }
std::string StoreLinks::DeveloperPage() {
  const std::string developer = Entry("developer");
  // Stops before StorePage, so a missing developer does not also log a missing store.
  return developer.empty() ? "" : StorePage("/store/apps/developer", developer);
}

}  // namespace game
