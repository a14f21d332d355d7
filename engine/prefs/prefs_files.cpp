#include "engine/prefs/prefs_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// SQLite keeps these next to a database; a set-aside file takes its own along, so that it can
// still be opened for a look, and so that a fresh file never picks up a stale journal.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

}  // namespace

bool PathTaken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

fs::path DirectoryOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

bool MakePrefsDirectory(const fs::path& dir, std::string& error) {
  std::vector<fs::path> missing;
  for (fs::path p = dir; !p.empty() && !PathTaken(p); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    error = ec.message();
    return false;
  }
  // A new directory is only durable once the directory holding it has been synced.
  for (const fs::path& p : missing) SyncDirectory(DirectoryOf(p));
  return true;
}

std::optional<fs::path> SetAsideDamagedFile(const fs::path& file, std::string& error) {
  fs::path target;
  for (int n = 1;; ++n) {
    if (n > 100000) {
      error = "no free name for it";
      return std::nullopt;
    }
    target = WithSuffix(file, ".corrupt-" + std::to_string(n));
    bool taken = PathTaken(target);
    for (std::string_view c : kCompanions) taken = taken || PathTaken(WithSuffix(target, c));
    if (!taken) break;
  }

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  std::vector<std::string_view> moved;
  for (std::string_view c : kCompanions) {
    const fs::path from = WithSuffix(file, c);
    if (!PathTaken(from)) continue;
    fs::rename(from, WithSuffix(target, c), ec);
    if (ec) {
      error = "cannot move " + from.string() + ": " + ec.message();
      // Leaving a damaged file's journal beside a fresh file would let SQLite replay it there.
      std::error_code ignored;
      for (std::string_view m : moved) fs::rename(WithSuffix(target, m), WithSuffix(file, m), ignored);
      fs::rename(target, file, ignored);
      return std::nullopt;
    }
    moved.push_back(c);
  }
  SyncDirectory(DirectoryOf(file));
  return target;
}

}  // namespace engine
