/*
 * Forwards static calls to one process-wide PrefsStore held in Current(). Open and UseMemoryOnly
 * replace that store and Close drops it; any access without one creates a memory-only store.
 */
#include "engine/prefs/player_prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Current() {
  // Built on the first call, so it does not depend on the initialisation order of other globals.
  static std::unique_ptr<PrefsStore> store;
  return store;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& dataDir) {
  Current().reset();  // the earlier store lets go of its file before the new one opens
  Current() = std::make_unique<PrefsStore>(dataDir);
}

void PlayerPrefs::UseMemoryOnly() {
  Current().reset();
  Current() = std::make_unique<PrefsStore>();
}

void PlayerPrefs::Close() { Current().reset(); }

PrefsStore& PlayerPrefs::Store() {
  // Also applies after Close(): later writes then go to memory and not to the closed file.
  if (!Current()) Current() = std::make_unique<PrefsStore>();
  return *Current();
}

SettingsStore& PlayerPrefs::Settings() { return Store().settings(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
bool PlayerPrefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
bool PlayerPrefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
bool PlayerPrefs::DeleteAll() { return Store().DeleteAll(); }

std::filesystem::path PlayerPrefs::DefaultDataDir() {
  // The XDG base directory rules say a relative path in these variables is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "skyhook-city";
  std::filesystem::path home;
  // HOME wins over the account's entry in the user database, which serves when HOME is unset or
  // empty.
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    home = user->pw_dir;
  }
  // Without this the result would be a path relative to the working directory.
  if (home.empty()) return {};
  return home / ".local" / "share" / "skyhook-city";
}

}  // namespace engine
