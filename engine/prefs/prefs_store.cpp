#include "engine/prefs/prefs_store.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/prefs_database.h"

namespace engine {

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& dataDir)
    : database_(std::make_unique<PrefsDatabase>()), settings_(database_.get()) {
  if (dataDir.empty()) {
    // Not silently the working directory: the caller meant some directory and did not get it.
    LogError("prefs: no data directory given; settings will not be saved this session");
    return;
  }
  file_ = dataDir / kFileName;
  SettingsMap settings;
  database_->Open(file_, values_, settings);
  settings_.Load(std::move(settings));
}

PrefsStore::~PrefsStore() = default;

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(key, value);
  }
  return !database_ || database_->Put(key, value);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PrefsStore::DeleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return !database_ || database_->Erase(key);
}

bool PrefsStore::DeleteAll() {
  values_.clear();
  return !database_ || database_->EraseAll();
}

std::map<std::string, int> PrefsStore::All() const { return {values_.begin(), values_.end()}; }

}  // namespace engine
