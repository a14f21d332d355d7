#pragma once
// The process-wide settings store that game code uses: PlayerPrefs::GetInt("Coins").
// The application opens it once at start-up (from --data-dir, or DefaultDataDir()).
#include <filesystem>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace engine {

class PlayerPrefs {
 public:
  static void Open(const std::filesystem::path& dataDir);  // closes any earlier store first
  static void UseMemoryOnly();                             // for tests that persist nothing
  static void Close();                                     // flushes and closes the file
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool SetInt(std::string_view key, int value);  // true once durable, see PrefsStore
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  static PrefsStore& Store();  // a memory-only store if none was opened
  // The desktop settings of the current store (see SettingsStore). Opening another store
  // replaces it, so take it afresh rather than keeping the reference.
  static SettingsStore& Settings();
  // $XDG_DATA_HOME/skyhook-city, or ~/.local/share/skyhook-city when that is unset, empty or
  // relative. Empty when no home directory can be found.
  static std::filesystem::path DefaultDataDir();
};

}  // namespace engine
