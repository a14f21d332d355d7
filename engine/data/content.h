#pragma once
// The content folder: scenes, templates, controllers, sound recipes and the build list.
// Paths in data are relative to it and may never leave it.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Content {
 public:
  static void SetRoot(const std::filesystem::path& root);
  // The folder set last; else $SKYHOOK_CONTENT; else the nearest "content" folder holding a
  // build list above the running program.
  static const std::filesystem::path& Root();
  // A content-relative path as a file path; throws DataError for absolute paths, "..",
  // or anything else that would leave the content folder.
  static std::filesystem::path Resolve(const std::string& relative);
  static bool Exists(const std::string& relative);
  static std::string ReadText(const std::string& relative);  // throws DataError
};

}  // namespace engine
