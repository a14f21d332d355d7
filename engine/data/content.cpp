/*
 * Turns relative content names into files under one root folder and reads them whole. Exists and
 * ReadText both go through Resolve, which refuses bad names with DataError before joining them to
 * Root. The root is shared by the whole process and searched for on first use unless SetRoot ran
 * earlier.
 */
#include "engine/data/content.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path& RootSlot() {
  static fs::path root;
  return root;
}

fs::path FindDefaultRoot() {
  if (const char* env = std::getenv("SKYHOOK_CONTENT"); env && *env) return fs::path(env);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // For /a/b/game this tries /a/b, /a, then /; the working directory is the start if the link
  // can't be read.
  for (fs::path dir = ec ? fs::current_path() : exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / "content" / "build.json")) return dir / "content";
    if (dir == dir.root_path()) break;
  }
  return fs::current_path() / "content";
}
}  // namespace

void Content::SetRoot(const fs::path& root) { RootSlot() = root; }

const fs::path& Content::Root() {
  // Empty means not chosen yet, so SetRoot with an empty path triggers a new search.
  if (RootSlot().empty()) RootSlot() = FindDefaultRoot();
  return RootSlot();
}

fs::path Content::Resolve(const std::string& relative) {
  if (relative.empty()) throw DataError("an empty content path");
  if (relative.find('\0') != std::string::npos) throw DataError("a content path with a NUL byte");
  fs::path p(relative);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    throw DataError("content path '" + relative + "' must be relative to the content folder");
  // Compared by whole component before normalizing: "a..b" passes, while "a/../b" is refused.
  for (const fs::path& part : p)
    if (part == "..") throw DataError("content path '" + relative + "' leaves the content folder");
  return Root() / p.lexically_normal();
}

bool Content::Exists(const std::string& relative) {
  try {
    return fs::is_regular_file(Resolve(relative));
  } catch (const DataError&) {
    return false;
  }
}

std::string Content::ReadText(const std::string& relative) {
  fs::path p = Resolve(relative);
  std::ifstream in(p, std::ios::binary);
  if (!in) throw DataError(relative + ": cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
