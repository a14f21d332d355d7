#include "engine/prefs/prefs_database.h"

#include <signal.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Another copy of the game may be in the middle of a write; wait for it rather than fail.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// The value column has no type, so a number stays a number and a text a text.
constexpr const char* kCreateSettings = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

// How an attempt to open the file ended: usable, not a usable store (set it aside), or not
// openable for another reason (permissions, I/O), where the file is left alone.
enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;                // why, when not Ok
  sqlite3* db = nullptr;             // the connection, for a writable attempt that succeeded
  PrefsMap rows;
  SettingsMap settings;
  std::string settingsProblem;        // why the settings table is not usable, when it is not
  std::vector<std::string> warnings;  // logged only once the file is accepted
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  void Bind(const char* text) {
    if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_text(s_, 1, text, -1, SQLITE_STATIC);
  }
  int Step() { return rc_ == SQLITE_OK ? sqlite3_step(s_) : rc_; }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_;
};

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  const int size = sqlite3_column_bytes(s, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

Outcome Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Outcome::Damaged;
    default:
      return Outcome::Failed;
  }
}

std::string Describe(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  // The connection's message and errno belong to its last failure, which need not be this one.
  const bool own = db && (sqlite3_errcode(db) & 0xff) == primary;
  std::string text = own ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int err = own ? sqlite3_system_errno(db) : 0;
  if (err != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                   primary == SQLITE_PERM || primary == SQLITE_READONLY))
    text += std::string(": ") + std::strerror(err);
  return text;
}

// True when the -wal beside `file` may hold changes the file itself lacks: a regular file with
// something in it. An empty one, or something else under its name (a folder), holds none.
bool WalMayHoldChanges(const fs::path& file) {
  fs::path wal = file;
  wal += "-wal";
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(wal, ec);
  if (ec || status.type() == fs::file_type::not_found) return false;
  if (status.type() != fs::file_type::regular) return false;
  const auto size = fs::file_size(wal, ec);
  return ec || size > 0;
}

// A read-only URI for `file`. When no -wal holds changes the database file is complete, so
// SQLite may read it as immutable, without the locks and the shared-memory index that a
// read-only directory or a full disk denies it.
std::string ReadOnlyUri(const fs::path& file) {
  std::error_code ec;
  fs::path abs = fs::absolute(file, ec);
  if (ec) abs = file;
  std::string uri = "file:";
  for (unsigned char c : abs.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  uri += "?mode=ro";
  if (!WalMayHoldChanges(file)) uri += "&immutable=1";
  return uri;
}

struct Column {
  const char* name;
  const char* type;  // lower case; "" for no declared type
  int pk;
};

// Checks that `table`, if there is one, has exactly the columns this store writes; `shape` names
// them for the message.
int CheckShape(sqlite3* db, const char* table, std::initializer_list<Column> want, const char* shape, bool& exists,
               std::string& problem) {
  Statement kind(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type <> 'trigger'");
  kind.Bind(table);
  int rc = kind.Step();
  exists = rc == SQLITE_ROW;
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (rc != SQLITE_ROW) return rc;
  if (const std::string type = ColumnText(kind.get(), 0); type != "table") {
    problem = std::string(table) + (type.empty() ? std::string(" is not a table") : " is a " + type + ", not a table");
    return SQLITE_OK;
  }
  Statement columns(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
  columns.Bind(table);
  size_t count = 0;
  size_t matched = 0;
  while ((rc = columns.Step()) == SQLITE_ROW) {
    ++count;
    const std::string name = Lower(ColumnText(columns.get(), 0));
    const std::string type = Lower(ColumnText(columns.get(), 1));
    const int pk = sqlite3_column_int(columns.get(), 2);
    for (const Column& c : want)
      if (name == c.name && type == c.type && pk == c.pk) ++matched;
  }
  if (rc != SQLITE_DONE) return rc;
  if (count != want.size() || matched != want.size())
    problem = std::string("its ") + table + " table is not " + shape;
  return SQLITE_OK;
}

int LoadRows(sqlite3* db, const fs::path& file, Attempt& a) {
  Statement rows(db, "SELECT key, value FROM prefs");
  int rc;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.get();
    const auto skip = [&](const std::string& label, const std::string& why) {
      a.warnings.push_back("prefs: skipped " + label + " in " + file.string() + ": " + why +
                           "; the row stays in the file");
    };
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      skip("a row", "its key is not text");
      continue;
    }
    std::string key = ColumnText(s, 0);
    const int type = sqlite3_column_type(s, 1);
    if (type != SQLITE_INTEGER) {
      skip("key " + QuoteKey(key), type == SQLITE_NULL ? "it has no value" : "its value is not an integer");
      continue;
    }
    const sqlite3_int64 v = sqlite3_column_int64(s, 1);
    if (v < INT32_MIN || v > INT32_MAX) {
      skip("key " + QuoteKey(key), "its value " + std::to_string(v) + " does not fit in 32 bits");
      continue;
    }
    a.rows.insert_or_assign(std::move(key), static_cast<int>(v));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int LoadSettings(sqlite3* db, const fs::path& file, Attempt& a) {
  Statement rows(db, "SELECT key, value FROM settings");
  int rc;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.get();
    const auto skip = [&](const std::string& label, const std::string& why) {
      a.warnings.push_back("settings: skipped " + label + " in " + file.string() + ": " + why +
                           "; the row stays in the file");
    };
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      skip("a row", "its key is not text");
      continue;
    }
    std::string key = ColumnText(s, 0);
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER:
      case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(s, 1);
        if (!std::isfinite(v)) {
          skip("key " + QuoteKey(key), "its value is not a finite number");
          continue;
        }
        a.settings.insert_or_assign(std::move(key), v);
        break;
      }
      case SQLITE_TEXT:
        a.settings.insert_or_assign(std::move(key), ColumnText(s, 1));
        break;
      case SQLITE_NULL:
        skip("key " + QuoteKey(key), "it has no value");
        break;
      default:
        skip("key " + QuoteKey(key), "its value is neither a number nor a text");
        break;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks an open connection and loads the rows. Returns an SQLite error code, or SQLITE_OK with
// a.outcome set to Damaged when the file is readable but not a usable store.
int Validate(sqlite3* db, const fs::path& file, bool writable, Attempt& a) {
  sqlite3_extended_result_codes(db, 1);
  // Until the file is accepted nothing may be written back into it, not even a checkpoint.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The file comes from disk, so its schema is not trusted.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  if (writable && sqlite3_db_readonly(db, "main") == 1) return SQLITE_READONLY;
  {
    // Reading every page now finds a damaged file at start-up rather than in the middle of play.
    Statement check(db, "PRAGMA quick_check(1)");
    const int rc = check.Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    if (const std::string result = ColumnText(check.get(), 0); result != "ok") {
      a.outcome = Outcome::Damaged;
      a.reason = "integrity check: " + result;
      return SQLITE_OK;
    }
  }
  bool exists = false;
  std::string problem;
  if (const int rc = CheckShape(db, "prefs", {{"key", "text", 1}, {"value", "integer", 0}},
                                "(key TEXT PRIMARY KEY, value INTEGER)", exists, problem);
      rc != SQLITE_OK)
    return rc;
  if (!problem.empty()) {
    a.outcome = Outcome::Damaged;
    a.reason = problem;
    return SQLITE_OK;
  }
  // The settings table is checked on its own: one of another shape costs the settings, which
  // are only the desktop's choices, but never the game's progress in the prefs table.
  bool settingsExist = false;
  if (const int rc = CheckShape(db, "settings", {{"key", "text", 1}, {"value", "", 0}}, "(key TEXT PRIMARY KEY, value)",
                                settingsExist, a.settingsProblem);
      rc != SQLITE_OK)
    return rc;
  if (writable) {
    // A commit is synced to the WAL before it returns, so no returned write is lost to a crash
    // or a power loss, and a half-written transaction is simply not there on the next open.
    std::string mode;
    {
      Statement journal(db, "PRAGMA journal_mode=WAL");
      const int rc = journal.Step();
      if (rc != SQLITE_ROW) return rc;
      mode = Lower(ColumnText(journal.get(), 0));
    }
    if (mode != "wal")
      a.warnings.push_back("prefs: " + file.string() + " cannot use a WAL journal (it stays in " + mode +
                           " mode); writes are still synced");
    if (const int rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
      return rc;
    if (!exists) {
      if (const int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    }
    if (!settingsExist) {
      if (const int rc = sqlite3_exec(db, kCreateSettings, nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
      settingsExist = true;
    }
  }
  if (exists || writable) {
    if (const int rc = LoadRows(db, file, a); rc != SQLITE_OK) return rc;
  }
  if (settingsExist && a.settingsProblem.empty()) return LoadSettings(db, file, a);
  return SQLITE_OK;
}

// Tells why a file is plainly not an SQLite database, before SQLite sees it: with a -wal file
// next to it SQLite would start recovery, rewriting the -shm, before it even reads the header.
// An empty file is a new database; one that cannot be read is left for SQLite to report.
std::optional<std::string> NotADatabase(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  if (in.gcount() == static_cast<std::streamsize>(sizeof header) && std::memcmp(header, kMagic, sizeof kMagic) == 0)
    return std::nullopt;
  return std::string("not an SQLite database");
}

// How an attempt opens the file: for writing; read-only; or only to read, with the write-ahead
// log's index in the connection's own memory instead of the index file beside the store.
enum class Access { Write, Read, ReadWithOwnIndex };

Attempt TryOpen(const fs::path& file, Access access) {
  Attempt a;
  const bool writable = access == Access::Write;
  std::string name = file.string();
  int flags = SQLITE_OPEN_READWRITE;
  if (access == Access::Write) flags |= SQLITE_OPEN_CREATE;
  if (access == Access::Read) {
    name = ReadOnlyUri(file);
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  // A log left by a game that did not close needs its index, which a full disk may not let
  // SQLite rebuild in the index file. Exclusive locking, set before the first read, keeps the
  // index in memory instead; it needs a write lock, hence a read-write connection, which
  // query_only keeps from writing (and the closing checkpoint is off until a file is accepted).
  // It is closed again as soon as the file is read.
  if (rc == SQLITE_OK && access == Access::ReadWithOwnIndex)
    rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=1", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = Validate(db, file, writable, a);
  if (rc != SQLITE_OK) {
    a.outcome = Classify(rc);
    a.reason = Describe(db, rc);
  }
  if (a.outcome != Outcome::Ok || !writable) {
    sqlite3_close_v2(db);
    if (a.outcome != Outcome::Ok) {
      a.rows.clear();
      a.settings.clear();
      a.settingsProblem.clear();
      a.warnings.clear();
    }
    return a;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  a.db = db;
  return a;
}

// A write past the file-size limit raises SIGXFSZ, whose default ends the process in the middle
// of play. Ignored, the write fails with EFBIG instead and is reported like a full disk. A
// handler someone else installed is left in place.
void KeepFileSizeLimitFromEndingTheGame() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

std::string QuoteKey(std::string_view key) {
  constexpr size_t kMaxShown = 80;
  size_t shown = key.size();
  if (shown > kMaxShown) {
    shown = kMaxShown;
    while (shown > 0 && (static_cast<unsigned char>(key[shown]) & 0xC0) == 0x80) --shown;  // whole characters
  }
  std::string out = "\"";
  for (size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += shown < key.size() ? "\"..." : "\"";
  return out;
}

PrefsDatabase::~PrefsDatabase() { Close(); }

void PrefsDatabase::Close() {
  for (sqlite3_stmt** s : {&put_, &erase_, &eraseAll_, &putSetting_, &eraseSetting_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PrefsDatabase::Open(const fs::path& file, PrefsMap& rows, SettingsMap& settings) {
  Close();
  file_ = file;
  rows.clear();
  settings.clear();
  settingsProblem_.clear();
  const std::string where = file.string();
  const char* const notSaved = "; settings will not be saved this session";
  KeepFileSizeLimitFromEndingTheGame();

  std::string error;
  if (!MakePrefsDirectory(DirectoryOf(file), error)) {
    LogError("prefs: cannot create the data directory " + DirectoryOf(file).string() + " (" + error + ")" + notSaved);
    return false;
  }
  bool existed = PathTaken(file);
  Attempt a;
  if (std::optional<std::string> why = NotADatabase(file)) {
    a.outcome = Outcome::Damaged;
    a.reason = std::move(*why);
  } else {
    a = TryOpen(file, Access::Write);
  }
  if (a.outcome == Outcome::Damaged) {
    const std::optional<fs::path> aside = SetAsideDamagedFile(file, error);
    if (!aside) {
      LogError("prefs: " + where + " is unreadable (" + a.reason + ") and cannot be moved aside (" + error + ")" +
               notSaved);
      return false;
    }
    LogError("prefs: " + where + " is unreadable (" + a.reason + "); moved it to " + aside->string() +
             " and started with empty settings");
    existed = false;
    a = TryOpen(file, Access::Write);
    if (a.outcome != Outcome::Ok) {
      LogError("prefs: cannot create a new " + where + " (" + a.reason + ")" + notSaved);
      return false;
    }
  } else if (a.outcome == Outcome::Failed) {
    // The file may be fine and only unwritable here: keep it as it is and use what it holds.
    Attempt readOnly;
    if (existed) {
      readOnly = TryOpen(file, Access::Read);
      if (readOnly.outcome != Outcome::Ok) readOnly = TryOpen(file, Access::ReadWithOwnIndex);
    } else {
      readOnly.outcome = Outcome::Failed;
    }
    std::string loaded;
    if (readOnly.outcome == Outcome::Ok)
      loaded = "; loaded its " + std::to_string(readOnly.rows.size()) + " settings read-only";
    LogError("prefs: cannot open " + where + " for writing (" + a.reason + ")" + loaded + notSaved);
    for (const std::string& w : readOnly.warnings) LogWarning(w);
    if (!readOnly.settingsProblem.empty())
      LogError("settings: " + where + " cannot hold settings (" + readOnly.settingsProblem + "); they are left alone");
    rows = std::move(readOnly.rows);
    settings = std::move(readOnly.settings);
    return false;
  }

  if (!existed) SyncDirectory(DirectoryOf(file));
  for (const std::string& w : a.warnings) LogWarning(w);
  rows = std::move(a.rows);
  settings = std::move(a.settings);
  db_ = a.db;
  if (!a.settingsProblem.empty()) {
    settingsProblem_ = a.settingsProblem;
    LogError("settings: " + where + " cannot hold settings (" + settingsProblem_ +
             "); they are left alone and changes to them will not be saved this session");
  }

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&put_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    if (const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK) {
      LogError("prefs: cannot use " + where + " (" + Describe(db_, rc) + ")" + notSaved);
      Close();
      return false;
    }
  }
  if (!settingsProblem_.empty()) return true;
  const std::pair<sqlite3_stmt**, const char*> settingStatements[] = {
      {&putSetting_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&eraseSetting_, "DELETE FROM settings WHERE key = ?1"},
  };
  for (const auto& [statement, sql] : settingStatements) {
    if (const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK) {
      settingsProblem_ = Describe(db_, rc);
      LogError("settings: cannot use " + where + " (" + settingsProblem_ + "); changes to them will not be saved this session");
      break;
    }
  }
  return true;
}

bool PrefsDatabase::Unavailable(const std::string& action) const {
  LogError("prefs: could not " + action + ": " + (file_.empty() ? std::string("no data directory") : file_.string() + " is not open"));
  return false;
}

bool PrefsDatabase::Run(sqlite3_stmt* statement, const std::string& action) {
  const int rc = sqlite3_step(statement);
  const std::string error = rc == SQLITE_DONE ? std::string() : Describe(db_, rc);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  LogError("prefs: could not " + action + " in " + file_.string() + ": " + error);
  return false;
}

namespace {

// Binds a key as text; an empty view may carry a null pointer, which SQLite would bind as NULL.
int BindKey(sqlite3_stmt* s, std::string_view key) {
  if (key.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
  return sqlite3_bind_text(s, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

bool PrefsDatabase::Put(std::string_view key, int value) {
  const std::string action = "save " + QuoteKey(key) + " = " + std::to_string(value);
  if (!db_) return Unavailable(action);
  int rc = BindKey(put_, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(put_, 2, value);
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(put_);
    LogError("prefs: could not " + action + " in " + file_.string() + ": " + sqlite3_errstr(rc));
    return false;
  }
  return Run(put_, action);
}

bool PrefsDatabase::Erase(std::string_view key) {
  const std::string action = "delete " + QuoteKey(key);
  if (!db_) return Unavailable(action);
  if (const int rc = BindKey(erase_, key); rc != SQLITE_OK) {
    sqlite3_clear_bindings(erase_);
    LogError("prefs: could not " + action + " in " + file_.string() + ": " + sqlite3_errstr(rc));
    return false;
  }
  return Run(erase_, action);
}

bool PrefsDatabase::PutSetting(std::string_view key, const SettingValue& value) {
  const std::string action = "save setting " + QuoteKey(key);
  if (!putSetting_) return SettingsUnavailable(action);
  int rc = BindKey(putSetting_, key);
  if (rc == SQLITE_OK) {
    if (const double* number = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(putSetting_, 2, *number);
    } else {
      const std::string& text = std::get<std::string>(value);
      rc = text.size() > static_cast<size_t>(INT_MAX)
               ? SQLITE_TOOBIG
               : sqlite3_bind_text(putSetting_, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(putSetting_);
    LogError("settings: could not " + action + " in " + file_.string() + ": " + sqlite3_errstr(rc));
    return false;
  }
  return Run(putSetting_, action);
}

bool PrefsDatabase::EraseSetting(std::string_view key) {
  const std::string action = "delete setting " + QuoteKey(key);
  if (!eraseSetting_) return SettingsUnavailable(action);
  if (const int rc = BindKey(eraseSetting_, key); rc != SQLITE_OK) {
    sqlite3_clear_bindings(eraseSetting_);
    LogError("settings: could not " + action + " in " + file_.string() + ": " + sqlite3_errstr(rc));
    return false;
  }
  return Run(eraseSetting_, action);
}

bool PrefsDatabase::SettingsUnavailable(const std::string& action) const {
  if (db_ && !settingsProblem_.empty()) {
    LogError("settings: could not " + action + ": " + file_.string() + " cannot hold settings (" + settingsProblem_ + ")");
    return false;
  }
  return Unavailable(action);
}

bool PrefsDatabase::EraseAll() {
  const std::string action = "delete all settings";
  if (!db_) return Unavailable(action);
  return Run(eraseAll_, action);
}

}  // namespace engine
