/*
 * Keeps the settings in a map and mirrors every write to the database when there is one. Both
 * setters end in Store, which changes the map first and returns the result of the database write,
 * so memory holds the new value even when saving fails. Each real change takes a new version,
 * which followers poll.
 */
#include "engine/prefs/settings_store.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/prefs_database.h"

namespace engine {
namespace {

uint64_t NextVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

SettingsStore::SettingsStore(PrefsDatabase* database) : database_(database), version_(NextVersion()) {}

void SettingsStore::Bump() { version_ = NextVersion(); }

void SettingsStore::Load(SettingsMap values) {
  values_ = std::move(values);
  Bump();
}

double SettingsStore::GetNumber(std::string_view key, double fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const double* number = std::get_if<double>(&it->second);
  return number ? *number : fallback;
}

std::string SettingsStore::GetText(std::string_view key, const std::string& fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? *text : fallback;
}

bool SettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SettingsStore::SetNumber(std::string_view key, double value) {
  // A stored NaN would also differ from itself, so Store would count every repeat as a change.
  if (!std::isfinite(value)) {
    LogError("settings: refused " + QuoteKey(key) + " = " + std::to_string(value) + ": not a finite number");
    return false;
  }
  return Store(key, value);
}

bool SettingsStore::SetText(std::string_view key, std::string value) { return Store(key, std::move(value)); }

bool SettingsStore::Store(std::string_view key, SettingValue value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    // Compares the kind as well: replacing the number 1 with the text "1" is a change.
    if (it->second != value) {
      it->second = value;
      Bump();
    }
  } else {
    values_.emplace(std::string(key), value);
    Bump();
  }
  // Written even when memory already held the value, so repeating a failed call tries the disk
  // again.
  return !database_ || database_->PutSetting(key, value);
}

bool SettingsStore::Remove(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    Bump();
  }
  return !database_ || database_->EraseSetting(key);
}

}  // namespace engine
