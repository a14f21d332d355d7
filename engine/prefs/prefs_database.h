#pragma once
// The SQLite side of a PrefsStore: one connection to the store file and its prepared statements.
// The file holds two tables: prefs, the game's integers, and settings, the desktop settings
// (numbers and texts). Opening checks the whole file and sets a damaged one aside; every write is
// its own transaction, synced to disk before it returns (WAL journal, synchronous=FULL).
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/prefs/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefsMap = std::map<std::string, int, std::less<>>;

class PrefsDatabase {
 public:
  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Opens `file`, creating it and its directory when missing, and loads its integer rows into
  // `rows` and its settings into `settings`. A damaged file is set aside and replaced by an empty
  // one. Returns false, after logging why, when changes cannot be saved; a healthy file that
  // cannot be written is still loaded. A settings table of another shape is left alone: the
  // settings then stay in memory this session while the integers work as usual.
  bool Open(const std::filesystem::path& file, PrefsMap& rows, SettingsMap& settings);

  // Each returns true once the change is on disk; otherwise logs an error and returns false.
  bool Put(std::string_view key, int value);
  bool Erase(std::string_view key);
  bool EraseAll();  // the integers only; the settings stay
  bool PutSetting(std::string_view key, const SettingValue& value);
  bool EraseSetting(std::string_view key);

 private:
  void Close();
  bool Run(sqlite3_stmt* statement, const std::string& action);
  bool Unavailable(const std::string& action) const;
  bool SettingsUnavailable(const std::string& action) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* putSetting_ = nullptr;  // null when the settings table is not ours
  sqlite3_stmt* eraseSetting_ = nullptr;
  std::string settingsProblem_;  // why the settings cannot be saved, when they cannot
};

// `key` in double quotes, control characters escaped and cut short, for one-line log messages.
std::string QuoteKey(std::string_view key);

}  // namespace engine
