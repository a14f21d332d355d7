#pragma once
// Desktop settings: numbers and texts under string keys ("audio.musicVolume", "bind.foot.Jump"),
// kept beside the game's integer keys in the same store file but in a table of their own, so
// neither can disturb the other. Reads come from memory (the table is loaded when the store
// opens); a write that returns true is on disk. Every Set and Remove is a synced write, so call
// them when a value changes, not every frame.
//
// A subsystem that follows settings compares version() once per frame with the one it last saw
// and re-reads its keys only when it moved. Versions come from one process-wide counter, so a
// store opened later never repeats a version an earlier store handed out.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsDatabase;

// A stored setting: a number or a text.
using SettingValue = std::variant<double, std::string>;
using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

class SettingsStore {
 public:
  // `database` holds the table and outlives this store; null keeps the settings in memory only.
  explicit SettingsStore(PrefsDatabase* database = nullptr);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored number, or `fallback` when the key is absent or holds a text.
  double GetNumber(std::string_view key, double fallback) const;
  // Stores a finite number (NaN and infinities are refused with an error and change nothing).
  // The value is kept in memory at once; true once it is on disk, false (logged) otherwise.
  bool SetNumber(std::string_view key, double value);
  // The stored text, or `fallback` when the key is absent or holds a number.
  std::string GetText(std::string_view key, const std::string& fallback) const;
  bool SetText(std::string_view key, std::string value);  // like SetNumber
  bool Remove(std::string_view key);                      // an absent key is fine
  bool Has(std::string_view key) const;                   // a number or a text is stored there

  // Moves on every change of a value (a write that stores the same value is no change).
  uint64_t version() const { return version_; }
  const SettingsMap& All() const { return values_; }

  // Replaces every value with what the store file held, without writing; for the owning store.
  void Load(SettingsMap values);

 private:
  bool Store(std::string_view key, SettingValue value);
  void Bump();

  PrefsDatabase* database_;
  SettingsMap values_;
  uint64_t version_;
};

}  // namespace engine
