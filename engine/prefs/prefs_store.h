#pragma once
// Stored settings: 32-bit integers under case-sensitive string keys (any bytes, "" included),
// and beside them, in a table of their own, the desktop settings (settings()).
// Reads come from memory; the whole file is loaded when the store opens. With a data directory
// the values live in <dataDir>/prefs.sqlite3, and a write that returns true is on disk: neither
// a killed process nor a power loss takes it back. Not thread-safe; the game uses it from its
// main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/settings_store.h"

namespace engine {

class PrefsDatabase;

class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  PrefsStore();  // memory only: nothing is read or saved
  // Opens <dataDir>/prefs.sqlite3, creating the directory and the file when missing. A damaged
  // file is renamed to prefs.sqlite3.corrupt-<N> (logged) and the store starts empty.
  explicit PrefsStore(const std::filesystem::path& dataDir);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;  // defaultValue when absent
  // Stores the value in memory at once. Returns true once it is durable on disk (always true
  // memory-only); false, with an error logged, when the file cannot be written.
  bool SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);  // true once durable, like SetInt; an absent key is fine
  bool DeleteAll();                      // the integers only; true once durable, like SetInt
  std::map<std::string, int> All() const;  // a sorted snapshot, for run reports
  const std::filesystem::path& file() const { return file_; }  // empty when memory-only

  // The desktop settings kept in the same file; they live as long as this store.
  SettingsStore& settings() { return settings_; }
  const SettingsStore& settings() const { return settings_; }

 private:
  std::filesystem::path file_;
  std::unique_ptr<PrefsDatabase> database_;  // null when memory-only
  std::map<std::string, int, std::less<>> values_;
  SettingsStore settings_;
};

}  // namespace engine
